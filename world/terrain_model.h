#pragma once
// The landscape seen from the flying craft: hidden at scene start, shown when
// the cockpit display comes on or a texture sequence ends.
#include <vector>

#include "host/core/object.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"

namespace game {

class terrain_model : public host::Component {
  HOST_TYPE(terrain_model)
 public:
  std::vector<host::Ref<host::MeshRenderer>> mrend;
  std::vector<host::Ref<host::SkinnedMeshRenderer>> smrend;

  // Collects the renderers of the object and its children and hides them.
  void on_start() override;

  void EnableMeshRenderers() { set_renderers(true); }
  void DisableMeshRenderers() { set_renderers(false); }

 private:
  void set_renderers(bool on);
};

}  // namespace game
