#include "engine/data/DataFile.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Resources.h"

namespace engine {
namespace {

constexpr const char* kObjectKeys[] = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                       "scale", "components", "children", "template"};
constexpr const char* kComponentKeys[] = {"type", "enabled"};

// An error on its way out, with the object path it happened under.
struct LoadFailure {
  std::string where;
  std::string message;
};

class FileLoader final : public LoadContext {
 public:
  FileLoader(std::string fileName, Template& out) : fileName_(std::move(fileName)), out_(out) {}

  SceneObject* objectById(std::int64_t id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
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
    for (size_t i = 0; i < objects.size(); ++i)
      createTree(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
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

  void createTree(const Json& j, Transform* parent, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object, got " + describeJson(j));
    std::string name = j.value("name", std::string("Object"));
    if (j.contains("name") && !j["name"].is_string()) fail(where, "field name: expected a text");
    std::string here = where + " (" + name + ")";
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : kObjectKeys) known = known || key == k;
      if (!known) fail(here, "unknown field " + key);
    }

    SceneObject* o = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) fail(here, "field template: expected a resource path");
      TemplateRef t = Resources::global().loadTemplate(j["template"].get<std::string>());
      if (!t || !t->root()) fail(here, "template \"" + j["template"].get<std::string>() + "\" could not be loaded");
      o = &copyTree(*t->root(), parent);
      if (j.contains("name")) o->setName(name);
      if (j.contains("components") || j.contains("children"))
        fail(here, "a template instance takes no components or children of its own");
    } else {
      o = &out_.createObject(name, parent);
    }

    if (j.contains("id")) {
      if (!j["id"].is_number_integer()) fail(here, "field id: expected a whole number");
      auto id = j["id"].get<std::int64_t>();
      if (!ids_.emplace(id, o).second) fail(here, "id " + std::to_string(id) + " is used twice");
    }
    if (j.contains("tag")) {
      std::string tag;
      readValue(j, "tag", tag, here);
      o->setTag(tag);
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      int layer = -1;
      if (l.is_number_integer()) layer = l.get<int>();
      else if (l.is_string()) layer = Layers::fromName(l.get<std::string>());
      if (layer < 0 || layer >= Layers::kCount) fail(here, "field layer: no layer " + describeJson(l));
      o->setLayer(layer);
    }
    if (j.contains("active")) {
      bool active = true;
      readValue(j, "active", active, here);
      o->setActive(active);
    }
    if (j.contains("position")) {
      glm::vec3 p{0};
      readValue(j, "position", p, here);
      o->transform().setLocalPosition(p);
    }
    if (j.contains("rotation")) {
      glm::quat q{1, 0, 0, 0};
      readValue(j, "rotation", q, here);
      o->transform().setLocalRotation(q);
    }
    if (j.contains("scale")) {
      glm::vec3 s{1};
      readValue(j, "scale", s, here);
      o->transform().setLocalScale(s);
    }
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) fail(here, "field components: expected a list");
      for (size_t i = 0; i < comps.size(); ++i) addComponent(*o, comps[i], here + ": components[" + std::to_string(i) + "]");
    }
    if (j.contains("children")) {
      const Json& children = j["children"];
      if (!children.is_array()) fail(here, "field children: expected a list");
      for (size_t i = 0; i < children.size(); ++i)
        createTree(children[i], &o->transform(), here + "/children[" + std::to_string(i) + "]");
    }
  }

  void addComponent(SceneObject& o, const Json& c, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      fail(where, "expected an object with a \"type\"");
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (!info || !info->makeComponent) fail(where, "unknown component type " + type);
    auto comp = info->makeComponent();
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) fail(where + " " + type, "field enabled: expected true or false");
      comp->setEnabled(c["enabled"].get<bool>());
    }
    Component& placed = o.addComponent(std::move(comp));
    pending_.push_back({&placed, &c, where + " " + type});
  }

  void readComponentFields(const PendingFields& p) {
    const TypeInfo* info = TypeRegistry::global().findFor(*p.component);
    try {
      readFields(*info->fields, p.component, *p.json, *this, kComponentKeys);
    } catch (const DataError& e) {
      fail(p.where, "field " + e.path() + ": " + e.what());
    }
  }

  // Copies a template's tree into this file's tree; references inside it are remapped.
  SceneObject& copyTree(const SceneObject& root, Transform* parent) {
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> comps;
    SceneObject& top = copyObjects(root, parent, ctx, comps);
    for (auto& [from, to] : comps) copyFields(*TypeRegistry::global().findFor(*from)->fields, from, to, ctx);
    return top;
  }

  SceneObject& copyObjects(const SceneObject& from, Transform* parent, CloneContext& ctx,
                           std::vector<std::pair<const Component*, Component*>>& comps) {
    SceneObject& to = out_.createObject(from.name(), parent);
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.setActive(from.activeSelf());
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    ctx.objects[&from] = &to;
    for (const auto& c : from.components()) {
      auto copy = TypeRegistry::global().findFor(*c)->makeComponent();
      copy->setEnabled(c->enabled());
      Component& placed = to.addComponent(std::move(copy));
      ctx.components[c.get()] = &placed;
      comps.emplace_back(c.get(), &placed);
    }
    for (Transform* child : from.transform().children()) copyObjects(child->object(), &to.transform(), ctx, comps);
    return to;
  }

  std::string fileName_;
  Template& out_;
  std::unordered_map<std::int64_t, SceneObject*> ids_;
  std::vector<PendingFields> pending_;
};

std::string formatError(const std::string& file, const LoadFailure& f) {
  return f.where.empty() ? file + ": " + f.message : file + ": " + f.where + ": " + f.message;
}

}  // namespace

DataResult parseJsonFile(const std::string& path, Json& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {path + ": cannot open the file"};
  std::stringstream buffer;
  buffer << in.rdbuf();
  out = Json::parse(buffer.str(), nullptr, false, true);
  if (out.is_discarded()) {
    // Parse again with exceptions for the position of the fault.
    try {
      Json again = Json::parse(buffer.str(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
      return {path + ": not valid JSON: " + e.what()};
    }
    return {path + ": not valid JSON"};
  }
  return {};
}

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
  return [path](Engine& engine) {
    Json doc;
    DataResult r = parseJsonFile(path, doc);
    Template scene(path);
    if (r) r = readTemplate(doc, path, scene);
    if (!r) {
      log::error(r.error);
      return false;
    }
    engine.instantiateAll(scene);
    return true;
  };
}

}  // namespace engine
