/*
 * Supplies RGBA textures from image files or a generated checkerboard, and reads them from JSON
 * fields. The JSON reader passes a path to Texture::load, which returns the cached texture or
 * decodes the file and caches it. One mutex guards both the folder and the cache. Load reports
 * failure with a log line and a null pointer; the JSON reader turns that into a DataError.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::mutex g_mutex;
// Call folder() and cache() only with g_mutex held.
std::string& folder() {
  static std::string f = "assets";
  return f;
}
std::map<std::string, TexturePtr>& cache() {
  static std::map<std::string, TexturePtr> c;
  return c;
}
std::uint64_t nextTextureId() {
  // Atomic because checker builds textures without taking g_mutex. Counting starts at 1, so the
  // first id is not 0.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
// Data names textures; a name must not reach outside the texture folder.
bool isSafeRelative(const std::filesystem::path& p) {
  if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Whole components are compared, so "a..b.png" passes while "a/../b.png" is refused.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : id_(nextTextureId()), width_(width), height_(height), rgba_(std::move(rgba)) {
  // Bad sizes or a pixel count that doesn't match give one magenta pixel, so rgba_ always holds
  // width * height * 4 bytes after construction. Signs are tested first, before the casts to
  // size_t.
  if (width_ <= 0 || height_ <= 0 || rgba_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    width_ = height_ = 1;
    rgba_.assign({255, 0, 255, 255});
  }
}

void Texture::setFolder(std::string f) {
  std::lock_guard lock(g_mutex);
  folder() = std::move(f);
  // Keys are relative paths, so entries from the old folder would answer for the new one.
  cache().clear();
}

TexturePtr Texture::load(const std::string& relativePath) {
  // Held through the decoding too: two threads asking for one path decode it once, but other loads
  // wait.
  std::lock_guard lock(g_mutex);
  if (auto it = cache().find(relativePath); it != cache().end()) return it->second;
  std::filesystem::path rel(relativePath);
  if (!isSafeRelative(rel)) {
    log::error("texture \"" + relativePath + "\": use a relative path inside the texture folder");
    return nullptr;
  }
  std::filesystem::path full = std::filesystem::path(folder()) / rel;
  int w = 0, h = 0, channels = 0;
  // The last argument forces four channels whatever the file holds, which the size computed below
  // relies on.
  stbi_uc* data = stbi_load(full.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    log::error("texture " + full.string() + ": cannot read it (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  auto t = std::make_shared<const Texture>(w, h, std::move(pixels));
  // Only successes are stored, so a failed path is tried, and logged, again on the next call.
  cache()[relativePath] = t;
  return t;
}

TexturePtr Texture::checker(int size, int cells, std::uint32_t a, std::uint32_t b) {
  size = size < 1 ? 1 : size;
  cells = cells < 1 ? 1 : cells;
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Multiplying before dividing spreads uneven cells: size 10 with 4 cells gives widths 3, 2,
      // 3, 2.
      bool odd = ((x * cells / size) + (y * cells / size)) % 2 != 0;
      std::uint32_t c = odd ? b : a;
      std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      // Colours are packed with red in the top byte: 0xFF8000FF becomes 255, 128, 0, 255.
      p[0] = static_cast<std::uint8_t>(c >> 24);
      p[1] = static_cast<std::uint8_t>(c >> 16);
      p[2] = static_cast<std::uint8_t>(c >> 8);
      p[3] = static_cast<std::uint8_t>(c);
    }
  return std::make_shared<const Texture>(size, size, std::move(px));
}

void FieldCodec<TexturePtr>::read(const Json& v, TexturePtr& out, LoadContext&) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string()) detail::typeError("a texture path", v);
  std::string path = v.get<std::string>();
  // An empty path means no texture, just like null, and is not an error.
  if (path.empty()) {
    out = nullptr;
    return;
  }
  out = Texture::load(path);
  if (!out) throw DataError("texture " + describeJson(v) + " cannot be loaded");
}

}  // namespace engine
