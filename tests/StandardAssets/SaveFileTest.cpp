// The save file as the game reads and writes it: the layout, bad files, failed writes.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/data/SaveFormatNrbf.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SaveDataFile.h"
#include "StandardAssets/SettingsData.h"
#include "tests/StandardAssets/ShellWorld.h"
#include "tests/engine/data/TestFiles.h"

namespace StandardAssets {
namespace {

using testing_support::Bytes;
using testing_support::FileSizeLimit;
using testing_support::fileBytes;
using testing_support::writeFileBytes;


// Drives saving and loading through the facade and checks the outcome on disk, in memory, in the
// log and in the event trace. Each test gets a new fixture, and with it an empty data folder and
// reset shell state. Tests either plant bytes at the save path and call Load, or play a win and
// read the file back. A file that cannot be read ends up under the second path, which is how the
// tests tell a rejected file from a missing one.
class SaveFile : public ::testing::Test, public testing_support::ShellWorld {
 public:
  std::filesystem::path saveFile() const { return data / "save.data"; }
  std::filesystem::path badFile() const { return data / "save.data.bad"; }
};

TEST_F(SaveFile, SaveWritesTheOneRecordLayoutAndLoadReadsItBack) {
  SA::Hide::Load();
  *SA::SaveData = {true, 5, 17, 3};
  SA::Save();

  Bytes file = fileBytes(saveFile());
  const std::string library = kSaveLibraryName;
  // Only the library name varies in length: the rest takes 191 - 63 = 128 bytes, so a name of 63
  // characters gives a file of 191.
  EXPECT_EQ(191u - 63u + library.size(), file.size());
  // Header (root 1, header -1, version 1.0) and the library record that follows it.
  const Bytes head = {0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0x02, 0, 0, 0};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin()));
  // The values and the message end close the stream.
  const Bytes tail = {0x01, 0x05, 0, 0, 0, 0x11, 0, 0, 0, 0x03, 0, 0, 0, 0x0B};
  // The tail is 14 bytes: one for the flag, three little-endian integers of four bytes (5, 17 as
  // 0x11, 3) and the end marker 0x0B. Member order is therefore part of the format.
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.end() - static_cast<std::ptrdiff_t>(tail.size())));

  // Read with a schema written out here, not the game's own.
  using engine::nrbf::PrimitiveType;
  // Spelling the names and types out again means that renaming or reordering a member in the
  // game's schema fails here instead of passing unnoticed.
  constexpr engine::nrbf::MemberSchema members[] = {{"privacyPolicyAccepted", PrimitiveType::Boolean},
                                                    {"level", PrimitiveType::Int32},
                                                    {"coins", PrimitiveType::Int32},
                                                    {"levelStarts", PrimitiveType::Int32}};
  auto read = engine::nrbf::read(file, {"StandardAssets.SaveData", members});
  ASSERT_TRUE(read.record) << read.error;
  EXPECT_EQ(library, read.record->libraryName);

  // With the record in memory dropped, the values compared below must come from the file.
  SA::SaveData.reset();
  SA::Hide::Load();
  EXPECT_EQ((SaveData{true, 5, 17, 3}), *SA::SaveData);
  EXPECT_EQ(5, events("save_written")[0]["level"]);
}

// The class name and the members must match, but the library name may differ from the one the game
// writes.
TEST_F(SaveFile, FilesOfTheReferenceSerializerAreReadWhateverTheirLibrary) {
  writeFileBytes(saveFile(), engine::nrbf::write({"StandardAssets.SaveData",
                                              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                                              {{"privacyPolicyAccepted", false},
                                               {"level", 41},
                                               {"coins", 0},
                                               {"levelStarts", 2}}}));
  SA::Hide::Load();
  EXPECT_EQ((SaveData{false, 41, 0, 2}), *SA::SaveData);
  EXPECT_FALSE(std::filesystem::exists(badFile()));
}

TEST_F(SaveFile, AFileWithoutAValidRecordIsMovedAsideAndTheGameStartsFresh) {
  const Bytes good = encodeSaveData({true, 5, 17, 3});
  Bytes random(200);
  // A fixed formula gives the same bytes on every run. The first is 13, where a valid file starts
  // with 0.
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<std::uint8_t>((i * 7919 + 13) % 251);
  // Members and values are those of a good save, so only the class name can cause the rejection.
  const Bytes otherClass = engine::nrbf::write({"StandardAssets.Settings", "Lib", {{"privacyPolicyAccepted", true},
                                                                                   {"level", 5},
                                                                                   {"coins", 17},
                                                                                   {"levelStarts", 3}}});
  // One extra member at the end is enough to make the file invalid, even though the four known
  // ones are all there.
  const Bytes oneMemberMore = engine::nrbf::write({"StandardAssets.SaveData", "Lib", {{"privacyPolicyAccepted", true},
                                                                                      {"level", 5},
                                                                                      {"coins", 17},
                                                                                      {"levelStarts", 3},
                                                                                      {"gems", 1}}});
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The truncated case loses exactly the last integer and the end marker, five bytes, so
  // everything before them still parses.
  const Case cases[] = {
      {"empty", {}},
      {"truncated", Bytes(good.begin(), good.end() - 5)},
      {"random", random},
      {"another class", otherClass},
      {"another member list", oneMemberMore},
      {"oversized", Bytes(100000, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the file set aside by the previous case could satisfy the checks of this one.
    std::filesystem::remove(badFile());
    writeFileBytes(saveFile(), c.bytes);
    log.clear();
    SA::SaveData.reset();
    SA::Hide::Load();
    ASSERT_TRUE(SA::SaveData);
    EXPECT_EQ(SaveData{}, *SA::SaveData);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_EQ(c.bytes, fileBytes(badFile())) << "kept for a look";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SA: the save file")) << c.name;
  }

  // A folder in the file's place is unreadable too.
  std::filesystem::create_directory(saveFile());
  // The last case left a regular file under this name, and the check below needs a folder there.
  std::filesystem::remove(badFile());
  SA::Hide::Load();
  EXPECT_EQ(SaveData{}, *SA::SaveData);
  EXPECT_TRUE(std::filesystem::is_directory(badFile()));

  // The next win writes a good file again.
  SA::EndGame(true, 0, true, false);
  // The level goes from 0 to 1, and the save path is free again because the folder was moved away.
  EXPECT_EQ((SaveData{false, 1, 0, 0}), readSaveFile(saveFile()).data);
}

TEST_F(SaveFile, NoFileMeansAFreshRecordAndNothingWrittenBeforeTheFirstWin) {
  SA::Hide::Load();
  EXPECT_EQ(SaveData{}, *SA::SaveData);
  EXPECT_FALSE(std::filesystem::exists(saveFile()));
  EXPECT_FALSE(std::filesystem::exists(badFile()));
  // A first start is normal, so unlike a bad file it must not warn.
  EXPECT_EQ(0, log.count(engine::LogLevel::Warning));
}

TEST_F(SaveFile, AnInterruptedSaveKeepsTheLastGoodFileAndTheGameGoesOn) {
  writeFileBytes(saveFile(), encodeSaveData({false, 3, 0, 0}));
  SA::Hide::Load();
  SA::StartGame(false);
  {
    // A save takes at least 128 bytes, so a limit of 40 makes the write fail partway. The scope
    // lifts the limit before the file is read back.
    FileSizeLimit fullDisk(40);
    SA::EndGame(true, 0, false, false);
  }
  EXPECT_EQ(4, SA::SaveData->level) << "the win counts for this run";
  // Memory says 4 and the disk still says 3: the old file is replaced only once the new one is
  // complete.
  EXPECT_EQ((SaveData{false, 3, 0, 0}), readSaveFile(saveFile()).data);
  EXPECT_FALSE(std::filesystem::exists(data / "save.data.tmp"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "SA: progress not saved"));
  EXPECT_TRUE(events("save_written").empty());
  // The failed write must not stop the round from ending.
  EXPECT_FALSE(SA::IsGame());

  // A crash that left half a temporary file behind changes nothing either.
  writeFileBytes(data / "save.data.tmp", {0x00, 0x01});
  SA::SaveData.reset();
  SA::Hide::Load();
  // Load takes the level from the real save and ignores the two stray bytes.
  EXPECT_EQ(3, SA::SaveData->level);
  SA::EndGame(true, 0, true, false);
  // The leftover temporary file does not block the next save either.
  EXPECT_EQ(4, readSaveFile(saveFile()).data.level);
}

TEST_F(SaveFile, WithSavingOffTheFileIsNeverTouched) {
  auto settings = std::make_unique<SettingsData>();
  settings->loadSettings.loadSaveData = false;
  // The settings must be in the resource store before Load, which decides from them whether to use
  // the file.
  engine::Resources::global().put("SettingsData", std::move(settings));
  const Bytes saved = encodeSaveData({true, 7, 0, 0});
  writeFileBytes(saveFile(), saved);

  SA::Hide::Load();
  EXPECT_EQ(SaveData{}, *SA::SaveData) << "every run starts fresh";
  SA::EndGame(true, 0, true, false);
  // The win counts from 0 to 1. An 8 here would mean that the level 7 on disk had been read.
  EXPECT_EQ(1, SA::GetLevel()) << "progress lives in memory";
  EXPECT_EQ(saved, fileBytes(saveFile()));
}

}  // namespace
}  // namespace StandardAssets
