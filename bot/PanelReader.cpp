/*
 * Finds which panel is up and where to tap to move on from it. Each read starts from a blank view,
 * walks the manager's active panels, and for a menu, win or lose panel looks among its child
 * buttons for one wired to the expected method. That button's point is reported only if a raycast
 * there really lands on it.
 */
#include "bot/PanelReader.h"

#include <cmath>

#include "StandardAssets/ButtonClick.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/PanelTypeHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace bot {
namespace {

using StandardAssets::PanelType;

// The operation a panel's main button calls.
const char* mainOperation(PanelType type) {
  switch (type) {
    case PanelType::menu: return "StartGame";
    case PanelType::win: return "NextScene";
    case PanelType::lose: return "ReloadScene";
    default: return nullptr;
  }
}

bool calls(const StandardAssets::ButtonClick& button, const char* method) {
  for (const auto& call : button.onClick.calls)
    if (call.method == method) return true;
  return false;
}

// The walk starts at o itself, so an object is within itself; a null o gives false.
bool within(const engine::SceneObject* o, const engine::SceneObject& ancestor) {
  for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->object() == &ancestor) return true;
  return false;
}

// The button's screen point when it can be tapped now.
std::optional<glm::vec2> tapPoint(engine::Engine& engine, engine::ui::UiSystem& ui, const StandardAssets::ButtonClick& button) {
  const engine::SceneObject& o = button.object();
  if (!o.activeInHierarchy() || !button.enabled()) return std::nullopt;
  if (std::abs(o.transform().lossyScale().x - 1.0f) > 0.03f) return std::nullopt;  // still popping in
  const auto* rect = o.getComponent<engine::ui::RectTransform>();
  const auto* canvas = o.getComponentInParent<engine::ui::Canvas>();
  if (!rect || !canvas) return std::nullopt;
  const glm::vec2 c = rect->canvasBounds().center() * canvas->scaleFactor();
  // Canvas y runs up while pointer pixels count down: on a 2340-pixel-high screen at scale 1.5, a
  // centre at y 400 becomes 600, then 1740.
  const glm::vec2 point(c.x, static_cast<float>(engine.screen().height) - c.y);
  // A hit on a child, such as the label, counts as the button; a hit on anything else, or on
  // nothing, means no tap.
  if (!within(ui.raycast(point).element, o)) return std::nullopt;
  return point;
}

}  // namespace

void PanelReader::read(engine::Engine& engine, PanelView& view) {
  view = PanelView{};
  StandardAssets::PanelManager* manager = StandardAssets::PanelManager::manager;
  engine::ui::UiSystem* ui = engine::ui::UiSystem::of(engine);
  if (!manager || !ui) return;
  // Comes before tapPoint, which depends on placed rectangles for both the bounds and the raycast.
  ui->layout();
  for (StandardAssets::PanelTypeHolder* panel : manager->panels()) {
    if (!panel->object().activeInHierarchy()) continue;
    const char* operation = mainOperation(panel->panelType);
    // Only provisional: the scan goes on, and a menu, win or lose panel found later replaces it.
    if (panel->panelType == PanelType::game && view.kind == PanelView::Kind::none) view.kind = PanelView::Kind::game;
    if (!operation) continue;
    view.kind = panel->panelType == PanelType::menu  ? PanelView::Kind::menu
                : panel->panelType == PanelType::win ? PanelView::Kind::win
                                                     : PanelView::Kind::lose;
    buttons_.clear();
    panel->object().getComponentsInChildren(buttons_);
    // With several tappable matches the last one wins; with none, the kind is still set but no
    // button point is.
    for (const StandardAssets::ButtonClick* b : buttons_)
      if (calls(*b, operation))
        if (auto point = tapPoint(engine, *ui, *b)) view.button = point;
    return;
  }
}

}  // namespace bot
