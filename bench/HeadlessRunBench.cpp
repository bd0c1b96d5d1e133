// The headless runner as `pileup --headless --autoplay --level 5 --seconds 60` runs it: the boot, the
// menu, and the bot playing level 5's traffic for the rest of the minute of game time, in one process
// (start-up of the process itself not included). Each run starts from a cold resource store.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "StandardAssets/SA.h"
#include "app/AppOptions.h"
#include "app/RunGame.h"
#include "engine/data/Resources.h"

namespace {

void BM_HeadlessRun_Level5_Autoplay(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / ("pileup-bench-run-" + std::to_string(::getpid()));
  app::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.level = 5;
  options.seconds = 60;
  options.dataDir = data.string();
  int failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Resources::global().clear();
    StandardAssets::SA::Hide::ResetProcessState();
    state.ResumeTiming();
    failed += app::runGame(options) != 0;
  }
  if (failed) state.SkipWithError("the headless run failed");
  state.counters["x_real_time"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  StandardAssets::SA::Hide::ResetProcessState();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_HeadlessRun_Level5_Autoplay)->Unit(benchmark::kMillisecond);

}  // namespace
