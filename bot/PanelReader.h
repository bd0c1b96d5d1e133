#pragma once
// Which panel is on screen, and where to tap its button: PLAY on the menu, NEXT on the win panel,
// RETRY on the lose panel. A button counts as tappable once it has popped in to full size and is
// the topmost thing under its middle (no fade or other panel over it), as a person would see it.
#include <vector>

#include "bot/StreetView.h"

namespace engine {
class Engine;
}
namespace StandardAssets {
class ButtonClick;
}

namespace bot {

class PanelReader {
 public:
  void read(engine::Engine& engine, PanelView& view);

 private:
  std::vector<StandardAssets::ButtonClick*> buttons_;
};

}  // namespace bot
