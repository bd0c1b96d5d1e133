// The character's looks: the settings' dropdown switches them, the choice is remembered.
#include "StandardAssets/PlatformServices.h"
#include "engine/ui/Dropdown.h"
#include "tests/engine/data/TempFolder.h"
#include "tests/player/PlayerWorld.h"

namespace player {
namespace {

// Builds on the street fixture: the character gets a second look at index 1 and a dropdown whose
// option index picks the mesh. Preferences go to a temporary folder, so a choice made in one test
// is written and read back without touching the next.
class Looks : public PlayerWorld {
 protected:
  Looks() {
    StandardAssets::setPersistentDataPath(data.path().string());
    // Forgets the choice held in memory; a file already written stays, which the second test
    // relies on.
    StandardAssets::resetPreferences();
    // Comes before the dropdown is used, since option 1 needs an entry at meshes[1].
    addDummy(*player);
    // The listener's target 1 is this object's own id, so both components sit together.
    dropdown = build(R"({"name": "Look", "id": 1, "components": [
        {"type": "Dropdown", "options": ["STRONG GUY", "DUMMY"],
         "onValueChanged": [{"target": 1, "component": "DropDownPlayerChange", "method": "ChangePlayer"}]},
        {"type": "DropDownPlayerChange"}]})")
                   ->getComponent<engine::ui::Dropdown>();
    play();
    runFrames(1);
  }
  ~Looks() override {
    StandardAssets::resetPreferences();
    StandardAssets::setPersistentDataPath({});
  }
  // A second look beside the fixture's one, hidden as a scene has it.
  engine::SceneObject& addDummy(PlayerController& p) {
    engine::SceneObject& dummy = engine.createObject("Dummy", &p.transform());
    dummy.setActive(false);
    dummy.addComponent<engine::Animator>();
    p.meshes.push_back(&dummy);
    return dummy;
  }
  engine::Animator* animOf(size_t look) { return player->meshes[look]->getComponent<engine::Animator>(); }

  testing_support::TempFolder data;
  engine::ui::Dropdown* dropdown = nullptr;
};

TEST_F(Looks, TheDropdownShowsOnlyTheChosenLookAndItsControllerIsDrivenFromThen) {
  dropdown->setValue(1);
  EXPECT_FALSE(player->meshes[0]->activeSelf());
  EXPECT_TRUE(player->meshes[1]->activeSelf());
  EXPECT_EQ(PlayerType::dummy, player->playerType);
  EXPECT_EQ(animOf(1), player->anim);
  stick({0, 1});
  runFrames(3);
  EXPECT_EQ(1.0f, animOf(1)->getFloat("Speed"));
  EXPECT_EQ(0.0f, animOf(0)->getFloat("Speed")) << "the hidden look is left alone";

  dropdown->setValue(0);
  EXPECT_TRUE(player->meshes[0]->activeSelf());
  EXPECT_FALSE(player->meshes[1]->activeSelf());
  EXPECT_EQ(animOf(0), player->anim);
  // Exactly two: putting on the default look during setup traces nothing.
  auto looks = events("look");
  ASSERT_EQ(2u, looks.size());
  EXPECT_EQ("dummy", looks[0]["type"]);
  EXPECT_EQ("strongGuy", looks[1]["type"]);
}

TEST_F(Looks, TheChoiceIsRememberedBesideTheSwitchesAndWornByTheNextCharacter) {
  dropdown->setValue(1);
  StandardAssets::resetPreferences();
  StandardAssets::loadPreferences();  // the next boot
  EXPECT_EQ(1, StandardAssets::chosenLook());
  EXPECT_FALSE(std::filesystem::exists(data / "save.data")) << "not in the save record";

  // The first character stays alive in the same engine, so the static pointer is emptied by hand.
  PlayerController::scr = nullptr;
  PlayerController* next = build(kCharacter)->getComponent<PlayerController>();
  // Added before the first frame, so the remembered index 1 has a mesh to show.
  engine::SceneObject& dummy = addDummy(*next);
  runFrames(1);
  EXPECT_EQ(PlayerType::dummy, next->playerType);
  EXPECT_TRUE(dummy.activeSelf());
  EXPECT_FALSE(next->meshes[0]->activeSelf());
}

}  // namespace
}  // namespace player
