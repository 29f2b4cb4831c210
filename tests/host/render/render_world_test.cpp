/*
 * Runs a small world frame by frame and checks what its cameras, renderers, lights and particle
 * systems did. Probe components write each render callback into a shared journal, which shows the
 * order of events, while the render world's list of passes shows the state each render used. Tests
 * build their objects through the fixture, step the world or call a camera's render directly, then
 * compare both records. The list of passes starts again with each frame, so it must be read before
 * the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/render/image.h"
#include "host/render/render_world.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"

namespace host_test {
using namespace host;

// Records the render callbacks it gets, and can act inside them.
class RenderProbe : public Component {
  HOST_TYPE(RenderProbe)
 public:
  // Borrowed, not owned: the probes of one test write to the same list, so the order across
  // objects can be seen. While it is null, nothing is recorded.
  std::vector<std::string>* journal = nullptr;
  // Runs after the draw has been noted, so whatever a nested render writes follows the entry of
  // the draw that caused it.
  std::function<void(Camera&)> on_draw;
  void on_before_render(Camera& c) override { note("before " + c.name()); }
  void on_after_render(Camera& c) override { note("after " + c.name()); }
  void on_about_to_draw(Camera& c) override {
    // The world's current camera must be the one passed in. If it is not, the suffix makes the
    // exact journal comparisons fail, so each of those tests checks this as well.
    Camera* cur = Camera::current(world());
    note("draw " + name() + " by " + c.name() + (cur == &c ? "" : " (current differs)"));
    if (on_draw) on_draw(c);
  }

 private:
  void note(const std::string& s) {
    if (journal) journal->push_back(s);
  }
};
// The empty body sets no options, so in editor mode this type gets no callbacks; EditorProbe
// differs from it only by the option it sets.
HOST_REGISTER(RenderProbe, Component) {}

// Like RenderProbe, but also called while a scene is edited.
class EditorProbe : public RenderProbe {
  HOST_TYPE(EditorProbe)
};
HOST_REGISTER(EditorProbe, RenderProbe) { t.runs_in_editor(); }

// The test framework builds a new fixture for each test, so each one starts with an empty world,
// an empty journal and frame number 0.
class RenderFixture : public ::testing::Test {
 protected:
  World world;
  std::vector<std::string> journal;

  // The probe sits on the camera's own object, which is how the before and after callbacks of that
  // camera reach the journal.
  Camera& camera(const std::string& name, float depth = 0) {
    SceneObject& o = world.create_object(name);
    Camera* c = o.add<Camera>();
    c->depth = depth;
    o.add<RenderProbe>()->journal = &journal;
    return *c;
  }
  // The holder is left without a mesh. The renderer still counts as drawn and its callback still
  // comes, so tests need no geometry to follow visibility.
  RenderProbe& drawn(const std::string& name, int layer = 0) {
    SceneObject& o = world.create_object(name);
    o.layer = layer;
    o.add<MeshHolder>();
    o.add<MeshRenderer>();
    RenderProbe* p = o.add<RenderProbe>();
    p->journal = &journal;
    return *p;
  }
  RenderWorld& render() { return world.service<RenderWorld>(); }
};

TEST_F(RenderFixture, FrameRendersEnabledCamerasInDepthOrderWithTheirCallbacks) {
  // Created in the wrong order on purpose: depth -1 must render before depth 5, whichever came
  // first.
  camera("Late", 5);
  camera("Early", -1);
  Camera& off = camera("Off", 0);
  off.set_enabled(false);
  drawn("Box");
  world.frame(1.0f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"before Early", "draw Box by Early", "after Early", "before Late",
                                               "draw Box by Late", "after Late"}));
  ASSERT_EQ(render().passes().size(), 2u);
  EXPECT_EQ(render().passes()[0].camera->name(), "Early");
  EXPECT_EQ(render().passes()[0].drawn.size(), 1u);
  EXPECT_EQ(Camera::current(world), nullptr);  // outside a render

  // Next frame: the record starts again.
  journal.clear();
  // Two passes again, not four, since the frame drops the record of the one before.
  world.frame(1.0f / 60);
  EXPECT_EQ(render().passes().size(), 2u);
}

TEST_F(RenderFixture, VisibilityFollowsMaskEnabledAndActive) {
  Camera& cam = camera("Cam");
  // One bit per layer. Layer 2 stays visible to this camera, so the two objects on it can be left
  // out only because one renderer is disabled and the other object is inactive.
  cam.culling_mask = ~(1 << 4);  // everything but layer 4
  RenderProbe& shown = drawn("Shown", 0);
  drawn("Layer4", 4);
  RenderProbe& disabled = drawn("Disabled", 2);
  disabled.object().get<MeshRenderer>()->set_enabled(false);
  RenderProbe& inactive = drawn("Inactive", 2);
  inactive.object().set_active(false);
  world.frame(1.0f / 60);
  const RenderPass& pass = render().passes().at(0);
  ASSERT_EQ(pass.drawn.size(), 1u);
  EXPECT_EQ(pass.drawn[0]->name(), "Shown");
  // Frames count from 0, so 0 means drawn in the first frame, and -1 below means not drawn yet.
  EXPECT_EQ(pass.drawn[0]->last_drawn_frame(), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw Shown by Cam"), 1);
  EXPECT_EQ(shown.object().get<MeshRenderer>()->last_drawn_frame(), 0);
  EXPECT_EQ(disabled.object().get<MeshRenderer>()->last_drawn_frame(), -1);
}

TEST_F(RenderFixture, CallbackSeesTheRenderingCameraAlsoWhenItRendersAnother) {
  Camera& main = camera("Main");
  Camera& mirror_cam = camera("MirrorCam");
  // Disabling keeps the frame from rendering this camera by itself; an explicit render() still
  // works on it.
  mirror_cam.set_enabled(false);  // rendered only from the surface's callback
  mirror_cam.target_texture = std::make_shared<RenderTexture>(8, 8, 16);
  RenderProbe& surface = drawn("Surface");
  drawn("Wall");
  bool inside = false;
  surface.on_draw = [&](Camera& c) {
    // The mirror camera draws this surface too and so calls back in here. Without the return, each
    // nested draw would start another render.
    if (inside || &c != &main) return;  // the surface's own guard against recursion
    inside = true;
    mirror_cam.render();
    EXPECT_EQ(Camera::current(world), &main);  // back to the outer camera
    inside = false;
  };
  world.frame(1.0f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "before Main", "draw Surface by Main",
                         // nested render of the mirror camera
                         "before MirrorCam", "draw Surface by MirrorCam", "draw Wall by MirrorCam", "after MirrorCam",
                         "draw Wall by Main", "after Main"}));
  // Passes are listed in the order they begin. The outer one is first with nesting 0, although it
  // ends after the mirror's pass, which has nesting 1.
  ASSERT_EQ(render().passes().size(), 2u);
  EXPECT_EQ(render().passes()[0].camera.get(), &main);
  EXPECT_EQ(render().passes()[0].nesting, 0);
  EXPECT_EQ(render().passes()[1].camera.get(), &mirror_cam);
  EXPECT_EQ(render().passes()[1].nesting, 1);
  EXPECT_EQ(render().passes()[1].target, mirror_cam.target_texture);
}

TEST_F(RenderFixture, RunawayNestingStopsWithOneError) {
  Camera& cam = camera("Loop");
  RenderProbe& surface = drawn("Surface");
  // Each draw renders the same camera again with no guard, so only the render world's own limit
  // ends the recursion.
  surface.on_draw = [&](Camera& c) { c.render(); };
  world.frame(1.0f / 60);
  // The number of passes equals the limit, since the render beyond it is refused before it is
  // recorded. The refusal is logged once, and after unwinding no camera is left as current.
  EXPECT_EQ(static_cast<int>(render().passes().size()), RenderWorld::kMaxNesting);
  EXPECT_EQ(world.log().count("renders nested more than"), 1u);
  EXPECT_EQ(Camera::current(world), nullptr);
  (void)cam;
}

TEST_F(RenderFixture, DestroyingTheCameraInsideItsRenderIsSafe) {
  Camera& cam = camera("Doomed");
  RenderProbe& a = drawn("A");
  drawn("B");
  // The camera dies while its own pass is still going through the renderers. Neither c nor cam may
  // be used after this call, so the checks below go through the journal and the world.
  a.on_draw = [&](Camera& c) { world.destroy_immediate(c.object()); };
  world.frame(1.0f / 60);
  // A is drawn before B, so B's callback would come after the camera is gone and must not be made.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw B by Doomed"), 0);
  EXPECT_EQ(world.find("Doomed"), nullptr);
  (void)cam;
}

TEST_F(RenderFixture, TargetsAreClearedToTheBackgroundColourAndPixelsReadBack) {
  render().set_screen_size(32, 16);
  Camera& to_screen = camera("Screen");
  // The three cameras cover the clear modes: solid colour and skybox both fill the target with the
  // background colour, the latter with no sky set here, while depth alone leaves the colours as
  // they were.
  to_screen.clear_mode = ClearMode::SolidColor;
  to_screen.background_color = Color::blue();
  Camera& to_tex = camera("Tex", 1);
  to_tex.clear_mode = ClearMode::Skybox;
  to_tex.background_color = Color::red();
  to_tex.target_texture = std::make_shared<RenderTexture>(4, 4, 24);
  Camera& keep = camera("Keep", 2);
  keep.clear_mode = ClearMode::Depth;
  auto kept = std::make_shared<RenderTexture>(2, 2);
  // This texture is created and filled beforehand, to have colours that can survive. The 4x4 one
  // is left uncreated, and rendering into it has to create it.
  kept->create();
  kept->fill(Color::green());
  keep.target_texture = kept;
  world.frame(1.0f / 60);

  // Pixel (31, 15) is the far corner of the 32x16 screen, so the fill must cover all of it.
  EXPECT_EQ(render().screen().get_pixel(31, 15), Color::blue());
  ASSERT_TRUE(to_tex.target_texture->is_created());
  EXPECT_EQ(to_tex.target_texture->get_pixel(3, 3), Color::red());
  EXPECT_EQ(kept->get_pixel(0, 0), Color::green());
  EXPECT_TRUE(render().passes()[1].cleared);
  EXPECT_FALSE(render().passes()[2].cleared);

  // Reading: from the screen, then from an active render texture.
  Texture shot(32, 16);
  EXPECT_TRUE(render().read_pixels(shot, {0, 0, 32, 16}));
  EXPECT_EQ(shot.get_pixel(5, 5), Color::blue());
  // From here on reads come from this texture instead of the screen.
  render().set_active_texture(to_tex.target_texture);
  Texture part(8, 8);
  // Of the 4x4 rectangle starting at (2, 2) only columns and rows 2 and 3 exist. Those 2x2 pixels
  // are still copied, to 1 and 2 in the target, and (3, 3) keeps its clear colour; the call
  // returns false and logs the overrun.
  EXPECT_FALSE(render().read_pixels(part, {2, 2, 4, 4}, 1, 1));  // runs off the 4x4 source
  EXPECT_EQ(part.get_pixel(1, 1), Color::red());
  EXPECT_EQ(part.get_pixel(2, 2), Color::red());
  EXPECT_EQ(part.get_pixel(3, 3), Color::clear());
  EXPECT_TRUE(world.log().contains("lies outside"));

  // And through PNG.
  Texture back;
  ASSERT_TRUE(decode_png(encode_png(shot), back));
  EXPECT_EQ(back.get_pixel(31, 0), Color::blue());
}

TEST_F(RenderFixture, SkyIsTheCamerasOwnWhenItHasOne) {
  auto scene_sky = std::make_shared<Material>(Shader::find(shader_names::kSixSidedSkybox), "day");
  auto own_sky = std::make_shared<Material>(Shader::find(shader_names::kSixSidedSkybox), "night");
  render().set_skybox(scene_sky);
  Camera& plain = camera("Plain");
  Camera& eye = camera("Eye", 1);
  eye.object().add<Skybox>()->material = own_sky;
  Camera& solid = camera("Solid", 2);
  solid.clear_mode = ClearMode::SolidColor;
  world.frame(1.0f / 60);
  // Depths 0, 1 and 2 fix the order of the passes, so index 1 is the camera with its own sky. A
  // camera that clears to a solid colour records no sky, even though the scene has one.
  EXPECT_EQ(render().passes()[0].skybox, scene_sky);
  EXPECT_EQ(render().passes()[1].skybox, own_sky);
  EXPECT_EQ(render().passes()[2].skybox, nullptr);
  // A disabled sky component counts as absent, and the camera falls back to the scene's sky.
  eye.object().get<Skybox>()->set_enabled(false);
  world.frame(1.0f / 60);
  EXPECT_EQ(render().passes()[1].skybox, scene_sky);
  (void)plain;
}

TEST_F(RenderFixture, RenderStateIsRecordedPerPass) {
  Camera& light_cam = camera("Shadow");
  auto depth = Shader::add("Custom/DepthShader");
  light_cam.set_replacement_shader(depth);
  render().set_inverted_culling(true);
  render().set_pixel_light_count(2);
  // Rendering outside a frame adds to the same record. The settings are captured at this moment,
  // so resetting them afterwards must not alter the first pass.
  light_cam.render();
  light_cam.reset_replacement_shader();
  render().set_inverted_culling(false);
  light_cam.render();
  ASSERT_EQ(render().passes().size(), 2u);
  EXPECT_EQ(render().passes()[0].replacement, depth);
  EXPECT_TRUE(render().passes()[0].inverted_culling);
  EXPECT_EQ(render().passes()[0].pixel_light_count, 2);
  EXPECT_EQ(render().passes()[1].replacement, nullptr);
  EXPECT_FALSE(render().passes()[1].inverted_culling);
}

TEST_F(RenderFixture, EditorModeCallsOnlyComponentsThatRunWhileEdited) {
  camera("Cam");
  drawn("Plain");
  SceneObject& o = world.create_object("Edited");
  o.add<MeshRenderer>();
  o.add<EditorProbe>()->journal = &journal;
  world.set_editor_mode(true);
  world.frame(1.0f / 60);
  // The camera's own probe and the one on Plain are of the ordinary type, so neither the before
  // and after entries nor Plain's draw appear.
  EXPECT_EQ(journal, (std::vector<std::string>{"draw Edited by Cam"}));
  EXPECT_EQ(render().passes().at(0).drawn.size(), 2u);  // drawing itself goes on
}

TEST_F(RenderFixture, PerEyeMatricesSetResetAndRenderOneEye) {
  Camera& cam = camera("Head");
  cam.transform().set_position({1, 2, 3});
  // Each eye sits half of 0.06 to its side of x = 1, so the left one is at 0.97 and the right one
  // at 1.03.
  cam.stereo_separation = 0.06f;
  const Mat4 view = cam.world_to_camera_matrix();
  // The point is 5 ahead along +Z, which camera space counts as -5.
  EXPECT_EQ(view.multiply_point3x4({1, 2, 8}), Vec3(0, 0, -5));
  EXPECT_EQ(cam.eye_view_matrix(Eye::Left).multiply_point3x4({0.97f, 2, 3}), Vec3(0, 0, 0));
  EXPECT_EQ(cam.eye_view_matrix(Eye::Right).multiply_point3x4({1.03f, 2, 3}), Vec3(0, 0, 0));
  // Until an eye gets its own projection it uses the camera's.
  EXPECT_EQ(cam.eye_projection_matrix(Eye::Right), cam.projection_matrix());

  const Mat4 custom_view = Mat4::translate({0, 0, -7});
  const Mat4 mirrored = cam.projection_matrix() * Mat4::scale({-1, 1, 1});
  cam.set_eye_view_matrix(Eye::Right, custom_view);
  cam.set_eye_projection_matrix(Eye::Right, mirrored);
  EXPECT_EQ(cam.eye_view_matrix(Eye::Right), custom_view);
  EXPECT_EQ(cam.eye_projection_matrix(Eye::Right), mirrored);
  EXPECT_EQ(cam.eye_projection_matrix(Eye::Left), cam.projection_matrix());  // the other eye is untouched

  std::optional<Eye> seen;
  // The current eye is read inside the draw callback, because it belongs to the render in
  // progress. The optional tells an ordinary render, which has no eye, from a render of either
  // eye.
  drawn("Thing").on_draw = [&](Camera&) { seen = Camera::current_eye(world); };
  cam.render_eye(Eye::Right);
  EXPECT_EQ(seen, Eye::Right);
  const RenderPass& pass = render().passes().back();
  EXPECT_EQ(pass.eye, Eye::Right);
  EXPECT_EQ(pass.view, custom_view);
  EXPECT_EQ(pass.projection, mirrored);
  // The right eye's matrices are still set here, yet an ordinary render must ignore them and use
  // the camera's own view.
  cam.render();
  EXPECT_EQ(seen, std::nullopt);
  EXPECT_EQ(render().passes().back().view, view);

  cam.reset_eye_view_matrices();
  cam.reset_eye_projection_matrices();
  // After the reset the right eye's view is worked out from the camera and the separation again.
  EXPECT_EQ(cam.eye_view_matrix(Eye::Right).multiply_point3x4({1.03f, 2, 3}), Vec3(0, 0, 0));
  EXPECT_EQ(cam.eye_projection_matrix(Eye::Right), cam.projection_matrix());

  // The eye views follow a set world-to-camera matrix, until it is reset too.
  cam.set_world_to_camera_matrix(custom_view);
  EXPECT_EQ(cam.eye_view_matrix(Eye::Left), eye_view(custom_view, Eye::Left, 0.06f));
  cam.reset_world_to_camera_matrix();
  EXPECT_EQ(cam.world_to_camera_matrix(), view);
}

TEST_F(RenderFixture, ProjectionFollowsSettingsUntilSet) {
  render().set_screen_size(200, 100);
  Camera& cam = camera("Cam");
  // With no target texture the ratio comes from the screen: 200 / 100 = 2. A target replaces the
  // screen, and a set ratio wins over both until it is reset.
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
  cam.target_texture = std::make_shared<RenderTexture>(64, 64);
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
  cam.set_aspect(1.5f);
  EXPECT_FLOAT_EQ(cam.aspect(), 1.5f);
  cam.reset_aspect();
  cam.field_of_view = 90;
  cam.far_clip = 10000;
  // The ratio is 1 again from the 64x64 target. The near distance of 0.3 is the camera's default,
  // as this test does not set it.
  EXPECT_EQ(cam.projection_matrix(), Mat4::perspective(90, 1, 0.3f, 10000));
  const Mat4 fixed = Mat4::ortho(-1, 1, -1, 1, 0.1f, 10);
  cam.set_projection_matrix(fixed);
  // The new angle is stored but has no effect while a matrix is set; after the reset it shows up
  // as 30 in the computed projection.
  cam.field_of_view = 30;
  EXPECT_EQ(cam.projection_matrix(), fixed);
  cam.reset_projection_matrix();
  EXPECT_EQ(cam.projection_matrix(), Mat4::perspective(30, 1, 0.3f, 10000));
  cam.orthographic = true;
  // The size is half the height, so 2 gives -2 to 2 upwards, and the ratio of 1 gives the same
  // sideways.
  cam.orthographic_size = 2;
  EXPECT_EQ(cam.projection_matrix(), Mat4::ortho(-2, 2, -2, 2, 0.3f, 10000));
  // The oblique and viewport checks that follow are made with a perspective projection.
  cam.orthographic = false;

  // Oblique projection from a camera-space clip plane.
  Vec4 plane = camera_space_plane(cam.world_to_camera_matrix(), {0, 0, 4}, {0, 0, 1});
  EXPECT_EQ(cam.oblique_projection(plane), oblique_projection(cam.projection_matrix(), plane));

  // Viewport round trip: the centre ray runs along forward.
  cam.transform().set_rotation(Quat::euler(0, 90, 0));
  Ray ray = cam.viewport_point_to_ray({0.5f, 0.5f});
  EXPECT_EQ(ray.direction, Vec3(1, 0, 0));
  // The camera stands at the origin and now faces +X, so the point lies on the centre ray. The z
  // returned is the distance ahead in world units, 10, not a depth between 0 and 1.
  Vec3 vp = cam.world_to_viewport_point({10, 0, 0});
  EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
  EXPECT_NEAR(vp.y, 0.5f, 1e-5f);
  EXPECT_NEAR(vp.z, 10.0f, 1e-4f);
}

TEST_F(RenderFixture, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera& a = camera("A");
  Camera& b = camera("B");
  b.object().tag = "MainCamera";
  // A is enabled and was made first, but lacks the tag.
  EXPECT_EQ(Camera::main(world), &b);
  b.set_enabled(false);
  // There is no fallback to an untagged camera: with B disabled the answer is null.
  EXPECT_EQ(Camera::main(world), nullptr);
  (void)a;
}

TEST_F(RenderFixture, TemporaryPoolOfTheWorldHandsBackAReleasedTexture) {
  auto first = render().get_temporary(512, 512, 16, TextureFormat::ARGB32);
  ASSERT_TRUE(first);
  // Releasing returns the texture to the pool although first still points to it. A later request
  // with the same size, depth and format gets the same object, also after a frame has passed.
  render().release_temporary(first);
  world.frame(1.0f / 60);
  auto second = render().get_temporary(512, 512, 16, TextureFormat::ARGB32);
  EXPECT_EQ(second, first);
  render().release_temporary(second);
  // The second release only warns.
  render().release_temporary(second);
  EXPECT_TRUE(world.log().contains(LogLevel::Warning, "released to the pool twice"));
  // A negative width gives null and an error in the log, so callers have to check the result.
  EXPECT_EQ(render().get_temporary(-1, 5), nullptr);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "no temporary render texture"));
}

// ---------------------------------------------------------------- renderers

TEST_F(RenderFixture, MaterialCopiesAreIndependentOfTheSharedOne) {
  auto shared = std::make_shared<Material>(Shader::find(shader_names::kStandard), "Glass");
  shared->set_color(Color::white());
  SceneObject& a = world.create_object("A");
  SceneObject& b = world.create_object("B");
  MeshRenderer* ra = a.add<MeshRenderer>();
  MeshRenderer* rb = b.add<MeshRenderer>();
  // The same material fills two slots with an empty one between them, to show that copies are made
  // per slot and not per material.
  ra->set_shared_materials({shared, nullptr, shared});
  rb->set_shared_material(shared);

  // The first call copies the shared material, puts the copy in slot 0 and returns it; later calls
  // return that same copy. Reading through shared_material() makes no copy.
  std::shared_ptr<Material> own = ra->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Glass (Instance)");
  EXPECT_EQ(ra->material(), own);  // made once
  own->set_color(Color::red());
  own->enable_keyword("MIRROR_RECURSION");
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_FALSE(shared->is_keyword_enabled("MIRROR_RECURSION"));
  EXPECT_EQ(rb->shared_material(), shared);
  EXPECT_EQ(ra->shared_material(), own);  // the copy is now what it draws with

  // All slots: each gets its own copy, empty slots stay empty.
  auto all = ra->materials();
  // Slot 0 already has its copy and keeps it, so only slot 2 is copied now.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], own);
  EXPECT_EQ(all[1], nullptr);
  EXPECT_NE(all[2], shared);
  EXPECT_NE(all[2], own);

  // A clone shares the original's copy until it asks for its own.
  SceneObject& c = world.clone(a);
  MeshRenderer* rc = c.get<MeshRenderer>();
  // The clone draws with the same object as ra but does not count it as its own. Asking for its
  // material therefore copies the copy, which explains the doubled suffix, and leaves ra alone.
  EXPECT_EQ(rc->shared_material(), own);
  EXPECT_EQ(rc->material()->name, "Glass (Instance) (Instance)");
  EXPECT_EQ(ra->material(), own);

  // Setting a shared material again drops the copy; set_material makes no copy.
  ra->set_shared_material(shared);
  // With the copy dropped, this call makes a new one from the shared material instead of returning
  // the shared one itself.
  EXPECT_NE(ra->material(), shared);
  auto mine = std::make_shared<Material>(Shader::find(shader_names::kUnlit), "Mine");
  // A material set this way counts as the renderer's own, so asking for it returns the same
  // object.
  rb->set_material(mine);
  EXPECT_EQ(rb->material(), mine);
}

TEST_F(RenderFixture, MeshHolderSharesUntilAnOwnCopyIsAsked) {
  auto box = std::make_shared<Mesh>("box");
  box->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  box->set_triangles({0, 2, 1});
  SceneObject& a = world.create_object("A");
  a.transform().set_position({10, 0, 0});
  MeshHolder* ha = a.add<MeshHolder>();
  MeshRenderer* ra = a.add<MeshRenderer>();
  MeshHolder* hb = world.create_object("B").add<MeshHolder>();
  ha->set_shared_mesh(box);
  hb->set_shared_mesh(box);
  EXPECT_FALSE(ha->has_own_mesh());
  // The mesh is centred at (0.5, 0.5, 0), and the object's position adds 10 to x. The renderer
  // takes its mesh from the holder on the same object.
  EXPECT_EQ(ra->bounds().center, Vec3(10.5f, 0.5f, 0));

  // The holder copies on first request and then keeps using the copy, so changes to it cannot
  // reach B, which still shares the original.
  std::shared_ptr<Mesh> own = ha->mesh();
  EXPECT_NE(own, box);
  EXPECT_EQ(own->name, "box (Instance)");
  EXPECT_EQ(ha->shared_mesh(), own);
  EXPECT_EQ(ha->mesh(), own);
  own->set_vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  EXPECT_EQ(box->vertices()[1], Vec3(1, 0, 0));
  EXPECT_EQ(hb->shared_mesh(), box);
  // Bounds follow the edited mesh without a further call: the centre (1, 1, 0) plus 10 in x gives
  // 11.
  EXPECT_EQ(ra->bounds().center, Vec3(11, 1, 0));

  // Emptied holder: asking for the own mesh makes a new empty one.
  ha->set_shared_mesh(nullptr);
  // A renderer without a mesh has bounds of zero size.
  EXPECT_EQ(ra->bounds().size(), Vec3::zero());
  EXPECT_EQ(ha->mesh()->vertex_count(), 0);
}

TEST_F(RenderFixture, RendererBoundsOfSkinnedAndSpriteRenderers) {
  SceneObject& o = world.create_object("Skin");
  SceneObject& bone = world.create_object("Bone");
  bone.transform().set_position({0, 5, 0});
  auto* skin = o.add<SkinnedMeshRenderer>();
  EXPECT_EQ(skin->bounds().size(), Vec3::zero());
  auto mesh = std::make_shared<Mesh>();
  mesh->set_vertices({{-1, -1, -1}, {1, 1, 1}});
  skin->set_shared_mesh(mesh);
  // With neither a root bone nor local bounds set, the bounds are those of the mesh.
  EXPECT_EQ(skin->bounds().size(), Vec3(2, 2, 2));
  // The skinned object stays at the origin, so a centre at y = 5 can come only from the bone. Once
  // set, the local bounds replace the mesh's size: 4 instead of 2.
  skin->root_bone = &bone.transform();
  skin->local_bounds = Bounds({0, 0, 0}, {4, 4, 4});
  EXPECT_EQ(skin->bounds().center, Vec3(0, 5, 0));
  EXPECT_EQ(skin->bounds().size(), Vec3(4, 4, 4));

  auto* sr = world.create_object("Flash").add<SpriteRenderer>();
  // No scale is given, so the default of 100 pixels per unit applies, and 100 by 50 pixels become
  // 1 by 0.5 units. The mask setting does not alter the bounds.
  sr->sprite = Sprite::create(std::make_shared<Texture>(100, 50), {0, 0, 100, 50});
  sr->mask_interaction = MaskInteraction::VisibleInsideMask;
  EXPECT_EQ(sr->bounds().size(), Vec3(1, 0.5f, 0));
}

// ---------------------------------------------------------------- lights, particles

TEST_F(RenderFixture, LightShinesAlongItsForwardAxis) {
  SceneObject& o = world.create_object("Sun");
  Light* l = o.add<Light>();
  l->type = LightType::Directional;
  // A pitch of 90 degrees turns the forward axis from +Z to straight down.
  o.transform().set_euler_angles({90, 0, 0});
  EXPECT_EQ(l->direction(), Vec3(0, -1, 0));
  l->set_enabled(false);
  EXPECT_FALSE(l->active_and_enabled());
}

TEST_F(RenderFixture, ParticlesLiveTheirLifetimeAndAliveCountsChildren) {
  render();            // the render world simulates particles
  world.begin_batch();  // fields first, as a scene load sets them, then creation
  SceneObject& root = world.create_object("Spurt");
  auto* ps = root.add<ParticleSystem>();
  // This has to be set before the component starts, or the system would begin playing as soon as
  // it is added, as in the next test.
  ps->play_on_start = false;
  ps->looping = false;
  ps->duration = 0.5f;
  ps->start_lifetime = 1.0f;
  ps->emission_rate = 20;
  ps->burst_count = 3;
  SceneObject& child = world.create_object("Drops", root.transform());
  auto* kid = child.add<ParticleSystem>();
  kid->play_on_start = false;
  kid->looping = false;
  kid->duration = 1.0f;
  // The child emits for 1 s and its particles live 2 s, so its last one ends at 3 s. For the
  // parent that point is 0.5 + 1 = 1.5 s, which leaves a stretch where only the child is alive.
  kid->start_lifetime = 2.0f;
  world.end_batch();
  EXPECT_FALSE(ps->is_alive());

  ps->play();  // with children
  EXPECT_TRUE(kid->is_playing());
  // The burst comes at once with play(), before any frame has run.
  EXPECT_EQ(ps->particle_count(), 3);
  world.run_frames(15, 1.0f / 30);  // 0.5 s: the parent's cycle is over
  EXPECT_FALSE(ps->is_playing());
  // Half a second at 20 a second gives 10, plus the burst of 3. The margin of 1 allows for
  // rounding at the frame steps.
  EXPECT_NEAR(ps->particle_count(), 13, 1);
  world.run_frames(40, 1.0f / 30);  // 1.8 s: the parent's particles are gone, the child's not
  EXPECT_EQ(ps->particle_count(), 0);
  // False asks about this system alone, true takes in its children.
  EXPECT_FALSE(ps->is_alive(false));
  EXPECT_TRUE(ps->is_alive(true));
  world.run_frames(40, 1.0f / 30);  // 3.2 s: the child's last ones died at 3 s
  EXPECT_FALSE(ps->is_alive(true));

  // Looping systems emit until stopped; stop with clear empties at once.
  ps->looping = true;
  // The child is left stopped, so the checks below concern the parent only.
  ps->play(false);
  // Two seconds are four cycles of 0.5 s. A system that did not loop would be out of particles by
  // now.
  world.run_frames(60, 1.0f / 30);
  EXPECT_TRUE(ps->is_playing());
  EXPECT_GT(ps->particle_count(), 10);
  ps->stop(false);
  // Stopping ends emission only; the particles already out live on and keep the system alive.
  EXPECT_TRUE(ps->is_alive(false));
  ps->play(false);
  // The first flag includes the children, the second removes the live particles.
  ps->stop(true, true);
  EXPECT_FALSE(ps->is_alive());

  // An inactive child's frozen particles do not keep the parent alive.
  kid->play(false);
  // One step lets the child emit before it is switched off.
  world.frame(0.1f);
  child.set_active(false);
  EXPECT_GT(kid->particle_count(), 0);
  EXPECT_FALSE(ps->is_alive(true));
}

TEST_F(RenderFixture, ParticlesPlayOnStartAndPauseWhileInactive) {
  render();
  SceneObject& o = world.create_object("Glow");
  auto* ps = o.add<ParticleSystem>();
  // Playing starts when the component is added, without a frame or a call to play().
  EXPECT_TRUE(ps->is_playing());
  world.run_frames(10, 0.1f);
  int n = ps->particle_count();
  EXPECT_GT(n, 0);
  o.set_active(false);
  // A further second passes, but the count must not move: while the object is inactive, particles
  // neither age nor get emitted, and they are not thrown away either.
  world.run_frames(10, 0.1f);
  EXPECT_EQ(ps->particle_count(), n);
}

TEST(RenderRegistry, ComponentsAreRegisteredWithTheirFields) {
  auto& reg = TypeRegistry::instance();
  for (const char* n : {"MeshHolder", "Renderer", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer", "Camera",
                        "Light", "ParticleSystem", "Skybox"})
    ASSERT_NE(reg.find(n), nullptr) << n;
  // Code that looks for a Renderer must also find the derived types, which depends on the base
  // type given at registration.
  EXPECT_TRUE(reg.is_assignable("SkinnedMeshRenderer", "Renderer"));
  // Fields are looked up by name and a name that is not registered gives null, so renaming one has
  // to be matched here.
  EXPECT_NE(reg.find("Camera")->find_field("far_clip"), nullptr);
  EXPECT_NE(reg.find("MeshRenderer")->find_field("materials"), nullptr);
  EXPECT_NE(reg.find("MeshHolder")->find_field("mesh"), nullptr);

  // Stored fields copy with a clone.
  World w;
  SceneObject& o = w.create_object("Cam");
  Camera* c = o.add<Camera>();
  c->far_clip = 10000;
  c->culling_mask = 0xff;
  c->clear_mode = ClearMode::SolidColor;
  // The copy is made after the values are set, and each of them must arrive in it, the enumeration
  // included.
  Camera* copy = w.clone(o).get<Camera>();
  EXPECT_EQ(copy->far_clip, 10000);
  EXPECT_EQ(copy->culling_mask, 0xff);
  EXPECT_EQ(copy->clear_mode, ClearMode::SolidColor);
}

}  // namespace host_test
