#pragma once

namespace lc {

// The audio layer's components. It has none of its own today: the listener is whichever object
// is tagged "AudioListener", and the game's sound components live in game/audio. Kept so the
// app registers every layer the same way.
void RegisterAudioComponents();

}  // namespace lc
