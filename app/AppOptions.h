#pragma once
// Command-line options of the pileup executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  bool demo = false;               // open the renderer's demo street instead of the game
  bool autoplay = false;           // the bot plays, through the same input as a person
  std::optional<std::int32_t> level;  // start at this level number (1 = the first), via the save record
  std::string scene;               // the scene to start in: a build index, a build scene or a scene file's name
  int firstScene = 0;              // the build index the run opens, resolved from `scene` by main
  int fps = 60;
  std::optional<long> frames;      // stop after this many frames
  std::optional<double> seconds;   // or after this much game time
  std::uint64_t seed = 1;
  std::string inputFile;           // JSON lines of scripted input
  std::string traceFile;
  bool checkInvariants = false;    // headless: check the game's invariants after every frame
  bool traceClock = false;         // each trace line also gets "wall", ms since the process started
  std::string dataDir;             // where the save file lives; empty: the platform's folder
  std::string assetsDir;           // empty: the built-in default
  std::string screenshotFile;      // window build: write frame `frames` there and exit
  std::string safeArea;            // "x,y,w,h" to simulate a notched phone
  int width = 720;
  int height = 1280;
  std::vector<std::string> command;  // a tool command ("save print", ...) instead of the game
};

// Parses argv; on a bad option writes the reason to `error` and returns nullopt.
std::optional<AppOptions> parseOptions(int argc, char** argv, std::string& error);
std::string usageText();

}  // namespace app
