#pragma once
// Lines and glyph positions of a text in a box, and the best-fit size search. Pure layout on font
// metrics: no atlas, no GL.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::ui {

class FontFace;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
inline std::span<const char* const> enumNames(TextAnchor) {
  static const char* const n[] = {"upperLeft",  "upperCenter",  "upperRight", "middleLeft", "middleCenter",
                                  "middleRight", "lowerLeft", "lowerCenter", "lowerRight"};
  return n;
}

struct TextSettings {
  float size = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;            // break lines at spaces to stay inside the box's width
  float lineSpacing = 1.0f;
};

struct PlacedGlyph {
  char32_t codepoint;
  glm::vec2 pen;            // baseline start, relative to the box's lower left, canvas units
  float advance;            // to the next glyph's pen
  std::uint32_t byteIndex;  // where the glyph starts in the string
};

struct TextLine {
  std::uint32_t firstGlyph = 0, glyphCount = 0;
  float width = 0.0f;
  float baseline = 0.0f;  // relative to the box's lower left
};

class TextLayout {
 public:
  // Lays the text out in a box of this size. Keeps its buffers between calls.
  void build(const FontFace* face, std::string_view text, const TextSettings& settings, glm::vec2 box);

  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  float size() const { return size_; }
  // Width of the widest line and height of all lines.
  glm::vec2 extent() const { return extent_; }
  // Every line fits the box's width (no word had to be broken) and all lines its height.
  bool fits() const { return fits_; }
  // Where the caret stands before byte `byteIndex` (end of the text for the size of the string).
  glm::vec2 caretPosition(size_t byteIndex) const;
  // Byte index of the glyph boundary nearest to a point of the box.
  size_t byteIndexAt(glm::vec2 boxPoint, size_t textSize) const;

 private:
  void breakLine(size_t nextLineStart, float width);
  std::vector<PlacedGlyph> glyphs_;
  std::vector<TextLine> lines_;
  std::vector<float> lineLefts_;  // where each line starts, for the caret on empty lines
  float size_ = 0.0f;
  float lineHeight_ = 0.0f;
  float ascent_ = 0.0f;
  glm::vec2 extent_{0.0f};
  bool fits_ = true;
};

// The largest whole size in [minSize, maxSize] at which the text fits the box; minSize when none
// does. `scratch` is laid out at the chosen size on return.
int bestFitSize(const FontFace* face, std::string_view text, TextSettings settings, glm::vec2 box, int minSize,
                int maxSize, TextLayout& scratch);

}  // namespace engine::ui
