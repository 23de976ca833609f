#pragma once
// Names the calling thread (at most 15 characters are kept), so a profiler, a debugger and the
// allocation tests can tell the engine's threads apart: "lc-worker" threads do a frame's work,
// "lc-checkpoint" writes the save database in the background on its own clock.
namespace lc {

void NameThisThread(const char* name);

}  // namespace lc
