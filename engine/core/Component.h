#pragma once
// A behaviour attached to a scene object. The engine calls the on* callbacks in its frame order;
// see Engine.h for that order.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Sequence.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;
class Collider;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  bool attached() const { return object_ != nullptr; }  // to an object (a made component is not yet)
  Transform& transform() const;
  Engine& engine() const;  // only for components of live objects

  bool enabled() const { return enabled_; }
  // Runs onEnabled / onDisabled when the object is active. Sequences keep running.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  bool hasStarted() const { return started_; }

  // Timed sequences hosted by this component. The sequence runs at once up to its first wait.
  SequenceHandle startSequence(Sequence sequence);
  void stopSequence(SequenceHandle& handle);  // clears the handle; a finished one is ignored
  void stopAllSequences();
  bool isRunning(SequenceHandle handle) const;

  // Delayed calls by name, on game time. A second call with the same name adds another.
  void invoke(std::string_view name, float delay, std::function<void()> call);
  void cancelInvoke(std::string_view name);
  void cancelAllInvokes();
  bool isInvoking(std::string_view name) const;

 protected:
  friend class Engine;
  friend class SceneObject;

  virtual void onWake() {}
  virtual void onEnabled() {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}

  // For a component whose late-frame step has nothing to do until something starts it again: it
  // leaves the engine's late-frame list, and waking puts it back in its place in creation order
  // (within a late-frame pass, it is called in this pass when its place is still ahead).
  void sleepLateFrame() { asleep_ |= kSkipLateFrame; }
  void wakeLateFrame() {
    asleep_ &= static_cast<unsigned char>(~kSkipLateFrame);
    if (!(listed_ & kSkipLateFrame)) rejoinLateFrame();
  }

 public:
  // Called by the physics layer after a step, never inside the solver.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}

 private:
  // The per-frame callbacks. Their defaults mark the component so that the engine stops calling a
  // callback it does not override; they are private so that no override can call them by mistake.
  virtual void onFirstFrame() { skip_ |= kSkipFirstFrame; }
  virtual void onFrame() { skip_ |= kSkipFrame; }
  virtual void onPhysicsStep() { skip_ |= kSkipPhysicsStep; }
  virtual void onLateFrame() { skip_ |= kSkipLateFrame; }
  enum : unsigned char { kSkipFirstFrame = 1, kSkipFrame = 2, kSkipPhysicsStep = 4, kSkipLateFrame = 8 };
  unsigned char skip_ = 0;
  unsigned char asleep_ = 0;  // callbacks of these kinds have nothing to do for now
  unsigned char listed_ = 0;  // in the engine's lists of these kinds
  void rejoinLateFrame();

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  long createdFrame_ = 0;
  std::uint64_t serial_ = 0;  // creation order among the engine's components
  bool queued_ = false;       // in the engine's list of components waiting to start
};

}  // namespace engine
