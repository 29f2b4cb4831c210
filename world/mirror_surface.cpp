/*
 * Connects a drawn surface to the camera scripts that render its reflection. Each script looks its
 * cameras up once at start and logs an error if one is not found. Before a draw it forwards to
 * RenderMirror, ignoring the camera it is passed, because RenderMirror asks the host for the
 * current one.
 */
#include "world/mirror_surface.h"

#include "host/scene/world.h"

namespace game {

namespace {
// The first T on a child of the surface's parent, in child order.
template <class T>
T* sibling(const host::Component& surface) {
  // A surface without a parent gets null and so the error at start. The surface is itself among
  // the children searched, so a camera script on its own object counts too.
  host::Transform* parent = surface.transform().parent();
  if (!parent) return nullptr;
  for (host::Transform* child : parent->children())
    if (T* t = child->object().get<T>()) return t;
  return nullptr;
}
}  // namespace

void MirrorReflectionStereoScopicScript::on_start() {
  childScriptLeyeCam.reset(sibling<MirrorCamLeyeScript>(*this));
  childScriptReyeCam.reset(sibling<MirrorCamReyeScript>(*this));
  if (!childScriptLeyeCam || !childScriptReyeCam)
    log().error("Child script (MirrorCamLeyeScript and MirrorCamReyeScript) should be in sibling object", name());
}

// Each eye is tested separately, so one missing camera script does not stop the other eye's
// render.
void MirrorReflectionStereoScopicScript::on_about_to_draw(host::Camera&) {
  if (childScriptLeyeCam) childScriptLeyeCam->RenderMirror();
  if (childScriptReyeCam) childScriptReyeCam->RenderMirror();
}

void WarpReflectionScript::on_start() {
  childScript.reset(sibling<WarpCameraScript>(*this));
  if (!childScript) log().error("Child script (WarpCameraScript) should be in sibling object", name());
}

void WarpReflectionScript::on_about_to_draw(host::Camera&) {
  if (childScript) childScript->RenderMirror();
}

void MirrorReflectionScript::on_start() {
  childScript.reset(sibling<MirrorCameraScript>(*this));
  if (!childScript) log().error("Child script (MirrorCameraScript) should be in sibling object", name());
}

void MirrorReflectionScript::on_about_to_draw(host::Camera&) {
  if (childScript) childScript->RenderMirror();
}

HOST_REGISTER(MirrorReflectionStereoScopicScript, host::Component) {}
HOST_REGISTER(WarpReflectionScript, host::Component) {}
HOST_REGISTER(MirrorReflectionScript, host::Component) {}

}  // namespace game
