/*
 * Edits UTF-8 text at a byte caret and draws that caret over the text label. Typed characters and
 * setText() both pass through insert(), which filters them; processKeys() adds the editing keys
 * and reports at most one change per call. The caret must stay on a code point boundary within the
 * text, since erasing and stepping start from it. Focus runs from beginEdit() to endEdit(), and
 * keys and caret drawing are ignored outside it.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

// `at` is the byte index of the insertion. Numbers take a minus only at index 0 and only if they
// have none yet, and decimals take one point: "-1.5.2" typed into an empty field becomes "-1.52".
// Control characters, line breaks among them, are refused for every content type.
bool InputField::accepts(char32_t cp, size_t at) const {
  if (cp < 0x20 || cp == 0x7F) return false;
  switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber:
      return (cp >= U'0' && cp <= U'9') || (cp == U'-' && at == 0 && text_.find('-') == std::string::npos);
    case ContentType::DecimalNumber:
      return (cp >= U'0' && cp <= U'9') || (cp == U'-' && at == 0 && text_.find('-') == std::string::npos) ||
             (cp == U'.' && text_.find('.') == std::string::npos);
  }
  return false;
}

// Refused characters are skipped, while a reached limit ends the loop. The limit counts code
// points but the caret moves in bytes: "é" adds 1 to the count and 2 to the caret. Labels and
// listeners are left to the caller, which learns from the result whether anything went in.
bool InputField::insert(std::string_view typed) {
  bool any = false;
  size_t count = codepointCount(text_);
  for (size_t i = 0; i < typed.size();) {
    char32_t cp = nextCodepoint(typed, i);
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    if (!accepts(cp, caret_)) continue;
    std::string bytes;
    appendUtf8(bytes, cp);
    text_.insert(caret_, bytes);
    caret_ += bytes.size();
    ++count;
    any = true;
  }
  return any;
}

// The text is emptied first so that the limit and the minus and point rules judge the new text
// alone. Listeners run only if the filtered result differs: setting "12a" on an integer field
// holding "12" just refreshes the labels.
void InputField::setText(std::string_view text) {
  std::string old = text_;
  text_.clear();
  caret_ = 0;
  insert(text);
  if (text_ != old) changed();
  else refreshLabels();
}

void InputField::changed() {
  refreshLabels();
  onValueChanged.invoke();
}

void InputField::refreshLabels() {
  // text_ can also be filled through describe(), which does not touch the caret.
  if (caret_ > text_.size()) caret_ = text_.size();
  if (textComponent) textComponent->setText(text_);
  if (placeholder) placeholder->setEnabled(text_.empty() && !focused_);
}

void InputField::beginEdit() {
  focused_ = true;
  markDirty();
  if (object().engine()) blinkStart_ = engine().time().realTime;
  refreshLabels();
}

// The early return keeps onEndEdit to one call per focus. focused_ is cleared before the labels
// refresh so that the placeholder of an empty field can return, and listeners come last and find
// the field already unfocused.
void InputField::endEdit() {
  if (!focused_) return;
  focused_ = false;
  markDirty();
  refreshLabels();
  onEndEdit.invoke();
}

void InputField::onDisabled() {
  Graphic::onDisabled();
  // Focus is given up while focused_ is still true, because endEdit() does nothing once it is
  // false. The assignment below covers the case without an engine or UiSystem.
  if (object().engine())
    if (UiSystem* ui = UiSystem::of(engine()); ui && ui->focusedField() == this) ui->setFocus(nullptr);
  focused_ = false;
}

void InputField::onPointerDown(const PointerEvent& e) {
  if (!interactable || !groupsAllowInteraction(object())) return;
  UiSystem* ui = UiSystem::of(engine());
  if (!ui) return;
  // The caret goes to the glyph boundary nearest the press.
  if (textComponent && textComponent->canvas()) {
    const Screen& screen = engine().screen();
    glm::vec2 p = textComponent->canvas()->pointerToCanvas(e.position, screen);
    // A label scaled to zero has no inverse map, so the caret then stays where it was. Otherwise
    // the press is taken into the label's space and measured from its rectangle's lower-left
    // corner, as the text layout expects.
    if (glm::determinant(textComponent->toCanvas()) != 0.0f) {
      glm::vec2 local = apply(glm::inverse(textComponent->toCanvas()), p) - textComponent->rect().min;
      caret_ = textComponent->layout().byteIndexAt(local, text_.size());
    }
  } else {
    caret_ = text_.size();
  }
  ui->setFocus(this);
  // Restarting the cycle shows the caret at once at its new place.
  blinkStart_ = engine().time().realTime;
}

void InputField::processKeys(const Input& input) {
  if (!focused_) return;
  markDirty();  // the caret blinks and follows its label, which may move
  bool edited = false;
  if (!input.textEntered.empty()) edited |= insert(input.textEntered);
  // Deletion acts on the caret left by the typed text, and removes a whole code point so that no
  // partial UTF-8 sequence remains.
  if (input.keyDown(Key::Backspace) && caret_ > 0) {
    size_t start = previousBoundary(text_, caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    edited = true;
  }
  if (input.keyDown(Key::Delete) && caret_ < text_.size()) {
    size_t end = caret_;
    nextCodepoint(text_, end);
    text_.erase(caret_, end - caret_);
    edited = true;
  }
  size_t before = caret_;
  if (input.keyDown(Key::Left) && caret_ > 0) caret_ = previousBoundary(text_, caret_);
  if (input.keyDown(Key::Right) && caret_ < text_.size()) nextCodepoint(text_, caret_);
  if (input.keyDown(Key::Home)) caret_ = 0;
  if (input.keyDown(Key::End)) caret_ = text_.size();
  bool moved = caret_ != before;
  if (edited || moved) blinkStart_ = engine().time().realTime;
  if (edited) changed();
  // Handled last, so text typed in the same frame is inserted and reported before the focus goes.
  if (input.keyDown(Key::Return))
    if (UiSystem* ui = UiSystem::of(engine())) ui->setFocus(nullptr);
}

void InputField::populate(UiMesh& mesh, const BuildContext&) {
  if (!focused_ || !textComponent || !object().engine()) return;
  double t = engine().time().realTime - blinkStart_;
  // The caret shows in the first half of each cycle: at a rate of 1, from 0 to 0.5 s. A rate of
  // zero or less keeps it steadily visible.
  if (caretBlinkRate > 0.0f && std::fmod(t, static_cast<double>(caretBlinkRate)) >= caretBlinkRate * 0.5) return;
  // The caret stands in the label's space; map it through the label's own placement.
  const TextLayout& layout = textComponent->layout();
  FontFace* face = textComponent->face();
  float size = static_cast<float>(textComponent->cachedFontSize());
  glm::vec2 pen = layout.caretPosition(caret_) + textComponent->rect().min;
  // Without a font face the caret's height is estimated from the font size: at size 20 it reaches
  // 16 above the baseline and 4 below.
  float ascent = face ? face->ascent(size) : 0.8f * size;
  float descent = face ? face->descent(size) : -0.2f * size;
  UiRect r{{pen.x - caretWidth * 0.5f, pen.y + descent}, {pen.x + caretWidth * 0.5f, pen.y + ascent}};
  glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  const glm::mat3& m = textComponent->toCanvas();
  glm::vec4 shape(r.size() * 0.5f, 0.0f, 0.0f);
  glm::vec4 fill(0.0f, 1.0f, 0.0f, 0.0f);
  Color c = tinted(color_);
  UiVertex q[4];
  for (int i = 0; i < 4; ++i) q[i] = {apply(m, corners[i]), {0, 0}, c, corners[i] - r.center(), shape, fill};
  mesh.addQuad(q, nullptr, TextureKind::None);
}

}  // namespace engine::ui
