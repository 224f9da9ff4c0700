# VX3_FUZZ: every library of the build is instrumented for libFuzzer's coverage, under
# AddressSanitizer and UBSan unless other sanitizers were asked for; the targets themselves
# are in tests/fuzz.
if(VX3_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VX3_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  if(NOT VX3_BUILD_TESTS OR VX3_ONLY_SOUND)
    message(FATAL_ERROR "VX3_FUZZ needs the tests (VX3_BUILD_TESTS=ON, VX3_ONLY_SOUND=OFF)")
  endif()
  if(NOT VX3_SANITIZE)
    set(VX3_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link
                      -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/tests/fuzz/coverage_ignore.txt)
  add_compile_definitions(VX3_FUZZING)
endif()
