/*
 * Loads font files, answers layout metrics and packs glyphs into atlas images. FontLibrary maps
 * names to faces and keeps them; each FontFace keeps the raw file bytes, which the stb_truetype
 * info and the atlas workers read, and caches one FontAtlas per pixel size. An atlas is built
 * either on demand in atlas() or ahead by prepareAtlas(), whose result waits in preparing_ until
 * atlas() or forEachAtlasImage() moves it to atlases_.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/ui/DistanceAtlas.h"

namespace engine::ui {
namespace {

constexpr int kFirstAscii = 32, kAsciiCount = 95;    // ' ' .. '~'
constexpr int kFirstLatin = 160, kLatinCount = 96;   // nbsp .. 'ÿ'
// The slots from atlasSlot() index the glyph table directly, so both ranges together must match
// the published count.
static_assert(kAsciiCount + kLatinCount == kAtlasGlyphCount);

}  // namespace

int atlasSlot(char32_t cp) {
  if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) return static_cast<int>(cp) - kFirstAscii;
  // The second range follows the first without a gap: 'A' (65) gets slot 33, code point 160 gets
  // 95 and 255 gets 190, the last.
  if (cp >= kFirstLatin && cp < kFirstLatin + kLatinCount) return kAsciiCount + static_cast<int>(cp) - kFirstLatin;
  return -1;
}

// ---------------------------------------------------------------- FontFace

std::unique_ptr<FontFace> FontFace::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::unique_ptr<FontFace> f(new FontFace());
  f->path_ = path;
  f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<stbtt_fontinfo>();
  int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (f->data_.size() < 12 || offset < 0 || !stbtt_InitFont(f->info_.get(), f->data_.data(), offset)) {
    error = path + " is not a TrueType or OpenType font";
    return nullptr;
  }
  // The scale for an em of one pixel, so scale(size) needs only a multiplication. The metrics
  // below stay in font units for the same reason.
  f->emScale_ = stbtt_ScaleForMappingEmToPixels(f->info_.get(), 1.0f);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(f->info_.get(), &asc, &desc, &gap);
  f->ascent_ = static_cast<float>(asc);
  f->descent_ = static_cast<float>(desc);
  f->lineGap_ = static_cast<float>(gap);
  for (int cp = 0; cp < 256; ++cp) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(f->info_.get(), cp, &adv, &lsb);
    f->latinAdvance_[static_cast<size_t>(cp)] = static_cast<float>(adv);
  }
  return f;
}

FontFace::~FontFace() = default;

int FontFace::glyphIndex(char32_t cp) const { return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp)); }

// stb_truetype returns glyph 0 for a code point the font does not map.
bool FontFace::hasGlyph(char32_t cp) const { return glyphIndex(cp) != 0; }

float FontFace::advance(char32_t cp, float size) const {
  // The table filled in load() saves a character map lookup for each of these common code points.
  if (cp < 256) return latinAdvance_[cp] * scale(size);
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(cp), &adv, &lsb);
  return static_cast<float>(adv) * scale(size);
}

float FontFace::kerning(char32_t a, char32_t b, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(a), static_cast<int>(b))) *
         scale(size);
}

const FontAtlas& FontFace::atlas(int pixelSize) {
  // Clamped before the lookup, so sizes 192 and 500 share one entry. hasAtlas() and prepareAtlas()
  // clamp alike, or their keys would not match.
  pixelSize = std::clamp(pixelSize, 4, kMaxAtlasPixels);
  auto& slot = atlases_[pixelSize];
  if (slot) return *slot;
  if (auto ahead = preparing_.find(pixelSize); ahead != preparing_.end()) {
    // get() blocks until the worker is done, and can be called once per future, so the entry is
    // erased right after.
    slot = ahead->second.get();
    preparing_.erase(ahead);
  } else {
    slot = std::make_unique<FontAtlas>(data_, pixelSize);
  }
  return *slot;
}

bool FontFace::hasAtlas(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 4, kMaxAtlasPixels);
  return atlases_.count(pixelSize) || preparing_.count(pixelSize);
}

void FontFace::forEachAtlasImage(const std::function<void(const TextureImage&)>& f) {
  for (auto it = preparing_.begin(); it != preparing_.end();) {
    // A wait of zero only polls, so atlases still being packed are left for a later call.
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    atlases_[it->first] = it->second.get();
    // erase() returns the next entry, which keeps the loop valid. The key was read on the line
    // above, before the entry goes.
    it = preparing_.erase(it);
  }
  for (const auto& [size, atlas] : atlases_) f(atlas->image());
}

void FontFace::prepareAtlas(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, kMaxAtlasPixels);
  // Without this check a second request would start another worker for an atlas already made or
  // under way.
  if (hasAtlas(pixelSize)) return;
  // The worker only reads the font data, which nothing changes while the face lives.
  preparing_.emplace(pixelSize, std::async(std::launch::async, [this, pixelSize] {
                       return std::make_unique<FontAtlas>(data_, pixelSize);
                     }));
}

DistanceAtlas& FontFace::distanceAtlas(float pixelSize) {
  int em = DistanceAtlas::sizeFor(pixelSize);
  // The cache is keyed by the size sizeFor() picks, so text sizes that map to the same one share
  // an atlas.
  auto& slot = distanceAtlases_[em];
  if (!slot) slot = std::make_unique<DistanceAtlas>(*info_, em);
  return *slot;
}

// ---------------------------------------------------------------- FontAtlas

FontAtlas::FontAtlas(const std::vector<unsigned char>& data, int pixelSize)
    : pixelSize_(pixelSize) {
  // Two samples across each pixel place small glyphs at half pixels without blur; one sample down
  // keeps baselines, which the renderer puts on whole pixels, sharp. Big glyphs need no help. One
  // pixel of padding keeps neighbours out of linear filtering.
  const int kOversampleX = pixelSize <= 64 ? 2 : 1, kOversampleY = 1;
  std::vector<stbtt_packedchar> packed(static_cast<size_t>(kAsciiCount + kLatinCount));
  stbtt_pack_range ranges[2] = {};
  // STBTT_POINT_SIZE makes stb_truetype take the size as the em square, not as ascent minus
  // descent, which agrees with emScale_ in the layout metrics.
  ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
  ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
  ranges[0].num_chars = kAsciiCount;
  ranges[0].chardata_for_range = packed.data();
  ranges[1].font_size = ranges[0].font_size;
  ranges[1].first_unicode_codepoint_in_range = kFirstLatin;
  ranges[1].num_chars = kLatinCount;
  // Placed straight after the first range, so that index i in packed is the slot atlasSlot()
  // returns.
  ranges[1].chardata_for_range = packed.data() + kAsciiCount;

  stbtt_fontinfo info;
  const bool readable = stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
  std::vector<stbrp_rect> rects(packed.size());
  // Packs on a side, drawing the glyphs when asked; false when they do not all fit. The boxes are
  // packed first and the glyphs drawn once, on the smallest side that holds them all.
  auto pack = [&](int side, unsigned char* pixels) {
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels, side, side, 0, 1, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, kOversampleX, kOversampleY);
    // pack() runs for several sides, and each attempt must start without the positions of the one
    // before.
    std::fill(packed.begin(), packed.end(), stbtt_packedchar{});
    // The box sizes depend on the oversampling, so this has to come after
    // stbtt_PackSetOversampling().
    const int n = stbtt_PackFontRangesGatherRects(&pc, &info, ranges, 2, rects.data());
    stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
    bool fits = std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
    if (fits && pixels) fits = stbtt_PackFontRangesRenderIntoRects(&pc, &info, ranges, 2, rects.data()) != 0;
    stbtt_PackEnd(&pc);
    return fits;
  };
  for (int side = 128; readable && side <= 4096; side *= 2) {
    // A trial without pixels costs no drawing. If 128 and 256 fail and 512 holds all the boxes,
    // only the 512 image is allocated. At 4096 the trial is skipped, since no larger side would
    // follow.
    if (side < 4096 && !pack(side, nullptr)) continue;
    image_.width = image_.height = side;
    image_.channels = 1;
    image_.pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    if (pack(side, image_.pixels.data())) break;
  }
  glyphs_.resize(packed.size());
  for (size_t i = 0; i < packed.size(); ++i) {
    stbtt_aligned_quad q;
    float x = 0, y = 0;
    // The pen starts at 0, 0 for each glyph, so the quads are relative to it. The final 0 keeps
    // fractional positions instead of rounding them to whole pixels.
    stbtt_GetPackedQuad(packed.data(), image_.width, image_.height, static_cast<int>(i), &x, &y, &q, 0);
    glyphs_[i] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[i].xadvance};
  }
}

const AtlasGlyph& FontAtlas::glyph(char32_t cp) const {
  int slot = atlasSlot(cp);
  if (slot < 0) slot = atlasSlot(U'?');
  return glyphs_[static_cast<size_t>(slot)];
}

// ---------------------------------------------------------------- FontLibrary

FontLibrary& FontLibrary::global() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  folders_ = {"assets/fonts", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/league-spartan",
              "/usr/share/fonts/truetype", "/usr/share/fonts/opentype"};
}

FontFace* FontLibrary::get(const std::string& nameOrPath) {
  // An empty name becomes the default font's name, so both share one cache entry.
  const std::string& key = nameOrPath.empty() ? std::string(kDefaultFont) : nameOrPath;
  auto it = faces_.find(key);
  FontFace* face = it != faces_.end() ? it->second.get() : loadNamed(key);
  // A null face for the default font is returned as it is, which ends the recursion below.
  if (face || key == kDefaultFont) return face;
  return get(kDefaultFont);
}

void FontLibrary::forEachFace(const std::function<void(FontFace&)>& f) {
  // Fonts that failed to load stay in the map as null and are passed over.
  for (auto& [key, face] : faces_)
    if (face) f(*face);
}

FontFace* FontLibrary::loadNamed(const std::string& key) {
  namespace fs = std::filesystem;
  std::string error;
  std::unique_ptr<FontFace> face;
  bool isPath = key.find('/') != std::string::npos || key.ends_with(".ttf") || key.ends_with(".otf");
  if (isPath) {
    face = FontFace::load(key, error);
  } else {
    for (const std::string& folder : folders_) {
      for (const char* ext : {".ttf", ".otf"}) {
        fs::path p = fs::path(folder) / (key + ext);
        // The error code overload makes an unreadable folder count as a miss instead of throwing.
        std::error_code ec;
        if (!fs::exists(p, ec)) continue;
        face = FontFace::load(p.string(), error);
        if (face) break;
      }
      if (face) break;
    }
    // A reason left by a file that was found but could not be loaded is more useful, so it is
    // kept.
    if (!face && error.empty()) error = "no font named \"" + key + "\" in the font folders";
  }
  if (!face)
    log::error("font " + key + ": " + error + (key == kDefaultFont ? "; texts are not drawn" : "; using the default font"));
  FontFace* result = face.get();
  // Failures are stored too, so that a missing font is neither searched for nor logged again. The
  // raw pointer is taken before the move, which empties face.
  faces_.emplace(key, std::move(face));
  return result;
}

}  // namespace engine::ui
