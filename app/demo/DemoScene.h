#pragma once
// A street to look at until the game scene exists: ground, road, buildings, boxes, cars with
// wheels and a dent, and a particle burst every second.
#include "engine/core/Engine.h"

namespace app {

struct DemoSceneOptions {
  int boxes = 14;
  int cars = 1;
  float burstInterval = 1.0f;  // seconds of game time between particle bursts
};

// The demo scene as a scene builder (registers the render types it uses).
bool buildDemoScene(engine::Engine& engine);
bool buildDemoScene(engine::Engine& engine, const DemoSceneOptions& options);
// The benchmark's crowd: 300 boxes and 20 cars.
bool buildBusyDemoScene(engine::Engine& engine);

}  // namespace app
