#pragma once
// The surface scripts of the planar reflections: on the surface object, they
// find their camera scripts among the children of the surface's parent at
// start and ask them to render each time the host is about to draw the
// surface for a camera (the stereo surface: left eye, then right).
//
// | class                               | camera scripts                            | edited |
// |-------------------------------------|-------------------------------------------|--------|
// | MirrorReflectionStereoScopicScript  | MirrorCamLeyeScript, MirrorCamReyeScript  | no     |
// | WarpReflectionScript                | WarpCameraScript                          | no     |
// | MirrorReflectionScript              | MirrorCameraScript (the viewport mirror)  | no     |
#include "host/scene/component.h"
#include "world/mirror_camera.h"

namespace game {

class MirrorReflectionStereoScopicScript : public host::Component {
  HOST_TYPE(MirrorReflectionStereoScopicScript)
 public:
  host::Ref<MirrorCamLeyeScript> childScriptLeyeCam;
  host::Ref<MirrorCamReyeScript> childScriptReyeCam;
  void on_start() override;
  void on_about_to_draw(host::Camera& camera) override;
};

class WarpReflectionScript : public host::Component {
  HOST_TYPE(WarpReflectionScript)
 public:
  host::Ref<WarpCameraScript> childScript;
  void on_start() override;
  void on_about_to_draw(host::Camera& camera) override;
};

class MirrorReflectionScript : public host::Component {
  HOST_TYPE(MirrorReflectionScript)
 public:
  host::Ref<MirrorCameraScript> childScript;
  void on_start() override;
  void on_about_to_draw(host::Camera& camera) override;
};

}  // namespace game
