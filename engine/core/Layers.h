#pragma once
// Tags are free text; layers are 32 numbered slots with names, shared by physics and rendering.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // Index of a named layer, or -1.
  static int fromName(std::string_view name);
  static const std::string& name(int layer);
  static void setName(int layer, std::string name);
  static std::uint32_t maskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  static constexpr std::uint32_t kAll = 0xffffffffu;

 private:
  static std::array<std::string, kCount>& names();
};

}  // namespace engine
