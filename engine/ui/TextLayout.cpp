/*
 * Places a string's glyphs in a box in one pass over its code points, then aligns the result.
 * While lines are being broken, pens are relative to their line's start; the last steps of build
 * turn them into box coordinates with y upwards. The caret queries read those final positions, so
 * they answer for the last build only. bestFitSize runs build repeatedly on one layout to find a
 * size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// Without any font, layout still runs (headless tests, a broken install) on rough metrics.
struct Metrics {
  const FontFace* face;
  float size;
  float advance(char32_t cp) const { return face ? face->advance(cp, size) : 0.55f * size; }
  // A previous code point of 0 means the start of a line, where nothing is kerned.
  float kerning(char32_t a, char32_t b) const { return face && a ? face->kerning(a, b, size) : 0.0f; }
  float ascent() const { return face ? face->ascent(size) : 0.8f * size; }
  float lineHeight() const { return face ? face->lineHeight(size) : 1.2f * size; }
};

constexpr float kSlack = 0.01f;  // canvas units of rounding allowed when judging a fit

}  // namespace

// Closes the current line and opens the next, so lines_ must never be empty here; build pushes the
// first line for that reason.
void TextLayout::breakLine(size_t nextLineStart, float width) {
  TextLine& line = lines_.back();
  line.glyphCount = static_cast<std::uint32_t>(nextLineStart) - line.firstGlyph;
  line.width = width;
  lines_.push_back({static_cast<std::uint32_t>(nextLineStart), 0, 0.0f, 0.0f});
}

void TextLayout::build(const FontFace* face, std::string_view text, const TextSettings& s, glm::vec2 box) {
  glyphs_.clear();
  lines_.clear();
  size_ = s.size;
  Metrics m{face, s.size};
  lineHeight_ = m.lineHeight() * s.lineSpacing;
  ascent_ = m.ascent();
  fits_ = true;
  lines_.push_back({0, 0, 0.0f, 0.0f});

  // Greedy breaking: a line that runs past the width breaks after its last space; a single word
  // wider than the box breaks where it overflows (and the text does not fit).
  float x = 0.0f;
  char32_t prev = 0;
  size_t lastSpace = SIZE_MAX;  // glyph index of the last space in the current line
  for (size_t i = 0; i < text.size();) {
    // Taken before nextCodepoint moves i on.
    auto byte = static_cast<std::uint32_t>(i);
    char32_t cp = nextCodepoint(text, i);
    if (cp == U'\n') {
      breakLine(glyphs_.size(), x);
      x = 0.0f;
      prev = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    if (cp == U'\r') continue;
    float adv = m.advance(cp) + m.kerning(prev, cp);
    size_t lineStart = lines_.back().firstGlyph;
    // A space may run past the edge instead of wrapping. The last test keeps at least one glyph on
    // a line, so a box narrower than a glyph still makes progress.
    if (s.wrap && cp != U' ' && x + adv > box.x + kSlack && glyphs_.size() > lineStart) {
      if (lastSpace != SIZE_MAX) {
        // Move the word after the space to a new line.
        float lineWidth = glyphs_[lastSpace].pen.x;
        // With advances of 10 and a width of 50, "abc def" overflows at e: the space is at 30 and
        // d at 40, so the line gets width 30, d moves to 0 and e follows at 10. If the space was
        // the last glyph, x itself is the shift.
        size_t next = lastSpace + 1;
        float shift = next < glyphs_.size() ? glyphs_[next].pen.x : x;
        for (size_t k = next; k < glyphs_.size(); ++k) glyphs_[k].pen.x -= shift;
        breakLine(next, lineWidth);
        x -= shift;
      } else {
        breakLine(glyphs_.size(), x);
        x = 0.0f;
        fits_ = false;
      }
      lastSpace = SIZE_MAX;
      adv = m.advance(cp);
    }
    glyphs_.push_back({cp, {x, 0.0f}, adv, byte});
    if (cp == U' ') lastSpace = glyphs_.size() - 1;
    x += adv;
    prev = cp;
  }
  TextLine& last = lines_.back();
  last.glyphCount = static_cast<std::uint32_t>(glyphs_.size()) - last.firstGlyph;
  last.width = x;

  // Trailing spaces take no width.
  extent_ = {0.0f, lineHeight_ * static_cast<float>(lines_.size())};
  for (TextLine& line : lines_) {
    // Walks back from the line's end; the width becomes the pen of the first trailing space. This
    // needs pens still relative to the line.
    for (std::uint32_t k = line.glyphCount; k > 0; --k) {
      const PlacedGlyph& g = glyphs_[line.firstGlyph + k - 1];
      if (g.codepoint != U' ') break;
      line.width = g.pen.x;
    }
    extent_.x = std::max(extent_.x, line.width);
  }
  if (extent_.x > box.x + kSlack || extent_.y > box.y + kSlack) fits_ = false;

  // Relies on the enum's order, three columns to a row: MiddleRight is 5, so column 2, row 1. For
  // a box 100 high and text 40 high, top is 100, 70 or 40 by row.
  int column = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  float top = row == 0 ? box.y : row == 1 ? (box.y + extent_.y) * 0.5f : extent_.y;
  for (size_t li = 0; li < lines_.size(); ++li) {
    TextLine& line = lines_[li];
    line.baseline = top - ascent_ - lineHeight_ * static_cast<float>(li);
    float left = column == 0 ? 0.0f : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
    for (std::uint32_t k = 0; k < line.glyphCount; ++k) {
      PlacedGlyph& g = glyphs_[line.firstGlyph + k];
      g.pen = {left + g.pen.x, line.baseline};
    }
  }
  lineLefts_.resize(lines_.size());
  for (size_t li = 0; li < lines_.size(); ++li) {
    float w = lines_[li].width;
    lineLefts_[li] = column == 0 ? 0.0f : column == 1 ? (box.x - w) * 0.5f : box.x - w;
  }
}

glm::vec2 TextLayout::caretPosition(size_t byteIndex) const {
  for (size_t li = 0; li < lines_.size(); ++li) {
    const TextLine& line = lines_[li];
    for (std::uint32_t k = 0; k < line.glyphCount; ++k) {
      const PlacedGlyph& g = glyphs_[line.firstGlyph + k];
      if (g.byteIndex >= byteIndex) return g.pen;
    }
  }
  if (!glyphs_.empty()) {
    const PlacedGlyph& g = glyphs_.back();
    return {g.pen.x + g.advance, g.pen.y};
  }
  // An empty text still has one line, so the caret takes its aligned start; a layout never built
  // gives the origin.
  return {lineLefts_.empty() ? 0.0f : lineLefts_[0], lines_.empty() ? 0.0f : lines_[0].baseline};
}

size_t TextLayout::byteIndexAt(glm::vec2 p, size_t textSize) const {
  size_t best = textSize;
  float bestDistance = 1e30f;
  for (const PlacedGlyph& g : glyphs_) {
    // Height counts four times, which favours a glyph on the point's own line over a closer one on
    // another line.
    float d = std::abs(p.x - g.pen.x) + std::abs(p.y - g.pen.y) * 4.0f;
    if (d < bestDistance) {
      bestDistance = d;
      best = g.byteIndex;
    }
  }
  if (!glyphs_.empty()) {
    const PlacedGlyph& g = glyphs_.back();
    float d = std::abs(p.x - (g.pen.x + g.advance)) + std::abs(p.y - g.pen.y) * 4.0f;
    // The end of the text is no glyph's start, so it is tried separately; an empty text also gives
    // textSize.
    if (d < bestDistance) best = textSize;
  }
  return best;
}

int bestFitSize(const FontFace* face, std::string_view text, TextSettings s, glm::vec2 box, int minSize, int maxSize,
                TextLayout& scratch) {
  if (maxSize < minSize) maxSize = minSize;
  int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
  while (lo < hi) {
    // Rounds up so that lo = mid always advances: between 10 and 11 it tries 11, where rounding
    // down would try 10 forever. The search assumes that a text fitting at one size fits at
    // smaller ones.
    int mid = lo + (hi - lo + 1) / 2;
    s.size = static_cast<float>(mid);
    scratch.build(face, text, s, box);
    if (scratch.fits()) lo = mid;
    else hi = mid - 1;
  }
  // The last size tried may not be the one chosen, so scratch is built once more.
  s.size = static_cast<float>(lo);
  scratch.build(face, text, s, box);
  return lo;
}

}  // namespace engine::ui
