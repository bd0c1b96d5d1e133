/*
 * Checks that a save file is replaced as a whole or not at all, and that reading one is bounded
 * and never waits. The tests work on real files in a temporary folder, comparing bytes and the
 * names left behind. They plant leftovers, links and FIFOs, cut a write short, and fork a second
 * process to show that the folder lock holds between processes.
 */
#include "engine/data/SaveFormatFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/engine/data/TempFolder.h"
#include "tests/engine/data/TestFiles.h"

namespace engine {
namespace {

using testing_support::Bytes;
using testing_support::FileSizeLimit;
using testing_support::fileBytes;

// The names in a folder, sorted, without the writers' lock file.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != FolderWriteLock::kFileName) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to make comparison with a list
  // possible.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveFormatFile, ReplacesTheFileAndLeavesNoTemporary) {
  testing_support::TempFolder dir;
  std::string error;
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", Bytes{1, 2, 3}, error)) << error;
  // The first call creates the file and this one replaces it. The new content is shorter, so any
  // old byte left at the end would show.
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", Bytes{4, 5}, error)) << error;
  EXPECT_EQ((Bytes{4, 5}), fileBytes(dir / "save.data"));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"save.data"});
}

TEST(SaveFormatFile, AWriteCutShortKeepsTheOldFile) {
  testing_support::TempFolder dir;
  std::string error;
  Bytes old(100, 7);
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", old, error)) << error;
  {
    // The new content needs 200 bytes and the limit is 50, so the write fails partway. The inner
    // block confines the limit to this one call.
    FileSizeLimit limit(50);
    EXPECT_FALSE(replaceFileAtomically(dir / "save.data", Bytes(200, 9), error));
  }
  // The message names the temporary, which shows that the failure came before the real file was
  // touched.
  EXPECT_NE(std::string::npos, error.find("save.data.tmp")) << error;
  EXPECT_EQ(old, fileBytes(dir / "save.data"));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"save.data"});
}

TEST(SaveFormatFile, WhatLiesUnderTemporaryNamesIsNeitherUsedNorFollowed) {
  // Each write makes a file of its own, exclusively: another writer's half-written file, a link
  // or a FIFO planted where a temporary might go are left as they are.
  testing_support::TempFolder dir;
  std::ofstream(dir / "save.data.tmp", std::ios::binary) << "half a save";
  std::ofstream(dir / "elsewhere", std::ios::binary) << "keep";
  std::filesystem::create_symlink(dir / "elsewhere", dir / ("save.data.tmp-" + std::to_string(::getpid()) + "-0"));
  ASSERT_EQ(0, ::mkfifo((dir / ("save.data.tmp-" + std::to_string(::getpid()) + "-1")).c_str(), 0644));
  std::string error;
  for (std::uint8_t b : {1, 2, 3}) ASSERT_TRUE(replaceFileAtomically(dir / "save.data", Bytes{b}, error)) << error;
  EXPECT_EQ((Bytes{3}), fileBytes(dir / "save.data"));
  EXPECT_EQ((Bytes{'k', 'e', 'e', 'p'}), fileBytes(dir / "elsewhere"));
  // The five are the planted "save.data.tmp", "elsewhere", the link, the FIFO, and the save.
  EXPECT_EQ(namesIn(dir.path()).size(), 5u);  // nothing added but the save
}

TEST(SaveFormatFile, TemporariesOfWritersThatDiedGoWithTheNextWrite) {
  // A game killed mid-save leaves "<file>.tmp-<pid>-<n>" behind; a thousand kills must not leave a
  // thousand files in the player's folder. Other names stay.
  testing_support::TempFolder dir;
  // Only the first two fit this save's name followed by two numbers, and they must go. The rest
  // belong to another file, end in a letter, or lack the numbers.
  for (const char* name : {"save.data.tmp-4242-0", "save.data.tmp-1-12", "other.data.tmp-4242-0", "save.data.tmp-4242-x",
                           "save.data.tmp-", "save.data.tmp"})
    std::ofstream(dir / name, std::ios::binary) << "half a save";
  std::string error;
  ASSERT_TRUE(replaceFileAtomically(dir / "save.data", Bytes{1}, error)) << error;
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"other.data.tmp-4242-0", "save.data", "save.data.tmp",
                                                           "save.data.tmp-", "save.data.tmp-4242-x"}));
}

TEST(SaveFormatFile, WritersOfOneFolderTakeTurnsAcrossProcesses) {
  testing_support::TempFolder dir;
  int go[2];
  ASSERT_EQ(0, ::pipe(go));
  // The writer is forked before this process takes any lock, as a separate program would be.
  pid_t writer = ::fork();
  // The child waits for a byte before it writes. It leaves through _exit, so it does not run the
  // test program's exit handlers; the code tells the parent what happened: 0 written, 1 write
  // failed, 2 no go signal.
  if (writer == 0) {
    char c;
    if (::read(go[0], &c, 1) != 1) _exit(2);
    std::string error;
    _exit(replaceFileAtomically(dir / "save.data", Bytes{7}, error) ? 0 : 1);
  }
  {
    FolderWriteLock held(dir.path());
    ASSERT_TRUE(held.held());
    FolderWriteLock again(dir.path());  // taken again freely inside one process
    // Sent only once the lock is held, so the child cannot write first.
    ASSERT_EQ(1, ::write(go[1], "g", 1));
    ::usleep(300 * 1000);
    EXPECT_FALSE(std::filesystem::exists(dir / "save.data")) << "another process wrote while the lock was held";
  }
  // The lock has been released at the end of the block above. Waiting for the child while still
  // holding it would block both processes for good.
  int status = 0;
  ::waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ((Bytes{7}), fileBytes(dir / "save.data"));
  ::close(go[0]);
  ::close(go[1]);
}

// Opening a FIFO for reading normally blocks until a writer appears, and here none ever does, so
// the reader has to notice the file type without such a wait.
TEST(SaveFormatFile, AFifoOrAFolderIsRefusedWithoutWaiting) {
  testing_support::TempFolder dir;
  ASSERT_EQ(0, ::mkfifo((dir / "save.data").c_str(), 0644));
  Bytes out;
  std::string error;
  EXPECT_FALSE(readSmallFile(dir / "save.data", 100, out, error));
  EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

TEST(SaveFormatFile, AMissingFolderIsAnError) {
  testing_support::TempFolder dir;
  std::string error;
  // The folder "no" does not exist, and the call must fail, not create it.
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
  // The limit is inclusive: three bytes pass with a limit of 3 and fail with 2. The refused read
  // must also clear the "abc" left in out by the read before.
  EXPECT_FALSE(readSmallFile(dir / "small", 2, out, error));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(readSmallFile(dir / "folder", 10, out, error));
  EXPECT_FALSE(readSmallFile(dir / "missing", 10, out, error));
}

}  // namespace
}  // namespace engine
