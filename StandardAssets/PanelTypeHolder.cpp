/*
 * Registers every holder from constructor to destructor under a serial, so that a stored pointer
 * can be checked without reading through it.
 */
#include "StandardAssets/PanelTypeHolder.h"

#include <algorithm>
#include <vector>

namespace StandardAssets {
namespace {

struct LiveHolder {
  const PanelTypeHolder* holder;
  std::uint64_t serial;
};

std::vector<LiveHolder>& liveHolders() {
  static std::vector<LiveHolder> holders;
  return holders;
}

// Serials only count up, so a new holder at a freed address differs from the old one, and IsLive
// rejects the old pair.
std::uint64_t g_nextSerial = 1;

}  // namespace

PanelTypeHolder::PanelTypeHolder() : serial_(g_nextSerial++) { liveHolders().push_back({this, serial_}); }

PanelTypeHolder::~PanelTypeHolder() {
  std::erase_if(liveHolders(), [this](const LiveHolder& h) { return h.holder == this; });
}

bool PanelTypeHolder::IsLive(const PanelTypeHolder* holder, std::uint64_t serial) {
  const auto& holders = liveHolders();
  return std::any_of(holders.begin(), holders.end(),
                     [&](const LiveHolder& h) { return h.holder == holder && h.serial == serial; });
}

}  // namespace StandardAssets
