#pragma once
// Reading scene, template and asset files. Every value is checked; a bad file gives one error that
// names the file, the object path and the field, and nothing of it is used.
//
// A file holds {"objects": [...]}; each object may have "id", "name", "tag", "layer", "active",
// "position", "rotation" (Euler degrees), "scale", "components" and "children". Ids are what
// references inside the file point at.
//
// An object with "template" is a copy of that template's tree, placed here. It sets only what
// differs from the template:
//   {"name": "Taxi", "template": "Cars/Saloon", "position": [4, 0, 0],
//    "components": [{"type": "CarController", "speed": 25}],
//    "children": [{"path": "Body/Roof", "active": false,
//                  "components": [{"type": "MeshRenderer", "enabled": false}]}]}
// - its "components" set fields of the template root's first component of each type (and "enabled");
//   they add no component;
// - its "children" find objects of the copy by "path" (names from the instance's root, "/" between
//   levels) and set their fields the same way; they may nest, each path under the one above, and may
//   give the found object an "id" for references elsewhere in the file;
// - a type or a path that the template does not have is an error.
// Objects nested deeper than kMaxDataDepth levels are refused, and so is a text whose lists and
// objects nest deeper than kMaxJsonDepth.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Template.h"

namespace engine {

class Engine;

inline constexpr int kMaxDataDepth = 256;
inline constexpr int kMaxJsonDepth = 2 * kMaxDataDepth + 16;  // room for the deepest objects' lists

struct DataResult {
  std::string error;  // empty on success
  explicit operator bool() const { return error.empty(); }
};

// Objects of a file ({"objects": [...]}) into a detached template tree.
DataResult readTemplate(const Json& doc, const std::string& fileName, Template& out);
// A data asset ({"type": "SettingsData", ...fields}).
DataResult readAsset(const Json& doc, const std::string& fileName, std::unique_ptr<Asset>& out);
// Parses a file; a missing, unreadable or malformed file is an error naming it.
DataResult parseJsonFile(const std::string& path, Json& out);
DataResult parseJsonText(const std::string& text, const std::string& name, Json& out);

// A scene builder for Engine::addScene that instantiates every root of a scene file. The file is
// read once, into the resource store (Resources::loadSceneFile), and copied at each load.
std::function<bool(Engine&)> sceneFromFile(std::string path);

}  // namespace engine
