#include "characters/npcnavagentresume.h"

#include "host/physics/collider.h"
#include "host/scene/scene_object.h"

namespace game {

void npcnavagentresume::Enable() {
  if (auto* box = get<host::BoxCollider>()) box->set_enabled(true);
}

void npcnavagentresume::Disable() {
  if (auto* box = get<host::BoxCollider>()) box->set_enabled(false);
}

HOST_REGISTER(npcnavagentresume, host::Component) {
  t.op("Enable", &npcnavagentresume::Enable);
  t.op("Disable", &npcnavagentresume::Disable);
}

}  // namespace game
