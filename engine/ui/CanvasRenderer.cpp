#include "engine/ui/CanvasRenderer.h"

#include <cstddef>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// The version line (desktop or ES) comes from GlProgram.
const char* kVertexShader = R"(
uniform mat4 uMvp;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  gl_Position = uMvp * vec4(aPosition, 0.0, 1.0);
}
)";

// Rounded rectangles and rings by their signed distance, radial fills by angle; both edges are
// smoothed over one pixel (fwidth), so shapes stay clean at every scale.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
uniform int uKind;  // 0 untextured, 1 RGBA image (rows from the top), 2 one-channel glyph atlas
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vFill;
out vec4 fragColor;

float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec4 c = vColor;
  if (uKind == 1) c *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  else if (uKind == 2) c.a *= texture(uTex, vUv).r;
  float coverage = 1.0;
  if (vShape.z > 0.0 || vShape.w > 0.0) {
    float d = roundedBox(vLocal, vShape.xy, vShape.z);
    float aa = max(fwidth(d), 1e-4);
    coverage = clamp(0.5 - d / aa, 0.0, 1.0);
    if (vShape.w > 0.0) coverage *= clamp(0.5 + (d + vShape.w) / aa, 0.0, 1.0);
  }
  if (vFill.x != 0.0) {
    const float TAU = 6.28318530718;
    float a = atan(vLocal.y, vLocal.x) - vFill.z;
    if (vFill.x < 0.0) a = -a;
    a = mod(a, TAU);
    float edge = vFill.y * TAU;
    float px = max(fwidth(a), 1e-4);
    coverage *= vFill.y >= 1.0 ? 1.0 : clamp((edge - a) / px + 0.5, 0.0, 1.0);
  }
  c.a *= coverage;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace

CanvasRenderer::~CanvasRenderer() {
  if (!program_.id()) return;
  for (auto& [image, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteVertexArrays(1, &vao_);
}

bool CanvasRenderer::init() {
  triedInit_ = true;
  if (!program_.build("interface", epoxy_is_desktop_gl(), kVertexShader, kFragmentShader)) return false;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  auto attrib = [](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, offsetof(UiVertex, position));
  attrib(1, 2, offsetof(UiVertex, uv));
  attrib(2, 4, offsetof(UiVertex, color));
  attrib(3, 2, offsetof(UiVertex, local));
  attrib(4, 4, offsetof(UiVertex, shape));
  attrib(5, 4, offsetof(UiVertex, fill));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

unsigned CanvasRenderer::textureFor(const TextureImage* image) {
  if (!image || image->pixels.empty()) return white_;
  Uploaded& t = textures_[image];
  if (t.id && t.version == image->version) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.version = image->version;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  bool alpha = image->channels == 1;
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, image->width, image->height, 0, alpha ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, image->pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t.id;
}

void CanvasRenderer::drawCanvas(Canvas& canvas, const glm::mat4& mvp, float pixelsPerUnit) {
  mesh_.clear();
  BuildContext ctx{pixelsPerUnit};
  for (Graphic* g : canvas.graphics()) g->populate(mesh_, ctx);
  if (mesh_.commands.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.vertices.size() * sizeof(UiVertex)),
               mesh_.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.indices.size() * sizeof(std::uint32_t)),
               mesh_.indices.data(), GL_STREAM_DRAW);
  program_.set("uMvp", mvp);
  for (const UiDrawCommand& cmd : mesh_.commands) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureFor(cmd.texture));
    program_.set("uKind", static_cast<int>(cmd.kind));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
  }
}

void CanvasRenderer::draw(int viewportWidth, int viewportHeight, const glm::mat4& viewProjection) {
  if (!triedInit_ && !init()) return;
  if (!program_.id()) return;
  ui_.layout();
  GLboolean depthWasOn = glIsEnabled(GL_DEPTH_TEST);
  program_.use();
  program_.set("uTex", 0);
  glBindVertexArray(vao_);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);

  // World-space canvases sit in the scene: tested against its depth.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  for (Canvas* c : ui_.drawOrder())
    if (c->isWorldSpace()) drawCanvas(*c, viewProjection * c->rootCanvas()->worldMatrix(), c->rootCanvas()->pixelsPerUnit);

  // Overlays: canvas units to the viewport, on top of everything.
  glDisable(GL_DEPTH_TEST);
  for (Canvas* c : ui_.drawOrder()) {
    if (c->isWorldSpace()) continue;
    glm::vec2 size = c->size();
    glm::mat4 ortho = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    float ppu = size.x > 0.0f ? static_cast<float>(viewportWidth) / size.x : c->scaleFactor();
    drawCanvas(*c, ortho, ppu);
  }
  (void)viewportHeight;

  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (depthWasOn) glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::ui
