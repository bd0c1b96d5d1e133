// One headless frame of the busiest level (Level 10: three roads, eight lanes)
// with the player bot playing it through its finger, as `pileup --autoplay`
// does. The bot plays from PLAY until every road is open; from then on the
// level is held just short of its win (crash points past 90 per cent of the
// goal are set back to 80), so that every frame measured is one of full play,
// not a panel or a reload. The frame is the bot's decision and everything the
// engine runs without drawing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "app/SaveTool.h"
#include "bench/AllocCounter.h"
#include "bot/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "level/LevelController.h"
#include "traffic/RoadManager.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBusiestLevel = 10;
constexpr float kEveryRoadOpen = 75;  // percent: the last road opens at 70
constexpr float kHoldFrom = 0.9f, kHoldAt = 0.8f;

struct BusiestLevel {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pileup-bench-level-" + std::to_string(::getpid()));
  engine::Engine engine;
  std::unique_ptr<app::GameServices> services;
  std::unique_ptr<engine::platform::PlatformServices> platform;
  bot::Autoplay autoplay;
  double botMs = 0;
  std::uint64_t botAllocs = 0;  // made by the bot's decisions, of the frames' allocations

  BusiestLevel() {
    app::registerAllTypes();
    StandardAssets::SA::Hide::ResetProcessState();
    std::filesystem::create_directories(data);
    std::ostringstream quiet;
    app::runSaveTool({"save", "set", "level=" + std::to_string(kBusiestLevel - 1)}, data.string(), quiet, quiet);
    services = app::installGameServices(engine);
    app::addGameScenes(engine, app::defaultAssetsDir());
    StandardAssets::setPersistentDataPath(data.string());
    platform = engine::platform::installHeadlessServices(engine, data.string());
  }
  ~BusiestLevel() {
    StandardAssets::SA::Hide::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  static float percent() {
    const level::LevelController* goal = level::LevelController::scr;
    return goal && goal->neededCrashPoint > 0 ? goal->curCrashPoint / goal->neededCrashPoint * 100.0f : 0.0f;
  }
  void frame(bool hold) {
    if (level::LevelController* goal = level::LevelController::scr;
        hold && goal && goal->curCrashPoint > kHoldFrom * goal->neededCrashPoint)
      goal->curCrashPoint = kHoldAt * goal->neededCrashPoint;
    engine.input().beginFrame();
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t allocs = bench::allocationCount();
    autoplay.act(engine);
    botAllocs += bench::allocationCount() - allocs;
    botMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    engine.frame(kStep);
    platform->afterFrame();
  }
  // False when the bot never got the level that far.
  bool playUntilEveryRoadIsOpen() {
    if (!engine.loadSceneNow(0)) return false;
    for (int i = 0; i < 60 * 240; ++i) {
      frame(false);
      if (StandardAssets::SA::IsGame() && percent() >= kEveryRoadOpen) break;
    }
    if (!StandardAssets::SA::IsGame() || percent() < kEveryRoadOpen) return false;
    for (int i = 0; i < 60 * 10; ++i) frame(true);  // the new road's cars out, pools at their size
    return StandardAssets::SA::IsGame();
  }
};

int carsOut() {
  int n = 0;
  if (const traffic::RoadManager* roads = traffic::RoadManager::scr)
    for (const auto& road : roads->roads)
      if (road.roadScript)
        for (const auto& lane : road.roadScript->lanes) n += static_cast<int>(lane.activeCars.size());
  return n;
}

double median(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

void BM_LevelFrame_Busiest(benchmark::State& state) {
  BusiestLevel level;
  if (!level.playUntilEveryRoadIsOpen()) {
    state.SkipWithError("the bot did not bring the busiest level to its last road");
    return;
  }
  std::vector<double> frameMs, botMs;
  frameMs.reserve(1 << 20);
  botMs.reserve(1 << 20);
  double out = 0;
  bool ended = false;
  level.botAllocs = 0;
  bench::AllocationMeter meter;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    level.frame(true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (frameMs.size() < frameMs.capacity()) {
      frameMs.push_back(ms);
      botMs.push_back(level.botMs);
    }
    ++frames;
    out += carsOut();
    ended = ended || !StandardAssets::SA::IsGame();
  }
  state.counters["allocs_per_frame"] = meter.perFrame(frames);
  state.counters["median_ms"] = median(frameMs);
  state.counters["bot_median_ms"] = median(botMs);
  state.counters["bot_allocs_per_frame"] =
      static_cast<double>(level.botAllocs) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["cars_out"] = out / static_cast<double>(std::max<std::int64_t>(frames, 1));
  if (ended) state.SkipWithError("the level ended while it was measured");
}
BENCHMARK(BM_LevelFrame_Busiest)->Unit(benchmark::kMicrosecond);

}  // namespace
