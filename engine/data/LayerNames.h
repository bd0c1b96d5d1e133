#pragma once
// The game's layer names, kept in one data file beside the resources:
//   {"layers": {"Ground": 8, "Car": 9}}
// A file with any bad entry changes no name.
#include <string>

#include "engine/data/DataFile.h"

namespace engine {

DataResult readLayerNames(const Json& doc, const std::string& fileName);
DataResult loadLayerNames(const std::string& file);

}  // namespace engine
