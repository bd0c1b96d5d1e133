#include "engine/ui/UiMesh.h"

namespace engine::ui {

void UiMesh::addQuad(const UiVertex (&corners)[4], const TextureImage* texture, TextureKind kind) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  for (const UiVertex& v : corners) vertices.push_back(v);
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  if (commands.empty() || commands.back().texture != texture || commands.back().kind != kind) {
    commands.push_back({texture, kind, static_cast<std::uint32_t>(indices.size() - 6), 0});
  }
  commands.back().indexCount += 6;
}

}  // namespace engine::ui
