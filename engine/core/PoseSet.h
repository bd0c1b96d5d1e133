#pragma once
// Keyframed poses chosen by animation parameters, kept in the resource store so that several
// animated objects share one set (both looks of the character use "Player/CharacterPoses"):
//
//   {"type": "PoseSet", "layers": [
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
// always holds, so the last one is the default). A track moves one target (a path below the
// animated object, "" for the object itself) away from the pose it had on the first frame: a
// position is added, a rotation (Euler degrees) is applied after the rest rotation, a scale
// multiplies. A later layer overrides what earlier ones did to the targets it animates and leaves
// the others alone. When a layer changes state, it blends from where it was over blendTime seconds.
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/math/Curve.h"

namespace engine {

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

class PoseSet : public Asset {
 public:
  std::vector<PoseLayer> layers;

  static void describe(Fields<PoseSet>& f) { f("layers", &PoseSet::layers); }
};

}  // namespace engine
