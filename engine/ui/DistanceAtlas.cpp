#include "engine/ui/DistanceAtlas.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/ui/DistanceField.h"
#include "engine/ui/Font.h"

namespace engine::ui {

int DistanceAtlas::sizeFor(float pixelSize) {
  for (int s : kSizes)
    if (static_cast<float>(s) >= 0.75f * pixelSize) return s;
  return kSizes[std::size(kSizes) - 1];
}

DistanceAtlas::DistanceAtlas(const stbtt_fontinfo& font, int emPixels)
    : font_(font), em_(emPixels), padding_(static_cast<int>(std::ceil(0.2f * static_cast<float>(emPixels))) + 2),
      scale_(stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(emPixels))) {
  // Room for every Latin-1 glyph with its padding, allocated once; filled as glyphs are asked for.
  float cell = static_cast<float>(em_ + 2 * padding_);
  float area = static_cast<float>(kAtlasGlyphCount) * cell * cell * 0.8f;
  int width = 256;
  while (static_cast<float>(width) * static_cast<float>(width) < area) width *= 2;
  int height = static_cast<float>(width) * static_cast<float>(width) / 2.0f >= area ? width / 2 : width;
  image_.width = width;
  image_.height = height;
  image_.channels = 1;
  image_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  nodes_.resize(static_cast<size_t>(width));
  stbrp_init_target(&packer_, width, height, nodes_.data(), static_cast<int>(nodes_.size()));
  glyphs_.resize(kAtlasGlyphCount);
  made_.assign(kAtlasGlyphCount, false);
}

const DistanceGlyph& DistanceAtlas::glyph(char32_t cp) {
  int slot = atlasSlot(cp);
  if (slot < 0) {
    cp = U'?';
    slot = atlasSlot(cp);
  }
  if (!made_[static_cast<size_t>(slot)]) make(slot, cp);
  return glyphs_[static_cast<size_t>(slot)];
}

void DistanceAtlas::make(int slot, char32_t cp) {
  made_[static_cast<size_t>(slot)] = true;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&font_, static_cast<int>(cp), scale_, scale_, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return;  // nothing drawn
  const int w = x1 - x0 + 2 * padding_, h = y1 - y0 + 2 * padding_;
  coverage_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  stbtt_MakeCodepointBitmap(&font_, coverage_.data() + static_cast<size_t>(padding_) * static_cast<size_t>(w) + static_cast<size_t>(padding_),
                            x1 - x0, y1 - y0, w, scale_, scale_, static_cast<int>(cp));
  signedDistances(coverage_.data(), w, h, distances_);

  // One texel of gap keeps neighbours out of linear filtering.
  stbrp_rect r{};
  r.w = w + 1;
  r.h = h + 1;
  if (!stbrp_pack_rects(&packer_, &r, 1) || !r.was_packed) {
    log::warning("font atlas: no room for the distance glyph of U+" + std::to_string(static_cast<unsigned>(cp)) +
                 "; its outline is not drawn");
    return;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float d = distances_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      float v = std::clamp((static_cast<float>(padding_) - d) / range(), 0.0f, 1.0f);
      image_.pixels[static_cast<size_t>(r.y + y) * static_cast<size_t>(image_.width) + static_cast<size_t>(r.x + x)] =
          static_cast<std::uint8_t>(std::lround(v * 255.0f));
    }
  }
  ++image_.version;
  const float iw = 1.0f / static_cast<float>(image_.width), ih = 1.0f / static_cast<float>(image_.height);
  DistanceGlyph& g = glyphs_[static_cast<size_t>(slot)];
  g.x0 = static_cast<float>(x0 - padding_);
  g.y0 = static_cast<float>(y0 - padding_);
  g.x1 = static_cast<float>(x1 + padding_);
  g.y1 = static_cast<float>(y1 + padding_);
  g.s0 = static_cast<float>(r.x) * iw;
  g.t0 = static_cast<float>(r.y) * ih;
  g.s1 = static_cast<float>(r.x + w) * iw;
  g.t1 = static_cast<float>(r.y + h) * ih;
  g.empty = false;
}

}  // namespace engine::ui
