// The frame loop, in the order written at the top of Engine.h.
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

void Engine::frame(float realDeltaSeconds) {
  Engine* previous = current();
  makeCurrent();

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
  runCallbacks(framers_, Component::kSkipFrame, &Component::onFrame);
  runSequences();
  runInvokes();

  // 6. Late frame update.
  runCallbacks(lateFramers_, Component::kSkipLateFrame, &Component::onLateFrame);

  // 7. Render.
  if (renderer_) renderer_->renderFrame();

  // 8. End of frame.
  endOfFrame();
  (previous ? previous : this)->makeCurrent();
}

void Engine::runFirstFrames() {
  // Only the newcomers, in creation order. Those that start leave the list, and so do those that
  // are inactive or disabled now (they join again when enabled). Components created by these
  // callbacks wait for the next frame; ones they enable start in this pass if created later than
  // where it has got to, as a sweep of all would have.
  size_t kept = 0;
  ++passDepth_;
  for (passIndex_ = 0; passIndex_ < newcomers_.size(); ++passIndex_) {
    Component* c = newcomers_[passIndex_];
    passSerial_ = c->serial_;
    if (!c->started_ && !c->destroyed_ && c->createdFrame_ >= time_.frameCount) {
      newcomers_[kept++] = c;
      continue;
    }
    c->queued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    joinCallbackLists(*c);
    if (!(c->skip_ & Component::kSkipFirstFrame)) c->onFirstFrame();
  }
  newcomers_.resize(kept);
  --passDepth_;
  passSerial_ = 0;
  for (Component* c : lateNewcomers_) {
    c->queued_ = false;
    joinNewcomers(*c);
  }
  lateNewcomers_.clear();
}

void Engine::joinCallbackLists(Component& c) {
  auto bySerial = [](std::uint64_t serial, const Component* other) { return serial < other->serial_; };
  for (auto* list : {&physicsSteppers_, &framers_, &lateFramers_})
    list->insert(std::upper_bound(list->begin(), list->end(), c.serial_, bySerial), &c);
  c.listed_ = Component::kSkipPhysicsStep | Component::kSkipFrame | Component::kSkipLateFrame;
}

std::vector<Component*>& Engine::callbackList(unsigned char kind) {
  if (kind == Component::kSkipPhysicsStep) return physicsSteppers_;
  return kind == Component::kSkipFrame ? framers_ : lateFramers_;
}

void Engine::wakeCallbacks(Component& c, unsigned char kind) {
  if ((c.listed_ & kind) || !c.started_ || c.destroyed_ || (c.skip_ & kind)) return;
  c.listed_ |= kind;
  std::vector<Component*>& list = callbackList(kind);
  auto bySerial = [](std::uint64_t serial, const Component* other) { return serial < other->serial_; };
  if (pass_.list != &list) {
    list.insert(std::upper_bound(list.begin(), list.end(), c.serial_, bySerial), &c);
    return;
  }
  // Woken by this very pass: still ahead of where it has got to, it is called in this pass; behind,
  // it joins the done part and waits for the next.
  auto begin = list.begin();
  if (pass_.at < list.size() && c.serial_ > list[pass_.at]->serial_) {
    auto from = begin + static_cast<std::ptrdiff_t>(pass_.at + 1);
    list.insert(std::upper_bound(from, list.end(), c.serial_, bySerial), &c);
    return;
  }
  auto doneEnd = begin + static_cast<std::ptrdiff_t>(pass_.kept);
  list.insert(std::upper_bound(begin, doneEnd, c.serial_, bySerial), &c);
  ++pass_.kept;
  ++pass_.at;
}

void Engine::runCallbacks(std::vector<Component*>& list, unsigned char skip, void (Component::*callback)()) {
  // Components start only in the first-frame pass, so the list grows here only by one woken from
  // a callback (see wakeCallbacks). One whose callback turned out empty, that sleeps, or that is
  // destroyed, leaves it.
  CallbackPass outer = pass_;
  pass_ = {&list, 0, 0};
  ++passDepth_;
  for (; pass_.at < list.size(); ++pass_.at) {
    Component* c = list[pass_.at];
    if (((c->skip_ | c->asleep_) & skip) || c->destroyed_) {
      c->listed_ &= static_cast<unsigned char>(~skip);
      continue;
    }
    list[pass_.kept++] = c;
    if (c->isActiveAndEnabled()) (c->*callback)();
  }
  list.resize(pass_.kept);
  --passDepth_;
  pass_ = outer;
}

void Engine::runPhysicsSteps() {
  physicsAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  while (physicsAccumulator_ + kTimeSlack >= time_.fixedStep && steps < time_.maxPhysicsSteps) {
    time_.inPhysicsStep = true;
    time_.deltaTime = time_.fixedStep;
    runCallbacks(physicsSteppers_, Component::kSkipPhysicsStep, &Component::onPhysicsStep);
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

}  // namespace engine
