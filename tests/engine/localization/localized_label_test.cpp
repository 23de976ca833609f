/*
 * Runs labels in a small world against two real CSV tables, English and Portuguese, and checks
 * when their text is written. A label gets its first text in a world step, while a later language
 * change reaches started labels inside the SetLanguage call, with no step between. The tests also
 * cover labels that never started, labels destroyed, and a service that goes away before them.
 */
#include "engine/localization/localized_label.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "engine/localization/localization_service.h"
#include "engine/localization/register_localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "localization_test_support.h"

namespace lc {
namespace {

using testing::TempFolder;

class LocalizedLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiComponents();
    RegisterLocalizationComponents();
    // The tables are on disk before the service is built on that folder and asked for a language.
    content_.Write("Localization/English.csv", "Key,English\nlabelPlay,PLAY\n");
    content_.Write("Localization/Portuguese.csv", "Key,Portuguese\nlabelPlay,JOGAR\n");
    service_.emplace(content_.path(), nullptr);
    service_->SetLanguage("English");
    world_.CreateScene("Menu");
  }

  // The key can be set after the component is added because the label does not touch the text
  // before its first step. The returned reference is good only while the object lives.
  Text& MakeLabel(const char* name, const char* key) {
    GameObject& go = world_.CreateObject(name);
    Text& text = go.AddComponent<Text>();
    text.SetText("designer placeholder");
    go.AddComponent<LocalizedLabel>().key = key;
    return text;
  }
  void Step() { world_.Step(1.0f / 60.0f); }

  // Members are destroyed in reverse order: the world with its labels first, then the service,
  // then the folder.
  TempFolder content_;
  std::optional<LocalizationService> service_;
  World world_;
};

TEST_F(LocalizedLabelTest, FillsOnFirstFrameAndFollowsLanguageChanges) {
  Text& play = MakeLabel("Play", "labelPlay");
  Text& missing = MakeLabel("Missing", "labelNope");
  EXPECT_EQ(play.text(), "designer placeholder");  // nothing before the first frame
  Step();
  EXPECT_EQ(play.text(), "PLAY");
  EXPECT_EQ(missing.text(), "[ERROR KEY labelNope]");

  play.gameObject().SetActive(false);  // hidden labels follow too, so they are right when shown
  service_->SetLanguage("Portuguese");
  EXPECT_EQ(play.text(), "JOGAR");
  EXPECT_EQ(missing.text(), "[ERROR KEY labelNope]");
}

// An object inactive from the start misses the step, so the language change leaves its text empty.
// Once active, its first step uses the language current by then: JOGAR, not PLAY.
TEST_F(LocalizedLabelTest, LabelNeverStartedIsNotTold) {
  GameObject& hidden = world_.CreateObject("Hidden");
  hidden.SetActive(false);
  Text& text = hidden.AddComponent<Text>();
  hidden.AddComponent<LocalizedLabel>().key = "labelPlay";
  Step();
  service_->SetLanguage("Portuguese");
  EXPECT_EQ(text.text(), "");
  hidden.SetActive(true);
  Step();
  EXPECT_EQ(text.text(), "JOGAR");
}

TEST_F(LocalizedLabelTest, DestroyedLabelsAndAGoneServiceAreSafe) {
  Text& play = MakeLabel("Play", "labelPlay");
  MakeLabel("Other", "labelPlay");
  Step();
  // From here on the reference to the destroyed label's text must not be used; the check below
  // looks up the other object by name.
  world_.Destroy(play.gameObject());
  Step();
  service_->SetLanguage("Portuguese");  // the destroyed label is no longer told
  EXPECT_EQ(world_.Find("Other")->GetComponent<Text>()->text(), "JOGAR");

  service_.reset();  // the service goes first; the labels drop their places quietly later
  MakeLabel("Late", "labelPlay");
  Step();  // no service: the text is left as it is
  EXPECT_EQ(world_.Find("Late")->GetComponent<Text>()->text(), "designer placeholder");
}

}  // namespace
}  // namespace lc
