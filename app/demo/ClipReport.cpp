// Measures sound clips of the resource store and writes them out to listen to and look at:
//   pileup_clip_report --folder Sounds [--wav DIR] [--png DIR] [--assets DIR]
//   pileup_clip_report "Sounds/Car Crash 1" --wav /tmp
// For each clip: length, peak level, clipped samples, attack, the fall to -20 and -40 dB, the share
// of energy below 150 Hz, and its level over time as a bar per 20 ms; for a clip made to loop, how
// its end meets its start. --png draws the waveform.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipMeasure.h"
#include "engine/data/Resources.h"
#include "engine/render/Renderer.h"

namespace {

// Puts a 44-byte WAV header in front of the samples and copies both out as they lie in memory. WAV
// fields are little-endian, so the raw copies rely on a little-endian machine.
void writeWav(const std::string& path, const engine::AudioClip& clip) {
  const auto& s = clip.samples();
  auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream f(path, std::ios::binary);
  const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
  const auto channels = static_cast<std::uint16_t>(clip.channels());
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  f.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8
  // for the data chunk's header make 36, then the samples.
  u32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  // Format 1 is uncompressed PCM, which is why the format chunk above is the plain 16-byte one.
  u16(f, 1);
  u16(f, channels);
  u32(f, rate);
  // Bytes per second, two for each sample: 44100 Hz in stereo gives 176400.
  u32(f, rate * channels * 2);
  u16(f, static_cast<std::uint16_t>(channels * 2));
  u16(f, 16);
  f.write("data", 4);
  u32(f, bytes);
  f.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(bytes));
  // A stream that failed stays failed, so this one check also catches a file that could not be
  // opened.
  if (!f) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// The waveform's extent per column over a grid of 10 dB lines and 100 ms ticks.
void writePlot(const std::string& path, const std::vector<std::int16_t>& s, int sampleRate) {
  const int w = 900, h = 240, mid = h / 2;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w * h * 4), 250);
  auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  };
  // The floor keeps an empty clip from dividing by zero when the ticks are placed.
  const double seconds = std::max(0.001, static_cast<double>(s.size()) / sampleRate);
  for (int db = -10; db >= -40; db -= 10) {
    // Decibels to pixels from the centre line, where full scale is 116: -20 dB is a tenth of that,
    // so its lines lie 11 pixels above and below.
    int off = static_cast<int>(std::pow(10.0, db / 20.0) * (mid - 4));
    for (int x = 0; x < w; ++x) put(x, mid - off, 215, 220, 230), put(x, mid + off, 215, 220, 230);
  }
  for (double t = 0; t < seconds; t += 0.1)
    for (int y = 0; y < h; ++y) put(static_cast<int>(t / seconds * w), y, 225, 225, 235);
  for (int x = 0; x < w && !s.empty(); ++x) {
    // The samples that fall into this column. A clip with fewer samples than columns would give
    // empty ranges, so b is at least a + 1 and neighbouring columns repeat a sample.
    size_t a = s.size() * static_cast<size_t>(x) / w, b = std::max(a + 1, s.size() * static_cast<size_t>(x + 1) / w);
    int lo = 0, hi = 0;
    for (size_t i = a; i < b && i < s.size(); ++i) lo = std::min<int>(lo, s[i]), hi = std::max<int>(hi, s[i]);
    // Rows count downwards, so the highest sample gives the top row. As lo and hi start at 0, the
    // bar reaches the centre line even where the samples stay on one side of it.
    for (int y = mid - hi * (mid - 4) / 32767; y <= mid - lo * (mid - 4) / 32767; ++y) put(x, y, 40, 90, 200);
  }
  for (int x = 0; x < w; ++x) put(x, mid, 120, 120, 130);
  engine::writePng(path, w, h, rgba);
}

}  // namespace

// Returns 2 for bad arguments, 1 when a clip made no samples or a loop has a seam, and 0
// otherwise, so a script can use it as a check. A failing clip does not stop the ones after it.
int main(int argc, char** argv) {
  std::string assets = app::defaultAssetsDir(), wavDir, pngDir;
  std::vector<std::string> clips, folders;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--folder" && more) folders.emplace_back(argv[++i]);
    else if (a == "--wav" && more) wavDir = argv[++i];
    else if (a == "--png" && more) pngDir = argv[++i];
    else if (a == "--assets" && more) assets = argv[++i];
    else if (!a.empty() && a[0] != '-') clips.push_back(a);
    else {
      std::fprintf(stderr, "usage: %s [CLIP...] [--folder FOLDER] [--wav DIR] [--png DIR] [--assets DIR]\n", argv[0]);
      return 2;
    }
  }
  app::registerAllTypes();
  engine::Resources& res = engine::Resources::global();
  res.setRoot(assets + "/resources");
  for (const std::string& f : folders) {
    std::vector<std::string> found;
    std::error_code ec;
    // With an error code a missing folder gives an empty listing instead of an exception, so it
    // adds no clips. Listing order is unspecified, hence the sort below.
    for (const auto& e : std::filesystem::directory_iterator(res.root() + "/" + f, ec))
      if (e.path().extension() == ".json") found.push_back(f + "/" + e.path().stem().string());
    std::sort(found.begin(), found.end());
    clips.insert(clips.end(), found.begin(), found.end());
  }
  int failures = 0;
  for (const std::string& path : clips) {
    auto* clip = res.load<engine::AudioClip>(path);
    if (!clip || !clip->ensureSamples()) {
      std::printf("%s: not a clip that makes samples\n", path.c_str());
      ++failures;
      continue;
    }
    engine::ClipMeasures m = engine::measureClip(clip->samples(), clip->sampleRate(), clip->channels());
    std::printf("%s: %.3f s, peak %.1f dBFS, %d clipped, attack %.0f ms, -20 dB at %.0f ms, -40 dB at %.0f ms, %.0f%% below 150 Hz\n",
                path.c_str(), clip->lengthSeconds(), m.peakDb, m.clippedSamples, m.attackSeconds * 1e3,
                m.fall20Seconds * 1e3, m.fall40Seconds * 1e3, m.lowShare * 100);
    if (clip->loopCrossfadeSeconds > 0) {
      // The jump from the last sample to the first may be no larger than the steps found nearby,
      // and the level may change by less than 3 dB.
      const bool seamless = m.loopStep <= m.loopStepNearby && std::abs(m.loopLevelDb) < 3;
      std::printf("  loop: end to start steps %.4f (steps nearby up to %.4f), level %+.1f dB across the seam: %s\n",
                  m.loopStep, m.loopStepNearby, m.loopLevelDb, seamless ? "seamless" : "A SEAM");
      if (!seamless) ++failures;
    }
    for (size_t i = 0; i < m.envelopeDb.size(); ++i) {
      // Maps -48..0 dB to 0..50 characters: -24 dB draws 25, and levels outside the range are
      // clamped.
      int bar = std::clamp(static_cast<int>((m.envelopeDb[i] + 48) / 48 * 50), 0, 50);
      std::printf("  %5.0f ms %6.1f dB |%s\n", i * engine::kClipEnvelopeStep * 1e3, m.envelopeDb[i], std::string(static_cast<size_t>(bar), '#').c_str());
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string file = path.substr(path.find_last_of('/') + 1);
    if (!wavDir.empty()) writeWav(wavDir + "/" + file + ".wav", *clip);
    if (!pngDir.empty()) writePlot(pngDir + "/" + file + ".png", clip->samples(), clip->sampleRate());
    if (!pngDir.empty() && clip->loopCrossfadeSeconds > 0 && clip->channels() == 1) {
      // The loop point up close: the clip's last 50 ms followed by its first 50 ms.
      const auto& s = clip->samples();
      // A twentieth of a second, 2205 samples at 44100 Hz, but at most half the clip so that the
      // two stretches never overlap. Being equally long, they put the loop point in the middle of
      // the plot.
      const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(clip->sampleRate() / 20));
      std::vector<std::int16_t> seam(s.end() - static_cast<std::ptrdiff_t>(n), s.end());
      seam.insert(seam.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
      writePlot(pngDir + "/" + file + " seam.png", seam, clip->sampleRate());
    }
  }
  return failures == 0 ? 0 : 1;
}
