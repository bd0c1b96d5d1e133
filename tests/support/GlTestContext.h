#pragma once
// One hidden GL context for the whole test binary; tests that need it skip when there is none.
#include <memory>
#include <string>

#include "engine/render/offscreen/OffscreenGl.h"

namespace testing_support {

inline engine::OffscreenGl* glContext(std::string* whyNot = nullptr) {
  static std::string why;
  static std::unique_ptr<engine::OffscreenGl> gl = engine::OffscreenGl::create(64, 64, why);
  if (whyNot) *whyNot = why;
  return gl.get();
}

}  // namespace testing_support

#define PILEUP_REQUIRE_GL()                                           \
  do {                                                                \
    std::string pileupWhyNoGl;                                        \
    if (!testing_support::glContext(&pileupWhyNoGl))                  \
      GTEST_SKIP() << "no GL context: " << pileupWhyNoGl;             \
  } while (0)
