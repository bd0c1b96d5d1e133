// Renders the demo scene offscreen and writes one frame as a PNG:
//   pileup_demo_shot OUT.png [--frames N] [--busy] [--size W H] [--msaa N] [--shadow SIZE] [--no-present]
// Run it under xvfb-run (or with no display, through SDL's offscreen driver).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/demo/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/offscreen/OffscreenGl.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [--frames N] [--busy] [--size W H] [--msaa N] [--shadow SIZE] [--no-present]\n", argv[0]);
    return 2;
  }
  std::string out = argv[1];
  int frames = 60, width = 720, height = 1280, msaa = 4, shadow = 2048;
  bool present = true;
  bool busy = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (a == "--busy") busy = true;
    else if (a == "--size" && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else if (a == "--msaa" && i + 1 < argc) msaa = std::atoi(argv[++i]);
    else if (a == "--shadow" && i + 1 < argc) shadow = std::atoi(argv[++i]);
    else if (a == "--no-present") present = false;
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (frames < 1 || width < 1 || height < 1) {
    std::fprintf(stderr, "frames and size must be positive\n");
    return 2;
  }
  std::string why;
  auto gl = engine::OffscreenGl::create(width, height, why);
  if (!gl) {
    std::fprintf(stderr, "no GL context: %s\n", why.c_str());
    return 1;
  }
  engine::Engine e;
  e.screen().width = width;
  e.screen().height = height;
  e.screen().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  if (!(busy ? app::buildBusyDemoScene(e) : app::buildDemoScene(e))) return 1;
  engine::RendererSettings settings;
  settings.msaaSamples = msaa;
  settings.shadowMapSize = shadow;
  settings.presentToWindow = present;
  settings.adaptToSoftwareRenderer = false;  // this tool measures the settings it is given
  auto renderer = engine::Renderer::create(e, width, height, settings);
  if (!renderer) return 1;
  std::printf("%s\n", renderer->glDescription().c_str());
  e.setRenderer(renderer.get());
  // CPU time of this thread: on a software rasteriser the driver's vertex work and the rest is
  // spent by its rasteriser threads.
  auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  double total = 0;
  std::vector<double> times, threadTimes;
  for (int f = 0; f < frames; ++f) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = threadMs();
    e.input().beginFrame();
    e.frame(1.0f / 60.0f);
    glFinish();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    total += ms;
    times.push_back(ms);
    threadTimes.push_back(threadMs() - c0);
  }
  // The first frames include the driver compiling shaders; the median shows the steady state.
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  std::sort(threadTimes.begin(), threadTimes.end());
  const auto& s = renderer->lastFrameStats();
  std::printf("%d frames, mean %.2f ms, median %.2f ms (this thread's CPU %.2f ms); last: %d draws, %d meshes, %d culled, "
              "%d shadow casters, %d particles\n",
              frames, total / frames, median, threadTimes[threadTimes.size() / 2], s.drawCalls, s.instances, s.culled, s.shadowInstances, s.particles);
  return renderer->writePng(out) ? 0 : 1;
}
