// The real level "Nightclub 1": it loads with a baked navigation mesh, its spawn points are out of
// the camera's view at the player's start and reach the play area, its cover is set up the way
// the motor reads it, and the player stands on its floor.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/register_audio.h"
#include "engine/core/project_settings.h"
#include "engine/core/screen.h"
#include "engine/data/content.h"
#include "engine/data/project_file.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_mesh_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/ui/ui_components.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"
#include "game/register_game.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

class NightclubTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterNavComponents();
    RegisterAudioComponents();
    RegisterGameComponents();
    RegisterAnimComponents();
    const std::filesystem::path content = std::filesystem::path(LC_SOURCE_DIR) / "content";
    data::Content::Current().SetRoot(content);
    savedSettings_ = ProjectSettings::Current();
    ProjectSettings::Current() = ProjectSettings();
    std::string error;
    ASSERT_TRUE(data::LoadProjectFile(content / "project.json", ProjectSettings::Current(), error))
        << error;
    physics_ = std::make_unique<PhysicsWorld>();
    nav_ = std::make_unique<NavMeshWorld>();
    animation_ = std::make_unique<AnimationSystem>();
    world().AddSystem(*physics_);
    world().AddSystem(*nav_);
    world().AddSystem(*animation_);
    scenes_ = std::make_unique<data::SceneManager>(world());
    savedScreen_ = Screen::Current();
    Load();
  }

  // The level as the game starts it: the first frame bakes the navigation mesh and puts the
  // camera in its place for the stored orientation.
  void Load() {
    std::string error;
    ASSERT_TRUE(scenes_->LoadSceneNow("Nightclub 1", error)) << error;
    Step();
  }

  void TearDown() override {
    world().DestroyAll();
    scenes_.reset();
    world().RemoveSystem(*animation_);
    world().RemoveSystem(*nav_);
    world().RemoveSystem(*physics_);
    animation_.reset();
    nav_.reset();
    physics_.reset();
    ProjectSettings::Current() = savedSettings_;
    Screen::Current() = savedScreen_;
    GameWorldTest::TearDown();
  }

  std::vector<GameObject*> Tagged(const char* tag) {
    std::vector<GameObject*> out;
    world().FindGameObjectsWithTag(tag, out);
    return out;
  }

  GameObject* player() { return world().FindWithTag("Player"); }

 private:
  ProjectSettings savedSettings_;
  Screen savedScreen_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavMeshWorld> nav_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<data::SceneManager> scenes_;
};

TEST_F(NightclubTest, LoadsWithItsPartsAndABakedNavigationMesh) {
  GameObject* level = world().Find("Nightclub");
  ASSERT_NE(level, nullptr);
  for (const char* part : {"Floor", "Walls", "Ceiling", "Cover", "Lights", "Spawn Points", "Decor"})
    EXPECT_NE(level->transform().Find(part), nullptr) << part;
  GameObject* ceiling = world().Find("Ceiling");
  ASSERT_NE(ceiling, nullptr);
  EXPECT_NE(ceiling->GetComponent<Collider>(), nullptr);
  auto* surface = world().FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->baked());
  EXPECT_TRUE(NavMeshWorld::Current().hasNavMesh());
  ASSERT_NE(player(), nullptr);
  EXPECT_NE(Camera::main(), nullptr);
}

TEST_F(NightclubTest, SpawnPointsAreOutOfViewAndReachThePlayer) {
  std::vector<GameObject*> sources = Tagged("EnemySource");
  EXPECT_GE(sources.size(), 8u);
  EXPECT_LE(sources.size(), 12u);
  ASSERT_NE(player(), nullptr);
  const Vec3 start = player()->transform().position();
  // As the spawner tests it: viewport x and y in [0, 1], whatever the depth.
  const auto expectOutOfView = [&](const char* layout) {
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const GameObject* source : sources) {
      const Vec3 v = camera->WorldToViewportPoint(source->transform().position());
      EXPECT_FALSE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
          << layout << ": " << source->name() << " is in view at (" << v.x << ", " << v.y << ")";
    }
  };
  expectOutOfView("portrait");
  prefs().SetInt("Orientation", 1);
  prefs().SetInt("InvertedHUD", 0);  // the landscape angle that turns toward the most doors
  Screen::Current().width = 960;
  Screen::Current().height = 540;
  Load();
  sources = Tagged("EnemySource");
  expectOutOfView("landscape");

  for (const GameObject* source : sources) {
    const Vec3 p = source->transform().position();
    // The spawner puts an enemy on the mesh within 2 m of the point; from there it must be
    // able to walk to the player.
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 2.0f)) << source->name();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(hit.position, start, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete) << source->name();
  }
}

TEST_F(NightclubTest, EveryCoverIsATriggerStripFacingItsObstacle) {
  const int coverLayer = ProjectSettings::Current().NameToLayer("Cover");
  const std::vector<GameObject*> covers = Tagged("Cover");
  ASSERT_FALSE(covers.empty());
  int traversable = 0;
  for (const GameObject* go : covers) {
    SCOPED_TRACE(go->Path());
    const auto* cover = go->GetComponent<Cover>();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(go->layer(), coverLayer);
    EXPECT_EQ(go->transform().parent()->parent()->gameObject().name(), "Cover");
    const auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    // Forward points from the strip over the obstacle: a ray that way hits solid cover.
    RaycastHit hit;
    const Vec3 from = go->transform().position() +
                      kUp * (std::min(0.5f, cover->Height() / 2) - cover->Height() / 2);
    ASSERT_TRUE(Physics::Raycast(from, cover->Forward(), hit, 1.0f)) << "nothing ahead";
    EXPECT_EQ(hit.collider->transform().parent(), go->transform().parent());
    // What can be vaulted lies on "CoverObject", so the vault fallback sees it.
    if (cover->Traversable) {
      ++traversable;
      EXPECT_EQ(hit.collider->gameObject().layer(),
                ProjectSettings::Current().NameToLayer("CoverObject"));
    }
  }
  EXPECT_GE(traversable, 3);
}

TEST_F(NightclubTest, PlayerStandsOnTheFloorAfterSixtyFrames) {
  GameObject* hero = player();
  ASSERT_NE(hero, nullptr);
  const Vec3 start = hero->transform().position();
  for (int i = 0; i < 60; ++i) Step();
  const Vec3 now = hero->transform().position();
  EXPECT_NEAR(now.y, 0, 0.05f);
  EXPECT_NEAR(now.x, start.x, 0.05f);
  EXPECT_NEAR(now.z, start.z, 0.05f);
  const auto* motor = hero->GetComponent<CharacterMotor>();
  ASSERT_NE(motor, nullptr);
  EXPECT_TRUE(motor->IsGrounded());
  EXPECT_TRUE(motor->IsAlive);
  ASSERT_NE(motor->GetGun(), nullptr);
  EXPECT_EQ(motor->GetGun()->ClipSize, 30);  // the rifle in the primary slot
}

}  // namespace
}  // namespace lc::test
