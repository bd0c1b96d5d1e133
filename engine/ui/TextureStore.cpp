/*
 * Keeps named images for the life of the process, loading each from disk at its first find or
 * taking its pixels through put. Failures are remembered as null entries, which a later put can
 * fill.
 */
#include "engine/ui/TextureStore.h"

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine::ui {

TextureStore& TextureStore::global() {
  static TextureStore store;
  return store;
}

const TextureImage* TextureStore::find(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = images_.find(name);
  if (it != images_.end()) return it->second.get();  // a failed load is kept as null: one error only
  std::unique_ptr<TextureImage> img;
  if (name.find("..") != std::string_view::npos) {
    log::error("interface texture \"" + std::string(name) + "\": names may not climb out of the texture folder");
  } else {
    std::string path = root_.empty() ? std::string(name) : root_ + "/" + std::string(name);
    int w = 0, h = 0, n = 0;
    // The 4 makes stb_image deliver RGBA whatever the file holds, matching the channel count and
    // the size copied below.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
      log::error("interface texture " + path + ": cannot be read (" + stbi_failure_reason() + "); drawn plain");
    } else {
      img = std::make_unique<TextureImage>();
      img->width = w;
      img->height = h;
      img->channels = 4;
      img->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
      stbi_image_free(data);
    }
  }
  // Read before the move empties img; the image itself stays where it is on the heap, so the
  // pointer remains good.
  const TextureImage* result = img.get();
  images_.emplace(std::string(name), std::move(img));
  return result;
}

const TextureImage& TextureStore::put(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  // Replaced in place, so that what the renderer holds for the name stays valid and re-uploads.
  auto& slot = images_[std::move(name)];
  // A new image starts at version 1; only a replacement raises it.
  if (!slot) slot = std::make_unique<TextureImage>();
  else ++slot->version;
  slot->width = width;
  slot->height = height;
  slot->channels = 4;
  slot->pixels = std::move(rgba);
  return *slot;
}

}  // namespace engine::ui
