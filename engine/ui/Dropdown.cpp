/*
 * Opens, fills and closes the option list, and keeps the stored index, the caption and the row
 * colours in step. A click on the control toggles between show() and hide(). show() runs
 * buildList() first, which makes the objects still lacking and lays out the rows from the current
 * options. A click on a row comes back through choose(), a press on the blocker through hide().
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Above everything of an ordinary interface; the blocker just beneath the list.
constexpr int kListSortingOrder = 30000;

}  // namespace

int Dropdown::clampValue(int v) const {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow. With three options 7 becomes 2 and -1 becomes 0.
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValueWithoutNotify(int v) {
  value_ = clampValue(v);
  refreshShownValue();
}

void Dropdown::setValue(int v) {
  int old = value_;
  setValueWithoutNotify(v);
  // Compares the clamped result, so with three options and index 2 chosen, setValue(9) notifies
  // nobody.
  if (value_ != old) onValueChanged.invoke();
}

void Dropdown::refreshShownValue() {
  // options is public and may have shrunk since the last clamp, so the index is brought into range
  // before it is used below.
  value_ = clampValue(value_);
  if (captionText) captionText->setText(options.empty() ? std::string_view() : std::string_view(options[static_cast<size_t>(value_)]));
  for (size_t i = 0; i < itemImages_.size(); ++i)
    itemImages_[i]->setColor(static_cast<int>(i) == value_ ? selectedItemColor : itemColor);
}

void Dropdown::onPointerClick(const PointerEvent&) {
  if (!interactable || !groupsAllowInteraction(object())) return;
  if (open_) hide();
  else show();
}

void Dropdown::choose(int index) {
  // Closes first, so that the calls run by onValueChanged already find isOpen() false.
  hide();
  setValue(index);
}

void Dropdown::buildList() {
  Engine& e = engine();
  if (!blocker_) {
    // A transparent catcher far larger than any screen, so a press anywhere outside the list
    // closes it instead of reaching the controls behind.
    blocker_ = &e.createObject("Dropdown Blocker", &transform());
    auto& rt = blocker_->addComponent<RectTransform>();
    rt.sizeDelta = glm::vec2(100000.0f);
    auto& c = blocker_->addComponent<Canvas>();
    c.overrideSorting = true;
    c.sortingOrder = kListSortingOrder - 1;
    blocker_->addComponent<Image>().setColor(Color(0.0f));
    blocker_->addComponent<DropdownBlocker>().dropdown = this;

    list_ = &e.createObject("Dropdown List", &transform());
    auto& lr = list_->addComponent<RectTransform>();
    lr.anchorMin = {0.0f, 0.0f};
    lr.anchorMax = {1.0f, 0.0f};
    // With the anchors on the control's bottom edge and the pivot on the list's own top edge, a
    // taller list grows downwards and keeps the control's width.
    lr.pivot = {0.5f, 1.0f};
    auto& lc = list_->addComponent<Canvas>();
    lc.overrideSorting = true;
    lc.sortingOrder = kListSortingOrder;
    auto& bg = list_->addComponent<Image>();
    bg.setShape(ImageShape::RoundedRect);
    bg.setCornerRadius(10.0f);
  }
  const float pad = 6.0f;
  auto& lr = *list_->getComponent<RectTransform>();
  lr.anchoredPosition = {0.0f, -4.0f};
  lr.sizeDelta = {0.0f, itemHeight * static_cast<float>(options.size()) + 2.0f * pad};
  list_->getComponent<Image>()->setColor(listColor);

  // Rows are added but not removed. Position i in items_, itemImages_ and itemLabels_ is the same
  // row and equals its DropdownItem::index, so the three must grow together.
  while (items_.size() < options.size()) {
    SceneObject& item = e.createObject("Item " + std::to_string(items_.size()), &list_->transform());
    auto& rt = item.addComponent<RectTransform>();
    rt.anchorMin = {0.0f, 1.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    auto& img = item.addComponent<Image>();
    img.setShape(ImageShape::RoundedRect);
    img.setCornerRadius(8.0f);
    auto& di = item.addComponent<DropdownItem>();
    di.dropdown = this;
    di.index = static_cast<int>(items_.size());
    SceneObject& label = e.createObject("Item Label", &item.transform());
    auto& labelRect = label.addComponent<RectTransform>();
    labelRect.stretchToParent();
    labelRect.setOffsetMin({18.0f, 0.0f});
    labelRect.setOffsetMax({-18.0f, 0.0f});
    auto& text = label.addComponent<Text>();
    text.setAlignment(TextAnchor::MiddleLeft);
    text.setWrap(false);
    items_.push_back(&item);
    itemImages_.push_back(&img);
    itemLabels_.push_back(&text);
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    bool used = i < options.size();
    // Rows left over from a longer option list are switched off and kept for a later opening.
    items_[i]->setActive(used);
    if (!used) continue;
    auto& rt = *items_[i]->getComponent<RectTransform>();
    // With itemHeight 64 and pad 6, row 2 starts at -6 - 128 = -134 and is 62 high, which leaves a
    // gap of 2 before row 3.
    rt.anchoredPosition = {0.0f, -pad - itemHeight * static_cast<float>(i)};
    rt.sizeDelta = {-2.0f * pad, itemHeight - 2.0f};
    Text& t = *itemLabels_[i];
    t.setText(options[i]);
    t.setColor(itemTextColor);
    if (captionText) {
      t.setFont(captionText->font());
      t.setFontSize(captionText->fontSize());
    } else {
      t.setFontSize(static_cast<int>(itemHeight * 0.45f));
    }
  }
}

void Dropdown::show() {
  if (open_ || !object().engine() || !object().activeInHierarchy()) return;
  buildList();
  open_ = true;
  // Must follow buildList(), since rows made just now have no colour until this tints them.
  refreshShownValue();
  blocker_->setActive(true);
  list_->setActive(true);
}

void Dropdown::hide() {
  if (!open_) return;
  open_ = false;
  if (blocker_) blocker_->setActive(false);
  if (list_) list_->setActive(false);
}

}  // namespace engine::ui
