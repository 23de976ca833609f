// Loading a scene of 2,000 objects (1,000 roots with a child each, a component on every one)
// from its JSON file: parse, build, resolve, wake.
#include <benchmark/benchmark.h>

#include "engine/core/type_builder.h"
#include "engine/data/content.h"
#include "engine/data/project_file.h"
#include "engine/data/scene_manager.h"

namespace {

// Has a number, a string and an object reference, so the load has to handle plain values as well
// as a link between objects.
class Probe : public lc::Behaviour {
 public:
  float speed = 1;
  std::string label;
  lc::Ref<lc::GameObject> target;
  static void Reflect(lc::TypeBuilder<Probe>& t) {
    t.Field("speed", &Probe::speed);
    t.Field("label", &Probe::label);
    t.Field("target", &Probe::target);
  }
};

// Types, content root and project settings are set up once, outside the timed loop, and must be in
// place before the scene is loaded by name.
void BM_LoadScene2000Objects(benchmark::State& state) {
  lc::ComponentRegistry::Instance().Register<lc::Behaviour, lc::Behaviour>("Behaviour");
  lc::ComponentRegistry::Instance().Register<Probe, lc::Behaviour>("Probe");
  const auto fixtures = std::filesystem::path(LC_FIXTURES_DIR) / "data";
  lc::data::Content::Current().SetRoot(fixtures);
  std::string error;
  lc::data::LoadProjectFile(fixtures / "project.json", lc::ProjectSettings::Current(), error);
  lc::World world;
  lc::data::SceneManager scenes(world);
  for (auto _ : state) {
    if (!scenes.LoadSceneNow("Big", error)) state.SkipWithError(error.c_str());
  }
  // A fixed figure, not a count of what was loaded, so it must be changed along with the fixture
  // scene.
  state.counters["objects"] = 2000;
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
