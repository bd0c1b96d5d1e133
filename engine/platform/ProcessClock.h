#pragma once
// Wall-clock milliseconds since this process was started, for measuring start-up from the outside
// view: the kernel's start time of the process, so mapping the shared libraries before main counts too.

namespace engine::platform {

// Milliseconds since the kernel started this process; where that is unknown, since the first call.
// The kernel keeps the start in clock ticks (10 ms here), so readings may run up to a tick long.
double millisecondsSinceProcessStart();

}  // namespace engine::platform
