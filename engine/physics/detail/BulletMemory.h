#pragma once
// Internal to the physics layer: Bullet's memory comes from recycled blocks (by size), so that
// bodies and colliders joining and leaving the world, pairs forming and contacts come and go take
// nothing new from the heap once the world has been that busy before. Installed before the first
// Bullet allocation of the process; Bullet runs on the engine's main thread.
#include <cstddef>

namespace engine::detail {

void installBulletMemory();
// Blocks taken from the heap for Bullet so far (the pool keeps them for reuse).
std::size_t bulletBlocksFromHeap();

}  // namespace engine::detail
