#pragma once
// The text styles of the style asset a text can name.
#include <cstdint>
#include <span>

namespace StandardAssets {

enum class TextType : std::int32_t { none = 0, t1 = 1, t2 = 2, t3 = 3, t4 = 4, b1 = 5 };

inline std::span<const char* const> enumNames(TextType) {
  static const char* const names[] = {"none", "t1", "t2", "t3", "t4", "b1"};
  return names;
}

}  // namespace StandardAssets
