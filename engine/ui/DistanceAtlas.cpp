/*
 * Rasterises glyphs, turns their coverage into signed distances and packs these as bytes into one
 * single-channel image. A request through glyph() makes a missing glyph at once, while prepare()
 * only stores its texels, which make() later moves into the image. Per-slot flags tell which
 * glyphs are made or waiting. Packing happens only in make(), so the layout follows the order of
 * glyph() calls.
 */
#include "engine/ui/DistanceAtlas.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/ui/DistanceField.h"
#include "engine/ui/Font.h"

namespace engine::ui {

// A 40 pixel text needs at least 30 and gets 32; a 90 pixel text needs 67.5, more than any step,
// and gets 64.
int DistanceAtlas::sizeFor(float pixelSize) {
  for (int s : kSizes)
    if (static_cast<float>(s) >= 0.75f * pixelSize) return s;
  return kSizes[std::size(kSizes) - 1];
}

// At em 32 the padding is ceil(6.4) + 2 = 9 texels, so a cell is reckoned as 50 texels wide.
DistanceAtlas::DistanceAtlas(const stbtt_fontinfo& font, int emPixels)
    : font_(font), em_(emPixels), padding_(static_cast<int>(std::ceil(0.2f * static_cast<float>(emPixels))) + 2),
      scale_(stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(emPixels))) {
  // Room for every Latin-1 glyph with its padding, allocated once; filled as glyphs are asked for.
  float cell = static_cast<float>(em_ + 2 * padding_);
  float area = static_cast<float>(kAtlasGlyphCount) * cell * cell * 0.8f;
  int width = 256;
  while (static_cast<float>(width) * static_cast<float>(width) < area) width *= 2;
  // Half the square is enough when it still holds the estimated area.
  int height = static_cast<float>(width) * static_cast<float>(width) / 2.0f >= area ? width / 2 : width;
  image_.width = width;
  image_.height = height;
  image_.channels = 1;
  image_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  nodes_.resize(static_cast<size_t>(width));
  // The packer keeps a pointer to the nodes, so nodes_ must not be resized after this.
  stbrp_init_target(&packer_, width, height, nodes_.data(), static_cast<int>(nodes_.size()));
  glyphs_.resize(kAtlasGlyphCount);
  made_.assign(kAtlasGlyphCount, false);
}

// Also rewrites cp to '?' when it has no slot, so that the caller renders the character the slot
// stands for.
int DistanceAtlas::slotFor(char32_t& cp) const {
  int slot = atlasSlot(cp);
  if (slot < 0) {
    cp = U'?';
    slot = atlasSlot(cp);
  }
  return slot;
}

const DistanceGlyph& DistanceAtlas::glyph(char32_t cp) {
  const int slot = slotFor(cp);
  if (!made_[static_cast<size_t>(slot)]) make(slot, cp);
  return glyphs_[static_cast<size_t>(slot)];
}

void DistanceAtlas::prepare(char32_t cp) {
  const auto slot = static_cast<size_t>(slotFor(cp));
  if (made_[slot] || (!isPrepared_.empty() && isPrepared_[slot])) return;
  if (isPrepared_.empty()) {
    prepared_.resize(kAtlasGlyphCount);
    isPrepared_.assign(kAtlasGlyphCount, false);
  }
  prepared_[slot] = render(cp);
  isPrepared_[slot] = true;
}

DistanceAtlas::Cell DistanceAtlas::render(char32_t cp) {
  Cell c;
  stbtt_GetCodepointBitmapBox(&font_, static_cast<int>(cp), scale_, scale_, &c.x0, &c.y0, &c.x1, &c.y1);
  if (c.x1 <= c.x0 || c.y1 <= c.y0) return c;  // nothing drawn
  c.w = c.x1 - c.x0 + 2 * padding_;
  c.h = c.y1 - c.y0 + 2 * padding_;
  const int w = c.w, h = c.h;
  coverage_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // Drawing starts padding_ texels in from the left and top, with the full cell width as row
  // stride, leaving an empty border for the outside distances.
  stbtt_MakeCodepointBitmap(&font_, coverage_.data() + static_cast<size_t>(padding_) * static_cast<size_t>(w) + static_cast<size_t>(padding_),
                            c.x1 - c.x0, c.y1 - c.y0, w, scale_, scale_, static_cast<int>(cp));
  signedDistances(coverage_.data(), w, h, distances_);
  c.texels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < c.texels.size(); ++i) {
    // With padding 9 and range 11, a distance of 9 or more gives 0, the edge gives 9/11 (byte 209)
    // and 2 or more inside gives 255.
    float v = std::clamp((static_cast<float>(padding_) - distances_[i]) / range(), 0.0f, 1.0f);
    c.texels[i] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
  }
  return c;
}

void DistanceAtlas::make(int slot, char32_t cp) {
  const auto s = static_cast<size_t>(slot);
  // Set before anything can fail, so a blank or unpackable glyph stays empty and is not tried
  // again on each request.
  made_[s] = true;
  const bool ahead = !isPrepared_.empty() && isPrepared_[s];
  Cell c = ahead ? std::move(prepared_[s]) : render(cp);
  if (ahead) {
    prepared_[s] = {};
    isPrepared_[s] = false;
  }
  if (c.texels.empty()) return;
  const int w = c.w, h = c.h;

  // One texel of gap keeps neighbours out of linear filtering.
  stbrp_rect r{};
  r.w = w + 1;
  r.h = h + 1;
  if (!stbrp_pack_rects(&packer_, &r, 1) || !r.was_packed) {
    log::warning("font atlas: no room for the distance glyph of U+" + std::to_string(static_cast<unsigned>(cp)) +
                 "; its outline is not drawn");
    return;
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(c.texels.data() + static_cast<size_t>(y) * static_cast<size_t>(w), w,
                image_.pixels.data() + static_cast<size_t>(r.y + y) * static_cast<size_t>(image_.width) + static_cast<size_t>(r.x));
  // A changed version tells holders of an uploaded copy that the texels differ.
  ++image_.version;
  const float iw = 1.0f / static_cast<float>(image_.width), ih = 1.0f / static_cast<float>(image_.height);
  DistanceGlyph& g = glyphs_[s];
  g.x0 = static_cast<float>(c.x0 - padding_);
  g.y0 = static_cast<float>(c.y0 - padding_);
  g.x1 = static_cast<float>(c.x1 + padding_);
  g.y1 = static_cast<float>(c.y1 + padding_);
  g.s0 = static_cast<float>(r.x) * iw;
  g.t0 = static_cast<float>(r.y) * ih;
  g.s1 = static_cast<float>(r.x + w) * iw;
  g.t1 = static_cast<float>(r.y + h) * ih;
  g.empty = false;
}

}  // namespace engine::ui
