#pragma once
// The log of one call site whose fault can recur every frame (a non-finite position refused on
// each update): the first report of a message is written at once, repeats are only counted, and
// the count is written when it reaches 10, 100, 1000 and so on. A fault that lasts a whole level
// costs a handful of lines instead of one a frame, and the log still says how often it happened.
//
//   static engine::RepeatedLog nonFinite;
//   nonFinite.Write(engine::LogLevel::Error, engine::Concat("Transform ", path, ": refused ..."));
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

class RepeatedLog {
public:
    // Distinct messages counted apart; further ones share one count, so the memory stays bounded.
    static constexpr size_t MaxMessages = 256;

    void Write(LogLevel level, const std::string& message);

private:
    std::mutex mutex_;
    std::map<std::string, uint64_t, std::less<>> counts_;
    uint64_t others_ = 0;
};

}  // namespace engine
