/*
 * Simulates particles on the CPU in a pool whose first alive_ slots are the live ones. play()
 * starts a cycle and wakes the late-frame call; onLateFrame() then runs simulate(), which ages and
 * moves the live particles before it emits new ones from the rate and the bursts. When the system
 * no longer plays, the call sleeps until play() or emit() wakes it. The drawer finds systems
 * through the enabled list and asks colorOf() and sizeOf() for each particle's look.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/ComponentList.h"

namespace engine {

namespace {
ComponentList<ParticleSystem>& list() {
  static ComponentList<ParticleSystem> l;
  return l;
}
constexpr float kGravity = 9.81f;
constexpr int kPoolLimit = 100000;
}  // namespace

void ParticleSystem::describe(Fields<ParticleSystem>& f) {
  f("duration", &ParticleSystem::duration)("looping", &ParticleSystem::looping)("playOnWake", &ParticleSystem::playOnWake)(
      "maxParticles", &ParticleSystem::maxParticles)("startLifetime", &ParticleSystem::startLifetime)(
      "startSpeed", &ParticleSystem::startSpeed)("startSize", &ParticleSystem::startSize)(
      "startColor", &ParticleSystem::startColor)("startColor2", &ParticleSystem::startColor2)(
      "gravity", &ParticleSystem::gravity)("drag", &ParticleSystem::drag)("rateOverTime", &ParticleSystem::rateOverTime)(
      "bursts", &ParticleSystem::bursts)("shape", &ParticleSystem::shape)("coneAngle", &ParticleSystem::coneAngle)(
      "shapeRadius", &ParticleSystem::shapeRadius)("colorOverLifeStart", &ParticleSystem::colorOverLifeStart)(
      "colorOverLifeEnd", &ParticleSystem::colorOverLifeEnd)("sizeOverLife", &ParticleSystem::sizeOverLife)(
      "simulationSpace", &ParticleSystem::simulationSpace);
}

ParticleSystem::~ParticleSystem() { list().remove(this); }
void ParticleSystem::onEnabled() { list().add(this); }
void ParticleSystem::onDisabled() { list().remove(this); }
const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() { return list().items(); }

// The final | 1u keeps the state from being zero, which xorshift could never leave.
void ParticleSystem::onWake() {
  // Its own sequence, seeded once from the engine's generator: effects never shift the game's draws.
  rng_ = (static_cast<std::uint64_t>(Random::nextU32()) << 32) | Random::nextU32() | 1u;
  ensurePool();
  if (playOnWake) play(false);
}

// Runs on wake and on play, so a changed maxParticles takes effect then. Shrinking drops the last
// slots: 80 alive under a new limit of 50 leaves 50.
void ParticleSystem::ensurePool() {
  size_t want = static_cast<size_t>(std::clamp(maxParticles, 0, kPoolLimit));
  if (pool_.size() != want) {
    pool_.resize(want);
    alive_ = std::min(alive_, static_cast<int>(want));
  }
}

template <class Fn>
void ParticleSystem::forTree(bool withChildren, Fn fn) {
  fn(*this);
  if (!withChildren) return;
  // Depth first through the children, without collecting them.
  auto walk = [&](auto& self, Transform& t) -> void {
    for (Transform* child : t.children()) {
      if (ParticleSystem* ps = child->object().getComponent<ParticleSystem>()) fn(*ps);
      self(self, *child);
    }
  };
  walk(walk, transform());
}

void ParticleSystem::play(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& ps) {
    ps.ensurePool();
    ps.emitting_ = true;
    ps.cycleTime_ = 0.0f;
    ps.cycleStarted_ = false;
    ps.rateCarry_ = 0.0f;
    ps.wakeLateFrame();
  });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
  forTree(withChildren, [clearParticles](ParticleSystem& ps) {
    ps.emitting_ = false;
    if (clearParticles) ps.alive_ = 0;
  });
}

void ParticleSystem::clear(bool withChildren) {
  forTree(withChildren, [](ParticleSystem& ps) { ps.alive_ = 0; });
}

float ParticleSystem::random01() {
  // xorshift64*: cheap and the same on every platform.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  std::uint64_t x = rng_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1u << 24);
}

float ParticleSystem::randomRange(glm::vec2 r) { return r.x + (r.y - r.x) * random01(); }

void ParticleSystem::emit(int count) {
  if (count > 0) wakeLateFrame();
  for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  if (alive_ >= static_cast<int>(pool_.size())) {
    ++dropped_;
    return;
  }
  Particle& p = pool_[static_cast<size_t>(alive_++)];
  ++totalEmitted_;
  glm::vec3 dir;
  if (shape == EmitterShape::Sphere) {
    // Equal steps in z cut equal areas from a sphere, so a uniform z and a uniform turn give even
    // directions without bunching at the poles.
    float z = random01() * 2.0f - 1.0f;
    float a = random01() * glm::two_pi<float>();
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = {s * std::cos(a), s * std::sin(a), z};
  } else {
    // Uniform over the cone's cap: cos of the angle from 1 down to cos(coneAngle).
    float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    float z = 1.0f - random01() * (1.0f - cosMax);
    float a = random01() * glm::two_pi<float>();
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = {s * std::cos(a), s * std::sin(a), z};
  }
  glm::vec3 localStart = dir * (shapeRadius * random01());
  float speed = randomRange(startSpeed);
  if (simulationSpace == ParticleSpace::World) {
    // World particles take the pose once, at birth, so moving the object later leaves them behind.
    glm::quat r = transform().rotation();
    p.position = transform().position() + r * localStart;
    p.velocity = r * dir * speed;
  } else {
    p.position = localStart;
    p.velocity = dir * speed;
  }
  float mix = random01();
  p.startColor = startColor * (1.0f - mix) + startColor2 * mix;
  p.startSize = std::max(0.0f, randomRange(startSize));
  // colorOf() and sizeOf() divide by the lifetime, so it must stay above zero.
  p.lifetime = std::max(1e-3f, randomRange(startLifetime));
  p.age = 0.0f;
}

void ParticleSystem::fireBursts(float from, float to) {
  for (const ParticleBurst& b : bursts) {
    // The start is excluded after the cycle's first slice, so a burst at 0.1 fires in the step 0
    // to 0.1 and not again in 0.1 to 0.2.
    bool due = cycleStarted_ ? (b.time > from && b.time <= to) : (b.time >= from && b.time <= to);
    if (!due) continue;
    int lo = std::min(b.minCount, b.maxCount), hi = std::max(b.minCount, b.maxCount);
    int n = lo + static_cast<int>(random01() * static_cast<float>(hi - lo + 1));
    emit(std::min(n, hi));
  }
}

void ParticleSystem::simulate(float dt) {
  if (!emitting_ && alive_ == 0) return;  // idle: most effects wait for their next play
  if (dt < 0.0f || !std::isfinite(dt)) dt = 0.0f;
  // Live particles age and move.
  glm::vec3 g{0.0f, -kGravity * gravity, 0.0f};
  // Local velocities are turned by the object's rotation when drawn, so gravity is turned back to
  // keep pointing down in the world.
  if (simulationSpace == ParticleSpace::Local) g = glm::inverse(transform().rotation()) * g;
  // Drag can stop a particle but not reverse it: drag 5 over 0.3 s would give -0.5 and becomes 0.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap, and i stays put so that it is aged too; slot order
      // is not kept.
      p = pool_[static_cast<size_t>(--alive_)];
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  // New particles for this step's slice of the cycle.
  float cycle = std::max(duration, 1e-3f);
  float from = cycleTime_, to = cycleTime_ + dt;
  // One pass per cycle touched: duration 1, time 0.9 and step 0.3 run the slices 0.9 to 1 and 0 to
  // 0.2.
  while (emitting_) {
    float end = std::min(to, cycle);
    fireBursts(from, end);
    cycleStarted_ = true;
    rateCarry_ += rateOverTime * (end - from);
    // The fraction carries over: 50 a second at 60 frames adds 0.83, so the first step emits none
    // and the second emits one, keeping 0.67.
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emit(n);
    if (to < cycle) {
      cycleTime_ = to;
      break;
    }
    if (!looping) {
      emitting_ = false;
      break;
    }
    // Wrap into the next cycle; its bursts at time 0 fire too.
    to -= cycle;
    from = 0.0f;
    cycleStarted_ = false;
    // Landing exactly on the end leaves cycleStarted_ false, so the burst at time 0 fires in the
    // next step instead.
    if (to <= 0.0f) {
      cycleTime_ = 0.0f;
      break;
    }
  }
}

void ParticleSystem::onLateFrame() {
  simulate(engine().time().deltaTime);
  // Most effects wait for their next play: the engine need not call an idle one.
  if (!isPlaying()) sleepLateFrame();
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.startColor * (colorOverLifeStart * (1.0f - t) + colorOverLifeEnd * t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
  if (sizeOverLife.empty()) return p.startSize;
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // A curve may dip below zero; the size may not.
  return p.startSize * std::max(0.0f, sizeOverLife.evaluate(t));
}

}  // namespace engine
