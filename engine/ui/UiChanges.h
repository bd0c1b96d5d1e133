#pragma once
// Counters of interface changes, so that layout and drawing skip what did not change. Setters and
// the enabling callbacks of interface components call these; they are process-wide so that any
// component reaches them for the cost of an increment (an engine that sees another engine's change
// only lays out once more).
#include <cstdint>

namespace engine::ui {

// Something that can move, show or hide an element changed: the next layout pass must run.
void noteLayoutChange();
std::uint64_t layoutChangeCount();

// A fresh geometry revision: graphics take one whenever what they draw changes.
std::uint64_t nextGeometryRevision();

}  // namespace engine::ui
