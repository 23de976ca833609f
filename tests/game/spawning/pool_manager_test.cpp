#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/data/prefab.h"
#include "game/spawning/pool_manager.h"
#include "tests/game/core/game_test_world.h"
#include "tests/game/spawning/allocation_counter.h"

namespace lc::test {
namespace {

// A copy with a per-frame hook, so taking and returning it moves it in and out of the update list.
class Spinner : public Behaviour {
 public:
  int frames = 0;
  void Update() override { ++frames; }
};

class PoolManagerTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    // The prefab test names the component by this string, so the type has to be registered before
    // a copy can be built from it.
    ComponentRegistry::Instance().Register<Spinner, Behaviour>("PoolTestSpinner");
    world().CreateScene("Level", 0);
    container = &world().CreateObject("BulletContainer");
    // Away from the origin, so world and local positions differ. A copy at world (1, 2, 3) has
    // local x = -9 here, and a mix-up of the two would show.
    container->transform().SetPosition({10, 0, 0});
    bullet = &world().CreateObject("Bullet");
    bullet->AddComponent<Spinner>();
    bullet->transform().SetPosition({1, 2, 3});
    // A child object, to show that copies bring the whole hierarchy and not just the root.
    world().CreateObject("Trail").transform().SetParent(&bullet->transform());
  }
  std::unique_ptr<PoolManager> Pool(int size, const std::string& name = "BulletContainer") {
    return std::make_unique<PoolManager>(size, *bullet, name);
  }
  // Takes a copy out the way a taker does: to the scene root, placed and active.
  GameObject* Take(PoolManager& pool) {
    GameObject* copy = pool.Get();
    // An empty pool gives null, which is passed on for the caller to check.
    if (copy) {
      copy->transform().SetParent(nullptr);
      copy->transform().SetPosition({5, 0, 5});
      copy->SetActive(true);
    }
    return copy;
  }
  GameObject* container = nullptr;
  GameObject* bullet = nullptr;
};

TEST_F(PoolManagerTest, CopiesAreMadeInactiveUnderTheContainer) {
  auto pool = Pool(3);
  EXPECT_EQ(pool->originalPoolSize, 3);
  EXPECT_EQ(pool->poolObject.Get(), bullet);
  EXPECT_EQ(pool->poolObjectName, "Bullet");
  EXPECT_EQ(pool->parentTransform(), &container->transform());
  EXPECT_EQ(container->transform().childCount(), 3);
  std::set<std::string> names;
  for (const Ref<GameObject>& copy : pool->pool) {
    ASSERT_TRUE(copy);
    names.insert(copy->name());
    EXPECT_NE(copy.Get(), bullet);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));  // world position kept
    EXPECT_NE(copy->transform().Find("Trail"), nullptr);
  }
  EXPECT_EQ(names.size(), 3u) << "an object path names one copy";
}

TEST_F(PoolManagerTest, GetHandsOutEachCopyOnceThenNone) {
  auto pool = Pool(3);
  std::vector<GameObject*> taken;
  for (int i = 0; i < 3; ++i) {
    GameObject* copy = pool->Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pool->object2Send.Get(), copy);
    // Handed out as it was kept: inactive, under the container.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &container->transform());
    taken.push_back(copy);
  }
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_NE(taken[1], taken[2]);
  // Running dry is an ordinary answer, not something to log.
  const std::uint64_t since = log::NextIndex();
  EXPECT_EQ(pool->Get(), nullptr);
  EXPECT_EQ(pool->Get(), nullptr);
  pool->Put(*taken[0]);
  EXPECT_EQ(pool->Get(), taken[0]);
  EXPECT_EQ(pool->Get(), nullptr);
  EXPECT_TRUE(log::Since(since).empty());
}

TEST_F(PoolManagerTest, SizeZeroOrLessHoldsNothingUntilAPut) {
  // A negative size is treated as zero, so originalPoolSize reads 0 for -4 too.
  for (int size : {0, -4}) {
    auto pool = Pool(size);
    EXPECT_EQ(pool->originalPoolSize, 0);
    EXPECT_EQ(pool->Get(), nullptr);
    // The pool accepts an object it did not make, here the template itself, and hands it out like
    // any copy.
    pool->Put(*bullet);
    EXPECT_EQ(pool->Get(), bullet);
  }
}

TEST_F(PoolManagerTest, CopiesComeBackFirstInFirstOut) {
  auto pool = Pool(3);
  GameObject* a = Take(*pool);
  Take(*pool);
  GameObject* c = Take(*pool);
  // All three copies are out, so the queue holds only what is put back: c, then a. A last-in,
  // first-out pool would return a first.
  pool->Put(*c);
  pool->Put(*a);
  EXPECT_EQ(pool->Get(), c);
  EXPECT_EQ(pool->Get(), a);
  EXPECT_EQ(pool->Get(), nullptr);
}

TEST_F(PoolManagerTest, PutDeactivatesAndParksUnderTheContainerKeepingWorldPosition) {
  auto pool = Pool(1);
  GameObject* copy = Take(*pool);
  Step();
  EXPECT_EQ(copy->GetComponent<Spinner>()->frames, 1);
  pool->Put(*copy);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().parent(), &container->transform());
  // The world position survives the move under the container at x = 10, so the copy's local x
  // becomes -5.
  EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 5));
  Step();
  EXPECT_EQ(copy->GetComponent<Spinner>()->frames, 1);  // parked copies are not updated
}

TEST_F(PoolManagerTest, DestroyedCopiesArePassedOverAndLeftInPlace) {
  // Of four copies, the first two are destroyed. Get skips them and removes only the third,
  // leaving 4 - 1 = 3 entries, two of them dead. The next Get finds the fourth, and the one after
  // finds nothing.
  auto pool = Pool(4);
  GameObject* first = pool->pool[0].Get();
  GameObject* second = pool->pool[1].Get();
  GameObject* third = pool->pool[2].Get();
  world().DestroyImmediate(*first);  // gone
  world().Destroy(*second);          // going at the end of this frame
  EXPECT_EQ(pool->Get(), third);
  EXPECT_EQ(pool->pool.size(), 3u);  // the dead entries stay
  Step();
  EXPECT_NE(pool->Get(), nullptr);
  EXPECT_EQ(pool->Get(), nullptr);
}

TEST_F(PoolManagerTest, PuttingAFreeCopyAgainStoresItTwice) {
  auto pool = Pool(0);
  // The pool starts empty, so the template serves as the object to put.
  GameObject* copy = bullet;
  pool->Put(*copy);
  // Put adds an entry without looking for duplicates, so two puts answer two Gets with the same
  // object.
  pool->Put(*copy);
  EXPECT_EQ(pool->Get(), copy);
  EXPECT_EQ(pool->Get(), copy);
  EXPECT_EQ(pool->Get(), nullptr);
}

TEST_F(PoolManagerTest, MissingContainerIsLoggedAndCopiesStayAtTheSceneRoot) {
  // Taken before the pool is made, because the missing container is reported during construction.
  const std::uint64_t since = log::NextIndex();
  auto pool = Pool(2, "NoSuchContainer");
  bool named = false;
  for (const log::Line& line : log::Since(since))
    named |=
        line.level == log::Level::Error && line.text.find("NoSuchContainer") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(pool->parentTransform(), nullptr);
  EXPECT_EQ(pool->originalPoolSize, 2);
  GameObject* copy = Take(*pool);
  ASSERT_NE(copy, nullptr);
  pool->Put(*copy);
  // With no container to park under, a returned copy is still deactivated but stays at the scene
  // root.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_FALSE(copy->activeSelf());
}

TEST_F(PoolManagerTest, PrefabTemplateIsCopied) {
  const data::Prefab marker("KillMarker", "prefabs/KillMarker.json",
                            Json{{"name", "KillMarker"},
                                 {"components", Json::array({{{"type", "PoolTestSpinner"}}})},
                                 {"children", Json::array({{{"name", "Icon"}}})}});
  PoolManager pool(2, marker, "BulletContainer");
  EXPECT_EQ(pool.poolObjectName, "KillMarker");
  // A prefab is data and not a live object, so there is no template to refer to; only its name is
  // kept.
  EXPECT_FALSE(pool.poolObject);
  EXPECT_EQ(pool.originalPoolSize, 2);
  GameObject* copy = pool.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetComponent<Spinner>(), nullptr);
  EXPECT_NE(copy->transform().Find("Icon"), nullptr);
  EXPECT_EQ(copy->transform().parent(), &container->transform());
}

TEST_F(PoolManagerTest, GetAndPutDoNotAllocate) {
  if (!allocations::Counting()) GTEST_SKIP() << "allocations are not counted in this build";
  constexpr int kSize = 8;
  auto pool = Pool(kSize);
  std::vector<GameObject*> taken;
  taken.reserve(kSize);
  int allocated = 0;
  allocations::Start();
  // One known allocation proves that the counter works. Otherwise a counter stuck at 0 would let
  // the test pass without measuring anything.
  auto probe = std::make_unique<int>(1);
  ASSERT_EQ(allocations::Stop(), 1) << "the counter sees no allocations";
  // Later rounds reuse entries that Put returned, so storage that grows only after the first pass
  // would be caught too.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kSize; ++i) {
      // Only Get and Put are timed by the counter. Reparenting, activating and stepping happen
      // outside these windows and may allocate freely.
      allocations::Start();
      GameObject* copy = pool->Get();
      allocated += allocations::Stop();
      ASSERT_NE(copy, nullptr);
      copy->transform().SetParent(nullptr);
      copy->SetActive(true);
      taken.push_back(copy);
    }
    // Runs a frame with all eight copies active, so the puts below return objects that have really
    // been in the update list.
    Step();
    for (GameObject* copy : taken) {
      allocations::Start();
      pool->Put(*copy);
      allocated += allocations::Stop();
    }
    taken.clear();
  }
  EXPECT_EQ(allocated, 0);
}

}  // namespace
}  // namespace lc::test
