/*
 * Checks the store for saved files both on disk and in memory. The disk tests work in a temporary
 * folder of their own and compare what the store reports with what the file system holds,
 * including when a write or the folder itself fails. The memory tests cover the refusal of names
 * that point outside the folder and the same write, read and remove cycle without a disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace fs = std::filesystem;
using engine::DataFolder;

namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

class DataFolderOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folders.
    root_ = fs::temp_directory_path() / ("pileup-data-test-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same id may have left. The folder is not created here,
    // so a test can see DataFolder create it.
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

}  // namespace

TEST_F(DataFolderOnDisk, CreatesItsFolderAndReplacesFilesWhole) {
  // Appending an empty path adds a trailing slash, which path() is expected to drop.
  DataFolder folder((root_ / "nested" / "").string());
  EXPECT_TRUE(fs::is_directory(root_ / "nested"));
  EXPECT_EQ(folder.path(), (root_ / "nested").string());  // no trailing slash
  EXPECT_EQ(folder.pathOf("save.data"), (root_ / "nested" / "save.data").string());

  EXPECT_FALSE(folder.exists("save.data"));
  EXPECT_FALSE(folder.read("save.data"));
  // The longer content goes first on purpose: writing over it in place without truncating would
  // leave "second longer content".
  ASSERT_TRUE(folder.write("save.data", bytes("first, longer content")));
  ASSERT_TRUE(folder.write("save.data", bytes("second")));
  EXPECT_TRUE(folder.exists("save.data"));
  EXPECT_EQ(folder.read("save.data"), bytes("second"));
  EXPECT_FALSE(fs::exists(root_ / "nested" / "save.data.tmp"));  // nothing left beside it

  // The subfolder "screens" does not exist yet; write() has to make it.
  ASSERT_TRUE(folder.write("screens/a.png", bytes("png")));
  EXPECT_TRUE(folder.exists("screens/a.png"));
  EXPECT_TRUE(folder.remove("save.data"));
  EXPECT_FALSE(folder.exists("save.data"));
  EXPECT_FALSE(folder.remove("save.data"));
}

TEST_F(DataFolderOnDisk, AFailedWriteKeepsTheOldFile) {
  DataFolder folder(root_.string());
  ASSERT_TRUE(folder.write("save.data", bytes("old")));
  // A directory under the temporary's name makes opening it fail before save.data is touched, so
  // the old bytes survive.
  fs::create_directory(root_ / "save.data.tmp");  // the temporary cannot be opened
  engine::LogCapture log;
  EXPECT_FALSE(folder.write("save.data", bytes("new")));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot write"));
  EXPECT_EQ(folder.read("save.data"), bytes("old"));
}

TEST_F(DataFolderOnDisk, AFolderThatCannotBeMadeIsLogged) {
  fs::create_directories(root_);
  { std::ofstream(root_ / "file") << "x"; }
  engine::LogCapture log;
  // The parent is a regular file, so no folder can be made below it. The constructor logs this
  // instead of throwing, and later writes return false.
  DataFolder folder((root_ / "file" / "sub").string());
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot create"));
  EXPECT_FALSE(folder.write("save.data", bytes("x")));
}

TEST(DataFolder, NamesThatLeaveTheFolderAreRefused) {
  DataFolder memory;
  for (const char* name : {"", "/etc/passwd", "../save.data", "a/../../b", "./save.data", "a//b", "a\\b"}) {
    SCOPED_TRACE(name);
    // A new capture for each name, so that the message for one name cannot satisfy the check for
    // the next.
    engine::LogCapture log;
    EXPECT_FALSE(memory.write(name, bytes("x")));
    EXPECT_FALSE(memory.exists(name));
    EXPECT_FALSE(memory.read(name));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "is not a file name inside the folder"));
  }
}

TEST(DataFolder, WithoutAFolderFilesLiveInMemory) {
  DataFolder memory;
  EXPECT_TRUE(memory.inMemory());
  EXPECT_TRUE(memory.path().empty());
  EXPECT_FALSE(memory.exists("save.data"));
  ASSERT_TRUE(memory.write("save.data", bytes("abc")));
  EXPECT_EQ(memory.read("save.data"), bytes("abc"));
  EXPECT_TRUE(memory.remove("save.data"));
  EXPECT_FALSE(memory.exists("save.data"));
}
