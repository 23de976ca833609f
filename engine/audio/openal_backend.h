#pragma once
// Sound through OpenAL Soft: one source per voice, EFX low-pass filters for snapshots, 3D
// positions converted from the world's axes (+Z forward) to OpenAL's (-Z forward).
// If the device goes away the game goes on silently; once a second the backend checks the
// device and, after a loss, tries to reopen the default one (looping sounds start again).
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace lc::audio {

class OpenAlBackend final : public AudioBackend {
 public:
  // The system's default output; null with `error` set when there is none.
  static std::unique_ptr<OpenAlBackend> OpenDefault(int voices, std::string& error);
  // A device that mixes into memory on request (stereo float) instead of playing: the same
  // mixing, deterministic and without a sound card, for tests. Null when unsupported.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int voices, int sampleRate,
                                                     std::string& error);
  ~OpenAlBackend() override;

  std::string_view name() const override { return "openal"; }
  int voiceCount() const override;
  int CreateBuffer(const PcmView& pcm) override;
  void StartVoice(int voice, const VoiceStart& start) override;
  void SetVoiceMix(int voice, const VoiceMix& mix) override;
  void StopVoice(int voice) override;
  void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
  void Update(float realDelta) override;

  // Loopback devices only: mixes the next `frames` frames into `out` (2 floats per frame).
  void Render(float* out, int frames);
  bool deviceLost() const;

 private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc::audio
