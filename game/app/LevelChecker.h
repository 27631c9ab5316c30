#pragma once
#include <string_view>

class ContentReport;
class RunnerLevel;

// One concern of the content check on a level. A level is looked at twice: as written, before
// building it lets the guards correct its fields, and once built, with its roads chained and
// their lengths known.
class LevelChecker {
public:
    virtual ~LevelChecker() = default;
    virtual void CheckWritten(std::string_view /*file*/, RunnerLevel& /*level*/,
                              ContentReport& /*report*/) const {}
    virtual void CheckBuilt(std::string_view /*file*/, RunnerLevel& /*level*/,
                            ContentReport& /*report*/) const {}
};
