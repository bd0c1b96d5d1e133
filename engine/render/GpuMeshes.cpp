/*
 * Copies meshes into GL buffers and vertex arrays, one entry per mesh id, ready for instanced
 * drawing. get() uploads on first use and fills two sets: the full vertices and, through
 * uploadDepthOnly(), positions with their own indices. Instance attributes are enabled at upload
 * but get their pointers later, so a caller binds a vertex array, then calls bindInstances(), then
 * draws. Entries hold the mesh weakly, which lets collect() notice and free those whose mesh has
 * gone. Uploading and freeing need a current GL context.
 */
#include "engine/render/GpuMeshes.h"

#include <cstddef>
#include <vector>

#include "engine/render/DepthMesh.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {
void release(GpuMesh& g) {
  GLuint arrays[] = {g.vertexArray, g.depthVertexArray};
  for (GLuint a : arrays)
    if (a) glDeleteVertexArrays(1, &a);
  GLuint buffers[] = {g.vertexBuffer, g.blendBuffer, g.indexBuffer, g.depthVertexBuffer, g.depthIndexBuffer};
  for (GLuint b : buffers)
    if (b) glDeleteBuffers(1, &b);
  g = {};
}

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }

// The per-instance attributes of the bound vertex array; bindInstances points them at the data.
void enableInstanceAttributes() {
  using namespace shaders;
  // A mat4 attribute takes four consecutive locations, one per column. Divisor 1 makes an
  // attribute advance per instance instead of per vertex.
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(static_cast<GLuint>(kInstanceModel + c));
    glVertexAttribDivisor(static_cast<GLuint>(kInstanceModel + c), 1);
  }
  glEnableVertexAttribArray(kInstanceColor);
  glVertexAttribDivisor(kInstanceColor, 1);
  glEnableVertexAttribArray(kInstanceEmissive);
  glVertexAttribDivisor(kInstanceEmissive, 1);
}

void uploadDepthOnly(GpuMesh& g, const Mesh& mesh) {
  using namespace shaders;
  DepthMesh d = makeDepthMesh(mesh);
  g.depthIndexCount = static_cast<GLsizei>(d.indices.size());
  glGenVertexArrays(1, &g.depthVertexArray);
  glBindVertexArray(g.depthVertexArray);
  // Each position followed by its blend offset, when there is a shape.
  bool blend = !d.blendOffsets.empty();
  std::vector<glm::vec3> data;
  data.reserve(d.positions.size() * (blend ? 2 : 1));
  for (size_t i = 0; i < d.positions.size(); ++i) {
    data.push_back(d.positions[i]);
    if (blend) data.push_back(d.blendOffsets[i]);
  }
  glGenBuffers(1, &g.depthVertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, g.depthVertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(glm::vec3)), data.data(), GL_STATIC_DRAW);
  // Packed vec3s: 12 bytes per vertex without a shape, 24 with one, the blend offset then starting
  // at byte 12.
  const GLsizei stride = static_cast<GLsizei>((blend ? 2 : 1) * sizeof(glm::vec3));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(0));
  if (blend) {
    glEnableVertexAttribArray(kBlendPosition);
    glVertexAttribPointer(kBlendPosition, 3, GL_FLOAT, GL_FALSE, stride, at(sizeof(glm::vec3)));
  } else {
    glDisableVertexAttribArray(kBlendPosition);
  }
  enableInstanceAttributes();
  glGenBuffers(1, &g.depthIndexBuffer);
  // The vertex array stores the element buffer binding, so it has to be bound here and unbound
  // only afterwards.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.depthIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}
}  // namespace

GpuMeshes::~GpuMeshes() {
  for (auto& [id, g] : meshes_) release(g);
}

// The reference points into meshes_. Adding other meshes leaves it valid, as unordered_map does
// not move its elements, but collect() may erase the entry. mesh must not be null: its id is read
// at once.
const GpuMesh& GpuMeshes::get(const MeshPtr& mesh) {
  auto it = meshes_.find(mesh->id());
  if (it != meshes_.end()) return it->second;
  using namespace shaders;
  GpuMesh g;
  g.source = mesh;
  g.indexCount = static_cast<GLsizei>(mesh->indices().size());
  glGenVertexArrays(1, &g.vertexArray);
  glBindVertexArray(g.vertexArray);

  glGenBuffers(1, &g.vertexBuffer);
  // glVertexAttribPointer records the buffer bound at the time of the call, so each buffer is
  // bound just before its attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
               mesh->vertices().data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));

  if (mesh->blendShapeCount() > 0) {
    const BlendShape& s = mesh->blendShapes().front();
    std::vector<glm::vec3> interleaved;
    interleaved.reserve(s.positionOffsets.size() * 2);
    for (size_t i = 0; i < s.positionOffsets.size(); ++i) {
      interleaved.push_back(s.positionOffsets[i]);
      interleaved.push_back(s.normalOffsets[i]);
    }
    glGenBuffers(1, &g.blendBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.blendBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(glm::vec3)), interleaved.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kBlendPosition);
    glVertexAttribPointer(kBlendPosition, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), at(0));
    glEnableVertexAttribArray(kBlendNormal);
    glVertexAttribPointer(kBlendNormal, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), at(sizeof(glm::vec3)));
  } else {
    // Disabled arrays read the current value: no offset.
    glDisableVertexAttribArray(kBlendPosition);
    glDisableVertexAttribArray(kBlendNormal);
    // Current values belong to the context, not to the vertex array, so these zeros also serve the
    // depth-only array set up below.
    glVertexAttrib3f(kBlendPosition, 0, 0, 0);
    glVertexAttrib3f(kBlendNormal, 0, 0, 0);
  }

  enableInstanceAttributes();

  glGenBuffers(1, &g.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
               mesh->indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  uploadDepthOnly(g, *mesh);
  return meshes_.emplace(mesh->id(), g).first->second;
}

// Writes to whichever vertex array is bound, so bind the mesh's array first. byteOffset selects
// where a batch starts: InstanceData is 24 floats or 96 bytes, so a batch from instance 10 has
// offset 960, with model column 2 at 960 + 32 = 992.
void GpuMeshes::bindInstances(GLuint instanceBuffer, size_t byteOffset) {
  using namespace shaders;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(static_cast<GLuint>(kInstanceModel + c), 4, GL_FLOAT, GL_FALSE, stride,
                          at(byteOffset + offsetof(InstanceData, model) + sizeof(float) * 4 * static_cast<size_t>(c)));
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(byteOffset + offsetof(InstanceData, color)));
  glVertexAttribPointer(kInstanceEmissive, 4, GL_FLOAT, GL_FALSE, stride,
                        at(byteOffset + offsetof(InstanceData, emissiveWeight)));
}

void GpuMeshes::collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      // Has to come before erase(), which would drop the GL names and leave their buffers
      // allocated.
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
