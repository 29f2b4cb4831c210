/*
 * Renders a planar reflection into a square texture and shows it on a surface's material. At start
 * the settings, camera and surface are resolved; CreateRenderTexture, rerun on each frame, keeps
 * the texture in step with the settings. RenderMirror checks that everything is present, takes the
 * guard and the light count, and leaves matrices and drawing to render_with. The traits given to
 * the constructor decide which settings class is looked up and whether one stereo eye or a single
 * view is drawn.
 */
#include "world/mirror_camera.h"

#include <string>

#include "host/render/effects.h"
#include "host/render/render_world.h"
#include "host/scene/world.h"
#include "world/mirror_script.h"
#include "world/warp_script.h"

namespace game {

namespace {
// Bit 4 is cleared from each reflection's mask, so even ReflectLayers = -1 (all bits set) leaves
// layer 4 out, and the surfaces on it are not drawn into reflections.
constexpr int kUnreflectedLayers = 1 << 4;  // the reflecting surfaces' layer

// Each instantiation gives the traits table a plain function pointer; the settings pointer it
// finds converts to the common base on return.
template <class S>
MirrorSettings* settings_of(const host::Component& c) {
  return c.get_in_parents<S>(true);
}
}  // namespace

namespace mirror_traits {
const MirrorCameraTraits left_eye{"MirrorStereoScopicScript", &settings_of<MirrorStereoScopicScript>, host::Eye::Left};
const MirrorCameraTraits right_eye{"MirrorStereoScopicScript", &settings_of<MirrorStereoScopicScript>,
                                   host::Eye::Right};
const MirrorCameraTraits warp{"WarpScript", &settings_of<WarpScript>, std::nullopt};
const MirrorCameraTraits viewport{"MirrorScript", &settings_of<MirrorScript>, std::nullopt};
}  // namespace mirror_traits

void MirrorCamera::on_start() {
  mirrorScript.reset(traits_->find_settings(*this));
  cameraObject.reset(get<host::Camera>());
  if (!mirrorScript) log().error(std::string("mirror camera has no ") + traits_->settings_name + " on its object or a parent", name());
  if (!cameraObject) log().error("mirror camera has no camera on its object", name());
  if (mirrorScript && mirrorScript->AddFlareLayer && !get<host::FlareLayer>()) object().add<host::FlareLayer>();
  mirrorRenderer.reset(MirrorObject ? MirrorObject->get<host::Renderer>() : nullptr);
  // While editing, the shared material receives the texture and the recursion keyword; otherwise
  // the one from material() does. Without a renderer it is not looked up and RenderMirror returns
  // early.
  if (mirrorRenderer)
    mirrorMaterial = world().editor_mode() ? mirrorRenderer->shared_material() : mirrorRenderer->material();
  // Comes last: the size is in the settings, and the material is given the texture only when one
  // is made, so a material found later would not receive it.
  CreateRenderTexture();
}

// Dropping the pointer makes the next CreateRenderTexture build a new texture even if the size has
// not changed.
void MirrorCamera::on_disable() {
  if (reflectionTexture) reflectionTexture->release();
  reflectionTexture.reset();
}

void MirrorCamera::CreateRenderTexture() {
  if (!mirrorScript) return;
  const int size = mirrorScript->TextureSize;
  // Rebuilds only for a missing texture or a changed size: going from 768 to 1024 releases the old
  // one and makes a 1024x1024 texture, while an unchanged size falls through to the camera check.
  if (!reflectionTexture || oldReflectionTextureSize != size) {
    if (size < 1 || size > host::Texture::kMaxSize) {
      // Runs on each frame, so the same bad size is not logged again: 0 is reported once, then a
      // change to -5 is reported too.
      if (refused_size_ != size)
        log().error("mirror TextureSize " + std::to_string(size) + " is out of 1.." +
                        std::to_string(host::Texture::kMaxSize) + "; the texture is kept as it is",
                    name());
      refused_size_ = size;
      return;
    }
    if (reflectionTexture) reflectionTexture->release();
    auto t = std::make_shared<host::RenderTexture>(size, size, 16);
    t->name = "MirrorRenderTexture_" + std::to_string(instance_id());
    t->set_samples(1);
    t->set_filter_mode(host::FilterMode::Bilinear);
    t->set_wrap_mode(host::WrapMode::Clamp);
    t->generate_mipmaps = false;
    t->hidden = true;
    t->never_stored = true;
    reflectionTexture = t;
    if (mirrorMaterial) mirrorMaterial->set_main_texture(t);
    oldReflectionTextureSize = size;
    log().info("made " + t->name + " of " + std::to_string(size) + "x" + std::to_string(size), name());
  }
  // Outside the rebuild block, so a camera whose target was changed elsewhere is pointed back at
  // this texture on a later call.
  if (cameraObject && cameraObject->target_texture != reflectionTexture) cameraObject->target_texture = reflectionTexture;
}

bool MirrorCamera::UpdateCameraProperties(host::Camera& src, host::Camera& dest) {
  dest.clear_mode = src.clear_mode;
  dest.background_color = src.background_color;
  // Other clear modes skip this block, so a mirror camera without a Skybox fails only for a viewer
  // that clears to the sky.
  if (src.clear_mode == host::ClearMode::Skybox) {
    host::Skybox* sky = src.object().get<host::Skybox>();
    host::Skybox* dest_sky = dest.object().get<host::Skybox>();
    if (!dest_sky) return false;
    if (sky && sky->material) {
      dest_sky->set_enabled(true);
      dest_sky->material = sky->material;
    } else {
      // The component stays on the camera between renders; switching it off keeps the sky of an
      // earlier viewer from showing for one that has none.
      dest_sky->set_enabled(false);
    }
  }
  dest.orthographic = src.orthographic;
  dest.orthographic_size = src.orthographic_size;
  // A positive setting wins, so 1.5 forces 3:2 for any viewer; 0 or less follows the viewer's own
  // ratio.
  if (mirrorScript && mirrorScript->AspectRatio > 0)
    dest.set_aspect(mirrorScript->AspectRatio);
  else
    dest.set_aspect(src.aspect());
  dest.rendering_path = src.rendering_path;
  return true;
}

void MirrorCamera::CalculateReflectionMatrix(host::Vec4 plane) { reflectionMatrix = host::reflection_matrix(plane); }

host::Vec4 MirrorCamera::CameraSpacePlane(const host::Mat4& m, host::Vec3 pos, host::Vec3 normal,
                                          float side_sign) const {
  const float offset = mirrorScript ? mirrorScript->ClipPlaneOffset : 0.0f;
  return host::camera_space_plane(m, pos, normal, side_sign, offset);
}

void MirrorCamera::CalculateObliqueMatrix(host::Mat4& projection, host::Vec4 clip_plane) {
  projection = host::oblique_projection(projection, clip_plane);
}

void MirrorCamera::RenderMirror() {
  bool& guard = rendering_guard();
  if (guard || !enabled()) return;
  host::Camera* viewer = host::Camera::current(world());
  if (!viewer || !mirrorRenderer || !mirrorMaterial || !mirrorRenderer->enabled()) return;
  if (!mirrorScript || !cameraObject) return;
  const MirrorSettings& s = *mirrorScript;

  host::RenderWorld& rw = world().service<host::RenderWorld>();
  // Set only after the last early return, because nothing before the Restore object would clear it
  // again.
  guard = true;
  const int old_lights = rw.pixel_light_count();
  // Whatever way the render ends, the guard and the light count come back.
  struct Restore {
    bool& guard;
    host::RenderWorld& rw;
    int lights;
    ~Restore() {
      guard = false;
      if (rw.pixel_light_count() != lights) rw.set_pixel_light_count(lights);
    }
  } restore{guard, rw, old_lights};
  if (old_lights != s.MaximumPerPixelLights) rw.set_pixel_light_count(s.MaximumPerPixelLights);
  render_with(*viewer, s);
}

void MirrorCamera::render_with(host::Camera& viewer, const MirrorSettings& s) {
  host::Camera& cam = *cameraObject;
  if (!UpdateCameraProperties(viewer, cam)) {
    log().error("mirror camera has no Skybox component while the viewing camera '" + viewer.name() +
                    "' clears to the sky; the reflection is not rendered",
                name());
    return;
  }
  host::RenderWorld& rw = world().service<host::RenderWorld>();
  const std::optional<host::Eye> eye = traits_->eye;
  const int mask = s.ReflectLayers & ~kUnreflectedLayers;
  auto render = [&] {
    if (eye)
      cam.render_eye(*eye);
    else
      cam.render();
  };

  if (s.MirrorRecursion) {
    mirrorMaterial->enable_keyword("MIRROR_RECURSION");
    // The recursive path applies no reflection matrix, so a view matrix left by an earlier
    // non-recursive render has to be dropped first. It returns before the clip plane and
    // FarClipPlane are applied.
    cam.reset_world_to_camera_matrix();
    if (eye) {
      cam.reset_eye_projection_matrices();
      // Scaling x by -1 mirrors the image and reverses triangle winding, which is why culling is
      // inverted around the eye's render; the single view has no flip.
      cam.set_eye_projection_matrix(*eye, cam.projection_matrix() * host::Mat4::scale({-1, 1, 1}));
    } else {
      cam.reset_projection_matrix();
      cam.set_projection_matrix(cam.projection_matrix());
    }
    cam.culling_mask = mask;
    if (eye) rw.set_inverted_culling(true);
    render();
    if (eye) rw.set_inverted_culling(false);
    return;
  }

  mirrorMaterial->disable_keyword("MIRROR_RECURSION");
  const host::Vec3 p = transform().position();
  const host::Vec3 n = s.NormalIsForward ? transform().forward() : transform().up();
  // The sign of the dot product depends on the mode: with n (0,0,1), p (0,0,2) and offset 0.07, d
  // is -2.07 for an eye and 1.93 for a single view.
  const float d = eye ? -dot(n, p) - s.ClipPlaneOffset : dot(n, p) - s.ClipPlaneOffset;
  CalculateReflectionMatrix({n.x, n.y, n.z, d});

  // The camera is moved only for the draw. Its reflected position is computed from this one, so
  // without the restore below each render would start from the previous reflection.
  const host::Vec3 old_pos = cam.transform().position();
  const float old_far = cam.far_clip;
  const host::Vec3 reflected_pos = reflectionMatrix.multiply_point3x4(old_pos);
  // The reflection acts on world points first and the viewer's view second, so the mirrored scene
  // is seen from where the viewer stands.
  const host::Mat4 view = (eye ? viewer.eye_view_matrix(*eye) : viewer.world_to_camera_matrix()) * reflectionMatrix;
  // The surface's plane in the space of that view; the oblique projection uses it as the near
  // plane, so geometry beyond it is cut away instead of covering the reflection.
  const host::Vec4 clip = CameraSpacePlane(view, p, n, 1.0f);
  if (eye) {
    cam.set_eye_view_matrix(*eye, view);
    host::Mat4 projection = cam.projection_matrix();
    CalculateObliqueMatrix(projection, clip);
    cam.set_eye_projection_matrix(*eye, projection);
  } else {
    cam.set_world_to_camera_matrix(view);
    cam.set_projection_matrix(viewer.oblique_projection(clip));
  }

  // A reflection reverses triangle winding, so front faces would be culled without this. It is
  // reset after the draw for the cameras that follow.
  rw.set_inverted_culling(true);
  cam.transform().set_position(reflected_pos);
  cam.far_clip = s.FarClipPlane;
  cam.culling_mask = mask;
  render();
  // The reference cam outlives no check of its own, so the Ref is tested again after the render
  // before anything is written through it.
  if (cameraObject) {
    cam.transform().set_position(old_pos);
    cam.far_clip = old_far;
  }
  rw.set_inverted_culling(false);
}

namespace {
template <class C>
void eye_fields(host::TypeBuilder<C>& t) {
  t.template field<host::Ref<host::SceneObject>>("MirrorObject", &C::MirrorObject, "the object whose renderer shows the reflection");
}
template <class C>
void single_view_fields(host::TypeBuilder<C>& t) {
  eye_fields(t);
  t.template field<std::shared_ptr<host::Material>>("mirrorMaterial", &C::mirrorMaterial, "the surface's own material, found at start");
  t.template field<host::Ref<host::Camera>>("cameraObject", &C::cameraObject, "the camera on this object, found at start");
}
}  // namespace

// The base registers no fields; the derived classes add theirs through the helpers above.
HOST_REGISTER(MirrorCamera, host::Component) {}
HOST_REGISTER(MirrorCamLeyeScript, MirrorCamera) { eye_fields(t); }
HOST_REGISTER(MirrorCamReyeScript, MirrorCamera) { eye_fields(t); }
HOST_REGISTER(WarpCameraScript, MirrorCamera) {
  single_view_fields(t);
  t.runs_in_editor();
}
HOST_REGISTER(MirrorCameraScript, MirrorCamera) {
  single_view_fields(t);
  t.runs_in_editor();
}

}  // namespace game
