#pragma once
// A running count of the live objects of one kind and the bytes they hold, for the memory report.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

class ByteTally {
public:
    void Add(size_t bytes) {
        bytes_ += static_cast<int64_t>(bytes);
        ++count_;
    }
    void Remove(size_t bytes) {
        bytes_ -= static_cast<int64_t>(bytes);
        --count_;
    }
    // One object now holds `after` bytes instead of `before`.
    void Resize(size_t before, size_t after) {
        bytes_ += static_cast<int64_t>(after) - static_cast<int64_t>(before);
    }
    int64_t Bytes() const { return bytes_; }
    int64_t Count() const { return count_; }

private:
    std::atomic<int64_t> bytes_{0};
    std::atomic<int64_t> count_{0};
};

}  // namespace engine
