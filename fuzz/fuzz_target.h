#pragma once
// Every fuzz target defines this one entry: one input, any bytes. It must return 0 and never crash,
// abort, hang or leak, whatever the bytes; a loader that refuses the input with a message is the
// expected outcome. The same sources build as libFuzzer targets (clang, `make fuzz`) and, under
// any compiler, with mutation_driver.cpp for the short runs of `make test`.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
