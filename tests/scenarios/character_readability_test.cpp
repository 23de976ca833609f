// Every character reads against the club from the follow camera's view: its body stands out from
// the floor around it (luminance contrast at least 3:1) on every kind of floor of the level, in
// portrait and landscape, and the five ranks of each type stay apart for a green-blind eye. The
// pictures are the real level and the real templates drawn by the software renderer, with the
// time frozen so that nothing but the character changes between two pictures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/render/window_runner.h"
#include "game/ai/ai_controller.h"
#include "game/controls/follow_camera.h"
#include "game/spawning/enemy_spawn.h"
#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

constexpr const char* kTypes[] = {"Thug", "Henchman", "Bodyguard", "Officer", "Soldier"};
constexpr const char* kRanks[] = {"Private", "Specialist", "Corporal", "Sergeant", "Veteran"};

// One spot on each kind of floor: the plain floor where the player starts, two colours of the
// dance floor, the bar, the booths, the north-east corner, the four dark corners of the room,
// the edge of the stage and the lounge.
constexpr std::array<Vec3, 12> kSpots{Vec3(0, 0, -3),    Vec3(-2.4f, 0, 2.4f), Vec3(0.8f, 0, 4.0f),
                                      Vec3(8.5f, 0, -4), Vec3(-12, 0, -5),     Vec3(10, 0, 8),
                                      Vec3(-15, 0, 11),  Vec3(-15, 0, -12),    Vec3(15, 0, -12),
                                      Vec3(15, 0, 11),   Vec3(-7, 0, 7),       Vec3(6, 0, -11)};

double Linear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const std::array<double, 3>& linear) {
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// CIE L*a*b* of linear sRGB.
std::array<double, 3> Lab(const std::array<double, 3>& c) {
  const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.9505;
  const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.089;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// What a deuteranope sees of a linear sRGB colour (full severity).
std::array<double, 3> Deuteranope(const std::array<double, 3>& c) {
  constexpr double m[3][3] = {{0.367322, 0.860646, -0.227968},
                              {0.280085, 0.672501, 0.047413},
                              {-0.011820, 0.042940, 0.968881}};
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i)
    out[static_cast<std::size_t>(i)] =
        std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
  return out;
}

double LabDistance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

struct Measure {
  int pixels = 0;
  std::array<double, 3> body{};  // mean linear colour of the character's pixels
  double bodyLuminance = 0;
  double edgeLuminance = 0;           // median of its outermost pixels (one pixel deep: an outline)
  double floorLuminance = 0;          // of the floor in a band around the character, without it
  std::vector<std::uint8_t> picture;  // with the character
  static double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  }
  // What makes the shape stand out: its whole body against the floor, or the band along its
  // outline (a rim light) where the body meets the floor.
  double Contrast() const {
    return std::max(Ratio(bodyLuminance, floorLuminance), Ratio(edgeLuminance, floorLuminance));
  }
};

class CharacterReadability : public ScenarioFixture {
 protected:
  void Open(bool landscape) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    StartEngine();
    ASSERT_FALSE(HasFatalFailure());
    SetPref("Orientation", landscape ? 1 : 0);
    Screen::Current().orientation =
        landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    window_ = std::make_unique<WindowRunner>(engine_.world(), engine_.render());
    WindowOptions o;
    o.portraitWidth = 540;
    o.portraitHeight = 960;
    o.fitToDisplay = false;
    o.hidden = true;
    o.vsync = false;
    o.fixedDeltaTime = 1.0f / 60;
    o.presentLate = true;
    o.imagesDir = LC_SOURCE_DIR "/content/images";
    std::string error;
    ASSERT_TRUE(window_->Open(o, error)) << error;
    LoadLevel();
    ASSERT_FALSE(HasFatalFailure());
    World& world = engine_.world();
    // Nobody comes in: the pictures hold only the characters put there.
    if (auto* spawn = world.FindObjectOfType<EnemySpawn>()) spawn->SetEnabled(false);
    player_ = world.FindWithTag("Player");
    ASSERT_NE(player_, nullptr);
    for (int i = 0; i < 90; ++i) window_->StepFrame();  // the camera settles behind the player
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera_ = &camera->transform();
    offset_ = camera_->position() - player_->transform().position();
    if (auto* follow = world.FindObjectOfType<FollowCamera>()) follow->SetEnabled(false);
    Time::SetTimeScale(0);  // frozen: particles, animators and lights hold still
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    window_.reset();
    Screen::Current().orientation = ScreenOrientation::Portrait;
  }

  GameObject* Enemy(const std::string& name) {
    std::string error;
    auto prefab = data::Prefab::Load(
        std::string(LC_SOURCE_DIR) + "/content/prefabs/Enemies/" + name + ".json", name, error);
    EXPECT_TRUE(prefab) << error;
    if (!prefab) return nullptr;
    GameObject* enemy = data::Instantiate(*prefab, Vec3(0, 0, -40), Quat(1, 0, 0, 0));
    Time::SetTimeScale(1);
    window_->StepFrame();  // its first frame: the AI hides it
    Time::SetTimeScale(0);
    if (auto* ai = enemy->GetComponent<AIController>()) {
      ai->SetEnabled(false);
      ai->ShowCharacter();
    }
    enemy->SetActive(false);
    return enemy;
  }

  std::vector<std::uint8_t> Picture(const Vec3& spot) {
    camera_->SetPosition(spot + offset_);
    window_->StepFrame();
    return ReadFramebuffer(Screen::Current().width, Screen::Current().height);
  }

  // The character (facing the camera's way, as the player mostly does) at `spot`, against the
  // same view without it.
  Measure Look(GameObject& character, const Vec3& spot, const std::vector<std::uint8_t>& bare) {
    character.SetActive(true);
    character.transform().SetPosition(spot);
    const Vec3 ahead = Flat(camera_->forward());
    character.transform().SetRotation(LookRotation(ahead));
    const std::vector<std::uint8_t> shot = Picture(spot);
    character.SetActive(false);
    const int w = Screen::Current().width, h = Screen::Current().height;
    // Only within the character's box on screen: nothing else may differ, but be sure.
    const Vec3 feet = Camera::main()->WorldToScreenPoint(spot);
    const Vec3 head = Camera::main()->WorldToScreenPoint(spot + Vec3(0, 1.9f, 0));
    const int reach = static_cast<int>(std::abs(head.y - feet.y) * 0.9f) + 10;
    const int x0 = std::max(0, static_cast<int>(std::min(feet.x, head.x)) - reach);
    const int x1 = std::min(w - 1, static_cast<int>(std::max(feet.x, head.x)) + reach);
    const int y0 = std::max(0, static_cast<int>(std::min(feet.y, head.y)) - reach / 2);
    const int y1 = std::min(h - 1, static_cast<int>(std::max(feet.y, head.y)) + reach / 2);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    auto at = [w](int x, int y) {
      return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
             static_cast<std::size_t>(x);
    };
    Measure m;
    m.picture = shot;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const std::size_t i = at(x, y) * 3;
        int diff = 0;
        for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(shot[i + c] - bare[i + c]));
        if (diff <= 12) continue;
        mask[at(x, y)] = 1;
        ++m.pixels;
        for (int c = 0; c < 3; ++c) m.body[static_cast<std::size_t>(c)] += Linear(shot[i + c]);
      }
    }
    if (m.pixels == 0) return m;
    for (double& c : m.body) c /= m.pixels;
    // Mean luminance of the pixels' own luminances, not of the mean colour.
    auto outside = [&](int x, int y) {
      return x < 0 || y < 0 || x >= w || y >= h || !mask[at(x, y)];
    };
    double sum = 0;
    std::vector<double> edge;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (mask[at(x, y)]) {
          const std::size_t i = at(x, y) * 3;
          const double l = Luminance({Linear(shot[i]), Linear(shot[i + 1]), Linear(shot[i + 2])});
          sum += l;
          bool rim = false;
          for (int d = -1; d <= 1 && !rim; ++d) rim = outside(x + d, y) || outside(x, y + d);
          if (rim) edge.push_back(l);
        }
    m.bodyLuminance = sum / m.pixels;
    // The median: the outline along most of the silhouette, where the feet meet the floor or
    // a gun's tip sticks out included.
    std::nth_element(edge.begin(), edge.begin() + static_cast<std::ptrdiff_t>(edge.size() / 2),
                     edge.end());
    m.edgeLuminance = edge.empty() ? 0 : edge[edge.size() / 2];
    // The floor in a band 3 to 9 pixels out from the character.
    double floor = 0;
    int floorPixels = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (mask[at(x, y)]) continue;
        bool near = false, touching = false;
        for (int dy = -9; dy <= 9 && !touching; dy += 3)
          for (int dx = -9; dx <= 9 && !touching; dx += 3) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !mask[at(nx, ny)]) continue;
            if (std::abs(dx) < 3 && std::abs(dy) < 3) touching = true;
            near = true;
          }
        if (!near || touching) continue;
        const std::size_t i = at(x, y) * 3;
        floor += Luminance({Linear(bare[i]), Linear(bare[i + 1]), Linear(bare[i + 2])});
        ++floorPixels;
      }
    }
    m.floorLuminance = floorPixels ? floor / floorPixels : 0;
    return m;
  }

  void CheckEveryCharacterEverywhere(const char* orientation) {
    std::vector<std::pair<std::string, GameObject*>> characters;
    for (const char* type : kTypes)
      for (const char* rank : kRanks) {
        const std::string name = std::string(type) + rank;
        characters.emplace_back(name, Enemy(name));
        ASSERT_NE(characters.back().second, nullptr);
      }
    // The player is measured without the ring under its feet: the body alone must read.
    if (Transform* ring = player_->transform().Find("Ground Ring"))
      ring->gameObject().SetActive(false);
    characters.emplace_back("Player", player_);
    player_->SetActive(false);

    for (const Vec3& spot : kSpots) {
      const std::vector<std::uint8_t> bare = Picture(spot);
      for (auto& [name, character] : characters) {
        const Measure m = Look(*character, spot, bare);
        SCOPED_TRACE(name + " at (" + std::to_string(spot.x) + ", " + std::to_string(spot.z) +
                     ") in " + orientation);
        ASSERT_GT(m.pixels, 150) << "the character is not on the picture";
        EXPECT_GE(m.Contrast(), 3.0) << "body " << m.bodyLuminance << ", outline "
                                     << m.edgeLuminance << ", floor " << m.floorLuminance;
      }
    }
  }

  std::unique_ptr<WindowRunner> window_;
  GameObject* player_ = nullptr;
  Transform* camera_ = nullptr;
  Vec3 offset_{0};
};

TEST_F(CharacterReadability, EveryCharacterStandsOutFromEveryFloorInPortrait) {
  Open(false);
  ASSERT_FALSE(HasFatalFailure());
  CheckEveryCharacterEverywhere("portrait");
}

TEST_F(CharacterReadability, EveryCharacterStandsOutFromEveryFloorInLandscape) {
  Open(true);
  ASSERT_FALSE(HasFatalFailure());
  CheckEveryCharacterEverywhere("landscape");
}

// Two ranks of a type differ only in their colour and their shape cue: where their pictures
// differ, the two colours, seen as a deuteranope sees them, are at least 20 units of L*a*b*
// distance apart.
TEST_F(CharacterReadability, RanksStayApartForAGreenBlindEye) {
  Open(false);
  ASSERT_FALSE(HasFatalFailure());
  player_->SetActive(false);
  const Vec3 spot = kSpots[0];
  const std::vector<std::uint8_t> bare = Picture(spot);
  for (const char* type : kTypes) {
    std::vector<std::vector<std::uint8_t>> seen;
    for (const char* rank : kRanks) {
      GameObject* enemy = Enemy(std::string(type) + rank);
      ASSERT_NE(enemy, nullptr);
      Measure m = Look(*enemy, spot, bare);
      ASSERT_GT(m.pixels, 150);
      seen.push_back(std::move(m.picture));
    }
    for (std::size_t a = 0; a < seen.size(); ++a) {
      for (std::size_t b = a + 1; b < seen.size(); ++b) {
        std::array<double, 3> ca{}, cb{};
        int n = 0;
        for (std::size_t i = 0; i < seen[a].size(); i += 3) {
          int diff = 0;
          for (std::size_t c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(seen[a][i + c] - seen[b][i + c]));
          if (diff <= 12) continue;
          ++n;
          for (std::size_t c = 0; c < 3; ++c) {
            ca[c] += Linear(seen[a][i + c]);
            cb[c] += Linear(seen[b][i + c]);
          }
        }
        ASSERT_GT(n, 40) << type << ": " << kRanks[a] << " and " << kRanks[b] << " look alike";
        for (std::size_t c = 0; c < 3; ++c) {
          ca[c] /= n;
          cb[c] /= n;
        }
        const double d = LabDistance(Lab(Deuteranope(ca)), Lab(Deuteranope(cb)));
        EXPECT_GE(d, 20.0) << type << ": " << kRanks[a] << " and " << kRanks[b];
      }
    }
  }
}

}  // namespace
}  // namespace lc
