#pragma once
// A tiny level for motor tests: the game world of tests/game/core with physics, animation, the
// layers "Cover" and "CoverObject", a floor, the "GameManager" tuning record, and builders for
// characters, walls and cover. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/project_settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "game/audio/register_audio_game.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"
#include "game/motor/motor_hooks.h"
#include "game/motor/motor_messages.h"
#include "game/motor/register_motor.h"
#include "game/spawning/enemy_type_components.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {

inline constexpr int kCoverLayer = 8;
inline constexpr int kCoverObjectLayer = 9;

// Counts the messages a character's object receives.
class MessageCounter final : public Behaviour {
 public:
  int dead = 0;
  int footsteps = 0;
  void OnDead() { ++dead; }
  void OnFootstep() { ++footsteps; }
  static void Reflect(TypeBuilder<MessageCounter>& t) {
    t.On(kOnDead, &MessageCounter::OnDead);
    t.On(kOnFootstep, &MessageCounter::OnFootstep);
  }
};

// Stands in for the enemy AI: a fixed walking input, and whether it was stopped.
class FakeAI final : public Behaviour, public MotorAIDriver {
 public:
  CharacterMovement movement;
  int stops = 0;
  CharacterMovement AgentMovement() const override { return movement; }
  void Stop() override { ++stops; }
};

// Stands in for the spawner on "GameManager".
class FakeSpawner final : public Behaviour, public MotorSpawner {
 public:
  int kills = 0;
  std::vector<std::string> collected;
  void Collect(GameObject& enemy) override { collected.push_back(enemy.name()); }
  void CountKill() override { ++kills; }
};

class MotorTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    savedSettings_ = ProjectSettings::Current();
    ProjectSettings::Current().layers[kCoverLayer] = "Cover";
    ProjectSettings::Current().layers[kCoverObjectLayer] = "CoverObject";
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterAudioGameComponents();
    RegisterMotorComponents();
    RegisterEnemyTypeComponents();
    auto& r = ComponentRegistry::Instance();
    r.Register<MessageCounter, Behaviour>("MessageCounter");
    r.Register<FakeAI, Behaviour>("FakeAI");
    r.Register<FakeSpawner, Behaviour>("FakeSpawner");
    physics_ = std::make_unique<PhysicsWorld>();
    animation_ = std::make_unique<AnimationSystem>();
    world().AddSystem(*physics_);
    world().AddSystem(*animation_);

    GameObject& manager = world().CreateObject("GameManager");
    stats_ = &manager.AddComponent<GameplayStats>();
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
  }

  void TearDown() override {
    world().RemoveSystem(*animation_);
    world().RemoveSystem(*physics_);
    animation_.reset();
    physics_.reset();
    ProjectSettings::Current() = savedSettings_;
    GameWorldTest::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  BoxCollider& Box(const std::string& name, const Vec3& centre, const Vec3& size, int layer = 0) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetPosition(centre);
    go.SetLayer(layer);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }

  // An obstacle whose near face is at z = `nearZ`, and the cover strip in front of it facing +Z.
  Cover& MakeCover(float nearZ, float height, bool traversable, float depth = 0.6f) {
    GameObject& obstacle = Box("Obstacle", Vec3(0, height / 2, nearZ + depth / 2),
                               Vec3(4, height, depth), kCoverObjectLayer)
                               .gameObject();
    obstacle.SetTag("Cover");
    BoxCollider& strip =
        Box("Cover Strip", Vec3(0, height / 2, nearZ - 0.4f), Vec3(4, height, 0.8f), kCoverLayer);
    strip.SetIsTrigger(true);
    Cover& cover = strip.gameObject().AddComponent<Cover>();
    cover.Traversable = traversable;
    return cover;
  }

  // A character standing at `position`, facing +Z. With `animated` it runs Character.json;
  // `configure` runs before it wakes (as a scene file's values would be in place).
  CharacterMotor& MakeCharacter(const std::string& name, const std::string& tag,
                                const Vec3& position, bool animated = false, bool enemy = false,
                                const std::function<void(CharacterMotor&)>& configure = {}) {
    GameObject& go = world().CreateObject(name);
    go.SetActive(false);
    go.SetTag(tag);
    go.transform().SetPosition(position);
    go.AddComponent<Rigidbody>();
    go.AddComponent<CapsuleCollider>();
    if (animated) go.AddComponent<Animator>().SetController(CharacterController());
    if (enemy) go.AddComponent<FakeAI>();
    go.AddComponent<MessageCounter>();
    CharacterMotor& motor = go.AddComponent<CharacterMotor>();
    go.AddComponent<CharacterHealth>();
    GameObject& head = world().CreateObject("Head");
    head.SetTag("HeadTarget");
    head.transform().SetParent(&go.transform(), false);
    head.transform().SetLocalPosition(Vec3(0, 1.8f, 0));
    if (configure) configure(motor);
    go.SetActive(true);
    return motor;
  }

  // A gun held as weapon 1 of `motor` (its item a child of the character).
  Gun& GiveGun(CharacterMotor& motor, WeaponType type = WeaponType::Pistol) {
    GameObject& item = world().CreateObject("Gun");
    item.transform().SetParent(&motor.transform(), false);
    item.transform().SetLocalPosition(Vec3(0.3f, 1.4f, 0.3f));
    Gun& gun = item.AddComponent<Gun>();
    WeaponDescription w;
    w.Item.Set(&item);
    w.Type = type;
    motor.Weapons.push_back(w);
    return gun;
  }

  // Walks `motor` (the player) in `direction` for `frames` frames.
  void Walk(CharacterMotor& motor, const Vec3& direction, int frames) {
    for (int i = 0; i < frames; ++i) {
      motor.InputMovement({direction, 1});
      Step();
    }
  }

  static std::shared_ptr<const AnimatorController> CharacterController() {
    static std::shared_ptr<const AnimatorController> controller = [] {
      std::string error;
      auto c = AnimatorController::LoadFile(
          std::string(LC_SOURCE_DIR) + "/content/animators/Character.json", "Character", error);
      EXPECT_TRUE(c) << error;
      return c;
    }();
    return controller;
  }

  GameplayStats* stats_ = nullptr;

 private:
  ProjectSettings savedSettings_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AnimationSystem> animation_;
};

}  // namespace lc::test
