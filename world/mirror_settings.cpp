/*
 * Registers the reflection settings with their help texts, plus the stereo variant and a marker
 * without fields.
 */
#include "world/mirror_settings.h"

namespace game {

HOST_REGISTER(MirrorSettings, host::Component) {
  using S = MirrorSettings;
  // Applies to the reflection's render only; the previous light count is put back afterwards.
  t.field("MaximumPerPixelLights", &S::MaximumPerPixelLights,
          "Maximum number of per pixel lights that will show in the mirrored image");
  // Compared on each frame by the mirror camera, so a change at run time rebuilds the texture.
  t.field("TextureSize", &S::TextureSize,
          "Texture size for the mirror, depending on how close the player can get to the mirror, this will need to "
          "be larger");
  t.field("ClipPlaneOffset", &S::ClipPlaneOffset, "Subtracted from the near plane of the mirror");
  // Takes effect only with MirrorRecursion off, as the recursive path returns before setting it.
  t.field("FarClipPlane", &S::FarClipPlane, "Far clip plane for mirro camera");
  t.field("ReflectLayers", &S::ReflectLayers, "What layers will be reflected?");
  // Read once, when the mirror camera starts; switching it later has no effect on a running
  // camera.
  t.field("AddFlareLayer", &S::AddFlareLayer, "Add a flare layer to the reflection camera?");
  t.field("NormalIsForward", &S::NormalIsForward,
          "For quads, the normal points forward (true). For planes, the normal points up (false)");
  t.field("AspectRatio", &S::AspectRatio, "Aspect ratio (width / height). Set to 0 to use default.");
  t.field("MirrorRecursion", &S::MirrorRecursion,
          "Set to true if you have multiple mirrors facing each other to get an infinite effect, otherwise leave as "
          "false for a more realistic mirror effect.");
}

HOST_REGISTER(MirrorStereoScopicScript, MirrorSettings) {
  t.field("StereoScopic", &MirrorStereoScopicScript::StereoScopic, "not read");
}

HOST_REGISTER(StereoScopicMirrorScript, host::Component) {}

}  // namespace game
