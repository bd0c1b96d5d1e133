#include "engine/ui/UiRole.h"

#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextEffects.h"

namespace engine::ui {
namespace {

std::uint8_t rolesOf(const Component& c) {
  std::uint8_t roles = 0;
  if (dynamic_cast<const RectTransform*>(&c)) roles |= kRoleRect;
  if (dynamic_cast<const CanvasGroup*>(&c)) roles |= kRoleGroup;
  if (dynamic_cast<const Canvas*>(&c)) roles |= kRoleCanvas;
  if (dynamic_cast<const Graphic*>(&c)) roles |= kRoleGraphic;
  if (dynamic_cast<const PointerHandler*>(&c)) roles |= kRoleHandler;
  if (dynamic_cast<const Shadow*>(&c)) roles |= kRoleTextEffect;
  return roles;
}

}  // namespace

std::uint8_t uiRoles(const Component& c) {
  // Open addressing on the address of the type's info: one or two probes, whatever the number of
  // types. A game has a few dozen component types; past the table's size roles are worked out each
  // time, still correct.
  struct Slot {
    const std::type_info* type;
    std::uint8_t roles;
  };
  constexpr std::size_t kSlots = 256;
  static std::array<Slot, kSlots> table{};
  const std::type_info* type = &typeid(c);
  std::size_t h = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 56);
  for (std::size_t probe = 0; probe < kSlots; ++probe) {
    Slot& s = table[(h + probe) % kSlots];
    if (s.type == type) return s.roles;
    if (!s.type) {
      s = {type, rolesOf(c)};
      return s.roles;
    }
  }
  return rolesOf(c);
}

}  // namespace engine::ui
