#pragma once
// Sends the process's standard error to /dev/null for its lifetime. The sound libraries print a
// dozen lines of their own while probing a machine without a sound card; the device reports the
// outcome in one line of ours instead. Main thread only; log nothing while one is alive.
namespace engine {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace engine
