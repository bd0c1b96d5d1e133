/*
 * Checks the level entry of the developer panel in two steps: a table of texts goes straight
 * through ParseLevel, then a panel in a shell world changes the loaded save record through Call
 * and ResetData. The record in memory and the save file on disk are looked at separately, because
 * both operations change only the record.
 */
#include "level/DevPanel.h"

#include <gtest/gtest.h>

#include "StandardAssets/SA.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace level {
namespace {

using StandardAssets::SA;

TEST(DevPanel, ParsesA32BitDecimalWithSpaceAndSign) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // 2147483647 and -2147483648 are the ends of the 32-bit range; one step past either is refused,
  // not wrapped or clamped.
  const Case cases[] = {
      {"7", true, 7},
      {"  12\t\n", true, 12},
      {"+3", true, 3},
      {"-4", true, -4},
      {"0042", true, 42},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"+-5", false, 0},
      {"--5", false, 0},
      {"5 5", false, 0},
      {"12a", false, 0},
      {"1.5", false, 0},
      {"0x10", false, 0},
      {"- 5", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 99, so a parse that reports success without writing its result fails below.
    std::int32_t out = 99;
    EXPECT_EQ(c.ok, DevPanel::ParseLevel(c.text, out)) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(c.value, out) << '"' << c.text << '"';
    }
  }
}

TEST(DevPanel, CallSetsTheLevelOnlyFromAWholeNumberAndResetDataStartsAfresh) {
  testing_support::ShellWorld world;
  SA::Hide::Load();
  // Coins are set too, so a reset that cleared only the level would not equal a fresh record.
  SA::SaveData->coins = 30;
  DevPanel& panel = world.engine.createObject("Dev").addComponent<DevPanel>();
  panel.Call(" 8 ");
  EXPECT_EQ(8, SA::SaveData->level);
  panel.Call("eight");
  EXPECT_EQ(8, SA::SaveData->level);
  panel.ResetData();
  EXPECT_EQ(StandardAssets::SaveData{}, *SA::SaveData);
  EXPECT_FALSE(std::filesystem::exists(world.data / "save.data")) << "neither operation saves";
}

}  // namespace
}  // namespace level
