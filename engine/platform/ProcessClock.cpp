#include "engine/platform/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace engine::platform {
namespace {

double bootMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Field 22 of /proc/self/stat, the start time in clock ticks since boot; -1 when it cannot be read.
double startMillisecondsSinceBoot() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buffer[1024];
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  // The command name in parentheses may hold spaces: count fields from its closing parenthesis.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return -1;
  unsigned long long ticks = 0;
  // After ")" come field 3 (state) onwards, one space before each.
  for (int field = 3; field <= 22 && p; ++field) p = std::strchr(p + 1, ' ');
  if (!p || std::sscanf(p + 1, "%llu", &ticks) != 1) return -1;
  const long hz = sysconf(_SC_CLK_TCK);
  if (hz <= 0) return -1;
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(hz);
}

}  // namespace

double millisecondsSinceProcessStart() {
  static const double start = [] {
    double s = startMillisecondsSinceBoot();
    return s >= 0 ? s : bootMilliseconds();
  }();
  return bootMilliseconds() - start;
}

}  // namespace engine::platform
