// The character motor's after-update step for a crowd of 20 animated characters walking among
// cover, as in a match: the cost per character (goal: under 2 µs) and the heap allocations it
// makes (goal: none). A second benchmark gives a whole frame (physics, animators, motors) per
// character for comparison.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "game/core/gameplay_stats.h"
#include "game/core/register_core.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"
#include "game/motor/register_motor.h"

namespace {
// Read before and after the motor updates, so the difference is what they allocated. Relaxed adds
// are enough because only the number matters and no other data is passed through it.
std::atomic<long> g_allocations{0};
}  // namespace

// Replaces the program's global operator new. The standard new[] forwards here, so arrays count
// too, while direct malloc calls do not. A size of 0 asks for one byte, because malloc(0) may
// return null and that would be thrown as bad_alloc.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both delete forms must stay paired with the malloc above. The compiler may pick the sized one.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace lc;

constexpr int kCharacters = 20;
constexpr float kFrame = 1.0f / 60.0f;

class Scene {
 public:
  Scene() {
    log::SetMinimumLevel(log::Level::Warn);
    // These slots must match the layer numbers given to Box below: 9 for the solid cover, 8 for
    // its trigger strip.
    ProjectSettings::Current().layers[8] = "Cover";
    ProjectSettings::Current().layers[9] = "CoverObject";
    RegisterCoreGameComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterMotorComponents();
    Random::InitState(7);
    world_.AddSystem(physics_);
    world_.AddSystem(animation_);
    world_.CreateObject("GameManager").AddComponent<GameplayStats>();
    // One metre thick and centred at -0.5, so its top is at y = 0, where the characters are
    // placed.
    Box(Vec3(0, -0.5f, 0), Vec3(80, 1, 80), 0, false);
    // Ten low covers on a ring, each with its sheltering strip on the inside.
    for (int i = 0; i < 10; ++i) {
      // A tenth of a full turn in radians. The cover reaches from 8.7 to 9.3 m out and the strip
      // from 7.9 to 8.7, so the two just touch.
      const float a = i * 0.6283185f;
      const Vec3 out(std::sin(a), 0, std::cos(a));
      Box(out * 9.0f + kUp * 0.5f, Vec3(3, 1, 0.6f), 9, false, a);
      GameObject& strip = Box(out * 8.3f + kUp * 0.5f, Vec3(3, 1, 0.8f), 8, true, a);
      strip.AddComponent<Cover>().Traversable = true;
    }
    std::string error;
    controller_ = AnimatorController::LoadFile(
        std::string(LC_SOURCE_DIR) + "/content/animators/Character.json", "Character", error);
    for (int i = 0; i < kCharacters; ++i) {
      GameObject& go = world_.CreateObject("Character");
      // Kept inactive until the body, collider, motor, health and weapon are all in place, so
      // activation finds a complete character.
      go.SetActive(false);
      go.SetTag(i == 0 ? "Player" : "Enemy");
      // Rows of five, 2 m apart, inside the ring; the integer division picks the row. For i = 7
      // this gives x = 0, z = -2.
      go.transform().SetPosition(Vec3((i % 5) * 2.0f - 4, 0, (i / 5) * 2.0f - 4));
      go.AddComponent<Rigidbody>();
      go.AddComponent<CapsuleCollider>();
      if (controller_) go.AddComponent<Animator>().SetController(controller_);
      CharacterMotor& motor = go.AddComponent<CharacterMotor>();
      go.AddComponent<CharacterHealth>();
      GameObject& gun = world_.CreateObject("Gun");
      gun.transform().SetParent(&go.transform(), false);
      gun.AddComponent<Gun>();
      WeaponDescription w;
      w.Item.Set(&gun);
      motor.Weapons.push_back(w);
      motor.CurrentWeapon = 1;
      go.SetActive(true);
      motors_.push_back(&motor);
    }
    for (int i = 0; i < 30; ++i) Frame();  // settled, started, animators running
  }

  // Every character walks its own way and looks where it walks, as the controllers make it.
  void Inputs() {
    ++tick_;
    for (std::size_t i = 0; i < motors_.size(); ++i) {
      // Headings lie one radian apart and turn 0.01 radian per tick: character 3 at tick 100 faces
      // 4 radians.
      const float a = 0.01f * static_cast<float>(tick_) + static_cast<float>(i);
      const Vec3 direction(std::sin(a), 0, std::cos(a));
      CharacterMotor& m = *motors_[i];
      m.InputMovement({direction, 1});
      m.SetLookTarget(m.transform().position() + direction * 100.0f);
      m.SetFireTarget(m.transform().position() + direction * 100.0f);
      // Characters 0, 3, 6 and so on up to 18 zoom, seven of the twenty, the player among them.
      if (i % 3 == 0) m.InputZoom();
    }
  }
  void Frame() {
    Inputs();
    world_.Step(kFrame);
  }
  // Calls the motors directly rather than through the world's step, which keeps physics and
  // animators out of the measured time.
  void MotorUpdates() {
    for (CharacterMotor* m : motors_) m->LateUpdate();
  }

 private:
  // Takes yaw in radians and converts it to degrees for AngleAxis. No Rigidbody is added, so the
  // box is static.
  GameObject& Box(const Vec3& centre, const Vec3& size, int layer, bool trigger, float yaw = 0) {
    GameObject& go = world_.CreateObject("Box");
    go.transform().SetPosition(centre);
    go.transform().SetRotation(AngleAxis(yaw * 57.29578f, kUp));
    go.SetLayer(layer);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return go;
  }

  World world_;
  PhysicsWorld physics_;
  AnimationSystem animation_;
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<CharacterMotor*> motors_;
  long tick_ = 0;
};

void BM_MotorUpdate(benchmark::State& state) {
  Scene scene;
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.Frame();  // moves the scene on, so the motors see fresh positions
    // The inputs given inside Frame went into its step, so the measured update gets new ones. The
    // tick therefore advances by two per iteration.
    scene.Inputs();
    // Read after the scene has moved on, so allocations made by the frame and the inputs are left
    // out.
    const long before = g_allocations.load();
    state.ResumeTiming();
    scene.MotorUpdates();
    allocations += g_allocations.load() - before;
  }
  // The inverted rate is time per character: an iteration of 40 µs shows as 2 µs.
  state.counters["per_character"] = benchmark::Counter(
      kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Averaged over iterations, so this is the count for one pass over all twenty motors, not for
  // one character.
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MotorUpdate)->Unit(benchmark::kMicrosecond);

// Setting the inputs is inside the timed part here, unlike in BM_MotorUpdate.
void BM_WholeFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Frame();
  state.counters["per_character"] = benchmark::Counter(
      kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
