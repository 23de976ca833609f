#pragma once
// Counts heap allocations (global operator new) between Start and Stop. The replacement lives in
// its own source so the compiler does not pair its delete with an inlined standard new.
namespace lc::test::allocations {
void Start();
// Allocations since Start.
int Stop();
}  // namespace lc::test::allocations
