#pragma once
// Reading scene, template and asset files. Every value is checked; a bad file gives one error that
// names the file, the object path and the field, and nothing of it is used.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Template.h"

namespace engine {

class Engine;

struct DataResult {
  std::string error;  // empty on success
  explicit operator bool() const { return error.empty(); }
};

// Objects of a file ({"objects": [...]}) into a detached template tree.
DataResult readTemplate(const Json& doc, const std::string& fileName, Template& out);
// A data asset ({"type": "SettingsData", ...fields}).
DataResult readAsset(const Json& doc, const std::string& fileName, std::unique_ptr<Asset>& out);
// Parses a file; a missing or malformed file is an error naming it.
DataResult parseJsonFile(const std::string& path, Json& out);

// A scene builder for Engine::addScene that instantiates every root of a scene file.
std::function<bool(Engine&)> sceneFromFile(std::string path);

}  // namespace engine
