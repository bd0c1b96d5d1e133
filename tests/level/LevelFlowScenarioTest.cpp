// From the save tool to the spawned level and back: what a support question about a save needs.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/SaveTool.h"
#include "level/LevelController.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SaveDataFile.h"
#include "StandardAssets/SettingsData.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace level {
namespace {

using StandardAssets::SA;

// Runs the save tool and the game on the same data folder, so each sees what the other wrote.
class LevelFlow : public ::testing::Test, public testing_support::ShellWorld {
 public:
  // Returns the tool's exit code: 0 for done, 1 for a damaged file on print, 2 for a refused
  // command. Both streams are emptied first, so a check sees only the output of the latest run.
  int tool(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return app::runSaveTool(args, data.path().string(), out, err);
  }
  std::ostringstream out, err;
};

// The saved level counts the levels won, so a save of 5 plays level number 6, and winning that one
// saves 6.
TEST_F(LevelFlow, ASavedLevelFiveSpawnsLevelSixAndAWinSavesSix) {
  ASSERT_EQ(0, tool({"save", "set", "level=5"})) << err.str();
  ASSERT_EQ(0, tool({"save", "print"})) << err.str();
  EXPECT_EQ("{\"privacyPolicyAccepted\":false,\"level\":5,\"coins\":0,\"levelStarts\":0}\n", out.str());

  // Compared byte for byte with the game's encoder. The braces give privacyPolicyAccepted, level,
  // coins and levelStarts in that order.
  std::ifstream file(data / "save.data", std::ios::binary);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  EXPECT_EQ(StandardAssets::encodeSaveData({false, 5, 0, 0}), bytes) << "the tool writes the game's own layout";

  bootIntoGame();
  auto spawned = events("level_spawned");
  ASSERT_EQ(1u, spawned.size());
  EXPECT_EQ(6, spawned[0]["levelNumber"]);
  EXPECT_EQ(6, spawned[0]["levelName"]);
  ASSERT_NE(nullptr, engine.findObject("Level 6"));

  SA::StartGame(false);
  ASSERT_NE(nullptr, LevelController::scr);
  LevelController::scr->CallEndGame();
  // A second call must not count another win, or the tool would print level 7 below.
  LevelController::scr->CallEndGame();
  runSeconds(1.1);
  EXPECT_EQ(1u, events("save_written").size()) << "the ending acts once";
  ASSERT_EQ(0, tool({"save", "print"}));
  EXPECT_EQ("{\"privacyPolicyAccepted\":false,\"level\":6,\"coins\":0,\"levelStarts\":0}\n", out.str());

  // The next level comes with a reload of the game scene, behind a fade to black.
  SA::ReloadScene(1);
  runSeconds(0.4);
  EXPECT_EQ(7, events("level_spawned").back()["levelNumber"]);
}

TEST_F(LevelFlow, WithSavingOffAWinStillSpawnsTheNextLevelOnTheReload) {
  auto settings = std::make_unique<StandardAssets::SettingsData>();
  settings->loadSettings.loadSaveData = false;
  // The settings go into the global store before the boot, since the save would be read while the
  // game starts.
  engine::Resources::global().put("SettingsData", std::move(settings));
  ASSERT_EQ(0, tool({"save", "set", "level=5"})) << err.str();
  // The expected bytes come from the encoder, not from the file, so the last check also shows that
  // the tool wrote them correctly.
  const std::vector<std::uint8_t> saved = StandardAssets::encodeSaveData({false, 5, 0, 0});

  bootIntoGame();
  // Reading the file would give 5 + 1 = 6; a spawn of 1 shows that the game began with a fresh
  // record.
  EXPECT_EQ(1, events("level_spawned").back()["levelNumber"]) << "the file is not read";
  SA::StartGame(false);
  LevelController::scr->CallEndGame();
  runSeconds(1.1);
  SA::ReloadScene(1);
  runSeconds(0.4);
  EXPECT_EQ(2, events("level_spawned").back()["levelNumber"]) << "the win counts in memory";
  EXPECT_TRUE(events("save_written").empty());
  std::ifstream file(data / "save.data", std::ios::binary);
  EXPECT_EQ(saved, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {})) << "nor is it written";
}

TEST_F(LevelFlow, TheToolSetsEveryFieldAndKeepsTheOthers) {
  ASSERT_EQ(0, tool({"save", "set", "coins=30", "privacyPolicyAccepted=true"})) << err.str();
  // A second run with the other two fields: the coins and the policy flag of the first must
  // survive it. levelStarts may be negative, while level may not, as the refused commands below
  // show.
  ASSERT_EQ(0, tool({"save", "set", "levelStarts=-2", "level=0"})) << err.str();
  EXPECT_EQ((StandardAssets::SaveData{true, 0, 30, -2}), StandardAssets::readSaveFile(data / "save.data").data);
}

TEST_F(LevelFlow, TheToolRefusesBadCommandsWithoutTouchingTheFile) {
  ASSERT_EQ(0, tool({"save", "set", "level=3"}));
  // The last row pairs a good level=4 with a bad coins=x. One bad assignment refuses the whole
  // command, so the level must still be 3 at the end. The tool is also stricter than the developer
  // panel: "level= 4" is refused, while the panel's parser skips leading space.
  const std::vector<std::vector<std::string>> bad = {
      {"save"},
      {"save", "frobnicate"},
      {"save", "print", "extra"},
      {"save", "set"},
      {"save", "set", "level"},
      {"save", "set", "level=-1"},
      {"save", "set", "level=abc"},
      {"save", "set", "level=2147483648"},
      {"save", "set", "level= 4"},
      {"save", "set", "gems=3"},
      {"save", "set", "privacyPolicyAccepted=yes"},
      {"save", "set", "level=4", "coins=x"},
  };
  for (const auto& args : bad) {
    EXPECT_EQ(2, tool(args)) << args.back();
    EXPECT_FALSE(err.str().empty()) << args.back();
  }
  EXPECT_EQ(3, StandardAssets::readSaveFile(data / "save.data").data.level);
}

// A missing file and a damaged one are different cases: print gives the fresh record and exit code
// 0 for the first, but exit code 1 and no record for the second.
TEST_F(LevelFlow, TheToolReportsADamagedFileAndSetMovesItAside) {
  ASSERT_EQ(0, tool({"save", "print"}));
  EXPECT_NE(std::string::npos, err.str().find("no save file")) << "a missing file prints the fresh record";

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the tool opens it.
  std::ofstream(data / "save.data", std::ios::binary) << "not a save";
  EXPECT_EQ(1, tool({"save", "print"}));
  EXPECT_TRUE(out.str().empty());
  EXPECT_TRUE(std::filesystem::exists(data / "save.data")) << "print changes nothing";

  // Only set moves the damaged file, keeping its content under another name before a new save
  // takes its place.
  EXPECT_EQ(0, tool({"save", "set", "level=2"}));
  EXPECT_TRUE(std::filesystem::exists(data / "save.data.bad"));
  EXPECT_EQ(2, StandardAssets::readSaveFile(data / "save.data").data.level);
}

}  // namespace
}  // namespace level
