// Culling: world boxes of local boxes under turned, mirrored and flattened matrices, and boxes
// against a camera's view volume (inside, behind each plane, across one, points, boxes around the
// whole volume, and the edge region where a box may pass without being seen).
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine/render/frustum.h"

namespace lc {
namespace {

// The box through |m| must be the tight box around the eight moved corners.
TEST(WorldBoxTest, IsTheTightBoxAroundTheMovedCorners) {
  const BoundingBox local{{-0.5f, 0, -2}, {1.5f, 3, 1}};
  const Mat4 moved = glm::translate(Mat4(1), {4, -1, 20});
  const Mat4 turns[] = {
      moved,
      moved * glm::mat4_cast(QuatFromEuler({30, 45, 10})),
      moved * glm::mat4_cast(QuatFromEuler({0, 90, 0})) * glm::scale(Mat4(1), {2, 0.5f, 1}),
      moved * glm::mat4_cast(QuatFromEuler({-60, 200, 5})) * glm::scale(Mat4(1), {-1, 1, -3}),
      moved * glm::scale(Mat4(1), {0, 1, 1}),
      glm::scale(Mat4(1), Vec3(0)),
  };
  for (const Mat4& m : turns) {
    SCOPED_TRACE(glm::to_string(m));
    BoundingBox corners{Vec3(m * Vec4(local.min, 1)), Vec3(m * Vec4(local.min, 1))};
    for (int i = 0; i < 8; ++i) {
      const Vec3 p{(i & 1 ? local.max : local.min).x, (i & 2 ? local.max : local.min).y,
                   (i & 4 ? local.max : local.min).z};
      corners.Encapsulate(Vec3(m * Vec4(p, 1)));
    }
    const BoundingBox b = TransformBox(local, m);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(b.min[a], corners.min[a], 1e-5f) << "axis " << a;
      EXPECT_NEAR(b.max[a], corners.max[a], 1e-5f) << "axis " << a;
    }
  }
}

TEST(FrustumTest, BoxesInsideOrAcrossAPlanePassAndBoxesBehindOneDoNot) {
  // Looking along +Z from the origin, 90° vertically on a square screen: the side planes are
  // x = ±z and y = ±z, near at 1 and far at 100.
  const Frustum f =
      Frustum::FromMatrix(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
  struct Case {
    const char* what;
    Vec3 centre, extents;
    bool inside;
  };
  const Case cases[] = {
      {"in the middle", {0, 0, 10}, Vec3(1), true},
      {"behind the camera", {0, 0, -10}, Vec3(1), false},
      {"right of the right plane", {13, 0, 10}, Vec3(1), false},
      {"across the right plane", {10.5f, 0, 10}, Vec3(1), true},
      {"below the bottom plane", {0, -13, 10}, Vec3(1), false},
      {"above the top plane", {0, 12, 10}, {1, 0.5f, 1}, false},
      {"between the camera and the near plane", {0, 0, 0.5f}, Vec3(0.2f), false},
      {"across the near plane", {0, 0, 0.5f}, Vec3(0.6f), true},
      {"beyond the far plane", {0, 0, 103}, Vec3(2), false},
      {"across the far plane", {0, 0, 101}, Vec3(2), true},
      {"around the whole volume", {0, 0, 50}, Vec3(1000), true},
      {"a point inside", {3, -2, 40}, Vec3(0), true},
      {"a point just outside", {40.01f, 0, 40}, Vec3(0), false},
      {"a box with no depth across the left plane", {-20, 0, 20}, {0.5f, 3, 0}, true},
      // Outside the volume yet in front of every plane on its own (beyond the far right edge):
      // culling keeps it, as it may keep boxes near an edge (never a miss).
      {"beyond the far right edge", {105.5f, 0, 102}, {4.5f, 1, 3}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Intersects(BoundingBox::FromCenterExtents(c.centre, c.extents)), c.inside)
        << c.what;
  EXPECT_TRUE(Frustum().Intersects(BoundingBox::FromCenterExtents(Vec3(1e6f), Vec3(1))))
      << "a frustum never set culls nothing";
}

// Classify only answers Inside or Outside when a box within this one must get the same answer
// from Intersects: boxes touching a plane, or not finite, lie across.
TEST(FrustumTest, ClassifyAnswersOnlyWhatEveryBoxWithinWouldAnswer) {
  const Frustum f =
      Frustum::FromMatrix(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    BoundingBox box;
    Frustum::Side side;
  };
  const Case cases[] = {
      {"in the middle", BoundingBox::FromCenterExtents({0, 0, 10}, Vec3(1)), Frustum::Side::Inside},
      {"behind the camera", BoundingBox::FromCenterExtents({0, 0, -10}, Vec3(1)),
       Frustum::Side::Outside},
      {"right of the right plane", BoundingBox::FromCenterExtents({13, 0, 10}, Vec3(1)),
       Frustum::Side::Outside},
      {"beyond the far plane", BoundingBox::FromCenterExtents({0, 0, 103}, Vec3(2)),
       Frustum::Side::Outside},
      {"across the right plane", BoundingBox::FromCenterExtents({10.5f, 0, 10}, Vec3(1)),
       Frustum::Side::Across},
      {"touching the right plane from inside", {{8, -1, 9}, {10, 1, 10}}, Frustum::Side::Across},
      {"touching the right plane from outside", {{10, -1, 10}, {12, 1, 10}}, Frustum::Side::Across},
      {"not a number", {{nan, 0, 10}, {1, 1, 11}}, Frustum::Side::Across},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Classify(c.box), c.side) << c.what;
    if (c.side != Frustum::Side::Across) {
      EXPECT_EQ(f.Intersects(c.box), c.side == Frustum::Side::Inside) << c.what;
    }
  }
  EXPECT_EQ(Frustum().Classify(BoundingBox::FromCenterExtents(Vec3(0), Vec3(1))),
            Frustum::Side::Across)
      << "a frustum never set answers nothing";
}

}  // namespace
}  // namespace lc
