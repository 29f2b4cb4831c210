/*
 * Checks the math types, the seeded random numbers and basic log capture against values worked out
 * by hand. The rotation tests fix the conventions first (left-handed, Y up, angles in degrees,
 * roll then pitch then yaw) and then turn angles into a quaternion and back. Comparisons use a
 * tolerance or the types' own equality, because float results are rarely exact. The remaining
 * tests cover edge cases such as a matrix without an inverse, floats outside the int range and an
 * empty random range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "host/core/math.h"
#include "host/core/random.h"
#include "host/core/log.h"

using namespace host;

TEST(Math, EulerAppliesRollThenPitchThenYaw) {
  // Yaw 90 turns forward to +X (left-handed, Y up).
  EXPECT_EQ(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  // Pitch 90 tilts forward down.
  EXPECT_EQ(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
  // Roll 90 turns up to -X.
  EXPECT_EQ(Quat::euler(0, 0, 90) * Vec3::up(), Vec3::left());
  // In a quaternion product the rightmost factor acts first, so roll 50 is applied, then pitch 30,
  // then yaw 40.
  Quat q = Quat::euler(30, 40, 50);
  Quat expected = Quat::angle_axis(40, Vec3::up()) * Quat::angle_axis(30, Vec3::right()) *
                  Quat::angle_axis(50, Vec3::forward());
  EXPECT_EQ(q, expected);
}

TEST(Math, EulerReadBackInRange) {
  struct Case { Vec3 in, out; } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  // Angles read back lie between 0 and 360, so -10 comes back as 350 and 370 as 10.
  for (const auto& c : cases) {
    Vec3 e = Quat::euler(c.in).euler_angles();
    EXPECT_NEAR(e.x, c.out.x, 1e-3f);
    EXPECT_NEAR(e.y, c.out.y, 1e-3f);
    EXPECT_NEAR(e.z, c.out.z, 1e-3f);
  }
}

TEST(Math, EulerReadBackRebuildsTheRotationAtEveryPitch) {
  // Near +-90 degrees pitch the read-back is where precision goes.
  const float pitches[] = {0, 45, 80, 89, 89.5f, 89.9f, 89.99f, 89.999f, 90, 90.001f, 90.5f, 91, 135,
                           -45, -89, -89.9f, -89.99f, -90, -90.01f, -91, 180, 270.5f};
  const Vec3 yaw_roll[] = {{0, 0, 0}, {0, 30, 0}, {0, 0, 40}, {0, 123, -57}, {0, -170, 10}};
  for (float p : pitches)
    for (Vec3 yr : yaw_roll) {
      // Rotations are compared, not angles, because different angles can mean the same turn: pitch
      // 135 alone equals pitch 45 with yaw 180 and roll 180. At 90 degrees of pitch, yaw and roll
      // turn about the same axis, so only their combination can be recovered.
      Quat q = Quat::euler(p, yr.y, yr.z);
      Vec3 e = q.euler_angles();
      Quat back = Quat::euler(e.x, e.y, e.z);
      for (Vec3 axis : {Vec3::forward(), Vec3::up(), Vec3::right()}) {
        Vec3 a = q * axis, b = back * axis;
        EXPECT_LT((a - b).length(), 1e-5f) << "pitch " << p << " yaw " << yr.y << " roll " << yr.z << " read "
                                          << e.str();
      }
      EXPECT_TRUE(back == q) << "pitch " << p << " yaw " << yr.y << " roll " << yr.z;
      EXPECT_GE(e.x, 0);
      EXPECT_LT(e.x, 360);
    }
}

TEST(Math, QuatEqualityTellsSmallTurnsApart) {
  EXPECT_TRUE(Quat::euler(10, 20, 30) == Quat::euler(10, 20, 30));
  Quat q = Quat::euler(10, 20, 30);
  EXPECT_TRUE(q == Quat(-q.x, -q.y, -q.z, -q.w));  // the same rotation
  EXPECT_FALSE(Quat::euler(0, 0, 0) == Quat::euler(0, 0.05f, 0));
  // The half angle here is 0.005 degrees, whose cosine is about 4e-9 short of 1. A float cannot
  // hold that difference, so an equality that only compared a float dot product with 1 would call
  // these two equal.
  EXPECT_FALSE(Quat::euler(0, 90, 0) == Quat::euler(0, 90.01f, 0));
}

TEST(Math, LookRotationAndTowardHelpers) {
  Quat q = Quat::look_rotation(Vec3{1, 0, 1});
  EXPECT_EQ(q * Vec3::forward(), Vec3(1, 0, 1).normalized());
  EXPECT_NEAR(q.euler_angles().y, 45, 1e-3f);
  EXPECT_EQ(move_toward(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3), Vec3(3, 0, 0));
  // The target is nearer than the step of 3, so the move ends on it instead of overshooting.
  EXPECT_EQ(move_toward(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 3), Vec3(1, 0, 0));
  Vec3 r = rotate_toward(Vec3::forward(), Vec3::right(), 45, 0);
  EXPECT_NEAR(angle_between(r, Vec3::forward()), 45, 1e-3f);
  EXPECT_NEAR(angle_between(Vec3::forward(), Vec3::back()), 180, 1e-3f);
  Quat h = slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(h.euler_angles().y, 45, 1e-3f);
}

TEST(Math, MatrixInverseAndTransforms) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {2, 2, 2});
  EXPECT_EQ(m * m.inverse(), Mat4::identity());
  Vec3 p{4, 5, 6};
  EXPECT_EQ(m.inverse().multiply_point(m.multiply_point(p)), p);
  // A vector is a direction, so the translation leaves it unchanged.
  EXPECT_EQ(Mat4::translate({1, 0, 0}).multiply_vector({0, 1, 0}), Vec3(0, 1, 0));
  // A zero matrix has no inverse; the result is the zero matrix, not infinities or NaN.
  EXPECT_EQ(Mat4::zero().inverse(), Mat4::zero());
}

TEST(Math, SaturatingIntTruncatesInRangeAndSaturatesOutside) {
  const float inf = std::numeric_limits<float>::infinity();
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus is applied. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
  // already 16777216 when it is passed in.
  struct Case {
    float in;
    int out;
  } cases[] = {
      {1e30f, 2147483647},
      {inf, 2147483647},
      {2147483648.0f, 2147483647},
      {2147483520.0f, 2147483520},  // the largest float below 2^31 is in range
      {-2147483648.0f, -2147483647 - 1},
      {-2147483904.0f, -2147483647 - 1},
      {-1e30f, -2147483647 - 1},
      {-inf, -2147483647 - 1},
      {std::nanf(""), 0},
      {-2.7f, -2},
      {2.7f, 2},
      {16777217.0f, 16777216},
  };
  for (const Case& c : cases) EXPECT_EQ(saturating_int(c.in), c.out) << c.in;
}

TEST(Random, IntegerUpperBoundExcludedAndSeedRepeats) {
  Random a(7), b(7);
  bool saw_lo = false;
  for (int i = 0; i < 1000; ++i) {
    int v = a.range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    saw_lo |= v == 0;
    // Both generators must draw once per turn to stay in step.
    EXPECT_EQ(v, b.range(0, 3));
  }
  EXPECT_TRUE(saw_lo);
  EXPECT_EQ(a.range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    float f = a.range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
}

TEST(Log, CapturesLinesWithLevelsAndContext) {
  Log log;
  log.info("hello");
  log.warning("careful", "Player");
  EXPECT_TRUE(log.contains("hell"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "care"));
  EXPECT_FALSE(log.contains(LogLevel::Error, "care"));
  EXPECT_EQ(log.entries()[1].context, "Player");
}
