#include "engine/ui/UiRole.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::uint8_t uiRoles(const Component& c) {
  // A handful of types in a game: a short list compared by address beats any hashing.
  static std::vector<std::pair<const std::type_info*, std::uint8_t>> known;
  const std::type_info* type = &typeid(c);
  for (const auto& [t, roles] : known)
    if (t == type) return roles;
  std::uint8_t roles = 0;
  if (dynamic_cast<const RectTransform*>(&c)) roles |= kRoleRect;
  if (dynamic_cast<const CanvasGroup*>(&c)) roles |= kRoleGroup;
  if (dynamic_cast<const Canvas*>(&c)) roles |= kRoleCanvas;
  if (dynamic_cast<const Graphic*>(&c)) roles |= kRoleGraphic;
  if (dynamic_cast<const PointerHandler*>(&c)) roles |= kRoleHandler;
  known.emplace_back(type, roles);
  return roles;
}

}  // namespace engine::ui
