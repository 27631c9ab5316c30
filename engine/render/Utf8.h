#pragma once
// UTF-8 decoding for text layout. Malformed bytes decode as U+FFFD, one per bad byte, so a broken
// string still shows (and measures) something instead of stopping the layout.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    static constexpr uint32_t Replacement = 0xFFFD;

    // Decodes the code point at `offset` and moves `offset` past it. At the end it returns 0 and
    // leaves `offset` alone.
    static uint32_t Next(std::string_view text, size_t& offset);
    static std::vector<uint32_t> Decode(std::string_view text);
    static void Append(std::string& out, uint32_t codepoint);
};

}  // namespace engine
