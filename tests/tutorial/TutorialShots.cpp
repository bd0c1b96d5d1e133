// Plays the real game offscreen with an input script and writes chosen frames as PNGs, to look at
// what a scripted run shows (the tutorial's steps, the arrow, the bar, the end view):
//   xvfb-run -a -s "-screen 0 720x1280x24" build/release/tests/tutorial/tutorial_shots
//     tests/tutorial/TutorialPlay.jsonl OUT_DIR [--saved-level N] [--points FRAME:P] [--strip FILE]
//     600:take 1500:drop ...
// Each FRAME:NAME writes OUT_DIR/NAME.png after that frame (60 frames a second, seed 1). With
// --saved-level the run starts from a save record of that level (6 plays "Levels/Level 7");
// --points sets the level's crash points to P at that frame (to open a later road at once);
// --strip also writes the shots side by side, a fifth of their size, as one PNG.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "app/UiOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelController.h"
#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SaveDataFile.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SCRIPT OUT_DIR FRAME:NAME...\n", argv[0]);
    return 2;
  }
  const std::string scriptFile = argv[1], outDir = argv[2];
  std::map<long, std::string> shots;
  int savedLevel = 0;
  long pointsFrame = -1;
  float points = 0;
  std::string stripFile;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--saved-level" && i + 1 < argc) {
      savedLevel = std::atoi(argv[++i]);
      continue;
    }
    if (a == "--points" && i + 1 < argc && std::sscanf(argv[i + 1], "%ld:%f", &pointsFrame, &points) == 2) {
      ++i;
      continue;
    }
    if (a == "--strip" && i + 1 < argc) {
      stripFile = argv[++i];
      continue;
    }
    const size_t colon = a.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == a.size()) {
      std::fprintf(stderr, "not FRAME:NAME: %s\n", a.c_str());
      return 2;
    }
    shots[std::atol(a.substr(0, colon).c_str())] = a.substr(colon + 1);
  }
  app::InputScript script;
  if (!script.loadForRun(scriptFile)) return 2;

  const int width = 720, height = 1280;
  std::string why;
  auto gl = engine::OffscreenGl::create(width, height, why);
  if (!gl) {
    std::fprintf(stderr, "no GL context: %s\n", why.c_str());
    return 1;
  }
  app::registerAllTypes();
  engine::Random::seed(1);
  engine::Engine e;
  e.screen().width = width;
  e.screen().height = height;
  e.screen().safeArea = engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  auto gameServices = app::installGameServices(e);
  app::addGameScenes(e, app::defaultAssetsDir());
  const auto data = std::filesystem::temp_directory_path() / ("pileup-tutorial-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(outDir);
  StandardAssets::setPersistentDataPath(data.string());
  std::string error;
  if (savedLevel > 0 && !StandardAssets::writeSaveFile(data / "save.data", {false, savedLevel, 0, 0}, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto platform = engine::platform::installHeadlessServices(e, data.string());
  auto renderer = engine::Renderer::create(e, width, height);
  if (!renderer) return 1;
  app::UiOverlay overlay(*engine::ui::UiSystem::of(e));
  renderer->addOverlay(&overlay);

  e.loadSceneNow(0);
  int failures = 0;
  constexpr int kStripScale = 5;
  const int cellW = width / kStripScale, cellH = height / kStripScale;
  std::vector<std::uint8_t> strip;
  int stripCells = 0;
  const long last = shots.empty() ? 0 : shots.rbegin()->first;
  for (long f = 1; f <= last; ++f) {
    auto shot = shots.find(f);
    // Only the frames that are written are drawn, so a long run stays quick.
    e.setRenderer(shot != shots.end() ? renderer.get() : nullptr);
    e.input().beginFrame();
    script.apply(f, e.input());
    e.frame(1.0f / 60);
    platform->afterFrame();
    if (f == pointsFrame && level::LevelController::scr) level::LevelController::scr->curCrashPoint = points;
    if (shot == shots.end()) continue;
    int w = 0, h = 0;
    const std::vector<std::uint8_t> pixels = renderer->readPixels(w, h);
    const std::string out = outDir + "/" + shot->second + ".png";
    if (engine::writePng(out, w, h, pixels)) std::printf("wrote %s\n", out.c_str());
    else ++failures;
    if (!stripFile.empty() && w == width && h == height) {
      // Each cell is the mean of a square of pixels; the strip grows one cell to the right.
      const int stripW = (stripCells + 1) * cellW;
      std::vector<std::uint8_t> wider(static_cast<size_t>(stripW) * cellH * 4);
      for (int y = 0; y < cellH; ++y)
        std::copy_n(strip.begin() + static_cast<long>(y) * stripCells * cellW * 4, stripCells * cellW * 4,
                    wider.begin() + static_cast<long>(y) * stripW * 4);
      for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x)
          for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int dy = 0; dy < kStripScale; ++dy)
              for (int dx = 0; dx < kStripScale; ++dx)
                sum += pixels[(static_cast<size_t>(y * kStripScale + dy) * width + x * kStripScale + dx) * 4 + c];
            wider[(static_cast<size_t>(y) * stripW + stripCells * cellW + x) * 4 + c] =
                static_cast<std::uint8_t>(sum / (kStripScale * kStripScale));
          }
      strip = std::move(wider);
      ++stripCells;
    }
  }
  if (stripCells > 0) {
    if (engine::writePng(stripFile, stripCells * cellW, cellH, strip)) std::printf("wrote %s\n", stripFile.c_str());
    else ++failures;
  }
  e.setRenderer(nullptr);
  renderer->removeOverlay(&overlay);
  std::filesystem::remove_all(data);
  return failures == 0 ? 0 : 1;
}
