// The settings component: first-run defaults, the toggle table with its events, stored values
// and labels, the buses answering the stored mutes, the language switch, and the pause panel's
// rows in the real level, where orientation reshapes the live HUD at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/localization/localization_service.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/follow_camera.h"
#include "game/core/gameplay_stats.h"
#include "game/frontend/settings_manager.h"
#include "game/frontend/stored_settings.h"
#include "tests/game/analytics_recorder.h"
#include "tests/game/match/match_test_world.h"

namespace lc::test {
namespace {

class SettingsTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    ComponentRegistry::Instance().Register<AnalyticsRecorder, Behaviour>("TestAnalyticsRecorder");
    platform_ = std::make_unique<platform::PlatformServices>(nullptr);
    platform_->SetVibrator([this](float) { ++vibrations_; });
  }
  void TearDown() override {
    MatchTest::TearDown();
    platform_.reset();
  }

  // A menu-style settings component with all eight status texts, and the analytics relay.
  SettingsManager& Make() {
    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    events_ = &relay.AddComponent<AnalyticsRecorder>();
    GameObject& go = world().CreateObject("Settings");
    go.SetActive(false);
    auto& s = go.AddComponent<SettingsManager>();
    for (Ref<Text>* field :
         {&s.audioStatus, &s.autoMoveStatus, &s.orientationStatus, &s.sfxStatus, &s.vibrateStatus,
          &s.language, &s.flippedHUDStatus, &s.invertedHUDStatus}) {
      GameObject& label = world().CreateObject("Status");
      label.transform().SetParent(&go.transform());
      *field = &label.AddComponent<Text>();
    }
    go.SetActive(true);
    Step();
    return s;
  }

  bool BusMuted(std::string_view bus) {
    return audio::AudioEngine::Current().GetBus(std::string("bus:/") + std::string(bus)).GetMute();
  }
  int Clicks() const {
    int n = 0;
    for (const auto& e : const_cast<SettingsTest*>(this)->sound().record())
      n += e.kind == audio::RecordKind::Play && e.path == "event:/click";
    return n;
  }
  static std::string Shown(const Ref<Text>& t) { return t ? t->text() : "<none>"; }

  std::unique_ptr<platform::PlatformServices> platform_;
  AnalyticsRecorder* events_ = nullptr;
  int vibrations_ = 0;
};

TEST_F(SettingsTest, FirstRunWritesTheDefaultsAndEveryLabelShowsThem) {
  SettingsManager& s = Make();
  for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{{"AudioMuted", 0},
                                                                           {"SfxMuted", 0},
                                                                           {"VibrateOff", 0},
                                                                           {"LANGUAGE", 0},
                                                                           {"AutoMove", 0},
                                                                           {"Orientation", 0},
                                                                           {"InvertedHUD", 1},
                                                                           {"FlippedHUD", 1}}) {
    EXPECT_TRUE(prefs().HasKey(key)) << key;
    EXPECT_EQ(prefs().GetInt(key, -1), value) << key;
  }
  for (const Ref<Text>* on : {&s.audioStatus, &s.sfxStatus, &s.vibrateStatus, &s.autoMoveStatus})
    EXPECT_EQ(Shown(*on), "ON");
  EXPECT_EQ(Shown(s.invertedHUDStatus), "OFF");
  EXPECT_EQ(Shown(s.flippedHUDStatus), "OFF");
  EXPECT_EQ(Shown(s.orientationStatus), "PORTRAIT");
  EXPECT_EQ(Shown(s.language), "ENGLISH");
  EXPECT_FALSE(BusMuted("Music"));
  EXPECT_FALSE(BusMuted("SFX"));
}

struct ToggleCase {
  void (SettingsManager::*toggle)();
  const char* key;
  int before;
  const char* event;  // "" for none
  int after;
  Ref<Text> SettingsManager::*label;
  const char* shown;  // the label afterwards
};

TEST_F(SettingsTest, EachToggleSendsItsEventStoresTheFlipAndRefreshesItsLabel) {
  using S = SettingsManager;
  const std::vector<ToggleCase> cases{
      {&S::ToggleAudio, "AudioMuted", 0, "disableMusic", 1, &S::audioStatus, "OFF"},
      {&S::ToggleAudio, "AudioMuted", 1, "enableMusic", 0, &S::audioStatus, "ON"},
      {&S::ToggleSfx, "SfxMuted", 0, "disableSFX", 1, &S::sfxStatus, "OFF"},
      {&S::ToggleSfx, "SfxMuted", 1, "enableSFX", 0, &S::sfxStatus, "ON"},
      {&S::ToggleVibrate, "VibrateOff", 0, "disableVibration", 1, &S::vibrateStatus, "OFF"},
      {&S::ToggleVibrate, "VibrateOff", 1, "enableVibration", 0, &S::vibrateStatus, "ON"},
      {&S::ToggleVibrate, "VibrateOff", 4, "enableVibration", 0, &S::vibrateStatus, "ON"},
      {&S::ToggleAutoMove, "AutoMove", 0, "disableAutoMove", 1, &S::autoMoveStatus, "OFF"},
      {&S::ToggleAutoMove, "AutoMove", 1, "enableAutoMove", 0, &S::autoMoveStatus, "ON"},
      {&S::ToggleAutoMove, "AutoMove", 7, "", 7, &S::autoMoveStatus, "[EMPTY]"},
      {&S::ToggleOrientation, "Orientation", 0, "goToLandscape", 1, &S::orientationStatus,
       "LANDSCAPE"},
      {&S::ToggleOrientation, "Orientation", 1, "goToPortrait", 0, &S::orientationStatus,
       "PORTRAIT"},
      {&S::ToggleFlippedHUD, "FlippedHUD", 1, "activateFlippedHUD", 0, &S::flippedHUDStatus, "ON"},
      {&S::ToggleFlippedHUD, "FlippedHUD", 0, "deactivateFlippedHUD", 1, &S::flippedHUDStatus,
       "OFF"},
      {&S::ToggleInvertedHUD, "InvertedHUD", 1, "activateInvertedHUD", 0, &S::invertedHUDStatus,
       "ON"},
      {&S::ToggleInvertedHUD, "InvertedHUD", 0, "deactivateInvertedHUD", 1, &S::invertedHUDStatus,
       "OFF"},
      {&S::ToggleInvertedHUD, "InvertedHUD", -2, "", -2, &S::invertedHUDStatus, "[EMPTY]"},
  };
  SettingsManager& s = Make();
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.before));
    prefs().SetInt(c.key, c.before);
    events_->names.clear();
    const int vibrationsBefore = vibrations_;
    (s.*c.toggle)();
    EXPECT_EQ(prefs().GetInt(c.key), c.after);
    EXPECT_EQ(events_->names, std::string(c.event).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.event});
    EXPECT_EQ(Shown(s.*c.label), c.shown);
    EXPECT_EQ(vibrations_ - vibrationsBefore, std::string(c.event) == "enableVibration" ? 1 : 0);
  }
}

TEST_F(SettingsTest, TheBusesFollowTheStoredMutesAndTurningEffectsOffIsSilent) {
  prefs().SetInt("AudioMuted", 1);
  prefs().SetInt("SfxMuted", 0);
  SettingsManager& s = Make();
  EXPECT_TRUE(BusMuted("Music"));
  EXPECT_FALSE(BusMuted("SFX"));

  const int clicks = Clicks();
  s.ToggleSfx();  // off: the click comes after the mute, so nothing is heard
  EXPECT_TRUE(BusMuted("SFX"));
  EXPECT_EQ(Clicks(), clicks);
  s.ToggleAutoMove();  // any toggle is silent while effects are off
  EXPECT_EQ(Clicks(), clicks);
  s.ToggleSfx();
  EXPECT_FALSE(BusMuted("SFX"));
  EXPECT_EQ(Clicks(), clicks + 1);

  s.ToggleAudio();
  EXPECT_FALSE(BusMuted("Music"));
  s.ToggleAudio();
  EXPECT_TRUE(BusMuted("Music"));
}

TEST_F(SettingsTest, AtStartTheStoredMutesAndLanguageApplyBeforeAnySceneHoldsASettingsComponent) {
  LocalizationService::Current().SetLanguage("English");
  audio::AudioEngine::Current().GetBus("bus:/SFX").SetMute(true);
  prefs().SetInt("AudioMuted", 1);
  prefs().SetInt("SfxMuted", 5);  // damaged: the bus keeps what it had
  prefs().SetInt("LANGUAGE", 1);
  ApplyStoredSettings();
  EXPECT_TRUE(BusMuted("Music"));
  EXPECT_TRUE(BusMuted("SFX"));
  EXPECT_EQ(LocalizationService::Current().language(), "Portuguese");
  prefs().SetInt("AudioMuted", 0);
  prefs().SetInt("LANGUAGE", 9);
  ApplyStoredSettings();
  EXPECT_FALSE(BusMuted("Music"));
  EXPECT_EQ(LocalizationService::Current().language(), "English");
}

TEST_F(SettingsTest, AMuteOutsideZeroAndOneLeavesItsBusAloneAndSaysSo) {
  audio::AudioEngine::Current().GetBus("bus:/Music").SetMute(true);
  prefs().SetInt("AudioMuted", 3);
  const std::uint64_t mark = log::NextIndex();
  SettingsManager& s = Make();
  EXPECT_TRUE(BusMuted("Music"));
  EXPECT_EQ(prefs().GetInt("AudioMuted"), 3);
  EXPECT_EQ(Shown(s.audioStatus), "[EMPTY]");
  bool named = false;
  for (const log::Line& l : log::Since(mark))
    named |= l.text.find("\"AudioMuted\" is 3") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(SettingsTest, TheStoredLanguageWinsOverTheRememberedOneAndTheToggleSwitchesEveryLabel) {
  LocalizationService::Current().SetLanguage("English");  // what the service remembers
  prefs().SetInt("LANGUAGE", 1);
  SettingsManager& s = Make();
  EXPECT_EQ(LocalizationService::Current().language(), "Portuguese");
  EXPECT_EQ(Shown(s.language), "PORTUGUÊS");
  EXPECT_EQ(Shown(s.audioStatus), "LIGADO");
  EXPECT_EQ(Shown(s.orientationStatus), "RETRATO");

  s.ToggleLanguage();
  EXPECT_EQ(prefs().GetInt("LANGUAGE"), 0);
  ASSERT_EQ(events_->names, std::vector<std::string>{"toggleLanguage"});
  const auto* id = events_->events[0].data.Find("languageIDs");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->value.i, 0);
  EXPECT_EQ(LocalizationService::Current().language(), "English");
  EXPECT_EQ(Shown(s.language), "ENGLISH");
  EXPECT_EQ(Shown(s.audioStatus), "ON");
  EXPECT_EQ(Shown(s.invertedHUDStatus), "OFF");
}

TEST_F(SettingsTest, ALanguageOutsideTheListReadsAsTheFirstAndTheToggleGoesOnFromThere) {
  for (const int stored : {2, -1, 99}) {
    SCOPED_TRACE(stored);
    world().DestroyAll();
    Step();
    prefs().SetInt("LANGUAGE", stored);
    const std::uint64_t mark = log::NextIndex();
    SettingsManager& s = Make();
    EXPECT_EQ(Shown(s.language), "ENGLISH");
    EXPECT_EQ(LocalizationService::Current().language(), "English");
    bool warned = false;
    for (const log::Line& l : log::Since(mark))
      warned |= l.text.find("\"LANGUAGE\" is " + std::to_string(stored)) != std::string::npos;
    EXPECT_TRUE(warned);
    s.ToggleLanguage();
    EXPECT_EQ(prefs().GetInt("LANGUAGE"), 1);
    EXPECT_EQ(Shown(s.language), "PORTUGUÊS");
  }
}

// ---- the menu's settings panel, as the menu scene places it

TEST_F(SettingsTest, TheMenuPanelIsWorkedWithTheKeyboardAndEscapePressesItsBack) {
  WriteScene("SettingsPanelOnly", R"({"objects": [
      {"name": "MenuManager"},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"prefab": "Frontend/SettingsPanel"}]})");
  Load("SettingsPanelOnly");
  Step();
  GameObject* panel = world().Find("SettingsPanel");
  ASSERT_NE(panel, nullptr);
  int backs = 0;
  panel->transform().Find("Panel/Back")->gameObject().GetComponent<Button>()->AddClickListener([&] {
    ++backs;
  });
  auto key = [&](const char* name) {
    input().InjectKey(Input::Scancode(name), true);
    Step();
    input().InjectKey(Input::Scancode(name), false);
    Step();
  };
  auto selected = [] {
    GameObject* s = EventSystem::current()->currentSelectedGameObject();
    return s ? s->name() : std::string();
  };
  key("Tab");
  EXPECT_EQ(selected(), "AudioButton");
  key("Down");
  EXPECT_EQ(selected(), "SFXButton");
  key("Return");
  EXPECT_EQ(prefs().GetInt("SfxMuted"), 1);
  EXPECT_TRUE(BusMuted("SFX"));
  EXPECT_EQ(panel->transform()
                .Find("Panel/Rows/SFX/SFXButton/Status")
                ->gameObject()
                .GetComponent<Text>()
                ->text(),
            "OFF");
  key("Escape");
  EXPECT_EQ(backs, 1);
}

// ---- the level's pause panel

class PauseRowsTest : public SettingsTest {
 protected:
  GameManager* StartLevel() {
    GameManager* m = Load();
    Step();
    return m;
  }
  static Button* RowButton(GameManager& m, std::string_view row) {
    Transform* t =
        m.PausePanel->transform().Find(std::string(row) + "/" + std::string(row) + "Button");
    return t ? t->gameObject().GetComponent<Button>() : nullptr;
  }
  static std::vector<Vec2> Places(GameObject* root) {
    std::vector<Vec2> out;
    std::vector<RectTransform*> rects;
    root->GetComponentsInChildren(rects, true);
    for (const RectTransform* r : rects) {
      out.push_back(r->anchoredPosition());
      out.push_back(r->sizeDelta());
      out.push_back(r->anchorMin());
    }
    return out;
  }
  static std::string RowStatus(GameManager& m, std::string_view row) {
    Button* b = RowButton(m, row);
    Text* t = b ? b->gameObject().GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text() : "<none>";
  }
};

TEST_F(PauseRowsTest, EveryRowShowsItsStateAndItsButtonTogglesIt) {
  GameManager* m = StartLevel();
  ASSERT_NE(m, nullptr);
  m->PauseCallback();
  struct Row {
    const char* name;
    const char* key;
    const char* before;
    const char* after;
  };
  for (const Row& r :
       {Row{"Audio", "AudioMuted", "ON", "OFF"}, Row{"SFX", "SfxMuted", "ON", "OFF"},
        Row{"Vibrate", "VibrateOff", "ON", "OFF"}, Row{"AutoMove", "AutoMove", "ON", "OFF"}}) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(RowStatus(*m, r.name), r.before);
    Button* b = RowButton(*m, r.name);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(prefs().GetInt(r.key), 1);
    EXPECT_EQ(RowStatus(*m, r.name), r.after);
  }
  EXPECT_TRUE(BusMuted("Music"));
  EXPECT_TRUE(BusMuted("SFX"));

  EXPECT_EQ(RowStatus(*m, "Language"), "ENGLISH");
  ASSERT_TRUE(RowButton(*m, "Language")->Click());
  EXPECT_EQ(RowStatus(*m, "Language"), "PORTUGUÊS");
  EXPECT_EQ(RowStatus(*m, "Audio"), "DESLIGADO");
  EXPECT_EQ(RowStatus(*m, "Orientation"), "RETRATO");
}

TEST_F(PauseRowsTest, OrientationReshapesTheLiveLayoutAndTheCameraAtOnceAndBack) {
  GameManager* m = StartLevel();
  ASSERT_NE(m, nullptr);
  GameObject* shown = m->activeHUD.Get();
  ASSERT_EQ(shown, m->portraitHUD.Get());
  auto rectOf = [](GameObject* root, const char* path) {
    return root->transform().Find(path)->gameObject().GetComponent<RectTransform>();
  };
  const char* parts[] = {"PauseButton", "Analog Pad", "Primary Weapon",
                         "Aiming",      "PausePanel", "PausePanel/Audio"};
  auto samePlaces = [&](GameObject* a, GameObject* b) {
    for (const char* p : parts) {
      const RectTransform* x = rectOf(a, p);
      const RectTransform* y = rectOf(b, p);
      if (x->anchorMin() != y->anchorMin() || x->sizeDelta() != y->sizeDelta() ||
          x->anchoredPosition() != y->anchoredPosition())
        return false;
    }
    return true;
  };
  auto* camera = world().FindObjectOfType<FollowCamera>();
  ASSERT_NE(camera, nullptr);
  const float portraitYaw = camera->setup().rotation;
  ASSERT_FALSE(samePlaces(shown, m->landscapeHUD.Get()));
  const std::vector<Vec2> portraitPlaces = Places(shown);
  Transform* aimingBefore = &m->aimingframe->transform();

  m->PauseCallback();
  ASSERT_TRUE(RowButton(*m, "Orientation")->Click());
  EXPECT_EQ(prefs().GetInt("Orientation"), 1);
  EXPECT_EQ(Screen::Current().orientation, ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(Screen::Current().orientationRequested);
  // The same objects, now where the landscape layout has them; the match goes on with them.
  EXPECT_EQ(m->activeHUD.Get(), shown);
  EXPECT_EQ(&m->aimingframe->transform(), aimingBefore);
  EXPECT_TRUE(samePlaces(shown, m->landscapeHUD.Get()));
  EXPECT_EQ(RowStatus(*m, "Orientation"), "LANDSCAPE");
  EXPECT_TRUE(m->PausePanel->activeSelf());
  EXPECT_EQ(
      camera->setup().offset,
      ChooseFollowCameraSetup(*world().Find("GameManager")->GetComponent<GameplayStats>(), 1, 1)
          .offset);

  ASSERT_TRUE(RowButton(*m, "Orientation")->Click());
  EXPECT_EQ(Screen::Current().orientation, ScreenOrientation::Portrait);
  EXPECT_FLOAT_EQ(camera->setup().rotation, portraitYaw);
  // Back where it was: its own places, kept from before the first change.
  EXPECT_EQ(Places(shown), portraitPlaces);
  EXPECT_EQ(RowStatus(*m, "Orientation"), "PORTRAIT");
}

}  // namespace
}  // namespace lc::test
