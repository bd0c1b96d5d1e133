# Shared build settings for every Pileup target.

add_library(pileup_warnings INTERFACE)
target_compile_options(pileup_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # GCC 12 reports false -Wrestrict faults inside std::string at -O2 (GCC bug 105651).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  $<$<BOOL:${PILEUP_WERROR}>:-Werror>)
target_compile_definitions(pileup_warnings INTERFACE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL)

# pileup_library(name SOURCES ... DEPS ...): a static library rooted at the source tree,
# so includes read "engine/core/SceneObject.h".
function(pileup_library name)
  cmake_parse_arguments(PL "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${PL_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${PL_DEPS} PRIVATE pileup_warnings)
endfunction()

# pileup_tests(name SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(pileup_tests name)
  cmake_parse_arguments(PT "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${PT_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${PT_DEPS} pileup_testsupport GTest::gtest GTest::gmock GTest::gtest_main pileup_warnings)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
