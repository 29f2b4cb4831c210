/*
 * Checks how VrRuntime carries the tracked head pose into the scene: to the object tagged as main
 * camera, to the two eye objects below it and, when that camera renders, to a camera for each eye.
 * Tests write the pose into world.input() and run a frame to have it applied. The rig above the
 * camera has a heading of its own, so local values show the head alone and world values the two
 * combined.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/render/render_world.h"
#include "host/vr/head.h"

namespace vr_head_test {
using namespace host;

// An angle in (-180, 180].
float signed_angle(float a) {
  // std::fmod keeps the sign of its first operand, so a negative remainder is raised by a full
  // turn. For 350 this gives 530 mod 360 = 170, then 170 - 180 = -10. A yaw just under 360 thus
  // compares as close to 0.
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
    // The runtime finds its camera by this tag. The height of 1.6 is the base that head offsets
    // are added to, and the rig's 90 degrees make local and world heading differ.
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
  // 90 from the rig and 40 from the head make 130.
  EXPECT_NEAR(camera.transform().euler_angles().y, 130, 1e-3f);       // the rig's heading plus the head's

  ASSERT_NE(vr.left_eye(), nullptr);
  ASSERT_NE(vr.right_eye(), nullptr);
  EXPECT_EQ(vr.left_eye()->transform().parent(), &camera.transform());
  // The eyes stand 0.064 apart, half of it to each side on the camera's own x axis.
  EXPECT_EQ(vr.left_eye()->transform().local_position(), Vec3(-0.032f, 0, 0));
  EXPECT_EQ(vr.right_eye()->transform().local_position(), Vec3(0.032f, 0, 0));
  world.frame(0.02f);
  EXPECT_EQ(camera.transform().child_count(), 2);  // made once
  EXPECT_EQ(vr.left_eye_camera(), nullptr);         // the main camera has no Camera to follow
}

TEST_F(HeadTest, RecentringTakesTheCurrentYawAsStraightAhead) {
  world.input().head_rotation = Quat::euler(20, 90, 0);
  world.frame(0.02f);
  vr.recenter();
  EXPECT_NEAR(vr.recenter_yaw(), 90, 1e-3f);
  Vec3 e = camera.transform().local_euler_angles();  // applied at once
  EXPECT_NEAR(e.x, 20, 1e-3f);                         // pitch is kept
  EXPECT_NEAR(signed_angle(e.y), 0, 1e-3f);

  // With 90 as straight ahead, a raw yaw of 120 becomes 30.
  world.input().head_rotation = Quat::euler(0, 120, 0);
  world.frame(0.02f);
  EXPECT_NEAR(signed_angle(camera.transform().local_euler_angles().y), 30, 1e-3f);
  world.input().head_rotation = Quat::euler(0, 45, 0);
  // No frame has applied the 45 yet, so the yaw comes from the current input. It is the raw yaw
  // and not one relative to the earlier 90: 45 - 45 = 0.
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
  // Tracking is on again here, so it is the missing tag alone that keeps the camera still.
  camera.tag = "Untagged";
  world.frame(0.02f);
  EXPECT_EQ(camera.transform().local_rotation(), Quat::identity());
  EXPECT_EQ(vr.main_camera(), nullptr);
}

// Turns the rig during the frame, after the head pose was applied.
class VrRigTurner : public Component {
  HOST_TYPE(VrRigTurner)
 public:
  // The rig ends each frame 15 degrees away from where it was when the head pose was applied.
  void on_frame() override { transform().set_euler_angles(transform().euler_angles() + Vec3{0, 15, 0}); }
};
HOST_REGISTER(VrRigTurner, Component) {}

// The main camera renders: the eyes get cameras of their own.
struct CameraRigTest : HeadTest {
  Camera* main = nullptr;
  void SetUp() override {
    // Must run first, as it tags and places the camera. The field of view set below is the value
    // the eye cameras are later checked for.
    HeadTest::SetUp();
    main = camera.add<Camera>();
    main->field_of_view = 75;
  }
  Camera* eye_camera(Eye e) { return e == Eye::Left ? vr.left_eye_camera() : vr.right_eye_camera(); }
};

TEST_F(CameraRigTest, EyeCamerasFollowTheHeadWithTheStereoSeparation) {
  vr.stereo_separation = 0.07f;
  // The second pose shows that the eye cameras are updated on later frames and not just set up
  // once. Its roll also tilts the axis on which the eyes are spread.
  for (Quat head : {Quat::euler(10, 40, 0), Quat::euler(-20, -75, 5)}) {
    world.input().head_rotation = head;
    world.input().head_position = {0.01f, 0.02f, 0};
    world.frame(0.02f);
    EXPECT_FLOAT_EQ(main->stereo_separation, 0.07f);
    for (Eye e : {Eye::Left, Eye::Right}) {
      SCOPED_TRACE(e == Eye::Left ? "left" : "right");
      Camera* eye = eye_camera(e);
      ASSERT_NE(eye, nullptr);
      EXPECT_EQ(eye->stereo_target, e == Eye::Left ? StereoTarget::Left : StereoTarget::Right);
      // Seen from an eye, that eye is the origin and the head's forward is -Z.
      const Transform& head_t = camera.transform();
      // Half of 0.07 is 0.035, measured along the head's own right axis.
      Vec3 at = head_t.position() + head_t.right() * (e == Eye::Left ? -0.035f : 0.035f);
      Mat4 view = main->eye_view_matrix(e);
      EXPECT_EQ(view.multiply_point3x4(at), Vec3::zero());
      EXPECT_EQ(view.multiply_vector(head_t.forward()), Vec3(0, 0, -1));
      EXPECT_EQ(eye->world_to_camera_matrix(), view);
      // Asked for a given eye, an eye camera answers as the main camera does, whichever eye it
      // belongs to.
      EXPECT_EQ(eye->eye_view_matrix(Eye::Left), main->eye_view_matrix(Eye::Left));
      EXPECT_EQ(eye->eye_view_matrix(Eye::Right), main->eye_view_matrix(Eye::Right));
      EXPECT_FLOAT_EQ(eye->field_of_view, 75);
      EXPECT_EQ(eye->projection_matrix(), main->projection_matrix());
    }
  }
  // The main camera still renders both eyes, alone.
  EXPECT_EQ(Camera::main(world), main);
  // The eye cameras carry matrices but stay disabled, so the one pass counted below is the main
  // camera's.
  EXPECT_FALSE(eye_camera(Eye::Left)->enabled());
  EXPECT_EQ(world.service<RenderWorld>().passes().size(), 1u);
}

TEST_F(CameraRigTest, EyeViewsFollowARigMovedDuringTheFrame) {
  rig.add<VrRigTurner>();
  world.input().head_rotation = Quat::euler(0, 20, 0);
  // The eye cameras exist by the second frame. A view kept from the moment the pose was applied
  // would now lag the rig by 15 degrees.
  world.frame(0.02f);
  world.frame(0.02f);
  for (Eye e : {Eye::Left, Eye::Right})
    EXPECT_EQ(eye_camera(e)->eye_view_matrix(e), main->eye_view_matrix(e));
}

}  // namespace vr_head_test
