#pragma once
// A one-line text entry. A press on it takes the focus (a press anywhere else gives it up); while
// focused it takes the frame's typed characters and editing keys, shows a blinking caret and
// mirrors its text into its text label. It draws the caret itself; its background is an Image on
// the same object.
#include <span>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/ui/EventList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

namespace engine::ui {



enum class ContentType { Standard, IntegerNumber, DecimalNumber };
inline std::span<const char* const> enumNames(ContentType) {
  static const char* const n[] = {"standard", "integerNumber", "decimalNumber"};
  return n;
}

class InputField : public Graphic, public PointerHandler {
 public:
  InputField() {
    raycastTarget = false;  // the background image catches the press
    color_ = {0.1f, 0.1f, 0.1f, 1.0f};  // caret
  }

  Text* textComponent = nullptr;  // shows the text
  Text* placeholder = nullptr;    // shown while the text is empty and the field not focused
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;         // code points; 0 = no limit
  bool interactable = true;
  float caretWidth = 3.0f;
  float caretBlinkRate = 1.0f;    // seconds for one on-off cycle, real time
  EventList onValueChanged;       // after every change of the text
  EventList onEndEdit;            // when the focus is given up (Return, a press elsewhere)

  const std::string& text() const { return text_; }
  // Sets the text (filtered by the content type and limit), moves the caret to its end.
  void setText(std::string_view text);
  bool isFocused() const { return focused_; }
  size_t caretPosition() const { return caret_; }  // byte index

  // ---- from the UiSystem ----
  void beginEdit();
  void endEdit();
  void processKeys(const Input& input);

  void onPointerDown(const PointerEvent& e) override;
  void populate(UiMesh& mesh, const BuildContext& ctx) override;

  static void describe(Fields<InputField>& f) {
    f("text", &InputField::text_)("textComponent", &InputField::textComponent)(
        "placeholder", &InputField::placeholder)("contentType", &InputField::contentType)(
        "characterLimit", &InputField::characterLimit)("interactable", &InputField::interactable)(
        "caretColor", static_cast<Color InputField::*>(&InputField::color_))("caretWidth", &InputField::caretWidth)(
        "caretBlinkRate", &InputField::caretBlinkRate)("onValueChanged", &InputField::onValueChanged)(
        "onEndEdit", &InputField::onEndEdit);
  }

 protected:
  void onFirstFrame() override { refreshLabels(); }
  void onEnabled() override {
    Graphic::onEnabled();
    refreshLabels();
  }
  void onDisabled() override;

 private:
  bool accepts(char32_t cp, size_t at) const;
  bool insert(std::string_view typed);
  void refreshLabels();
  void changed();

  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
};

}  // namespace engine::ui
