#pragma once
// Signed distances to the edge of a shape given by its anti-aliased coverage (a glyph as the font
// rasteriser draws it), in pixels: negative inside, positive outside. The edge through each partly
// covered pixel is placed from its coverage and the coverage gradient, and the nearest edge point is
// carried across the image in two sweeps, so the distances keep sub-pixel accuracy without drawing
// the shape larger first. Overlapping contours are no trouble: the coverage is already their union.
#include <cstdint>
#include <vector>

namespace engine::ui {

// `coverage` holds width × height values (0 outside, 255 inside), rows from the top; `out` gets
// one distance a pixel in the same order.
void signedDistances(const std::uint8_t* coverage, int width, int height, std::vector<float>& out);

}  // namespace engine::ui
