# STOREPOS_SANITIZE: every target built with AddressSanitizer and UndefinedBehaviorSanitizer
# (GCC or clang). Undefined behaviour stops the program, so a test that meets it fails.
# STOREPOS_FUZZ (clang only): the same, with every library instrumented for libFuzzer, and the
# fuzz targets of tests/fuzz built as fuzzers (fuzz_<name>) beside their replay programs.
option(STOREPOS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(STOREPOS_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only; implies STOREPOS_SANITIZE)" OFF)

if(STOREPOS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "STOREPOS_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(STOREPOS_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(STOREPOS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
