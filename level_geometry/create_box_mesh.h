#pragma once
// Fills its object's own mesh with a cube of edge 1 when its scene starts,
// in play only.
#include "host/scene/component.h"

namespace game {

class CreateBoxMesh : public host::Component {
  HOST_TYPE(CreateBoxMesh)
 public:
  void on_start() override;
};

}  // namespace game
