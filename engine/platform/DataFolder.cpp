/*
 * Keeps named files either on disk under folder_ or, when folder_ is empty, in the memory_ map.
 * Reading, writing, removing and testing for a file all pass the name through checkName() before
 * touching either store, and callers see a refused name as a missing file or a failed operation.
 */
#include "engine/platform/DataFolder.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace fs = std::filesystem;

namespace engine {

// Trailing slashes go because pathOf() adds its own: "/tmp/save//" becomes "/tmp/save". A lone "/"
// stays, since trimming it would leave an empty folder_, which means memory.
DataFolder::DataFolder(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  if (folder_.empty()) return;
  std::error_code ec;
  // create_directories() also returns false when the folder is already there, so asking first
  // keeps that case from being logged as a failure.
  if (!fs::is_directory(folder_, ec) && !fs::create_directories(folder_, ec))
    log::error("data folder: cannot create " + folder_ + ": " + ec.message());
}

std::string DataFolder::platformFolder(const char* organisation, const char* application) {
  char* path = SDL_GetPrefPath(organisation, application);
  if (!path) {
    log::error(std::string("data folder: the system gave none: ") + SDL_GetError());
    return {};
  }
  std::string folder = path;
  // SDL leaves the path to the caller to free, hence the copy before it.
  SDL_free(path);
  return folder;
}

bool DataFolder::checkName(std::string_view name) const {
  // System calls end a path at the first NUL, so a name holding one would reach another file than
  // the one checked.
  bool ok = isSafeRelativePath(name) && name.find('\0') == std::string_view::npos;
  if (!ok) log::error("data folder: \"" + std::string(name) + "\" is not a file name inside the folder");
  return ok;
}

std::string DataFolder::pathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

bool DataFolder::exists(std::string_view name) const {
  if (!checkName(name)) return false;
  if (inMemory()) return memory_.count(name) != 0;
  std::error_code ec;
  return fs::is_regular_file(pathOf(name), ec);
}

std::optional<std::vector<std::uint8_t>> DataFolder::read(std::string_view name) const {
  if (!checkName(name)) return std::nullopt;
  if (inMemory()) {
    auto it = memory_.find(name);
    if (it == memory_.end()) return std::nullopt;
    return it->second;
  }
  std::string file = pathOf(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (fs::exists(file, ec)) log::error("data folder: cannot read " + file);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    log::error("data folder: error while reading " + file);
    return std::nullopt;
  }
  return bytes;
}

bool DataFolder::write(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (!checkName(name)) return false;
  if (inMemory()) {
    memory_[std::string(name)].assign(bytes.begin(), bytes.end());
    return true;
  }
  std::string file = pathOf(name);
  std::string temporary = file + ".tmp";
  std::error_code ec;
  // A failure here is not tested by itself: if the folder is still missing, the stream below
  // cannot open and that is logged.
  fs::create_directories(fs::path(file).parent_path(), ec);
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test, because a full disk may show only once the buffered bytes are
    // written out.
    out.flush();
    if (!out) {
      log::error("data folder: cannot write " + temporary + " (disk full or read-only?)");
      out.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    log::error("data folder: cannot replace " + file + ": " + ec.message());
    // This overwrites ec, so the rename's message has to be logged first.
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool DataFolder::remove(std::string_view name) {
  if (!checkName(name)) return false;
  if (inMemory()) {
    auto it = memory_.find(name);
    if (it == memory_.end()) return false;
    memory_.erase(it);
    return true;
  }
  std::error_code ec;
  return fs::remove(pathOf(name), ec);
}

}  // namespace engine
