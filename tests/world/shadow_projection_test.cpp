/*
 * Builds small worlds by hand, runs frames through them and compares the matrices, textures and
 * camera state that result with values worked out in the tests. The shadow tests share a fixture
 * in which a light camera's depth map and view-projection matrix reach the receivers' materials;
 * the last test has an image projector fill the same two material properties from its own pose and
 * picture. Matrices follow the row-vector convention: translation sits in row 3 and the view
 * stands to the left of the projection. A frame has to run before results are read, since the
 * components work inside world.frame.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "host/render/effects.h"
#include "host/render/render_world.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "world/image_projector.h"
#include "world/main_camera_controller.h"
#include "world/shadow_render_controller.h"

namespace {
using namespace game;
using host::Mat4;
using host::Vec3;

// Compares entry by entry with a tolerance, because the matrices come out of trigonometry and
// products whose last digits can differ. The message gives the row and column that failed.
void expect_near(const Mat4& a, const Mat4& b, float eps = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.at(r, c), b.at(r, c), eps) << "at " << r << "," << c;
}

TEST(LightView, RowsAreTheAxesAndRowThreeTheTranslation) {
  // Axes equal to the world's leave the rotation part as identity. Row 3 holds each axis dotted
  // with the negated position, so (0, 0, -10) gives (0, 0, 10). Only zeros, ones and whole numbers
  // are involved, which is why exact comparison works here.
  const Mat4 v = ShadowRenderController::light_view({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -10});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(v.at(r, c), Mat4::identity().at(r, c));
  EXPECT_EQ(v.row(3), (host::Vec4{0, 0, 10, 1}));
}

// A light with its depth camera, two receivers sharing a material and a
// third with its own.
struct ShadowScene : ::testing::Test {
  host::World world;
  // The raw pointers refer to components living in the world above, so they are valid only as long
  // as it is.
  host::Light* light;
  host::Camera* light_cam;
  ShadowRenderController* shadow;
  MainCameraController* main_ctl;
  std::shared_ptr<host::Material> shared = std::make_shared<host::Material>();
  std::shared_ptr<host::Material> own = std::make_shared<host::Material>();

  host::Renderer* receiver(const std::string& name, std::shared_ptr<host::Material> m) {
    auto* r = world.create_object(name).add<host::MeshRenderer>();
    // The material is shared, not copied, so the tests can read what a receiver was given straight
    // from `shared` and `own`.
    r->set_shared_material(std::move(m));
    return r;
  }

  ShadowScene() {
    host::SceneObject& l = world.create_object("Sun");
    l.transform().set_position({0, 0, -10});
    light = l.add<host::Light>();
    host::SceneObject& c = world.create_object("Light camera");
    // Placed away from the light so that a later pose of (0, 0, -10) can only come from being put
    // under it, and so that an untouched camera can be told by (3, 4, 5).
    c.transform().set_position({3, 4, 5});
    light_cam = c.add<host::Camera>();
    // These three numbers reappear in the expected projection, safe_perspective(40, 1, 1, 50);
    // change them together.
    light_cam->field_of_view = 40;
    light_cam->near_clip = 1;
    light_cam->far_clip = 50;
    shadow = c.add<ShadowRenderController>();
    shadow->LightSource.reset(light);
    main_ctl = world.create_object("Main camera").add<MainCameraController>();
    main_ctl->ShadowController.reset(shadow);
    for (host::Renderer* r : {receiver("Floor", shared), receiver("Wall", shared), receiver("Crate", own)})
      main_ctl->ShadowReceivers.emplace_back(&r->object());
    // A receiver without a renderer has no material to fill. It is in the list so that every frame
    // of these tests also has to pass over it.
    main_ctl->ShadowReceivers.emplace_back(&world.create_object("No renderer"));
  }
  // The library is reset through a static call, so it is not tied to this fixture's world. The
  // body runs before the members are destroyed, while the world still exists.
  ~ShadowScene() override { host::Shader::reset_library(); }
};

TEST_F(ShadowScene, ReceiversGetTheLightsViewProjectionAndDepthMap) {
  world.frame(1.0f / 60);
  world.frame(1.0f / 60);
  // Under the light, at its pose.
  EXPECT_EQ(light_cam->transform().parent(), &light->transform());
  EXPECT_EQ(light_cam->transform().position(), (Vec3{0, 0, -10}));
  ASSERT_TRUE(light_cam->replacement_shader());
  EXPECT_EQ(light_cam->replacement_shader()->name, "Custom/DepthShader");
  EXPECT_TRUE(light_cam->replacement_tag().empty());

  const Mat4 view = ShadowRenderController::light_view({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -10});
  const Mat4 expected = view * host::safe_perspective(40, 1, 1, 50);
  expect_near(shadow->LightViewProjMatrix(), expected);
  // `shared` is reached through two receivers and `own` through one; both must end with the same
  // matrix and map.
  for (const auto& m : {shared, own}) {
    expect_near(m->get_matrix("_LightViewProj"), expected);
    EXPECT_EQ(m->get_texture("_ShadowMap"), shadow->ShadowMap());
  }
  auto map = shadow->ShadowMap();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->width(), 512);
  EXPECT_EQ(map->height(), 512);
  EXPECT_EQ(map->depth_bits(), 16);
  EXPECT_EQ(map->format(), host::TextureFormat::ARGB32);
  EXPECT_TRUE(map->temporary());
  EXPECT_EQ(light_cam->target_texture, map);
  EXPECT_EQ(light_cam->background_color, host::Color::black());
  // The render drew with the depth shader into the map.
  const auto& passes = world.service<host::RenderWorld>().passes();
  // The pass is looked up by its camera, so the test does not rest on the order in which cameras
  // render.
  auto it = std::find_if(passes.begin(), passes.end(), [&](const auto& p) { return p.camera.get() == light_cam; });
  ASSERT_NE(it, passes.end());
  EXPECT_EQ(it->target, map);
  EXPECT_EQ(it->replacement, light_cam->replacement_shader());
  // Each render swaps the texture through the pool, which keeps no more than one.
  world.frame(1.0f / 60);
  EXPECT_EQ(world.service<host::RenderWorld>().pool().size(), 1);
}

TEST_F(ShadowScene, WithoutALightTheCameraStaysAndKeepsItsShaders) {
  // Cleared before the first frame, so the controller starts without a light.
  shadow->LightSource.reset();
  world.frame(1.0f / 60);
  EXPECT_EQ(light_cam->transform().parent(), nullptr);
  EXPECT_FALSE(light_cam->replacement_shader());
  EXPECT_TRUE(shadow->ShadowMap());  // its pre-render steps still run
  // The camera keeps its own unrotated pose, so row 3 of this view is (-3, -4, -5, 1).
  const Mat4 view = ShadowRenderController::light_view({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 4, 5});
  expect_near(shadow->LightViewProjMatrix(), view * host::safe_perspective(40, 1, 1, 50));
}

TEST(ImageProjectorTest, HandsItsImageMatrixAndAngleWithAspectOne) {
  host::World world;
  host::SceneObject& o = world.create_object("Projector");
  o.transform().set_position({1, 2, 3});
  o.transform().set_rotation(host::Quat::euler(0, 90, 0));
  auto* cam = o.add<host::Camera>();
  // The expected projection below uses an aspect of 1, so the test fails if this 2.5 finds its way
  // into the matrix.
  cam->set_aspect(2.5f);
  auto* p = o.add<ImageProjector>();
  p->ProjectionTexture = std::make_shared<host::Texture>(4, 4);
  p->Angle = 30;
  auto m = std::make_shared<host::Material>();
  auto* r = world.create_object("Screen").add<host::MeshRenderer>();
  r->set_shared_material(m);
  p->ProjectionReceivers.emplace_back(&r->object());
  world.frame(1.0f / 60);

  const host::Transform& t = o.transform();
  // The expected view is put together from the transform's axes, without light_view: right, up and
  // forward form the columns, and row 3 holds their dot products with the negated position.
  const Vec3 rr = t.right(), u = t.up(), f = t.forward(), c = t.position();
  Mat4 v;
  v.set_row(0, {rr.x, u.x, f.x, 0});
  v.set_row(1, {rr.y, u.y, f.y, 0});
  v.set_row(2, {rr.z, u.z, f.z, 0});
  v.set_row(3, {dot(rr, -c), dot(u, -c), dot(f, -c), 1});
  expect_near(m->get_matrix("_LightViewProj"), v * host::safe_perspective(60, 1, 0.3f, 1000));
  EXPECT_EQ(m->get_texture("_ShadowMap"), p->ProjectionTexture);
  EXPECT_EQ(m->get_float("_Angle"), 30);
  EXPECT_EQ(p->ProjectionTexture->wrap_mode(), host::WrapMode::Clamp);

  host::MarkerSink sink;
  p->on_draw_markers(sink);
  ASSERT_EQ(sink.markers.size(), 1u);
  EXPECT_EQ(sink.markers[0].kind, host::MarkerSink::Kind::Line);
  // For a line marker, size holds the end point and not a length, hence 101 and not 100.
  EXPECT_NEAR(sink.markers[0].size.x, 101, 1e-3f);  // 100 along +x from x = 1
}

}  // namespace
