#pragma once
// The game's frame pacing (a service: engine.service<FramePacing>()); the window applies it every
// frame. With vSyncCount 0 the window sleeps out the rest of each frame at targetFrameRate.

namespace engine {

struct FramePacing {
  int vSyncCount = 0;        // 0: not tied to the display; n: every n-th refresh
  int targetFrameRate = 60;  // frames a second when not synchronised; 0 or less: as fast as it goes
};

}  // namespace engine
