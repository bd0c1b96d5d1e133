#pragma once
// GLSL sources of the renderer. Each is written once for OpenGL 3.3 core and OpenGL ES 3.0: only
// the header differs (see shaderHeader).

namespace engine::shaders {

// "#version 330 core" or "#version 300 es" with the precisions ES needs.
const char* shaderHeader(bool desktop);

// Built with TEXTURED defined they sample uTexture, with SHADOWED the sun's shadow map.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// Vertex attribute locations shared by the mesh programs and the vertex arrays.
enum Attribute {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUv = 3,
  kBlendPosition = 4,
  kBlendNormal = 5,
  kInstanceModel = 6,  // four columns: 6..9
  kInstanceColor = 10,
  kInstanceEmissive = 11,  // rgb glow, a = blend weight 0..1
};

}  // namespace engine::shaders
