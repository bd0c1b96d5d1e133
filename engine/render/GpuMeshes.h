#pragma once
// Meshes uploaded to the GPU once, keyed by mesh id, each with a vertex array that also reads the
// renderer's per-instance buffer. Entries whose mesh is gone are dropped by collect().
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"

namespace engine {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint blendBuffer = 0;  // offsets of blend shape 0, or 0
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  // Positions only, merged where they coincide (see DepthMesh), for the shadow pass.
  GLuint depthVertexArray = 0;
  GLuint depthVertexBuffer = 0;
  GLuint depthIndexBuffer = 0;
  GLsizei depthIndexCount = 0;
  std::weak_ptr<const Mesh> source;
};

class GpuMeshes {
 public:
  GpuMeshes() = default;
  ~GpuMeshes();
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  // The uploaded mesh, uploading it on first use.
  const GpuMesh& get(const MeshPtr& mesh);
  // Points the instance attributes of a mesh's vertex array at `byteOffset` in the bound instance buffer.
  static void bindInstances(GLuint instanceBuffer, size_t byteOffset);
  // Frees the GPU copies of meshes that no longer exist.
  void collect();
  size_t size() const { return meshes_.size(); }

 private:
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

// What the shaders read per instance.
struct InstanceData {
  float model[16];
  float color[4];
  float emissiveWeight[4];  // rgb glow, a = blend weight 0..1
};

}  // namespace engine
