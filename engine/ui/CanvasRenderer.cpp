/*
 * Draws the interface's canvases with GL. draw() lays out the interface, builds and uploads each
 * canvas's geometry, then draws world-space canvases against the scene's depth and overlays on
 * top, and last frees the buffers of canvases no longer in the draw order. Vertex buffers are kept
 * per canvas, while one index buffer, the programs and the textures are shared. uploadAhead() and
 * drawAhead() do part of the texture and shader work early, in small portions per call. Whichever
 * of the three runs first calls init(), so a GL context must be current.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SolidFrame.h"
#include "engine/ui/UiShaders.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

template <class Vertex>
void attrib(GLuint index, GLint count, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}

// The shape programs' vertex layout, in the bound vertex array, from the bound buffer.
void shapeAttributes() {
  attrib<UiVertex>(0, 2, offsetof(UiVertex, position));
  attrib<UiVertex>(1, 2, offsetof(UiVertex, uv));
  attrib<UiVertex>(2, 4, offsetof(UiVertex, color));
  attrib<UiVertex>(3, 2, offsetof(UiVertex, local));
  attrib<UiVertex>(4, 4, offsetof(UiVertex, shape));
  attrib<UiVertex>(5, 4, offsetof(UiVertex, fill));
}

// Six 32-bit indices per quad, so quad 10 starts 240 bytes into the index buffer.
const void* quadOffset(std::uint32_t firstQuad) {
  return reinterpret_cast<const void*>(static_cast<std::size_t>(firstQuad) * 6 * sizeof(std::uint32_t));
}

}  // namespace

CanvasRenderer::~CanvasRenderer() {
  // A zero program id is taken to mean that nothing was created, so a renderer that was never used
  // makes no GL calls here.
  if (!shapes_.id()) return;
  for (auto& b : canvases_) release(*b);
  for (auto& [image, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  releaseAheadObjects();
  glDeleteBuffers(1, &indexBuffer_);
}

bool CanvasRenderer::init() {
  // Set before the builds so that a failed one is not tried again on every frame; the callers then
  // stop at ready().
  triedInit_ = true;
  const bool desktop = epoxy_is_desktop_gl();
  if (!shapes_.build("interface", desktop, kShapeVertexShader, kShapeFragmentShader)) return false;
  if (!radialShapes_.build("interface", desktop, kShapeVertexShader, kShapeFragmentShader, "#define SHAPE_RADIAL 1\n"))
    return false;
  static const char* const kTextDefines[kTextProgramCount] = {
      "#define TEXT_FILL 1\n", "#define TEXT_OUTLINE 1\n",
      "#define TEXT_OUTLINE 1\n#define TEXT_OUTLINE_OF_SHADOW 1\n", "#define TEXT_OUTLINED_SHADOW 1\n"};
  for (int i = 0; i < kTextProgramCount; ++i)
    if (!text_[i].build("interface text", desktop, kTextVertexShader, kTextFragmentShader, kTextDefines[i])) return false;
  built_ = true;
  glGenBuffers(1, &indexBuffer_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // Without mipmaps, the default minifying filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// Finds a canvas's buffers by its address or makes them. The vertex arrays store the attribute
// layout, so a draw binds only the array.
CanvasRenderer::CanvasBuffers& CanvasRenderer::buffersFor(const Canvas& canvas) {
  for (auto& b : canvases_)
    if (b->canvas == &canvas) return *b;
  auto b = std::make_unique<CanvasBuffers>();
  b->canvas = &canvas;
  glGenVertexArrays(1, &b->shapeVao);
  glGenVertexArrays(1, &b->glyphVao);
  glGenBuffers(1, &b->shapeVbo);
  glGenBuffers(1, &b->glyphVbo);

  glBindVertexArray(b->shapeVao);
  glBindBuffer(GL_ARRAY_BUFFER, b->shapeVbo);
  // The index binding belongs to the vertex array, so it must be made while that array is bound.
  // Later growth keeps the same buffer name and needs no rebinding.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  shapeAttributes();

  glBindVertexArray(b->glyphVao);
  glBindBuffer(GL_ARRAY_BUFFER, b->glyphVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  attrib<GlyphVertex>(0, 2, offsetof(GlyphVertex, position));
  attrib<GlyphVertex>(1, 2, offsetof(GlyphVertex, corner));
  attrib<GlyphVertex>(2, 2, offsetof(GlyphVertex, uv));
  attrib<GlyphVertex>(3, 2, offsetof(GlyphVertex, distanceUv));
  attrib<GlyphVertex>(4, 4, offsetof(GlyphVertex, distanceCell));
  attrib<GlyphVertex>(5, 2, offsetof(GlyphVertex, lineStart));
  glBindVertexArray(0);
  canvases_.push_back(std::move(b));
  return *canvases_.back();
}

void CanvasRenderer::release(CanvasBuffers& b) {
  glDeleteBuffers(1, &b.shapeVbo);
  glDeleteBuffers(1, &b.glyphVbo);
  glDeleteVertexArrays(1, &b.shapeVao);
  glDeleteVertexArrays(1, &b.glyphVao);
}

// Every quad follows one pattern: quad 1 uses vertices 4, 5, 6 and 4, 6, 7. The pattern does not
// depend on content, so one buffer serves the shapes and glyphs of all canvases and is refilled
// only when it must grow.
void CanvasRenderer::ensureQuadIndices(std::size_t quads) {
  if (quads <= indexQuads_) return;
  indexQuads_ = std::max({quads, indexQuads_ * 2, std::size_t{1024}});
  indexScratch_.clear();
  indexScratch_.reserve(indexQuads_ * 6);
  for (std::uint32_t q = 0; q < indexQuads_; ++q)
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indexScratch_.push_back(q * 4 + i);
  glBindVertexArray(0);  // the binding below must not land in a canvas's vertex array
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
               indexScratch_.data(), GL_STATIC_DRAW);
  stats_.bytesUploaded += indexScratch_.size() * sizeof(std::uint32_t);
}

// Sends what the geometry marks as changed, then clears the marks. The indices are grown first, so
// that they cover every quad of this mesh.
void CanvasRenderer::upload(CanvasBuffers& b) {
  const UiMesh& m = b.geometry.mesh();
  ensureQuadIndices(std::max(m.quadCount(), m.glyphQuadCount()));
  auto send = [&](unsigned vbo, std::size_t& capacity, const auto& vertices, const auto& ranges) {
    using Vertex = typename std::decay_t<decltype(vertices)>::value_type;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (b.geometry.changedWhole()) {
      if (vertices.empty()) return;
      std::size_t bytes = vertices.size() * sizeof(Vertex);
      if (vertices.size() > capacity) {
        // Half as much again to spare: 400 vertices reserve 600, so small growth later fits
        // without new storage.
        capacity = vertices.size() + vertices.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
      stats_.bytesUploaded += bytes;
      return;
    }
    for (const CanvasGeometry::Range& r : ranges) {
      // Two quads from quad 3 cover vertices 12 to 19. They fit the present storage, because
      // ranges are given only while counts stay the same.
      std::size_t first = static_cast<std::size_t>(r.firstQuad) * 4, count = static_cast<std::size_t>(r.quadCount) * 4;
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)),
                      static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices.data() + first);
      stats_.bytesUploaded += count * sizeof(Vertex);
    }
  };
  send(b.shapeVbo, b.shapeCapacity, m.vertices, b.geometry.changedShapes());
  send(b.glyphVbo, b.glyphCapacity, m.glyphs, b.geometry.changedGlyphs());
  b.geometry.uploaded();
}

// Uploads an image on first use and again when its version differs. The upload binds to the active
// texture unit, so callers choose the unit beforehand. A missing or empty image gets the white
// texture.
unsigned CanvasRenderer::textureFor(const TextureImage* image) {
  if (!image || image->pixels.empty()) return white_;
  Uploaded& t = textures_[image];
  if (t.id && t.version == image->version) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.version = image->version;
  ++stats_.texturesUploaded;
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Single-channel rows may have any length, while by default GL expects each row to start at a
  // multiple of 4 bytes.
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

void CanvasRenderer::drawShapes(CanvasBuffers& b, const UiDrawCommand& run, const glm::mat4& mvp) {
  // Quads without alpha at any corner are left out: the shader would discard every pixel of them,
  // and an invisible hit area over the whole screen costs a full-screen pass on a software rasteriser.
  const std::vector<UiVertex>& vertices = b.geometry.mesh().vertices;
  auto invisible = [&](std::uint32_t quad) {
    const UiVertex* v = &vertices[static_cast<std::size_t>(quad) * 4];
    return v[0].color.a <= 0.0f && v[1].color.a <= 0.0f && v[2].color.a <= 0.0f && v[3].color.a <= 0.0f;
  };
  const std::uint32_t end = run.firstQuad + run.quadCount;
  bool ready = false;
  // Each pass draws one stretch of visible quads: with quad 2 of 0 to 5 invisible, it draws 0 to 1
  // and then 3 to 5.
  for (std::uint32_t q = run.firstQuad; q < end;) {
    if (invisible(q)) {
      ++q;
      continue;
    }
    const std::uint32_t first = q;
    while (q < end && !invisible(q)) ++q;
    // State is set only once a visible quad turns up, so a fully invisible run costs no GL calls.
    if (!ready) {
      GlProgram& p = run.radial ? radialShapes_ : shapes_;
      p.use();
      p.set("uMvp", mvp);
      p.set("uTex", 0);
      p.set("uKind", run.kind == TextureKind::Rgba ? 1 : 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textureFor(run.texture));
      glBindVertexArray(b.shapeVao);
      ready = true;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((q - first) * 6), GL_UNSIGNED_INT, quadOffset(first));
    ++stats_.drawCalls;
  }
}

// The owner of a glyph command must be a Text, since the cast is unchecked. Its style is read at
// each draw and is not part of the stored geometry.
void CanvasRenderer::drawText(CanvasBuffers& b, const UiDrawCommand& cmd, const glm::mat4& mvp, float pixelsPerUnit) {
  static_cast<const Text*>(cmd.owner)->drawStyle(style_);
  const TextDrawStyle& s = style_;
  if (!s.coverage) return;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textureFor(s.distance));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textureFor(s.coverage));
  glBindVertexArray(b.glyphVao);
  // Layers bottom up, as the effects apply in component order.
  GlProgram& outline = text_[s.shadow && s.outlineOfShadowAlpha > 0.0f ? kTextOutlineAndShadow : kTextOutline];
  // When the outline came first, the shadow also falls from the outline, so the program for an
  // outlined shadow is picked if that part has any alpha.
  GlProgram& shadow = text_[s.outline && s.outlineFirst && s.shadowOfOutlineAlpha > 0.0f ? kTextOutlinedShadow : kTextFill];
  // With the outline first, the shadow lies below it; otherwise the outline lies below the shadow.
  // The fill goes last and covers both.
  if (s.outlineFirst) {
    if (s.shadow) drawTextLayer(shadow, 1, s.shadowColor, cmd, mvp, pixelsPerUnit);
    if (s.outline) drawTextLayer(outline, 0, s.color, cmd, mvp, pixelsPerUnit);
  } else {
    if (s.outline) drawTextLayer(outline, 0, s.color, cmd, mvp, pixelsPerUnit);
    if (s.shadow) drawTextLayer(shadow, 1, s.shadowColor, cmd, mvp, pixelsPerUnit);
  }
  drawTextLayer(text_[kTextFill], 2, s.color, cmd, mvp, pixelsPerUnit);
}

// Draws the glyph quads of one command for one layer, so a text with outline and shadow takes
// three draws. Relies on drawText() having filled style_ and bound the textures and the vertex
// array.
void CanvasRenderer::drawTextLayer(GlProgram& p, int layer, const glm::vec4& color, const UiDrawCommand& cmd,
                                   const glm::mat4& mvp, float pixelsPerUnit) {
  const TextDrawStyle& s = style_;
  p.use();
  p.set("uMvp", mvp);
  glUniformMatrix3fv(p.location("uToCanvas"), 1, GL_FALSE, glm::value_ptr(s.toCanvas));
  p.set("uPixelsPerUnit", pixelsPerUnit);
  p.set("uSnap", s.snap ? 1 : 0);
  p.set("uLayer", layer);
  const glm::vec2 outlineWidth = s.outline ? s.outlineWidth : glm::vec2(0.0f);
  const glm::vec2 shadowOffset = s.shadow ? s.shadowOffset : glm::vec2(0.0f);
  p.set("uOutlineWidth", outlineWidth);
  p.set("uShadowOffset", shadowOffset);
  p.set("uOutlineFirst", s.outlineFirst ? 1 : 0);
  // The first column's length is canvas units per text unit along x; the floor avoids a division
  // by zero for a text scaled to nothing.
  const float scale = std::max(glm::length(glm::vec2(s.toCanvas[0])), 1e-6f);
  // The size of one pixel in text units: 2 pixels per canvas unit at scale 0.5 give 1.
  p.set("uAaUnits", 1.0f / (pixelsPerUnit * scale));
  p.set("uCoverageUvPerUnit", s.coverageUvPerUnit);
  p.set("uDistanceUvPerUnit", s.distanceUvPerUnit);
  glUniform4fv(p.location("uColor"), 1, glm::value_ptr(color));
  glUniform4fv(p.location("uShadowColor"), 1, glm::value_ptr(s.shadowColor));
  p.set("uOutlineRgb", glm::vec3(s.outlineColor));
  p.set("uOutlineAlpha", s.outlineAlpha);
  p.set("uOutlineOfShadowAlpha", s.shadow ? s.outlineOfShadowAlpha : 0.0f);
  p.set("uShadowOfOutlineAlpha", s.outline ? s.shadowOfOutlineAlpha : 0.0f);
  p.set("uOutlineTexels", outlineWidth * s.distanceTexelsPerUnit);
  p.set("uShadowDistanceUv", shadowOffset * s.distanceUvPerUnit);
  const glm::vec2 atlas = s.distance ? glm::vec2(s.distance->width, s.distance->height) : glm::vec2(1.0f);
  p.set("uDistanceTexel", 1.0f / atlas);
  p.set("uDistanceDecode", glm::vec2(s.distancePadding, s.distanceRange));
  p.set("uCoverage", 0);
  p.set("uDistance", 1);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.quadCount * 6), GL_UNSIGNED_INT, quadOffset(cmd.firstQuad));
  ++stats_.drawCalls;
}

// Uploads font atlas images before a text needs them and starts no new one after about 4 ms.
// Images already in the map are skipped whatever their version; textureFor() refreshes those when
// they are drawn.
bool CanvasRenderer::uploadAhead() {
  if (!triedInit_ && !init()) return false;
  if (!ready()) return false;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(4);
  bool uploaded = false;
  FontLibrary::global().forEachFace([&](FontFace& face) {
    face.forEachAtlasImage([&](const TextureImage& image) {
      if (textures_.count(&image) || Clock::now() > until) return;
      textureFor(&image);
      uploaded = true;
    });
  });
  glBindTexture(GL_TEXTURE_2D, 0);
  return uploaded;
}

// Makes an invisible quad and two tiny textures for drawAhead(). The quad spans -0.5 to 0.5 and is
// drawn with an identity matrix, so it lies inside the view and is not clipped away.
void CanvasRenderer::makeAheadObjects() {
  UiVertex quad[4] = {};  // colour and alpha 0: nothing shows
  const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    quad[i].position = corners[i];
    quad[i].shape = glm::vec4(0.5f, 0.5f, 0.0f, 0.0f);
  }
  // Comes before the vertex array is bound, because it resets that binding when it grows the
  // indices.
  ensureQuadIndices(1);
  glGenVertexArrays(1, &aheadVao_);
  glGenBuffers(1, &aheadVbo_);
  glBindVertexArray(aheadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, aheadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  shapeAttributes();
  glBindVertexArray(0);
  // The two formats textureFor makes, with its sampling.
  const std::uint8_t texel[4] = {0, 0, 0, 0};
  glGenTextures(2, aheadTextures_);
  // Index 0 is RGBA and index 1 single-channel, the order drawAhead() relies on with kind - 1.
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, aheadTextures_[i]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, i ? GL_R8 : GL_RGBA8, 1, 1, 0, i ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void CanvasRenderer::releaseAheadObjects() {
  if (!aheadVao_) return;
  glDeleteVertexArrays(1, &aheadVao_);
  glDeleteBuffers(1, &aheadVbo_);
  glDeleteTextures(2, aheadTextures_);
  aheadVao_ = aheadVbo_ = 0;
}

// Draws one combination of program and texture kind per call, so that the driver can prepare it
// before a real frame needs it. False means that nothing is left to draw or the programs are not
// ready.
bool CanvasRenderer::drawAhead() {
  if (!triedInit_ && !init()) return false;
  if (!ready()) return false;
  // The shape programs with each texture kind in the world-space state, which the boot and the menu
  // never draw (the overlay state and the texts are drawn there). Variants no frame needs are left
  // out: past its budget llvmpipe drops the oldest, and a text variant the menu needs went with them.
  constexpr int kPieces = 2 * 3;
  // Tested before the objects are made, or they would be created again after the last piece
  // released them.
  if (aheadNext_ >= kPieces) return false;
  if (!aheadVao_) makeAheadObjects();
  const int piece = aheadNext_++;
  // The same blend and depth state as the world-space part of draw(), since a driver may prepare a
  // shader for the state it is used with.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const int kind = piece % 3;  // white, RGBA, alpha
  GlProgram& p = piece < 3 ? shapes_ : radialShapes_;
  p.use();
  p.set("uMvp", glm::mat4(1.0f));
  p.set("uTex", 0);
  p.set("uKind", kind == 1 ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, kind == 0 ? white_ : aheadTextures_[kind - 1]);
  glBindVertexArray(aheadVao_);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  if (aheadNext_ == kPieces) releaseAheadObjects();
  return true;
}

void CanvasRenderer::build(Canvas& canvas, float pixelsPerUnit) {
  CanvasBuffers& b = buffersFor(canvas);
  b.drawn = true;
  b.geometry.update(canvas.graphics(), BuildContext{pixelsPerUnit});
  stats_.graphicsRebuilt += b.geometry.rebuiltCount();
  upload(b);
}

void CanvasRenderer::drawCanvas(Canvas& canvas, const glm::mat4& mvp, float pixelsPerUnit) {
  CanvasBuffers& b = buffersFor(canvas);
  // Shapes in a row with the same texture go in one draw; each text is a draw of its own.
  const std::vector<UiDrawCommand>& commands = b.geometry.mesh().commands;
  for (std::size_t i = 0; i < commands.size();) {
    const UiDrawCommand& cmd = commands[i];
    if (cmd.kind == TextureKind::Glyphs) {
      drawText(b, cmd, mvp, pixelsPerUnit);
      ++i;
      continue;
    }
    UiDrawCommand run = cmd;
    for (++i; i < commands.size(); ++i) {
      const UiDrawCommand& next = commands[i];
      // Quads must follow on directly, because a run is one span: 0 to 1 and 2 to 4 join into five
      // quads from 0. A text between two shapes ends the run, which keeps the painting order.
      if (next.kind != run.kind || next.texture != run.texture || next.firstQuad != run.firstQuad + run.quadCount) break;
      run.quadCount += next.quadCount;
      // One radial command moves the whole run to the radial program.
      run.radial = run.radial || next.radial;
    }
    drawShapes(b, run, mvp);
  }
}

void CanvasRenderer::draw(int viewportWidth, int viewportHeight, const glm::mat4& viewProjection) {
  if (!triedInit_ && !init()) return;
  if (!ready()) return;
  stats_ = {};
  ui_.layout();
  GLboolean depthWasOn = glIsEnabled(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  // Interface pixels are blended, so they do not write depth; canvases then cover each other by
  // draw order alone.
  glDepthMask(GL_FALSE);
  for (auto& b : canvases_) b->drawn = false;
  auto pixelsPerUnit = [&](Canvas& c) {
    if (c.isWorldSpace()) return c.rootCanvas()->pixelsPerUnit;
    const glm::vec2 size = c.size();
    // A viewport 1920 pixels wide over 960 units gives 2. The test keeps a canvas without width
    // from dividing by zero.
    return size.x > 0.0f ? static_cast<float>(viewportWidth) / size.x : c.scaleFactor();
  };
  // Every canvas is built before any is drawn: texts add their glyphs to shared distance atlases as
  // they are built, and a texture changed after a draw that reads it waits for that draw to finish.
  for (Canvas* c : ui_.drawOrder()) build(*c, pixelsPerUnit(*c));

  // World-space canvases sit in the scene: tested against its depth.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  for (Canvas* c : ui_.drawOrder())
    if (c->isWorldSpace()) drawCanvas(*c, viewProjection * c->rootCanvas()->worldMatrix(), pixelsPerUnit(*c));

  // Overlays: canvas units to the viewport, on top of everything.
  glDisable(GL_DEPTH_TEST);
  for (Canvas* c : ui_.drawOrder()) {
    if (c->isWorldSpace()) continue;
    glm::vec2 size = c->size();
    glm::mat4 ortho = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    drawCanvas(*c, ortho, pixelsPerUnit(*c));
    stats_.solidColour = solidColourAfter(buffersFor(*c).geometry.mesh(), size, stats_.solidColour);
  }
  (void)viewportHeight;

  // Canvases gone from the draw order give their buffers back.
  for (std::size_t i = 0; i < canvases_.size();) {
    if (canvases_[i]->drawn) {
      ++i;
      continue;
    }
    // A canvas that returns later gets new buffers and a full upload.
    release(*canvases_[i]);
    canvases_.erase(canvases_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  // Depth writes must be on again, or the next depth clear would have no effect.
  glDepthMask(GL_TRUE);
  if (depthWasOn) glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::ui
