#pragma once
// Plays a PoseSet (see PoseSet.h) on the transforms below its object, choosing what to play from
// the parameters of the Animator on the same object. Poses are applied in the late frame update,
// after the game has set the parameters.
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/PoseSet.h"

namespace engine {

class Animator;

class PoseAnimator : public Component {
 public:
  PoseSet* poses = nullptr;  // shared, from the resource store

  // The state a layer plays now; -1 before the first frame or for a layer without states.
  int currentState(int layer) const;
  // Poses the targets for `dt` more seconds at once (the late frame update calls it).
  void advance(float dt);

  static void describe(Fields<PoseAnimator>& f) { f("poses", &PoseAnimator::poses); }

 protected:
  // An object switched on shows its pose at once, not its rest pose until its first frame.
  void onEnabled() override;

 private:
  void onFirstFrame() override;
  void setUp();
  void onLateFrame() override;

  // One animated property of one target.
  struct Channel {
    Transform* target = nullptr;
    PoseProperty property = PoseProperty::Rotation;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale{1.0f};
    // The offset applied last and the local value it gave: when neither has changed, applying it
    // again would write the same value.
    bool applied = false;
    glm::vec3 appliedPose{0.0f};
    glm::vec4 written{0.0f};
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
  std::span<const PoseLayer> layers() const;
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
