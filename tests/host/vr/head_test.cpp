#include <gtest/gtest.h>

#include <cmath>

#include "host/vr/head.h"

namespace vr_head_test {
using namespace host;

// An angle in (-180, 180].
float signed_angle(float a) {
  float r = std::fmod(a + 180.0f, 360.0f);
  if (r < 0) r += 360.0f;
  return r - 180.0f;
}

struct HeadTest : ::testing::Test {
  World world;
  SceneObject& rig = world.create_object("Player");
  SceneObject& camera = world.create_object("Main Camera", rig.transform());
  VrRuntime& vr = world.service<VrRuntime>();
  void SetUp() override {
    camera.tag = "MainCamera";
    camera.transform().set_local_position({0, 1.6f, 0});
    rig.transform().set_euler_angles({0, 90, 0});
  }
};

TEST_F(HeadTest, HeadPoseDrivesTheMainCameraAndItsEyes) {
  world.input().head_rotation = Quat::euler(10, 40, 0);
  world.input().head_position = {0, 0.05f, 0};
  world.frame(0.02f);
  EXPECT_EQ(camera.transform().local_rotation(), Quat::euler(10, 40, 0));
  EXPECT_EQ(camera.transform().local_position(), Vec3(0, 1.65f, 0));  // from where the scene put it
  EXPECT_NEAR(camera.transform().euler_angles().y, 130, 1e-3f);       // the rig's heading plus the head's

  ASSERT_NE(vr.left_eye(), nullptr);
  ASSERT_NE(vr.right_eye(), nullptr);
  EXPECT_EQ(vr.left_eye()->transform().parent(), &camera.transform());
  EXPECT_EQ(vr.left_eye()->transform().local_position(), Vec3(-0.032f, 0, 0));
  EXPECT_EQ(vr.right_eye()->transform().local_position(), Vec3(0.032f, 0, 0));
  world.frame(0.02f);
  EXPECT_EQ(camera.transform().child_count(), 2);  // made once
}

TEST_F(HeadTest, RecentringTakesTheCurrentYawAsStraightAhead) {
  world.input().head_rotation = Quat::euler(20, 90, 0);
  world.frame(0.02f);
  vr.recenter();
  EXPECT_NEAR(vr.recenter_yaw(), 90, 1e-3f);
  Vec3 e = camera.transform().local_euler_angles();  // applied at once
  EXPECT_NEAR(e.x, 20, 1e-3f);                         // pitch is kept
  EXPECT_NEAR(signed_angle(e.y), 0, 1e-3f);

  world.input().head_rotation = Quat::euler(0, 120, 0);
  world.frame(0.02f);
  EXPECT_NEAR(signed_angle(camera.transform().local_euler_angles().y), 30, 1e-3f);
  world.input().head_rotation = Quat::euler(0, 45, 0);
  vr::recenter(world);  // recentring again replaces the offset
  world.frame(0.02f);
  EXPECT_EQ(camera.transform().local_rotation(), Quat::identity());
}

TEST_F(HeadTest, TrackingOffOrNoCameraLeavesTheSceneAlone) {
  vr.head_tracking = false;
  world.input().head_rotation = Quat::euler(0, 40, 0);
  world.frame(0.02f);
  EXPECT_EQ(camera.transform().local_rotation(), Quat::identity());
  EXPECT_EQ(camera.transform().child_count(), 0);
  vr.head_tracking = true;
  camera.tag = "Untagged";
  world.frame(0.02f);
  EXPECT_EQ(camera.transform().local_rotation(), Quat::identity());
  EXPECT_EQ(vr.main_camera(), nullptr);
}

}  // namespace vr_head_test
