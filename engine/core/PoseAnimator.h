#pragma once
// Plays keyframed poses on the transforms below its object, choosing what to play from the
// parameters of the Animator on the same object:
//
//   {"type": "PoseAnimator", "layers": [
//     {"name": "Body", "blendTime": 0.2, "states": [
//       {"name": "Fall", "when": [{"parameter": "Death", "above": 0.5}], "loop": false,
//        "tracks": [{"target": "Pose", "property": "rotation", "x": [[0, 0], [0.4, -90]]}]},
//       {"name": "Walk", "when": [{"parameter": "Speed", "above": 0.5}], "speedParameter": "pullSpeed", "speed": 6,
//        "tracks": [{"target": "Pose/Hips/LegL", "property": "rotation", "x": [[0, 30], [0.5, -30], [1, 30]]}]},
//       {"name": "Idle"}]},
//     {"name": "Arms", "states": [{"name": "Hold", "when": [{"parameter": "objectAtHand", "above": 0.5}], "tracks": [...]},
//                                 {"name": "Free"}]}]}
//
// Each layer plays the first of its states whose conditions all hold (a state without conditions
// always holds, so the last one is the default). A track moves one target (a path below this
// object, "" for the object itself) away from the pose it had on the first frame: a position is
// added, a rotation (Euler degrees) is applied after the rest rotation, a scale multiplies. A later
// layer overrides what earlier ones did to the targets it animates and leaves the others alone.
// When a layer changes state, it blends from where it was over blendTime seconds.
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Curve.h"

namespace engine {

class Animator;

enum class PoseProperty { Position, Rotation, Scale };
inline std::span<const char* const> enumNames(PoseProperty) {
  static const char* const names[] = {"position", "rotation", "scale"};
  return names;
}

struct PoseTrack {
  std::string target;  // path below the animated object
  PoseProperty property = PoseProperty::Rotation;
  Curve x, y, z;       // an axis without keys stays at rest

  static void describe(Fields<PoseTrack>& f) {
    f("target", &PoseTrack::target)("property", &PoseTrack::property)("x", &PoseTrack::x)("y", &PoseTrack::y)(
        "z", &PoseTrack::z);
  }
};

// Holds while the parameter lies strictly between above and below (a bool reads 1 or 0).
struct PoseCondition {
  std::string parameter;
  float above = std::numeric_limits<float>::lowest();
  float below = std::numeric_limits<float>::max();

  static void describe(Fields<PoseCondition>& f) {
    f("parameter", &PoseCondition::parameter)("above", &PoseCondition::above)("below", &PoseCondition::below);
  }
};

struct PoseState {
  std::string name;
  std::vector<PoseCondition> when;
  std::vector<PoseTrack> tracks;
  bool loop = true;
  float length = 0;            // seconds of one cycle; 0: the last key of its tracks
  float speed = 1;             // playback rate
  std::string speedParameter;  // when set, the rate is also multiplied by this parameter

  static void describe(Fields<PoseState>& f) {
    f("name", &PoseState::name)("when", &PoseState::when)("tracks", &PoseState::tracks)("loop", &PoseState::loop)(
        "length", &PoseState::length)("speed", &PoseState::speed)("speedParameter", &PoseState::speedParameter);
  }
};

struct PoseLayer {
  std::string name;
  float blendTime = 0.2f;
  std::vector<PoseState> states;

  static void describe(Fields<PoseLayer>& f) {
    f("name", &PoseLayer::name)("blendTime", &PoseLayer::blendTime)("states", &PoseLayer::states);
  }
};

class PoseAnimator : public Component {
 public:
  std::vector<PoseLayer> layers;

  // The state a layer plays now; -1 before the first frame or for a layer without states.
  int currentState(int layer) const;
  // Poses the targets for `dt` more seconds at once (the late frame update calls it).
  void advance(float dt);

  static void describe(Fields<PoseAnimator>& f) { f("layers", &PoseAnimator::layers); }

 private:
  void onFirstFrame() override;
  void onLateFrame() override;

  // One animated property of one target.
  struct Channel {
    Transform* target = nullptr;
    PoseProperty property = PoseProperty::Rotation;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale{1.0f};
  };
  // Per layer and channel: the offset the layer gave last frame, and what it blends from.
  struct Blend {
    glm::vec3 last{0.0f};
    glm::vec3 from{0.0f};
    bool lastOwned = false;
    bool fromOwned = false;
  };
  struct LayerRun {
    int state = -1;
    float time = 0;
    float sinceChange = 0;
    std::vector<int> trackChannel;  // per track of every state, flattened by trackStart
    std::vector<int> trackStart;    // first entry of each state in trackChannel
    std::vector<int> owner;         // per channel: the track of the current state, or -1
    std::vector<Blend> blends;      // per channel
  };

  int channelFor(Transform* target, PoseProperty property);
  int chooseState(const PoseLayer& layer) const;
  void enter(const PoseLayer& layer, LayerRun& run, int state);
  static float cycleLength(const PoseState& state);
  static glm::vec3 sample(const PoseTrack& track, float t);
  static glm::vec3 neutral(PoseProperty property);
  void apply();

  Animator* animator_ = nullptr;
  std::vector<Channel> channels_;
  std::vector<glm::vec3> pose_;  // per channel, this frame's offset
  std::vector<LayerRun> runs_;
  bool ready_ = false;
};

}  // namespace engine
