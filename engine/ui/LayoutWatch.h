#pragma once
// What one layout pass read from the elements it placed, kept so that the next frame can tell
// whether a pass would come out the same: a flat list compared bit for bit, no walk of the tree.
// Fields written directly (data, tools, the Transform's scale that popups animate) are seen too.
// Enabling, disabling and destroying interface components note a layout change instead
// (UiChanges.h), so the pointers here are only read while no such change is pending.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class RectTransform;

class LayoutWatch {
 public:
  void clear();
  void note(const RectTransform& rect);
  void note(const CanvasGroup& group);
  void note(const Canvas& canvas);
  void note(const CanvasScaler& scaler);
  // A value noted in the last pass differs now.
  bool changed() const;

  // The values compared, one record per kind of component.
  struct RectValues {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::quat rotation;
    glm::vec3 scale;
    bool operator==(const RectValues&) const = default;
  };
  struct GroupValues {
    float alpha;
    bool blocksRaycasts, ignoreParentGroups;
    bool operator==(const GroupValues&) const = default;
  };
  struct CanvasValues {
    int renderMode, sortingOrder;
    bool overrideSorting;
    bool operator==(const CanvasValues&) const = default;
  };
  struct ScalerValues {
    int mode, matchMode;
    float scaleFactor, match;
    glm::vec2 reference;
    bool operator==(const ScalerValues&) const = default;
  };
  static RectValues valuesOf(const RectTransform& r, const Transform& t);
  static GroupValues valuesOf(const CanvasGroup& g);
  static CanvasValues valuesOf(const Canvas& c);
  static ScalerValues valuesOf(const CanvasScaler& s);

 private:
  template <class T, class V>
  struct Entry {
    const T* component;
    V values;
  };
  struct RectEntry {
    const RectTransform* rect;
    const Transform* transform;  // kept: reaching it through the component costs a call
    RectValues values;
  };
  std::vector<RectEntry> rects_;
  std::vector<Entry<CanvasGroup, GroupValues>> groups_;
  std::vector<Entry<Canvas, CanvasValues>> canvases_;
  std::vector<Entry<CanvasScaler, ScalerValues>> scalers_;
};

}  // namespace engine::ui
