#pragma once
// Shared by the core benchmarks: the fixed frame and a clean registration of the base type.
#include <benchmark/benchmark.h>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace lc::bench {

inline constexpr float kFrame = 1.0f / 60.0f;

template <class T>
void RegisterBehaviour(const char* name) {
  ComponentRegistry::Instance().Register<Behaviour, Behaviour>("Behaviour");
  ComponentRegistry::Instance().Register<T, Behaviour>(name);
}

// Per-item time as a counter: `total` items over all iterations, shown in nanoseconds.
inline benchmark::Counter NsPer(double items) {
  return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace lc::bench
