/*
 * Counts up by one without ever wrapping round to a negative number.
 */
#include "StandardAssets/SaveData.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace StandardAssets {

std::int32_t oneMore(std::int32_t count, std::string_view what) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  // Compared before adding, because signed overflow is undefined; 2147483646 still becomes
  // 2147483647.
  if (count < kLargest) return count + 1;
  engine::log::warning("SA: " + std::string(what) + " is at the largest value, " + std::to_string(kLargest) +
                       ", and stays there");
  return kLargest;
}

}  // namespace StandardAssets
