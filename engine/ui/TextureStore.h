#pragma once
// Images by name for textured interface shapes: loaded from files on first use (PNG and the other
// formats stb_image reads) or registered from memory (generated gradients, test patterns).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/UiMesh.h"

namespace engine::ui {

class TextureStore {
 public:
  static TextureStore& global();

  // Folder that names are read from; names are paths below it. Empty: names are paths as they are.
  void setRoot(std::string root) { root_ = std::move(root); }
  // The image of a name, loading it on first use; null (after one logged error) when it cannot be read.
  const TextureImage* find(std::string_view name);
  // Adds or replaces an image (RGBA, 4 bytes a pixel, rows from the top).
  const TextureImage& put(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

 private:
  std::string root_;
  std::map<std::string, std::unique_ptr<TextureImage>, std::less<>> images_;
};

}  // namespace engine::ui
