// One headless frame of a level being played: the real game scene with its traffic, the character
// walking in circles through eight carryable objects (taking, carrying, dropping), no drawing.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/platform/PlatformServices.h"
#include "player/PlayerController.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
const char* const kObjects[] = {"Box", "Barrel", "Bench", "Anvil", "Banana", "Burger", "Gold Bar", "Trash Can"};

void BM_PlayFrame_CharacterAndEightObjects(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / ("pileup-bench-play-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  app::registerAllTypes();
  StandardAssets::SA::Hide::ResetProcessState();
  StandardAssets::setPersistentDataPath(data.string());
  {
    engine::Engine engine;
    auto services = app::installGameServices(engine);
    app::addGameScenes(engine, app::defaultAssetsDir());
    auto platform = engine::platform::installHeadlessServices(engine, data.string());
    engine.loadSceneNow(0);
    for (int i = 0; i < 600 && engine.activeScene().buildIndex != 1; ++i) engine.frame(kStep);
    engine.frame(kStep);
    player::PlayerController* player = player::PlayerController::scr;
    if (!player) {
      state.SkipWithError("the game scene has no character");
      return;
    }
    // The character walks a circle of radius speed / turn rate = 7 / 2.4 m, away from the road, and
    // eight objects lie on it.
    const glm::vec3 start = player->transform().position() + glm::vec3(0, 0, -6);
    player->transform().setPosition(start);
    const float radius = 7.0f / 2.4f;
    const glm::vec3 centre = start + glm::vec3(radius, 0, 0);
    for (int i = 0; i < 8; ++i) {
      auto t = engine::Resources::global().loadTemplate(std::string("Objects/") + kObjects[i]);
      if (!t) continue;
      const float a = static_cast<float>(i) * 0.785398f + 0.3f;
      engine.instantiate(*t, {centre.x - radius * std::cos(a), 0, centre.z - radius * std::sin(a)}, glm::quat(1, 0, 0, 0));
    }
    StandardAssets::SA::StartGame(true);
    float angle = 0;
    auto frame = [&](long n) {
      engine.input().beginFrame();
      angle += 0.04f;  // 2.4 radians a second
      engine.input().stickOverride = glm::vec2(std::sin(angle), -std::cos(angle));
      engine.input().pointer.held = true;
      if (n % 150 == 0) engine.input().releasePointer();  // the finger lifts now and then: a drop
      engine.frame(kStep);
    };
    long n = 0;
    for (int i = 0; i < 240; ++i) frame(++n);  // cars out on the road, objects taken
    bench::AllocationMeter meter;
    std::int64_t frames = 0;
    for (auto _ : state) {
      frame(++n);
      ++frames;
    }
    state.counters["allocs_per_frame"] = meter.perFrame(frames);
    engine.input().stickOverride.reset();
  }
  StandardAssets::SA::Hide::ResetProcessState();
  std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_PlayFrame_CharacterAndEightObjects)->Unit(benchmark::kMicrosecond);
