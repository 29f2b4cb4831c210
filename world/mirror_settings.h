#pragma once
// Settings of the planar reflection family, read by its camera scripts from
// the camera's object or its nearest parent that has them. The three
// settings classes share these fields; each mode's camera reads its own
// class (stereo mirrors MirrorStereoScopicScript, the warp window
// WarpScript, the viewport mirror MirrorScript).
#include "host/scene/component.h"

namespace game {

class MirrorSettings : public host::Component {
  HOST_TYPE(MirrorSettings)
 public:
  int MaximumPerPixelLights = 2;
  int TextureSize = 768;  // texels a side
  float ClipPlaneOffset = 0.07f;
  float FarClipPlane = 1000;
  int ReflectLayers = -1;
  bool AddFlareLayer = false;
  bool NormalIsForward = true;
  float AspectRatio = 0;
  bool MirrorRecursion = false;
};

class MirrorStereoScopicScript : public MirrorSettings {
  HOST_TYPE(MirrorStereoScopicScript)
 public:
  bool StereoScopic = false;  // kept with the scene; nothing reads it
};

// Marks a stereo mirror in a scene; it holds nothing and does nothing.
class StereoScopicMirrorScript : public host::Component {
  HOST_TYPE(StereoScopicMirrorScript)
};

}  // namespace game
