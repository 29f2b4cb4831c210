/*
 * Runs one blow of a hand weapon from trigger to impact, shared by v_csk and v_wedge, whose
 * differences are read from spec_. on_step polls the trigger and calls swing, which picks a random
 * animation and raises fireweapon and isfiring. doRaycast then finds what was struck and sends
 * marks, force and damage, and finishFiring lowers the flags so that the next swing can start.
 */
#include "weapons/v_melee.h"

#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "weapons/view_display.h"
#include "weapons/hitscan_gun.h"
#include "weapons/npc_tags.h"

namespace game {

namespace {
// Layer 3 gives 1 << 3 = 8; the layer must lie in 0 to 31 for the shift to be defined.
constexpr uint32_t layer_bit(int layer) { return 1u << layer; }
constexpr uint32_t kNpcRayMask = host::Physics::kAllLayers & ~layer_bit(kNpcRayIgnoredLayer);
constexpr uint32_t kBloodRayMask = layer_bit(kWallLayer);
constexpr uint32_t kMovableRayMask = layer_bit(kMovableLayer);
// The exact complement of kMovableRayMask: a collider is seen by the movable ray or by the general
// ray, never by both.
constexpr uint32_t kGeneralRayMask = host::Physics::kAllLayers & ~layer_bit(kMovableLayer);
}  // namespace

void MeleeView::on_start() {
  MovingCharController.reset(world().find_component<PlayerMovement>());
  anim.reset(get<host::Animator>());
  // Needs anim from the line above; without it only the field would change.
  set_param("isidle", true, isidle);
  // Copied once, so changing default_damage after the start does not alter damage here.
  damage = default_damage;
}

bool MeleeView::trigger_held() const {
  return vrpointer ? vrpointer->trigger_held() : world().input().trigger_held;
}

void MeleeView::on_step() {
  // Both flags stay up until finishFiring, so a held trigger gives one swing after another, not
  // one per step. When the spec consults PlayerCanShoot, a missing controller blocks the swing.
  if (trigger_held() && automaticfire && !fireweapon && !isfiring &&
      (!spec_.consults_can_shoot || (MovingCharController && MovingCharController->PlayerCanShoot())))
    swing();
  // The countdown may overshoot and is put right one step later: 0.25 left with a step of 0.5
  // gives -0.25, then 0.
  if (reticleTimer < 0)
    reticleTimer = 0;
  else if (reticleTimer > 0)
    reticleTimer -= time().delta;
}

// The field mirrors the animator parameter and is updated even when there is no animator, so the
// swing guards still work.
void MeleeView::set_param(const char* name, bool on, bool& copy) {
  copy = on;
  if (anim) anim->set_bool(name, on);
}

void MeleeView::Show() {
  view_object().set_active(true);
  // A swing cut short by Hide never reached finishFiring; clearing the flags keeps it from
  // blocking the next one.
  fireweapon = isfiring = false;
  hitcenter1 = hitcenter2 = hitcenter3 = hitkill = false;
  isidle = true;
  if (playerhealth) playerhealth->hideAmmoClipText();
  if (playerhealth) playerhealth->hideAmmoTotalText();
}

// Brings back the texts that Show hid. Call it before showing a view that hides them itself, such
// as the hands, or they reappear over that view.
void MeleeView::Hide() {
  view_object().set_active(false);
  if (playerhealth) playerhealth->showAmmoClipText();
  if (playerhealth) playerhealth->showAmmoTotalText();
}

void MeleeView::ShowRenderer() { set_view_renderer(view_object(), true); }
void MeleeView::HideRenderer() { set_view_renderer(view_object(), false); }

void MeleeView::Interact(host::SceneObject*) { reticleTimer = reticleMaxLength; }

void MeleeView::swing() {
  if (fireweapon) return;
  // The upper bound is exclusive, so n is 0, 1 or 2; hitkill is chosen only by calling FireWeapon
  // with 3.
  FireWeapon(random().range(0, 3));
  fireweapon = true;
  set_param("isfiring", true, isfiring);
  if (swingAudio) swingAudio->play();
}

// Raises one of four flags and lowers the rest: n = 1 sets hitcenter2 alone. A value outside 0 to
// 3 changes nothing. The fireweapon guard is left to the caller.
void MeleeView::FireWeapon(int n) {
  if (n < 0 || n > 3) return;
  set_param("isidle", false, isidle);
  set_param("hitcenter1", n == 0, hitcenter1);
  set_param("hitcenter2", n == 1, hitcenter2);
  set_param("hitcenter3", n == 2, hitcenter3);
  set_param("hitkill", n == 3, hitkill);
}

void MeleeView::finishFiring() {
  fireweapon = false;
  set_param("isidle", true, isidle);
  set_param("hitcenter1", false, hitcenter1);
  set_param("hitcenter2", false, hitcenter2);
  set_param("hitcenter3", false, hitcenter3);
  set_param("hitkill", false, hitkill);
  set_param("isfiring", false, isfiring);
}

bool MeleeView::counts_as_npc(const host::RaycastHit& hit) const {
  const std::string& tag = hit.collider->object().tag;
  return is_npc_body_part_tag(tag) || (spec_.root_tags_count && is_npc_root_tag(tag));
}

// Casts in a fixed order: NPC, movable object, then everything else. An NPC hit only records its
// effects and does not end the method; damage is sent by one of the two later rays. note_npc_hit
// must run before ShootRay, which overwrites hitInfo.
void MeleeView::doRaycast() {
  colliderObjectName.clear();
  colliderTagName.clear();

  if (ShootRayHitNpc(targetpoint)) {
    placebloodparticleeffect = true;
    note_npc_hit(hitInfo);
    // The blood ray has no reach limit and sees only the wall layer, so it finds the wall behind
    // the NPC.
    if (ShootBloodRayHitNpc(targetpoint)) placebloodstain = true;
  }

  if (ShootRayMoveObject(targetpoint)) {
    host::Ref<host::Collider> struck = movablehitInfo.collider;
    // A reference into the struck object, so it must not be read after send_damage.
    const std::string& tag = struck->object().tag;
    want_bullet_hole(tag == "Terrain" && !spec_.movable_terrain ? -1 : surface_kind(tag, true), true);
    send_damage(world(), *struck);
    return;
  }
  if (!ShootRay(targetpoint)) return;
  host::Ref<host::Collider> struck = hitInfo.collider;
  // Meeting the player ends the blow without force, damage or a mark.
  if (struck->object().tag == "Player") return;
  // The direction is normalized, so the push depends on muzzlevelocity and not on the distance to
  // the target. It comes before send_damage, which may destroy the body.
  if (host::Rigidbody* body = hitInfo.rigidbody.get(); body && targetpoint && muzzle)
    body->add_force_at_position((targetpoint->position() - muzzle->position()).normalized() * muzzlevelocity,
                                hitInfo.point);
  // A receiver may destroy what it stands on; the tag is read first.
  const int kind = surface_kind(struck->object().tag, false);
  send_damage(world(), *struck);
  if (!want_bullet_hole(kind, false)) return;
  if (kind == 0) {
    // Picks one of the two sounds at random; an unset one stays silent.
    host::SoundSource* s = random().range(0, 2) == 0 ? impactAudio.get() : impact2Audio.get();
    if (s) s->play();
  }
}

// Without a muzzle the result is emptied, so a caller cannot mistake the previous hit for a new
// one.
bool MeleeView::cast(host::Vec3 direction, float length, uint32_t mask, host::RaycastHit& out) {
  if (!muzzle) {
    out = {};
    return false;
  }
  return world().service<host::Physics>().raycast(muzzle->position(), direction, length, mask, &out);
}

bool MeleeView::cast_toward(host::Transform* target, float length, uint32_t mask, host::RaycastHit& out) {
  if (!target || !muzzle) {
    out = {};
    return false;
  }
  return cast(target->position() - muzzle->position(), length, mask, out);
}

// hitInfo is filled by whatever the ray met, even when the tag does not count and the result is
// false.
bool MeleeView::ShootRayHitNpc(host::Transform* target) {
  return cast_toward(target, kReach, kNpcRayMask, hitInfo) && counts_as_npc(hitInfo);
}
bool MeleeView::ShootBloodRayHitNpc(host::Transform* target) {
  return cast_toward(target, host::Physics::kInfinity, kBloodRayMask, hitBloodRayInfo);
}
bool MeleeView::ShootRayMoveObject(host::Transform* target) {
  return cast_toward(target, kReach, kMovableRayMask, movablehitInfo);
}
bool MeleeView::ShootRay(host::Transform* target) { return cast_toward(target, kReach, kGeneralRayMask, hitInfo); }

// The versions without a target cast straight along the muzzle. With no muzzle they stop before
// cast, so the stored hit keeps its old contents.
bool MeleeView::ShootRayHitNpc() {
  return muzzle && cast(muzzle->forward(), kReach, kNpcRayMask, hitInfo) && counts_as_npc(hitInfo);
}
bool MeleeView::ShootBloodRayHitNpc() {
  return muzzle && cast(muzzle->forward(), host::Physics::kInfinity, kBloodRayMask, hitBloodRayInfo);
}
bool MeleeView::ShootRay() { return muzzle && cast(muzzle->forward(), kReach, kGeneralRayMask, hitInfo); }

// Registers the shared members for each concrete class. The casts turn pointers to MeleeView
// members into pointers to members of C, the class the builder works on.
template <class C>
static void melee_fields(host::TypeBuilder<C>& t) {
  using M = MeleeView;
  using Sound = host::Ref<host::SoundSource>;
  t.field("playerhealth", static_cast<host::Ref<player_health> C::*>(&M::playerhealth), "the player's display");
  t.field("viewobject", static_cast<host::Ref<host::SceneObject> C::*>(&M::viewobject),
          "switched by Show and Hide; unset: the view's own object");
  t.field("muzzle", static_cast<host::Ref<host::Transform> C::*>(&M::muzzle), "origin of every ray");
  t.field("targetpoint", static_cast<host::Ref<host::Transform> C::*>(&M::targetpoint), "the point the rays aim at");
  t.field("swingAudio", static_cast<Sound C::*>(&M::swingAudio), "swing sound");
  t.field("impactAudio", static_cast<Sound C::*>(&M::impactAudio), "a blow on metal");
  t.field("impact2Audio", static_cast<Sound C::*>(&M::impact2Audio), "a blow on metal");
  t.field("vrpointer", static_cast<host::Ref<host::PointerBase> C::*>(&M::vrpointer),
          "pointer whose trigger is polled; unset: the world's trigger input");
  t.field("automaticfire", static_cast<bool C::*>(&M::automaticfire), "swing every step while the trigger is held");
  t.field("default_damage", static_cast<int C::*>(&M::default_damage), "damage of one blow");
  t.field("reticleMaxLength", static_cast<float C::*>(&M::reticleMaxLength), "seconds given to the reticle timer");
  t.op("Show", &M::Show);
  t.op("Hide", &M::Hide);
  t.op("ShowRenderer", &M::ShowRenderer);
  t.op("HideRenderer", &M::HideRenderer);
  t.op("Interact", &M::Interact);
  t.op("FireWeapon", &M::FireWeapon);
  t.op("doRaycast", &M::doRaycast);
  t.op("finishFiring", &M::finishFiring);
}

// Registered without fields or operations; the derived classes add them through melee_fields.
HOST_REGISTER(MeleeView, host::Component) {}
HOST_REGISTER(v_csk, MeleeView) {
  melee_fields(t);
  t.op("fireCSK", &v_csk::fireCSK);
}
HOST_REGISTER(v_wedge, MeleeView) {
  melee_fields(t);
  t.op("fireWedge", &v_wedge::fireWedge);
}

}  // namespace game
