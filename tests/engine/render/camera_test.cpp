#include <cmath>

#include <glm/gtc/constants.hpp>

#include "tests/engine/render/render_test_world.h"

namespace lc {
namespace {

using test::RenderWorldTest;

class CameraTest : public RenderWorldTest {};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A camera at the origin looking along +Z sees +X on the right and +Y up; the depth is the
// distance in front of it.
TEST_F(CameraTest, ProjectsWithTheWorldsAxes) {
  Camera& cam = MakeCamera();
  cam.fieldOfView = 60;
  const float w = 540, h = 960;
  const float tanHalf = std::tan(glm::radians(30.0f));
  const float aspect = w / h;
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{0, 0, 10}, {w / 2, h / 2, 10}},
      {{1, 0, 10}, {w / 2 + (0.1f / (tanHalf * aspect)) * w / 2, h / 2, 10}},
      {{0, 2, 10}, {w / 2, h / 2 + (0.2f / tanHalf) * h / 2, 10}},
      {{-3, -1, 5},
       {w / 2 - (0.6f / (tanHalf * aspect)) * w / 2, h / 2 - (0.2f / tanHalf) * h / 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 0.01f);
    const Vec3 v = cam.WorldToViewportPoint(c.world);
    ExpectNear(v, {c.screen.x / w, c.screen.y / h, c.screen.z}, 1e-4f);
  }
}

// Screen → world → screen and the ray through a pixel, for a turned camera under a parent.
TEST_F(CameraTest, ScreenAndWorldConversionsAgree) {
  GameObject& rig = Make("Rig", {3, 1, -2}, {0, 40, 0});
  Camera& cam = MakeCamera({0, 8, -4}, {50, 10, 5});
  cam.transform().SetParent(&rig.transform());
  cam.fieldOfView = 45;
  Screen::Current().width = 960;
  Screen::Current().height = 540;
  for (const Vec3 s :
       {Vec3(480, 270, 12), Vec3(0, 0, 3), Vec3(960, 540, 40), Vec3(100, 500, 0.5f)}) {
    SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
    const Vec3 world = cam.ScreenToWorldPoint(s);
    ExpectNear(cam.WorldToScreenPoint(world), s, 0.02f);
    const Ray ray = cam.ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane and passes through the point at that pixel.
    EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClipPlane, 1e-4f);
    const Vec3 toPoint = world - ray.origin;
    EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 2e-3f);
    EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
  }
  const Ray centre = cam.ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.direction, cam.transform().forward(), 1e-5f);
}

// Projection skips the perspective matrix's zero terms; the answer must still be the one the two
// full matrix products give, to the bit, in front of, behind and in the plane of the camera.
TEST_F(CameraTest, ProjectingAPointMatchesTheFullMatrixProducts) {
  GameObject& rig = Make("Rig", {3, 1, -2}, {0, 40, 0});
  Camera& cam = MakeCamera({0, 8, -4}, {50, 10, 5});
  cam.transform().SetParent(&rig.transform());
  cam.fieldOfView = 45;
  const Vec3 inPlane = cam.transform().position() + cam.transform().right() * 2.0f;
  for (const Vec3 p :
       {Vec3(0), Vec3(10, -3, 25), Vec3(-40, 2, -30), Vec3(1e3f, 5, 1e3f), inPlane}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
    const Vec4 view = cam.worldToCameraMatrix() * Vec4(p, 1);
    const Vec4 clip = cam.projectionMatrix() * view;
    float w = clip.w;
    if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
    const Vec3 expected{clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
    EXPECT_EQ(cam.WorldToViewportPoint(p), expected);
  }
}

// Points behind the camera project mirrored, with a negative depth, and stay finite; a point in
// the camera's own plane does not divide by zero.
TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
  Camera& cam = MakeCamera();
  const Vec3 behind = cam.WorldToViewportPoint({0.5f, 0.2f, -10});
  EXPECT_LT(behind.z, 0);
  EXPECT_LT(behind.x, 0.5f);  // mirrored
  EXPECT_GE(behind.x, 0.0f);
  EXPECT_LE(behind.y, 0.5f);
  const Vec3 inPlane = cam.WorldToScreenPoint({1, 0, 0});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
  EXPECT_EQ(inPlane.z, 0);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera& cam = MakeCamera();
  const Vec3 p{1, 0, 10};
  const float portrait = cam.WorldToViewportPoint(p).x;
  Screen::Current().width = 960;
  Screen::Current().height = 540;
  EXPECT_LT(cam.WorldToViewportPoint(p).x, portrait);  // a wider screen shows more to the side
  EXPECT_FLOAT_EQ(cam.aspect(), 960.0f / 540.0f);
}

TEST_F(CameraTest, MainIsTheFirstSwitchedOnCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& untagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera();
  Camera& second = MakeCamera();
  EXPECT_EQ(Camera::main(), &first);

  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.SetEnabled(true);  // switched on again: now behind the second
  EXPECT_EQ(Camera::main(), &second);

  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  world().Destroy(first.gameObject());
  world().Step(1.0f / 60);
  EXPECT_EQ(Camera::main(), nullptr);
  second.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &second);
  (void)untagged;
}

TEST_F(CameraTest, BadClipValuesStillGiveAFiniteProjection) {
  Camera& cam = MakeCamera();
  cam.nearClipPlane = 0;
  cam.farClipPlane = -5;
  cam.fieldOfView = 0;
  const Vec3 s = cam.WorldToScreenPoint({0.01f, 0, 1});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  EXPECT_TRUE(std::isfinite(cam.ScreenPointToRay({10, 10, 0}).direction.x));
}

// The view and projection are kept between calls; a twin camera made after each change works
// them out from nothing, and both must agree to the bit.
TEST_F(CameraTest, KeptMatricesFollowAParentTheLensAndTheScreen) {
  GameObject& rig = Make("Rig", {1, 2, 3}, {0, 30, 0});
  Camera& cam = MakeCamera({0, 1, -5}, {10, 0, 0});
  cam.transform().SetParent(&rig.transform(), false);
  const Vec3 points[] = {{0, 0, 10}, {2, -1, 4}, {-3, 2, 20}};
  auto expectSameAsFresh = [&](const char* after) {
    SCOPED_TRACE(after);
    GameObject& twinObject = Make("Twin");
    twinObject.transform().SetParent(&rig.transform(), false);
    twinObject.transform().SetLocalPosition(cam.transform().localPosition());
    twinObject.transform().SetLocalRotation(cam.transform().localRotation());
    Camera& twin = twinObject.AddComponent<Camera>();
    twin.fieldOfView = cam.fieldOfView;
    twin.nearClipPlane = cam.nearClipPlane;
    twin.farClipPlane = cam.farClipPlane;
    EXPECT_EQ(cam.worldToCameraMatrix(), twin.worldToCameraMatrix());
    EXPECT_EQ(cam.projectionMatrix(), twin.projectionMatrix());
    for (const Vec3& p : points) EXPECT_EQ(cam.WorldToScreenPoint(p), twin.WorldToScreenPoint(p));
    world().DestroyImmediate(twinObject);
  };
  for (const Vec3& p : points) cam.WorldToScreenPoint(p);  // keeps the first matrices
  rig.transform().SetPosition({4, 0, -1});
  expectSameAsFresh("the parent moved");
  rig.transform().Rotate({0, 15, 0});
  expectSameAsFresh("the parent turned");
  cam.fieldOfView = 35;
  cam.nearClipPlane = 1;
  expectSameAsFresh("the lens changed");
  Screen::Current().width = 960;
  Screen::Current().height = 540;
  expectSameAsFresh("the screen turned");
}

}  // namespace
}  // namespace lc
