/*
 * Runs the save tool inside the test process and judges it by exit code, error text and the files
 * it leaves. Each test works in a temporary folder of its own, passed as the data folder or
 * reached through XDG_DATA_HOME. The last test forks real processes instead, because the writers
 * have to compete for one file.
 */
#include "app/SaveTool.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "tests/engine/data/TempFolder.h"

namespace {

struct ToolRun {
  int code;
  std::string out, err;
};
ToolRun saveTool(std::vector<std::string> args, const std::string& dataDir) {
  std::ostringstream out, err;
  int code = app::runSaveTool(args, dataDir, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace

TEST(SaveTool, OddFoldersAreNamedForWhatTheyAre) {
  testing_support::TempFolder dir;
  std::ofstream(dir / "plain-file") << "x";
  ASSERT_EQ(0, ::mkfifo((dir / "fifo").c_str(), 0644));
  std::filesystem::create_directory(dir / "with-fifo");
  // Opening a FIFO to read blocks until a writer comes, so a tool that opened this save without
  // checking its type would hang here.
  ASSERT_EQ(0, ::mkfifo((dir / "with-fifo" / "save.data").c_str(), 0644));
  struct Case {
    std::vector<std::string> args;
    std::string folder;
    int code;
    const char* err;
  };
  const Case cases[] = {
      {{"save", "print"}, "plain-file", 1, "is not a folder"},
      {{"save", "set", "coins=3"}, "plain-file", 1, "is not a folder"},
      {{"save", "print"}, "fifo", 1, "is not a folder"},
      {{"save", "print"}, "with-fifo", 1, "save.data is not a regular file"},
  };
  for (const Case& c : cases) {
    ToolRun r = saveTool(c.args, (dir / c.folder).string());
    EXPECT_EQ(r.code, c.code) << c.folder << ": " << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.folder << ": " << r.err;
  }
  // Still the single "x": the refused set has not written over the file.
  EXPECT_EQ(std::filesystem::file_size(dir / "plain-file"), 1u);
}

TEST(SaveTool, WithoutADataDirItEditsTheGamesOwnFolder) {
  testing_support::TempFolder home;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  std::string gameFolder = engine::DataFolder::platformFolder("Pileup", "Pileup");
  ToolRun r = saveTool({"save", "set", "coins=12"}, "");
  // Put back before the first ASSERT, which returns from the test on failure and would leave later
  // tests with the temporary folder.
  if (previous) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(gameFolder.empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(gameFolder.rfind(home.path().string(), 0), 0u) << gameFolder;
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(gameFolder) / "save.data"));
  EXPECT_FALSE(std::filesystem::exists("data/save.data"));
}

TEST(SaveTool, FourWritersAtOnceLoseNoField) {
  testing_support::TempFolder dir;
  const std::vector<std::string> sets[] = {
      {"save", "set", "level=4"}, {"save", "set", "coins=77"}, {"save", "set", "levelStarts=9"},
      {"save", "set", "privacyPolicyAccepted=true"}};
  for (int round = 0; round < 5; ++round) {
    std::vector<pid_t> children;
    for (const auto& args : sets) {
      pid_t pid = ::fork();
      if (pid == 0) {
        std::ostringstream out, err;
        // _exit ends the child here, without running destructors or exit handlers inherited from
        // the parent.
        _exit(app::runSaveTool(args, dir.path().string(), out, err));
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      // The exit status means something only after a normal exit, so a child killed by a signal
      // fails too.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  ToolRun r = saveTool({"save", "print"}, dir.path().string());
  // Each writer set one field, so all four must be present, in an order that does not depend on
  // who finished last.
  EXPECT_EQ(r.out, "{\"privacyPolicyAccepted\":true,\"level\":4,\"coins\":77,\"levelStarts\":9}\n") << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "save.data.bad"));
}
