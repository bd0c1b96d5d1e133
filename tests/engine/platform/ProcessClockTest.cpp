#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/platform/ProcessClock.h"

// The clock starts at the kernel's start of the process: a child forked now reads well under a
// second, however long the tests have run (a wrong field of /proc/self/stat reads the machine's
// uptime, a size or a negative number).
TEST(ProcessClock, CountsFromTheStartOfThisProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    double ms = engine::platform::millisecondsSinceProcessStart();
    _exit(ms >= 0 && ms < 1000 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  double before = engine::platform::millisecondsSinceProcessStart();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(engine::platform::millisecondsSinceProcessStart() - before, 29.0);
}
