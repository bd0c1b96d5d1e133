#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// Sums of float steps drift; a wait that is due within this much counts as due.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Engine::Engine() {
  g_current = this;
  objects_.reserve(1024);
  components_.reserve(4096);
  sequences_.reserve(256);
  invokes_.reserve(64);
}

Engine::~Engine() {
  // Tear down in reverse creation order without callbacks into half-destroyed neighbours.
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  std::vector<SceneObject*> roots = roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (!(*it)->destroyed_) destroyTree(**it);
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::current() { return g_current; }
void Engine::makeCurrent() { g_current = this; }

// ---------------------------------------------------------------- objects

SceneObject& Engine::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(std::move(name), this, nullptr));
  SceneObject& o = *objects_.back();
  o.sceneId_ = currentSceneId_;
  if (parent) {
    o.transform().setParent(parent, false);
  } else {
    roots_.push_back(&o);
    o.refreshActive();
  }
  return o;
}

void Engine::onRootChanged(SceneObject& o, bool isRoot) {
  std::erase(roots_, &o);
  if (isRoot) roots_.push_back(&o);
}

void Engine::registerComponent(Component& c) {
  c.createdFrame_ = time_.frameCount;
  components_.push_back(&c);
}

SceneObject* Engine::instantiate(const Template& tmpl, Transform* parent) {
  SceneObject* root = tmpl.root();
  if (!root) {
    log::error("instantiate: template " + tmpl.path() + " is empty");
    return nullptr;
  }
  glm::vec3 p = root->transform().localPosition();
  glm::quat q = root->transform().localRotation();
  return instantiate(tmpl, p, q, parent);
}

namespace {
struct ClonePlan {
  std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
  std::vector<std::pair<const Component*, Component*>> components;
};

void cloneTree(Engine& engine, const SceneObject& from, Transform* parent, CloneContext& ctx, ClonePlan& plan,
               const std::string& templatePath) {
  SceneObject& to = engine.createObject(from.name(), nullptr);
  // Hold callbacks until the whole tree exists: build it inactive, restore the flags after.
  to.setActive(false);
  if (parent) to.transform().setParent(parent, false);
  to.setTag(from.tag());
  to.setLayer(from.layer());
  to.transform().setLocalPosition(from.transform().localPosition());
  to.transform().setLocalRotation(from.transform().localRotation());
  to.transform().setLocalScale(from.transform().localScale());
  ctx.objects[&from] = &to;
  plan.objects.emplace_back(&from, &to);
  for (const auto& c : from.components()) {
    const TypeInfo* info = TypeRegistry::global().findFor(*c);
    if (!info || !info->makeComponent) {
      log::error("instantiate " + templatePath + ": component on " + from.name() +
                 " has an unregistered type; skipped");
      continue;
    }
    std::unique_ptr<Component> copy = info->makeComponent();
    copy->setEnabled(c->enabled());
    Component& placed = to.addComponent(std::move(copy));
    ctx.components[c.get()] = &placed;
    plan.components.emplace_back(c.get(), &placed);
  }
  for (Transform* child : from.transform().children())
    cloneTree(engine, child->object(), &to.transform(), ctx, plan, templatePath);
}
}  // namespace

SceneObject* Engine::instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation, Transform* parent) {
  SceneObject* root = tmpl.root();
  if (!root) {
    log::error("instantiate: template " + tmpl.path() + " is empty");
    return nullptr;
  }
  CloneContext ctx;
  ClonePlan plan;
  cloneTree(*this, *root, parent, ctx, plan, tmpl.path());
  for (auto& [from, to] : plan.components) {
    const TypeInfo* info = TypeRegistry::global().findFor(*from);
    copyFields(*info->fields, from, to, ctx);
  }
  SceneObject* copy = plan.objects.front().second;
  copy->transform().setLocalPosition(position);
  copy->transform().setLocalRotation(rotation);
  if (parent) {
    // The given pose is in world space, as for a root.
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
  }
  // Children first so that the root's activation reaches a finished tree.
  for (auto it = plan.objects.rbegin(); it != plan.objects.rend(); ++it)
    if (it->first != root) it->second->activeSelf_ = it->first->activeSelf();
  copy->setActive(root->activeSelf());
  return copy;
}

void Engine::instantiateAll(const Template& tmpl) {
  // Roots may refer to each other: copy every root first, then the fields, then wake.
  CloneContext ctx;
  ClonePlan plan;
  std::vector<std::pair<const SceneObject*, SceneObject*>> rootPairs;
  for (SceneObject* r : tmpl.roots()) {
    size_t before = plan.objects.size();
    cloneTree(*this, *r, nullptr, ctx, plan, tmpl.path());
    rootPairs.emplace_back(r, plan.objects[before].second);
  }
  for (auto& [from, to] : plan.components) {
    const TypeInfo* info = TypeRegistry::global().findFor(*from);
    copyFields(*info->fields, from, to, ctx);
  }
  std::vector<const SceneObject*> rootsOnly;
  for (auto& rp : rootPairs) rootsOnly.push_back(rp.first);
  for (auto& [from, to] : plan.objects)
    if (std::find(rootsOnly.begin(), rootsOnly.end(), from) == rootsOnly.end()) to->activeSelf_ = from->activeSelf();
  for (auto& [from, to] : rootPairs) to->setActive(from->activeSelf());
}

void Engine::destroy(SceneObject& object) {
  if (object.destroyed_ || object.engine_ != this) return;
  if (std::find(pendingObjects_.begin(), pendingObjects_.end(), &object) == pendingObjects_.end())
    pendingObjects_.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  if (std::find(pendingComponents_.begin(), pendingComponents_.end(), &component) == pendingComponents_.end())
    pendingComponents_.push_back(&component);
}

void Engine::destroyImmediate(SceneObject& object) {
  if (object.destroyed_) return;
  destroyTree(object);
  compactSequences();
  eraseDestroyed();
}

SceneObject* Engine::findObject(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name() == name) return o.get();
  return nullptr;
}

// Disables and destroys a subtree: onDisabled for what was active, then onDestroyed, children first.
void Engine::destroyTree(SceneObject& o) {
  if (o.destroyed_) return;
  if (o.activeInHierarchy_) {
    o.activeInHierarchy_ = false;
    o.becameInactive();
  }
  while (!o.transform().children_.empty()) {
    Transform* child = o.transform().children_.back();
    destroyTree(child->object());
  }
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    stopSequencesOf(*c);
    cancelInvokesOf(*c);
    if (c->woken_) c->onDestroyed();
    c->destroyed_ = true;
  }
  o.destroyed_ = true;
  if (Transform* parent = o.transform().parent()) std::erase(parent->children_, &o.transform());
  o.transform().parent_ = nullptr;
  std::erase(roots_, &o);
  anyDestroyed_ = true;
}

void Engine::flushDestroyed() {
  // Destroying may queue more (onDestroyed destroying others): loop until quiet.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    std::vector<Component*> comps;
    comps.swap(pendingComponents_);
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      if (c->isActiveAndEnabled()) c->onDisabled();
      stopSequencesOf(*c);
      cancelInvokesOf(*c);
      if (c->woken_) c->onDestroyed();
      c->destroyed_ = true;
      anyDestroyed_ = true;
    }
    std::vector<SceneObject*> objs;
    objs.swap(pendingObjects_);
    for (SceneObject* o : objs) destroyTree(*o);
  }
}

void Engine::eraseDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// ---------------------------------------------------------------- frame

void Engine::frame(float realDeltaSeconds) {
  Engine* previous = g_current;
  g_current = this;

  // 1. Time.
  time_.frameCount++;
  time_.realDeltaTime = realDeltaSeconds;
  time_.realTime += realDeltaSeconds;
  time_.deltaTime = std::min(realDeltaSeconds, time_.maxGameStep) * time_.timeScale;
  time_.time += time_.deltaTime;

  // 2. Input is in place: let the input stages (interface events, joystick) read it.
  for (size_t i = 0; i < inputStages_.size(); ++i) inputStages_[i]->processInput();

  // 3. First frame.
  runFirstFrames();

  // 4. Physics.
  runPhysicsSteps();

  // 5. Frame update, sequences, delayed calls.
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (!(c->skip_ & Component::kSkipFrame) && c->started_ && c->isActiveAndEnabled()) c->onFrame();
  }
  runSequences();
  runInvokes();

  // 6. Late frame update.
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (!(c->skip_ & Component::kSkipLateFrame) && c->started_ && c->isActiveAndEnabled()) c->onLateFrame();
  }

  // 7. Render.
  if (renderer_) renderer_->renderFrame();

  // 8. End of frame.
  endOfFrame();
  g_current = previous ? previous : this;
}

void Engine::runFirstFrames() {
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ || c->createdFrame_ >= time_.frameCount || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    if (!(c->skip_ & Component::kSkipFirstFrame)) c->onFirstFrame();
  }
}

void Engine::runPhysicsSteps() {
  physicsAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  while (physicsAccumulator_ + kTimeSlack >= time_.fixedStep && steps < time_.maxPhysicsSteps) {
    time_.inPhysicsStep = true;
    time_.deltaTime = time_.fixedStep;
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
      Component* c = components_[i];
      if (!(c->skip_ & Component::kSkipPhysicsStep) && c->started_ && c->isActiveAndEnabled()) c->onPhysicsStep();
    }
    if (physics_) physics_->step(time_.fixedStep);
    if (afterPhysicsStep_) afterPhysicsStep_();
    time_.physicsTime += time_.fixedStep;
    physicsAccumulator_ -= time_.fixedStep;
    ++steps;
  }
  // Past the cap the backlog is dropped rather than carried into ever longer frames.
  if (steps == time_.maxPhysicsSteps && physicsAccumulator_ >= time_.fixedStep) physicsAccumulator_ = 0;
  time_.inPhysicsStep = false;
  time_.deltaTime = frameDelta;
}

void Engine::endOfFrame() {
  flushDestroyed();
  compactSequences();
  eraseDestroyed();
  std::erase_if(invokes_, [](const Invocation& inv) { return inv.done; });

  if (asyncLoad_ && pendingLoad_ < 0) {
    AsyncSceneLoad& a = *asyncLoad_;
    // Three frames of "loading", then it waits at 0.9 for permission to activate.
    a.progress = std::min(0.9f, a.progress + 0.3f);
    if (a.progress >= 0.9f && a.allowSceneActivation) {
      auto done = asyncLoad_;
      asyncLoad_.reset();
      applySceneLoad(done->buildIndex);
      done->progress = 1.0f;
      done->isDone = true;
    }
  }
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    pendingLoad_ = -1;
    asyncLoad_.reset();
    applySceneLoad(index);
  }
}

// ---------------------------------------------------------------- scenes

void Engine::addScene(int buildIndex, std::string name, SceneBuilder builder) {
  scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

void Engine::loadScene(int buildIndex) {
  if (!hasScene(buildIndex)) {
    log::error("loadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncSceneLoad> Engine::loadSceneAsync(int buildIndex) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->buildIndex = buildIndex;
  if (!hasScene(buildIndex)) {
    log::error("loadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return load;
  }
  asyncLoad_ = load;
  return load;
}

bool Engine::loadSceneNow(int buildIndex) {
  if (!hasScene(buildIndex)) {
    log::error("loadSceneNow: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  applySceneLoad(buildIndex);
  return activeScene_.buildIndex == buildIndex;
}

void Engine::applySceneLoad(int buildIndex) {
  Engine* previous = g_current;
  g_current = this;
  // Everything but the surviving objects goes with the old scene.
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots_)
    if (!r->survive_) doomed.push_back(r);
  for (SceneObject* r : doomed) destroyTree(*r);
  flushDestroyed();
  compactSequences();
  eraseDestroyed();

  auto& [name, builder] = scenes_.at(buildIndex);
  activeScene_ = {buildIndex, name};
  ++currentSceneId_;
  bool ok = builder(*this);
  if (!ok) log::error("scene " + name + " could not be built completely");
  trace_.emit("scene_loaded", {{"index", buildIndex}, {"name", name}});
  g_current = previous ? previous : this;
}

// ---------------------------------------------------------------- sequences

SequenceHandle Engine::startSequence(Component& host, Sequence sequence) {
  if (!sequence.valid()) return {};
  if (host.destroyed_ || !host.object().activeInHierarchy()) {
    log::warning("timed sequence not started: its host is inactive or destroyed", &host.object());
    return {};
  }
  Sequence::Handle h = sequence.release();
  h.promise().engine = this;
  std::uint64_t id = nextSequenceId_++;
  sequences_.push_back({id, &host, h, false});
  resume(sequences_.back());
  return SequenceHandle{id};
}

// Runs the coroutine to its next wait. The entry may move (the vector can grow while it runs),
// so it is found again by id afterwards.
bool Engine::resume(RunningSequence& s) {
  std::uint64_t id = s.id;
  Sequence::Handle h = s.handle;
  h.resume();
  for (auto& e : sequences_)
    if (e.id == id) {
      if (h.done()) e.finished = true;
      return !e.finished;
    }
  return false;
}

void Engine::stopSequence(SequenceHandle handle) {
  for (auto& s : sequences_)
    if (s.id == handle.id) s.finished = true;
}

void Engine::stopSequencesOf(const Component& host) {
  for (auto& s : sequences_)
    if (s.host == &host) s.finished = true;
}

bool Engine::isRunning(SequenceHandle handle) const {
  if (!handle) return false;
  for (const auto& s : sequences_)
    if (s.id == handle.id) return !s.finished;
  return false;
}

size_t Engine::runningSequenceCount() const {
  size_t n = 0;
  for (const auto& s : sequences_) n += !s.finished;
  return n;
}

void Engine::runSequences() {
  for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
    RunningSequence& s = sequences_[i];
    if (s.finished) continue;
    auto& p = s.handle.promise();
    if (p.waitFrame >= time_.frameCount) continue;  // began waiting this frame
    bool due = false;
    switch (p.wait.kind) {
      case Wait::Kind::NextFrame: due = true; break;
      case Wait::Kind::GameSeconds: due = time_.time + kTimeSlack >= p.waitUntil; break;
      case Wait::Kind::RealSeconds: due = time_.realTime + kTimeSlack >= p.waitUntil; break;
      case Wait::Kind::Condition: due = !p.wait.condition || p.wait.condition(); break;
    }
    if (due && !sequences_[i].finished) resume(sequences_[i]);
  }
}

void Engine::compactSequences() {
  // Coroutine frames are destroyed here, never while one of them is running.
  bool any = false;
  for (auto& s : sequences_)
    if (s.finished && s.handle) {
      s.handle.destroy();
      s.handle = nullptr;
      any = true;
    }
  if (any) std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
}

// ---------------------------------------------------------------- delayed calls

void Engine::invoke(Component& host, std::string_view name, float delay, std::function<void()> call) {
  if (host.destroyed_ || !host.object().activeInHierarchy()) return;
  invokes_.push_back({&host, std::string(name), time_.time + delay, time_.frameCount, std::move(call), false});
}

void Engine::cancelInvoke(const Component& host, std::string_view name) {
  for (auto& inv : invokes_)
    if (inv.host == &host && inv.name == name) inv.done = true;
}

void Engine::cancelInvokesOf(const Component& host) {
  for (auto& inv : invokes_)
    if (inv.host == &host) inv.done = true;
}

bool Engine::isInvoking(const Component& host, std::string_view name) const {
  for (const auto& inv : invokes_)
    if (!inv.done && inv.host == &host && inv.name == name) return true;
  return false;
}

void Engine::runInvokes() {
  for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].done || invokes_[i].createdFrame >= time_.frameCount) continue;
    if (time_.time + kTimeSlack < invokes_[i].due) continue;
    invokes_[i].done = true;
    auto call = std::move(invokes_[i].call);  // the vector may grow during the call
    if (call) call();
  }
}

}  // namespace engine
