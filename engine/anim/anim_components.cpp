/*
 * Puts the animation components into the component registry under their names and gives the
 * content table a loader that reads a controller from that table's own root. The loader captures
 * nothing, so it can outlive this call.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component_type.h"
#include "engine/core/type_builder.h"
#include "engine/data/content.h"

namespace lc {

void RegisterAnimComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<Animator, Behaviour>("Animator");
  r.Register<Animation, Behaviour>("Animation");
  // The Animator's `controller` field names content/animators/<name>.json.
  data::Content::Current().RegisterLoader(
      AnimatorController::kAssetKind,
      [](const data::Content& c, std::string_view name, std::string& error) {
        return LoadAnimatorAsset(c.root(), name, error);
      });
}

}  // namespace lc
