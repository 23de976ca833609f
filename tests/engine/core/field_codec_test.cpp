// Designer fields of every kind: read from JSON, written back, and refused with a message that
// names what was expected.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

#include "core_test_support.h"
#include "engine/core/field_codec.h"

namespace lc {

enum class Difficulty { Easy, Normal, Hard };
template <>
struct EnumNames<Difficulty> {
  // Indexed by the enumerator's value, so the order must follow the enum: HARD at index 2 is
  // Difficulty::Hard. The spelling differs from the enumerators, which shows that JSON uses these
  // texts.
  static constexpr std::array<std::string_view, 3> names{"EASY", "NORMAL", "HARD"};
};

}  // namespace lc

namespace lc::test {
namespace {

// A record nested in a component's field. Keys may be left out when reading, as the entries of
// laterWaves in kGood do.
struct Wave {
  int count = 0;
  float delay = 0;
  static void Fields(RecordFields<Wave>& f) {
    f.Field("count", &Wave::count);
    f.Field("delay", &Wave::delay);
  }
};

class Tuning : public Behaviour {
 public:
  bool armed = false;
  int count = 0;
  std::uint8_t small = 0;
  float speed = 0;
  std::string label;
  // Starts with a text so that reading null visibly clears it.
  std::optional<std::string> nextScene{"unset"};
  Vec3 offset{0};
  Quat facing{1, 0, 0, 0};
  Difficulty difficulty = Difficulty::Easy;
  std::vector<int> waves;
  // JSON object keys are texts, so the codec has to turn "-2" into the int key -2 and refuse
  // "one".
  std::map<int, std::array<float, 5>> table;
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  Wave firstWave;
  std::vector<Wave> laterWaves;

  // These names are the JSON keys used by kGood and by the refused cases. A field added here but
  // not to kGood would go through the write test with its default value only.
  static void Reflect(TypeBuilder<Tuning>& t) {
    t.Field("armed", &Tuning::armed)
        .Field("count", &Tuning::count)
        .Field("small", &Tuning::small)
        .Field("speed", &Tuning::speed, "metres per second")
        .Field("label", &Tuning::label)
        .Field("nextScene", &Tuning::nextScene)
        .Field("offset", &Tuning::offset)
        .Field("facing", &Tuning::facing)
        .Field("difficulty", &Tuning::difficulty)
        .Field("waves", &Tuning::waves)
        .Field("table", &Tuning::table)
        .Field("target", &Tuning::target)
        .Field("recorder", &Tuning::recorder)
        .Field("firstWave", &Tuning::firstWave)
        .Field("laterWaves", &Tuning::laterWaves);
  }
};

// Resolves object paths at once against the world, as a loader does once a file is built.
class ImmediateContext final : public FieldReadContext, public FieldWriteContext {
 public:
  explicit ImmediateContext(World& w) : world_(w) {}
  void ResolveObject(std::string_view path,
                     std::function<bool(GameObject&, std::string&)> assign) override {
    GameObject* g = world_.FindByPath(path);
    if (!g) {
      errors.push_back("no object at " + std::string(path));
      return;
    }
    std::string e;
    // Either failure, no such object or an object that assign refuses, lands in errors and not in
    // the result of this call. That is why Read looks there as well.
    if (!assign(*g, e)) errors.push_back(e);
  }
  std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                         std::string& error) override {
    // Makes a read that asks for an asset fail; Tuning has no asset field.
    error = "no assets here";
    return nullptr;
  }
  std::string PathOf(const GameObject& object) override { return object.Path(); }
  std::vector<std::string> errors;  // from deferred object references

 private:
  World& world_;
};

class FieldCodecs : public CoreTest {
 protected:
  // Members are initialised in the order they are declared, so Tuning is registered before a
  // component of that type is added.
  FieldCodecs()
      : type(ComponentRegistry::Instance().Register<Tuning, Behaviour>("Tuning")),
        tuning(Make("Tuned").AddComponent<Tuning>()),
        context(world) {
    // Level is made first, as the argument, and Door goes under it, which gives /Level/Door/Guard.
    // Only Guard gets a Recorder, so a recorder reference to Door has to be refused.
    GameObject& door = Make("Door", &Make("Level"));
    Make("Guard", &door).AddComponent<Recorder>();
  }
  // Reads one field; the error text, or "" when it was read.
  std::string Read(Tuning& into, std::string_view field, const Json& value) {
    const FieldInfo* f = type.FindField(field);
    if (!f) return "no field " + std::string(field);
    std::string error;
    // An empty text means success to the callers, so a refusal without a message is given one.
    if (!f->read(into, value, context, error)) return error.empty() ? "(empty error)" : error;
    // Reports the oldest unresolved reference, even one left by an earlier call; a test that
    // provokes such errors must clear the list between reads.
    if (!context.errors.empty()) return context.errors.front();
    return "";
  }
  const ComponentType& type;
  Tuning& tuning;
  ImmediateContext context;
};

// Each value differs from Tuning's default, so a read that did nothing would be noticed. 200 fits
// the unsigned small field but would not fit a signed 8-bit one. Fractions such as 2.5 and 5.5 are
// exact in binary, which lets many of the checks compare with plain equality.
const Json kGood = Json::parse(R"({
  "armed": true, "count": -12, "small": 200, "speed": 2.5, "label": "Bar",
  "nextScene": null, "offset": [1, 2.5, -3], "facing": [0, 90, 0],
  "difficulty": "HARD", "waves": [3, 5, 8],
  "table": {"1": [0, 1, 2, 3, 4], "-2": [5, 5, 5, 5, 5.5]},
  "target": "/Level/Door", "recorder": "/Level/Door/Guard",
  "firstWave": {"count": 4, "delay": 0.5},
  "laterWaves": [{"count": 6}, {"delay": 2}]
})");

TEST_F(FieldCodecs, EveryKindReadsFromJson) {
  for (auto it = kGood.begin(); it != kGood.end(); ++it)
    ASSERT_EQ(Read(tuning, it.key(), it.value()), "") << it.key();
  EXPECT_TRUE(tuning.armed);
  EXPECT_EQ(tuning.count, -12);
  EXPECT_EQ(tuning.small, 200);
  EXPECT_FLOAT_EQ(tuning.speed, 2.5f);
  EXPECT_EQ(tuning.label, "Bar");
  EXPECT_EQ(tuning.nextScene, std::nullopt);
  EXPECT_EQ(tuning.offset, Vec3(1, 2.5f, -3));
  // The JSON gives angles in degrees while the field holds a quaternion. Turning a known direction
  // tests the rotation itself: 90 about the vertical axis takes forward to right, give or take
  // rounding.
  EXPECT_NEAR(glm::length(tuning.facing * kForward - kRight), 0, 1e-5f);
  EXPECT_EQ(tuning.difficulty, Difficulty::Hard);
  EXPECT_EQ(tuning.waves, (std::vector<int>{3, 5, 8}));
  ASSERT_EQ(tuning.table.size(), 2u);
  EXPECT_EQ(tuning.table.at(-2)[4], 5.5f);
  EXPECT_EQ(tuning.table.at(1)[3], 3.0f);
  EXPECT_EQ(tuning.target.Get(), world.FindByPath("/Level/Door"));
  EXPECT_EQ(tuning.recorder.Get(), world.FindByPath("/Level/Door/Guard")->GetComponent<Recorder>());
  EXPECT_EQ(tuning.firstWave.count, 4);
  EXPECT_EQ(tuning.firstWave.delay, 0.5f);
  ASSERT_EQ(tuning.laterWaves.size(), 2u);
  EXPECT_EQ(tuning.laterWaves[0].count, 6);
  EXPECT_EQ(tuning.laterWaves[1].delay, 2.0f);

  // Other accepted spellings: an enum by number, a whole number written as 3.0, text for
  // the optional text, and null references.
  const std::pair<const char*, Json> more[] = {
      {"difficulty", 1}, {"count", 3.0}, {"nextScene", "Menu"}, {"target", nullptr}};
  for (const auto& [field, value] : more) ASSERT_EQ(Read(tuning, field, value), "") << field;
  EXPECT_EQ(tuning.difficulty, Difficulty::Normal);
  EXPECT_EQ(tuning.count, 3);
  EXPECT_EQ(tuning.nextScene, "Menu");
  // The loop over kGood had pointed target at Door, so null must clear a reference that was set.
  EXPECT_FALSE(tuning.target);
}

TEST_F(FieldCodecs, WrittenValuesReadBackTheSame) {
  for (auto it = kGood.begin(); it != kGood.end(); ++it)
    ASSERT_EQ(Read(tuning, it.key(), it.value()), "");
  // A fresh component with default values, so whatever matches afterwards came through the written
  // JSON.
  Tuning& copy = Make("Copy").AddComponent<Tuning>();
  for (const FieldInfo* f : type.fields()) {
    SCOPED_TRACE(f->name);
    const Json written = f->write(tuning, context);
    ASSERT_EQ(Read(copy, f->name, written), "") << written.dump();
    // Comparing the JSON of both objects lets one loop serve all field kinds, without knowing
    // their C++ types.
    const Json again = f->write(copy, context);
    // Angles pass through a quaternion and back, which rounds them, so they are compared within a
    // tolerance.
    if (f->name == "facing") {
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(again[i].get<float>(), written[i].get<float>(), 1e-3f);
    } else {
      EXPECT_EQ(again, written);
    }
  }
  // Reading accepts a number or a name, but writing gives the name.
  EXPECT_EQ(type.FindField("difficulty")->write(tuning, context), "HARD");
}

TEST_F(FieldCodecs, WrongValuesAreRefusedWithTheExpectedKind) {
  struct Case {
    const char* field;
    const char* json;
    const char* message;  // a part of the error
  };
  // Numbers sit just past a limit or far beyond it: 256 and -1 miss the 0 to 255 of an 8-bit
  // field, and 3000000000 exceeds the 2147483647 of a 32-bit int. 1e30 has no fraction, so it is
  // refused for its size, unlike 2.5, which is refused for its kind. "Hard" is the enumerator's
  // spelling, not the listed HARD. Nested faults carry their path from the outside in, with items
  // counted from 0: "item 1: delay:" is the second wave.
  const Case cases[] = {
      {"armed", "1", "expected true or false, found a whole number"},
      {"count", "2.5", "expected a whole number, found a number"},
      {"count", "\"3\"", "expected a whole number, found a text"},
      {"count", "3000000000", "out of range"},
      {"small", "256", "out of range"},
      {"small", "-1", "out of range"},
      {"count", "1e30", "out of range"},
      {"speed", "\"fast\"", "expected a number, found a text"},
      {"speed", "null", "expected a number, found null"},
      {"label", "5", "expected a text, found a whole number"},
      {"nextScene", "false", "expected a text or null, found a boolean"},
      {"offset", "[1, 2]", "expected a list of 3 numbers, found a list of 2"},
      {"offset", "{\"x\": 1}", "expected a list of 3 numbers, found an object"},
      {"offset", "[1, \"2\", 3]", "item 1 is a text, not a number"},
      {"facing", "90", "expected a list of 3 numbers, found a whole number"},
      {"difficulty", "true", "expected an enum name or number, found a boolean"},
      {"difficulty", "\"Hard\"", "unknown value \"Hard\""},
      {"difficulty", "7", "out of range"},
      {"difficulty", "-1", "out of range"},
      {"waves", "{}", "expected a list, found an object"},
      {"waves", "[1, \"x\"]", "item 1: expected a whole number, found a text"},
      {"table", "[]", "expected an object, found a list"},
      {"table", "{\"one\": [0, 0, 0, 0, 0]}", "key \"one\" is not a whole number"},
      {"table", "{\"1\": [0, 0]}", "1: expected a list of 5 items, found a list of 2"},
      {"table", "{\"1\": [0, 0, 0, 0, \"x\"]}", "1: item 4: expected a number, found a text"},
      {"target", "3", "expected an object path or null, found a whole number"},
      {"target", "\"/Level/Window\"", "no object at /Level/Window"},
      {"recorder", "\"/Level/Door\"",
       "the object /Level/Door has no component of the field's type"},
      {"firstWave", "3", "expected an object, found a whole number"},
      {"firstWave", "{\"size\": 3}", "unknown field \"size\""},
      {"firstWave", "{\"count\": \"many\"}", "count: expected a whole number, found a text"},
      {"laterWaves", "[{}, {\"delay\": []}]", "item 1: delay: expected a number, found a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.json);
    // Without this, the error left by the /Level/Window case would be returned for the cases after
    // it.
    context.errors.clear();
    const std::string error = Read(tuning, c.field, Json::parse(c.json));
    // Read returns an empty text on success, so a value wrongly accepted fails here too.
    EXPECT_NE(error.find(c.message), std::string::npos) << "error: " << error;
  }
}

}  // namespace
}  // namespace lc::test
