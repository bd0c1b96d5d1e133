/*
 * Turns animation parameters into offsets from the rest pose of a set of transforms. Setup
 * resolves every track to a channel, one per target and property, and remembers the rest values.
 * Each advance then starts from neutral offsets, lets the layers in order choose a state, move its
 * clock and blend over what earlier layers gave, and finally writes rest combined with offset to
 * the targets. A channel's index is the same in channels_, pose_ and each layer's owner and
 * blends, so these have to stay equal in size.
 */
#include "engine/core/PoseAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace engine {

int PoseAnimator::currentState(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size()) return -1;
  return runs_[static_cast<size_t>(layer)].state;
}

// Layers and states that animate the same property of the same target share one channel. The rest
// values are read when the channel is created, so this has to run before a pose is applied to the
// target.
int PoseAnimator::channelFor(Transform* target, PoseProperty property) {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].target == target && channels_[i].property == property) return static_cast<int>(i);
  Channel c;
  c.target = target;
  c.property = property;
  c.restPosition = target->localPosition();
  c.restRotation = target->localRotation();
  c.restScale = target->localScale();
  channels_.push_back(c);
  return static_cast<int>(channels_.size() - 1);
}

std::span<const PoseLayer> PoseAnimator::layers() const {
  if (!poses) return {};
  return poses->layers;
}

void PoseAnimator::onEnabled() {
  // Without poses, setup is left to the first frame, which runs it regardless and logs the
  // warning.
  if (!ready_ && poses) setUp();
}

void PoseAnimator::onFirstFrame() {
  if (!ready_) setUp();
}

void PoseAnimator::setUp() {
  animator_ = object().getComponent<Animator>();
  const std::span<const PoseLayer> layers = this->layers();
  if (!poses) log::warning("PoseAnimator: no poses on " + object().name(), &object());
  if (!animator_) log::warning("PoseAnimator: no Animator on " + object().name() + "; every parameter reads 0", &object());
  channels_.clear();
  runs_.assign(layers.size(), {});
  for (size_t l = 0; l < layers.size(); ++l) {
    LayerRun& run = runs_[l];
    for (const PoseState& state : layers[l].states) {
      // States with 2, 0 and 3 tracks give starts 0, 2, 2 and, with the closing entry added after
      // the loop, 5.
      run.trackStart.push_back(static_cast<int>(run.trackChannel.size()));
      for (const PoseTrack& track : state.tracks) {
        Transform* target = track.target.empty() ? &transform() : transform().find(track.target);
        if (!target) {
          log::warning("PoseAnimator on " + object().name() + ": state " + state.name + ": no child \"" +
                           track.target + "\"; its track is skipped",
                       &object());
          // The placeholder keeps later tracks at their own index; enter finds a track's channel
          // by start plus position.
          run.trackChannel.push_back(-1);
          continue;
        }
        run.trackChannel.push_back(channelFor(target, track.property));
      }
    }
    run.trackStart.push_back(static_cast<int>(run.trackChannel.size()));
  }
  // The per-channel arrays can only be sized here, once the tracks of every layer have added their
  // channels.
  pose_.assign(channels_.size(), glm::vec3(0.0f));
  for (LayerRun& run : runs_) {
    run.owner.assign(channels_.size(), -1);
    run.blends.assign(channels_.size(), {});
  }
  ready_ = true;
  // The first pose needs no blend: each layer starts in its state as if it had always been there.
  for (size_t l = 0; l < layers.size(); ++l) {
    enter(layers[l], runs_[l], chooseState(layers[l]));
    // A full blendTime already elapsed makes the weight 1, so the advance below shows the state
    // unblended.
    runs_[l].sinceChange = layers[l].blendTime;
  }
  advance(0.0f);
}

void PoseAnimator::onLateFrame() { advance(engine().time().deltaTime); }

int PoseAnimator::chooseState(const PoseLayer& layer) const {
  for (size_t s = 0; s < layer.states.size(); ++s) {
    bool holds = true;
    for (const PoseCondition& c : layer.states[s].when) {
      // With no Animator, parameters read 0: a condition "above 0.5" fails, while one with only
      // "below 0.5" holds.
      float v = animator_ ? animator_->getFloat(c.parameter) : 0.0f;
      holds = holds && v > c.above && v < c.below;
    }
    if (holds) return static_cast<int>(s);
  }
  return -1;
}

void PoseAnimator::enter(const PoseLayer& layer, LayerRun& run, int state) {
  // Blend from wherever the layer stands, even halfway through another blend.
  for (Blend& b : run.blends) {
    // A channel that was not owned keeps fromOwned false, and its blend then starts from the live
    // value of the layers below instead of a stored one.
    b.from = b.last;
    b.fromOwned = b.lastOwned;
  }
  run.state = state;
  run.time = 0;
  run.sinceChange = 0;
  // Clearing comes before the early return, so a layer left without a state owns nothing and fades
  // out to the layers below it.
  std::fill(run.owner.begin(), run.owner.end(), -1);
  if (state < 0) return;
  const int first = run.trackStart[static_cast<size_t>(state)];
  for (size_t t = 0; t < layer.states[static_cast<size_t>(state)].tracks.size(); ++t) {
    int channel = run.trackChannel[static_cast<size_t>(first) + t];
    if (channel >= 0) run.owner[static_cast<size_t>(channel)] = static_cast<int>(t);
  }
}

float PoseAnimator::cycleLength(const PoseState& state) {
  if (state.length > 0) return state.length;
  float length = 0;
  for (const PoseTrack& t : state.tracks) length = std::max({length, t.x.duration(), t.y.duration(), t.z.duration()});
  return length;
}

glm::vec3 PoseAnimator::neutral(PoseProperty property) {
  return property == PoseProperty::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
}

glm::vec3 PoseAnimator::sample(const PoseTrack& track, float t) {
  const glm::vec3 n = neutral(track.property);
  return {track.x.empty() ? n.x : track.x.evaluate(t), track.y.empty() ? n.y : track.y.evaluate(t),
          track.z.empty() ? n.z : track.z.evaluate(t)};
}

void PoseAnimator::advance(float dt) {
  if (!ready_) return;
  const std::span<const PoseLayer> layers = this->layers();
  if (layers.size() != runs_.size()) return;  // another set was put in after the first frame
  for (size_t c = 0; c < channels_.size(); ++c) pose_[c] = neutral(channels_[c].property);
  for (size_t l = 0; l < layers.size(); ++l) {
    const PoseLayer& layer = layers[l];
    LayerRun& run = runs_[l];
    int chosen = chooseState(layer);
    if (chosen != run.state) enter(layer, run, chosen);
    const PoseState* state = run.state >= 0 ? &layer.states[static_cast<size_t>(run.state)] : nullptr;
    if (state) {
      float rate = state->speed;
      // Without an Animator the rate becomes 0 and the state stays at the time it was entered
      // with.
      if (!state->speedParameter.empty()) rate *= animator_ ? animator_->getFloat(state->speedParameter) : 0.0f;
      run.time += dt * rate;
      float length = cycleLength(*state);
      if (state->loop && length > 0) {
        run.time = std::fmod(run.time, length);
        // fmod keeps the sign of the time, which a negative rate can make negative: with length 1,
        // -0.25 becomes 0.75.
        if (run.time < 0) run.time += length;
      }
    }
    run.sinceChange += dt;
    // With blendTime 0.2 and 0.05 seconds since the change, the weight is 0.25; a blendTime of 0
    // switches at once.
    const float w = layer.blendTime > 0 ? clamp01(run.sinceChange / layer.blendTime) : 1.0f;
    for (size_t c = 0; c < channels_.size(); ++c) {
      Blend& b = run.blends[c];
      const glm::vec3 below = pose_[c];
      const int track = run.owner[c];
      const bool owned = track >= 0;
      // A channel the state does not animate heads for what the earlier layers give. If they give
      // 10 and this layer left it at 30, a weight of 0.25 yields 25.
      const glm::vec3 target = owned ? sample(state->tracks[static_cast<size_t>(track)], run.time) : below;
      const glm::vec3 from = b.fromOwned ? b.from : below;
      b.last = w >= 1.0f ? target : lerp(from, target, w);
      // Ownership outlasts the state until the blend ends, so a change halfway through starts from
      // the value shown. Once the weight is 1, an unowned channel simply follows the layers below.
      b.lastOwned = owned || (w < 1.0f && b.fromOwned);
      pose_[c] = b.last;
    }
  }
  apply();
}

namespace {

// A channel's local value as it stands, the same way whatever the property.
glm::vec4 localValue(const Transform& t, PoseProperty property) {
  switch (property) {
    case PoseProperty::Position: return glm::vec4(t.localPosition(), 0.0f);
    case PoseProperty::Rotation: {
      const glm::quat q = t.localRotation();
      return {q.x, q.y, q.z, q.w};
    }
    case PoseProperty::Scale: break;
  }
  return glm::vec4(t.localScale(), 0.0f);
}

template <class V>
bool sameBits(const V& a, const V& b) {
  // Comparing bits is stricter than ==: 0 and -0 count as different, which costs at most one extra
  // write.
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace

void PoseAnimator::apply() {
  for (size_t c = 0; c < channels_.size(); ++c) {
    Channel& ch = channels_[c];
    // Still channels (what no state moves, held keys) cost a compare instead of a rotation.
    if (ch.applied && sameBits(ch.appliedPose, pose_[c]) && sameBits(ch.written, localValue(*ch.target, ch.property)))
      continue;
    // Offsets are combined with the rest values, not with the current ones, so they don't pile up
    // from frame to frame.
    switch (ch.property) {
      case PoseProperty::Position: ch.target->setLocalPosition(ch.restPosition + pose_[c]); break;
      case PoseProperty::Rotation: ch.target->setLocalRotation(ch.restRotation * eulerRotation(pose_[c])); break;
      case PoseProperty::Scale: ch.target->setLocalScale(ch.restScale * pose_[c]); break;
    }
    ch.applied = true;
    ch.appliedPose = pose_[c];
    // The value is read back from the transform so that the test above compares what it really
    // holds. If other code moves the target, the bits differ and the pose is written again.
    ch.written = localValue(*ch.target, ch.property);
  }
}

}  // namespace engine
