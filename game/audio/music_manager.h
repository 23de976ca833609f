#pragma once
// Starts one song on its first frame and stops it at once when it goes. The song is drawn from
// `songs` as a whole number from 0 up to, not including, the count minus one: a single song is
// always the one, and the last song of a longer list is never chosen.
#include <string>
#include <vector>

#include "engine/audio/audio_handles.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace lc {

class MusicManager final : public Behaviour {
 public:
  std::vector<std::string> songs;

  void Start() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<MusicManager>& t);

 private:
  audio::EventInstance musicEvent;
};

}  // namespace lc
