// Transforms: re-parenting, point conversions under rotated and scaled parents, the Euler
// conventions and LookRotation.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include "core_test_support.h"
#include "engine/core/math.h"

namespace lc::test {
namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  // Compares each component on its own with an absolute tolerance, so the distance between the
  // points may be slightly larger than the tolerance.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations.
  // The limit of 1 - 1e-5 therefore accepts a difference of about half a degree, and abs makes q
  // and -q equal.
  if (std::abs(glm::dot(a, b)) > 1 - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(a) << " is not " << glm::to_string(b);
}

class Transforms : public CoreTest {
 protected:
  // A parent moved, turned and uniformly scaled, so every part of the conversion shows.
  Transforms() : parent(Make("Parent")), child(Make("Child")) {
    parent.transform().SetPosition({10, 0, -4});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale(Vec3(2));
    child.transform().SetPosition({1, 2, 3});
    child.transform().SetLocalEulerAngles({0, 30, 0});
    // The uneven scale shows up any mix of axes. Parent and child both turn about Y only and the
    // parent's scale is uniform, so re-parenting adds no shear and the world scale can be kept.
    child.transform().SetLocalScale({1, 3, 1});
  }
  GameObject& parent;
  GameObject& child;
};

TEST_F(Transforms, SetParentKeepsWorldValuesOrLocalValues) {
  Transform& t = child.transform();
  // These are copies, because SetParent changes the transform they are compared with.
  const Vec3 worldPos = t.position();
  const Quat worldRot = t.rotation();
  const Vec3 worldScale = t.lossyScale();

  // To keep the world values, the parent's are divided out: scale (1, 3, 1) / 2 gives (0.5, 1.5,
  // 0.5), and a yaw of 30 under one of 90 gives -60.
  t.SetParent(&parent.transform(), /*worldPositionStays=*/true);
  EXPECT_TRUE(Near(t.position(), worldPos));
  EXPECT_TRUE(SameRotation(t.rotation(), worldRot));
  EXPECT_TRUE(Near(t.lossyScale(), worldScale));
  EXPECT_TRUE(Near(t.localScale(), {0.5f, 1.5f, 0.5f}));
  EXPECT_TRUE(SameRotation(t.localRotation(), QuatFromEuler({0, -60, 0})));

  t.SetParent(nullptr, true);
  EXPECT_TRUE(Near(t.position(), worldPos));
  EXPECT_TRUE(Near(t.localScale(), {1, 3, 1}));

  // Detaching left the local values equal to the world ones, so (1, 2, 3), scale (1, 3, 1) and yaw
  // 30 now carry over unchanged. Under the parent the yaw in the world becomes 90 + 30 = 120.
  t.SetParent(&parent.transform(), /*worldPositionStays=*/false);
  EXPECT_TRUE(Near(t.localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(t.localScale(), {1, 3, 1}));
  EXPECT_TRUE(SameRotation(t.localRotation(), QuatFromEuler({0, 30, 0})));
  // Local (1, 2, 3) scaled by 2 and turned 90 degrees right: +X goes to -Z, +Z to +X.
  EXPECT_TRUE(Near(t.position(), {10 + 6, 4, -4 - 2}));
  EXPECT_TRUE(SameRotation(t.rotation(), QuatFromEuler({0, 120, 0})));
  // The child has been attached twice and detached once in between, so a count of 1 also shows
  // that detaching removed the old entry.
  EXPECT_EQ(parent.transform().childCount(), 1);
  EXPECT_EQ(t.parent(), &parent.transform());
}

// Readers that keep a matrix (the physics' scenery) compare this count instead of the matrix.
TEST_F(Transforms, TheChangeCountMovesForEveryChangeAReaderHasNotSeenYet) {
  child.transform().SetParent(&parent.transform(), true);
  Transform& t = child.transform();
  (void)t.localToWorldMatrix();
  // Read after the matrix, so that the changes from SetParent are already taken in and the count
  // stands for what a reader has seen.
  std::uint32_t seen = t.changeCount();
  (void)t.localToWorldMatrix();
  EXPECT_EQ(t.changeCount(), seen) << "reading is not a change";

  parent.transform().SetPosition({0, 5, 0});
  EXPECT_NE(t.changeCount(), seen) << "a parent's move moves the child";
  seen = t.changeCount();
  (void)t.localToWorldMatrix();

  // Changed twice before anyone reads: the first change moved the count already.
  t.SetLocalPosition({1, 0, 0});
  // The count is compared for being different, not larger by some number. A reader may rely only
  // on that.
  EXPECT_NE(t.changeCount(), seen);
  t.SetLocalPosition({2, 0, 0});
  // The fourth column of the matrix is the translation. It must reflect the second change although
  // nobody read the matrix between the two.
  EXPECT_TRUE(Near(Vec3(t.localToWorldMatrix()[3]), t.position()));
}

TEST_F(Transforms, ParentingUnderItselfOrADescendantIsRefused) {
  child.transform().SetParent(&parent.transform());
  const Vec3 before = parent.transform().position();
  // Either target would close a loop, the parent directly under itself or under its own child.
  // Each attempt must log exactly one error and change nothing.
  for (GameObject* target : {&parent, &child}) {
    const std::uint64_t mark = log::NextIndex();
    parent.transform().SetParent(&target->transform());
    EXPECT_EQ(ErrorsSince(mark).size(), 1u) << target->name();
  }
  EXPECT_EQ(parent.transform().parent(), nullptr);
  EXPECT_EQ(child.transform().parent(), &parent.transform());
  // Compared exactly, without a tolerance, because a refused call must not even recompute the
  // position.
  EXPECT_EQ(parent.transform().position(), before);
  EXPECT_EQ(world.FindByPath("/Parent/Child"), &child);
}

TEST_F(Transforms, PointConversionsRoundTripThroughAChain) {
  child.transform().SetParent(&parent.transform(), false);
  // The child's scale of (1, 3, 1) lies above a tilted grandchild, so the chain contains shear. No
  // single position, rotation and scale can describe it, and the inverse has to undo the levels
  // properly to return to the starting point.
  parent.transform().SetLocalEulerAngles({20, 45, 10});
  GameObject& grandchild = Make("Grandchild", &child);
  grandchild.transform().SetLocalPosition({-1, 0.5f, 2});
  grandchild.transform().SetLocalEulerAngles({-30, 10, 0});
  grandchild.transform().SetLocalScale({0.5f, 2, 1});
  const Transform& t = grandchild.transform();
  const Mat4 m = t.localToWorldMatrix();
  for (const Vec3 p : {Vec3(0), Vec3(1, 2, 3), Vec3(-5, 0.25f, 7)}) {
    const Vec3 w = t.TransformPoint(p);
    EXPECT_TRUE(Near(w, Vec3(m * Vec4(p, 1)), 1e-3f));
    EXPECT_TRUE(Near(t.InverseTransformPoint(w), p, 1e-3f));
  }
  EXPECT_TRUE(Near(t.TransformPoint(Vec3(0)), t.position(), 1e-4f));
}

// The world matrix is built from the rotation's 3×3, the scale and the position instead of
// multiplying translate · rotate · scale and the parent's matrix; it must give the same entries
// (a zero entry may differ in sign, which == ignores) and a last row of exactly (0, 0, 0, 1),
// for turned, mirrored and flattened transforms at every depth of a chain.
TEST_F(Transforms, TheWorldMatrixIsTheProductOfTranslateRotateScaleAndTheParents) {
  struct Level {
    Vec3 position, euler, scale;
  };
  // Each inner list is one chain from the root down. Negative scales mirror and zeros flatten, so
  // some of these matrices have no inverse; the test only maps from local to world.
  const std::vector<std::vector<Level>> chains = {
      {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}},
      {{{3, -2, 7}, {0, 90, 0}, {2, 2, 2}}, {{1, 2, 3}, {20, 45, 10}, {1, 3, 0.5f}}},
      {{{-1, 0.5f, 2}, {-30, 200, 5}, {-1, 1, 1}}, {{0.25f, 0, -4}, {90, 30, 40}, {-2, -0.5f, 3}}},
      {{{5, 5, 5}, {89, 45, -20}, {0, 1, 1}}, {{1, 1, 1}, {0, 0, 90}, {1, 0, 0}}},
      {{{10, 0, -4}, {0, 90, 0}, {2, 2, 2}},
       {{1, 2, 3}, {0, 30, 0}, {1, 3, 1}},
       {{-1, 0.5f, 2}, {-30, 10, 0}, {0.5f, -2, 1}}},
      {{{0.1f, -0.3f, 1e4f}, {170, 359, -90}, {1e-3f, 1e3f, -7}},
       {{-1e3f, 2, 0}, {-90, 10, 25}, {0, 0, 0}},
       {{1, 1, 1}, {10, 20, 30}, {4, 4, 4}}},
  };
  for (const std::vector<Level>& chain : chains) {
    GameObject* above = nullptr;
    Mat4 expected(1);
    for (const Level& level : chain) {
      GameObject& go = Make("Link", above);
      Transform& t = go.transform();
      t.SetLocalPosition(level.position);
      t.SetLocalEulerAngles(level.euler);
      t.SetLocalScale(level.scale);
      // Uses the rotation read back from the transform, not the Euler angles of the table, so both
      // sides start from the same quaternion and only the building of the matrix is compared. The
      // parents' product stands on the left.
      expected =
          expected * (glm::translate(Mat4(1), t.localPosition()) *
                      glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1), t.localScale()));
      const Mat4& m = t.localToWorldMatrix();
      SCOPED_TRACE(glm::to_string(level.euler) + " " + glm::to_string(level.scale));
      // glm stores columns first, so m[c][r] is row r of column c. The entries are compared
      // exactly, and the last row separately below.
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
          EXPECT_EQ(m[c][r], expected[c][r]) << "column " << c << " row " << r;
      EXPECT_EQ(glm::row(m, 3), Vec4(0, 0, 0, 1));
      // Under a parent a point goes through the matrix (a root turns it by the quaternion).
      if (above) {
        for (const Vec3 p : {Vec3(0), Vec3(1, -2, 3), Vec3(-5, 0.25f, 700)})
          EXPECT_EQ(t.TransformPoint(p), Vec3(expected * Vec4(p, 1)));
      }
      // The next link is created under this one, so each depth is checked before another level is
      // added.
      above = &go;
    }
  }
}

TEST(EulerAngles, YawTurnsRightAndPitchLooksDown) {
  struct Case {
    Vec3 euler;
    Vec3 forward;
  };
  const float h = std::sqrt(0.5f);
  // {90, 90, 0} fixes the order of the turns: pitching down first gives (0, -1, 0), which the yaw
  // about Y then leaves alone. With the yaw first the result would be (1, 0, 0). Roll turns about
  // the forward axis and so does not move it.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},  {{0, -90, 0}, {-1, 0, 0}}, {{0, 180, 0}, {0, 0, -1}},
      {{45, 0, 0}, {0, -h, h}}, {{-90, 0, 0}, {0, 1, 0}},  {{90, 90, 0}, {0, -1, 0}},
      {{0, 0, 90}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.euler));
    EXPECT_TRUE(Near(QuatFromEuler(c.euler) * kForward, c.forward));
  }
  EXPECT_TRUE(Near(QuatFromEuler({0, 90, 0}) * kRight, {0, 0, -1}));
}

TEST(EulerAngles, ReadingBackGivesTheSameRotationIncludingStraightUpOrDown) {
  const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},  {-30, 200, 5}, {89, 45, -20},
                        {90, 30, 40}, {-90, 10, 25}, {0, 359, 0},   {170, 0, 0}};
  for (const Vec3& e : cases) {
    SCOPED_TRACE(glm::to_string(e));
    const Quat q = QuatFromEuler(e);
    const Vec3 back = EulerFromQuat(q);
    // Compares rotations, not angles, since different angles can describe the same turn: (170, 0,
    // 0) equals (10, 180, 180). At a pitch of 90 or -90, yaw and roll turn about the same axis and
    // only their combination is defined.
    EXPECT_TRUE(SameRotation(QuatFromEuler(back), q)) << glm::to_string(back);
    for (int i = 0; i < 3; ++i) {
      // Angles come back in [0, 360), so -30 may read as 330. The upper end is checked strictly
      // because a tiny negative angle plus 360 can round to 360 in float.
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
}

TEST(LookRotations, ForwardPointsAlongTheDirectionAndUpStaysUp) {
  // Several directions are not of unit length, so the function has to normalise them. Straight up
  // and straight down are parallel to the default up vector, where a cross product with it gives
  // no usable right axis.
  const Vec3 cases[] = {{1, 0, 0}, {0, 0, -3}, {1, 1, 1}, {0, 1, 0}, {0, -2, 0}, {-4, 0.5f, 2}};
  for (const Vec3& dir : cases) {
    SCOPED_TRACE(glm::to_string(dir));
    const Quat q = LookRotation(dir);
    EXPECT_TRUE(Near(q * kForward, glm::normalize(dir)));
    const Vec3 up = q * kUp, right = q * kRight;
    EXPECT_NEAR(glm::dot(up, q * kForward), 0, 1e-5f);
    EXPECT_NEAR(glm::length(up), 1, 1e-5f);
    // Up leans towards world up unless the direction is vertical; right stays level.
    if (std::abs(glm::normalize(dir).y) < 0.99f) {
      EXPECT_GT(up.y, 0);
      EXPECT_NEAR(right.y, 0, 1e-5f);
    }
  }
  // A zero direction has nothing to look along and gives the identity rotation.
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0)), Quat(1, 0, 0, 0)));
  EXPECT_TRUE(SameRotation(LookRotation({1, 0, 0}), QuatFromEuler({0, 90, 0})));
  // Looking along +Z with +X as up tips the head to the right, which is a roll of -90.
  EXPECT_TRUE(SameRotation(LookRotation({0, 0, 1}, {1, 0, 0}), QuatFromEuler({0, 0, -90})));
}

TEST_F(Transforms, LookAtTurnsTheForwardToTheTarget) {
  child.transform().SetParent(&parent.transform());
  child.transform().LookAt({0, 2, 0});
  // The target is a point in the world, so the expected direction uses the world position. It
  // would be off if the parent's turn of 90 degrees were not taken out of the local rotation.
  EXPECT_TRUE(Near(child.transform().forward(),
                   glm::normalize(Vec3(0, 2, 0) - child.transform().position())));
}

}  // namespace
}  // namespace lc::test
