// Distance glyphs worked out ahead of the texts that need them.
#include "engine/ui/DistanceAtlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Font.h"

using namespace engine::ui;

namespace {

struct TwoFaces {
  std::unique_ptr<FontFace> plain, ahead;
  TwoFaces() {
    FontFace* font = FontLibrary::global().get("");
    std::string error;
    if (font) plain = FontFace::load(font->path(), error);
    if (font) ahead = FontFace::load(font->path(), error);
  }
};

void expectSame(const DistanceGlyph& a, const DistanceGlyph& b) {
  EXPECT_EQ(a.empty, b.empty);
  EXPECT_EQ(a.x0, b.x0);
  EXPECT_EQ(a.y1, b.y1);
  EXPECT_EQ(a.s0, b.s0);
  EXPECT_EQ(a.t0, b.t0);
  EXPECT_EQ(a.s1, b.s1);
  EXPECT_EQ(a.t1, b.t1);
}

TEST(DistanceAtlas, GlyphsWorkedOutAheadArePackedInTheOrderTextsAskForThem) {
  TwoFaces faces;
  ASSERT_TRUE(faces.plain && faces.ahead) << "fonts-dejavu-core is needed";
  DistanceAtlas& plain = faces.plain->distanceAtlas(40);
  DistanceAtlas& ahead = faces.ahead->distanceAtlas(40);
  // Ahead in another order, with a glyph no text asks for, a space and one outside Latin-1.
  for (char32_t c : std::u32string(U"ZgA \u4e00B")) ahead.prepare(c);
  const std::uint32_t versionBefore = ahead.image().version;
  for (char32_t c : std::u32string(U"BAg ?\u4e00")) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    expectSame(ahead.glyph(c), plain.glyph(c));
  }
  EXPECT_GT(ahead.image().version, versionBefore);  // packed when asked, not before
  EXPECT_EQ(ahead.image().version, plain.image().version);
  EXPECT_EQ(ahead.image().pixels, plain.image().pixels);
}

}  // namespace
