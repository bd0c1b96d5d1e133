/*
 * Reads names for layers in two steps: every entry is checked and gathered in a map first, and
 * Layers is changed only after the last one has passed.
 */
#include "engine/data/LayerNames.h"

#include <map>

#include "engine/core/Layers.h"

namespace engine {

DataResult readLayerNames(const Json& doc, const std::string& fileName) {
  if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object())
    return {fileName + ": expected an object with an object \"layers\" of names and numbers"};
  for (const auto& [key, value] : doc.items())
    if (key != "layers") return {fileName + ": unknown field " + key};
  std::map<int, std::string> named;
  for (const auto& [name, number] : doc["layers"].items()) {
    std::string where = fileName + ": layers." + name + ": ";
    if (name.empty()) return {fileName + ": layers: a layer name is empty"};
    // Compared as 64 bits, before the narrowing below, where 4294967296 would turn into layer 0.
    if (!number.is_number_integer() || number.get<std::int64_t>() < 0 || number.get<std::int64_t>() >= Layers::kCount)
      return {where + "expected a layer number from 0 to " + std::to_string(Layers::kCount - 1) + ", got " +
              describeJson(number)};
    int layer = static_cast<int>(number.get<std::int64_t>());
    // emplace keeps the earlier entry, so the message can show the name already taken by this
    // layer.
    if (!named.emplace(layer, name).second)
      return {where + "layer " + std::to_string(layer) + " is named twice (" + named[layer] + ")"};
    // A name already on the same layer passes, so reading a file twice is no error.
    int existing = Layers::fromName(name);
    if (existing >= 0 && existing != layer)
      return {where + "the name is already layer " + std::to_string(existing)};
  }
  for (auto& [layer, name] : named) Layers::setName(layer, name);
  return {};
}

DataResult loadLayerNames(const std::string& file) {
  Json doc;
  DataResult r = parseJsonFile(file, doc);
  return r ? readLayerNames(doc, file) : r;
}

}  // namespace engine
