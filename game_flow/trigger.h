#pragma once
// Base of the volumes that story steps arm and disarm. A volume is armed
// while its own box and mesh colliders are on.
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"

namespace game {

class trigger : public host::Component {
  HOST_TYPE(trigger)
 public:
  // Disarm at scene start.
  bool startdisabled = false;
  // Set by Disable; cleared by Enable when it found a collider to switch on.
  bool isdisabled = false;

  void on_start() override;

  void Enable();
  void Disable();
  void Show();
  void Hide();

  // Whether contacts reach the volume's logic: false once Disable switched
  // its box and mesh colliders off. (Switching a collider off still reports
  // the exit of whatever stood inside; a disarmed volume ignores it.) A
  // volume with neither collider counts as armed.
  bool armed() const;

 protected:
  // The start step that the volumes of this family repeat in their own start.
  void start_trigger();

  // The volume's own renderers and colliders, looked up again at every
  // Show, Hide, Enable and Disable.
  host::Ref<host::MeshRenderer> meshrenderer;
  host::Ref<host::SkinnedMeshRenderer> skinnedmeshrenderer;
  host::Ref<host::MeshCollider> meshcollider;
  host::Ref<host::BoxCollider> boxcollider;
};

// The volume of a plain component (not derived from trigger) is its own box
// collider: armed while that is on (a component without one counts as
// armed).
bool own_box_armed(const host::Component& c);
void disarm_own_box(host::Component& c);
void arm_own_box(host::Component& c);

// Contact filters: the player by its tag "Player", NPCs by a tag that
// contains "npc" (root and body-part colliders alike).
bool is_player_contact(const host::Collider& other);
bool is_npc_contact(const host::Collider& other);
// The exact NPC root tags, for volumes that tell NPC kinds apart.
bool is_npc_root_contact(const host::Collider& other);

}  // namespace game
