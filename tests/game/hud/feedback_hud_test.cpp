// The kill marker (colour, scale, combo text, following the enemy for half a second), the armour
// indicator, see-through scenery and the spinning decoration.
#include <string>

#include "engine/core/project_settings.h"
#include "engine/data/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/core/hero_attributes.h"
#include "game/hud/armor_ui.h"
#include "game/hud/kill_pop_up.h"
#include "game/hud/marker_pools.h"
#include "game/hud/popup_message_manager.h"
#include "game/hud/register_hud.h"
#include "game/scenery/camera_see_through.h"
#include "game/scenery/gradient_shader_util.h"
#include "game/scenery/opacity_controller.h"
#include "game/scenery/register_scenery.h"
#include "game/scenery/scene_motion.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {
namespace {

class FeedbackHudTest : public MotorTest {
 protected:
  void SetUp() override {
    MotorTest::SetUp();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterHudComponents();
    RegisterSceneryComponents();
  }
};

class KillMarkerTest : public FeedbackHudTest {
 protected:
  void SetUp() override {
    FeedbackHudTest::SetUp();
    GameObject& camera = world().CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition(Vec3(0, 1.5f, -10));
    camera.AddComponent<Camera>();
    popups_ = &world().CreateObject("Popups");
    world().CreateObject("KillSymbolContainer").transform().SetParent(&popups_->transform());
    symbols_ = &popups_->AddComponent<KillSymbolManager>();
    symbols_->killSymbol.name = "HUD/KillSymbol";
    std::string error;
    symbols_->killSymbol.asset = data::Prefab::Load(
        std::string(LC_SOURCE_DIR) + "/content/prefabs/HUD/KillSymbol.json", "KillSymbol", error);
    ASSERT_TRUE(symbols_->killSymbol) << error;
    player_ = &MakeCharacter("Player", "Player", Vec3(0, 0, -5));
    enemy_ = &world().CreateObject("Enemy");
    enemy_->transform().SetPosition(Vec3(1, 0, 5));
    marker_ = &enemy_->AddComponent<PopupMessageManager>();
    Step();
    // The level's match manager names the active layout's "Popups"; here it is set by hand.
    marker_->canvas.Set(popups_);
    marker_->symbolMgn.Set(symbols_);
    ASSERT_EQ(marker_->playerMotor.Get(), player_);
  }
  int Free() const { return static_cast<int>(symbols_->killSymbolPool->pool.size()); }
  Vec2 ScreenOfEnemy() const {
    const Vec3 p = Camera::main()->WorldToScreenPoint(enemy_->transform().position());
    return Vec2(p.x, p.y);
  }

  GameObject* popups_ = nullptr;
  KillSymbolManager* symbols_ = nullptr;
  CharacterMotor* player_ = nullptr;
  GameObject* enemy_ = nullptr;
  PopupMessageManager* marker_ = nullptr;
};

TEST_F(KillMarkerTest, ColourScaleAndComboTextFollowTheKill) {
  struct Case {
    int combo;
    bool critical, portrait;
    Vec4 color;
    float scale;
    const char* counter;  // null: hidden
  };
  const Case cases[] = {
      {1, false, true, kPlainMarkerColor, 3, nullptr},
      {4, true, false, kCriticalMarkerColor, 5, "x 4"},
      {2, false, true, kPlainMarkerColor, 3, "x 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    marker_->ResetState();  // a new life, as the spawner does it
    player_->comboCount = c.combo;
    marker_->portrait = c.portrait;
    marker_->SetCriticalHit(c.critical);
    enemy_->SendMessage(kOnDead);
    ASSERT_TRUE(marker_->popup);
    GameObject& shown = *marker_->popup.Get();
    EXPECT_TRUE(shown.activeInHierarchy());
    EXPECT_EQ(shown.transform().parent(), &popups_->transform());
    EXPECT_FLOAT_EQ(shown.transform().localScale().x, c.scale);
    const auto* parts = shown.GetComponent<killPopUp>();
    EXPECT_EQ(parts->skull->GetComponent<Image>()->color, c.color);
    GameObject& counter = *parts->counter.Get();
    EXPECT_EQ(counter.activeSelf(), c.counter != nullptr);
    if (c.counter) {
      EXPECT_EQ(counter.GetComponent<Text>()->text(), c.counter);
      EXPECT_EQ(counter.GetComponent<Text>()->color, c.color);
    }
    EXPECT_FALSE(marker_->criticalHit) << "cleared when shown";
    Seconds(0.6f);
    EXPECT_FALSE(shown.activeSelf());
    EXPECT_EQ(Free(), KillSymbolManager::kPoolSize);
  }
}

TEST_F(KillMarkerTest, TheMarkerFollowsTheEnemyForHalfASecondOncePerLife) {
  enemy_->SendMessage(kOnDead);
  GameObject* shown = marker_->popup.Get();
  ASSERT_TRUE(shown);
  EXPECT_NEAR(glm::distance(Vec2(shown->transform().position()), ScreenOfEnemy()), 0, 0.01f);
  enemy_->transform().SetPosition(Vec3(-2, 0, 6));
  Step();
  EXPECT_NEAR(glm::distance(Vec2(shown->transform().position()), ScreenOfEnemy()), 0, 0.01f);

  enemy_->SendMessage(kOnDead);
  EXPECT_EQ(Free(), KillSymbolManager::kPoolSize - 1) << "a second death shows nothing more";
  Seconds(0.45f);
  EXPECT_TRUE(shown->activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(marker_->active);
  enemy_->SendMessage(kOnDead);
  EXPECT_EQ(Free(), KillSymbolManager::kPoolSize) << "still the same life";
}

// A point behind the camera projects mirrored through the screen's centre: the marker does not
// stand at that image but waits hidden, and shows over the enemy once he is in front again.
TEST_F(KillMarkerTest, TheMarkerOfAnEnemyBehindTheCameraWaitsHiddenUntilHeIsInFront) {
  enemy_->transform().SetPosition(Vec3(4, 0, -20));
  enemy_->SendMessage(kOnDead);
  GameObject* shown = marker_->popup.Get();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->activeSelf());
  Step();
  EXPECT_FALSE(shown->activeSelf());
  enemy_->transform().SetPosition(Vec3(1, 0, 5));
  Step();
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_NEAR(glm::distance(Vec2(shown->transform().position()), ScreenOfEnemy()), 0, 0.01f);
  Seconds(0.5f);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(Free(), KillSymbolManager::kPoolSize) << "back in the pool on time";
}

TEST_F(KillMarkerTest, ABodyPutAwayEarlyTakesNoMarkerWithIt) {
  enemy_->SendMessage(kOnDead);
  enemy_->SetActive(false);
  EXPECT_EQ(Free(), KillSymbolManager::kPoolSize);
}

TEST_F(FeedbackHudTest, TheArmourIndicatorShowsTheHerosArmour) {
  GameObject& icon = world().CreateObject("Armor Icon");
  ArmorUI& armor = icon.AddComponent<ArmorUI>();
  GameObject& full = world().CreateObject("FullArmor");
  GameObject& half = world().CreateObject("HalfArmor");
  GameObject& none = world().CreateObject("NoArmor");
  armor.fullArmor.Set(&full);
  armor.halfArmor.Set(&half);
  armor.noArmor.Set(&none);
  struct Case {
    int armor;
    bool full, half, none;
    int current;
  };
  for (const Case c : {Case{2, true, false, false, 100}, Case{1, false, true, false, 50},
                       Case{0, false, false, true, 0}, Case{3, false, false, true, 0}}) {
    SCOPED_TRACE(c.armor);
    armor.ShowArmor(c.armor);
    EXPECT_EQ(full.activeSelf(), c.full);
    EXPECT_EQ(half.activeSelf(), c.half);
    EXPECT_EQ(none.activeSelf(), c.none);
    EXPECT_EQ(armor.currentArmor, c.current);
  }
  // The player in play has no armour: on its first frame the indicator turns empty, not full.
  armor.ShowArmor(2);
  MakeCharacter("Player", "Player", Vec3(0)).gameObject().AddComponent<HeroAttributes>();
  ArmorUI& inPlay = world().CreateObject("Armor Icon 2").AddComponent<ArmorUI>();
  inPlay.fullArmor.Set(&full);
  inPlay.halfArmor.Set(&half);
  inPlay.noArmor.Set(&none);
  Step();
  EXPECT_TRUE(inPlay.hero);
  EXPECT_TRUE(none.activeSelf());
  EXPECT_FALSE(full.activeSelf());
}

TEST_F(FeedbackHudTest, SceneryStaysSeeThroughWhileAskedAndTurnsBackTwoSecondsLater) {
  ProjectSettings::Current().layers[10] = "EnvironmentTransparent";
  GameObject& parent = world().CreateObject("Pillar");
  GameObject& shell = world().CreateObject("Shell");
  shell.transform().SetParent(&parent.transform());
  auto& mesh = shell.AddComponent<MeshRenderer>();
  mesh.material.color = Vec4(0.5f, 0.2f, 0.8f, 1);
  const Material opaque = mesh.material;
  auto& see = shell.AddComponent<OpacityController>();
  see.transparentVariant.color = Vec4(0.5f, 0.2f, 0.8f, 0.3f);
  see.transparentVariant.transparent = true;
  Step();

  for (int i = 0; i < 120; ++i) {
    see.MakeTransparent();
    Step();
  }
  EXPECT_TRUE(see.transparent);
  EXPECT_EQ(mesh.material, see.transparentVariant);
  EXPECT_EQ(shell.layer(), 10);
  EXPECT_EQ(parent.layer(), 10) << "without a collider its parent's collider changes layer";

  Seconds(1.9f);
  see.MakeTransparent();  // renews the timer only
  EXPECT_EQ(mesh.material, see.transparentVariant);
  Seconds(1.9f);
  EXPECT_TRUE(see.transparent);
  Seconds(0.2f);
  EXPECT_FALSE(see.transparent);
  EXPECT_EQ(mesh.material, opaque);
  EXPECT_EQ(shell.layer(), 0);
  EXPECT_EQ(parent.layer(), 0);
}

// A crate hides the player from the camera: what stands within a metre of where the camera's
// ray meets the crate turns see-through, on its own collider or on its parent's; what stands
// farther, or beside a ray that nothing blocks, stays as it is.
TEST_F(FeedbackHudTest, SceneryNearABlockedLineOfSightTurnsSeeThroughAndNothingElse) {
  ProjectSettings::Current().layers[10] = "EnvironmentTransparent";
  MakeCharacter("Player", "Player", Vec3(0, 0, 0));
  BoxCollider& crate = Box("Crate", Vec3(0, 1, -5), Vec3(1, 2, 0.5f));
  auto pillar = [&](const std::string& name, const Vec3& at) -> OpacityController& {
    return Box(name, at, Vec3(0.4f, 3, 0.4f)).gameObject().AddComponent<OpacityController>();
  };
  OpacityController& near = pillar("Near", Vec3(1.0f, 1.5f, -5.4f));
  OpacityController& far = pillar("Far", Vec3(2.8f, 1.5f, -5.4f));
  GameObject& shell = world().CreateObject("Shell");
  shell.transform().SetParent(
      &Box("Post", Vec3(-1.0f, 1.5f, -5.4f), Vec3(0.4f, 3, 0.4f)).gameObject().transform());
  OpacityController& below = shell.AddComponent<OpacityController>();
  Step();

  CameraSeeThrough see;
  const Vec3 eye(0, 1.5f, -10);
  see.Update(eye);
  EXPECT_TRUE(near.transparent);
  EXPECT_TRUE(below.transparent);
  EXPECT_FALSE(far.transparent);

  crate.gameObject().SetActive(false);
  Seconds(2.5f);
  ASSERT_FALSE(near.transparent);
  see.Update(eye);
  EXPECT_FALSE(near.transparent) << "nothing blocks the ray";
  EXPECT_FALSE(below.transparent);

  // The post alone beside the line: its collider, on the parent, still asks it.
  crate.gameObject().SetActive(true);
  world().Destroy(near.gameObject());
  Seconds(2.5f);
  ASSERT_FALSE(below.transparent);
  see.Update(eye);
  EXPECT_TRUE(below.transparent) << "the collider on its parent asks it";
  EXPECT_FALSE(far.transparent);
}

TEST_F(FeedbackHudTest, RotateTurnsAHundredDegreesASecondAboutTheVertical) {
  GameObject& ball = world().CreateObject("Disco Ball");
  ball.transform().SetEulerAngles(Vec3(10, 30, 0));
  Rotate& rotate = ball.AddComponent<Rotate>();
  Step();
  Seconds(1 - kFrame);  // the first frame turned it already
  EXPECT_NEAR(rotate.angle.x, 10, 1e-3f);
  EXPECT_NEAR(rotate.angle.y, 130, 0.05f);
  const Vec3 e = ball.transform().eulerAngles();
  EXPECT_NEAR(e.x, 10, 0.05f);
  EXPECT_NEAR(e.y, 130, 0.05f);
}

TEST_F(FeedbackHudTest, TheGradientColoursTheQuadsCornersInPairs) {
  GameObject& quad = world().CreateObject("Gradient");
  auto& mesh = quad.AddComponent<MeshRenderer>();
  mesh.mesh = PrimitiveMesh::Quad;
  auto& gradient = quad.AddComponent<GradientShaderUtil>();
  gradient.endColor = Vec4(0, 1, 0, 0.5f);
  Step();
  ASSERT_EQ(mesh.colors.size(), 4u);
  EXPECT_EQ(mesh.colors[0], Vec4(1, 0, 0, 1)) << "red by default";
  EXPECT_EQ(mesh.colors[2], Vec4(1, 0, 0, 1));
  EXPECT_EQ(mesh.colors[1], gradient.endColor);
  EXPECT_EQ(mesh.colors[3], gradient.endColor);
}

TEST_F(FeedbackHudTest, TheTaggedCompositeStandsAtThePlayerFacingTheCameraWay) {
  GameObject& camera = world().CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPositionAndRotation(Vec3(0, 10, -10), QuatFromEuler(Vec3(45, 20, 0)));
  MakeCharacter("Player", "Player", Vec3(3, 0, 4));
  GameObject& marker = world().CreateObject("Marker");
  marker.AddComponent<TagCompositePositionRotationObject>();
  Step();
  Frames(2);
  EXPECT_NEAR(glm::distance(marker.transform().position(),
                            world().FindWithTag("Player")->transform().position()),
              0, 1e-4f);
  EXPECT_NEAR(glm::distance(marker.transform().forward(), camera.transform().forward()), 0, 1e-4f);
}

}  // namespace
}  // namespace lc::test
