#include "engine/anim/animator_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anim_test_support.h"
#include "engine/data/content.h"
#include "engine/data/object_builder.h"
#include "tests/support/test_folder.h"

namespace lc::testing {
namespace {

struct BadController {
  const char* name;
  const char* json;
  const char* expected;  // a part of the error, after "file.json: "
  // GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
  // as the raw bytes of three pointers.
  friend void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }
};

class ControllerErrorTest : public AnimWorldTest,
                            public ::testing::WithParamInterface<BadController> {};

TEST_P(ControllerErrorTest, NamesTheFileAndThePlace) {
  std::string error;
  auto c = AnimatorController::ParseText(GetParam().json, "bad", "animators/bad.json", error);
  EXPECT_FALSE(c);
  EXPECT_EQ(error.rfind("animators/bad.json:", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// One state and a bool: the smallest layer the bad parts are put into.
#define LAYER(states, transitions)                                                          \
  R"({"parameters": [{"name": "b", "type": "Bool"}, {"name": "f", "type": "Float"}],)"      \
  R"( "layers": [{"name": "Base", "states": [)" states R"(], "transitions": [)" transitions \
  R"(]}]})"
#define IDLE R"({"name": "Idle", "length": 1})"

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerErrorTest,
    ::testing::Values(
        BadController{"NotJson", "{\"layers\": [\n  {\"name\": }",
                      "animators/bad.json:2:12: syntax error"},
        BadController{"NoLayers", R"({"layers": []})",
                      "layers: a controller needs at least one layer"},
        BadController{"UnknownField", R"({"layers": [], "speed": 2})", "unknown field \"speed\""},
        BadController{"ParameterType",
                      R"({"parameters": [{"name": "x", "type": "Vector"}], "layers": []})",
                      "parameters[0].type: unknown type \"Vector\""},
        BadController{
            "ParameterDefault",
            R"({"parameters": [{"name": "x", "type": "Int", "default": 1.5}], "layers": []})",
            "parameters[0].default: expected a whole number"},
        BadController{"MissingLength", LAYER(R"({"name": "Idle"})", ""),
                      "layers[0].states[0]: missing \"length\""},
        BadController{"ZeroLength", LAYER(R"({"name": "Idle", "length": 0})", ""),
                      "layers[0].states[0].length: is 0, must be > 0"},
        BadController{"DuplicateState", LAYER(IDLE "," IDLE, ""),
                      "layers[0].states[1].name: a second state named \"Idle\""},
        BadController{"UnknownBehaviour",
                      LAYER(R"({"name": "Idle", "length": 1, "behaviours": ["Nope"]})", ""),
                      "layers[0].states[0].behaviours[0]: unknown state behaviour \"Nope\""},
        BadController{"UnknownTarget",
                      LAYER(IDLE, R"({"from": "Idle", "to": "Run", "exitTime": 1})"),
                      "layers[0].transitions[0].to: no state named \"Run\""},
        BadController{
            "UnknownParameter",
            LAYER(
                IDLE,
                R"({"from": "Any", "to": "Idle", "conditions": [{"parameter": "q", "mode": "If"}]})"),
            "layers[0].transitions[0].conditions[0].parameter: no parameter named \"q\""},
        BadController{
            "ModeOnWrongType",
            LAYER(
                IDLE,
                R"({"from": "Idle", "to": "Idle", "conditions": [{"parameter": "b", "mode": "Greater", "threshold": 1}]})"),
            "conditions[0].mode: Greater does not apply to parameter \"b\""},
        BadController{
            "EqualsOnFloat",
            LAYER(
                IDLE,
                R"({"from": "Idle", "to": "Idle", "conditions": [{"parameter": "f", "mode": "Equals", "threshold": 1}]})"),
            "Equals does not apply"},
        BadController{
            "MissingThreshold",
            LAYER(
                IDLE,
                R"({"from": "Idle", "to": "Idle", "conditions": [{"parameter": "f", "mode": "Less"}]})"),
            "conditions[0]: missing \"threshold\""},
        BadController{"FiresEveryFrame", LAYER(IDLE, R"({"from": "Idle", "to": "Idle"})"),
                      "layers[0].transitions[0]: a transition needs conditions or an exit time"},
        BadController{
            "DefaultState",
            R"({"layers": [{"name": "Base", "defaultState": "Run", "states": [{"name": "Idle", "length": 1}]}]})",
            "layers[0].defaultState: no state named \"Run\""}),
    [](const auto& info) { return std::string(info.param.name); });
#undef LAYER
#undef IDLE

// Scene data names the controller; the content table loads content/animators/<name>.json.
class ControllerContentTest : public AnimWorldTest {
 protected:
  ControllerContentTest() {
    // An ofstream does not create missing folders, so without this Write would fail without a
    // word.
    std::filesystem::create_directories(root / "animators");
    data::Content::Current().SetRoot(root);
  }
  // The destructor body runs before the members are destroyed, so the table has let go of the
  // folder by the time the folder object ends.
  ~ControllerContentTest() override { data::Content::Current().SetRoot({}); }
  void Write(const char* name, const char* json) {
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // build reads it.
    std::ofstream(root / "animators" / name) << json;
  }
  // Builds {"name": "Button", "components": [{"type": "Animator", "controller": <name>}]}.
  Animator* Build(const char* controller, std::string& error) {
    data::ObjectBuilder builder(world, world.CreateScene("Menu"), "scenes/Menu.json");
    // The brace depth matters: a list of string-keyed pairs becomes an object, and the one further
    // level around it makes components an array with a single entry.
    nlohmann::json d = {{"name", "Button"},
                        {"components", {{{"type", "Animator"}, {"controller", controller}}}}};
    GameObject* go = builder.Build(d, nullptr);
    // Finish is skipped when Build has already failed. Either way the caller gets null and the
    // builder's message; on success error keeps its old content.
    if (!go || !builder.Finish()) {
      error = builder.error();
      return nullptr;
    }
    return go->GetComponent<Animator>();
  }
  // Must stay above root, since members are initialised in declaration order and root is read from
  // folder.
  test::TestFolder folder{"anim-content"};
  const std::filesystem::path root = folder.path();
};

TEST_F(ControllerContentTest, SceneDataBindsTheNamedController) {
  Write("Button.json", R"({"parameters": [{"name": "Normal", "type": "Trigger"}],
                          "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1}]}]})");
  std::string error;
  Animator* a = Build("Button", error);
  ASSERT_TRUE(a) << error;
  ASSERT_TRUE(a->boundController());
  EXPECT_EQ(a->boundController()->name(), "Button");
  a->SetTrigger("Normal");
  // GetBool reads a trigger as well, and no frame has been stepped that could consume it.
  EXPECT_TRUE(a->GetBool("Normal"));
  EXPECT_EQ(State(*a), "Idle");
}

TEST_F(ControllerContentTest, BadOrMissingControllerStopsTheLoadSayingWhere) {
  Write("Broken.json", R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
  std::string error;
  EXPECT_FALSE(Build("Broken", error));
  EXPECT_NE(error.find("scenes/Menu.json"), std::string::npos) << error;
  EXPECT_NE(error.find("Animator.controller"), std::string::npos) << error;
  EXPECT_NE(error.find("Broken.json: layers[0].states[0]: missing \"length\""), std::string::npos)
      << error;

  EXPECT_FALSE(Build("Missing", error));
  EXPECT_NE(error.find("Missing.json: does not exist"), std::string::npos) << error;
  std::string direct;
  EXPECT_FALSE(LoadAnimatorAsset(root, "../animators/Broken", direct));
  EXPECT_NE(direct.find("plain file name"), std::string::npos) << direct;
}

}  // namespace
}  // namespace lc::testing
