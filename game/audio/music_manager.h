#pragma once
// Starts one song on its first frame and stops it at once when it goes. The song is drawn
// uniformly from `songs`: every song of the list can be the one.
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
