#pragma once
// What the game tells the player to do, as it shows on screen: the instruction
// line of the HUD and the 3D arrow (where it hovers, while its model shows),
// and whether the level is a tutorial level.
#include "bot/StreetView.h"

namespace bot {

class GuidanceReader {
 public:
  // Call after the objects are read: the arrow's point is matched against them.
  void read(StreetView& view);
};

}  // namespace bot
