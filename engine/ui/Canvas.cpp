/*
 * Lays out an interface tree and collects its graphics into draw lists. layout() runs on a root
 * canvas: it fixes the canvas size and scale, then visit() walks the objects depth first, handing
 * each child the rectangle, matrix, alpha and target canvas it inherits. Components read on the
 * way are noted in the watch, so that layoutInputsChanged() can tell when a new pass is due.
 * Enabling and disabling register the canvas with the UiSystem or remove it, and flag a layout
 * change.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiRole.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->object().getComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->object().getComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

bool Canvas::isWorldSpace() const {
  return const_cast<Canvas*>(this)->rootCanvas()->renderMode == RenderMode::WorldSpace;
}

glm::mat4 Canvas::worldMatrix() const { return transform().localToWorld(); }

glm::vec2 Canvas::pointerToCanvas(glm::vec2 p, const Screen& screen) const {
  // Flips y, then divides pixels by the scale of the last layout: on a screen 1080 pixels high at
  // scale 2, (100, 80) becomes (50, 500).
  return glm::vec2(p.x, static_cast<float>(screen.height) - p.y) / scale_;
}

void Canvas::onEnabled() {
  noteLayoutChange();
  if (!object().engine()) return;
  if (UiSystem* ui = UiSystem::of(engine())) {
    ui->addCanvas(*this);
    return;
  }
  static bool warned = false;
  if (!warned)
    log::warning("canvas " + object().name() + ": no UiSystem on this engine, so it is neither drawn nor touched; "
                 "construct an engine::ui::UiSystem before loading scenes", &object());
  warned = true;
}

void Canvas::onDisabled() {
  noteLayoutChange();
  if (object().engine())
    if (UiSystem* ui = UiSystem::of(engine())) ui->removeCanvas(*this);
}

void Canvas::onDestroyed() { noteLayoutChange(); }

void Canvas::layout(const Screen& screen, long serial) {
  graphics_.clear();
  nested_.clear();
  watch_.clear();
  watch_.note(*this);
  sortOrder_ = sortingOrder;
  RectTransform* rt = object().getComponent<RectTransform>();
  UiRect rect;
  glm::mat3 toCanvas(1.0f);
  if (renderMode == RenderMode::WorldSpace) {
    scale_ = 1.0f;
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    size_ = rt ? rt->sizeDelta : glm::vec2(100.0f);
    // The pivot sits at the origin: size 100 with pivot 0.5 spans -50 to 50.
    rect = {-pivot * size_, (glm::vec2(1.0f) - pivot) * size_};
  } else {
    glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
    const CanvasScaler* scaler = object().getComponent<CanvasScaler>();
    if (scaler) watch_.note(*scaler);
    scale_ = scaler && scaler->enabled() ? scaler->scaleFor(pixels) : 1.0f;
    size_ = pixels / scale_;
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    rect = {-pivot * size_, (glm::vec2(1.0f) - pivot) * size_};
    // Moves the rectangle around the pivot so that its lower left corner is at zero: 1920x1080 at
    // scale 2 gives a size of 960x540 and, with pivot 0.5, a shift of (480, 270).
    toCanvas = translation2D(pivot * size_);
  }
  if (rt) {
    watch_.note(*rt);
    rt->layoutAsRoot(rect, toCanvas);
  }
  visit(object(), Branch{toCanvas, rect, 1.0f, true, this}, true, serial);
}

// The branch is passed by value, so what one object changes reaches its children but not its
// siblings.
void Canvas::visit(SceneObject& object, Branch b, bool isRoot, long serial) {
  const auto& components = object.components();
  // One pass finds the rectangle, groups and a nested canvas: they change what this object's own
  // graphics get. Roles are looked up per type, so no pass casts per component.
  for (const auto& c : components) {
    if (c->isDestroyed()) continue;
    std::uint8_t roles = uiRoles(*c);
    if ((roles & kRoleRect) && !isRoot) {
      auto* rt = static_cast<RectTransform*>(c.get());
      watch_.note(*rt);
      rt->layoutIn(b.toCanvas, b.rect);
      b.toCanvas = rt->toCanvas();
      b.rect = rt->rect();
    }
    // Comes after the rectangle, which is laid out even when its component is disabled.
    if (!c->enabled()) continue;
    if (roles & kRoleGroup) {
      auto* g = static_cast<CanvasGroup*>(c.get());
      watch_.note(*g);
      // Alpha 0.5 within 0.5 gives 0.25; a group that ignores its parents starts again from its
      // own 0.5.
      b.alpha = g->ignoreParentGroups ? g->alpha : b.alpha * g->alpha;
      b.blocks = g->ignoreParentGroups ? g->blocksRaycasts : b.blocks && g->blocksRaycasts;
    }
    if ((roles & kRoleCanvas) && !isRoot) {
      auto* nested = static_cast<Canvas*>(c.get());
      // Noted before the test below, so that a canvas without overrideSorting is watched too.
      watch_.note(*nested);
      if (!nested->overrideSorting) continue;
      nested->graphics_.clear();
      nested->nested_.clear();
      // These are the root's scale and size, since visit() runs on the root even below nested
      // canvases.
      nested->scale_ = scale_;
      nested->size_ = size_;
      nested->sortOrder_ = nested->sortingOrder;
      nested_.push_back(nested);
      b.target = nested;
    }
  }
  for (const auto& c : components) {
    if (c->isDestroyed() || !c->enabled() || !(uiRoles(*c) & kRoleGraphic)) continue;
    auto* g = static_cast<Graphic*>(c.get());
    g->setPlacement(b.rect, b.toCanvas, b.alpha, b.blocks, b.target, serial);
    b.target->graphics_.push_back(g);
  }
  for (Transform* child : object.transform().children()) {
    SceneObject& o = child->object();
    if (o.activeInHierarchy() && !o.isDestroyed()) visit(o, b, false, serial);
  }
}

}  // namespace engine::ui
