#pragma once
// Setting the projected-texture values on receiver objects' shared materials.
#include <memory>
#include <vector>

#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/scene/scene_object.h"

namespace game {

// Sets "_ShadowMap" and "_LightViewProj" on the shared material of each
// receiver's renderer, in order; receivers without a renderer or material
// are skipped. `angle`, when given, goes to "_Angle".
void set_projection_on_receivers(const std::vector<host::Ref<host::SceneObject>>& receivers,
                                 const std::shared_ptr<host::Texture>& map, const host::Mat4& view_projection,
                                 const float* angle = nullptr);

}  // namespace game
