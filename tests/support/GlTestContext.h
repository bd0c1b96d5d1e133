#pragma once
// One hidden GL context for the whole test binary; tests that need it skip when there is none.
#include <memory>
#include <string>

#include "engine/render/offscreen/OffscreenGl.h"

namespace testing_support {

inline engine::OffscreenGl* glContext(std::string* whyNot = nullptr) {
  static std::string why;
  // Kept for the whole process: closing the driver at exit would leave its allocations without
  // names, and the leak checker could not tell them from ours.
  static engine::OffscreenGl* gl = engine::OffscreenGl::create(64, 64, why).release();
  if (whyNot) *whyNot = why;
  return gl;
}

}  // namespace testing_support

#define PILEUP_REQUIRE_GL()                                           \
  do {                                                                \
    std::string pileupWhyNoGl;                                        \
    if (!testing_support::glContext(&pileupWhyNoGl))                  \
      GTEST_SKIP() << "no GL context: " << pileupWhyNoGl;             \
  } while (0)
