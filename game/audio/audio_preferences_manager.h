#pragma once
// The settings screen's audio hook. It is told the music and effects states on every change and
// on focus and pause changes, and does nothing with them: what is heard is decided by the
// buses' mutes alone.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace lc {

class AudioPreferencesManager final : public Behaviour {
 public:
  static constexpr int ON = 1;
  static constexpr int OFF = 0;

  // Reads "AudioMuted" and "SfxMuted" and keeps nothing of them.
  void Start() override;
  void SetMusicState(int musicState);
  void SetSfxState(int sfxState);

  static void Reflect(TypeBuilder<AudioPreferencesManager>& t);
};

}  // namespace lc
