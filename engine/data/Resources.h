#pragma once
// The resource store: templates and data assets under one folder, by path without extension.
// "Levels/Level 3" is <root>/Levels/Level 3.json. Loaded once, then shared.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Template.h"

namespace engine {

// True for a path below a folder: relative, "/"-separated, no empty, "." or ".." parts, no "\\".
bool isSafeRelativePath(std::string_view path);

class Resources {
 public:
  static Resources& global();

  // A root may name the game's layers in Layers.json; they are read here, before any file that uses them.
  void setRoot(std::string folder);
  static constexpr const char* kLayerNamesFile = "Layers.json";
  const std::string& root() const { return root_; }
  // Drops every cached resource (tests; a new root), or one path's (a file changed on disk).
  void clear();
  void forget(std::string_view path);

  // A template, or null with the reason logged (missing file, malformed data, not a template).
  TemplateRef loadTemplate(std::string_view path);
  // A data asset owned by the store, or null with the reason logged. A file that holds no asset
  // (a template, say) gives null without an error, as a lookup of another type would.
  Asset* loadAsset(std::string_view path);
  template <class T>
  T* load(std::string_view path) {
    return dynamic_cast<T*>(loadAsset(path));
  }
  bool exists(std::string_view path) const;
  // A scene file, by its file path, read as a template and kept with the templates, so that reading
  // it ahead of its load leaves the load only the copying. Null, with the reason in `error`, when
  // it cannot be read; a failure is neither logged nor kept (the load reports it).
  TemplateRef loadSceneFile(const std::string& file, std::string& error);
  // Every data asset of a type that the store holds now.
  template <class T>
  std::vector<T*> loadedAssets() const {
    std::vector<T*> found;
    for (const auto& [path, asset] : assets_)
      if (auto* a = dynamic_cast<T*>(asset.get())) found.push_back(a);
    return found;
  }

  // A fresh instance of a registered data-asset type, with its constructor defaults; owned by the caller.
  static std::unique_ptr<Asset> createInstance(std::string_view typeName);

  // Keeps an asset built in code under a path (tests, defaults).
  void put(std::string path, std::unique_ptr<Asset> asset);
  void put(std::string path, TemplateRef tmpl);

 private:
  std::string fileOf(std::string_view path) const;
  std::string root_ = "assets/resources";
  std::map<std::string, TemplateRef, std::less<>> templates_;
  std::map<std::string, TemplateRef, std::less<>> sceneFiles_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  std::set<std::string, std::less<>> failed_;   // reported once
  std::set<std::string, std::less<>> loading_;  // cycle guard
  friend class ResourceLoadGuard;
};

}  // namespace engine
