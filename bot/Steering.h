#pragma once
// The stick direction that brings the character towards a goal while keeping clear of cars. It
// tries a fan of headings over the next moment and a half, each walked straight (the one towards
// the goal stopping there), drops those that touch a car, and takes the one that ends nearest the
// goal and off the lanes. Standing still is one of the choices; when every choice touches a car,
// the one that touches latest wins.
#include "bot/CarForecast.h"
#include "bot/StreetView.h"

namespace bot {

struct Steer {
  Ground stick{0.0f};  // unit length, or zero to stand
  bool clear = true;   // the chosen walk keeps clear of every car
  bool arrived = false;
};

// `near`: within this distance of the goal the character stands.
Steer steerTowards(const StreetView& view, Ground goal, const Berth& berth, float near = 0.25f);

// Whether a point lies on a lane, where cars drive: within the lane's widest car, the character's
// radius and `extra` of its middle line, between its ends.
bool onLane(const LaneView& lane, Ground p, float radius, float extra = 0);
bool onAnyLane(const std::vector<LaneView>& lanes, Ground p, float radius, float extra = 0);

}  // namespace bot
