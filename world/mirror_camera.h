#pragma once
// The companion cameras of planar reflections. A surface script calls
// RenderMirror when the host is about to draw its surface; the camera script
// renders the scene reflected in the plane through its object (normal: its
// forward axis, or its up axis) into its own render texture, which is the
// surface material's "_MainTex". The family is one implementation; this
// table is what tells its classes apart:
//
// | class               | settings                 | matrices | plane's 4th term  | projection          | edited |
// |---------------------|--------------------------|----------|-------------------|---------------------|--------|
// | MirrorCamLeyeScript | MirrorStereoScopicScript | eye 0    | -dot(n,p) - off   | own, made oblique   | no     |
// | MirrorCamReyeScript | MirrorStereoScopicScript | eye 1    | -dot(n,p) - off   | own, made oblique   | no     |
// | WarpCameraScript    | WarpScript               | single   | +dot(n,p) - off   | viewer's oblique    | yes    |
// | MirrorCameraScript  | MirrorScript             | single   | +dot(n,p) - off   | viewer's oblique    | yes    |
//
// With MirrorRecursion the stereo eyes flip x and invert culling around the
// render; the single-view cameras do neither. Each class has its own
// `renderingMirror` guard, so renders of one class never nest (a mirror seen
// in a mirror of the same class shows nothing new). Every path out of a
// render clears the guard and restores the pixel light count.
#include <memory>
#include <optional>

#include "host/render/camera.h"
#include "host/render/material.h"
#include "host/render/renderer.h"
#include "host/render/texture.h"
#include "host/scene/component.h"
#include "world/mirror_settings.h"

namespace game {

struct MirrorCameraTraits {
  const char* settings_name;                                     // for messages
  MirrorSettings* (*find_settings)(const host::Component& self);  // on the object or its nearest parent
  std::optional<host::Eye> eye;                                  // stereo eye; unset: single view
};

class MirrorCamera : public host::Component {
  HOST_TYPE(MirrorCamera)
 public:
  host::Ref<host::SceneObject> MirrorObject;
  host::Ref<host::Renderer> mirrorRenderer;
  std::shared_ptr<host::Material> mirrorMaterial;
  host::Ref<MirrorSettings> mirrorScript;
  host::Ref<host::Camera> cameraObject;
  std::shared_ptr<host::RenderTexture> reflectionTexture;
  host::Mat4 reflectionMatrix;
  int oldReflectionTextureSize = 0;

  const MirrorCameraTraits& traits() const { return *traits_; }
  // The class's guard: a render of this class is under way.
  virtual bool& rendering_guard() const = 0;

  void CreateRenderTexture();
  // False when the destination cannot take the source's sky (it has no
  // Skybox component while the source clears to the sky).
  bool UpdateCameraProperties(host::Camera& src, host::Camera& dest);
  void RenderMirror();
  void CalculateReflectionMatrix(host::Vec4 plane);
  host::Vec4 CameraSpacePlane(const host::Mat4& world_to_camera, host::Vec3 pos, host::Vec3 normal,
                              float side_sign) const;
  static void CalculateObliqueMatrix(host::Mat4& projection, host::Vec4 clip_plane);
  static float Sign(float a) { return host::sign0(a); }

  void on_start() override;
  void on_frame() override { CreateRenderTexture(); }
  void on_disable() override;

 protected:
  explicit MirrorCamera(const MirrorCameraTraits& traits) : traits_(&traits) {}

 private:
  void render_with(host::Camera& viewer, const MirrorSettings& s);
  const MirrorCameraTraits* traits_;
  std::optional<int> refused_size_;  // a TextureSize already reported as out of range
};

namespace mirror_traits {
extern const MirrorCameraTraits left_eye, right_eye, warp, viewport;
}  // namespace mirror_traits

#define GAME_MIRROR_CAMERA(Class, Traits)                               \
  class Class : public MirrorCamera {                                   \
    HOST_TYPE(Class)                                                    \
   public:                                                              \
    static inline bool renderingMirror = false;                         \
    Class() : MirrorCamera(mirror_traits::Traits) {}                    \
    bool& rendering_guard() const override { return renderingMirror; } \
  };

GAME_MIRROR_CAMERA(MirrorCamLeyeScript, left_eye)
GAME_MIRROR_CAMERA(MirrorCamReyeScript, right_eye)
GAME_MIRROR_CAMERA(WarpCameraScript, warp)
GAME_MIRROR_CAMERA(MirrorCameraScript, viewport)
#undef GAME_MIRROR_CAMERA

}  // namespace game
