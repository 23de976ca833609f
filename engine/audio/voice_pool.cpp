/*
 * Chooses the voice a new sound should get and counts the busy ones, without changing the pool.
 */
#include "engine/audio/voice_pool.h"

namespace lc::audio {

int VoicePool::Acquire(int priority, bool& steal) const {
  steal = false;
  int victim = -1;
  for (int i = 0; i < size(); ++i) {
    const Voice& v = voices_[static_cast<std::size_t>(i)];
    if (!v.active) return i;
    if (victim < 0) {
      victim = i;
      continue;
    }
    const Voice& w = voices_[static_cast<std::size_t>(victim)];
    if (v.priority < w.priority || (v.priority == w.priority && v.order < w.order)) victim = i;
  }
  // Equal priority may steal: 128 takes a voice at 128, but not one at 129. An empty pool also
  // gives -1.
  if (victim < 0 || voices_[static_cast<std::size_t>(victim)].priority > priority) return -1;
  steal = true;
  return victim;
}

int VoicePool::inUse() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

}  // namespace lc::audio
