#pragma once
// Signed distances to the glyphs' edges, packed in one texture per font and size step, for the text
// shader's outlines and the shadows of outlined texts. A glyph is made the first time a text needs
// it (a few hundred microseconds), so only the glyphs a game shows cost anything.
#include <cstdint>
#include <vector>

#include <stb_rect_pack.h>

#include "engine/ui/UiMesh.h"

struct stbtt_fontinfo;

namespace engine::ui {

// One glyph's cell: its box relative to the pen at the atlas's size (pixels, y down from the
// baseline), padding included, and its texture coordinates. Empty glyphs (a space) have no cell.
struct DistanceGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
  bool empty = true;
};

class DistanceAtlas {
 public:
  // The em sizes (pixels) distances are made at; a text uses the smallest at least three quarters
  // of its own pixel size, or the largest.
  static constexpr int kSizes[] = {16, 32, 64};
  static int sizeFor(float pixelSize);

  DistanceAtlas(const stbtt_fontinfo& font, int emPixels);
  int emPixels() const { return em_; }
  // Texels of distance kept round every glyph: outlines up to about this wide can be drawn.
  int padding() const { return padding_; }
  // A texel value v (0..1) is the distance padding() − v × range() texels, positive outside.
  float range() const { return static_cast<float>(padding_) + kInside; }
  const TextureImage& image() const { return image_; }
  // The glyph of a code point (made now if it is new), or '?' for those outside Latin-1.
  const DistanceGlyph& glyph(char32_t cp);
  // Works out a glyph's distances ahead (a loading screen's spare time), to be packed when a text
  // first asks for it: the atlas is laid out in the order texts ask, as without it.
  void prepare(char32_t cp);

 private:
  static constexpr float kInside = 2.0f;
  // A glyph's texels, padding included, and its box at the atlas's size; no texels: draws nothing.
  struct Cell {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, w = 0, h = 0;
    std::vector<std::uint8_t> texels;
  };
  int slotFor(char32_t& cp) const;
  Cell render(char32_t cp);
  void make(int slot, char32_t cp);

  const stbtt_fontinfo& font_;
  int em_;
  int padding_;
  float scale_;
  TextureImage image_;
  stbrp_context packer_{};
  std::vector<stbrp_node> nodes_;
  std::vector<DistanceGlyph> glyphs_;
  std::vector<bool> made_;
  std::vector<Cell> prepared_;        // by slot, until packed
  std::vector<bool> isPrepared_;
  std::vector<std::uint8_t> coverage_;  // scratch
  std::vector<float> distances_;        // scratch
};

}  // namespace engine::ui
