#pragma once
// `pileup save print` and `pileup save set key=value ...`: reads and edits the save record through
// the game's own reader and writer, for support and QA.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "pileup" ("save" first, or left out); `dataDir` empty means the
// default data folder. Returns the process exit code: 0 done, 1 the file could not be read or
// written, 2 a bad command.
int runSaveTool(const std::vector<std::string>& args, const std::string& dataDir);
int runSaveTool(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                std::ostream& err);

}  // namespace app
