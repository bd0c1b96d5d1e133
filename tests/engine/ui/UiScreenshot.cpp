// Draws the test canvas and writes it to a PNG:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/debug/tests/engine/ui/ui_screenshot ui.png [width height]
//     [--crop x y w h zoom]   also writes ui.crop.png: that part (pixels, top left) magnified, for
//                             judging glyph edges by eye
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <stb_image_write.h>

#include "engine/ui/CanvasRenderer.h"
#include "tests/engine/ui/GlContext.h"
#include "tests/engine/ui/UiTestScene.h"

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "ui.png";
  int width = 720, height = 1280;
  // In order x, y, width, height and zoom; while any of the last three is zero, no crop is
  // written.
  int crop[5] = {0, 0, 0, 0, 0};
  for (int i = 2; i < argc; ++i) {
    // The last of the five values must still lie inside argv: for "ui.png --crop 10 20 30 40 4"
    // argc is 8 and i is 2, so 2 + 5 = 7 is just in range.
    if (std::strcmp(argv[i], "--crop") == 0 && i + 5 < argc) {
      for (int k = 0; k < 5; ++k) crop[k] = std::atoi(argv[i + 1 + k]);
      i += 5;
    } else if (i + 1 < argc) {
      width = std::atoi(argv[i]);
      height = std::atoi(argv[++i]);
    }
  }
  // Made before anything that calls GL, and declared before the renderer so that it is destroyed
  // after it.
  testing_support::GlContext gl(width, height);
  if (!gl.ok()) {
    std::fprintf(stderr, "ui_screenshot: no GL context: %s\n", gl.error().c_str());
    return 1;
  }
  std::printf("GL %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  // The same size as the context, so the layout matches the pixels drawn.
  testing_support::UiWorld world(width, height);
  testing_support::UiTestScene scene(world);

  gl.clear(0.2f, 0.2f, 0.2f);
  engine::ui::CanvasRenderer renderer(world.ui);
  renderer.draw(width, height, glm::mat4(1.0f));
  std::vector<unsigned char> pixels = gl.readPixels();
  if (!stbi_write_png(out, width, height, 4, pixels.data(), width * 4)) {
    std::fprintf(stderr, "ui_screenshot: cannot write %s\n", out);
    return 1;
  }
  if (crop[2] > 0 && crop[3] > 0 && crop[4] > 0) {
    int z = crop[4], cw = crop[2] * z, ch = crop[3] * z;
    std::vector<unsigned char> zoomed(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        // Integer division repeats each source pixel z times both ways: at zoom 4, x from 0 to 3
        // reads one column.
        int sx = crop[0] + x / z, sy = crop[1] + y / z;
        // Parts outside the picture keep the vector's zeros and come out transparent.
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
        std::memcpy(&zoomed[static_cast<size_t>((y * cw + x) * 4)], &pixels[static_cast<size_t>((sy * width + sx) * 4)], 4);
      }
    std::string cropName = std::string(out) + ".crop.png";
    stbi_write_png(cropName.c_str(), cw, ch, 4, zoomed.data(), cw * 4);
  }
  std::printf("wrote %s (%d x %d)\n", out, width, height);
  return 0;
}
