// Lookups by name, tag, type and path, and what a scene still loading hides from them.
#include <gtest/gtest.h>

#include "core_test_support.h"

namespace lc::test {
namespace {

// Root
//   A (tag Enemy)
//     B (inactive, tag Enemy)
//       C (tag Enemy)
//   D (tag Enemy)
// Other (inactive)
//   E
class Lookups : public CoreTest {
 protected:
  Lookups()
      : root(Make("Root")),
        a(Make("A", &root)),
        b(Make("B", &a)),
        c(Make("C", &b)),
        d(Make("D", &root)),
        other(Make("Other")),
        e(Make("E", &other)) {
    for (GameObject* g : {&a, &b, &c, &d}) g->SetTag("Enemy");
    // This hides C as well, although C's own flag stays on.
    b.SetActive(false);
    other.SetActive(false);
  }
  // Members are initialised in the order declared here, whatever the constructor's list says. A
  // parent must therefore stand before its children, or Make would be handed a reference that is
  // not yet bound.
  GameObject &root, &a, &b, &c, &d, &other, &e;
};

TEST_F(Lookups, FindByNameSeesActiveObjectsOnly) {
  struct Case {
    const char* name;
    GameObject* expected;
  };
  // C and E are active by themselves but sit under inactive parents, so they count as hidden. The
  // same filter applies to a name written as a path: "/Root/A/B" finds nothing.
  const Case cases[] = {
      {"A", &a},           {"D", &d},       {"B", nullptr},
      {"C", nullptr},      {"E", nullptr},  {"Other", nullptr},
      {"Nobody", nullptr}, {"/Root/A", &a}, {"/Root/A/B", nullptr},
  };
  for (const Case& k : cases) EXPECT_EQ(world.Find(k.name), k.expected) << k.name;
}

TEST_F(Lookups, TagsFindActiveObjectsInHierarchyOrder) {
  EXPECT_EQ(world.FindWithTag("Enemy"), &a);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  std::vector<GameObject*> found;
  world.FindGameObjectsWithTag("Enemy", found);
  // B and C carry the tag too but are inactive.
  EXPECT_EQ(found, (std::vector<GameObject*>{&a, &d}));
}

TEST_F(Lookups, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  Recorder& hidden = c.AddComponent<Recorder>();
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), &hidden);
  // Held as a Recorder& so that its address compares directly with what a search for the base type
  // returns.
  Recorder& shown = d.AddComponent<SubRecorder>();
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), &shown) << "a derived class counts";
  std::vector<Recorder*> all;
  world.FindObjectsOfType(all, true);
  EXPECT_EQ(all, (std::vector<Recorder*>{&hidden, &shown}));
}

TEST_F(Lookups, PathsReachInactiveObjects) {
  struct Case {
    const char* path;
    GameObject* expected;
  };
  // A world path needs the leading slash, and each part names a direct child: "/Root/B" fails
  // because B sits under A. Unlike Find, FindByPath does not care about activity.
  const Case worldCases[] = {
      {"/Root", &root},           {"/Root/A/B/C", &c}, {"/Other/E", &e}, {"/Root/B", nullptr},
      {"/Root/A/B/C/X", nullptr}, {"Root/A", nullptr}, {"", nullptr},    {"/", nullptr},
  };
  for (const Case& k : worldCases) EXPECT_EQ(world.FindByPath(k.path), k.expected) << k.path;

  // Here the path is relative to the transform and the empty path means the transform itself,
  // while for the world it finds nothing.
  const Case childCases[] = {
      {"A/B/C", &c}, {"A/B", &b}, {"D", &d}, {"", &root}, {"A/C", nullptr}, {"E", nullptr},
  };
  for (const Case& k : childCases) {
    Transform* t = root.transform().Find(k.path);
    // A failed search gives null, which has to be tested before the object is read.
    EXPECT_EQ(t ? &t->gameObject() : nullptr, k.expected) << k.path;
  }
}

TEST_F(Lookups, DestroyedObjectIsNotFoundAnyMore) {
  // No frame runs afterwards: all three lookups must drop D at the call, although its memory is
  // freed later.
  world.Destroy(d);
  EXPECT_EQ(world.Find("D"), nullptr);
  EXPECT_EQ(world.FindByPath("/Root/D"), nullptr);
  EXPECT_EQ(root.transform().Find("D"), nullptr);
}

TEST_F(Lookups, SceneStillLoadingIsHiddenAndAsleepUntilActivated) {
  Scene& level = world.CreateScene("Level", 1, /*loaded=*/false);
  GameObject& spawner = world.CreateObject("Spawner", &level);
  spawner.SetTag("Respawn");
  Recorder& r = spawner.AddComponent<Recorder>();
  // Placed in the loading scene through its parent, so it is hidden along with the Spawner.
  Make("Point", &spawner);
  Take();
  Frames();
  EXPECT_EQ(Take(), Lines{});
  EXPECT_FALSE(r.awoken());
  EXPECT_EQ(world.Find("Spawner"), nullptr);
  EXPECT_EQ(world.FindWithTag("Respawn"), nullptr);
  EXPECT_EQ(world.FindByPath("/Spawner/Point"), nullptr);
  // Asking for inactive objects as well does not reveal a scene that is still loading.
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), nullptr);

  world.ActivateScene(level);
  // Activation wakes the objects within the call itself; Start waits for the next frame.
  EXPECT_EQ(Take(), (Lines{"Spawner.Awake", "Spawner.OnEnable"}));
  EXPECT_EQ(world.Find("Spawner"), &spawner);
  EXPECT_EQ(world.FindWithTag("Respawn"), &spawner);
  EXPECT_NE(world.FindByPath("/Spawner/Point"), nullptr);
  Frames();
  EXPECT_EQ(Take(), (Lines{"Spawner.Start", "Spawner.Update", "Spawner.LateUpdate"}));
}

}  // namespace
}  // namespace lc::test
