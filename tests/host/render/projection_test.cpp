#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/render/projection.h"

namespace host_test {
using namespace host;

Vec3 ndc(const Mat4& proj, Vec3 view_point) {
  Vec4 c = proj * Vec4{view_point.x, view_point.y, view_point.z, 1};
  return {c.x / c.w, c.y / c.w, c.z / c.w};
}

TEST(Projection, ViewLooksAlongForwardAsMinusZ) {
  Quat r = Quat::euler(0, 90, 0);  // facing +X
  Mat4 v = world_to_camera({1, 2, 3}, r);
  EXPECT_EQ(v.multiply_point3x4({1, 2, 3}), Vec3(0, 0, 0));
  EXPECT_EQ(v.multiply_point3x4({6, 2, 3}), Vec3(0, 0, -5));  // 5 ahead
  EXPECT_EQ(v.multiply_point3x4({1, 2, 2}), Vec3(1, 0, 0));   // to the camera's right (-Z world)
  // In front maps inside the depth range.
  Mat4 p = safe_perspective(60, 1.5f, 0.3f, 1000);
  Vec3 n = ndc(p, v.multiply_point3x4({6, 2, 3}));
  EXPECT_GT(n.z, -1);
  EXPECT_LT(n.z, 1);
  EXPECT_NEAR(ndc(p, {0, 0, -0.3f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(ndc(p, {0, 0, -1000}).z, 1.0f, 1e-4f);
}

TEST(Projection, EyesSitHalfTheSeparationToEachSide) {
  Mat4 v = world_to_camera({0, 0, 0}, Quat::identity());
  Mat4 left = eye_view(v, Eye::Left, 0.064f);
  Mat4 right = eye_view(v, Eye::Right, 0.064f);
  // The left eye's own position maps to its origin.
  EXPECT_EQ(left.multiply_point3x4({-0.032f, 0, 0}), Vec3(0, 0, 0));
  EXPECT_EQ(right.multiply_point3x4({0.032f, 0, 0}), Vec3(0, 0, 0));
}

TEST(Projection, UnsafeArgumentsGiveFiniteMatrices) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  for (Mat4 m : {safe_perspective(0, 0, 0, 0), safe_perspective(nan, inf, -1, nan), safe_perspective(180, 1, 5, 1),
                 safe_orthographic(0, nan, 1, 1)})
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(m.at(r, c)));
}

TEST(Projection, ObliqueNearPlaneIsTheClipPlane) {
  Mat4 p = safe_perspective(60, 1, 0.3f, 100);
  // A tilted plane 2 units ahead, facing the camera side away from the eye.
  Vec3 n = Vec3(0.3f, 0, -1).normalized();
  Vec3 on{0, 0, -2};
  Vec4 plane{n.x, n.y, n.z, -dot(n, on)};
  Mat4 o = oblique_projection(p, plane);
  // Points on the plane land on the near plane (depth -1); behind it they are clipped.
  for (Vec3 q : {on, on + cross(n, Vec3::up()) * 0.5f, on + Vec3::up() * 0.7f})
    EXPECT_NEAR(ndc(o, q).z, -1.0f, 1e-3f);
  Vec4 behind = o * Vec4{0, 0, -1, 1};
  EXPECT_LT(behind.z, -behind.w);
  // Beyond the plane stays in range and x, y are unchanged.
  Vec3 far = ndc(o, {0.5f, 0.5f, -20});
  EXPECT_GT(far.z, -1);
  EXPECT_LT(far.z, 1);
  EXPECT_NEAR(far.x, ndc(p, {0.5f, 0.5f, -20}).x, 1e-5f);
  // A plane through the eye cannot be taken: the projection stays.
  EXPECT_EQ(oblique_projection(p, {0, 0, -1, 0}), p);
  EXPECT_EQ(oblique_projection(Mat4::zero(), plane), Mat4::zero());
}

TEST(Projection, CameraSpacePlaneAndReflection) {
  // A mirror at z = 5 facing -Z (towards a camera at the origin looking +Z).
  Mat4 v = world_to_camera({0, 0, 0}, Quat::identity());
  Vec4 cp = camera_space_plane(v, {0, 0, 5}, {0, 0, -1}, 1.0f, 0.07f);
  // Camera space: the plane is 4.93 ahead (z = -4.93) with its normal towards the camera (+z).
  EXPECT_NEAR(cp.z, 1.0f, 1e-5f);
  EXPECT_NEAR(cp.w, 4.93f, 1e-4f);

  Vec3 n{0, 0, -1};
  Mat4 r = reflection_matrix({n.x, n.y, n.z, -dot(n, Vec3(0, 0, 5))});
  EXPECT_EQ(r.multiply_point3x4({1, 2, 3}), Vec3(1, 2, 7));
  EXPECT_EQ(r.multiply_vector({0, 0, 1}), Vec3(0, 0, -1));
  EXPECT_NEAR(r.determinant(), -1.0f, 1e-5f);
}

}  // namespace host_test
