#pragma once
// Marks the root object of one panel with its kind; the panel manager finds it by this.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "StandardAssets/PanelType.h"

namespace StandardAssets {

class PanelTypeHolder : public engine::Component {
 public:
  PanelType panelType = PanelType::menu;

  PanelTypeHolder();
  ~PanelTypeHolder() override;

  // Whether the holder with this serial still exists. A panel that was never shown never wakes, so
  // it cannot report its destruction: the manager asks instead.
  static bool IsLive(const PanelTypeHolder* holder, std::uint64_t serial);
  std::uint64_t serial() const { return serial_; }

  static void describe(engine::Fields<PanelTypeHolder>& f) { f("panelType", &PanelTypeHolder::panelType); }

 private:
  std::uint64_t serial_;
};

}  // namespace StandardAssets
