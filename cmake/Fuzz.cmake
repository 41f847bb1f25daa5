# Fuzzing: with ZELVORA_FUZZ every library is built with libFuzzer's coverage hooks and the
# address and undefined-behaviour checks; the fuzz targets of tests/fuzz link libFuzzer itself
# (its main) through ZELVORA_FUZZ_LINK_FLAGS.
if(NOT ZELVORA_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZELVORA_FUZZ needs clang (libFuzzer); use the \"fuzz\" preset")
endif()
if(ZELVORA_SANITIZE)
  message(FATAL_ERROR "ZELVORA_FUZZ brings its own sanitizers; leave ZELVORA_SANITIZE off")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
set(ZELVORA_FUZZ_LINK_FLAGS -fsanitize=fuzzer,address,undefined)
