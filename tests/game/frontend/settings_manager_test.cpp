// The settings component: first-run defaults, the toggle table with its events, stored values
// and labels, the buses answering the stored mutes, the language switch, and the pause panel's
// rows in the real level, where orientation reshapes the live HUD at once, and the cycles of the
// 3D resolution and the frame-rate cap with what they hand the render system.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/localization/localization_service.h"
#include "engine/platform/platform_services.h"
#include "engine/render/render_system.h"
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

  // A menu-style settings component with every status text, and the analytics relay.
  SettingsManager& Make() {
    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    events_ = &relay.AddComponent<AnalyticsRecorder>();
    GameObject& go = world().CreateObject("Settings");
    go.SetActive(false);
    auto& s = go.AddComponent<SettingsManager>();
    for (Ref<Text>* field : {&s.audioStatus, &s.autoMoveStatus, &s.orientationStatus, &s.sfxStatus,
                             &s.vibrateStatus, &s.language, &s.flippedHUDStatus,
                             &s.invertedHUDStatus, &s.renderScaleStatus, &s.frameRateCapStatus}) {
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
  // The window's own defaults, left unstored: the machine picks the scale.
  EXPECT_EQ(Shown(s.renderScaleStatus), "AUTO");
  EXPECT_EQ(Shown(s.frameRateCapStatus), "60 FPS");
  EXPECT_FALSE(prefs().HasKey("RenderScale"));
  EXPECT_FALSE(prefs().HasKey("FrameRateCap"));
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

// ---- the 3D resolution and the frame-rate cap

// What a press of a cycling row starts from ("" for an unset key; a number is stored as the game
// stores it, a float for the scale, an int for the cap) and leaves.
struct CycleCase {
  void (SettingsManager::*cycle)();
  const char* key;
  const char* before;
  const char* shownBefore;
  double after;
  const char* shownAfter;
};

TEST_F(SettingsTest, TheDisplayRowsCycleTheirChoicesAndHandEachToTheRenderSystem) {
  using S = SettingsManager;
  const std::vector<CycleCase> cases{
      {&S::CycleRenderScale, "RenderScale", "", "AUTO", 0.5, "50%"},
      {&S::CycleRenderScale, "RenderScale", "0.5", "50%", 0.75, "75%"},
      {&S::CycleRenderScale, "RenderScale", "0.75", "75%", 1, "100%"},
      {&S::CycleRenderScale, "RenderScale", "1", "100%", 0, "AUTO"},
      {&S::CycleRenderScale, "RenderScale", "0", "AUTO", 0.5, "50%"},
      // Written by hand, inside the range: shown as it is, then the next choice above it.
      {&S::CycleRenderScale, "RenderScale", "0.6", "60%", 0.75, "75%"},
      {&S::CycleRenderScale, "RenderScale", "0.25", "25%", 0.5, "50%"},
      {&S::CycleFrameRateCap, "FrameRateCap", "", "60 FPS", 120, "120 FPS"},
      {&S::CycleFrameRateCap, "FrameRateCap", "30", "30 FPS", 60, "60 FPS"},
      {&S::CycleFrameRateCap, "FrameRateCap", "60", "60 FPS", 120, "120 FPS"},
      {&S::CycleFrameRateCap, "FrameRateCap", "120", "120 FPS", 0, "UNLIMITED"},
      {&S::CycleFrameRateCap, "FrameRateCap", "0", "UNLIMITED", 30, "30 FPS"},
      {&S::CycleFrameRateCap, "FrameRateCap", "90", "90 FPS", 120, "120 FPS"},
      {&S::CycleFrameRateCap, "FrameRateCap", "1000", "1000 FPS", 0, "UNLIMITED"},
  };
  RenderSystem render(world());  // headless: no window, the values are only kept
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from \"" + c.before + "\"");
    world().DestroyAll();
    Step();
    prefs().DeleteKey(c.key);
    const bool scale = std::string_view(c.key) == "RenderScale";
    if (*c.before)
      scale ? prefs().SetFloat(c.key, std::stof(c.before))
            : prefs().SetInt(c.key, std::stoi(c.before));
    SettingsManager& s = Make();
    const Ref<Text>& label = scale ? s.renderScaleStatus : s.frameRateCapStatus;
    EXPECT_EQ(Shown(label), c.shownBefore);
    events_->names.clear();
    (s.*c.cycle)();
    EXPECT_EQ(Shown(label), c.shownAfter);
    ASSERT_EQ(events_->names.size(), 1u);
    const auto* sent = events_->events[0].data.Find(scale ? "renderScale" : "frameRateCap");
    ASSERT_NE(sent, nullptr);
    if (scale) {
      EXPECT_EQ(events_->names[0], "changeRenderScale");
      EXPECT_FLOAT_EQ(prefs().GetFloat(c.key, -1), static_cast<float>(c.after));
      EXPECT_FLOAT_EQ(static_cast<float>(sent->value.f), static_cast<float>(c.after));
      EXPECT_FLOAT_EQ(render.renderScaleSetting(), static_cast<float>(c.after));
    } else {
      EXPECT_EQ(events_->names[0], "changeFrameRateCap");
      EXPECT_EQ(prefs().GetInt(c.key, -1), static_cast<int>(c.after));
      EXPECT_EQ(sent->value.i, static_cast<int>(c.after));
      EXPECT_EQ(render.frameRateCap(), static_cast<int>(c.after));
    }
  }
}

TEST_F(SettingsTest, AnUnusableDisplayValueShowsTheDefaultIsNamedInTheLogAndIsKeptUntilAPress) {
  struct Bad {
    const char* key;
    std::function<void(store::Preferences&)> store;
    const char* named;  // in the log line
    const char* shown;
    const char* afterPress;
  };
  const std::vector<Bad> cases{
      {"RenderScale", [](auto& p) { p.SetFloat("RenderScale", 3); }, "\"RenderScale\" is \"3\"",
       "AUTO", "50%"},
      {"RenderScale", [](auto& p) { p.SetFloat("RenderScale", 0.1f); },
       "\"RenderScale\" is \"0.1\"", "AUTO", "50%"},
      {"RenderScale", [](auto& p) { p.SetFloat("RenderScale", -1); }, "\"RenderScale\" is \"-1\"",
       "AUTO", "50%"},
      {"RenderScale", [](auto& p) { p.SetString("RenderScale", "sharp"); },
       "\"RenderScale\" is \"sharp\"", "AUTO", "50%"},
      {"RenderScale", [](auto& p) { p.SetInt("RenderScale", 1); }, "\"RenderScale\" is 1", "AUTO",
       "50%"},
      {"FrameRateCap", [](auto& p) { p.SetInt("FrameRateCap", -5); }, "\"FrameRateCap\" is -5",
       "60 FPS", "120 FPS"},
      {"FrameRateCap", [](auto& p) { p.SetInt("FrameRateCap", 5000); }, "\"FrameRateCap\" is 5000",
       "60 FPS", "120 FPS"},
      {"FrameRateCap", [](auto& p) { p.SetString("FrameRateCap", "fast"); },
       "\"FrameRateCap\" is \"fast\"", "60 FPS", "120 FPS"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.named);
    world().DestroyAll();
    Step();
    prefs().DeleteKey("RenderScale");
    prefs().DeleteKey("FrameRateCap");
    c.store(prefs());
    const std::string storedBefore =
        prefs().GetString(c.key) + "/" + std::to_string(prefs().GetInt(c.key, 12345));
    const std::uint64_t mark = log::NextIndex();
    SettingsManager& s = Make();
    const Ref<Text>& label =
        std::string_view(c.key) == "RenderScale" ? s.renderScaleStatus : s.frameRateCapStatus;
    EXPECT_EQ(Shown(label), c.shown);
    int named = 0;
    for (const log::Line& l : log::Since(mark)) named += l.text.find(c.named) != std::string::npos;
    EXPECT_EQ(named, 1);
    // Nothing saved is lost by looking at it.
    EXPECT_EQ(prefs().GetString(c.key) + "/" + std::to_string(prefs().GetInt(c.key, 12345)),
              storedBefore);
    std::string_view(c.key) == "RenderScale" ? s.CycleRenderScale() : s.CycleFrameRateCap();
    EXPECT_EQ(Shown(label), c.afterPress);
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

// In both shapes of the screen every row of the menu panel lies inside the screen, clear of the
// others and of the title and back button, and the keyboard's Tab reaches each button: the
// display rows are pressed that way.
TEST_F(SettingsTest, TheMenuPanelsRowsFitAndAreReachedByTheKeyboardInBothShapes) {
  WriteScene("SettingsPanelOnly", R"({"objects": [
      {"name": "MenuManager"},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"prefab": "Frontend/SettingsPanel"}]})");
  const std::vector<std::string> rows{"Audio",        "SFX",         "Vibrate",    "AutoMove",
                                      "Orientation",  "InvertedHUD", "FlippedHUD", "RenderScale",
                                      "FrameRateCap", "Language"};
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    Screen::Current().width = landscape ? 960 : 540;
    Screen::Current().height = landscape ? 540 : 960;
    prefs().DeleteKey("RenderScale");
    Load("SettingsPanelOnly");
    Step();
    Transform* panel =
        world().Find("SettingsPanel") ? &world().Find("SettingsPanel")->transform() : nullptr;
    ASSERT_NE(panel, nullptr);
    auto rectOf = [&](const std::string& path) {
      Transform* t = panel->Find(path);
      return t ? t->gameObject().GetComponent<RectTransform>()->screenRect() : ui::Rect{};
    };
    std::vector<std::pair<std::string, ui::Rect>> parts{{"Title", rectOf("Panel/Title")},
                                                        {"Back", rectOf("Panel/Back")}};
    for (const std::string& r : rows) {
      parts.emplace_back(r + " label", rectOf("Panel/Rows/" + r + "/Label"));
      parts.emplace_back(r + " button", rectOf("Panel/Rows/" + r + "/" + r + "Button"));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const ui::Rect& a = parts[i].second;
      EXPECT_GT(a.width, 40) << parts[i].first;
      EXPECT_GE(a.height, 30) << parts[i].first << ": too short to press";
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.max().x <= Screen::Current().width &&
                  a.max().y <= Screen::Current().height)
          << parts[i].first;
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const ui::Rect& b = parts[j].second;
        const bool apart =
            a.max().x <= b.x || b.max().x <= a.x || a.max().y <= b.y || b.max().y <= a.y;
        EXPECT_TRUE(apart) << parts[i].first << " overlaps " << parts[j].first;
      }
    }

    std::vector<std::string> reached;
    for (std::size_t i = 0; i < rows.size() + 1; ++i) {
      input().InjectKey(Input::Scancode("Tab"), true);
      Step();
      input().InjectKey(Input::Scancode("Tab"), false);
      Step();
      GameObject* selected = EventSystem::current()->currentSelectedGameObject();
      reached.push_back(selected ? selected->name() : "");
      if (reached.back() == "RenderScaleButton") {
        input().InjectKey(Input::Scancode("Return"), true);
        Step();
        input().InjectKey(Input::Scancode("Return"), false);
        Step();
      }
    }
    for (const std::string& r : rows)
      EXPECT_NE(std::find(reached.begin(), reached.end(), r + "Button"), reached.end()) << r;
    EXPECT_NE(std::find(reached.begin(), reached.end(), "Back"), reached.end());
    EXPECT_FLOAT_EQ(prefs().GetFloat("RenderScale", -1), 0.5f);
  }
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
  // Every element's place by its path (the pause panel moves to the end of its siblings when it
  // opens, so the order of the elements is no part of where they are).
  static std::map<std::string, std::vector<Vec2>> Places(GameObject* root) {
    std::map<std::string, std::vector<Vec2>> out;
    std::vector<RectTransform*> rects;
    root->GetComponentsInChildren(rects, true);
    for (const RectTransform* r : rects)
      out[r->gameObject().Path()] = {r->anchoredPosition(), r->sizeDelta(), r->anchorMin()};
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

  EXPECT_EQ(RowStatus(*m, "RenderScale"), "AUTO");
  EXPECT_EQ(RowStatus(*m, "FrameRateCap"), "60 FPS");
  ASSERT_NE(RowButton(*m, "FrameRateCap"), nullptr);
  for (const char* shown : {"120 FPS", "UNLIMITED"}) {
    EXPECT_TRUE(RowButton(*m, "FrameRateCap")->Click());
    EXPECT_EQ(RowStatus(*m, "FrameRateCap"), shown);
  }
  EXPECT_EQ(prefs().GetInt("FrameRateCap", -1), 0);

  EXPECT_EQ(RowStatus(*m, "Language"), "ENGLISH");
  ASSERT_TRUE(RowButton(*m, "Language")->Click());
  EXPECT_EQ(RowStatus(*m, "Language"), "PORTUGUÊS");
  EXPECT_EQ(RowStatus(*m, "Audio"), "DESLIGADO");
  EXPECT_EQ(RowStatus(*m, "Orientation"), "RETRATO");
  EXPECT_EQ(RowStatus(*m, "RenderScale"), "AUTOMÁTICA");
  EXPECT_EQ(RowStatus(*m, "FrameRateCap"), "SEM LIMITE");
  ASSERT_NE(RowButton(*m, "RenderScale"), nullptr);
  EXPECT_TRUE(RowButton(*m, "RenderScale")->Click());
  EXPECT_EQ(RowStatus(*m, "RenderScale"), "50%");
  EXPECT_FLOAT_EQ(prefs().GetFloat("RenderScale", -1), 0.5f);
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
  const auto portraitPlaces = Places(shown);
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
