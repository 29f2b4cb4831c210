/*
 * Arms and disarms a volume by switching its colliders, and shows or hides it by switching its
 * renderers; the two are independent. Free functions do the same arming for components that have
 * just a box, and sort contacts by tag. Volume logic is expected to ask armed before it acts on a
 * contact.
 */
#include "game_flow/trigger.h"

#include "host/scene/scene_object.h"

namespace game {

void trigger::on_start() { start_trigger(); }

// Kept apart from on_start so that a derived class that overrides on_start can still run this
// step.
void trigger::start_trigger() {
  if (startdisabled) Disable();
}

void trigger::Enable() {
  boxcollider.reset(get<host::BoxCollider>());
  meshcollider.reset(get<host::MeshCollider>());
  if (boxcollider) {
    boxcollider->set_enabled(true);
    // Cleared just where a collider was found, so on a volume without colliders the mark set by
    // Disable stays.
    isdisabled = false;
  }
  if (meshcollider) {
    meshcollider->set_enabled(true);
    isdisabled = false;
  }
}

void trigger::Disable() {
  boxcollider.reset(get<host::BoxCollider>());
  meshcollider.reset(get<host::MeshCollider>());
  if (boxcollider) boxcollider->set_enabled(false);
  if (meshcollider) meshcollider->set_enabled(false);
  isdisabled = true;
}

void trigger::Show() {
  meshrenderer.reset(get<host::MeshRenderer>());
  skinnedmeshrenderer.reset(get<host::SkinnedMeshRenderer>());
  if (meshrenderer) meshrenderer->set_enabled(true);
  if (skinnedmeshrenderer) skinnedmeshrenderer->set_enabled(true);
}

void trigger::Hide() {
  meshrenderer.reset(get<host::MeshRenderer>());
  skinnedmeshrenderer.reset(get<host::SkinnedMeshRenderer>());
  if (meshrenderer) meshrenderer->set_enabled(false);
  if (skinnedmeshrenderer) skinnedmeshrenderer->set_enabled(false);
}

// Reads the colliders and not isdisabled, so a collider switched by other code counts as well. One
// enabled collider is enough: box off and mesh on gives true.
bool trigger::armed() const {
  auto* box = get<host::BoxCollider>();
  auto* mesh = get<host::MeshCollider>();
  if (!box && !mesh) return true;
  return (box && box->enabled()) || (mesh && mesh->enabled());
}

namespace {
void set_own_box(host::Component& c, bool on) {
  // Without a box this does nothing, and own_box_armed goes on returning true.
  if (auto* box = c.get<host::BoxCollider>()) box->set_enabled(on);
}
}  // namespace

bool own_box_armed(const host::Component& c) {
  auto* box = c.get<host::BoxCollider>();
  return !box || box->enabled();
}

void disarm_own_box(host::Component& c) { set_own_box(c, false); }
void arm_own_box(host::Component& c) { set_own_box(c, true); }

bool is_player_contact(const host::Collider& other) { return other.object().tag == "Player"; }

bool is_npc_contact(const host::Collider& other) {
  // Matches anywhere in the tag and is case-sensitive: "npc_enemy" passes, "NPC" does not.
  return other.object().tag.find("npc") != std::string::npos;
}

bool is_npc_root_contact(const host::Collider& other) {
  const std::string& tag = other.object().tag;
  return tag == "npc_enemy" || tag == "npc_scientist";
}

HOST_REGISTER(trigger, host::Component) {
  t.field("startdisabled", &trigger::startdisabled, "disarm the volume at scene start");
  t.field("isdisabled", &trigger::isdisabled, "set by Disable, cleared by Enable");
  t.op("Enable", &trigger::Enable);
  t.op("Disable", &trigger::Disable);
  t.op("Show", &trigger::Show);
  t.op("Hide", &trigger::Hide);
}

}  // namespace game
