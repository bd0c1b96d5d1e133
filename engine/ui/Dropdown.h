#pragma once
// A control that shows one of its options and, when pressed, a list of all of them below it. Picking
// an option sets the value and runs onValueChanged; a press outside the list closes it unchanged.
// The list's objects are made the first time it opens and reused after.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/ui/EventList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

namespace engine::ui {


class Image;

class Dropdown : public Component, public PointerHandler {
 public:
  std::vector<std::string> options;
  Text* captionText = nullptr;     // shows the chosen option
  bool interactable = true;
  float itemHeight = 64.0f;        // canvas units
  Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color itemColor{0.93f, 0.93f, 0.95f, 1.0f};
  Color selectedItemColor{0.55f, 0.78f, 1.0f, 1.0f};
  Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};
  EventList onValueChanged;

  // The index of the chosen option.
  int value() const { return value_; }
  // Clamps to the options; runs onValueChanged when the value changes.
  void setValue(int v);
  void setValueWithoutNotify(int v);
  bool isOpen() const { return open_; }
  void show();
  void hide();
  void refreshShownValue();

  void onPointerClick(const PointerEvent&) override;

  // The list's parts call these.
  void choose(int index);

  static void describe(Fields<Dropdown>& f) {
    f("options", &Dropdown::options)("value", &Dropdown::value_)("captionText", &Dropdown::captionText)(
        "interactable", &Dropdown::interactable)("itemHeight", &Dropdown::itemHeight)(
        "listColor", &Dropdown::listColor)("itemColor", &Dropdown::itemColor)(
        "selectedItemColor", &Dropdown::selectedItemColor)("itemTextColor", &Dropdown::itemTextColor)(
        "onValueChanged", &Dropdown::onValueChanged);
  }

 protected:
  void onFirstFrame() override { refreshShownValue(); }
  void onDisabled() override { hide(); }

 private:
  int clampValue(int v) const;
  void buildList();

  int value_ = 0;
  bool open_ = false;
  SceneObject* blocker_ = nullptr;
  SceneObject* list_ = nullptr;
  std::vector<SceneObject*> items_;
  std::vector<Image*> itemImages_;
  std::vector<Text*> itemLabels_;
};

// The parts of an open list: an item picks its option, the blocker behind the list closes it.
class DropdownItem : public Component, public PointerHandler {
 public:
  Dropdown* dropdown = nullptr;
  int index = 0;
  void onPointerClick(const PointerEvent&) override {
    if (dropdown) dropdown->choose(index);
  }
};

class DropdownBlocker : public Component, public PointerHandler {
 public:
  Dropdown* dropdown = nullptr;
  void onPointerDown(const PointerEvent&) override {
    if (dropdown) dropdown->hide();
  }
};

}  // namespace engine::ui
