/*
 * Leaves blood for one NPC's hits: while the NPC bleeds, each frame looks for pending requests on
 * the player's active weapon and answers them with a stain, a spurt or both, plus a flesh sound.
 * The weapon views hold the requests and hit points; serving one clears it there and tells the NPC
 * to stop bleeding. Slot 5 has a list of requests and takes its own path. The spurt object plays
 * its particles and removes itself once they have died out.
 */
#include "characters/npc_blood.h"

#include "characters/enemy_npc.h"
#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "weapons/hitscan_gun.h"
#include "weapons/shot_marks.h"
#include "weapons/v_melee.h"

namespace game {

// The order of the views is the slot number, from vcsk at 0 to vshotgun at 5. With no record, the
// Needs tests give false and the setters do nothing.
WeaponHitRecord* NpcBlood::record(int slot) const {
  return record_for_slot(slot, {vcsk.get(), vpistol.get(), var15.get(), vrz4.get(), vmac10.get(), vshotgun.get()});
}

bool NpcBlood::NeedsBloodParticle(int slot) const {
  const WeaponHitRecord* r = record(slot);
  return r && r->NeedsBloodParticle();
}
bool NpcBlood::NeedsBloodStain(int slot) const {
  const WeaponHitRecord* r = record(slot);
  return r && r->NeedsBloodStain();
}
void NpcBlood::SetNeedsBloodParticle(int slot, bool state) {
  if (WeaponHitRecord* r = record(slot)) r->SetNeedsBloodParticle(state);
}
void NpcBlood::SetNeedsBloodStain(int slot, bool state) {
  if (WeaponHitRecord* r = record(slot)) r->SetNeedsBloodStain(state);
}
host::RaycastHit NpcBlood::getBloodRayCastHitInfo(int slot) {
  return shot_marks::read_hit(hitBloodRayInfo, record(slot), &WeaponHitRecord::getBloodRayCastHitInfo);
}
host::RaycastHit NpcBlood::getBloodParticleRayCastHitInfo(int slot) {
  return shot_marks::read_hit(hitParticleInfo, record(slot), &WeaponHitRecord::getRayCastHitInfo);
}

std::vector<bool> NpcBlood::BuckShotNeedsBloodStains() const {
  return vshotgun ? vshotgun->BSNeedsBloodStain() : std::vector<bool>{};
}
bool NpcBlood::BuckShotNeedsBloodStain(int i) const { return vshotgun && vshotgun->BSNeedsBloodStainByIndex(i); }
void NpcBlood::BuckShotSetNeedsBloodStainByIndex(bool state, int i) {
  if (vshotgun) vshotgun->BSSetNeedsBloodStainByIndex(state, i);
}
std::vector<host::RaycastHit> NpcBlood::BuckShotgetBloodRayCastHitInfo(int) const {
  return vshotgun ? vshotgun->getBuckShotBloodRayCastHitInfo() : std::vector<host::RaycastHit>{};
}
// Both copies are written: on_frame reloads BSplaceblooddecal from the shotgun, so a change to the
// local list alone would be lost on the next frame.
void NpcBlood::BuckShotSetPlaceBloodDecal(bool state, int i) {
  if (i >= 0 && i < static_cast<int>(BSplaceblooddecal.size())) BSplaceblooddecal[i] = state;
  BuckShotSetNeedsBloodStainByIndex(state, i);
}

void NpcBlood::on_start() {
  const std::vector<host::RaycastHit> hits = BuckShotgetBloodRayCastHitInfo(5);
  if (hits.empty()) return;
  BSplaceblooddecal = BuckShotNeedsBloodStains();
  BShitBloodRayInfo.assign(hits.size(), {});
}

int NpcBlood::pick(const Templates& list) { return shot_marks::draw(random(), static_cast<int>(list.size()), true); }

// k must not be negative, which on_frame checks first; a missing sound is passed over.
void NpcBlood::play_flesh(int k) {
  if (k < static_cast<int>(fleshimpactSnd.size()) && fleshimpactSnd[k]) fleshimpactSnd[k]->play();
}

// k indexes the list chosen by simpledecals without a size test, so it must come from a pick on
// that same list.
void NpcBlood::place_stain(const host::RaycastHit& h, int k) {
  if (simpledecals) {
    if (npcSimpleBloodDecal[k]) shot_marks::place_on_surface(world(), *npcSimpleBloodDecal[k], h);
    return;
  }
  if (!npcBloodTex[k]) return;
  host::SceneObject& stain = npcBloodTex[k]->instantiate(world(), h.point, host::Quat{});
  PrefabDecal* decal = stain.get<PrefabDecal>();
  if (!decal) return;
  decal->initializerenderdecal = true;
  decal->renderdecal = true;
  decal->set_enabled(true);
  stain.transform().set_position(h.point);
  // The normal points out of the surface and the decal is turned to face into it: a normal of (0,
  // 0, 1) gives a look direction of (0, 0, -1).
  stain.transform().set_rotation(host::Quat::look_rotation(h.normal * -1.0f));
}

void NpcBlood::on_frame() {
  if (!npc || !npc->npcIsBleeding() || !playermovement) return;
  const int slot = playermovement->active_weapon;
  const Templates& stains = simpledecals ? npcSimpleBloodDecal : npcBloodTex;

  if (slot == 5) {
    BSplaceblooddecal = BuckShotNeedsBloodStains();
    BShitBloodRayInfo = BuckShotgetBloodRayCastHitInfo(slot);
    // With flags true, false, true and 2 hits, entry 0 gets a stain, entry 2 has no hit and gets
    // the sound alone, and both requests are cleared. Bleeding is tested once before the loop, so
    // switching it off at the first entry doesn't drop the others.
    for (size_t i = 0; i < BSplaceblooddecal.size(); ++i) {
      if (!BSplaceblooddecal[i]) continue;
      const int k = pick(stains);
      if (k < 0 || k >= kServedTemplates) continue;  // waits for a later frame
      // A request beyond the hits (a list replaced by a caller) has no wall.
      if (i < BShitBloodRayInfo.size()) place_stain(BShitBloodRayInfo[i], k);
      play_flesh(k);
      npc->setNpcShouldBleed(false);
      BuckShotSetPlaceBloodDecal(false, static_cast<int>(i));
    }
    return;
  }

  // Stain and spurt are separate requests, and both can be served in one frame. A pick outside the
  // served templates leaves its request standing.
  if (NeedsBloodStain(slot)) {
    const int k = pick(stains);
    if (k >= 0 && k < kServedTemplates) {
      place_stain(getBloodRayCastHitInfo(slot), k);
      play_flesh(k);
      npc->setNpcShouldBleed(false);
      SetNeedsBloodStain(slot, false);
    }
  }
  if (NeedsBloodParticle(slot) && particlebloodeffects) {
    const int k = pick(npcParticleBloodEffect);
    if (k < 0 || k >= kServedTemplates) return;
    const host::RaycastHit h = getBloodParticleRayCastHitInfo(slot);
    // An empty template entry gives no spurt, but the sound step still runs and the request is
    // cleared.
    if (npcParticleBloodEffect[k]) {
      // The spurt sticks to the struck bone.
      host::SceneObject& spurt = shot_marks::place_on_surface(world(), *npcParticleBloodEffect[k], h,
                                                              h.collider ? &h.collider->transform() : nullptr);
      if (auto* p = spurt.get<BloodParticlePrefab>()) p->Play();
    }
    play_flesh(k);
    npc->setNpcShouldBleed(false);
    SetNeedsBloodParticle(slot, false);
  }
}

// ---------------------------------------------------------------- spurt

void BloodParticlePrefab::on_start() { particlesystemscript.reset(get<host::ParticleSystem>()); }

// NpcBlood calls this right after creating the object, when on_start may not have run yet, so the
// particle system is looked up here as well. Playing also arms the removal in on_frame.
void BloodParticlePrefab::Play() {
  if (!particlesystemscript) particlesystemscript.reset(get<host::ParticleSystem>());
  if (particlesystemscript) particlesystemscript->play();
  shouldremoveself = true;
  log().info("Starting BloodParticleSystem", name());
}

// Leaves shouldremoveself alone, so stopping an object that was not played does not remove it.
void BloodParticlePrefab::Stop() {
  if (!particlesystemscript) particlesystemscript.reset(get<host::ParticleSystem>());
  if (particlesystemscript) particlesystemscript->stop();
}

// Without a particle system there is nothing to wait for, and the object goes on the first frame
// after Play.
void BloodParticlePrefab::on_frame() {
  if (!shouldremoveself || (particlesystemscript && particlesystemscript->is_alive(true))) return;
  log().info("Removing BloodParticleSystem", name());
  world().destroy(object());
  shouldremoveself = false;
}

HOST_REGISTER(NpcBlood, host::Component) {
  using B = NpcBlood;
  t.field("npcBloodTex", &B::npcBloodTex, "stain templates that wrap onto the wall");
  t.field("npcSimpleBloodDecal", &B::npcSimpleBloodDecal, "simple stain templates");
  t.field("npcParticleBloodEffect", &B::npcParticleBloodEffect, "spurt templates");
  t.field("BloodDecal", &B::BloodDecal, "read by nothing");
  t.field("fleshimpactSnd", &B::fleshimpactSnd, "flesh-impact sounds; entry k with template k");
  t.field("vcsk", &B::vcsk, "slot 0 view");
  t.field("vpistol", &B::vpistol, "slot 1 view");
  t.field("var15", &B::var15, "slot 2 view");
  t.field("vrz4", &B::vrz4, "slot 3 view");
  t.field("vmac10", &B::vmac10, "slot 4 view");
  t.field("vshotgun", &B::vshotgun, "slot 5 view");
  t.field("npc", &B::npc, "the NPC whose hits are served");
  t.field("simpledecals", &B::simpledecals, "stains from the simple templates");
  t.field("particlebloodeffects", &B::particlebloodeffects, "spurts are spawned");
  t.field("playermovement", &B::playermovement, "the player rig");
  t.op("SetPlaceBloodDecal", &B::SetPlaceBloodDecal);
}

HOST_REGISTER(BloodParticlePrefab, host::Component) {
  t.op("Play", &BloodParticlePrefab::Play);
  t.op("Stop", &BloodParticlePrefab::Stop);
}

}  // namespace game
