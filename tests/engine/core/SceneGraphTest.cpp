/*
 * Checks the object tree through a fresh TestWorld per test: how world and local poses convert
 * through parents, how children are ordered, and how components are found and removed. Component
 * destruction is deferred, so that test must run a frame before it sees the effect. The last test
 * covers Animator parameters and the time since they changed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
struct A : engine::Component {};
// Derives from A so that a lookup by base type can be tested.
struct B : A {};
struct C : engine::Component {};
}  // namespace

TEST(SceneGraph, WorldPoseComposesThroughParents) {
  TestWorld w;
  auto& p = w.engine.createObject("p");
  p.transform().setPosition({10, 0, 0});
  p.transform().setEulerAngles({0, 90, 0});
  p.transform().setLocalScale({2, 2, 2});
  auto& c = w.engine.createObject("c", &p.transform());
  c.transform().setLocalPosition({0, 0, 1});
  // +z of a parent turned 90° about y is world +x; scale 2 doubles the offset.
  expectNear(c.transform().position(), {12, 0, 0});
  expectNear(c.transform().forward(), engine::kRight);
  expectNear(c.transform().eulerAngles(), {0, 90, 0});
  // Setting a world position solves for the local one: the offset (0, 5, 0) is unaffected by the
  // turn about y, and scale 2 halves it to 2.5.
  c.transform().setPosition({10, 5, 0});
  expectNear(c.transform().localPosition(), {0, 2.5f, 0});
}

TEST(SceneGraph, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
  TestWorld w;
  auto& p = w.engine.createObject("p");
  p.transform().setPosition({0, 0, 5});
  auto& c = w.engine.createObject("c");
  c.transform().setPosition({1, 0, 0});
  // With true the local position is recomputed, 0 - 5 = -5 on z. The later call with false keeps
  // those local numbers, which then count as world ones.
  c.transform().setParent(&p.transform(), true);
  expectNear(c.transform().position(), {1, 0, 0});
  expectNear(c.transform().localPosition(), {1, 0, -5});
  c.transform().setParent(nullptr, false);
  expectNear(c.transform().position(), {1, 0, -5});
  EXPECT_EQ(w.engine.roots().back(), &c);
}

TEST(SceneGraph, ChildrenKeepTheirOrder) {
  TestWorld w;
  auto& p = w.engine.createObject("p");
  for (const char* n : {"a", "b", "c"}) w.engine.createObject(n, &p.transform());
  // Moving c from index 2 to 0 pushes a and b up by one, so a ends at index 1.
  p.transform().child(2)->setSiblingIndex(0);
  std::string order;
  for (auto* t : p.transform().children()) order += t->object().name();
  EXPECT_EQ(order, "cab");
  EXPECT_EQ(p.transform().find("a")->siblingIndex(), 1);
}

TEST(SceneGraph, ComponentLookupOnObjectAncestorsAndHierarchy) {
  TestWorld w;
  auto& root = w.engine.createObject("root");
  auto& mid = w.engine.createObject("mid", &root.transform());
  auto& leaf = w.engine.createObject("leaf", &mid.transform());
  B& b = root.addComponent<B>();
  C& c = leaf.addComponent<C>();
  EXPECT_EQ(root.getComponent<A>(), &b);  // a derived type answers for its base
  EXPECT_EQ(leaf.getComponentInParent<A>(), &b);
  EXPECT_EQ(root.getComponentInChildren<C>(), &c);
  // The component sits on leaf, below the deactivated object. The search skips that whole branch
  // unless inactive objects are asked for.
  mid.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<C>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<C>(true), &c);
  std::vector<C*> all;
  root.getComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 1u);
}

TEST(SceneGraph, RemovedComponentIsGoneAtTheEndOfTheFrame) {
  TestWorld w;
  auto& o = w.engine.createObject("o");
  C& c = o.addComponent<C>();
  // Only marks the component: it can still be found until the frame has run.
  w.engine.destroy(c);
  EXPECT_EQ(o.getComponent<C>(), &c);
  w.runFrame();
  EXPECT_EQ(o.getComponent<C>(), nullptr);
  EXPECT_TRUE(o.components().empty());
}

#include "engine/core/Animator.h"

TEST(Animator, ParametersReadBackWithDefaults) {
  TestWorld w;
  auto& a = w.engine.createObject("o").addComponent<engine::Animator>();
  // Parameters that were never set read as zero and false.
  EXPECT_EQ(a.getFloat("Speed"), 0.0f);
  EXPECT_FALSE(a.getBool("Win"));
  a.setFloat("Speed", 0.5f);
  a.setBool("Win", true);
  w.runFrames(6);  // 0.1 s
  EXPECT_EQ(a.getFloat("Speed"), 0.5f);
  EXPECT_TRUE(a.getBool("Win"));
  EXPECT_NEAR(a.secondsSinceChange("Win"), 0.1f, 1e-4f);
}
