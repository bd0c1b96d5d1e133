// One haptic, then none until 0.1 s of game time has passed.
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "StandardAssets/SA.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace level {
namespace {

using StandardAssets::SA;

// The game manager is part of the fixture because the throttle opens again only while one is
// running.
class HapticThrottle : public ::testing::Test, public testing_support::ShellWorld {
 public:
  HapticThrottle() { engine.createObject("Game Manager").addComponent<GameManager>(); }

  // Asks for a haptic and says whether one played.
  bool request(SA::HapticTypes type = SA::HapticTypes::LightImpact) {
    // No frame runs between the two counts, so a new event can only come from this request.
    size_t before = events("haptic").size();
    SA::PlayHaptic(type);
    return events("haptic").size() > before;
  }
};

TEST_F(HapticThrottle, ClosedAtStartThenOneHapticPerTenthOfASecond) {
  EXPECT_FALSE(request()) << "closed until the game manager has run 0.1 s";
  runSeconds(0.1);
  EXPECT_TRUE(request());
  EXPECT_EQ("LightImpact", events("haptic").back()["type"]);
  runSeconds(0.05);
  EXPECT_FALSE(request()) << "0.05 s later: dropped, not queued";
  runSeconds(0.05);
  EXPECT_TRUE(request()) << "0.1 s after the one that played";
  // The limit is shared by the kinds: the LightImpact just played also holds back a HeavyImpact.
  EXPECT_FALSE(request(SA::HapticTypes::HeavyImpact));
}

TEST_F(HapticThrottle, NoneAndUnknownKindsPlayNothingButCloseTheThrottle) {
  runSeconds(0.1);
  EXPECT_FALSE(request(SA::HapticTypes::None));
  // Selection is a playable kind, as the last line of this test shows, so its refusal here comes
  // from the throttle that the None request closed.
  EXPECT_FALSE(request(SA::HapticTypes::Selection)) << "None closed it";
  runSeconds(0.1);
  EXPECT_FALSE(request(static_cast<SA::HapticTypes>(9)));
  runSeconds(0.1);
  EXPECT_TRUE(request(SA::HapticTypes::Selection));
}

TEST_F(HapticThrottle, RunsOnGameTime) {
  runSeconds(0.1);
  EXPECT_TRUE(request());
  engine.time().timeScale = 0;
  runSeconds(2);
  EXPECT_FALSE(request()) << "a stopped clock never reopens it";
  engine.time().timeScale = 0.5f;
  // At half speed 0.15 s gives 0.075 s of game time; the 0.06 s further down adds 0.03 s, and the
  // sum of 0.105 s passes the 0.1 s limit.
  runSeconds(0.15);
  EXPECT_FALSE(request()) << "0.075 s of game time";
  runSeconds(0.06);
  EXPECT_TRUE(request());
}

// The flag is not held by the manager object. The first request after the manager is gone uses up
// the opening it left, and nothing opens the throttle again.
TEST_F(HapticThrottle, TheOpenFlagOutlivesTheScene) {
  runSeconds(0.1);
  engine.destroy(*engine.findObject("Game Manager"));
  runFrame();
  EXPECT_TRUE(request()) << "open when its manager went";
  runSeconds(1);
  EXPECT_FALSE(request()) << "and without a manager it stays closed";
}

}  // namespace
}  // namespace level
