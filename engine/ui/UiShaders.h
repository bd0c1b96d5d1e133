#pragma once
// The interface's GLSL sources, kept GLES 3.0-compatible; GlProgram adds the version line.
namespace engine::ui {

// Shapes: rounded rectangles, rings, radial fills and textured images, in canvas units.
extern const char* const kShapeVertexShader;
extern const char* const kShapeFragmentShader;
// Texts: glyph quads with their outline and shadow layers.
extern const char* const kTextVertexShader;
extern const char* const kTextFragmentShader;

}  // namespace engine::ui
