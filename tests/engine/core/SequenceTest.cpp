/*
 * Tests coroutine sequences and delayed calls started from a component. A sequence runs inside
 * startSequence up to its first wait and is then resumed by the world's frames, so tests start
 * one, run a number of frames and compare the log. Host writes the frame count into that log,
 * which shows exactly when each wait ended. The last tests count the coroutine frames taken from
 * the heap, to check pooling and reservations.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

struct Host : engine::Component {
  std::vector<std::string> log;

  // Logs before the wait as well, so a test can tell what ran inside startSequence.
  engine::Sequence waitGame(double s) {
    log.push_back("start");
    co_await engine::seconds(s);
    log.push_back("game " + std::to_string(engine().time().frameCount));
  }
  engine::Sequence waitReal(double s) {
    co_await engine::realSeconds(s);
    log.push_back("real " + std::to_string(engine().time().frameCount));
  }
  engine::Sequence frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await engine::nextFrame();
      log.push_back("tick " + std::to_string(engine().time().frameCount));
    }
  }
  // The flag is read through the pointer on each check, so it must outlive the sequence.
  engine::Sequence waitFor(const bool* flag) {
    co_await engine::until([flag] { return *flag; });
    log.push_back("flag " + std::to_string(engine().time().frameCount));
  }
};

struct SequenceTest : ::testing::Test {
  TestWorld w{10};  // 0.1 s a frame keeps the arithmetic readable
  Host& host = w.engine.createObject("host").addComponent<Host>();
};

}  // namespace

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenResumesWhenDue) {
  host.startSequence(host.waitGame(0.25));
  EXPECT_EQ(host.log, (std::vector<std::string>{"start"}));
  // Frame 2 is at 0.2 s, short of 0.25, so the wait ends on the next one.
  w.runFrames(3);  // t = 0.3 at frame 3
  EXPECT_EQ(host.log.back(), "game 3");
}

TEST_F(SequenceTest, ZeroSecondsMeansTheNextFrame) {
  // Moves to frame 1 first, so the expected 2 shows that a zero wait does not resume in the frame
  // it was started in.
  w.runFrame();
  host.startSequence(host.waitGame(0));
  w.runFrame();
  EXPECT_EQ(host.log.back(), "game 2");
}

TEST_F(SequenceTest, NextFrameTicksOncePerFrame) {
  host.startSequence(host.frames(3));
  w.runFrames(5);
  EXPECT_EQ(host.log, (std::vector<std::string>{"tick 1", "tick 2", "tick 3"}));
}

TEST_F(SequenceTest, RealTimeIgnoresTheTimeScale) {
  // Game time stands still, so the 0.1 s game wait never ends. Real time still advances 0.1 s a
  // frame, so 0.2 s is due at frame 2.
  w.engine.time().timeScale = 0;
  host.startSequence(host.waitGame(0.1));
  host.startSequence(host.waitReal(0.2));
  w.runFrames(5);
  EXPECT_EQ(host.log, (std::vector<std::string>{"start", "real 2"}));
}

TEST_F(SequenceTest, ConditionIsCheckedEachFrame) {
  bool flag = false;
  host.startSequence(host.waitFor(&flag));
  w.runFrames(2);
  flag = true;
  w.runFrame();
  EXPECT_EQ(host.log, (std::vector<std::string>{"flag 3"}));
}

TEST_F(SequenceTest, EndsWhenStoppedDeactivatedOrDestroyed) {
  // One way to end a running sequence, applied to a fresh world each time so that cases cannot
  // affect one another.
  struct Case {
    const char* name;
    std::function<void(Host&, engine::SequenceHandle&)> end;
  };
  const Case cases[] = {
      {"stopped", [](Host& h, engine::SequenceHandle& s) { h.stopSequence(s); }},
      {"stop all", [](Host& h, engine::SequenceHandle&) { h.stopAllSequences(); }},
      {"deactivated", [](Host& h, engine::SequenceHandle&) { h.object().setActive(false); }},
      {"parent deactivated",
       [](Host& h, engine::SequenceHandle&) { h.transform().parent()->object().setActive(false); }},
      {"destroyed", [](Host& h, engine::SequenceHandle&) { h.engine().destroy(h.object()); }},
  };
  for (const Case& c : cases) {
    TestWorld world(10);
    auto& parent = world.engine.createObject("parent");
    auto& h = world.engine.createObject("h", &parent.transform()).addComponent<Host>();
    engine::SequenceHandle s = h.startSequence(h.frames(10));
    world.runFrames(2);
    EXPECT_TRUE(world.engine.isRunning(s)) << c.name;
    // Taken after two of ten ticks, so a sequence that went on would make the log longer.
    std::vector<std::string> before = h.log;
    c.end(h, s);
    world.runFrames(3);
    EXPECT_FALSE(world.engine.isRunning(s)) << c.name;
    EXPECT_EQ(world.engine.runningSequenceCount(), 0u) << c.name;
    // A destroyed host must not be touched after the frames have run, so its log is left alone.
    if (std::string(c.name) != "destroyed") {
      EXPECT_EQ(h.log, before) << c.name;
      // Reactivating does not bring a sequence back.
      h.object().setActive(true);
      // Either object may have been switched off, depending on the case, so both are switched on.
      parent.setActive(true);
      world.runFrames(2);
      EXPECT_EQ(h.log, before) << c.name;
    }
  }
}

TEST_F(SequenceTest, DisablingTheHostComponentKeepsItsSequences) {
  host.startSequence(host.frames(3));
  host.setEnabled(false);
  w.runFrames(3);
  EXPECT_EQ(host.log.size(), 3u);
}

TEST_F(SequenceTest, SequenceCanStopItselfAndStartAnother) {
  struct Chain : engine::Component {
    std::vector<std::string> log;
    engine::SequenceHandle self;
    engine::Sequence first() {
      co_await engine::nextFrame();
      log.push_back("first");
      // The second sequence logs its start inside this call, before the first one is stopped.
      startSequence(second());
      // Stopping a sequence from within does not cut it off here: it runs on to its next co_await
      // and is not resumed after that.
      stopSequence(self);
      co_await engine::nextFrame();
      log.push_back("never");
    }
    engine::Sequence second() {
      log.push_back("second starts");
      co_await engine::nextFrame();
      log.push_back("second resumes");
    }
  };
  auto& c = w.engine.createObject("c").addComponent<Chain>();
  // The handle is stored in time because first() has only reached its opening wait when
  // startSequence returns.
  c.self = c.startSequence(c.first());
  w.runFrames(4);
  EXPECT_EQ(c.log, (std::vector<std::string>{"first", "second starts", "second resumes"}));
}

TEST_F(SequenceTest, DelayedCallsRunOnGameTimeAndCanBeCancelled) {
  int a = 0, b = 0;
  host.invoke("a", 0.25f, [&] { ++a; });
  host.invoke("b", 0.25f, [&] { ++b; });
  EXPECT_TRUE(host.isInvoking("a"));
  host.cancelInvoke("b");
  // At 0.1 s a frame, two frames reach 0.2 s and the third passes 0.25.
  w.runFrames(2);
  EXPECT_EQ(a, 0);
  w.runFrame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(host.isInvoking("a"));
  // Deactivation cancels pending calls too.
  host.invoke("c", 0.1f, [&] { ++a; });
  host.object().setActive(false);
  host.object().setActive(true);
  w.runFrames(3);
  EXPECT_EQ(a, 1);
}

TEST_F(SequenceTest, FinishedFramesAreReusedSoStartingAgainAllocatesNothing) {
  for (int i = 0; i < 3; ++i) host.startSequence(host.frames(1));
  w.runFrames(2);  // all three end and their frames go back to the pool
  // Read after the pool holds three frames, the most that the rounds below need at once.
  const std::size_t before = engine::sequenceFramesFromHeap();
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 3; ++i) host.startSequence(host.frames(1));
    w.runFrames(2);
  }
  EXPECT_EQ(engine::sequenceFramesFromHeap(), before);
  // 3 from the warm-up and 50 × 3 from the rounds make 153.
  EXPECT_EQ(host.log.size(), 153u) << "recycled frames run like new ones";
}

TEST_F(SequenceTest, ReservedFramesLetThatManyMoreStartAtOnceWithoutAllocating) {
  // Two already wait in the pool; room for five more on top.
  for (int i = 0; i < 2; ++i) host.startSequence(host.frames(1));
  w.runFrames(2);
  // The callable creates the kind of sequence to make room for, as frame size depends on the
  // coroutine. The returned object must stay alive while the room is needed.
  auto room = engine::reserveSequenceFrames(5, [&] { return host.frames(1); });
  const std::size_t before = engine::sequenceFramesFromHeap();
  // Two pooled and five reserved frames cover exactly seven starts.
  for (int i = 0; i < 7; ++i) host.startSequence(host.frames(1));
  EXPECT_EQ(engine::sequenceFramesFromHeap(), before);
  w.runFrames(2);
  // 2 + 7 = 9 ticks.
  EXPECT_EQ(host.log.size(), 9u) << "the reserving ones never ran";
}

TEST_F(SequenceTest, FramesReservedByObjectsThatAreGoneGoBackToTheHeap) {
  // Level after level, each new car reserves room for its sequences: without handing back the room
  // of the cars that went, the pool grew by every level's reservations (about 70 kB a level).
  for (int i = 0; i < 2; ++i) host.startSequence(host.frames(1));
  w.runFrames(2);
  const std::size_t start = engine::sequenceFramesFromHeap();
  for (int level = 0; level < 20; ++level) {
    // Declared inside the loop, so each level's reservations are given up before the next begins.
    std::vector<engine::SequenceReservation> cars;
    for (int car = 0; car < 6; ++car) cars.push_back(engine::reserveSequenceFrames(3, [&] { return host.frames(1); }));
    // 6 cars × 3 frames = 18 more than at the start.
    ASSERT_EQ(engine::sequenceFramesFromHeap(), start + 18);
    // The 18 reserved frames and the 2 pooled ones cover all 20.
    for (int i = 0; i < 20; ++i) host.startSequence(host.frames(1));  // a pile-up that uses them all
    EXPECT_EQ(engine::sequenceFramesFromHeap(), start + 18);
    w.runFrames(2);
  }
  EXPECT_EQ(engine::sequenceFramesFromHeap(), start);

  // Room given up while its sequences still run goes back as they end.
  {
    auto room = engine::reserveSequenceFrames(3, [&] { return host.frames(1); });
    // Five sequences use the two pooled frames and the three reserved ones, and are still waiting
    // when room goes out of scope.
    for (int i = 0; i < 5; ++i) host.startSequence(host.frames(3));
  }
  EXPECT_LE(engine::sequenceFramesFromHeap(), start + 3);
  // Three ticks end them all, after which the count must be back where it began.
  w.runFrames(5);
  EXPECT_EQ(engine::sequenceFramesFromHeap(), start);
}
