/*
 * Saves the window's back buffer as a PNG and picks an unused file name for one. writeWindowPng()
 * needs the GL context current and belongs after drawing but before the buffer swap, which leaves
 * the back buffer's content undefined.
 */
#include "engine/platform/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <ctime>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine::platform {

bool writeWindowPng(const std::string& path, int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) {
    log::error("screenshot: the window has no pixels");
    return false;
  }
  GLint readFramebuffer = 0, packAlignment = 4;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows must be exactly stride bytes apart: an alignment of 8 would pad rows of odd width and
  // write past the end of pixels.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const auto stride = static_cast<std::size_t>(widthPx) * 4;
  std::vector<unsigned char> pixels(stride * heightPx);
  glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque whatever alpha says
  // GL's rows run bottom up; PNG's top down.
  const unsigned char* lastRow = pixels.data() + stride * (heightPx - 1);
  // Starting at the last row with a negative stride makes the writer walk backwards, which flips
  // the image without a copy: with height 3 it reads rows 2, 1, 0.
  if (!stbi_write_png(path.c_str(), widthPx, heightPx, 4, lastRow, -static_cast<int>(stride))) {
    log::error("screenshot: cannot write " + path);
    return false;
  }
  log::info("screenshot: " + path);
  return true;
}

std::string nextScreenshotName(const DataFolder& folder) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = std::string("screenshot-") + stamp;
  std::string name = base + ".png";
  // The stamp is only good to the second, so a further shot within it gets "-2", then "-3",
  // instead of replacing the first.
  for (int n = 2; folder.exists(name); ++n) name = base + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace engine::platform
