#pragma once
// An NPC's blood: while its NPC bleeds, NpcBlood serves the blood requests
// that the weapon in the player's hand recorded against it: a stain on the
// wall behind (a simple decal template, or one whose PrefabDecal wraps
// itself onto the wall), a spurt of particles stuck to the struck bone, a
// flesh-impact sound. The shotgun asks for stains per pellet and never for a
// spurt. BloodParticlePrefab, on a spurt template, removes its object once
// its particles have died.
#include <memory>
#include <vector>

#include "host/audio/audio.h"
#include "host/data/template.h"
#include "host/physics/physics.h"
#include "host/render/effects.h"
#include "host/scene/component.h"
#include "world/decal.h"

namespace game {

class enemy_npc;
class PlayerMovement;
class WeaponHitRecord;
class v_csk;
class v_pistol;
class v_ar15;
class v_rz4;
class v_mac10;
class v_shotgun;

class NpcBlood : public host::Component {
  HOST_TYPE(NpcBlood)
 public:
  using Templates = std::vector<std::shared_ptr<host::Template>>;
  static constexpr int kServedTemplates = 8;  // only the first eight entries are ever used

  Templates npcBloodTex;             // stains that wrap onto the wall (PrefabDecal)
  Templates npcSimpleBloodDecal;     // simple stains
  Templates npcParticleBloodEffect;  // spurts (BloodParticlePrefab)
  std::vector<DecalPlane> BloodDecal;  // read by nothing
  std::vector<host::Ref<host::SoundSource>> fleshimpactSnd;  // entry k sounds with template k
  host::Ref<v_csk> vcsk;
  host::Ref<v_pistol> vpistol;
  host::Ref<v_ar15> var15;
  host::Ref<v_rz4> vrz4;
  host::Ref<v_mac10> vmac10;
  host::Ref<v_shotgun> vshotgun;
  host::Ref<enemy_npc> npc;
  bool simpledecals = false;
  bool particlebloodeffects = true;
  bool placeblooddecal = false;  // read by nothing
  std::vector<bool> BSplaceblooddecal;
  host::Ref<PlayerMovement> playermovement;
  host::RaycastHit hitBloodRayInfo, hitParticleInfo;
  std::vector<host::RaycastHit> BShitBloodRayInfo;

  // ---- The record of slot 0..5 (others: false, nothing, the last kept) ----
  bool NeedsBloodParticle(int slot) const;
  bool NeedsBloodStain(int slot) const;
  void SetNeedsBloodParticle(int slot, bool state);
  void SetNeedsBloodStain(int slot, bool state);
  host::RaycastHit getBloodRayCastHitInfo(int slot);
  host::RaycastHit getBloodParticleRayCastHitInfo(int slot);

  // ---- The shotgun's per-pellet record ----
  std::vector<bool> BuckShotNeedsBloodStains() const;
  bool BuckShotNeedsBloodStain(int i) const;
  void BuckShotSetNeedsBloodStainByIndex(bool state, int i);
  std::vector<host::RaycastHit> BuckShotgetBloodRayCastHitInfo(int slot) const;
  void BuckShotSetPlaceBloodDecal(bool state, int i);
  void SetPlaceBloodDecal(bool state) { placeblooddecal = state; }

  void on_start() override;
  void on_frame() override;

 private:
  WeaponHitRecord* record(int slot) const;
  // A template index drawn from 0 to n - 2 (0 for one entry), -1 for none.
  int pick(const Templates& list);
  void place_stain(const host::RaycastHit& h, int k);
  void play_flesh(int k);
};

class BloodParticlePrefab : public host::Component {
  HOST_TYPE(BloodParticlePrefab)
 public:
  host::Ref<host::ParticleSystem> particlesystemscript;
  bool shouldremoveself = false;

  void Play();
  void Stop();
  void on_start() override;
  void on_frame() override;
};

}  // namespace game
