/*
 * Keeps the interface laid out and turns the pointer's state into presses, clicks, focus changes
 * and stick movement. A layout pass refills drawOrder_, sorted lowest first, and the hit test and
 * the joystick search walk it backwards so that the topmost graphic answers first. A press is
 * remembered in pressed_ or activeJoystick_ until the release settles it. Canvases, joysticks and
 * the focused field are held as plain pointers, so each must be taken out before it is destroyed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiRole.h"

namespace engine::ui {
namespace {

// Calls fn(handler) for every enabled pointer handler on the object. Handlers may add components
// while they run, so the list is walked by index.
template <class Fn>
void forEachHandler(SceneObject& o, Fn&& fn) {
  const auto& components = o.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->isActiveAndEnabled() || !(uiRoles(*c) & kRoleHandler)) continue;
    // The role bit sifts out the other components cheaply; the cast is still needed to get the
    // PointerHandler pointer.
    if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
  }
}

bool hasHandler(const SceneObject& o) {
  for (const auto& c : o.components())
    if (!c->isDestroyed() && c->enabled() && (uiRoles(*c) & kRoleHandler)) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  canvases_.reserve(32);
  drawOrder_.reserve(64);
  laidOut_.reserve(32);
  joysticks_.reserve(4);
  engine_.setService<UiSystem>(this);
  engine_.addInputStage(this);
}

UiSystem::~UiSystem() {
  engine_.removeInputStage(this);
  // Clears the service only while it is still this object, so a system registered later keeps its
  // place.
  if (engine_.service<UiSystem>() == this) engine_.setService<UiSystem>(nullptr);
}

void UiSystem::addCanvas(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

// Erases from all three lists at once: drawOrder_ and laidOut_ are read between layout passes and
// would otherwise keep a dead pointer.
void UiSystem::removeCanvas(Canvas& c) {
  std::erase(canvases_, &c);
  std::erase(drawOrder_, &c);
  std::erase(laidOut_, &c);
}

void UiSystem::addJoystick(FloatingJoystick& j) {
  if (std::find(joysticks_.begin(), joysticks_.end(), &j) == joysticks_.end()) joysticks_.push_back(&j);
}

void UiSystem::removeJoystick(FloatingJoystick& j) {
  std::erase(joysticks_, &j);
  // Without this, the next processInput would drag or release a joystick that has been removed.
  if (activeJoystick_ == &j) activeJoystick_ = nullptr;
}

bool UiSystem::layoutNeeded() const {
  const Screen& screen = engine_.screen();
  // The seen sizes start at -1, which no real screen has, so the first call lays out.
  if (seenChanges_ != layoutChangeCount() || seenHierarchy_ != engine_.hierarchyVersion() ||
      seenWidth_ != screen.width || seenHeight_ != screen.height)
    return true;
  for (const Canvas* c : laidOut_)
    if (c->layoutInputsChanged()) return true;
  return false;
}

void UiSystem::layout() {
  if (!layoutNeeded()) return;
  ++serial_;
  drawOrder_.clear();
  laidOut_.clear();
  const Screen& screen = engine_.screen();
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    // Nested canvases are skipped here; their root lays them out and hands them over through
    // nestedCanvases().
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->layout(screen, serial_);
    laidOut_.push_back(c);
    drawOrder_.push_back(c);
    for (Canvas* n : c->nestedCanvases()) drawOrder_.push_back(n);
  }
  // Insertion sort: stable, and it allocates nothing.
  for (size_t i = 1; i < drawOrder_.size(); ++i) {
    Canvas* c = drawOrder_[i];
    size_t j = i;
    // The strict comparison keeps ties in order: with sorting orders 0, 5, 0 the last canvas moves
    // past the 5 and stops behind the first 0.
    for (; j > 0 && drawOrder_[j - 1]->effectiveSortingOrder() > c->effectiveSortingOrder(); --j)
      drawOrder_[j] = drawOrder_[j - 1];
    drawOrder_[j] = c;
  }
  // Read after the pass, so that changes counted while laying out do not ask for another pass.
  seenChanges_ = layoutChangeCount();
  seenHierarchy_ = engine_.hierarchyVersion();
  seenWidth_ = screen.width;
  seenHeight_ = screen.height;
}

// Tests against the last pass's placement without laying out, so callers that need fresh positions
// run layout() first.
UiHit UiSystem::hitAt(glm::vec2 pointerPixels) const {
  const Screen& screen = engine_.screen();
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    Canvas* canvas = *it;
    if (canvas->isWorldSpace()) continue;
    glm::vec2 p = canvas->pointerToCanvas(pointerPixels, screen);
    const auto& graphics = canvas->graphics();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* graphic = *g;
      if (!graphic->catchesTouches() || !graphic->isActiveAndEnabled() || !graphic->containsCanvasPoint(p)) continue;
      UiHit hit{graphic, &graphic->object()};
      SceneObject* root = &canvas->rootCanvas()->object();
      // Climbs from the graphic to the root canvas, whose own handlers still count because they
      // are tested before the loop stops. For a label inside a button, graphic is the label and
      // element the button.
      for (Transform* t = &graphic->transform(); t; t = t->parent()) {
        if (hasHandler(t->object())) {
          hit.element = &t->object();
          break;
        }
        if (&t->object() == root) break;
      }
      // The first catching graphic ends the search even when no handler was found, so it blocks
      // whatever lies beneath it.
      return hit;
    }
  }
  return {};
}

UiHit UiSystem::raycast(glm::vec2 pointerPixels) {
  layout();
  return hitAt(pointerPixels);
}

// Compares g by address without dereferencing it, so it can be asked about a graphic that may be
// gone.
bool UiSystem::isPlaced(const Graphic* g) const {
  for (const Canvas* c : drawOrder_)
    for (const Graphic* placed : c->graphics())
      if (placed == g) return true;
  return false;
}

void UiSystem::setFocus(InputField* field) {
  if (focused_ == field) return;
  InputField* old = focused_;
  // Switched before endEdit() runs, so code called from there already sees the new focus.
  focused_ = field;
  if (old) old->endEdit();
  if (field) field->beginEdit();
}

void UiSystem::processInput() {
  layout();
  Input& input = engine_.input();
  const Pointer& p = input.pointer;
  // Press and release are separate tests: when both fall in one frame, the press is handled first
  // and the release still finds it.
  if (p.down) {
    UiHit hit = hitAt(p.position);
    // The old field loses focus before the press is delivered, so a handler may set a new focus
    // that lasts.
    if (focused_ && (!hit || hit.element != &focused_->object())) setFocus(nullptr);
    if (hit) deliverDown(hit);
    else startJoystick(p.position);
  }
  if (activeJoystick_ && p.held) activeJoystick_->drag(p.position, engine_.screen());
  if (p.up) {
    if (activeJoystick_) activeJoystick_->release();
    activeJoystick_ = nullptr;
    deliverUpAndClick();
  }
  if (focused_) focused_->processKeys(input);
}

void UiSystem::deliverDown(const UiHit& hit) {
  pressed_ = hit;
  const Pointer& p = engine_.input().pointer;
  PointerEvent e{p.position, p.pressPosition, hit.graphic};
  forEachHandler(*hit.element, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void UiSystem::deliverUpAndClick() {
  // Taken and cleared first, so one press gives at most one release and click, even if a handler
  // comes back here.
  UiHit pressed = pressed_;
  pressed_ = {};
  if (!pressed || !isPlaced(pressed.graphic)) return;  // gone or hidden since the press
  bool elementAlive = false;
  // The element may have been destroyed or the graphic moved to another parent, so its address is
  // looked for among the graphic's ancestors before it is used.
  for (Transform* t = &pressed.graphic->transform(); t; t = t->parent())
    if (&t->object() == pressed.element) elementAlive = true;
  if (!elementAlive) return;
  const Pointer& p = engine_.input().pointer;
  PointerEvent e{p.position, p.pressPosition, pressed.graphic};
  forEachHandler(*pressed.element, [&](PointerHandler& h) { h.onPointerUp(e); });
  // Tested again after the release handlers, which may have changed things. Only the element has
  // to match: pressing a button's label and releasing on its background still clicks, with the
  // background as target.
  UiHit now = hitAt(p.position);
  if (now.element != pressed.element) return;
  e.target = now.graphic;
  forEachHandler(*pressed.element, [&](PointerHandler& h) { h.onPointerClick(e); });
}

void UiSystem::startJoystick(glm::vec2 pointerPixels) {
  const Screen& screen = engine_.screen();
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    if ((*it)->isWorldSpace()) continue;
    const auto& graphics = (*it)->graphics();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      auto* j = dynamic_cast<FloatingJoystick*>(*g);
      if (!j || !j->isActiveAndEnabled()) continue;
      // Only registered joysticks may start; the first from the top to accept the press takes it.
      if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end()) continue;
      if (!j->acceptsPress(pointerPixels, screen)) continue;
      j->press(pointerPixels, screen);
      activeJoystick_ = j;
      return;
    }
  }
}

}  // namespace engine::ui
