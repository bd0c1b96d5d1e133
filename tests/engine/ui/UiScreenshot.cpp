// Draws the test canvas and writes it to a PNG:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/debug/tests/engine/ui/ui_screenshot ui.png [width height]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <stb_image_write.h>

#include "engine/ui/CanvasRenderer.h"
#include "tests/engine/ui/GlContext.h"
#include "tests/engine/ui/UiTestScene.h"

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "ui.png";
  int width = argc > 3 ? std::atoi(argv[2]) : 720;
  int height = argc > 3 ? std::atoi(argv[3]) : 1280;
  testing_support::GlContext gl(width, height);
  if (!gl.ok()) {
    std::fprintf(stderr, "ui_screenshot: no GL context: %s\n", gl.error().c_str());
    return 1;
  }
  std::printf("GL %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  testing_support::UiWorld world(width, height);
  testing_support::UiTestScene scene(world);

  // Draw into our own framebuffer: a hidden window's back buffer may not be kept.
  GLuint fbo = 0, colour = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  glViewport(0, 0, width, height);
  glClearColor(0.2f, 0.2f, 0.2f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  {
    engine::ui::CanvasRenderer renderer(world.ui);
    renderer.draw(width, height, glm::mat4(1.0f));
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(out, width, height, 4, pixels.data(), width * 4)) {
      std::fprintf(stderr, "ui_screenshot: cannot write %s\n", out);
      return 1;
    }
  }
  glDeleteRenderbuffers(1, &colour);
  glDeleteRenderbuffers(1, &depth);
  glDeleteFramebuffers(1, &fbo);
  std::printf("wrote %s (%d x %d)\n", out, width, height);
  return 0;
}
