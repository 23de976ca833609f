#pragma once
// The motor tests' level with what the dodge and the traversal buttons need: the input (fed by
// injected touches and keys), the UI types, an analytics recorder, a sound engine whose null
// backend records what played, the bullet-time snapshot holder, and a tuning record whose
// dodge cooldown (RollingCooldown) is 1 s, so the dodge button is ready 1.1 s after the motor's
// dodgeMoment. Frames are 1/60 s, as in the game.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_backend.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "game/audio/audio_snapshot_manager.h"
#include "game/controls/dodge_ui.h"
#include "game/controls/horizontal_dodge_ui.h"
#include "game/controls/register_controls_input.h"
#include "game/core/hero_attributes.h"
#include "game/services/analytics_event.h"
#include "tests/game/analytics_recorder.h"
#include "tests/game/motor/motor_test_world.h"
#include "tests/support/recorded_audio.h"

namespace lc::test {

class DodgeTest : public MotorTest {
 protected:
  static constexpr Vec2 kDodgeButton{400, 100};
  static constexpr Vec2 kVaultButton{300, 100};

  void SetUp() override {
    MotorTest::SetUp();
    RegisterUiComponents();
    RegisterControlsInputComponents();
    ComponentRegistry::Instance().Register<AnalyticsRecorder, Behaviour>("AnalyticsRecorder");
    input_ = std::make_unique<Input>();
    inputSystem_ = std::make_unique<InputSystem>(*input_);
    world().AddSystem(*inputSystem_);
    stats_->heroBaseDodgeCooldown = 0.4f;
    stats_->heroCurrentStamina = 0;  // RollingCooldown = 0.4 + 0.6 = 1 s

    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    events_ = &relay.AddComponent<AnalyticsRecorder>();

    std::string error;
    ASSERT_TRUE(audio_.Start(error)) << error;
    GameObject& snapshot = world().CreateObject("BulletTime");
    snapshot.SetTag("BulletTimeSnapshotManager");
    bulletTime_ = &snapshot.AddComponent<AudioSnapshotManager>();
    bulletTime_->snapshotName = "BulletTime";
  }

  void TearDown() override {
    world().RemoveSystem(*inputSystem_);
    audio_.Stop();
    MotorTest::TearDown();
  }

  // The player, with its attributes, standing at `position`.
  CharacterMotor& MakeHero(const Vec3& position = Vec3(0), bool animated = false) {
    return MakeCharacter("Hero", "Player", position, animated, false,
                         [](CharacterMotor& m) { m.gameObject().AddComponent<HeroAttributes>(); });
  }

  // An 80 × 80 button centred on `centre` holding a child `part` (its gauge or ring).
  GameObject& MakeButton(const char* name, Vec2 centre, const char* part) {
    GameObject& button = world().CreateObject(name);
    button.transform().SetPosition({centre.x, centre.y, 0});
    button.AddComponent<BoxCollider2D>().size = Vec2(80, 80);
    GameObject& child = world().CreateObject(part);
    child.transform().SetParent(&button.transform(), false);
    child.AddComponent<RectTransform>();
    return button;
  }
  HorizontalDodgeUI& MakeDodgeButton() {
    GameObject& button = MakeButton("Dodge Icon", kDodgeButton, "Progress");
    HorizontalDodgeUI& ui = button.AddComponent<HorizontalDodgeUI>();
    ui.progress.Set(
        button.transform().Find("Progress")->gameObject().GetComponent<RectTransform>());
    return ui;
  }
  DodgeUI& MakeVaultButton() {
    GameObject& button = MakeButton("Vault", kVaultButton, "Ring");
    DodgeUI& ui = button.AddComponent<DodgeUI>();
    ui.progress.Set(&button.transform().Find("Ring")->gameObject());
    return ui;
  }

  void Down(Vec2 p, int finger = 0) { input_->Inject(finger, TouchPhase::Began, p); }
  void Up(Vec2 p, int finger = 0) { input_->Inject(finger, TouchPhase::Ended, p); }
  // A finger on `p` seen down in `frames` frames, then the first frame without it.
  void Press(Vec2 p, int frames, int finger = 0) {
    Down(p, finger);
    Frames(frames - 1);
    Up(p, finger);
    Frames(2);
  }

  int Played(std::string_view path) const { return audio_.Played(path); }

  Input& input() { return *input_; }
  AnalyticsRecorder* events_ = nullptr;
  AudioSnapshotManager* bulletTime_ = nullptr;

 private:
  std::unique_ptr<Input> input_;
  std::unique_ptr<InputSystem> inputSystem_;
  RecordedAudio audio_;
};

}  // namespace lc::test
