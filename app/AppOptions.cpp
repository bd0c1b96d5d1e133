/*
 * Holds the help text and turns argv into an AppOptions value. The first word picks one of two
 * paths: after "save" the words are collected for a tool command, otherwise the options are read
 * from left to right. The first bad option ends the parse with a reason and no result, so a caller
 * never sees half-read options. Numbers are checked here, while names, paths and the safe area are
 * kept as text.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

// Accepts the text just when the whole of it is one number that fits T. "12" passes; "12x" fails
// because the parse stops at the x, an empty text fails because there are no digits, and a value
// too large for T comes back as an error code.
template <class T>
bool parseNumber(const char* text, T& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end;
}

// strtod also reads "inf" and "nan" and turns "1e400" into infinity, so the finite test has to
// refuse them. `end != text` catches an empty text, where nothing was read.
bool parseDouble(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text && std::isfinite(out);
}

// A year of game time: far beyond any run, and its frame count fits at any frame rate.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;

}  // namespace

// The defaults quoted here (60 frames per second, seed 1, 720x1280) are written by hand and repeat
// the initial values in AppOptions; change both together.
std::string usageText() {
  return "usage: pileup [options]\n"
         "       pileup save print [--data-dir DIR]\n"
         "       pileup save set level=N [coins=N levelStarts=N privacyPolicyAccepted=true|false] [--data-dir DIR]\n"
         "\n"
         "options:\n"
         "  --headless          run without window, GPU or audio, on a synthetic clock\n"
         "  --demo              show the renderer's demo street instead of the game\n"
         "  --autoplay          the bot plays level after level through the joystick and the panels' buttons\n"
         "  --level N           start at level N (1 is the first): sets the save record in the data folder\n"
         "  --scene NAME|INDEX  start in another scene than the boot scene: a build index (1: the game),\n"
         "                      a build scene (game) or a scene file of assets/scenes by name (mover)\n"
         "  --fps N             frames per second of the synthetic clock (default 60)\n"
         "  --frames N          stop after N frames\n"
         "  --seconds S         stop after S seconds\n"
         "  --seed N            seed of the random generator (default 1)\n"
         "  --input FILE        scripted input, JSON lines: {\"frame\": 12, \"stick\": [x, y]},\n"
         "                      {\"frame\": 40, \"release\": true}, {\"frame\": 50, \"tap\": [x, y]},\n"
         "                      {\"frame\": 60, \"key\": \"escape\"}\n"
         "  --trace FILE        write the game's event trace (JSON lines)\n"
         "  --check-invariants  headless: after every frame check the lanes' car pools and the objects'\n"
         "                      states; the first fault ends the run with exit code 3\n"
         "  --trace-clock       add \"wall\" to each trace line: milliseconds since the process started;\n"
         "                      the window build then also traces \"frame_drawn\" for its first, black frame\n"
         "                      (scene null) and for each scene's first frame\n"
         "  --data-dir DIR      folder of the save file (default: the user's data folder)\n"
         "  --assets DIR        folder of the game's assets\n"
         "  --screenshot FILE   window build: write frame --frames N as a PNG and exit\n"
         "  --safe-area X,Y,W,H simulate a notched phone's safe area (pixels)\n"
         "  --size WxH          window size (default 720x1280)\n"
         "  --help              this text\n";
}

std::optional<AppOptions> parseOptions(int argc, char** argv, std::string& error) {
  AppOptions o;
  int i = 1;
  // "save" counts as a tool command just as the first word. The loop starts on that word, so it
  // stays in the command: "save set level=5 --data-dir d" gives the command save, set, level=5 and
  // the data folder d.
  if (argc > 1 && std::strcmp(argv[1], "save") == 0) {
    // Tool commands keep their own words; only --data-dir is taken out here.
    for (; i < argc; ++i) {
      if (std::strcmp(argv[i], "--data-dir") == 0) {
        if (i + 1 >= argc) {
          error = "--data-dir needs a folder";
          return std::nullopt;
        }
        o.dataDir = argv[++i];
      } else {
        o.command.emplace_back(argv[i]);
      }
    }
    return o;
  }
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next word, whatever it looks like, as the current option's value. It moves the
    // loop's own `i`, so the loop then goes on behind the value. At the end of argv it writes the
    // reason and returns null.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      // Returns at once, so words after --help are not read and cannot cause an error.
      o.command = {"help"};
      return o;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check-invariants") {
      o.checkInvariants = true;
    } else if (arg == "--trace-clock") {
      o.traceClock = true;
    } else if (arg == "--demo") {
      o.demo = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--level") {
      const char* v = value("a number");
      std::int32_t n = 0;
      if (!v || !parseNumber(v, n) || n < 1) {
        // A missing value has already put its reason in `error`; the test keeps this message from
        // replacing it. It relies on the caller passing an empty string, as do the same tests
        // below.
        if (error.empty()) error = "--level takes a level number from 1 to 2147483647";
        return std::nullopt;
      }
      o.level = n;
    } else if (arg == "--fps") {
      const char* v = value("a number");
      if (!v || !parseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000) {
        if (error.empty()) error = "--fps takes a whole number from 1 to 1000";
        return std::nullopt;
      }
    } else if (arg == "--frames") {
      const char* v = value("a number");
      // Zero is accepted and is not the same as leaving the option out, which keeps `frames`
      // unset.
      long n = 0;
      if (!v || !parseNumber(v, n) || n < 0) {
        if (error.empty()) error = "--frames takes a whole number of 0 or more";
        return std::nullopt;
      }
      o.frames = n;
    } else if (arg == "--seconds") {
      const char* v = value("a number");
      double s = 0;
      // parseDouble has already refused NaN, which would slip through both comparisons.
      if (!v || !parseDouble(v, s) || s < 0 || s > kMaxSeconds) {
        if (error.empty()) error = "--seconds takes a number from 0 to 31536000 (a year)";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (arg == "--seed") {
      const char* v = value("a number");
      // The seed is unsigned, so a minus sign fails the parse and no range test is needed.
      if (!v || !parseNumber(v, o.seed)) {
        if (error.empty()) error = "--seed takes a whole number";
        return std::nullopt;
      }
    } else if (arg == "--input" || arg == "--trace" || arg == "--data-dir" || arg == "--assets" ||
               arg == "--screenshot" || arg == "--safe-area" || arg == "--scene") {
      const char* v = value("a value");
      if (!v) return std::nullopt;
      // An empty scene has to be refused here, because addStartScene reads an empty name as "start
      // in the boot scene".
      if (arg == "--scene" && *v == '\0') {
        error = "--scene needs a scene's name or build index";
        return std::nullopt;
      }
      if (arg == "--input") o.inputFile = v;
      else if (arg == "--trace") o.traceFile = v;
      else if (arg == "--data-dir") o.dataDir = v;
      else if (arg == "--assets") o.assetsDir = v;
      else if (arg == "--screenshot") o.screenshotFile = v;
      else if (arg == "--scene") o.scene = v;
      else o.safeArea = v;
    } else if (arg == "--size") {
      const char* v = value("WxH");
      if (!v) return std::nullopt;
      std::string s = v;
      // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails since "600x2"
      // is not a whole number.
      size_t x = s.find('x');
      if (x == std::string::npos || !parseNumber(s.substr(0, x).c_str(), o.width) ||
          !parseNumber(s.substr(x + 1).c_str(), o.height) || o.width < 64 || o.height < 64) {
        error = "--size takes WIDTHxHEIGHT, each at least 64";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
