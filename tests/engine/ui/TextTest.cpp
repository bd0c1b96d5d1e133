// Text layout on real fonts: best fit, wrapping, alignment, fonts by name, and how effects are drawn.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// Only NamesPathsAndFallback checks this pointer for null; the other callers count on the font
// being installed.
FontFace* dejaVu() { return FontLibrary::global().get("DejaVuSans-Bold"); }

class TextFixture : public testing::Test {
 protected:
  UiWorld w;
  // Declared after `w` because members are initialised in order of declaration and the canvas is
  // made from the world.
  Canvas& canvas = w.makeCanvas();
  // Sets only the string. Size, best fit and effects are left to the test, which must run
  // w.ui.layout() before it reads anything that the layout decides.
  Text& makeText(const std::string& s, glm::vec2 size) {
    Text& t = w.makeRect(canvas.object(), "text", {100, 100}, size).addComponent<Text>();
    t.setText(s);
    return t;
  }
};

}  // namespace

TEST(Fonts, NamesPathsAndFallback) {
  FontFace* a = dejaVu();
  ASSERT_NE(a, nullptr) << "fonts-dejavu-core is needed";
  FontFace* spartan = FontLibrary::global().get("LeagueSpartan-Bold");
  ASSERT_NE(spartan, nullptr) << "fonts-league-spartan is needed";
  EXPECT_NE(spartan, a);
  // Different widths for the same letter show that two fonts were really loaded, not one font
  // under two names.
  EXPECT_NE(spartan->advance(U'M', 36), a->advance(U'M', 36));
  EXPECT_EQ(FontLibrary::global().get("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")->path(), a->path());
  EXPECT_EQ(FontLibrary::global().get(""), a);  // empty: the default

  // Made just before the two failing lookups, so the count covers them alone. Both must return the
  // default face, but together they may log one error.
  engine::LogCapture log;
  EXPECT_EQ(FontLibrary::global().get("NoSuchFont"), a);
  EXPECT_EQ(FontLibrary::global().get("NoSuchFont"), a);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1);  // said once
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "NoSuchFont"));
}

TEST(Fonts, AnAtlasMadeAheadIsTheAtlasMadeInPlace) {
  std::string error;
  // Both faces are loaded outside the library, so neither can borrow an atlas that the other, or
  // another test, has built.
  auto ahead = FontFace::load(dejaVu()->path(), error);
  auto inPlace = FontFace::load(dejaVu()->path(), error);
  ASSERT_TRUE(ahead && inPlace) << error;
  EXPECT_FALSE(ahead->hasAtlas(61));
  ahead->prepareAtlas(61);
  ahead->prepareAtlas(61);  // once under way, a second call starts nothing
  EXPECT_TRUE(ahead->hasAtlas(61));
  const FontAtlas& a = ahead->atlas(61);
  // Nothing was prepared for this face, so the call has to build the atlas on the spot; the two
  // ways must agree to the pixel and in each glyph's metrics.
  const FontAtlas& b = inPlace->atlas(61);
  EXPECT_EQ(a.image().width, b.image().width);
  EXPECT_EQ(a.image().pixels, b.image().pixels);
  for (char32_t cp : {U'A', U'g', U'\u00e9'}) {
    EXPECT_EQ(a.glyph(cp).s0, b.glyph(cp).s0);
    EXPECT_EQ(a.glyph(cp).x1, b.glyph(cp).x1);
    EXPECT_EQ(a.glyph(cp).advance, b.glyph(cp).advance);
  }
}

TEST(TextLayoutRules, MetricsScaleWithSize) {
  FontFace* f = dejaVu();
  TextLayout a, b;
  // Wrapping is off and the box is far larger than the text, so the font size is all that differs:
  // 36 is twice 18 and both extents must double.
  a.build(f, "HELLO", {18, TextAnchor::UpperLeft, false, 1}, {1000, 1000});
  b.build(f, "HELLO", {36, TextAnchor::UpperLeft, false, 1}, {1000, 1000});
  EXPECT_NEAR(b.extent().x, 2 * a.extent().x, 0.01f);
  EXPECT_NEAR(b.extent().y, 2 * a.extent().y, 0.01f);
}

TEST(TextLayoutRules, WrapsAtSpacesAndBreaksWordsThatCannotFit) {
  FontFace* f = dejaVu();
  TextLayout l;
  TextSettings s{36, TextAnchor::UpperLeft, true, 1};
  // Every word of the sentence has at most four letters and fits on a line, while the whole
  // sentence does not, so it can only break at spaces.
  float width = f->advance(U'W', 36) * 6.5f;  // a little over six letters of width
  l.build(f, "GO TO THE NEW ROAD", s, {width, 1000});
  ASSERT_GE(l.lines().size(), 2u);
  EXPECT_TRUE(l.fits());
  for (const TextLine& line : l.lines()) EXPECT_LE(line.width, width + 0.01f);
  // The first glyph of each later line starts at the left edge.
  for (size_t i = 1; i < l.lines().size(); ++i) EXPECT_FLOAT_EQ(l.glyphs()[l.lines()[i].firstGlyph].pen.x, 0.0f);

  // With no space to break at, the ten characters are split over two lines. The height is ample,
  // yet fits() must be false: a broken word counts as not fitting, so a size that breaks a word is
  // no best fit.
  l.build(f, "WONDERFUL!", s, {width, 1000});
  EXPECT_FALSE(l.fits());  // one word wider than the box
  EXPECT_EQ(l.lines().size(), 2u);

  // Without wrapping the text stays on one line and runs past the width, which is the other way to
  // fail fits().
  s.wrap = false;
  l.build(f, "GO TO THE NEW ROAD", s, {width, 1000});
  EXPECT_EQ(l.lines().size(), 1u);
  EXPECT_FALSE(l.fits());
}

TEST(TextLayoutRules, AlignmentPlacesLinesInTheBox) {
  FontFace* f = dejaVu();
  TextLayout l;
  glm::vec2 box{400, 200};
  l.build(f, "%45", {40, TextAnchor::MiddleCenter, false, 1}, box);
  // Kept for the second build below, which has the same text and size and so the same line width.
  float w = l.lines()[0].width;
  EXPECT_NEAR(l.glyphs()[0].pen.x, (box.x - w) / 2, 0.01f);
  // The block of lines is centred: its top is half the spare height below the box's top.
  float top = l.lines()[0].baseline + f->ascent(40);
  EXPECT_NEAR(top, box.y - (box.y - l.extent().y) / 2, 0.01f);
  l.build(f, "%45", {40, TextAnchor::LowerRight, false, 1}, box);
  EXPECT_NEAR(l.glyphs()[0].pen.x + w, box.x, 0.01f);
  // Heights count up from the bottom of the box, so a block resting on the bottom has its top at
  // its own height.
  EXPECT_NEAR(l.lines()[0].baseline + f->ascent(40), l.extent().y, 0.01f);
}

TEST(BestFit, ChoosesTheLargestSizeThatFits) {
  FontFace* f = dejaVu();
  TextLayout scratch, check;
  TextSettings s{14, TextAnchor::MiddleCenter, true, 1};
  struct Case {
    const char* text;
    glm::vec2 box;
  };
  for (Case c : {Case{"AMAZING!", {300, 80}}, Case{"AMAZING!", {600, 300}}, Case{"GO TO THE NEW ROAD", {300, 300}},
                 Case{"LEVEL 5 COMPLETED!", {500, 90}}}) {
    int size = bestFitSize(f, c.text, s, c.box, 10, 200, scratch);
    // The scratch layout must be left holding the chosen size, not the last size tried, so that a
    // caller can use it without building again.
    EXPECT_TRUE(scratch.fits()) << c.text;
    EXPECT_EQ(scratch.size(), static_cast<float>(size));
    // One size larger must fail, or the size found was not the largest.
    check.build(f, c.text, {static_cast<float>(size + 1), s.alignment, s.wrap, 1}, c.box);
    EXPECT_FALSE(check.fits()) << c.text << " also fits at " << size + 1;
    // A result of 10, the smallest size, could also mean that nothing fitted, so the boxes are
    // roomy enough to give more.
    EXPECT_GT(size, 10) << c.text;
  }
  // Nothing fits: the smallest size; the range's top caps it.
  EXPECT_EQ(bestFitSize(f, "AMAZING!", s, {5, 5}, 12, 40, scratch), 12);
  EXPECT_EQ(bestFitSize(f, "A", s, {1000, 1000}, 12, 40, scratch), 40);
}

TEST_F(TextFixture, CachedFontSizeIsTheLayoutsChoice) {
  Text& t = makeText("WOW!", {300, 100});
  t.setFontSize(30);
  t.setBestFit(true);
  t.setMinSize(10);
  t.setMaxSize(150);
  EXPECT_EQ(t.cachedFontSize(), 30);  // before any layout
  w.ui.layout();
  int chosen = t.cachedFontSize();
  // Best fit chooses between the minimum and the maximum and may go past the font size of 30 set
  // above.
  EXPECT_GT(chosen, 30);
  EXPECT_LE(chosen, 150);
  // A narrower box chooses a smaller size at the next layout.
  t.object().getComponent<RectTransform>()->sizeDelta = {150, 100};
  w.ui.layout();
  EXPECT_LT(t.cachedFontSize(), chosen);
  // The size set earlier must survive best fit: once that is off, the next layout is back at 30.
  t.setBestFit(false);
  w.ui.layout();
  EXPECT_EQ(t.cachedFontSize(), 30);
}

TEST_F(TextFixture, EffectsCostNoGeometryAndApplyInComponentOrder) {
  Text& t = makeText("AB", {300, 100});
  t.setFontSize(36);
  t.setColor({1, 1, 1, 1});
  w.ui.layout();
  UiMesh plain;
  t.populate(plain, {1.0f});
  ASSERT_EQ(plain.glyphQuadCount(), 2u);
  // A range whose start lies beyond its end marks a quad without distance cells; with an outline
  // the order is the normal one, as checked below.
  EXPECT_GT(plain.glyphs[0].distanceCell.x, plain.glyphs[0].distanceCell.z) << "no outline: no distance cells";

  // The shadow is added before the outline on purpose: the order of the components decides which
  // effect applies to the other.
  auto& shadow = t.object().addComponent<Shadow>();
  shadow.effectDistance = {0, -5};
  shadow.effectColor = {0, 0, 0, 0.6f};
  auto& outline = t.object().addComponent<Outline>();
  outline.effectDistance = {3, 3};
  outline.effectColor = {0.1f, 0.1f, 0.2f, 0.9f};
  UiMesh both;
  t.populate(both, {1.0f});
  ASSERT_EQ(both.glyphQuadCount(), 2u) << "one quad a glyph, effects or not";
  EXPECT_LT(both.glyphs[0].distanceCell.x, both.glyphs[0].distanceCell.z) << "an outline needs the distance cells";
  EXPECT_EQ(both.glyphs[0].position, plain.glyphs[0].position);

  // The effects are described by this style and not by extra or moved quads, so the mesh
  // comparison above and the style checks below belong together.
  TextDrawStyle s;
  t.drawStyle(s);
  EXPECT_TRUE(s.shadow && s.outline);
  EXPECT_FALSE(s.outlineFirst) << "the shadow came first: the outline goes round it too";
  EXPECT_EQ(s.shadowOffset, glm::vec2(0, -5));
  EXPECT_EQ(s.outlineWidth, glm::vec2(3, 3));
  EXPECT_FLOAT_EQ(s.shadowColor.a, 0.6f);
  // Outline colours are dense, as the styles were made to look: 0.9 shows nearly opaque.
  EXPECT_GT(s.outlineAlpha, 0.999f);
  // Of these two alphas the one that matches the component order is set and the other is zero;
  // AnOutlineFirstCastsTheOutlinesShadow checks the reverse.
  EXPECT_GT(s.outlineOfShadowAlpha, 0.99f);
  EXPECT_EQ(s.shadowOfOutlineAlpha, 0.0f);

  // The effects fade with the text; a second outline is not drawn.
  t.setColor({1, 1, 1, 0.5f});
  auto& second = t.object().addComponent<Outline>();
  second.effectDistance = {9, 9};
  t.drawStyle(s);
  EXPECT_EQ(s.outlineWidth, glm::vec2(3, 3));
  // The text's alpha multiplies each effect's own: the dense outline goes from about 1 to 0.5, the
  // shadow from 0.6 to 0.6 × 0.5 = 0.3.
  EXPECT_NEAR(s.outlineAlpha, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(s.shadowColor.a, 0.3f);

  // Disabled effects stay attached to the object but must drop out of the style.
  shadow.setEnabled(false);
  outline.setEnabled(false);
  second.setEnabled(false);
  t.drawStyle(s);
  EXPECT_FALSE(s.shadow || s.outline);
}

TEST_F(TextFixture, AnOutlineFirstCastsTheOutlinesShadow) {
  Text& t = makeText("A", {300, 100});
  t.setFontSize(72);
  auto& outline = t.object().addComponent<Outline>();
  outline.effectDistance = {4, 4};
  outline.effectColor = {0, 0, 0, 1};
  auto& shadow = t.object().addComponent<Shadow>();
  shadow.effectDistance = {2, -6};
  shadow.effectColor = {0, 0, 0, 0.5f};
  w.ui.layout();
  UiMesh m;
  t.populate(m, {1.5f});
  TextDrawStyle s;
  t.drawStyle(s);
  // Here the outline component comes first, so the shadow is that of the outlined letter and
  // nothing is drawn round the shadow.
  EXPECT_TRUE(s.outlineFirst);
  EXPECT_EQ(s.outlineOfShadowAlpha, 0.0f);
  EXPECT_GT(s.shadowOfOutlineAlpha, 0.99f);
  EXPECT_FLOAT_EQ(s.shadowColor.a, 0.5f);
}

// An outline wider than the distance atlas keeps round each glyph is drawn as wide as it can be,
// never cut square at the glyph's cell.
TEST_F(TextFixture, AnOutlineWiderThanTheAtlasHoldsIsCapped) {
  Text& t = makeText("W", {300, 100});
  t.setFontSize(72);
  // Too wide in x only, so the checks can tell that each axis is capped by itself: y must stay at
  // 2.
  t.object().addComponent<Outline>().effectDistance = {40, 2};
  w.ui.layout();
  UiMesh m;
  t.populate(m, {1.5f});
  TextDrawStyle s;
  t.drawStyle(s);
  ASSERT_TRUE(s.outline);
  EXPECT_LT(s.outlineWidth.x, 40.0f);
  // The lower bound is 0.15 × 72 = 10.8 units, so a cap that shrinks the outline to almost nothing
  // fails too.
  EXPECT_GT(s.outlineWidth.x, 0.15f * 72);
  // The width plus a smoothing margin of 1 / 1.5, about 0.67 units, is converted to atlas texels
  // and must stay within the padding round the glyph.
  EXPECT_LE((s.outlineWidth.x + 1.0f / 1.5f) * s.distanceTexelsPerUnit, s.distancePadding) << "the widest ring and its smoothing fit";
  EXPECT_EQ(s.outlineWidth.y, 2.0f);
}
