#include "engine/ui/ui_components.h"

#include "engine/core/component_type.h"
#include "engine/core/type_builder.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/navigation_scope.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace lc {

void RegisterUiComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<RectTransform, Behaviour>("RectTransform");
  r.Register<Canvas, Behaviour>("Canvas");
  r.Register<CanvasScaler, Behaviour>("CanvasScaler");
  r.Register<CanvasGroup, Behaviour>("CanvasGroup");
  r.Register<Graphic, Behaviour>("Graphic");
  r.Register<Image, Graphic>("Image");
  r.Register<Text, Graphic>("Text");
  r.Register<Button, Behaviour>("Button");
  r.Register<BoxCollider2D, Behaviour>("BoxCollider2D");
  r.Register<EventSystem, Behaviour>("EventSystem");
  r.Register<NavigationScope, Behaviour>("NavigationScope");
  r.Register<OrientationLayout, Behaviour>("OrientationLayout");
  RegisterSpriteLoader();
}

}  // namespace lc
