#pragma once
// The two clocks of a frame: game time (scaled, clamped) and real time.

namespace engine {

struct Time {
  float timeScale = 1.0f;
  float fixedStep = 0.02f;        // physics step of game time
  float maxGameStep = 1.0f / 3;   // a long frame counts as at most this much game time
  int maxPhysicsSteps = 17;       // enough to cover maxGameStep at the fixed step

  // Read-only for components: set by the engine each frame.
  double time = 0;           // game seconds since start
  double realTime = 0;       // real seconds since start
  float deltaTime = 0;       // this frame's game step; the fixed step inside a physics step
  float realDeltaTime = 0;   // this frame's real step
  long frameCount = 0;       // frames begun, the current one included
  bool inPhysicsStep = false;
  double physicsTime = 0;    // game time the physics world has reached
};

}  // namespace engine
