/*
 * Checks the values an AnimationCurve gives at its keys, between them and outside them, and what
 * it does with odd keys and times. Most tests share one three-key curve whose segments differ in
 * length and direction, so a mix-up of time and fraction shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/anim/animation_curve.h"

namespace {

using host::AnimationCurve;

// Keys at 0, 1 and 3: values 0, 10 and 4.
AnimationCurve three_keys() {
  AnimationCurve c;
  c.add_key(0, 0);
  c.add_key(1, 10);
  c.add_key(3, 4);
  return c;
}

struct CurveCase {
  float t;
  float expected;
  const char* what;
};

TEST(AnimationCurve, EvaluatesKeysSegmentsAndLoopsPastTheLastKey) {
  // The span is 3, so time 3.25 wraps to 0.25, 4 to 1, and 9.5 to 0.5 after three loops.
  const AnimationCurve c = three_keys();
  // u = 0.25 on a flat-tangent cubic: 3u^2 - 2u^3 = 0.15625.
  const CurveCase cases[] = {
      {0.0f, 0.0f, "first key"},
      {1.0f, 10.0f, "middle key"},
      {3.0f, 4.0f, "last key"},
      {0.5f, 5.0f, "half way: the mean"},
      {0.25f, 1.5625f, "quarter way: eased"},
      {0.75f, 8.4375f, "three quarters: symmetric"},
      {2.0f, 7.0f, "half way down the second segment"},
      {-1.0f, 0.0f, "before the first key"},
      {3.25f, 1.5625f, "past the last key: from the first again"},
      {4.0f, 10.0f, "one span on: the middle key"},
      {9.5f, 5.0f, "several loops on"},
  };
  for (const auto& k : cases) EXPECT_NEAR(c.evaluate(k.t), k.expected, 1e-4f) << k.what << " at t=" << k.t;
}

TEST(AnimationCurve, SlopeIsFlatAtEveryKey) {
  const AnimationCurve c = three_keys();
  const float h = 1e-3f;
  // Slopes are measured on the inner side only at 3, since just past it the curve starts over near
  // 0. Over a step of 0.001, easing leaves a slope of about 0.03 at key 1, within the tolerance.
  for (float key : {1.0f, 3.0f}) {
    EXPECT_NEAR((c.evaluate(key) - c.evaluate(key - h)) / h, 0.0f, 0.05f) << "into key at " << key;
  }
  EXPECT_NEAR((c.evaluate(1.0f + h) - c.evaluate(1.0f)) / h, 0.0f, 0.05f);
}

TEST(AnimationCurve, DegenerateCurvesGiveDefinedValues) {
  AnimationCurve empty;
  EXPECT_EQ(empty.evaluate(1.0f), 0.0f);

  AnimationCurve one;
  one.add_key(2, 7);
  EXPECT_EQ(one.evaluate(-5.0f), 7.0f);
  EXPECT_EQ(one.evaluate(100.0f), 7.0f);

  // Two keys at the same time: a step, and no division by zero past it.
  AnimationCurve step;
  step.add_key(1, 1);
  step.add_key(1, 5);
  EXPECT_EQ(step.evaluate(0.5f), 1.0f);
  EXPECT_EQ(step.evaluate(2.0f), 5.0f);

  const AnimationCurve c = three_keys();
  EXPECT_EQ(c.evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  // Infinity cannot be wrapped into the span, so it gives the last key's value.
  EXPECT_EQ(c.evaluate(std::numeric_limits<float>::infinity()), 4.0f);
  EXPECT_EQ(c.evaluate(-std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(AnimationCurve, KeysOutOfOrderAreEvaluatedInTimeOrder) {
  AnimationCurve direct;
  // Writing keys directly bypasses add_key, so evaluate has to cope with unsorted keys itself.
  direct.keys = {{3, 4}, {0, 0}, {1, 10}};
  const AnimationCurve sorted = three_keys();
  for (float t : {0.0f, 0.5f, 1.5f, 3.0f, 3.6f}) EXPECT_FLOAT_EQ(direct.evaluate(t), sorted.evaluate(t)) << t;

  direct.sort_keys();
  ASSERT_EQ(direct.keys.size(), 3u);
  EXPECT_EQ(direct.keys[0].time, 0.0f);
  EXPECT_EQ(direct.keys[2].time, 3.0f);

  AnimationCurve c;
  // NaN has no place in time order, so the key is refused.
  c.add_key(std::numeric_limits<float>::quiet_NaN(), 1);
  EXPECT_TRUE(c.keys.empty());
}

}  // namespace
