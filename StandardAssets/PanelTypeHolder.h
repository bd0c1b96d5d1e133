#pragma once
// Marks the root object of one panel with its kind; the panel manager finds it by this.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "StandardAssets/PanelType.h"

namespace StandardAssets {

class PanelTypeHolder : public engine::Component {
 public:
  PanelType panelType = PanelType::menu;

  static void describe(engine::Fields<PanelTypeHolder>& f) { f("panelType", &PanelTypeHolder::panelType); }
};

}  // namespace StandardAssets
