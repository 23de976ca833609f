// The eight HUD layouts of the level: the stored settings pick exactly one, every part the game
// looks up by name is in it, and its controls are on screen, apart from each other and hit-tested
// where they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/localization/localized_label.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/score_manager.h"
#include "tests/game/match/match_test_world.h"

namespace lc::test {
namespace {

// The three stored settings and the name of the one root object they must switch on.
struct LayoutCase {
  int orientation, invertedHUD, flippedHUD;  // as stored: HUD keys 1 = standard, 0 = other
  const char* root;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it, failures print the case as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.root;
}

// All combinations of three two-valued settings, 2 * 2 * 2 = 8. The table feeds the test its cases
// and is also walked inside each case to check that the other seven roots are off.
constexpr std::array<LayoutCase, 8> kLayouts{{
    {0, 1, 1, "PortraitHUD"},
    {0, 1, 0, "PortraitFlippedHUD"},
    {0, 0, 1, "PortraitInvertedHUD"},
    {0, 0, 0, "PortraitInvertedFlippedHUD"},
    {1, 1, 1, "LandscapeHUD"},
    {1, 1, 0, "LandscapeFlippedHUD"},
    {1, 0, 1, "LandscapeInvertedHUD"},
    {1, 0, 0, "LandscapeInvertedFlippedHUD"},
}};

// What a thumb touches or an eye reads; none may overlap another.
constexpr std::array<const char*, 12> kControls{"PauseButton",    "PauseButton/QuickstartButton",
                                                "Upper Score",    "EnemiesLeft",
                                                "Armor Icon",     "Analog Pad",
                                                "Primary Weapon", "Secondary Weapon",
                                                "Vault",          "Dodge Icon",
                                                "Ammo Counter",   "Aiming"};
// Hit-tested by the touch controls and the AI through their 2D colliders.
constexpr std::array<const char*, 6> kCollided{"Analog Pad", "Primary Weapon", "Secondary Weapon",
                                               "Vault",      "Dodge Icon",     "Aiming"};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// 0 to 10 and one starting at 10 give 10 < 10, which is false.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayoutTest : public MatchTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // Settings and screen size are written before Load, because the level picks and lays out its HUD
  // from them. Callers must check the result for null.
  GameManager* LoadWith(const LayoutCase& c) {
    prefs().SetInt("Orientation", c.orientation);
    prefs().SetInt("InvertedHUD", c.invertedHUD);
    prefs().SetInt("FlippedHUD", c.flippedHUD);
    Screen::Current().width = c.orientation ? 960 : 540;
    Screen::Current().height = c.orientation ? 540 : 960;
    GameManager* m = Load();
    Step();  // lays the canvases out
    return m;
  }
  // Reads where each control was drawn, so the canvases must already be laid out, as LoadWith does
  // with its extra frame.
  std::map<std::string, ui::Rect> ControlRects(GameObject& root) {
    std::map<std::string, ui::Rect> rects;
    for (const char* path : kControls) {
      Transform* t = root.transform().Find(path);
      // The fatal ASSERT macros cannot be used in a function that returns a value. A missing
      // control is reported and skipped, so the others are still measured.
      EXPECT_TRUE(t) << path;
      if (t) rects[path] = t->gameObject().GetComponent<RectTransform>()->screenRect();
    }
    return rects;
  }
};

TEST_P(HudLayoutTest, StoredSettingsPickOneLayoutHoldingEveryPartOnScreen) {
  const LayoutCase c = GetParam();
  GameManager* m = LoadWith(c);
  ASSERT_NE(m, nullptr);

  for (const LayoutCase& other : kLayouts) {
    GameObject* root = world().FindByPath(std::string("/") + other.root);
    ASSERT_NE(root, nullptr) << other.root;
    EXPECT_EQ(root->activeSelf(), other.root == c.root) << other.root;
  }
  GameObject* root = m->activeHUD.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), c.root);
  EXPECT_EQ(Screen::Current().orientation,
            c.orientation ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);

  const std::array<const Ref<GameObject>*, 14> found{&m->PausePanel,
                                                     &m->GameOverPanel,
                                                     &m->pauseButton,
                                                     &m->analogButton,
                                                     &m->ammoCounter,
                                                     &m->pistolButton,
                                                     &m->armorIcon,
                                                     &m->dodgeIcon,
                                                     &m->vaultIcon,
                                                     &m->rifleButton,
                                                     &m->upperScore,
                                                     &m->aimingframe,
                                                     &m->enemiesLeftIndicator,
                                                     &m->fogLayer};
  for (const Ref<GameObject>* f : found) {
    ASSERT_TRUE(*f);
    EXPECT_TRUE((*f)->transform().IsChildOf(root->transform())) << (*f)->Path();
  }
  for (const char* path :
       {"Popups", "Zones/Far Zone", "Zones/Middle Zone", "GameOver/Title", "GameOver/ScoreResult",
        "GameOver/EnemiesKilledResult", "GameOver/EnemyTypeResult", "GameOver/GameplayResult"})
    EXPECT_TRUE(root->transform().Find(path)) << path;
  for (const char* row :
       {"Audio/AudioButton", "AutoMove/AutoMoveButton", "Orientation/OrientationButton",
        "SFX/SFXButton", "Vibrate/VibrateButton", "Language/LanguageButton"}) {
    Transform* t = m->PausePanel->transform().Find(row);
    ASSERT_TRUE(t) << row;
    EXPECT_NE(t->gameObject().GetComponentInChildren<Text>(true), nullptr) << row;
  }
  // The level's score keeping shows its results on this layout's panel.
  const ScoreManager* score = m->GetComponent<ScoreManager>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->ScoreResult.Get(),
            root->transform().Find("GameOver/ScoreResult")->gameObject().GetComponent<Text>());
  EXPECT_FALSE(m->PausePanel->activeSelf());
  EXPECT_FALSE(m->GameOverPanel->activeSelf());
  ASSERT_TRUE(m->QuickstartPanel);
  EXPECT_FALSE(m->QuickstartPanel->activeSelf());

  // On screen and apart.
  const float w = float(Screen::Current().width), h = float(Screen::Current().height);
  const std::map<std::string, ui::Rect> rects = ControlRects(*root);
  for (const auto& [name, r] : rects) {
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(r.x + r.width, w) << name;
    EXPECT_LE(r.y + r.height, h) << name;
    for (const auto& [other, o] : rects) {
      if (name >= other) continue;
      EXPECT_FALSE(Overlap(r, o)) << name << " overlaps " << other;
    }
  }
  for (const char* panel : {"PausePanel", "GameOver"}) {
    const ui::Rect r = root->transform()
                           .Find(std::string(panel) + "/Background")
                           ->gameObject()
                           .GetComponent<RectTransform>()
                           ->screenRect();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h) << panel;
  }

  // The results' captions side by side keep a gap: a long translation fills its whole box, and
  // two boxes that touch read as one line ("ENEMIES KILLED MATCH TIME").
  {
    std::vector<std::pair<std::string, ui::Rect>> captions;
    for (Transform* child : m->GameOverPanel->transform().children())
      if (child->gameObject().GetComponent<Text>())
        captions.emplace_back(child->gameObject().name(),
                              child->gameObject().GetComponent<RectTransform>()->screenRect());
    for (std::size_t i = 0; i < captions.size(); ++i)
      for (std::size_t j = i + 1; j < captions.size(); ++j) {
        const ui::Rect &a = captions[i].second, &b = captions[j].second;
        if (!(a.y < b.y + b.height && b.y < a.y + a.height)) continue;  // not on one row
        const float gap = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
        EXPECT_GE(gap, 12.0f) << captions[i].first << " and " << captions[j].first;
      }
  }

  // A touch lands on a control exactly where the control is drawn.
  for (const char* path : kCollided) {
    GameObject& go = root->transform().Find(path)->gameObject();
    const BoxCollider2D* box = go.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr) << path;
    const ui::Rect b = box->bounds(), r = rects.at(path);
    EXPECT_NEAR(b.x, r.x, 0.5f) << path;
    EXPECT_NEAR(b.y, r.y, 0.5f) << path;
    EXPECT_NEAR(b.width, r.width, 0.5f) << path;
    EXPECT_NEAR(b.height, r.height, 0.5f) << path;
  }

  // Every caption has its text in both languages.
  std::vector<LocalizedLabel*> labels;
  root->GetComponentsInChildren(labels, true);
  m->QuickstartPanel->GetComponentsInChildren(labels, true);
  EXPECT_GT(labels.size(), 20u);
  for (const LocalizedLabel* l : labels) {
    for (const char* language : {"English", "Portuguese"}) {
      const std::string t = LocalizationService::Current().GetText(l->key, language);
      EXPECT_TRUE(!t.empty() && t[0] != '[') << l->gameObject().Path() << ": " << t;
    }
  }

  // Flipped is the standard arrangement mirrored left to right.
  if (c.flippedHUD == 0) {
    LayoutCase standard = c;
    standard.flippedHUD = 1;
    GameManager* s = LoadWith(standard);
    ASSERT_TRUE(s && s->activeHUD);
    for (const auto& [name, r] : ControlRects(*s->activeHUD)) {
      const ui::Rect f = rects.at(name);
      EXPECT_NEAR(f.center().x, w - r.center().x, 0.5f) << name;
      EXPECT_NEAR(f.center().y, r.center().y, 0.5f) << name;
      EXPECT_EQ(f.size(), r.size()) << name;
    }
  }
}

// An off-screen marker sits just outside the aiming frame (half of its 48 px, and 2 px): that
// band, all round the frame, stays on screen and clear of every control and status text, of the
// dodge gauge and of the cover badge.
TEST_P(HudLayoutTest, OffScreenMarkersKeepClearOfEveryControl) {
  GameManager* m = LoadWith(GetParam());
  ASSERT_TRUE(m && m->activeHUD);
  GameObject& root = *m->activeHUD;
  std::map<std::string, ui::Rect> rects = ControlRects(root);
  const ui::Rect frame = rects.at("Aiming");
  rects.erase("Aiming");
  for (const char* path : {"Dodge Icon/Cooldown", "Cover Cue"}) {
    Transform* t = root.transform().Find(path);
    ASSERT_TRUE(t) << path;
    rects[path] = t->gameObject().GetComponent<RectTransform>()->screenRect();
  }
  constexpr float kBand = 26;
  const ui::Rect band{frame.x - kBand, frame.y - kBand, frame.width + 2 * kBand,
                      frame.height + 2 * kBand};
  EXPECT_GE(band.x, 0);
  EXPECT_GE(band.y, 0);
  EXPECT_LE(band.x + band.width, float(Screen::Current().width));
  EXPECT_LE(band.y + band.height, float(Screen::Current().height));
  for (const auto& [name, r] : rects) EXPECT_FALSE(Overlap(band, r)) << name;
}

// The root's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllEight, HudLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.root); });

}  // namespace
}  // namespace lc::test
