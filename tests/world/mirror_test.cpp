/*
 * Checks planar reflections in two stages: first the matrices alone, then whole frames of a world
 * with a viewer and mirrors. A mirror is a root object carrying the settings, with the reflecting
 * surface and its camera scripts as sibling children, and changed settings show in the next
 * frame(). The render world keeps the passes of the latest frame; the tests pick out those of one
 * mirror camera and compare them with matrices worked out again from the viewer. The guards are
 * static per script class, and the light count and culling state belong to the render world, so
 * tests also check that a frame leaves them as it found them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/render/effects.h"
#include "host/render/render_world.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "tests/log_count.h"
#include "world/mirror_camera.h"
#include "world/mirror_settings.h"
#include "world/mirror_surface.h"
#include "world/warp_script.h"

namespace {
using namespace game;
using host::Mat4;
using host::Vec3;
using host::Vec4;

void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// An eps of 0 asks for exact equality, which the unchanged-projection check uses.
void expect_near(const Mat4& a, const Mat4& b, float eps = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.at(r, c), b.at(r, c), eps) << "at " << r << "," << c;
}

// ---------------------------------------------------------------- math

TEST(MirrorMath, ReflectsPointsAndCameraPosesAcrossPlanes) {
  host::World world;
  auto* cam = world.create_object("cam").add<MirrorCamLeyeScript>();
  // A plane is its unit normal and a fourth term d, with dot(n, p) + d = 0 on it. For {1, 0, 0,
  // -2}, the plane x = 2, the point x = 5 is 3 away and lands at 5 - 2 * 3 = -1.
  struct Case {
    Vec4 plane;
    Vec3 point, reflected_point;
    Vec3 forward, reflected_forward;
  } cases[] = {
      {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}, {0, -1, 0}, {0, 1, 0}},
      {{1, 0, 0, -2}, {5, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
      {{0, 0, -1, -0.07f}, {0, 1, -5}, {0, 1, 4.86f}, {0, 0, 1}, {0, 0, -1}},
      {{0.6f, 0.8f, 0, 0}, {0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}, {0, 0, 1}, {0, 0, 1}},
      {{0, 1, 0, -1}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}},  // on the plane
  };
  for (const Case& c : cases) {
    cam->CalculateReflectionMatrix(c.plane);
    expect_near(cam->reflectionMatrix.multiply_point3x4(c.point), c.reflected_point);
    // Directions ignore the plane's offset: (1, 0, 0) just turns to (-1, 0, 0), although the plane
    // stands at x = 2.
    expect_near(cam->reflectionMatrix.multiply_vector(c.forward), c.reflected_forward);
  }
}

// In front of the clip plane points keep their depth range; behind it
// (between the eye and the plane) they fall out of it.
TEST(MirrorMath, ObliqueProjectionKeepsWhatLiesBeyondThePlane) {
  const Mat4 p = Mat4::perspective(60, 1, 0.3f, 100);
  // Depth after the perspective divide, where the visible range runs from -1 at the near plane to
  // 1 at the far one. The test points have negative z, since the camera looks along -z, so w stays
  // positive.
  auto ndc_z = [](const Mat4& m, Vec3 v) {
    Vec4 c = m * Vec4{v.x, v.y, v.z, 1};
    return c.z / c.w;
  };
  // Planes are in camera space, with the side to keep giving positive values. For {0, 0, -1, -5},
  // z = -8 gives 8 - 5 = 3 and is kept, z = -3 gives 3 - 5 = -2 and is cut, and z = -5 gives 0.
  struct Case {
    Vec4 plane;
    Vec3 beyond, before, on;
  } cases[] = {
      {{0, 0, -1, -5}, {0, 0, -8}, {0, 0, -3}, {0, 0, -5}},  // facing the camera at 5
      {{0.6f, 0, -0.8f, -4}, {1, 0, -9}, {0.5f, 0, -2}, {0, 0, -5}},  // tilted
      {{0, 0.8f, -0.6f, -3}, {0, 1, -9}, {0, -1, -2}, {0, 0, -5}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, since the matrix is changed in place and p is needed for the row
    // comparison.
    Mat4 m = p;
    MirrorCamera::CalculateObliqueMatrix(m, c.plane);
    float z = ndc_z(m, c.beyond);
    EXPECT_GT(z, -1.0f);
    EXPECT_LT(z, 1.0f);
    EXPECT_LT(ndc_z(m, c.before), -1.0f);
    EXPECT_NEAR(ndc_z(m, c.on), -1.0f, 1e-3f);
    // Rows other than the third are left as they were.
    for (int r : {0, 1, 3})
      for (int k = 0; k < 4; ++k) EXPECT_EQ(m.at(r, k), p.at(r, k));
  }
  // A plane through the eye cannot be a near plane: nothing changes.
  Mat4 m = p;
  MirrorCamera::CalculateObliqueMatrix(m, {0, 0, -1, 0});
  expect_near(m, p, 0);
  EXPECT_EQ(MirrorCamera::Sign(2), 1);
  EXPECT_EQ(MirrorCamera::Sign(-0.5f), -1);
  EXPECT_EQ(MirrorCamera::Sign(0), 0);
}

// ---------------------------------------------------------------- stepped

// A viewer at (0, 1.6, -5) looking along +z at mirrors in the plane z = 0
// whose camera objects face it; a box behind the viewer is what is reflected.
struct MirrorScene : ::testing::Test {
  host::World world;
  host::Camera* viewer = nullptr;
  host::Renderer* box = nullptr;

  MirrorScene() {
    host::SceneObject& v = world.create_object("Viewer");
    v.tag = "MainCamera";
    v.transform().set_position({0, 1.6f, -5});
    viewer = v.add<host::Camera>();
    host::SceneObject& b = world.create_object("Box");
    // The viewer looks away from the box, so a mirror pass that draws it must be looking back
    // through the reflection.
    b.transform().set_position({0, 1, -8});
    box = b.add<host::MeshRenderer>();
    box->set_shared_material(std::make_shared<host::Material>());
  }

  host::SceneObject& child(host::SceneObject& parent, const std::string& name) {
    host::SceneObject& o = world.create_object(name, parent.transform());
    o.transform().set_local_position({});
    o.transform().set_local_rotation(host::Quat::euler(0, 180, 0));  // forward -z, toward the viewer
    return o;
  }

  template <class Cam>
  Cam* camera_script(host::SceneObject& parent, const std::string& name, host::SceneObject& surface, bool sky = true) {
    host::SceneObject& o = child(parent, name);
    // The camera itself stays disabled, so a pass of it comes from a render its script asked for
    // and not from its own turn in the frame.
    o.add<host::Camera>()->set_enabled(false);
    // Needed while the viewer clears to the sky: without it the reflection is refused with an
    // error, which the refused-render test provokes by passing false.
    if (sky) o.add<host::Skybox>();
    auto* s = o.add<Cam>();
    s->MirrorObject.reset(&surface);
    return s;
  }

  // Plain pointers into one mirror; the world owns the objects, so these hold only as long as it
  // does.
  struct Stereo {
    host::SceneObject* root;
    MirrorStereoScopicScript* settings;
    host::Renderer* surface;
    MirrorReflectionStereoScopicScript* surface_script;
    MirrorCamLeyeScript* left;
    MirrorCamReyeScript* right;
  };
  // The default layer 4 is kept out of reflections. A test that wants one mirror to show in
  // another has to pass a different layer, such as 0.
  Stereo stereo_mirror(const std::string& name, Vec3 at, int surface_layer = 4, bool sky = true) {
    Stereo m;
    m.root = &world.create_object(name);
    m.root->transform().set_position(at);
    m.settings = m.root->add<MirrorStereoScopicScript>();
    host::SceneObject& surface = child(*m.root, name + " surface");
    surface.layer = surface_layer;
    m.surface = surface.add<host::MeshRenderer>();
    m.surface->set_shared_material(std::make_shared<host::Material>(nullptr, "mirror"));
    m.surface_script = surface.add<MirrorReflectionStereoScopicScript>();
    m.left = camera_script<MirrorCamLeyeScript>(*m.root, name + " left", surface, sky);
    m.right = camera_script<MirrorCamReyeScript>(*m.root, name + " right", surface, sky);
    return m;
  }

  void frame() { world.frame(1.0f / 60); }
  host::RenderWorld& render() { return world.service<host::RenderWorld>(); }
  // The pointers lead into the render world's own list, so use them before the next frame()
  // replaces the passes.
  std::vector<const host::RenderPass*> passes_of(const host::Camera* c) {
    std::vector<const host::RenderPass*> out;
    for (const auto& p : render().passes())
      if (p.camera.get() == c) out.push_back(&p);
    return out;
  }
  static bool drew(const host::RenderPass& p, const host::Renderer* r) {
    return std::any_of(p.drawn.begin(), p.drawn.end(), [&](const auto& d) { return d.get() == r; });
  }
};

TEST_F(MirrorScene, StereoMirrorRendersEachEyeReflectedIntoItsOwnTexture) {
  Stereo m = stereo_mirror("Mirror", {0, 0, 0});
  frame();
  const Vec4 plane{0, 0, -1, -0.07f};  // the mirror's normal faces the viewer; offset 0.07
  const Mat4 reflection = host::reflection_matrix(plane);
  struct Eye {
    MirrorCamera* script;
    host::Eye eye;
  } eyes[] = {{m.left, host::Eye::Left}, {m.right, host::Eye::Right}};
  for (const Eye& e : eyes) {
    SCOPED_TRACE(e.script->name());
    auto passes = passes_of(e.script->cameraObject.get());
    ASSERT_EQ(passes.size(), 1u);
    const host::RenderPass& p = *passes[0];
    ASSERT_TRUE(p.eye.has_value());
    EXPECT_EQ(*p.eye, e.eye);
    // Nesting counts the renders a pass sits inside: the viewer's pass is 0, and a mirror render
    // started during it is 1.
    EXPECT_EQ(p.nesting, 1);
    ASSERT_TRUE(p.target);
    EXPECT_EQ(p.target, e.script->reflectionTexture);
    EXPECT_EQ(p.target->width(), 768);
    EXPECT_EQ(p.target->depth_bits(), 16);
    EXPECT_EQ(p.target->name, "MirrorRenderTexture_" + std::to_string(e.script->instance_id()));
    // The reflected eye: the viewer's eye view applied after the reflection.
    expect_near(p.view, viewer->eye_view_matrix(e.eye) * reflection);
    // The inverse view takes the origin to the eye's place in the world. With the plane at z =
    // -0.07, an eye at z = -5 must come out at -0.14 + 5 = 4.86, behind the mirror.
    const Vec3 eye_pos = viewer->eye_view_matrix(e.eye).inverse().multiply_point3x4({});
    expect_near(p.view.inverse().multiply_point3x4({}), reflection.multiply_point3x4(eye_pos));
    EXPECT_TRUE(drew(p, box));
    EXPECT_FALSE(drew(p, m.surface));  // layer 4 is never reflected
    // Bit 16 is 1 << 4, the surface's own layer.
    EXPECT_EQ(p.culling_mask & 16, 0);
    // A reflection reverses the winding of triangles, so without inverted culling the faces turned
    // toward the camera would be dropped.
    EXPECT_TRUE(p.inverted_culling);
    EXPECT_EQ(p.pixel_light_count, 2);
    EXPECT_FALSE(e.script->rendering_guard());
    // Back where it stood, with its own far distance.
    expect_near(e.script->transform().position(), {0, 0, 0});
    EXPECT_EQ(e.script->cameraObject->far_clip, 1000.0f);
  }
  EXPECT_NE(m.left->reflectionTexture, m.right->reflectionTexture);
  // Both eyes share the surface's material; the texture made last is its "_MainTex".
  EXPECT_EQ(m.left->mirrorMaterial, m.right->mirrorMaterial);
  EXPECT_EQ(m.right->mirrorMaterial->main_texture(), m.right->reflectionTexture);
  EXPECT_FALSE(m.surface->material()->is_keyword_enabled("MIRROR_RECURSION"));
  // The mirror passes ran with 2 lights; the count of 4 must be back once they are done.
  EXPECT_EQ(render().pixel_light_count(), 4);
  EXPECT_FALSE(render().inverted_culling());
  // The surface shows its own copy of the material.
  EXPECT_EQ(m.surface->shared_material()->name, std::string("mirror") + host::kInstanceSuffix);
}

TEST_F(MirrorScene, SettingsShapeTheReflection) {
  Stereo m = stereo_mirror("Mirror", {0, 0, 0});
  // Asks for layers 4 and 0, that is 17; the pass must still come out with 1, because layer 4 is
  // removed whatever the setting says.
  m.settings->ReflectLayers = 16 | 1;
  m.settings->AspectRatio = 2;
  m.settings->FarClipPlane = 50;
  m.settings->NormalIsForward = false;  // the plane's normal is the camera object's up: (0, 1, 0)
  frame();
  const host::RenderPass& p = *passes_of(m.left->cameraObject.get()).at(0);
  EXPECT_EQ(p.culling_mask, 1);
  EXPECT_EQ(m.left->cameraObject->aspect(), 2.0f);
  expect_near(p.view, viewer->eye_view_matrix(host::Eye::Left) * host::reflection_matrix({0, 1, 0, -0.07f}));
  EXPECT_EQ(m.left->cameraObject->far_clip, 1000.0f);  // 50 only during the render

  // An aspect ratio of 0 means no override, so the camera takes the viewer's.
  m.settings->AspectRatio = 0;
  m.settings->MirrorRecursion = true;
  frame();
  EXPECT_EQ(m.left->cameraObject->aspect(), viewer->aspect());
  EXPECT_TRUE(m.left->mirrorMaterial->is_keyword_enabled("MIRROR_RECURSION"));
  // Fetched again because p belongs to the previous frame's list.
  const host::RenderPass& r = *passes_of(m.left->cameraObject.get()).at(0);
  host::Camera& cam = *m.left->cameraObject;
  // With recursion on, the view is the camera's own, not a reflected one. The mirroring moves into
  // the projection, whose x is negated, and that too reverses the winding, so culling stays
  // inverted.
  expect_near(r.view, cam.eye_view_matrix(host::Eye::Left));
  expect_near(r.projection, cam.projection_matrix() * Mat4::scale({-1, 1, 1}));
  EXPECT_TRUE(r.inverted_culling);
  EXPECT_FALSE(render().inverted_culling());
}

// Two mirrors facing each other, each visible in the other: every class
// renders at most once inside a render of another, never inside its own.
TEST_F(MirrorScene, MirrorSeenInAMirrorStopsAtTheGuard) {
  stereo_mirror("A", {0, 0, 0}, 0);
  // Turned by 180 degrees at z = -10, B faces A with the viewer between them, and layer 0 lets
  // each surface be drawn in the other's reflection.
  Stereo b = stereo_mirror("B", {0, 0, -10}, 0);
  b.root->transform().set_rotation(host::Quat::euler(0, 180, 0));
  frame();
  int deepest = 0;
  for (const auto& p : render().passes()) deepest = std::max(deepest, p.nesting);
  // Viewer 0, one eye class 1, the other eye class inside it 2. A third level would need a class
  // whose guard is already held.
  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(test::errors(world.log()), 0u);
  // A render of one eye class never has another of the same class inside it.
  const auto& all = render().passes();
  // An outer pass is listed before those inside it, so the deeper passes directly after i are its
  // contents. With nestings 0, 1, 2, 1 the pass at index 1 holds index 2 and the scan stops at
  // index 3. The viewer's pass is skipped, as both eyes belong inside it.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size() && all[j].nesting > all[i].nesting; ++j)
      if (all[i].nesting > 0) {
        EXPECT_NE(all[i].eye, all[j].eye) << "pass " << j << " nested in " << i;
      }
  EXPECT_FALSE(MirrorCamLeyeScript::renderingMirror);
  EXPECT_FALSE(MirrorCamReyeScript::renderingMirror);
}

TEST_F(MirrorScene, RefusedRenderStillRestoresTheLightCountAndGuard) {
  Stereo m = stereo_mirror("Mirror", {0, 0, 0}, 4, /*sky=*/false);  // the viewer clears to the sky
  frame();
  // One error from each eye's camera.
  EXPECT_EQ(test::errors(world.log(), "has no Skybox component"), 2u);
  EXPECT_TRUE(passes_of(m.left->cameraObject.get()).empty());
  EXPECT_EQ(render().pixel_light_count(), 4);
  EXPECT_FALSE(MirrorCamLeyeScript::renderingMirror);
  EXPECT_FALSE(render().inverted_culling());

  // The guard was released: with a sky the next frame renders.
  m.left->object().add<host::Skybox>();
  // The right camera still has no Skybox. Clearing to a colour removes the need for one, and the
  // right eye's single pass at the end of the test depends on that.
  viewer->clear_mode = host::ClearMode::SolidColor;
  // A value other than the starting 4 shows that the count found before the render is restored,
  // not a fixed number.
  render().set_pixel_light_count(7);
  frame();
  EXPECT_EQ(passes_of(m.left->cameraObject.get()).size(), 1u);
  EXPECT_EQ(render().pixel_light_count(), 7);

  // Skipped requests: a disabled surface renderer, a disabled script.
  m.surface->set_enabled(false);
  frame();
  EXPECT_TRUE(passes_of(m.left->cameraObject.get()).empty());
  m.surface->set_enabled(true);
  m.left->set_enabled(false);
  frame();
  EXPECT_TRUE(passes_of(m.left->cameraObject.get()).empty());
  EXPECT_EQ(passes_of(m.right->cameraObject.get()).size(), 1u);
}

TEST_F(MirrorScene, TextureFollowsTheSizeAndTheEnabledSwitch) {
  Stereo m = stereo_mirror("Mirror", {0, 0, 0});
  frame();
  // Holding the old texture keeps the object alive, so that its release can be checked after the
  // script has let go of it.
  auto first = m.left->reflectionTexture;
  m.settings->TextureSize = 256;
  frame();
  ASSERT_NE(m.left->reflectionTexture, first);
  EXPECT_FALSE(first->is_created());
  EXPECT_EQ(m.left->reflectionTexture->width(), 256);
  EXPECT_EQ(m.right->mirrorMaterial->main_texture(), m.right->reflectionTexture);
  EXPECT_EQ(m.left->cameraObject->target_texture, m.left->reflectionTexture);

  m.left->cameraObject->target_texture = nullptr;  // changed elsewhere: pointed back
  frame();
  EXPECT_EQ(m.left->cameraObject->target_texture, m.left->reflectionTexture);

  m.left->set_enabled(false);
  // No frame in between: disabling the script drops its texture at once.
  EXPECT_FALSE(m.left->reflectionTexture);
  m.left->set_enabled(true);
  frame();
  ASSERT_TRUE(m.left->reflectionTexture);
  // Here the left texture is the newer one, so it takes over the shared material that held the
  // right eye's before.
  EXPECT_EQ(m.left->mirrorMaterial->main_texture(), m.left->reflectionTexture);

  // A size no texture can have is reported once and the texture kept.
  auto kept = m.left->reflectionTexture;
  // Two frames with two eyes would give four errors if the report were repeated; two are expected.
  m.settings->TextureSize = 0;
  frame();
  frame();
  EXPECT_EQ(m.left->reflectionTexture, kept);
  EXPECT_EQ(test::errors(world.log(), "TextureSize 0"), 2u);  // once per eye script
}

TEST_F(MirrorScene, WarpWindowRendersOneSingleViewReflection) {
  host::SceneObject& root = world.create_object("Warp");
  auto* settings = root.add<WarpScript>();
  settings->AddFlareLayer = true;
  host::SceneObject& surface = child(root, "Warp surface");
  surface.layer = 4;
  auto* r = surface.add<host::MeshRenderer>();
  r->set_shared_material(std::make_shared<host::Material>());
  surface.add<WarpReflectionScript>();
  auto* cam = camera_script<WarpCameraScript>(root, "Warp camera", surface);
  frame();
  auto passes = passes_of(cam->cameraObject.get());
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_FALSE(passes[0]->eye.has_value());
  // The single-view plane's fourth term is +dot(n, p) - offset.
  const Mat4 reflection = host::reflection_matrix({0, 0, -1, -0.07f});
  const Mat4 view = viewer->world_to_camera_matrix() * reflection;
  expect_near(passes[0]->view, view);
  // The mirror's plane seen from the reflected camera. As the near plane of the viewer's
  // projection it cuts away what lies between that camera, which stands behind the mirror, and the
  // mirror itself.
  const Vec4 clip = host::camera_space_plane(view, {0, 0, 0}, {0, 0, -1}, 1, 0.07f);
  expect_near(passes[0]->projection, viewer->oblique_projection(clip));
  EXPECT_TRUE(cam->object().get<host::FlareLayer>());
  EXPECT_FALSE(WarpCameraScript::renderingMirror);
}

TEST_F(MirrorScene, SurfaceWithoutSiblingCamerasLogsAndRendersNothing) {
  struct Case {
    const char* message;
    // Lambdas without captures convert to this pointer, so one table can add three different
    // component types.
    void (*add)(host::SceneObject&);
  } cases[] = {
      {"Child script (MirrorCamLeyeScript and MirrorCamReyeScript) should be in sibling object",
       [](host::SceneObject& o) { o.add<MirrorReflectionStereoScopicScript>(); }},
      {"Child script (WarpCameraScript) should be in sibling object",
       [](host::SceneObject& o) { o.add<WarpReflectionScript>(); }},
      {"Child script (MirrorCameraScript) should be in sibling object",
       [](host::SceneObject& o) { o.add<MirrorReflectionScript>(); }},
  };
  for (const Case& c : cases) {
    host::SceneObject& root = world.create_object("Lonely");
    host::SceneObject& surface = child(root, "surface");
    surface.add<host::MeshRenderer>();
    c.add(surface);
    // A camera script elsewhere in the scene is not a sibling.
    camera_script<MirrorCamLeyeScript>(world.create_object("Elsewhere"), "cam", surface);
  }
  frame();
  for (const Case& c : cases) EXPECT_EQ(test::errors(world.log(), c.message), 1u) << c.message;
  // The cameras under the other roots point at these surfaces through MirrorObject, yet they must
  // not render either.
  EXPECT_EQ(render().passes().size(), 1u);  // the viewer only
}

}  // namespace
