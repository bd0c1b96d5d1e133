// pileup: the game in a window, the headless runner, and the save tool.
#include <cstdio>

#include "app/AppOptions.h"
#include "app/RunGame.h"
#include "app/SaveTool.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = app::parseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "pileup: %s\n\n%s", error.c_str(), app::usageText().c_str());
    return 2;
  }
  if (!options->command.empty() && options->command.front() == "help") {
    std::printf("%s", app::usageText().c_str());
    return 0;
  }
  if (!options->command.empty()) return app::runSaveTool(options->command, options->dataDir);
  return app::runGame(*options);
}
