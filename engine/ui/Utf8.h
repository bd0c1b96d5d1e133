#pragma once
// Just enough UTF-8 for texts and the input field: decoding, code point boundaries.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

// The code point at s[i], advancing i past it; a malformed byte reads as U+FFFD and advances by one.
char32_t nextCodepoint(std::string_view s, size_t& i);
// Byte index of the start of the code point before i (0 stays 0).
size_t previousBoundary(std::string_view s, size_t i);
void appendUtf8(std::string& out, char32_t cp);
size_t codepointCount(std::string_view s);

}  // namespace engine::ui
