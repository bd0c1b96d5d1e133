/*
 * Keeps two process-wide counters; layout changes start at 1, so a reader remembering 0 sees a
 * change.
 */
#include "engine/ui/UiChanges.h"

namespace engine::ui {
namespace {
std::uint64_t g_layoutChanges = 1;
std::uint64_t g_geometryRevisions = 0;
}  // namespace

void noteLayoutChange() { ++g_layoutChanges; }
std::uint64_t layoutChangeCount() { return g_layoutChanges; }
std::uint64_t nextGeometryRevision() { return ++g_geometryRevisions; }

}  // namespace engine::ui
