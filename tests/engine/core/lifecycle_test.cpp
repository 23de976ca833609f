// Awake, enable/disable, Start, the per-frame order, destruction and weak references.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/core/ref.h"

namespace lc::test {
namespace {

using Lifecycle = CoreTest;

// Take returns the lines logged since the last Take, each starting with the name of the object
// that the component is on, so these tests compare exact sequences of calls.
TEST_F(Lifecycle, AwakeRunsAtCreationOnAnActiveObjectAndWaitsOnAnInactiveOne) {
  MakeRecorder("Live");
  EXPECT_EQ(Take(), (Lines{"Live.Awake", "Live.OnEnable"}));

  GameObject& parent = Make("Parent");
  parent.SetActive(false);
  GameObject& child = Make("Child", &parent);
  child.AddComponent<Recorder>();
  // The Marker logs "Parent.Awake" on activation but no OnEnable, because it is not a Behaviour.
  parent.AddComponent<Marker>();
  Frames(3);
  // Start appears once for three frames, followed by one Update and LateUpdate pair per frame.
  // Nothing comes from Child, whose parent is off.
  EXPECT_EQ(Take(), (Lines{"Live.Start", "Live.Update", "Live.LateUpdate", "Live.Update",
                           "Live.LateUpdate", "Live.Update", "Live.LateUpdate"}));
  EXPECT_FALSE(child.GetComponent<Recorder>()->awoken());

  parent.SetActive(true);
  // Activation works from the parent down, and a component's Awake comes before its OnEnable.
  EXPECT_EQ(Take(), (Lines{"Parent.Awake", "Child.Awake", "Child.OnEnable"}));
  // Awake is once: a second activation only enables.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"Child.OnDisable", "Child.OnEnable"}));
}

TEST_F(Lifecycle, AwakeThatChangesItsOwnObjectIsFollowedThrough) {
  // Hidden by its own Awake: it is not enabled, and the Recorder after it is not even woken.
  GameObject& hidden = Make("Hidden");
  hidden.AddComponent<Recorder>();
  hidden.AddComponent<Hider>();
  // The Hider has already switched the object off inside its own AddComponent, so this Recorder
  // joins an inactive object and stays asleep.
  Recorder& late = hidden.AddComponent<Recorder>();
  EXPECT_EQ(Take(),
            (Lines{"Hidden.Awake", "Hidden.OnEnable", "Hidden.Hider.Awake", "Hidden.OnDisable"}));
  EXPECT_FALSE(late.awoken());

  // An Awake that adds a behaviour, run on activation: the new one is enabled once.
  GameObject& host = Make("Host");
  host.SetActive(false);
  host.AddComponent<Adder>();
  // The Adder appends a Recorder to the component list while activation is working through it.
  // Each line must appear once: neither the nested AddComponent nor the activation pass may enable
  // the newcomer again.
  host.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"Host.Awake", "Host.OnEnable"}));
}

TEST_F(Lifecycle, SetActiveEnablesAndDisablesTheWholeSubtreeExceptSelfInactiveParts) {
  GameObject& root = Make("Root");
  root.AddComponent<Recorder>();
  GameObject& a = Make("A", &root);
  a.AddComponent<Recorder>();
  GameObject& b = Make("B", &a);
  b.AddComponent<Recorder>();
  GameObject& off = Make("Off", &root);
  off.AddComponent<Recorder>();
  // Off is inactive by its own flag, so switching the root off and on below must neither disable
  // it again nor wake it.
  off.SetActive(false);
  // Drops the lines from the setup, so the next comparison sees only what SetActive causes.
  Take();

  root.SetActive(false);
  EXPECT_EQ(Take(), (Lines{"Root.OnDisable", "A.OnDisable", "B.OnDisable"}));
  EXPECT_FALSE(b.activeInHierarchy());
  // Switching an ancestor off changes only the effective state; B keeps its own flag, which is why
  // it comes back with the root.
  EXPECT_TRUE(b.activeSelf());

  root.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"Root.OnEnable", "A.OnEnable", "B.OnEnable"}));
  EXPECT_FALSE(off.activeInHierarchy());

  // Moving under an inactive parent is a deactivation too.
  b.transform().SetParent(&off.transform());
  EXPECT_EQ(Take(), (Lines{"B.OnDisable"}));
}

TEST_F(Lifecycle, SetEnabledCallsOnEnableAndOnDisableOnlyOnActiveObjects) {
  Recorder& r = MakeRecorder("R");
  Take();
  r.SetEnabled(false);
  // The second call changes nothing and so must not log a second OnDisable.
  r.SetEnabled(false);
  EXPECT_EQ(Take(), (Lines{"R.OnDisable"}));
  Frames();
  EXPECT_EQ(Take(), Lines{}) << "a disabled behaviour is neither started nor updated";

  r.gameObject().SetActive(false);
  // Enabling on an inactive object only sets the flag. The OnEnable is owed until the object is
  // activated two lines down.
  r.SetEnabled(true);
  EXPECT_EQ(Take(), Lines{});
  r.gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Lines{"R.OnEnable"}));
  EXPECT_TRUE(r.isActiveAndEnabled());
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
  Recorder& r = MakeRecorder("R");
  Take();
  Frames();
  EXPECT_EQ(Take(), (Lines{"R.Start", "R.Update", "R.LateUpdate"}));
  r.SetEnabled(false);
  r.SetEnabled(true);
  r.gameObject().SetActive(false);
  r.gameObject().SetActive(true);
  // The toggles above log their own OnDisable and OnEnable lines, which are dropped here; the
  // frame that follows must not contain another Start.
  Take();
  Frames();
  EXPECT_EQ(Take(), (Lines{"R.Update", "R.LateUpdate"}));
}

// A behaviour switched on during another's Update, whether it comes before or after it in the
// update order, starts and updates from the next frame.
TEST_F(Lifecycle, BehaviourEnabledDuringAnUpdateStartsNextFrame) {
  // Early is created first and so updates first. The two rounds make the target come after the
  // switcher and then before it, because an update loop could wrongly reach a target that is still
  // ahead of it.
  for (bool laterBehaviour : {true, false}) {
    SCOPED_TRACE(laterBehaviour ? "enabled one comes later" : "enabled one comes earlier");
    Recorder* early = &MakeRecorder("Early");
    Recorder* late = &MakeRecorder("Late");
    Recorder& switcher = laterBehaviour ? *early : *late;
    Recorder& target = laterBehaviour ? *late : *early;
    target.SetEnabled(false);
    Recorder* t = &target;
    switcher.onNextUpdate = [t](Recorder&) { t->SetEnabled(true); };
    const std::string s = switcher.gameObject().name(), n = target.gameObject().name();
    Take();
    Frames();
    // OnEnable runs at once, inside the switcher's Update, but the target gets no Start, Update or
    // LateUpdate in this frame, not even when its turn is still to come.
    EXPECT_EQ(Take(), (Lines{s + ".Start", s + ".Update", n + ".OnEnable", s + ".LateUpdate"}));
    Frames();
    // Start comes before any Update of the frame; then both phases go in creation order. With the
    // later one enabled: Late.Start, Early.Update, Late.Update, Early.LateUpdate, Late.LateUpdate.
    const Lines both = laterBehaviour ? Lines{n + ".Start", s + ".Update", n + ".Update",
                                              s + ".LateUpdate", n + ".LateUpdate"}
                                      : Lines{n + ".Start", n + ".Update", s + ".Update",
                                              n + ".LateUpdate", s + ".LateUpdate"};
    EXPECT_EQ(Take(), both);
    // Removed at once so that their calls do not mix into the lines of the second round; the Take
    // below discards the teardown.
    world.DestroyImmediate(early->gameObject());
    world.DestroyImmediate(late->gameObject());
    Take();
  }
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  Recorder& host = MakeRecorder("Host");
  host.onNextUpdate = [](Recorder& self) { self.gameObject().AddComponent<LateOnly>(); };
  Take();
  Frames();
  EXPECT_EQ(Take(), (Lines{"Host.Start", "Host.Update", "Host.LateUpdate"}));
  Frames();
  // The second "Host.LateUpdate" comes from the LateOnly, which logs under the name of its object.
  // In the frame before, it was already present when LateUpdate ran but was passed over.
  EXPECT_EQ(Take(), (Lines{"Host.Update", "Host.LateUpdate", "Host.LateUpdate"}));
}

TEST_F(Lifecycle, UpdateAndLateUpdateFollowCreationOrderNotHierarchy) {
  GameObject& c = Make("C");
  c.AddComponent<Recorder>();
  GameObject& a = Make("A");
  a.AddComponent<Recorder>();
  GameObject& b = Make("B");
  b.AddComponent<Recorder>();
  // The hierarchy is now B, then C, then A, while the components were created on C, A and B. The
  // two orders differ, so the test can tell which one is used.
  c.transform().SetParent(&b.transform());
  a.transform().SetParent(&c.transform());
  c.AddComponent<SubRecorder>();  // created last, so updated last although on C
  Frames();
  Take();
  Frames();
  EXPECT_EQ(Take(), (Lines{"C.Update", "A.Update", "B.Update", "C.Update", "C.LateUpdate",
                           "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

// Pools switch the same behaviours off and on all the time: whenever and however often that
// happens, the ones on run in creation order, and one switched on during a walk joins the next.
TEST_F(Lifecycle, BehavioursSwitchedOffAndOnKeepCreationOrder) {
  std::vector<Recorder*> r;
  for (const char* name : {"A", "B", "C", "D"}) r.push_back(&MakeRecorder(name));
  Frames();
  Take();
  const Lines updates{"A.Update", "B.Update", "C.Update", "D.Update"};
  auto updatesOf = [](const Lines& lines) {
    Lines out;
    for (const std::string& l : lines)
      if (l.ends_with(".Update")) out.push_back(l);
    return out;
  };

  // Between frames, again and again, the first and the last.
  for (int i = 0; i < 3; ++i) {
    r[0]->SetEnabled(false);
    r[3]->gameObject().SetActive(false);
    r[3]->gameObject().SetActive(true);
    r[0]->SetEnabled(true);
  }
  Frames();
  EXPECT_EQ(updatesOf(Take()), updates);

  // Most of them off for a frame (their slots are dropped), then all on again.
  for (int i = 1; i < 4; ++i) r[i]->SetEnabled(false);
  Frames();
  EXPECT_EQ(updatesOf(Take()), (Lines{"A.Update"}));
  for (int i = 3; i >= 1; --i) r[i]->SetEnabled(true);
  Frames();
  EXPECT_EQ(updatesOf(Take()), updates);

  // During a walk: D switches B off and on (B has run: it waits for the next frame), A switches
  // C off and on (C has not run yet: it waits too).
  r[3]->onNextUpdate = [&](Recorder&) {
    r[1]->SetEnabled(false);
    r[1]->SetEnabled(true);
  };
  r[0]->onNextUpdate = [&](Recorder&) {
    r[2]->SetEnabled(false);
    r[2]->SetEnabled(true);
  };
  Frames();
  EXPECT_EQ(updatesOf(Take()), (Lines{"A.Update", "B.Update", "D.Update"}));
  Frames();
  EXPECT_EQ(updatesOf(Take()), updates);
}

// The flags belong to the type, not to an instance, so the table needs no objects. Quiet and
// Marker show that a type may have none of these hooks.
TEST_F(Lifecycle, OnlyClassesThatOverrideAHookAreListedForIt) {
  struct Case {
    const ComponentType& type;
    bool update, lateUpdate, focus;
  };
  ComponentRegistry& r = ComponentRegistry::Instance();
  const Case cases[] = {
      {r.Get<Quiet>(), false, false, false},    {r.Get<Recorder>(), true, true, true},
      {r.Get<SubRecorder>(), true, true, true}, {r.Get<LateOnly>(), false, true, false},
      {r.Get<Marker>(), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type.name()));
    EXPECT_EQ(c.type.Has(kHasUpdate), c.update);
    EXPECT_EQ(c.type.Has(kHasLateUpdate), c.lateUpdate);
    EXPECT_EQ(c.type.Has(kHasFocus), c.focus);
  }
}

class Impostor : public Behaviour {};

// A plain TEST has no fixture, so it registers the core components itself; otherwise the name
// "Recorder" might still be free. The DeathTest suffix makes googletest run this suite ahead of
// the others.
TEST(ComponentRegistryDeathTest, OneNameForTwoTypesStopsWithAMessageThatSaysWhat) {
  RegisterCoreTestComponents();
  // The statement runs in a child process, so the registry here is left unchanged. The extra
  // parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_DEATH((ComponentRegistry::Instance().Register<Impostor, Behaviour>("Recorder")),
               "\"Recorder\" is registered for two C\\+\\+ types");
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenRefsReadEmpty) {
  Recorder& killer = MakeRecorder("Killer");
  GameObject& parent = Make("Parent");
  parent.AddComponent<Recorder>();
  GameObject& child = Make("Child", &parent);
  child.AddComponent<Recorder>();
  GameObject& late = Make("Late");
  late.AddComponent<Recorder>();
  const Ref<GameObject> parentRef(parent);
  const Ref<Recorder> childRef(child.GetComponent<Recorder>());
  const Ref<Recorder> lateRef(late.GetComponent<Recorder>());
  // Starts false, so the check below also fails if the LateUpdate hook never runs.
  bool refsDuringFrame = false;
  killer.onNextUpdate = [&](Recorder&) {
    world.Destroy(parent);
    // Attached after the call: it goes with its new parent all the same.
    late.transform().SetParent(&parent.transform(), false);
  };
  // Runs after the Update that called Destroy but within the same frame, the last moment at which
  // all three references must still read as set.
  killer.onLateUpdate = [&](Recorder&) { refsDuringFrame = parentRef && childRef && lateRef; };
  Frames();
  EXPECT_TRUE(refsDuringFrame) << "a destroyed object stays readable until the end of the frame";
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(lateRef);
  EXPECT_EQ(world.Find("Child"), nullptr);
  EXPECT_EQ(world.Find("Late"), nullptr);
}

TEST_F(Lifecycle, DestroyedBehaviourIsNotCalledAgainAndTearsDownInOrder) {
  Recorder& killer = MakeRecorder("Killer");
  GameObject& parent = Make("Parent");
  parent.AddComponent<Recorder>();
  Make("Child", &parent).AddComponent<Recorder>();
  Recorder& lone = MakeRecorder("Lone");
  // Gets the Start calls out of the way, so the frame under test holds only updates and teardown.
  Frames();
  killer.onNextUpdate = [&](Recorder&) {
    world.Destroy(parent);
    world.Destroy(lone);
  };
  Take();
  Frames();
  // Parent, Child and Lone come after Killer yet get no Update in this frame. At its end the
  // single component goes first, although it was destroyed second. Then the subtree is disabled
  // from the parent down and destroyed from the child up.
  EXPECT_EQ(Take(),
            (Lines{"Killer.Update", "Killer.LateUpdate", "Lone.OnDisable", "Lone.OnDestroy",
                   "Parent.OnDisable", "Child.OnDisable", "Child.OnDestroy", "Parent.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyImmediateTearsDownAtOnceAndIsSafeDuringAWalk) {
  GameObject& g = Make("G");
  g.AddComponent<Recorder>();
  const Ref<GameObject> ref(g);
  const std::size_t live = world.objects().LiveCount();
  Take();
  world.DestroyImmediate(g);
  EXPECT_EQ(Take(), (Lines{"G.OnDisable", "G.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.objects().LiveCount(), live - 2);  // the object and its component

  Recorder& killer = MakeRecorder("Killer");
  Recorder& victim = MakeRecorder("Victim");
  Frames();
  // Victim is next in the running update pass when its object is freed. The pass has to skip it
  // and carry on, so Killer still gets its LateUpdate.
  killer.onNextUpdate = [&](Recorder&) { world.DestroyImmediate(victim.gameObject()); };
  Take();
  Frames();
  EXPECT_EQ(Take(),
            (Lines{"Killer.Update", "Victim.OnDisable", "Victim.OnDestroy", "Killer.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedBeforeItsFirstFrameIsNeverStarted) {
  Recorder& r = MakeRecorder("Brief");
  world.Destroy(r.gameObject());
  // Taken after Destroy but before the frame, so it drops Awake and OnEnable and leaves the
  // deferred teardown to be checked.
  Take();
  Frames();
  EXPECT_EQ(Take(), (Lines{"Brief.OnDisable", "Brief.OnDestroy"}));
}

// The object was switched off before it got components, so neither of them ever woke. Without an
// Awake there is nothing to tear down, and no line is logged at all.
TEST_F(Lifecycle, OnDestroyOnlyForComponentsWhoseAwakeRan) {
  GameObject& sleeper = Make("Sleeper");
  sleeper.SetActive(false);
  sleeper.AddComponent<Recorder>();
  sleeper.AddComponent<Marker>();
  world.Destroy(sleeper);
  Frames();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Lifecycle, FocusAndPauseReachStartedBehavioursOfActiveObjects) {
  MakeRecorder("On");
  Recorder& off = MakeRecorder("Off");
  // Disabled before the first frame, so it is never started, whereas Off is started by the frame
  // below and only then deactivated. Both must miss the notifications.
  MakeRecorder("Disabled").SetEnabled(false);
  Make("Quiet").AddComponent<Quiet>();
  Frames();
  off.gameObject().SetActive(false);
  Take();
  world.SetApplicationFocus(false);
  world.SetApplicationPause(true);
  world.SetApplicationPause(false);
  world.SetApplicationFocus(true);
  EXPECT_EQ(Take(),
            (Lines{"On.Focus(false)", "On.Pause(true)", "On.Pause(false)", "On.Focus(true)"}));
}

}  // namespace
}  // namespace lc::test
