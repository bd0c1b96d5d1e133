#pragma once
// A TrueType or OpenType font file (through stb_truetype): metrics at any size for layout, glyph
// atlases per pixel size for drawing, packed on first use and kept, and distance atlases for
// outlines.
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiMesh.h"

struct stbtt_fontinfo;

namespace engine::ui {

class DistanceAtlas;
class FontAtlas;

inline constexpr int kMaxAtlasPixels = 192;

// The glyphs atlases hold: 32–126 then 160–255.
inline constexpr int kAtlasGlyphCount = 95 + 96;
// A code point's place among them, -1 for the others.
int atlasSlot(char32_t cp);

class FontFace {
 public:
  // Reads a font file; null (reason in `error`) when it is missing or not a font.
  static std::unique_ptr<FontFace> load(const std::string& path, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }

  // Metrics for a font size (the em square in canvas units).
  float ascent(float size) const { return ascent_ * scale(size); }
  float descent(float size) const { return descent_ * scale(size); }   // negative, below the baseline
  float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * scale(size); }
  float advance(char32_t cp, float size) const;
  float kerning(char32_t a, char32_t b, float size) const;
  bool hasGlyph(char32_t cp) const;

  // Glyphs 32–126 and 160–255 packed at this pixel size (clamped to 4..kMaxAtlasPixels), made on
  // first use. Larger texts scale the largest atlas up.
  const FontAtlas& atlas(int pixelSize);
  // Starts packing the atlas of this pixel size on a worker thread, unless it is made or under way;
  // atlas() then takes it, waiting if it is not done: the same atlas, made ahead of a scene's draw.
  void prepareAtlas(int pixelSize);
  // The atlas of this pixel size is made or under way.
  bool hasAtlas(int pixelSize) const;
  // The images of the atlases made so far, those finished on workers included.
  void forEachAtlasImage(const std::function<void(const TextureImage&)>& f);
  // Distances to the glyphs' edges for a text drawn at this pixel size (see DistanceAtlas).
  DistanceAtlas& distanceAtlas(float pixelSize);

 private:
  FontFace() = default;
  float scale(float size) const { return size * emScale_; }
  int glyphIndex(char32_t cp) const;

  std::string path_;
  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  float emScale_ = 0;  // font units to one em of size 1
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::array<float, 256> latinAdvance_{};  // font units
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
  std::map<int, std::unique_ptr<DistanceAtlas>> distanceAtlases_;
  // Atlases under way on workers; after the font data, so that they finish before it goes.
  std::map<int, std::future<std::unique_ptr<FontAtlas>>> preparing_;
};

// One glyph of an atlas: its quad relative to the pen at the atlas's pixel size, and its texels.
struct AtlasGlyph {
  float x0, y0, x1, y1;  // pixels, y down from the baseline
  float s0, t0, s1, t1;  // texture coordinates
  float advance;         // pixels
};

class FontAtlas {
 public:
  FontAtlas(const std::vector<unsigned char>& fontData, int pixelSize);
  int pixelSize() const { return pixelSize_; }
  const TextureImage& image() const { return image_; }
  // The glyph of a code point, or '?' for those not in the atlas.
  const AtlasGlyph& glyph(char32_t cp) const;

 private:
  int pixelSize_;
  TextureImage image_;
  std::vector<AtlasGlyph> glyphs_;  // 32–126 then 160–255
};

// Fonts by name or path, loaded once per process.
class FontLibrary {
 public:
  static FontLibrary& global();
  static constexpr const char* kDefaultFont = "DejaVuSans-Bold";

  // A name ("DejaVuSans-Bold", "LeagueSpartan-Bold": looked up in the font folders) or a path to a
  // .ttf/.otf file. An empty or unknown font gives the default font (after one logged error); null
  // only when no font can be read at all.
  FontFace* get(const std::string& nameOrPath);
  void forEachFace(const std::function<void(FontFace&)>& f);
  // Folders searched for font names, first match wins.
  void addFolder(std::string folder) { folders_.insert(folders_.begin(), std::move(folder)); }

 private:
  FontLibrary();
  FontFace* loadNamed(const std::string& key);
  std::vector<std::string> folders_;
  std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces_;  // null: failed, logged once
};

}  // namespace engine::ui
