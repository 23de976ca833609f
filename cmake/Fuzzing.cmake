# -DLC_LIBFUZZER=ON (clang only, see `make fuzz`): every target is instrumented for libFuzzer's
# coverage and checked by the address and undefined-behaviour sanitizers; the fuzz targets in
# fuzz/ then link libFuzzer's main.
option(LC_LIBFUZZER "Build the fuzz targets as libFuzzer programs (clang)" OFF)
if(LC_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LC_LIBFUZZER needs clang (CXX=clang++-14)")
  endif()
  # Without the "function" check: clang 14 fails to assemble coroutines instrumented for coverage
  # with it ("Cannot represent a difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
