#pragma once
// Holds one snapshot instance ("snapshot:/" + snapshotName) that other components start and
// stop: the pause mix, the slow-motion mix. Made stopped on the first frame; stopped at once
// when the holder goes (a scene change).
#include <string>

#include "engine/audio/audio_handles.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace lc {

class AudioSnapshotManager final : public Behaviour {
 public:
  std::string snapshotName;

  void Start() override;
  void OnDestroy() override;

  // Applies the snapshot at once. A call before the first frame makes the instance then.
  void Play();
  // Takes the snapshot off at once, without a fade-out.
  void Stop();
  bool IsPlaying() const { return snapshot.IsPlaying(); }

  static void Reflect(TypeBuilder<AudioSnapshotManager>& t);

 private:
  void CreateInstance();
  audio::EventInstance snapshot;
};

}  // namespace lc
