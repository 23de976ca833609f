#include <gtest/gtest.h>
#include <cctype>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"
#include "engine/data/project_file.h"
#include "engine/data/scene_manager.h"
#include "probe.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(LC_FIXTURES_DIR) / "data";

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbe();
    data::Content::Current().SetRoot(kFixtures);
    // The settings object outlives each test, so it is put back to defaults first and nothing from
    // an earlier test can pass for something this load has read.
    ProjectSettings::Current() = ProjectSettings();
    std::string error;
    // A fatal failure here leaves world and scenes null and skips the test body; TearDown still
    // runs, and resetting null pointers is harmless.
    ASSERT_TRUE(
        data::LoadProjectFile(kFixtures / "project.json", ProjectSettings::Current(), error))
        << error;
    world = std::make_unique<World>();
    scenes = std::make_unique<data::SceneManager>(*world);
  }
  void TearDown() override {
    // The manager was built on a reference to the world, so it has to go first.
    scenes.reset();
    world.reset();
  }
  // Gives null both for an unknown path and for an object without a Probe.
  Probe* ProbeAt(std::string_view path) {
    GameObject* g = world->FindByPath(path);
    return g ? g->GetComponent<Probe>() : nullptr;
  }
  std::unique_ptr<World> world;
  std::unique_ptr<data::SceneManager> scenes;
};

TEST_F(DataTest, ProjectFileNamesLayersTagsAndScenes) {
  const ProjectSettings& p = ProjectSettings::Current();
  EXPECT_EQ(p.NameToLayer("Cover"), 8);
  EXPECT_EQ(p.SceneBuildIndex("Second"), 1);
  EXPECT_TRUE(p.HasTag("Enemy"));
  // Layer 8 must miss layer 9 yet still hit itself, so a loader that ignored the collision
  // settings fails the first check and one that cleared all of layer 8 fails the second.
  EXPECT_FALSE(p.LayersCollide(8, 9));
  EXPECT_TRUE(p.LayersCollide(8, 8));
}

TEST_F(DataTest, SceneLoadsWithFieldsReferencesAndPrefabs) {
  std::string error;
  ASSERT_TRUE(scenes->LoadSceneNow("First", error)) << error;
  EXPECT_EQ(scenes->activeSceneName(), "First");
  EXPECT_EQ(scenes->activeSceneBuildIndex(), 0);

  Probe* manager = ProbeAt("/Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_FLOAT_EQ(manager->speed, 2.5f);
  // The target is an inactive object, so the reference has to resolve even though a search by name
  // does not find it.
  EXPECT_EQ(manager->target.Get(), world->FindByPath("/Crate/Lid"));
  // Awake ran after the whole scene was built, references included.
  EXPECT_TRUE(manager->awokeWithTarget);
  // This copy was taken inside Awake, so it proves the field was filled before Awake ran; the
  // label's present value could not show that.
  EXPECT_EQ(manager->labelAtAwake, "first");

  GameObject* crate = world->FindByPath("/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->tag(), "Cover");
  EXPECT_EQ(crate->layer(), 8);
  EXPECT_EQ(crate->transform().position(), Vec3(1, 0, 2));
  // An inactive child is found by path but not by name, and is not awake.
  EXPECT_EQ(world->Find("Lid"), nullptr);
  EXPECT_FALSE(ProbeAt("/Crate/Lid")->awoken());

  // The prefab instance: renamed, moved, its internal reference points into this copy.
  Probe* guard = ProbeAt("/Guard A");
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->gameObject().tag(), "Enemy");
  EXPECT_EQ(guard->target.Get(), world->FindByPath("/Guard A/Head"));
  EXPECT_EQ(ProbeAt("/Guard A/Head")->label, "overridden");
  EXPECT_EQ(world->FindByPath("/Guard A/Head")->transform().position(), Vec3(5, 1.8f, 0));
}

TEST_F(DataTest, LoadingReplacesTheSceneButNotSurvivors) {
  std::string error;
  ASSERT_TRUE(scenes->LoadSceneNow("First", error)) << error;
  GameObject& keeper = world->CreateObject("Keeper");
  world->DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is gone, so one handle can be tested on both sides of the
  // load, where a raw pointer would dangle.
  Ref<GameObject> manager(world->FindByPath("/Manager"));
  scenes->LoadScene(1);  // by build index, at the end of the frame
  EXPECT_TRUE(manager);
  world->Step(1.0f / 60);
  EXPECT_FALSE(manager);
  EXPECT_EQ(scenes->activeSceneName(), "Second");
  EXPECT_NE(world->Find("Keeper"), nullptr);
  EXPECT_NE(world->Find("Only"), nullptr);
  // A field named like the entry's own "type" key is written in its "fields" object.
  EXPECT_EQ(ProbeAt("/Only")->kind, "Thug");
}

struct BadScene {
  const char* scene;
  std::vector<const char*> mustMention;
};
void PrintTo(const BadScene& c, std::ostream* os) {
  *os << c.scene;
}

class BadSceneTest : public DataTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, StopsWithOneClearMessage) {
  const BadScene& c = GetParam();
  std::string error;
  EXPECT_FALSE(scenes->LoadSceneNow(c.scene, error));
  // Fragments are searched one by one, so the wording may change as long as the file, the object
  // path and the field are still named.
  for (const char* word : c.mustMention)
    EXPECT_NE(error.find(word), std::string::npos) << error << " lacks " << word;
  // Nothing of the failed scene is left behind.
  EXPECT_EQ(world->FindScene(c.scene), nullptr);
  // Several of the expected messages name an object at /A, so finding it here would mean a
  // half-built scene had reached the world.
  EXPECT_EQ(world->Find("A"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Data, BadSceneTest,
    ::testing::Values(
        BadScene{"BadJson", {"BadJson.json:3:", "syntax error"}},
        BadScene{"UnknownType",
                 {"UnknownType.json", "/A/B", "NoSuchThing", "unknown component type"}},
        BadScene{"UnknownField",
                 {"UnknownField.json", "/A", "Probe.sped", "unknown field", "speed"}},
        BadScene{"WrongType", {"WrongType.json", "/A", "Probe.speed", "expected a number", "text"}},
        BadScene{"MissingRef", {"MissingRef.json", "/A", "Probe.target", "/Nowhere/Else"}},
        BadScene{"MissingPrefab", {"NoSuchPrefab.json", "does not exist"}},
        BadScene{"NotThere", {"NotThere.json", "no scene \"NotThere\""}},
        BadScene{"Folder", {"Folder.json: is a folder"}},
        BadScene{"../scenes/First", {"is not a scene name"}},
        BadScene{"/etc/passwd", {"is not a scene name"}},
        BadScene{"TooDeep", {"TooDeep.json:1:140: nested deeper than 128 levels"}},
        BadScene{"HugeNumber", {"HugeNumber.json:2:", "1e999 is beyond the range of a double"}},
        BadScene{"FloatRange", {"/A", "transform.scale", "1e+300 is beyond the range of a float"}},
        BadScene{"BadOverride", {"/Guard/Head", "must map component types to fields"}},
        BadScene{"SelfPrefab", {"Self.json", "includes itself: \"Self\" -> \"Self\""}},
        BadScene{"PrefabLoop",
                 {"Loop B.json", "includes itself: \"Loop A\" -> \"Loop B\" -> \"Loop A\""}}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
      std::string name = info.param.scene;  // a test name is letters, digits and underscores
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(DataTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  std::string error;
  ASSERT_TRUE(scenes->LoadSceneNow("Second", error)) << error;
  // The batch has to be small against the size of "Big", or the load would reach 0.9 before the
  // frame count checked below.
  scenes->SetBackgroundBatch(100);
  auto op = scenes->LoadSceneAsync("Big");
  op->allowSceneActivation = false;
  float last = -1;
  int frames = 0;
  // The cap of 100 frames keeps a stalled load from hanging the test; such a load then fails the
  // exact check for 0.9.
  while (op->progress() < 0.9f && frames < 100) {
    world->Step(1.0f / 60);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    ++frames;
  }
  EXPECT_GT(frames, 3);  // spread over several frames
  // Further steps without permission must change nothing: progress stays at 0.9 and the old scene
  // stays active.
  for (int i = 0; i < 5; ++i) world->Step(1.0f / 60);
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(scenes->activeSceneName(), "Second");
  EXPECT_EQ(world->Find("Root3"), nullptr);  // built but not yet part of the world

  op->allowSceneActivation = true;
  // A single step is enough to finish: the new scene becomes active and the old scene's objects
  // leave in that same step.
  world->Step(1.0f / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(scenes->activeSceneName(), "Big");
  EXPECT_NE(world->Find("Root999"), nullptr);
  EXPECT_EQ(world->Find("Only"), nullptr);
}

TEST_F(DataTest, ALoadAskedForGivesUpABackgroundLoadHeldBeforeActivation) {
  // A loading screen left with its back button: the held level must not block the menu.
  std::string error;
  ASSERT_TRUE(scenes->LoadSceneNow("Second", error)) << error;
  auto held = scenes->LoadSceneAsync("Big");
  held->allowSceneActivation = false;
  for (int i = 0; i < 3; ++i) world->Step(1.0f / 60);
  scenes->LoadScene("First");
  world->Step(1.0f / 60);
  EXPECT_EQ(scenes->activeSceneName(), "First");
  EXPECT_TRUE(held->isDone());
  EXPECT_TRUE(held->failed());
  EXPECT_EQ(world->FindScene("Big"), nullptr);
  held->allowSceneActivation = true;  // too late: nothing replaces the menu
  world->Step(1.0f / 60);
  EXPECT_EQ(scenes->activeSceneName(), "First");
}

TEST_F(DataTest, InstantiatePrefabAndCopyOfALiveObject) {
  // No scene file is loaded in this test, so an empty scene is made for the new objects to live
  // in.
  world->CreateScene("Empty");
  std::string error;
  auto asset = data::Content::Current().Load(data::Prefab::kAssetKind, "Guard", error);
  // The cast gives null for a failed load as well as for an asset of another type, so the one
  // assertion covers both.
  auto prefab = std::dynamic_pointer_cast<const data::Prefab>(asset);
  ASSERT_TRUE(prefab) << error;
  GameObject* a = data::Instantiate(*prefab, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
  Probe* pa = a->GetComponent<Probe>();
  // Awake has already run when Instantiate returns; no world step is needed.
  EXPECT_TRUE(pa->awoken());
  // The expected head is looked up below this copy's own transform, so a reference left pointing
  // into the prefab fails.
  EXPECT_EQ(pa->target.Get(), &a->transform().Find("Head")->gameObject());

  // A copy of the live object keeps its current values and points into itself.
  pa->speed = 7;
  GameObject& parent = world->CreateObject("Container");
  GameObject* b = data::Instantiate(*a, &parent.transform());
  ASSERT_NE(b, nullptr);
  Probe* pb = b->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(pb->speed, 7);
  EXPECT_EQ(pb->target.Get(), &b->transform().Find("Head")->gameObject());
  EXPECT_EQ(b->transform().parent(), &parent.transform());
}

TEST_F(DataTest, AssetNamesCannotLeaveTheContentFolder) {
  std::string error;
  // A project.json does exist in the content root, so a null result alone would say little; the
  // message check tells a refused name from a file that was not found.
  EXPECT_EQ(data::Content::Current().Load(data::Prefab::kAssetKind, "../project", error), nullptr);
  EXPECT_NE(error.find("plain name"), std::string::npos) << error;
}

}  // namespace
}  // namespace lc::test
