/*
 * Follows events from their senders through the analytics relay or the social manager into a real
 * save store, then reads the stored rows back. Every fixture test gets its own store directory and
 * a fresh world with one relay object. The store is opened first and closed last, because the
 * platform services hold a plain pointer to it. The web address check at the end needs none of
 * this.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/store/save_services.h"
#include "game/services/analytics_manager.h"
#include "game/services/register_services.h"
#include "game/services/social_event_manager.h"

namespace lc {
namespace {

using Json = nlohmann::json;

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterServicesComponents();
    // Named after the running test, so different tests never share a store. Anything left by an
    // interrupted run is removed before opening, or old rows would upset the row counts.
    dir = std::filesystem::temp_directory_path() /
          (std::string("lc-services-") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::string error;
    save = store::SaveServices::Open(dir, error);
    ASSERT_TRUE(save) << error;
    platform = std::make_unique<platform::PlatformServices>(save.get());
    world = std::make_unique<World>();
    world->CreateScene("Test");
    relay = &world->CreateObject("Analytics");
    relay->SetTag("AnalyticsManager");
    relay->AddComponent<AnalyticsManager>();
  }
  void TearDown() override {
    // Tears down in reverse order of creation. The store must be closed before its directory is
    // deleted.
    world.reset();
    platform.reset();
    save.reset();
    std::filesystem::remove_all(dir);
  }
  std::vector<store::AnalyticsRow> Rows() { return save->events().AnalyticsSince(0); }

  std::filesystem::path dir;
  std::unique_ptr<store::SaveServices> save;
  std::unique_ptr<platform::PlatformServices> platform;
  std::unique_ptr<World> world;
  GameObject* relay = nullptr;
};

TEST_F(ServicesTest, RelayAddsExactlyTheDeviceAndTimeToTheSendersKeys) {
  // Thirty steps of 1/30 s add up to 1 s only within float rounding, hence the tolerance on the
  // "time" check.
  for (int i = 0; i < 30; ++i) world->Step(1.0f / 30);  // one second of game time
  SendAnalyticsEvent(relay, "tutorialStart");
  EventParams data;
  // 1.25 is exact in binary, so one decimal is a tie and rounds to the even digit: "1.2", not
  // "1.3". The weapon ID is passed as text and must stay a JSON string, while the language ID
  // below is a number and must stay one.
  data.Set("coordinates", FormatVector(Vec3(1.25f, -2, 30)).view()).Set("weaponID", "2");
  SendAnalyticsEvent(relay, "weaponChange", data);
  EventParams lang;
  lang.Set("languageIDs", 1);
  SendAnalyticsEvent(relay, "toggleLanguage", lang);

  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  const Json empty = Json::parse(rows[0].data);
  EXPECT_EQ(rows[0].name, "tutorialStart");
  ASSERT_EQ(empty.size(), 2u);
  EXPECT_EQ(empty["deviceUniqueIdentifier"], save->database().DeviceUniqueIdentifier());
  EXPECT_NEAR(empty["time"].get<double>(), 1.0, 1e-4);

  const Json weapon = Json::parse(rows[1].data);
  std::vector<std::string> keys;
  for (auto it = weapon.begin(); it != weapon.end(); ++it) keys.push_back(it.key());
  // Two keys from the sender plus the relay's two.
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_EQ(weapon["coordinates"], "(1.2, -2.0, 30.0)");
  EXPECT_TRUE(weapon["weaponID"].is_string());
  EXPECT_TRUE(Json::parse(rows[2].data)["languageIDs"].is_number_integer());
}

TEST_F(ServicesTest, TextsAreEscapedIntoValidJson) {
  EventParams data;
  // Holds a quote, a backslash, a newline and a tab. Unescaped, they would make the parse below
  // throw or return a different text.
  data.Set("label", "say \"hi\"\\\n\t");
  SendAnalyticsEvent(relay, "odd", data);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Json::parse(rows[0].data)["label"], "say \"hi\"\\\n\t");
}

TEST_F(ServicesTest, TheLatestSocialManagerIsTheInstanceAndEventsOutliveIt) {
  const std::uint64_t since = log::NextIndex();
  GameObject& a = world->CreateObject("SocialA");
  a.AddComponent<SocialEventManager>();
  GameObject& b = world->CreateObject("SocialB");
  auto& second = b.AddComponent<SocialEventManager>();
  // The newer manager takes over the instance. Only its arrival finds one already set, so the
  // notice is logged once, not twice.
  EXPECT_EQ(SocialEventManager::Instance.Get(), &second);
  int lines = 0;
  for (const auto& l : log::Since(since)) lines += l.text == "SoundManager já instanciado";
  EXPECT_EQ(lines, 1);

  world->Destroy(b);
  // Destroy takes effect at the end of the frame, so a step is needed before the instance reads as
  // empty. It does not fall back to the first manager, which is still alive.
  world->Step(0.01f);
  EXPECT_FALSE(SocialEventManager::Instance);
  // Log is static and still stores the row with no instance set.
  SocialEventManager::Log("Enemy Death", "+1", "An enemy was dead!");
  const auto rows = save->events().SocialSince(0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].tag, "Enemy Death");
  EXPECT_EQ(rows[0].content, "+1");
}

TEST(PlatformTest, OnlyWebAddressesOpen) {
  struct Case {
    const char* url;
    bool web;
  };
  // The scheme is matched without regard to case. Other schemes, a space inside the address, an
  // empty host and leading text before the scheme are all refused.
  for (const Case& c : {Case{"https://example.org/privacy", true}, Case{"HTTP://example.org", true},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"https://exa mple.org", false}, Case{"https://", false},
                        Case{"--help https://example.org", false}})
    EXPECT_EQ(platform::IsWebAddress(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace lc
