#pragma once
// Counts heap allocations (global operator new) between Start and Stop. The replacement lives in
// its own source so the compiler does not pair its delete with an inlined standard new.
namespace lc::test::allocations {
void Start();
// Allocations since Start.
int Stop();
// False where the global allocation functions cannot be replaced (AddressSanitizer builds):
// Stop() then always answers 0, and a test about allocations should skip.
bool Counting();
}  // namespace lc::test::allocations
