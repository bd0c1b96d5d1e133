/*
 * Checks the lane pools, when there is a road manager, then the object states, and returns the
 * first fault with a prefix naming its source.
 */
#include "app/InvariantChecks.h"

#include "player/ObjectStateCheck.h"
#include "traffic/PoolInvariants.h"
#include "traffic/RoadManager.h"

namespace app {

std::string checkInvariants(const engine::Engine& engine) {
  if (traffic::RoadManager::scr)
    if (traffic::PoolFault fault = traffic::checkPools(*traffic::RoadManager::scr)) return "lane pools: " + fault.describe();
  if (std::string fault = player::checkObjectStates(engine); !fault.empty()) return "objects: " + fault;
  return {};
}

}  // namespace app
