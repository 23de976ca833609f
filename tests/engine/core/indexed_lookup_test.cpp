// The remembered answers behind type and tag lookups: whatever changes an object's components or
// the hierarchy, a lookup answers what a fresh walk would.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core_test_support.h"

namespace lc::test {
namespace {

// An interface that is not a component, implemented by a component.
class Describable {
 public:
  // Deleting an object through a Describable pointer is well defined only because this destructor
  // is virtual.
  virtual ~Describable() = default;
  virtual int Number() const = 0;
};
// Behaviour is the first base, so the Describable part lies further into the object and a pointer
// to it has another address than the Labelled itself. A lookup by interface therefore has to
// adjust the pointer, not just reinterpret it.
class Labelled : public Behaviour, public Describable {
 public:
  int Number() const override { return 7; }
};

class ComponentLookups : public CoreTest {
 protected:
  // Runs once for each test, since googletest builds a new fixture every time, so registering the
  // same type under the same name again has to be harmless. Only Behaviour is named as a base; the
  // registry is told nothing here of Describable.
  ComponentLookups() { ComponentRegistry::Instance().Register<Labelled, Behaviour>("Labelled"); }
  // Made after the CoreTest base is built but before the constructor body registers Labelled. That
  // order works because the object starts without components.
  GameObject& g = Make("G");
};

TEST_F(ComponentLookups, AConversionRememberedFromOneObjectHoldsForTheNext) {
  // The type remembers how a Labelled converts (to an interface at an offset, and not to a
  // Recorder); copies asked later must get their own, correctly adjusted, pointers.
  Labelled& first = g.AddComponent<Labelled>();
  // This first question and the next make the type learn one conversion that succeeds and one that
  // fails. The loop below then relies on both.
  ASSERT_EQ(g.GetComponent<Describable>(), static_cast<Describable*>(&first));
  ASSERT_EQ(g.GetComponent<Recorder>(), nullptr);
  for (int i = 0; i < 3; ++i) {
    GameObject& other = Make("Other");
    // The Marker comes first so that the Labelled sits at position 1 here but at position 0 on g.
    // An answer that carried over a position or an address from g would show up as wrong.
    other.AddComponent<Marker>();
    Labelled& labelled = other.AddComponent<Labelled>();
    Describable* described = other.GetComponent<Describable>();
    EXPECT_EQ(described, static_cast<Describable*>(&labelled));
    // Both sides go through void* to compare raw addresses. Comparing the typed pointers would
    // convert the Labelled* to Describable* first and hide the offset.
    EXPECT_NE(static_cast<void*>(described), static_cast<void*>(&labelled)) << "an offset";
    EXPECT_EQ(described->Number(), 7);
    EXPECT_EQ(other.GetComponent<Recorder>(), nullptr);
  }
}

TEST_F(ComponentLookups, FollowAddsAndDestructions) {
  // Asked before anything is there, so "none" is what the object remembers at first.
  EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(g.GetComponent<Describable>(), nullptr);
  Marker& marker = g.AddComponent<Marker>();
  SubRecorder& sub = g.AddComponent<SubRecorder>();
  Labelled& labelled = g.AddComponent<Labelled>();
  Recorder& plain = g.AddComponent<Recorder>();
  // Both sub and plain are Recorders; sub wins because it was added earlier, not because it is
  // derived.
  EXPECT_EQ(g.GetComponent<Recorder>(), &sub) << "derived, and first";
  EXPECT_EQ(g.GetComponent<Describable>(), static_cast<Describable*>(&labelled));
  EXPECT_EQ(g.GetComponent<Describable>()->Number(), 7) << "converted to the interface";
  EXPECT_EQ(g.GetComponent<Component>(), &marker);
  // The lookup by runtime type has to agree with the template one.
  EXPECT_EQ(g.GetComponent(ComponentRegistry::Instance().Get<Recorder>()), &sub);
  std::vector<Behaviour*> behaviours;
  g.GetComponents(behaviours);
  // Components come in the order they were added. The Marker is left out because it is a Component
  // but not a Behaviour.
  EXPECT_EQ(behaviours, (std::vector<Behaviour*>{&sub, &labelled, &plain}));

  // Gone from lookups as soon as it is destroyed, not only once freed.
  world.Destroy(sub);
  // No frame has run since Destroy, so sub still exists in memory. The remembered answer has to
  // move on to plain at the call itself.
  EXPECT_EQ(g.GetComponent<Recorder>(), &plain);
  EXPECT_EQ(g.GetComponent(ComponentRegistry::Instance().Get<Recorder>()), &plain);
  // Emptied by hand, so the comparison holds whether GetComponents appends or replaces.
  behaviours.clear();
  g.GetComponents(behaviours);
  EXPECT_EQ(behaviours, (std::vector<Behaviour*>{&labelled, &plain}));
  Frames();
  EXPECT_EQ(g.GetComponent<SubRecorder>(), nullptr);
  EXPECT_EQ(g.GetComponent<Recorder>(), &plain);
  std::vector<Describable*> described;
  g.GetComponents(described);
  EXPECT_EQ(described, (std::vector<Describable*>{&labelled}));

  // Takes the answer from found to none and, with the new Recorder below, back to found. A
  // remembered "none" must not outlive the next AddComponent.
  world.Destroy(plain);
  Frames();
  EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
  Recorder& again = g.AddComponent<Recorder>();
  EXPECT_EQ(g.GetComponent<Recorder>(), &again);
}

TEST_F(ComponentLookups, SwitchingOffHidesNothingFromTheObjectsOwnLookups) {
  GameObject& child = Make("Child", &g);
  Recorder& r = g.AddComponent<Recorder>();
  EXPECT_EQ(child.GetComponentInParent<Recorder>(), &r);
  r.SetEnabled(false);
  // The component is now disabled and its object inactive as well, yet the object's own lookup
  // below still returns it. Only the search through children filters by activity, and it applies
  // that filter to the starting object too.
  g.SetActive(false);
  EXPECT_EQ(g.GetComponent<Recorder>(), &r);
  EXPECT_EQ(g.GetComponentInChildren<Recorder>(), nullptr) << "inactive, not asked for";
  EXPECT_EQ(g.GetComponentInChildren<Recorder>(true), &r);
  g.SetActive(true);
  r.SetEnabled(true);
  EXPECT_EQ(child.GetComponentInParent<Recorder>(), &r);
  Quiet& below = child.AddComponent<Quiet>();
  EXPECT_EQ(g.GetComponentInChildren<Quiet>(), &below) << "a child's new component is seen";
}

TEST_F(ComponentLookups, AwakeSeesTheComponentsAddedBeforeIt) {
  // Adder's Awake adds a Recorder while the object's lookups of the Adder were remembered.
  EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
  // The object is active, so Awake runs inside this call and the nested AddComponent finishes
  // before the outer one returns.
  g.AddComponent<Adder>();
  // An ASSERT, because the next line dereferences the result.
  ASSERT_NE(g.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(g.GetComponent<Recorder>()->gameObject().components().size(), 2u);
}

// Tag lookups against the walk they replace: the same objects, in the same order, after every
// kind of change to tags, activity, parents, sibling order, scenes and destruction.
class TagLookups : public CoreTest {
 protected:
  // The reference answer: it visits the objects and compares tags without using any remembered
  // list. The false leaves out inactive objects, as tag lookups do.
  std::vector<GameObject*> ByWalk(std::string_view tag) {
    std::vector<GameObject*> out;
    world.ForEachObject(false, [&](GameObject& o) {
      if (o.CompareTag(tag)) out.push_back(&o);
    });
    return out;
  }
  // Checks all three tags after each change, since retagging one object alters two lists. Asking
  // every time also leaves fresh answers behind, so the next change always has something to make
  // stale.
  void ExpectAsWalk(const char* when) {
    for (const char* tag : {"Enemy", "Cover", "Untagged"}) {
      const std::vector<GameObject*> expected = ByWalk(tag);
      std::vector<GameObject*> found;
      world.FindGameObjectsWithTag(tag, found);
      EXPECT_EQ(found, expected) << tag << " after " << when;
      EXPECT_EQ(world.FindWithTag(tag), expected.empty() ? nullptr : expected.front())
          << tag << " after " << when;
    }
  }
};

TEST_F(TagLookups, FollowEachKindOfChange) {
  GameObject& pool = Make("Pool");
  GameObject& a = Make("A", &pool);
  GameObject& b = Make("B", &pool);
  GameObject& c = Make("C");
  for (GameObject* o : {&a, &b, &c}) o->SetTag("Enemy");
  ExpectAsWalk("creation");
  std::vector<GameObject*> found;
  world.FindGameObjectsWithTag("Enemy", found);
  EXPECT_EQ(found, (std::vector<GameObject*>{&a, &b, &c})) << "hierarchy order";

  // The Enemy order becomes A, C, B: A is still in the pool, C was already a root and B now
  // follows it.
  b.transform().SetParent(nullptr);  // out of the pool: the last root now
  ExpectAsWalk("a new root");
  a.transform().SetParent(&c.transform());
  ExpectAsWalk("a new parent");
  GameObject& d = Make("D", &c);
  d.SetTag("Enemy");
  // D was made after A under the same parent, so this changes the order without changing any
  // parent, tag or activity.
  d.transform().SetAsFirstSibling();
  ExpectAsWalk("a sibling moved first");
  // A and D sit under C and vanish with it, though their own flags are untouched; B is the one
  // Enemy left.
  c.SetActive(false);
  ExpectAsWalk("a parent switched off");
  c.SetActive(true);
  b.SetTag("Cover");
  // Setting the same tag twice must not list B twice.
  b.SetTag("Cover");
  ExpectAsWalk("a new tag");
  world.DontDestroyOnLoad(c);
  ExpectAsWalk("a move to the persistent scene");
  Scene& loading = world.CreateScene("Next", 2, /*loaded=*/false);
  GameObject& e = world.CreateObject("E", &loading);
  e.SetTag("Enemy");
  ExpectAsWalk("an object of a scene still loading");
  world.ActivateScene(loading);
  ExpectAsWalk("the scene activated");
  // Destroy is deferred, so the lookup is compared once while A still exists and once after the
  // frame has freed it.
  world.Destroy(a);
  ExpectAsWalk("a destruction, before the end of the frame");
  Frames();
  ExpectAsWalk("a destruction, after the frame");
  world.UnloadScene(loading);
  ExpectAsWalk("an unload");
}

TEST_F(TagLookups, MatchTheWalkThroughASeededRunOfChanges) {
  // A fixed seed replays the same sequence on every run, so a failing step number can be
  // reproduced.
  std::mt19937 rng(1234);
  // Gives an index from 0 to n - 1; n has to be above zero. The plain remainder keeps the sequence
  // independent of the standard library, which a distribution would not.
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::vector<GameObject*> live;
  for (int i = 0; i < 12; ++i) live.push_back(&Make("O" + std::to_string(i)));
  const char* tags[] = {"Enemy", "Cover", "Untagged"};
  for (int step = 0; step < 400; ++step) {
    GameObject& o = *live[pick(live.size())];
    GameObject& other = *live[pick(live.size())];
    switch (pick(7)) {
      case 0:
        o.SetTag(tags[pick(3)]);
        break;
      case 1:
        o.SetActive(!o.activeSelf());
        break;
      case 2:
        // Skips the move when other lies below o, as it would close a loop in the hierarchy.
        if (!other.transform().IsChildOf(o.transform()))
          o.transform().SetParent(&other.transform());
        break;
      case 3:
        o.transform().SetParent(nullptr);
        break;
      case 4:
        // The index can be 0, 1 or 2 however few siblings there are, so it may lie past the last
        // one.
        o.transform().SetSiblingIndex(static_cast<int>(pick(3)));
        break;
      case 5:
        // The vector may reallocate here, but o refers to the object itself and not to a slot, so
        // it stays valid.
        live.push_back(&Make("N" + std::to_string(step), pick(2) ? &o : nullptr));
        break;
      case 6:
        if (live.size() > 4) {
          // Destroying o takes its whole subtree along, so all those pointers leave the list
          // before the frame frees the objects. The test relies on IsChildOf counting o as a child
          // of itself.
          std::erase_if(live,
                        [&](GameObject* g) { return g->transform().IsChildOf(o.transform()); });
          world.Destroy(o);
        }
        Frames();
        break;
    }
    ExpectAsWalk(("step " + std::to_string(step)).c_str());
    // Stops at the first step that differs; later steps would only repeat the same mismatch.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace lc::test
