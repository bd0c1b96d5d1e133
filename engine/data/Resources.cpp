/*
 * Loads templates, scene files and data assets on first request and serves them from maps
 * afterwards. Templates and assets share one set of paths and one set of failures, so a path
 * marked as failed is neither read nor logged again until forget or clear. Loading recurses when a
 * file names others; the paths in progress are kept aside, which ends a loop of references with an
 * error.
 */
#include "engine/data/Resources.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataFile.h"
#include "engine/data/LayerNames.h"

namespace engine {

namespace {

// A name the file system refuses (too long, a loop of links) is absent, not a fault to throw.
bool fileExists(const std::string& file, std::error_code& ec) {
  ec.clear();
  bool found = std::filesystem::exists(file, ec);
  return found && !ec;
}

}  // namespace

Resources& Resources::global() {
  // Lives to the end of the process and is never torn down: what it holds would otherwise go during
  // static destruction, after registries its components leave as they go.
  static Resources* store = new Resources;
  return *store;
}

void Resources::setRoot(std::string folder) {
  root_ = std::move(folder);
  // Cached entries belong to the old folder, as paths are relative to the root.
  clear();
  // Layer names come first: the files below name layers.
  std::string layers = root_ + "/" + kLayerNamesFile;
  std::error_code ec;
  if (fileExists(layers, ec))
    if (DataResult r = loadLayerNames(layers); !r) log::error(r.error);
}

void Resources::clear() {
  templates_.clear();
  sceneFiles_.clear();
  assets_.clear();
  failed_.clear();
}

// Scene files are kept by file path and stay until clear. Pointers handed out by loadAsset die
// with the erased asset, while a TemplateRef keeps its template alive.
void Resources::forget(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) templates_.erase(it);
  if (auto it = assets_.find(path); it != assets_.end()) assets_.erase(it);
  if (auto it = failed_.find(path); it != failed_.end()) failed_.erase(it);
}

bool isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The `<=` gives "Levels/" a last, empty part, so a trailing slash is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == ".." || part == "." || part.empty()) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::string Resources::fileOf(std::string_view path) const { return root_ + "/" + std::string(path) + ".json"; }

bool Resources::exists(std::string_view path) const {
  if (templates_.count(path) || assets_.count(path)) return true;
  std::error_code ec;
  return isSafeRelativePath(path) && fileExists(fileOf(path), ec);
}

// Marks a path as being loaded so that a file that names itself, directly or not, fails cleanly.
class ResourceLoadGuard {
 public:
  ResourceLoadGuard(Resources& r, std::string_view path) : r_(r), path_(path) {
    fresh_ = r_.loading_.insert(path_).second;
  }
  ~ResourceLoadGuard() {
    // A nested guard for the same path must not erase it: the outer load is still running.
    if (fresh_) r_.loading_.erase(path_);
  }
  bool fresh() const { return fresh_; }

 private:
  Resources& r_;
  std::string path_;
  bool fresh_;
};

TemplateRef Resources::loadTemplate(std::string_view path) {
  // Looked up before failed_, so a template put under a path that failed earlier is still found.
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  if (failed_.count(path)) return nullptr;
  auto failWith = [&](const std::string& why) -> TemplateRef {
    log::error(why);
    failed_.emplace(path);
    return nullptr;
  };
  if (!isSafeRelativePath(path)) return failWith("resource path \"" + std::string(path) + "\" is not allowed");
  ResourceLoadGuard guard(*this, path);
  // If A places B and B places A, the inner request for A ends here; its null fails B, and that
  // fails A.
  if (!guard.fresh()) return failWith(std::string(path) + ": refers to itself");
  std::string file = fileOf(path);
  Json doc;
  DataResult r = parseJsonFile(file, doc);
  if (!r) return failWith(r.error);
  auto t = std::make_shared<Template>(std::string(path));
  r = readTemplate(doc, file, *t);
  if (!r) return failWith(r.error);
  templates_.emplace(std::string(path), t);
  return t;
}

TemplateRef Resources::loadSceneFile(const std::string& file, std::string& error) {
  if (auto it = sceneFiles_.find(file); it != sceneFiles_.end()) return it->second;
  Json doc;
  DataResult r = parseJsonFile(file, doc);
  auto scene = std::make_shared<Template>(file);
  if (r) r = readTemplate(doc, file, *scene);
  if (!r) {
    error = r.error;
    return nullptr;
  }
  sceneFiles_.emplace(file, scene);
  return scene;
}

Asset* Resources::loadAsset(std::string_view path) {
  if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
  if (failed_.count(path) || templates_.count(path)) return nullptr;
  if (!isSafeRelativePath(path)) {
    log::error("resource path \"" + std::string(path) + "\" is not allowed");
    failed_.emplace(path);
    return nullptr;
  }
  std::string file = fileOf(path);
  std::error_code ec;
  // An absent file is not marked as failed, so one created later is found; other file system
  // errors are logged and marked.
  if (!fileExists(file, ec)) {
    if (ec && ec != std::errc::no_such_file_or_directory) {
      log::error(file + ": " + ec.message());
      failed_.emplace(path);
    }
    return nullptr;  // absent: the caller decides
  }
  ResourceLoadGuard guard(*this, path);
  if (!guard.fresh()) {
    // An asset that names itself, directly or through others: refused where the loop closes.
    log::error(file + ": refers to itself");
    // Not marked here: the null becomes an error in the file that asked, and the loads around it
    // mark their own paths.
    return nullptr;
  }
  Json doc;
  DataResult r = parseJsonFile(file, doc);
  // Not marked as failed either, since loadTemplate shares that set and would then refuse a good
  // template.
  if (r && doc.is_object() && doc.contains("objects")) return nullptr;  // a template, not an asset
  std::unique_ptr<Asset> asset;
  if (r) r = readAsset(doc, file, asset);
  if (!r) {
    log::error(r.error);
    failed_.emplace(path);
    return nullptr;
  }
  // Taken before the move; the address stays valid as the map owns the asset through a pointer.
  Asset* raw = asset.get();
  assets_.emplace(std::string(path), std::move(asset));
  return raw;
}

std::unique_ptr<Asset> Resources::createInstance(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::global().find(typeName);
  if (!info || !info->makeAsset) {
    log::error("no data-asset type named " + std::string(typeName));
    return nullptr;
  }
  return info->makeAsset();
}

// Replaces what the path held, so earlier pointers to the old asset become invalid.
void Resources::put(std::string path, std::unique_ptr<Asset> asset) { assets_[std::move(path)] = std::move(asset); }
void Resources::put(std::string path, TemplateRef tmpl) { templates_[std::move(path)] = std::move(tmpl); }

}  // namespace engine
