#pragma once
// On the kill-marker template: its two parts, the skull symbol (an image) and the combo counter
// (a text).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

class killPopUp final : public Behaviour {
 public:
  Ref<GameObject> skull;
  Ref<GameObject> counter;

  static void Reflect(TypeBuilder<killPopUp>& t) {
    t.Field("skull", &killPopUp::skull, "object with the symbol's Image")
        .Field("counter", &killPopUp::counter, "object with the combo counter's Text");
  }
};

}  // namespace lc
