#pragma once
// A particle effect: bursts and a steady rate, random start speed, size, colour and lifetime,
// gravity, colour and size over each particle's life, drawn as camera-facing billboards. Particles
// live in a fixed pool made on wake, so playing never allocates. Simulated in the late frame update
// on game time, with or without a GPU.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Curve.h"

namespace engine {

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int minCount = 10;
  int maxCount = 10;

  static void describe(Fields<ParticleBurst>& f) {
    f("time", &ParticleBurst::time)("minCount", &ParticleBurst::minCount)("maxCount", &ParticleBurst::maxCount);
  }
};

enum class ParticleSpace { Local, World };
inline std::span<const char* const> enumNames(ParticleSpace) {
  static const char* const names[] = {"local", "world"};
  return names;
}

// Where particles start and which way they fly: a cone opening along +z, or every direction.
enum class EmitterShape { Cone, Sphere };
inline std::span<const char* const> enumNames(EmitterShape) {
  static const char* const names[] = {"cone", "sphere"};
  return names;
}

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  glm::vec4 startColor{1.0f};
  float startSize = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;  // seconds of one emission cycle
  bool looping = false;
  bool playOnWake = false;
  int maxParticles = 200;
  glm::vec2 startLifetime{1.0f, 1.0f};  // [min, max] seconds
  glm::vec2 startSpeed{2.0f, 5.0f};     // [min, max] m/s
  glm::vec2 startSize{0.2f, 0.4f};      // [min, max] metres
  glm::vec4 startColor{1.0f};           // a random blend between the two
  glm::vec4 startColor2{1.0f};
  float gravity = 1.0f;                 // times 9.81 m/s² downwards
  float drag = 0.0f;                    // share of velocity lost per second
  float rateOverTime = 0.0f;            // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  EmitterShape shape = EmitterShape::Cone;
  float coneAngle = 25.0f;              // degrees from the axis
  float shapeRadius = 0.1f;             // start points within this distance of the centre
  glm::vec4 colorOverLifeStart{1.0f};   // multiplies the start colour, blended over the life
  glm::vec4 colorOverLifeEnd{1.0f, 1.0f, 1.0f, 0.0f};
  Curve sizeOverLife;                   // times the start size at life 0..1; empty: 1
  ParticleSpace simulationSpace = ParticleSpace::World;

  static void describe(Fields<ParticleSystem>& f);

  ~ParticleSystem() override;

  // Starts a new cycle at the object's current pose (bursts fire again); live particles go on.
  void play(bool withChildren = true);
  // Ends emission; live particles finish their lives unless cleared.
  void stop(bool withChildren = true, bool clearParticles = false);
  void clear(bool withChildren = true);
  // Emits now, whatever the state; particles beyond the pool are dropped.
  void emit(int count);
  // Advances by dt seconds of game time (called by the engine every late frame).
  void simulate(float dt);

  bool isPlaying() const { return emitting_ || alive_ > 0; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return alive_; }
  std::span<const Particle> particles() const { return {pool_.data(), static_cast<size_t>(alive_)}; }
  long totalEmitted() const { return totalEmitted_; }
  long droppedCount() const { return dropped_; }
  const Particle* poolData() const { return pool_.data(); }  // stays put for the system's life

  // Colour and size of a particle now.
  glm::vec4 colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  static const std::vector<ParticleSystem*>& enabledSystems();

 protected:
  void onWake() override;
  void onEnabled() override;
  void onDisabled() override;
  void onLateFrame() override;

 private:
  template <class Fn>
  void forTree(bool withChildren, Fn fn);
  void ensurePool();
  void emitOne();
  void fireBursts(float from, float to);
  float random01();
  float randomRange(glm::vec2 range);

  std::vector<Particle> pool_;
  int alive_ = 0;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  bool cycleStarted_ = false;
  float rateCarry_ = 0.0f;
  long totalEmitted_ = 0;
  long dropped_ = 0;
  std::uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
