#include "engine/data/SaveFormatFile.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/engine/data/TempFolder.h"
#include "tests/engine/data/TestFiles.h"

namespace engine {
namespace {

using testing_support::Bytes;
using testing_support::FileSizeLimit;
using testing_support::fileBytes;


TEST(SaveFormatFile, ReplacesTheFileAndLeavesNoTemporary) {
  testing_support::TempFolder dir;
  std::string error;
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", Bytes{1, 2, 3}, error)) << error;
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", Bytes{4, 5}, error)) << error;
  EXPECT_EQ((Bytes{4, 5}), fileBytes(dir / "save.data"));
  EXPECT_FALSE(std::filesystem::exists(dir / "save.data.tmp"));
}

TEST(SaveFormatFile, AWriteCutShortKeepsTheOldFile) {
  testing_support::TempFolder dir;
  std::string error;
  Bytes old(100, 7);
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", old, error)) << error;
  {
    FileSizeLimit limit(50);
    EXPECT_FALSE(replaceFileAtomically(dir / "save.data", Bytes(200, 9), error));
  }
  EXPECT_NE(std::string::npos, error.find("save.data.tmp")) << error;
  EXPECT_EQ(old, fileBytes(dir / "save.data"));
  EXPECT_FALSE(std::filesystem::exists(dir / "save.data.tmp"));
}

TEST(SaveFormatFile, ALeftoverTemporaryFromACrashIsReplaced) {
  testing_support::TempFolder dir;
  std::ofstream(dir / "save.data.tmp", std::ios::binary) << "half a save";
  std::string error;
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", Bytes{1}, error)) << error;
  EXPECT_EQ((Bytes{1}), fileBytes(dir / "save.data"));
}

TEST(SaveFormatFile, ALinkUnderTheTemporaryNameIsNotFollowed) {
  testing_support::TempFolder dir;
  std::ofstream(dir / "elsewhere", std::ios::binary) << "keep";
  std::filesystem::create_symlink(dir / "elsewhere", dir / "save.data.tmp");
  std::string error;
  EXPECT_FALSE(replaceFileAtomically(dir / "save.data", Bytes{1}, error));
  EXPECT_EQ((Bytes{'k', 'e', 'e', 'p'}), fileBytes(dir / "elsewhere"));
  EXPECT_FALSE(std::filesystem::exists(dir / "save.data"));
}

TEST(SaveFormatFile, AMissingFolderIsAnError) {
  testing_support::TempFolder dir;
  std::string error;
  EXPECT_FALSE(replaceFileAtomically(dir / "no" / "save.data", Bytes{1}, error));
  EXPECT_FALSE(error.empty());
}

TEST(SaveFormatFile, ReadsBoundedRegularFilesOnly) {
  testing_support::TempFolder dir;
  std::ofstream(dir / "small", std::ios::binary) << "abc";
  std::filesystem::create_directory(dir / "folder");
  Bytes out;
  std::string error;
  EXPECT_TRUE(readSmallFile(dir / "small", 3, out, error)) << error;
  EXPECT_EQ((Bytes{'a', 'b', 'c'}), out);
  EXPECT_FALSE(readSmallFile(dir / "small", 2, out, error));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(readSmallFile(dir / "folder", 10, out, error));
  EXPECT_FALSE(readSmallFile(dir / "missing", 10, out, error));
}

}  // namespace
}  // namespace engine
