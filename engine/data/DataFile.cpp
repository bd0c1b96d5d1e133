/*
 * Turns JSON text into values, and values into template trees and data assets. A tree is built in
 * two passes: the first creates the objects and components and collects ids, the second reads
 * component fields, so a reference may point at an object that comes later in the file. Faults
 * inside the loader travel as exceptions carrying the object path and leave readTemplate as one
 * DataResult. Assets go through the same field reading, with the loader serving only to resolve
 * what their fields name.
 */
#include "engine/data/DataFile.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/TreeCopy.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SaveFormatFile.h"

namespace engine {
namespace {

// "path" is missing here and "template" from the list below, which is why checkKeys has a message
// of its own for each.
constexpr const char* kObjectKeys[] = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                       "scale", "components", "children", "template"};
// What a placed template's "children" entry may set on the object it finds.
constexpr const char* kOverrideKeys[] = {"path", "id", "name", "tag", "layer", "active", "position",
                                         "rotation", "scale", "components", "children"};
constexpr const char* kComponentKeys[] = {"type", "enabled"};
// Data files are written by hand; a bigger one is a mistake or an attack.
constexpr std::size_t kMaxDataFileBytes = 64u << 20;

// An error on its way out, with the object path it happened under.
struct LoadFailure {
  std::string where;
  std::string message;
};

bool isOneOf(const std::string& key, std::span<const char* const> keys) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// One loader serves one document: ids and pending fields gather here during the first pass, and
// the Json must outlive run because pending entries point into it.
class FileLoader final : public LoadContext {
 public:
  FileLoader(std::string fileName, Template& out) : fileName_(std::move(fileName)), out_(out) {}

  // Ids are complete only once every tree exists, so component fields may ask for them but the
  // first pass must not. For readAsset no tree is built and each lookup gives null.
  SceneObject* objectById(std::int64_t id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
  // Throws instead of returning null, so that the caller's catch can add the name of the field
  // that asked.
  TemplateRef loadTemplate(const std::string& path) override {
    TemplateRef t = Resources::global().loadTemplate(path);
    if (!t) throw DataError("template \"" + path + "\" could not be loaded");
    return t;
  }
  Asset* loadAsset(const std::string& path) override {
    Asset* a = Resources::global().loadAsset(path);
    if (!a) throw DataError("asset \"" + path + "\" could not be loaded");
    return a;
  }

  void run(const Json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw LoadFailure{"", "expected an object with a list \"objects\""};
    const Json& objects = doc["objects"];
    // Roots are level 1, so with a limit of 256 a chain of 256 objects loads and the 257th is
    // refused.
    for (size_t i = 0; i < objects.size(); ++i)
      createTree(objects[i], nullptr, "objects[" + std::to_string(i) + "]", 1);
    for (auto& p : pending_) readComponentFields(p);
  }

 private:
  struct PendingFields {
    Component* component;
    const Json* json;
    std::string where;
  };

  [[noreturn]] void fail(const std::string& where, const std::string& message) {
    throw LoadFailure{where, message};
  }

  template <class T>
  void readValue(const Json& obj, const char* key, T& out, const std::string& where) {
    try {
      FieldCodec<T>::read(obj[key], out, *this);
    } catch (const DataError& e) {
      fail(where, std::string("field ") + key + ": " + e.what());
    }
  }

  void checkDepth(int depth, const std::string& where) {
    if (depth > kMaxDataDepth) fail(where, "objects nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
  }

  void checkKeys(const Json& j, std::span<const char* const> keys, const std::string& here) {
    for (const auto& [key, value] : j.items()) {
      if (isOneOf(key, keys)) continue;
      if (key == "path") fail(here, "field path: only the children of a placed template are found by path");
      if (key == "template") fail(here, "field template: an object found by path cannot become another template");
      fail(here, "unknown field " + key);
    }
  }

  std::string nameOf(const Json& j, const std::string& where, const std::string& fallback) {
    if (!j.contains("name")) return fallback;
    if (!j["name"].is_string()) fail(where, "field name: expected a text, got " + describeJson(j["name"]));
    return j["name"].get<std::string>();
  }

  void createTree(const Json& j, Transform* parent, const std::string& where, int depth) {
    checkDepth(depth, where);
    if (!j.is_object()) fail(where, "expected an object, got " + describeJson(j));
    std::string name = nameOf(j, where, "Object");
    // Paths grow by name as the tree deepens, giving "objects[0] (Taxi)/children[1] (Wheel)" for a
    // nested object.
    std::string here = where + " (" + name + ")";
    checkKeys(j, kObjectKeys, here);

    bool placed = j.contains("template");
    SceneObject* o = nullptr;
    if (placed) {
      if (!j["template"].is_string()) fail(here, "field template: expected a resource path");
      std::string path = j["template"].get<std::string>();
      // Asks the store directly: the loadTemplate above throws DataError, which nothing on this
      // route would catch. The call may run another loader for that file, with its own ids, so ids
      // inside a template never clash with ids here.
      TemplateRef t = Resources::global().loadTemplate(path);
      if (!t || !t->root()) fail(here, "template \"" + path + "\" could not be loaded");
      TreeCopy tree([this](std::string n, Transform* p) -> SceneObject& { return out_.createObject(std::move(n), p); });
      o = &tree.add(*t->root(), parent, path);
      // The copy gets all the template's values before readObject runs, and this file's component
      // fields come later still, in the second pass, so the placing entry has the last word.
      tree.copyFields();
      tree.restoreActive();
      if (j.contains("name")) o->setName(name);
    } else {
      o = &out_.createObject(name, parent);
    }
    readObject(*o, j, here, placed, depth);
  }

  // The fields of an object that both a new object and one found in a placed template may set.
  // On a placed template, components and children set what the copy already has.
  void readObject(SceneObject& o, const Json& j, const std::string& here, bool placed, int depth) {
    if (j.contains("id")) {
      if (!j["id"].is_number_integer()) fail(here, "field id: expected a whole number");
      auto id = j["id"].get<std::int64_t>();
      if (!ids_.emplace(id, &o).second) fail(here, "id " + std::to_string(id) + " is used twice");
    }
    if (j.contains("tag")) {
      std::string tag;
      readValue(j, "tag", tag, here);
      o.setTag(tag);
    }
    if (j.contains("layer")) {
      try {
        o.setLayer(readLayer(j["layer"]));
      } catch (const DataError& e) {
        fail(here, std::string("field layer: ") + e.what());
      }
    }
    if (j.contains("active")) {
      bool active = true;
      readValue(j, "active", active, here);
      // For a placed template this comes after restoreActive, so it overrides the flag copied from
      // the template.
      o.setActive(active);
    }
    if (j.contains("position")) {
      glm::vec3 p{0};
      readValue(j, "position", p, here);
      o.transform().setLocalPosition(p);
    }
    if (j.contains("rotation")) {
      glm::quat q{1, 0, 0, 0};
      readValue(j, "rotation", q, here);
      o.transform().setLocalRotation(q);
    }
    if (j.contains("scale")) {
      glm::vec3 s{1};
      readValue(j, "scale", s, here);
      o.transform().setLocalScale(s);
    }
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) fail(here, "field components: expected a list");
      for (size_t i = 0; i < comps.size(); ++i) {
        std::string where = here + ": components[" + std::to_string(i) + "]";
        if (placed) setComponent(o, comps[i], where);
        else addComponent(o, comps[i], where);
      }
    }
    if (j.contains("children")) {
      const Json& children = j["children"];
      if (!children.is_array()) fail(here, "field children: expected a list");
      for (size_t i = 0; i < children.size(); ++i) {
        std::string where = here + "/children[" + std::to_string(i) + "]";
        // The flag passes down, so entries under a placed template set what is there and create
        // nothing. Depth counts nested entries, not the levels a path crosses: "Body/Wheel" adds
        // one.
        if (placed) setChild(o, children[i], where, depth + 1);
        else createTree(children[i], &o.transform(), where, depth + 1);
      }
    }
  }

  // The result refers to the registry's own record, which lets setComponent compare by address.
  const TypeInfo& componentType(const Json& c, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      fail(where, "expected an object with a \"type\"");
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (!info || !info->makeComponent) fail(where, "unknown component type " + type);
    return *info;
  }

  void readEnabled(Component& comp, const Json& c, const std::string& where) {
    // Absent means unchanged: a new component keeps its constructor's flag, a placed one the
    // template's.
    if (!c.contains("enabled")) return;
    if (!c["enabled"].is_boolean()) fail(where, "field enabled: expected true or false");
    comp.setEnabled(c["enabled"].get<bool>());
  }

  void addComponent(SceneObject& o, const Json& c, const std::string& where) {
    const TypeInfo& info = componentType(c, where);
    auto comp = info.makeComponent();
    readEnabled(*comp, c, where + " " + info.name);
    Component& placed = o.addComponent(std::move(comp));
    pending_.push_back({&placed, &c, where + " " + info.name});
  }

  // A placed template's component: the first of that type on the object.
  void setComponent(SceneObject& o, const Json& c, const std::string& where) {
    const TypeInfo& info = componentType(c, where);
    Component* found = nullptr;
    // Matches the exact class, as findFor goes by typeid: a component derived from the named type
    // is passed over. Of several with the same type only the first can be reached.
    for (const auto& comp : o.components())
      if (TypeRegistry::global().findFor(*comp) == &info) {
        found = comp.get();
        break;
      }
    if (!found) fail(where, "the template has no " + info.name + " on " + o.name() + " to set");
    readEnabled(*found, c, where + " " + info.name);
    pending_.push_back({found, &c, where + " " + info.name});
  }

  // A placed template's inner object, found by its path below `from`.
  void setChild(SceneObject& from, const Json& j, const std::string& where, int depth) {
    checkDepth(depth, where);
    if (!j.is_object()) fail(where, "expected an object, got " + describeJson(j));
    if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
      fail(where, "field path: expected the path of an object inside the template (\"Body/Wheel\")");
    std::string path = j["path"].get<std::string>();
    std::string here = where + " (" + path + ")";
    checkKeys(j, kOverrideKeys, here);
    SceneObject* o = findByPath(from, path);
    if (!o) fail(here, "field path: the template has no object \"" + path + "\" under " + from.name());
    // Takes effect at once: if "Body" is renamed "Shell", later entries must look for
    // "Shell/Wheel".
    if (j.contains("name")) o->setName(nameOf(j, here, o->name()));
    readObject(*o, j, here, true, depth);
  }

  // Walks one name per level. For "Body/Wheel" the slash is at 4, so "Body" is matched first, then
  // the rest from 5. Among siblings with equal names the first wins, with no return to the others
  // if the next part is missing below it.
  static SceneObject* findByPath(SceneObject& from, const std::string& path) {
    SceneObject* at = &from;
    size_t start = 0;
    // The `<=` lets "Body/" run a last round with an empty part, so it does not pass as "Body".
    while (at && start <= path.size()) {
      size_t end = path.find('/', start);
      std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      SceneObject* next = nullptr;
      for (Transform* child : at->transform().children())
        if (child->object().name() == part) {
          next = &child->object();
          break;
        }
      at = next;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return at;
  }

  void readComponentFields(const PendingFields& p) {
    const TypeInfo* info = TypeRegistry::global().findFor(*p.component);
    try {
      readFields(*info->fields, p.component, *p.json, *this, kComponentKeys);
    } catch (const DataError& e) {
      fail(p.where, "field " + e.path() + ": " + e.what());
    }
  }

  std::string fileName_;
  Template& out_;
  std::unordered_map<std::int64_t, SceneObject*> ids_;
  std::vector<PendingFields> pending_;
};

// A full message reads "cars.json: objects[0] (Taxi): components[0] CarController: field speed:
// ...".
std::string formatError(const std::string& file, const LoadFailure& f) {
  return f.where.empty() ? file + ": " + f.message : file + ": " + f.where + ": " + f.message;
}

}  // namespace

namespace {
// The deepest nesting of lists and objects in a JSON text (strings and comments skipped), so that
// no reader, printer or copy of the parsed value recurses without bound.
int jsonDepth(const std::string& text, int stopAt) {
  int depth = 0, deepest = 0;
  // Stops as soon as the limit is passed, so a result above stopAt says only "too deep", not how
  // deep.
  for (size_t i = 0; i < text.size() && deepest <= stopAt; ++i) {
    char c = text[i];
    if (c == '"') {
      // Skipping the character after a backslash keeps an escaped quote from ending the string
      // early, which would count brackets in the text that follows.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      // Lands on the closing slash, and the loop's own step moves past it; an unclosed comment
      // ends the scan.
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      // May fall below zero on a stray closer; the parser then refuses the text at that point.
      --depth;
    }
  }
  return deepest;
}
}  // namespace

DataResult parseJsonText(const std::string& text, const std::string& name, Json& out) {
  // Runs before the parse, on the raw text, as a deep value must not be built at all. The limit is
  // 2 * 256 + 16 = 528: each object level costs two, its own braces and its "children" list.
  if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    out = Json();
    return {name + ": values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  }
  // Every failure (a syntax fault, a number too large for a double) is an exception here, with the
  // position of the fault; a good file throws nothing.
  try {
    // The last two arguments turn on exceptions and allow comments, which is why jsonDepth skips
    // comments too.
    out = Json::parse(text, nullptr, true, true);
  } catch (const Json::exception& e) {
    out = Json();
    return {name + ": not valid JSON: " + e.what()};
  }
  return {};
}

DataResult parseJsonFile(const std::string& path, Json& out) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!readSmallFile(path, kMaxDataFileBytes, bytes, error)) return {error};
  return parseJsonText(std::string(bytes.begin(), bytes.end()), path, out);
}

// After an error the template may hold part of the tree, so callers must drop it, as Resources
// does.
DataResult readTemplate(const Json& doc, const std::string& fileName, Template& out) {
  FileLoader loader(fileName, out);
  try {
    loader.run(doc);
  } catch (const LoadFailure& f) {
    return {formatError(fileName, f)};
  }
  return {};
}

DataResult readAsset(const Json& doc, const std::string& fileName, std::unique_ptr<Asset>& out) {
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
    return {fileName + ": expected an object with a \"type\""};
  std::string type = doc["type"].get<std::string>();
  const TypeInfo* info = TypeRegistry::global().find(type);
  if (!info || !info->makeAsset) return {fileName + ": unknown asset type " + type};
  auto asset = info->makeAsset();
  Template scratch;
  FileLoader ctx(fileName, scratch);
  static constexpr const char* kAssetKeys[] = {"type"};
  try {
    readFields(*info->fields, asset.get(), doc, ctx, kAssetKeys);
  } catch (const DataError& e) {
    return {fileName + ": " + type + ": field " + e.path() + ": " + e.what()};
  }
  out = std::move(asset);
  return {};
}

std::function<bool(Engine&)> sceneFromFile(std::string path) {
  // Captures the path by value because the builder is run later, possibly many times. The first
  // good read stays in the store, while a failed one is tried afresh on the next call.
  return [path](Engine& engine) {
    std::string error;
    TemplateRef scene = Resources::global().loadSceneFile(path, error);
    if (!scene) {
      log::error(error);
      return false;
    }
    engine.instantiateAll(*scene);
    return true;
  };
}

}  // namespace engine
