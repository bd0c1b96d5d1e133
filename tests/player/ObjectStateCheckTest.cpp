// The soak runs' check of the objects: lying, carried, placed and broken pass; anything else is named.
#include "player/ObjectStateCheck.h"
#include "tests/player/PlayerWorld.h"

namespace player {
namespace {

// Brings one object through lying, carried and placed by real play and expects checkObjectStates
// to return an empty text at each. In between it overwrites the script's three flags by hand while
// the character goes on carrying the object, so each row's answer depends on the flags alone.
TEST_F(PlayerWorld, TheObjectCheckPassesEachStateAndNamesTheRest) {
  play();
  engine::SceneObject* box = object("Box", {0, 0, 3});
  auto* script = box->getComponent<ObjectScript>();
  EXPECT_EQ(checkObjectStates(engine), "") << "lying";
  ASSERT_TRUE(walkUntil({0, 1}, [&] { return player->ControlObject(); }));
  EXPECT_EQ(checkObjectStates(engine), "") << "carried";

  struct Case {
    bool broken, placed, atHand;
    const char* fault;  // empty: one of the table's states
  };
  const Case cases[] = {
      {false, false, true, ""},
      {true, false, true, "Box: broken 1, placed 0, at hand 1 is no state of an object"},
      {false, true, true, "Box: broken 0, placed 1, at hand 1 is no state of an object"},
      {false, false, false, "Box: carried by the character but not at hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    script->isBroken = c.broken;
    script->isPlaced = c.placed;
    script->isAtHand = c.atHand;
    EXPECT_EQ(checkObjectStates(engine), c.fault);
  }
  // The last row left isAtHand false, so the carried state is put back before the drop.
  script->isBroken = script->isPlaced = false;
  script->isAtHand = true;
  player->DropObject();
  EXPECT_EQ(checkObjectStates(engine), "") << "placed";
  // Nothing is carried after the drop, so isAtHand now stands without a carrier.
  script->isPlaced = false;
  script->isAtHand = true;
  EXPECT_EQ(checkObjectStates(engine), "Box: at hand but the character carries nothing");
}

}  // namespace
}  // namespace player
