/*
 * Builds the scene the gunplay tests share and records what its objects are told. Input injected
 * into the fixture reaches the world through an input system on the next step, then passes through
 * the aiming area and the controller to the guns and bullets. Recorders on the player, the rifle,
 * the enemy, the wall and the analytics object catch the messages sent to each, and the tests read
 * those logs afterwards. Set-up registers component types before creating objects that use them,
 * and tear-down destroys the objects before the input they depend on.
 */
#pragma once
// A small shooting range for the gunplay tests: the motor tests' level with a main camera, the
// input, the bullet pool and the spawner on "GameManager", an analytics recorder, the HUD's
// aiming area (the whole 540x960 screen), the player with a rifle (weapon 1) and a pistol
// (weapon 2), an enemy 10 m ahead and a visible wall behind it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/data/prefab.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/ui_components.h"
#include "game/controls/touch_aiming.h"
#include "game/core/enemy_attributes.h"
#include "game/core/score_manager.h"
#include "game/motor/bullet_manager.h"
#include "game/motor/mobile_controller.h"
#include "game/motor/projectile.h"
#include "game/motor/register_gunplay.h"
#include "game/services/analytics_event.h"
#include "game/spawning/enemy_spawn.h"
#include "game/spawning/pool_manager.h"
#include "game/spawning/register_spawner.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {

// What one object was sent: analytics events, hits, the gun's messages.
class Recorder final : public Behaviour {
 public:
  struct Event {
    std::string name;
    EventParams data;
    // A missing key gives a marker text instead of an empty one, so a comparison with the expected
    // value fails with a readable message.
    std::string Text(std::string_view key) const {
      const auto* e = data.Find(key);
      return e ? std::string(e->value.text.view()) : "<absent>";
    }
  };
  std::vector<Event> events;
  std::vector<Hit> hits;
  std::vector<float> fired;  // lateness of each shot
  int startFire = 0;
  int stopFire = 0;
  // The name is copied into an owned string, so the record does not depend on the sender's text
  // after the call.
  void OnLogEvent(const AnalyticsEvent& e) {
    events.push_back({std::string(e.name.view()), e.data});
  }
  void OnHit(const Hit& h) { hits.push_back(h); }
  void OnFire(const float& lateness) { fired.push_back(lateness); }
  void OnStart() { ++startFire; }
  void OnStop() { ++stopFire; }
  // Binds each message to its handler. A handler that is not listed here is never called, and its
  // log would stay empty without any error.
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.On(kLogEvent, &Recorder::OnLogEvent);
    t.On(kOnHit, &Recorder::OnHit);
    t.On(kOnFire, &Recorder::OnFire);
    t.On(kOnStartGunFire, &Recorder::OnStart);
    t.On(kOnStopGunFire, &Recorder::OnStop);
  }
};

class GunplayTest : public MotorTest {
 protected:
  static constexpr Vec3 kEnemyPosition{0, 0, 10};

  void SetUp() override {
    MotorTest::SetUp();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterSpawnerComponents();
    RegisterGunplayComponents();
    ComponentRegistry::Instance().Register<Recorder, Behaviour>("GunplayRecorder");
    // The current screen is shared by the whole process, so it is put back to its defaults in case
    // an earlier test changed it.
    Screen::Current() = Screen{};
    input_ = std::make_unique<Input>();
    input_->SetTouchSupported(true);
    inputSystem_ = std::make_unique<InputSystem>(*input_);
    world().AddSystem(*inputSystem_);

    GameObject& camera = world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition(Vec3(0, 1.6f, -6));
    camera_ = &camera.AddComponent<Camera>();

    world().CreateObject("BulletContainer");
    // The base set-up must already have made this object, since the result is dereferenced without
    // a check.
    GameObject& manager = *world().Find("GameManager");
    bullets_ = &manager.AddComponent<BulletManager>();
    std::string error;
    bullets_->bullet.name = "Bullet";
    bullets_->bullet.asset = data::Prefab::Load(
        std::string(LC_SOURCE_DIR) + "/content/prefabs/Bullet.json", "Bullet", error);
    // A failed assertion leaves set-up at this point, and GoogleTest then skips the test body but
    // still runs tear-down. The input system already exists by now, so tear-down can use it.
    ASSERT_TRUE(bullets_->bullet) << error;
    manager.AddComponent<EnemySpawn>();
    score_ = &manager.AddComponent<ScoreManager>();

    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    analytics_ = &relay.AddComponent<Recorder>();

    // The guns, the controller and the log are attached inside the callback, which also fills in
    // the pointers the tests use. The player's log receives the start and stop of fire, while
    // single shots are read from the log on the rifle's own object.
    player_ = &MakeCharacter("Player", "Player", Vec3(0), false, false, [&](CharacterMotor& m) {
      rifle_ = &GiveGun(m, WeaponType::Rifle);
      rifle_->Name = "Rifle";
      rifle_->fireMode = WeaponFireMode::OnlyAuto;
      // Six rounds at 10 a second leave at 0, 0.1 and so on up to 0.5 s, so a held trigger empties
      // the clip in about half a second.
      rifle_->ClipSize = rifle_->Clip = 6;
      rifle_->Rate = 10;
      rifle_->Damage = 1;
      pistol_ = &GiveGun(m, WeaponType::Pistol);
      pistol_->Name = "Pistol";
      m.CurrentWeapon = 1;
      controller_ = &m.gameObject().AddComponent<MobileController>();
      playerLog_ = &m.gameObject().AddComponent<Recorder>();
    });
    rifleLog_ = &rifle_->gameObject().AddComponent<Recorder>();

    enemy_ = &MakeCharacter("Enemy", "Enemy", kEnemyPosition, false, true);
    enemy_->gameObject().AddComponent<EnemyAttributes>();
    enemyLog_ = &enemy_->gameObject().AddComponent<Recorder>();

    // Centred at z 20 and 1 m thick, so the face towards the player lies at z 19.5, the depth the
    // scenarios aim at.
    wall_ = &Box("Wall", Vec3(0, 2, 20), Vec3(30, 4, 1)).gameObject();
    // By name: the renderer's header and the physics colliders' cannot meet in one file.
    wall_->AddComponent(*ComponentRegistry::Instance().Find("MeshRenderer"));
    wallLog_ = &wall_->AddComponent<Recorder>();

    GameObject& aiming = world().CreateObject("Aiming");
    // The centre of the 540 by 960 screen, so the collider spans exactly 0 to 540 and 0 to 960,
    // and a pixel such as (-10, -10) falls outside it.
    aiming.transform().SetPosition(Vec3(270, 480, 0));
    aiming.AddComponent<BoxCollider2D>().size = Vec2(540, 960);
    aiming_ = &aiming.AddComponent<TouchAiming>();
    aiming_->Controller.Set(controller_);
    Step();  // every first frame done
  }

  // The order matters. Objects go first, then the system leaves the world before it is deleted,
  // and the input it refers to is deleted after it.
  void TearDown() override {
    world().DestroyAll();
    world().RemoveSystem(*inputSystem_);
    inputSystem_.reset();
    input_.reset();
    MotorTest::TearDown();
  }

  // Drops the depth, since touches and the mouse take pixels only.
  Vec2 ScreenOf(const Vec3& world) const {
    const Vec3 p = camera_->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Vec2 EnemyPixel() const { return ScreenOf(enemy_->Body()); }
  // Only queues the touch; the game reacts to it during the next step.
  void Touch(TouchPhase phase, Vec2 pixel, int finger = 1) { input_->Inject(finger, phase, pixel); }
  // Puts a finger down for one frame and lifts it the next.
  void Tap(Vec2 pixel) {
    Touch(TouchPhase::Began, pixel);
    Step();
    Touch(TouchPhase::Ended, pixel);
    Step();
  }

  // Declared before the system that holds a reference to it, so it also outlives that system if
  // members are destroyed without tear-down.
  std::unique_ptr<Input> input_;
  std::unique_ptr<InputSystem> inputSystem_;
  // This and the pointers below do not own anything. The world owns the objects, so the pointers
  // are invalid once tear-down has destroyed them.
  Camera* camera_ = nullptr;
  BulletManager* bullets_ = nullptr;
  ScoreManager* score_ = nullptr;
  Recorder* analytics_ = nullptr;
  CharacterMotor* player_ = nullptr;
  MobileController* controller_ = nullptr;
  Gun* rifle_ = nullptr;
  Gun* pistol_ = nullptr;
  Recorder* playerLog_ = nullptr;
  Recorder* rifleLog_ = nullptr;
  CharacterMotor* enemy_ = nullptr;
  Recorder* enemyLog_ = nullptr;
  GameObject* wall_ = nullptr;
  Recorder* wallLog_ = nullptr;
  TouchAiming* aiming_ = nullptr;
};

}  // namespace lc::test
