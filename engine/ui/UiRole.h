#pragma once
// What an interface pass needs to know about a component, found once per component type and then
// looked up in constant time: a dynamic_cast per component and pass costs more than the pass.
#include <cstdint>

namespace engine {
class Component;
}

namespace engine::ui {

enum UiRole : std::uint8_t {
  kRoleRect = 1,         // RectTransform
  kRoleGroup = 2,        // CanvasGroup
  kRoleCanvas = 4,       // Canvas
  kRoleGraphic = 8,      // Graphic and what derives from it
  kRoleHandler = 16,     // PointerHandler
  kRoleTextEffect = 32,  // Shadow and Outline
};

// The roles of a component's dynamic type (a bit set of UiRole).
std::uint8_t uiRoles(const Component& c);

}  // namespace engine::ui
