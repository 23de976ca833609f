/*
 * Builds game objects from JSON text and checks which material their MeshRenderer ends up with.
 * Named materials come from the fixture content folder, inline ones from the object's own
 * description. Every case goes through the fixture's Build helpers: one hands back the refusal
 * message for tests of bad data, the other turns a refusal into a test failure.
 */
#include <nlohmann/json.hpp>

#include "engine/data/content.h"
#include "engine/data/object_builder.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/render_test_world.h"

namespace lc {
namespace {

class MaterialTest : public test::RenderWorldTest {
 protected:
  void SetUp() override {
    RenderWorldTest::SetUp();
    // Named materials such as "Neon" are looked up under this root, so it must be set before the
    // first Build.
    data::Content::Current().SetRoot(LC_FIXTURES_DIR "/render");
  }
  // Builds one object from its description; null with `error` set when the data is refused.
  GameObject* Build(const std::string& text, std::string& error) {
    data::ObjectBuilder b(world(), *world().activeScene(), "test.json");
    GameObject* go = b.Build(nlohmann::json::parse(text), nullptr);
    // Finish can still refuse after Build has returned an object, so both results count. The
    // message is copied out while the builder exists.
    if (!go || !b.Finish()) {
      error = b.error();
      return nullptr;
    }
    return go;
  }
  GameObject* Build(const std::string& text) {
    std::string error;
    GameObject* go = Build(text, error);
    // ASSERT_NE needs a void function, so this only records the failure; callers must still check
    // for null before using the result.
    EXPECT_NE(go, nullptr) << error;
    return go;
  }
};

TEST_F(MaterialTest, NamedAndInlineMaterialsAreRead) {
  GameObject* named = Build(R"({"name": "Sign", "components": [
      {"type": "MeshRenderer", "mesh": "Sphere", "material": "Neon"}]})");
  ASSERT_NE(named, nullptr);
  const auto* r = named->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->mesh, PrimitiveMesh::Sphere);
  EXPECT_EQ(r->material.name, "Neon");
  // The expected values here and below repeat the Neon fixture, so the two must change together.
  EXPECT_EQ(r->material.color, Vec4(1, 0.2f, 0.7f, 1));
  EXPECT_EQ(r->material.emission, Vec3(0.5f, 0, 0.3f));
  EXPECT_TRUE(r->material.unlit);
  EXPECT_FALSE(r->material.transparent);

  GameObject* inline_ = Build(R"({"name": "Pane", "components": [
      {"type": "MeshRenderer", "material": {"color": [0, 0, 1, 0.5], "transparent": true}}]})");
  ASSERT_NE(inline_, nullptr);
  const Material& m = inline_->GetComponent<MeshRenderer>()->material;
  EXPECT_EQ(m.color, Vec4(0, 0, 1, 0.5f));
  EXPECT_TRUE(m.transparent);
  EXPECT_EQ(m.emission, Vec3(0));  // unnamed fields keep their defaults
  EXPECT_EQ(inline_->GetComponent<MeshRenderer>()->mesh, PrimitiveMesh::Box);
}

// Bad content is refused with a message that says which file, object and field is wrong.
TEST_F(MaterialTest, BadMaterialsAreRefusedWithWhereAndWhat) {
  // The material is raw JSON, with its own quotes where it is a string; each mention must occur
  // somewhere in the error.
  struct Case {
    const char* material;
    std::vector<const char*> mentions;
  } cases[] = {
      {R"("Missing")", {"Missing", "/Thing", "material"}},
      {R"("Broken")", {"Broken.json:2:"}},
      {R"("Typo")", {"Typo.json", "colour"}},
      {R"({"colr": [1, 1, 1, 1]})", {"colr", "/Thing"}},
      {R"({"color": "red"})", {"color", "expected"}},
      {R"("../materials/Neon")", {"plain name"}},
      {"42", {"material"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    std::string error;
    // With 42 the component ends in "material": 42}]}. The spliced text must stay valid JSON,
    // because parse throws on bad syntax instead of filling the error.
    const std::string text = std::string(R"({"name": "Thing", "components": [
        {"type": "MeshRenderer", "material": )") +
                             c.material + "}]}";
    EXPECT_EQ(Build(text, error), nullptr);
    for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(
      Build(R"({"name": "Thing", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]})",
            error),
      nullptr);
  EXPECT_NE(error.find("Teapot"), std::string::npos) << error;
}

// A copy of a live object keeps what the game changed on its material.
TEST_F(MaterialTest, CopiesKeepRuntimeChanges) {
  GameObject* original = Build(R"({"name": "Sign", "components": [
      {"type": "MeshRenderer", "material": "Neon"}]})");
  ASSERT_NE(original, nullptr);
  Material& m = original->GetComponent<MeshRenderer>()->material;
  m.color.a = 0.25f;
  m.transparent = true;
  // The object goes out to text and back. Had the description kept only the name "Neon", the copy
  // would return with alpha 1 and opaque, and the comparison below would fail.
  GameObject* copy = Build(data::DescribeObject(*original).dump());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material, m);
}

}  // namespace
}  // namespace lc
