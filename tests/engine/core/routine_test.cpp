// Routines: where their steps run, each kind of wait, and every way they stop.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace lc::test {
namespace {

// Returns straight after the last note without another wait, so Steps(self, 1) never suspends and
// Steps(self, 3) spans two further frames.
Routine Steps(Behaviour* self, int steps) {
  for (int i = 1;; ++i) {
    Note(*self, "step" + std::to_string(i));
    if (i == steps) co_return;
    co_await WaitNextFrame();
  }
}

// Counts resumes, not the first step: the counter is still 0 when StartRoutine returns. The
// routine keeps the pointer, so the int must outlive it.
Routine Forever(int* resumes) {
  for (;;) {
    co_await WaitNextFrame();
    ++*resumes;
  }
}

// Frame number (counted from the routine's start) at which the wait ended, via `*endedAt`.
Routine TimedWait(bool real, float seconds, std::int64_t* endedAt) {
  if (real) {
    co_await WaitRealSeconds(seconds);
  } else {
    co_await WaitSeconds(seconds);
  }
  *endedAt = Time::frameCount();
}

// The conditions read the flag through its pointer at each check, so a test can change it between
// frames. The flag must live as long as the routine waits.
Routine UntilFlag(Behaviour* self, const bool* flag, bool until) {
  if (until) {
    co_await WaitUntil([flag] { return *flag; });
  } else {
    co_await WaitWhile([flag] { return *flag; });
  }
  Note(*self, "resumed");
}

// The note after SetActive(false) shows that the running step is not cut short. The second wait is
// where the routine is lost, so "never" must not reach the journal.
Routine DeactivatesItself(Behaviour* self) {
  co_await WaitNextFrame();
  self->gameObject().SetActive(false);
  Note(*self, "rest of the step");
  co_await WaitNextFrame();
  Note(*self, "never");
}

// Remembers how many coroutine frames were in use before the test, so that tests can compare
// against that count at the end and notice a routine whose frame was not given back.
class Routines : public CoreTest {
 protected:
  Routines() : framesBefore(RoutineFramesInUse()) {}
  std::size_t framesBefore;
};

TEST_F(Routines, FirstStepRunsInsideTheStartingCallAndTheNextOneNextFrame) {
  Recorder& r = MakeRecorder("R");
  // The first frame brings Awake, OnEnable and Start. Taking the journal afterwards drops those
  // lines, so later expectations hold only the routine's steps and the per-frame calls.
  Frames();
  Take();
  EXPECT_TRUE(r.StartRoutine(Steps(&r, 3)).IsValid());
  EXPECT_EQ(Take(), (Lines{"R.step1"}));
  Frames();
  EXPECT_EQ(Take(), (Lines{"R.Update", "R.step2", "R.LateUpdate"}));
  // Step 3 ends the routine in the first of these frames, so the second shows only Update and
  // LateUpdate.
  Frames(2);
  EXPECT_EQ(Take(), (Lines{"R.Update", "R.step3", "R.LateUpdate", "R.Update", "R.LateUpdate"}));
  EXPECT_EQ(RoutineFramesInUse(), framesBefore);
}

// The routine stage comes after Update: one started in an Update must still wait a frame.
TEST_F(Routines, WaitNextFrameStartedDuringUpdateDoesNotResumeInTheSameFrame) {
  Recorder& r = MakeRecorder("R");
  r.onNextUpdate = [](Recorder& self) { self.StartRoutine(Steps(&self, 2)); };
  Frames();
  EXPECT_EQ(Take(),
            (Lines{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.step1", "R.LateUpdate"}));
  Frames();
  EXPECT_EQ(Take(), (Lines{"R.Update", "R.step2", "R.LateUpdate"}));
}

TEST_F(Routines, FinishedInItsFirstStepIsNotAdopted) {
  Recorder& r = MakeRecorder("R");
  // The routine is over before StartRoutine returns, so there is nothing left to stop or resume.
  // The caller gets an invalid id and the coroutine frame is already released.
  EXPECT_FALSE(r.StartRoutine(Steps(&r, 1)).IsValid());
  EXPECT_EQ(RoutineFramesInUse(), framesBefore);
}

TEST_F(Routines, StartingOnAnInactiveOrDestroyedObjectIsRefused) {
  Recorder& r = MakeRecorder("R");
  r.gameObject().SetActive(false);
  // Taken before the refused start, so that Since(mark) holds only what was logged from here on.
  const std::uint64_t mark = log::NextIndex();
  EXPECT_FALSE(r.StartRoutine(Steps(&r, 2)).IsValid());
  ASSERT_FALSE(log::Since(mark).empty());
  EXPECT_NE(log::Since(mark).back().text.find("/R"), std::string::npos) << "a warning names it";

  Recorder& doomed = MakeRecorder("Doomed");
  // No frame runs between Destroy and the next call, so the component can still be asked to start
  // a routine. The pending destruction alone must be enough to refuse it.
  world.Destroy(doomed.gameObject());
  EXPECT_FALSE(doomed.StartRoutine(Steps(&doomed, 2)).IsValid());
  EXPECT_EQ(RoutineFramesInUse(), framesBefore);
}

// With frames of 0.25 s every wait ends on an exact frame.
TEST_F(Routines, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  struct Case {
    bool real;
    float scale;
    std::int64_t frames;  // after which the one-second wait is over; -1: not within 100
  };
  // At scale 0.5 a frame of 0.25 s adds 0.125 s of scaled time, so one second takes 8 frames; at
  // scale 2 it takes 2. At scale 0 scaled time stands still and the wait never ends, while the
  // real wait still takes 4. These steps are exact in binary, so no rounding adds a frame.
  const Case cases[] = {
      {false, 1.0f, 4}, {false, 0.5f, 8}, {false, 0.0f, -1}, {false, 2.0f, 2},
      {true, 1.0f, 4},  {true, 0.5f, 4},  {true, 0.0f, 4},
  };
  Recorder& r = MakeRecorder("R");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.real ? "real" : "scaled") + " seconds at scale " +
                 std::to_string(c.scale));
    world.SetTimeScale(c.scale);
    std::int64_t endedAt = -1;
    const std::int64_t start = Time::frameCount();
    r.StartRoutine(TimedWait(c.real, 1.0f, &endedAt));
    for (int i = 0; i < 100 && endedAt < 0; ++i) Frames(1, 0.25f);
    EXPECT_EQ(endedAt < 0 ? -1 : endedAt - start, c.frames);
    // At scale 0 the scaled routine is still waiting and holds a pointer to this pass's endedAt.
    // It must be stopped before that variable goes out of scope.
    r.StopAllRoutines();
  }
  EXPECT_EQ(RoutineFramesInUse(), framesBefore);
}

TEST_F(Routines, WaitUntilAndWaitWhileResumeOnTheFirstFrameTheConditionAllows) {
  for (bool until : {true, false}) {
    SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
    Recorder& r = MakeRecorder("R");
    r.SetEnabled(false);  // keep the journal to the routine's own lines
    // Starts at the value that holds the routine back: false for WaitUntil, true for WaitWhile.
    // Setting it to `until` later releases either one.
    bool flag = !until;
    r.StartRoutine(UntilFlag(&r, &flag, until));
    Take();
    Frames(3);
    EXPECT_EQ(Take(), Lines{});
    flag = until;
    EXPECT_EQ(Take(), Lines{}) << "nothing resumes between frames";
    Frames();
    EXPECT_EQ(Take(), (Lines{"R.resumed"}));
    world.DestroyImmediate(r.gameObject());
  }
  // A condition that already holds still waits for the next frame.
  Recorder& r = MakeRecorder("Ready");
  r.SetEnabled(false);
  bool flag = true;
  r.StartRoutine(UntilFlag(&r, &flag, true));
  Take();
  Frames();
  EXPECT_EQ(Take(), (Lines{"Ready.resumed"}));
}

TEST_F(Routines, StopWaysEndTheRightRoutines) {
  struct Case {
    const char* what;
    std::function<void(World&, Recorder& owner, RoutineId first)> stop;
    // A count of 3 means the routine ran on in each frame, 0 that it stopped at once. The sibling
    // sits on the same object, so it tells a stop of one component from a stop of the whole
    // object.
    int firstResumes, secondResumes, siblingResumes;  // over the three frames after the stop
  };
  const Case cases[] = {
      {"StopRoutine", [](World&, Recorder& o, RoutineId id) { o.StopRoutine(id); }, 0, 3, 3},
      {"StopAllRoutines", [](World&, Recorder& o, RoutineId) { o.StopAllRoutines(); }, 0, 0, 3},
      {"deactivate", [](World&, Recorder& o, RoutineId) { o.gameObject().SetActive(false); }, 0, 0,
       0},
      {"deactivate the parent",
       [](World&, Recorder& o, RoutineId) {
         o.transform().parent()->gameObject().SetActive(false);
       },
       0, 0, 0},
      {"disable (routines go on)", [](World&, Recorder& o, RoutineId) { o.SetEnabled(false); }, 3,
       3, 3},
      {"destroy the component", [](World& w, Recorder& o, RoutineId) { w.Destroy(o); }, 0, 0, 3},
      {"destroy the object", [](World& w, Recorder& o, RoutineId) { w.Destroy(o.gameObject()); }, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& parent = Make("Parent");
    GameObject& g = Make("G", &parent);
    Recorder& owner = g.AddComponent<Recorder>();
    Recorder& sibling = g.AddComponent<Recorder>();
    // One case destroys the object, so the code after the frames asks this reference whether it
    // still exists instead of using `g`.
    const Ref<GameObject> alive(g);
    int first = 0, second = 0, other = 0;
    const RoutineId id = owner.StartRoutine(Forever(&first));
    owner.StartRoutine(Forever(&second));
    sibling.StartRoutine(Forever(&other));
    c.stop(world, owner, id);
    Frames(3);
    EXPECT_EQ(first, c.firstResumes);
    EXPECT_EQ(second, c.secondResumes);
    EXPECT_EQ(other, c.siblingResumes);
    // Coming back does not bring stopped routines back.
    if (alive && !alive->activeSelf()) {
      alive->SetActive(true);
      Frames();
      EXPECT_EQ(first, 0);
    }
    // Also ends routines that are still running, as in the disable case. They hold pointers to the
    // counters of this pass, and their frames must be back before the final count.
    world.DestroyImmediate(parent);
    Take();
  }
  EXPECT_EQ(RoutineFramesInUse(), framesBefore);
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectFinishesTheStepAndStops) {
  Recorder& r = MakeRecorder("R");
  // Disabling does not stop routines, so this only keeps Update and LateUpdate lines out of the
  // journal.
  r.SetEnabled(false);
  r.StartRoutine(DeactivatesItself(&r));
  Take();
  Frames(3);
  EXPECT_EQ(Take(), (Lines{"R.rest of the step"}));
  // The routine was suspended at its second wait, not finished, yet the scheduler has let go of
  // it. Activating the object again therefore finds nothing to resume.
  EXPECT_EQ(world.routines().Count(), 0u);
  r.gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(RoutineFramesInUse(), framesBefore);
}

// Outside the fixture: this test needs a world of its own to end.
TEST(RoutineTeardown, FramesOfRoutinesLeftRunningGoBackWhenTheWorldEnds) {
  RegisterCoreTestComponents();
  const std::size_t before = RoutineFramesInUse();
  int resumes = 0;
  {
    World world;
    Recorder& r = world.CreateObject("R").AddComponent<Recorder>();
    r.StartRoutine(Forever(&resumes));
    world.Step(kFrame);
    EXPECT_EQ(RoutineFramesInUse(), before + 1);
  }
  EXPECT_EQ(RoutineFramesInUse(), before);
  // One step gave one resume. Ending the world must drop the suspended routine without running it
  // any further, or this would be 2.
  EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace lc::test
