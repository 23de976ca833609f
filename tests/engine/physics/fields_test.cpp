// Designer fields: what data files may say about colliders and bodies.
#include "engine/core/type_builder.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/case_printer.h"

namespace lc::testing {
namespace {

// The least context a field reader can be given. Object references are dropped without calling the
// callback, and an asset request fails with a message, so only fields that hold plain data can be
// read through it.
class NoObjects final : public FieldReadContext {
 public:
  void ResolveObject(std::string_view, std::function<bool(GameObject&, std::string&)>) override {}
  std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                         std::string& e) override {
    e = "no assets here";
    return nullptr;
  }
};

// Finds the field through the component's run-time type, so one helper serves every component. It
// returns false with err filled for an unknown field; otherwise the result and message are the
// reader's own. The json argument is JSON text, so a string value needs its own quotes inside the
// literal.
bool Read(Component& c, const char* field, const char* json, std::string& err) {
  const FieldInfo* f = c.type().FindField(field);
  if (!f) {
    err = std::string("no field ") + field;
    return false;
  }
  NoObjects ctx;
  return f->read(c, Json::parse(json), ctx, err);
}

TEST_F(PhysicsTest, ColliderAndBodyFieldsReadFromData) {
  GameObject& go = Object("Crate");
  auto& box = go.AddComponent<BoxCollider>();
  auto& body = go.AddComponent<Rigidbody>();
  std::string err;
  ASSERT_TRUE(Read(box, "size", "[2, 4, 6]", err)) << err;
  ASSERT_TRUE(Read(box, "isTrigger", "true", err)) << err;
  ASSERT_TRUE(Read(box, "material", R"({"bounciness": 0.5, "bounceCombine": "Maximum"})", err))
      << err;
  // Names in the list are combined as flags, so their order does not matter.
  ASSERT_TRUE(Read(body, "constraints", R"(["FreezeRotation", "FreezePositionY"])", err)) << err;
  ASSERT_TRUE(Read(body, "isKinematic", "true", err)) << err;
  EXPECT_EQ(box.size(), Vec3(2, 4, 6));
  EXPECT_TRUE(box.isTrigger());
  EXPECT_EQ(box.material().bounciness, 0.5f);
  EXPECT_EQ(box.material().bounceCombine, PhysicMaterialCombine::Maximum);
  // Not mentioned in the JSON above: a partial material object leaves the other members at their
  // defaults.
  EXPECT_EQ(box.material().dynamicFriction, 0.6f);
  EXPECT_EQ(body.constraints(),
            RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
  EXPECT_TRUE(body.isKinematic());
}

struct BadField {
  const char* type;
  const char* field;
  const char* json;
  const char* says;
};
void PrintTo(const BadField& c, std::ostream* os) {
  *os << c.type << "." << c.field;
}

// Uses WithParamInterface because PhysicsTest already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class BadFields : public PhysicsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadFields, AreRefusedWithAMessage) {
  const BadField& c = GetParam();
  GameObject& go = Object("Thing");
  // Find's result is dereferenced unchecked, so the type must be a name the fixture's constructor
  // has registered.
  Component& comp = go.AddComponent(*ComponentRegistry::Instance().Find(c.type));
  std::string err;
  EXPECT_FALSE(Read(comp, c.field, c.json, err));
  EXPECT_NE(err.find(c.says), std::string::npos) << err;
}

// The cases cover unknown enum names, a number that matches no constraint, wrong JSON types, an
// unknown key and a fraction among indices.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFields,
    ::testing::Values(
        BadField{"Rigidbody", "constraints", R"(["FreezeSideways"])", "FreezeSideways"},
        BadField{"Rigidbody", "constraints", "1024", "name no constraint"},
        BadField{"Rigidbody", "mass", R"("heavy")", "expected a number"},
        BadField{"BoxCollider", "material", R"({"bounce": 1})", "unknown field \"bounce\""},
        BadField{"BoxCollider", "material", R"({"frictionCombine": "Sum"})", "Sum"},
        BadField{"CapsuleCollider", "height", "[1]", "expected a number"},
        BadField{"MeshCollider", "triangles", "[0, 1.5, 2]", "whole number"}));

}  // namespace
}  // namespace lc::testing
