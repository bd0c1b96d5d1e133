/*
 * Runs particle systems frame by frame in a test world and checks what they emit, how particles
 * age and move, and how the fixed pool and child systems behave. A test sets up a system, calls
 * play or emit, and runs at least one frame before it reads the particles, since bursts come out
 * during a frame. Ranges with equal ends take the chance out of counts, lifetimes and speeds, so
 * results can be compared exactly or within a frame's worth of error.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class ParticleTest : public testing::Test {
 protected:
  // Gives particles a life of exactly one second and no gravity; the rest stays at the component's
  // defaults, so tests set whatever else their result depends on before playing.
  ParticleSystem& make(const char* name = "Effect", Transform* parent = nullptr) {
    auto& ps = world.engine.createObject(name, parent).addComponent<ParticleSystem>();
    ps.startLifetime = {1.0f, 1.0f};
    ps.gravity = 0;
    return ps;
  }
  testing_support::TestWorld world;  // 60 frames a second
};

TEST_F(ParticleTest, BurstsEmitTheirCountOncePerPlay) {
  auto& ps = make();
  // A burst is a time in the cycle with the least and greatest count. By about 0.32 s both have
  // fired, 12 + 5 = 17, and no particle has yet reached its 1 s life.
  ps.bursts = {{0.0f, 12, 12}, {0.25f, 5, 5}};
  world.runFrame();
  EXPECT_EQ(ps.particleCount(), 0) << "nothing before play";
  ps.play();
  world.runFrame();
  EXPECT_EQ(ps.particleCount(), 12);
  world.runSeconds(0.3);
  EXPECT_EQ(ps.particleCount(), 17);
  EXPECT_TRUE(ps.isEmitting()) << "the 1 s cycle is not over";
}

TEST_F(ParticleTest, RandomBurstCountsStayInRange) {
  auto& ps = make();
  ps.maxParticles = 1000;
  ps.bursts = {{0.0f, 3, 7}};
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 60; ++i) {
    // Particles live for a second while rounds are one frame apart, so without clearing the counts
    // would pile up past 7.
    ps.clear();
    ps.play();
    world.runFrame();
    EXPECT_GE(ps.particleCount(), 3);
    EXPECT_LE(ps.particleCount(), 7);
    sawLow = sawLow || ps.particleCount() == 3;
    sawHigh = sawHigh || ps.particleCount() == 7;
  }
  // If the five counts from 3 to 7 are equally likely, 60 rounds miss a given end with a chance of
  // 0.8^60, about 1.5 in a million.
  EXPECT_TRUE(sawLow && sawHigh) << "both ends of the range come up";
}

TEST_F(ParticleTest, RateEmitsPerSecondOfGameTimeAndLoopsRepeatBursts) {
  auto& ps = make();
  ps.maxParticles = 1000;
  // Longer than the whole test, so nothing dies and the live count equals the number emitted.
  ps.startLifetime = {10, 10};
  ps.rateOverTime = 30;
  ps.looping = true;
  ps.duration = 0.5f;
  ps.bursts = {{0.0f, 4, 4}};
  ps.play();
  // Cycles start at 0, 0.5, 1.0 and 1.5 s, giving 4 · 4 = 16 from bursts, beside 30 · 1.9 = 57
  // from the rate.
  world.runSeconds(1.9);
  // 30/s for 1.9 s plus a 4-particle burst at the start of each of the four cycles.
  EXPECT_NEAR(ps.particleCount(), 57 + 16, 1);
  world.engine.time().timeScale = 0;
  int before = ps.particleCount();
  world.runSeconds(1.0);
  EXPECT_EQ(ps.particleCount(), before) << "paused game time emits nothing";
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndPlayingEnds) {
  auto& ps = make();
  ps.bursts = {{0.0f, 10, 10}};
  ps.duration = 0.2f;
  ps.startLifetime = {0.5f, 0.5f};
  ps.play();
  world.runFrame();
  EXPECT_TRUE(ps.isPlaying());
  // Now past the 0.2 s of emission but short of the 0.5 s life. The next 0.3 s takes the particles
  // past their life as well.
  world.runSeconds(0.3);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_TRUE(ps.isPlaying()) << "live particles keep it playing";
  world.runSeconds(0.3);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  // Idle for a while, it still steps what is emitted or played into it.
  world.runFrames(3);
  ps.emit(3);
  world.runFrame();
  ASSERT_EQ(ps.particleCount(), 3);
  // A particle emitted between frames is aged by one whole step in the next frame.
  EXPECT_NEAR(ps.particles()[0].age, world.frameStep(), 1e-6f);
  world.runSeconds(0.6);
  EXPECT_EQ(ps.particleCount(), 0);
  world.runFrames(3);
  ps.play();
  world.runFrame();
  EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleTest, ReplayingReusesThePoolAndDropsWhatDoesNotFit) {
  auto& ps = make();
  ps.maxParticles = 20;
  ps.bursts = {{0.0f, 15, 15}};
  ps.play();
  world.runFrame();
  // The address is kept to show that a second play doesn't allocate the pool again, which would
  // also make pointers into it invalid.
  const Particle* pool = ps.poolData();
  ps.transform().setPosition({10, 0, 0});
  ps.play();  // a second crash while the first burst still flies
  world.runFrame();
  EXPECT_EQ(ps.poolData(), pool) << "no new pool";
  EXPECT_EQ(ps.particleCount(), 20);
  EXPECT_EQ(ps.totalEmitted(), 20);
  // The two bursts ask for 30 places and the pool has 20: the first takes 15, the second gets the
  // 5 left, and 10 are dropped. Live particles are not pushed out to make room.
  EXPECT_EQ(ps.droppedCount(), 10);
  // The new ones start at the new spot.
  int atNewSpot = 0;
  // The allowance of 1 covers the shape's radius and the first frame's travel; the old burst is
  // about 10 away.
  for (const Particle& p : ps.particles()) atNewSpot += glm::length(p.position - glm::vec3(10, 0, 0)) < 1 ? 1 : 0;
  EXPECT_EQ(atNewSpot, 5);
}

TEST_F(ParticleTest, PlayWithChildrenStartsTheWholeEffect) {
  auto& root = make("Crash");
  auto& child = make("Smoke", &root.transform());
  auto& grandchild = make("Sparks", &child.transform());
  for (ParticleSystem* ps : {&root, &child, &grandchild}) ps->bursts = {{0.0f, 2, 2}};
  // With false only the root starts; with true the call reaches grandchildren too, not just direct
  // children.
  root.play(false);
  world.runFrame();
  EXPECT_EQ(root.particleCount(), 2);
  EXPECT_EQ(child.particleCount(), 0);
  root.play(true);
  world.runFrame();
  EXPECT_EQ(child.particleCount(), 2);
  EXPECT_EQ(grandchild.particleCount(), 2);
  // The particles are gone straight after the call, without another frame.
  root.stop(true, true);
  EXPECT_EQ(grandchild.particleCount(), 0);
  EXPECT_FALSE(grandchild.isPlaying());
}

TEST_F(ParticleTest, WorldParticlesStayBehindWhileLocalOnesMoveWithTheSystem) {
  auto& worldPs = make("World");
  auto& localPs = make("Local");
  localPs.simulationSpace = ParticleSpace::Local;
  for (ParticleSystem* ps : {&worldPs, &localPs}) {
    ps->bursts = {{0.0f, 1, 1}};
    // With no speed and no radius a particle is born on the system's origin and stays there, so
    // positions can be compared exactly.
    ps->startSpeed = {0, 0};
    ps->shapeRadius = 0;
    ps->play();
  }
  world.runFrame();
  worldPs.transform().setPosition({5, 0, 0});
  localPs.transform().setPosition({5, 0, 0});
  world.runFrame();
  EXPECT_EQ(worldPs.particles()[0].position, glm::vec3(0));
  EXPECT_EQ(localPs.particles()[0].position, glm::vec3(0));  // local: (0,0,0) is now at x = 5
}

TEST_F(ParticleTest, GravitySpeedAndOverLifeValues) {
  auto& ps = make();
  ps.bursts = {{0.0f, 1, 1}};
  ps.startSpeed = {2, 2};
  ps.coneAngle = 0;  // straight along the system's forward (+z), from its centre
  ps.shapeRadius = 0;
  ps.gravity = 1;
  // Both start colours are the same, so whatever is picked between them is pure red.
  ps.startColor = ps.startColor2 = {1, 0, 0, 1};
  ps.startSize = {2, 2};
  ps.sizeOverLife = Curve::smooth({{0, 1}, {1, 0}});
  ps.play();
  world.runFrame();
  world.runSeconds(0.5);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.velocity.z, 2, 1e-4f);
  // Starting without vertical speed, the particle falls at 9.81 · age. The checks use the
  // particle's own age, as the frames run don't add up to exactly 0.5 s.
  EXPECT_NEAR(p.velocity.y, -9.81f * p.age, 0.01f);
  EXPECT_NEAR(p.position.z, 2 * p.age, 0.01f);
  EXPECT_LT(p.position.y, 0);
  // Halfway through its life: half the alpha, half the size.
  glm::vec4 c = ps.colorOf(p);
  EXPECT_NEAR(c.a, 1 - p.age / p.lifetime, 1e-4f);
  EXPECT_FLOAT_EQ(c.r, 1);
  // The start size of 2 is scaled by the curve at the share of life used up, so the same curve is
  // evaluated at the same share.
  EXPECT_NEAR(ps.sizeOf(p), 2 * Curve::smooth({{0, 1}, {1, 0}}).evaluate(p.age / p.lifetime), 1e-4f);
}

}  // namespace
}  // namespace engine
