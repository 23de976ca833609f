/*
 * Holds the one shared set of effect values, created on first use.
 */
#include "engine/render/post_effects.h"

namespace lc {

PostEffects& PostEffects::Current() {
  static PostEffects effects;
  return effects;
}

}  // namespace lc
