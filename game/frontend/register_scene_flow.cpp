#include "game/frontend/register_scene_flow.h"

#include "engine/core/type_builder.h"
#include "game/frontend/game_level_description.h"
#include "game/frontend/game_setup_manager.h"
#include "game/frontend/loading_manager.h"
#include "game/frontend/menu_manager.h"
#include "game/frontend/scene_route.h"
#include "game/frontend/simple_loading_manager.h"
#include "game/frontend/splash_manager.h"
#include "game/frontend/world_panel.h"

namespace lc {

void RegisterSceneFlowComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<SplashManager, Behaviour>("SplashManager");
  r.Register<MenuManager, Behaviour>("MenuManager");
  r.Register<GameLevelDescription, Behaviour>("GameLevelDescription");
  r.Register<GalleryItem, Behaviour>("GalleryItem");
  r.Register<GameSetupManager, Behaviour>("GameSetupManager");
  r.Register<SimpleLoadingManager, Behaviour>("SimpleLoadingManager");
  r.Register<LoadingManager, Behaviour>("LoadingManager");
  r.Register<SceneRoute, Behaviour>("SceneRoute");
  r.Register<WorldPanel, Behaviour>("WorldPanel");
}

}  // namespace lc
