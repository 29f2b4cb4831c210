/*
 * Turns six face textures into a sky material and, as a separate step, hangs a material on the
 * main camera's object. The two are independent: a caller passes what `CreateSkyboxMaterial`
 * returns to `SetSkybox` to show it.
 */
#include "world/skybox_setter.h"

#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/scene/scene_object.h"

namespace game {

std::shared_ptr<host::Material> SkyboxSetter::CreateSkyboxMaterial(const SkyboxManifest& manifest) {
  auto m = std::make_shared<host::Material>(host::Shader::find(host::shader_names::kSixSidedSkybox));
  m->set_float("_Rotation", kRotation);
  // The index pairs both lists, so they must keep one order: 2 is "_LeftTex" and the left texture.
  for (int f = 0; f < 6; ++f) m->set_texture(kFaceProperty[f], manifest.textures[f]);
  return m;
}

void SkyboxSetter::SetSkybox(std::shared_ptr<host::Material> material) {
  host::Camera* cam = host::Camera::main(world());
  if (!cam) {
    log().error("no main camera to give the sky to", name());
    return;
  }
  host::SceneObject& o = cam->object();
  auto* sky = o.get<host::Skybox>();
  // An existing sky component is reused, so repeated calls replace its material rather than add
  // components.
  if (!sky) sky = o.add<host::Skybox>();
  sky->material = std::move(material);
}

void SkyboxSetter::on_enable() {
  if (textures.size() < 6) {
    // Fewer faces cannot make a sky; say so rather than read past the list.
    log().error("sky setter needs six textures (front, back, left, right, up, down), has " +
                    std::to_string(textures.size()),
                name());
  } else {
    CreateSkyboxMaterial({textures[0], textures[1], textures[2], textures[3], textures[4], textures[5]});
  }
  set_enabled(false);
}

HOST_REGISTER(SkyboxSetter, host::Component) {
  t.field("textures", &SkyboxSetter::textures, "sky faces: front, back, left, right, up, down");
}

}  // namespace game
