#pragma once
// A 64-bit FNV-1a hash that is the same on every run, build and platform, unlike std::hash: for
// fingerprints and state hashes that are written down and compared later.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class StableHash {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            value_ ^= static_cast<uint8_t>(c);
            value_ *= Prime;
        }
    }
    uint64_t Value() const { return value_; }
    // Sixteen lower-case hexadecimal digits.
    std::string Hex() const {
        static constexpr char Digits[] = "0123456789abcdef";
        std::string out(16, '0');
        for (int i = 15, shift = 0; i >= 0; --i, shift += 4)
            out[static_cast<size_t>(i)] = Digits[(value_ >> shift) & 0xf];
        return out;
    }

private:
    static constexpr uint64_t Prime = 1099511628211ull;
    uint64_t value_ = 14695981039346656037ull;
};

}  // namespace engine
