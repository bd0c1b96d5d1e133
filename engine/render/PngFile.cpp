// PNG output for screenshots, through stb_image_write.
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Writes rows in the order given, with no flip, so the caller passes the top row first, four bytes
// per pixel.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Widening before multiplying keeps the byte count from overflowing int; 1920 x 1080 needs
  // 8,294,400 bytes, and a longer buffer passes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    log::error("screenshot " + path + ": no image to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    log::error("screenshot " + path + ": cannot write the file (check that the folder exists and is writable)");
    return false;
  }
  return true;
}

}  // namespace engine
