#pragma once
// Coarser versions of composed meshes, for when a mesh is small on screen or only throws a shadow.
// Each level halves the segments of the round parts (a rounded box ends as a plain box); its error
// is how far its surface strays from the true shapes, in the mesh's own metres.
#include "engine/render/MeshParts.h"

namespace engine {

// How far a part's tessellation strays from its true shape (how deep its flat cells sink below
// the curve), in metres.
float tessellationError(const MeshPart& part);

// Makes the part coarser and sets `error` to the coarse part's error; false (part unchanged) when
// it is as coarse as it goes.
bool coarsen(MeshPart& part, float& error);

// Builds the coarser levels of `mesh` from its description and adds them to it (before it is shared).
void addCoarserLevels(Mesh& mesh, const MeshDesc& desc);

// The coarsest level of `mesh` within `error` metres of the true shape, or the mesh itself.
const MeshPtr& coarsestWithin(const MeshPtr& mesh, float error);

}  // namespace engine
