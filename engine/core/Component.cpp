/*
 * Forwards a component's sequences and delayed calls to the engine of its object, passing itself
 * as host where the engine needs one. Without an object or engine these calls do nothing and
 * report false or an empty handle. setEnabled() also runs the enable and disable callbacks.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return *object_->engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && woken_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::rejoinLateFrame() {
  if (object_ && object_->engine()) object_->engine()->wakeCallbacks(*this, kSkipLateFrame);
}

// The flag changes even when no callback may run yet, as before waking or under an inactive
// object. Testing woken_ first also shields a component with no object from the dereference that
// follows.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!woken_ || destroyed_ || !object_->activeInHierarchy()) return;
  if (enabled) {
    onEnabled();
    // Joining the newcomers lets a component enabled late get its first-frame callback.
    if (Engine* e = object_->engine()) e->joinNewcomers(*this);
  } else {
    onDisabled();
  }
}

SequenceHandle Component::startSequence(Sequence sequence) {
  if (!object_ || !object_->engine()) return {};
  return engine().startSequence(*this, std::move(sequence));
}

void Component::stopSequence(SequenceHandle& handle) {
  if (handle && object_ && object_->engine()) engine().stopSequence(handle);
  // The caller's handle is cleared even when there is no engine to ask.
  handle = {};
}

void Component::stopAllSequences() {
  if (object_ && object_->engine()) engine().stopSequencesOf(*this);
}

bool Component::isRunning(SequenceHandle handle) const {
  return object_ && object_->engine() && object_->engine()->isRunning(handle);
}

void Component::invoke(std::string_view name, float delay, std::function<void()> call) {
  if (object_ && object_->engine()) engine().invoke(*this, name, delay, std::move(call));
}

void Component::cancelInvoke(std::string_view name) {
  if (object_ && object_->engine()) engine().cancelInvoke(*this, name);
}

void Component::cancelAllInvokes() {
  if (object_ && object_->engine()) engine().cancelInvokesOf(*this);
}

bool Component::isInvoking(std::string_view name) const {
  return object_ && object_->engine() && object_->engine()->isInvoking(*this, name);
}

}  // namespace engine
