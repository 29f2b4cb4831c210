#pragma once
// The shotgun view (slot 5): a blast is one set of rays per pellet, each
// toward its own target scattered around the aim point; the record keeps the
// stain and hole requests per pellet and names one NPC per blast. Firing
// runs through a fire-and-pump cycle that the animator's "firestate" holds
// (0 ready, 1 firing, 2 pumping); the reload clip loads one shell per cycle
// and ends once "reloadstate" is 3.
#include <string>
#include <vector>

#include "weapons/hitscan_gun.h"

namespace game {

class v_shotgun : public HitScanGun {
  HOST_TYPE(v_shotgun)
 public:
  v_shotgun();

  // ---- Scene fields ----
  // Per pellet: a blood stain is wanted (the blood spawner also reads its
  // length); replaced at start-up.
  std::vector<bool> BSplacebloodstain;
  float buckshot_radius = 5;  // half-width of the square the pellet targets scatter in
  host::Ref<host::SoundSource> reload2Audio, reload3Audio;  // played by nothing
  // One per pellet; each blast moves them.
  std::vector<host::Ref<host::Transform>> buckshottargetpoint;

  // ---- Internal, per pellet ----
  std::vector<bool> BSplacebullethole;
  std::vector<bool> BSisbulletholeonmovable;
  std::vector<int> BSbulletholetype;
  std::vector<std::string> BScolliderObjectName, BScolliderTagName;  // written by nothing that is called
  std::vector<host::RaycastHit> BShitInfo;          // NPC ray, overwritten by the general ray
  std::vector<host::RaycastHit> BSmovablehitInfo;   // movable-object ray
  std::vector<host::RaycastHit> BShitBloodRayInfo;  // blood ray
  std::vector<host::RaycastHit> BSHit;              // written by nothing that is called
  std::vector<host::RaycastHit> BShitdoorTriggerInfo;  // written by nothing

  int pellet_count() const { return static_cast<int>(buckshottargetpoint.size()); }

  // ---- Shot attempt ----
  void FireShotgun();

  // ---- The rays of pellet `i`, toward `target` ----
  bool ShootRayHitNpc(host::Transform* target, int i);
  bool ShootBloodRayHitNpc(host::Transform* target, int i);
  bool ShootRay(host::Transform* target, int i);
  bool ShootRayMoveObject(host::Transform* target, int i);

  // ---- Per-pellet record ----
  const std::vector<bool>& BSNeedsBloodStain() const { return BSplacebloodstain; }
  bool BSNeedsBloodStainByIndex(int i) const { return at(BSplacebloodstain, i); }
  void BSSetNeedsBloodStainByIndex(bool value, int index) { set(BSplacebloodstain, index, value); }
  void BSSetNeedsBloodStain(const std::vector<bool>& v) { BSplacebloodstain = v; }
  const std::vector<host::RaycastHit>& getBuckShotBloodRayCastHitInfo() const { return BShitBloodRayInfo; }
  const std::vector<bool>& BSNeedsBulletHole() const { return BSplacebullethole; }
  void BSSetNeedsBulletHole(const std::vector<bool>& v) { BSplacebullethole = v; }
  void BSSetNeedsBulletHoleByIndex(bool value, int index) { set(BSplacebullethole, index, value); }
  const std::vector<int>& BSgetBulletHoleType() const { return BSbulletholetype; }
  void BSsetBulletHoleType(const std::vector<int>& v) { BSbulletholetype = v; }
  const std::vector<bool>& BSisOnMovable() const { return BSisbulletholeonmovable; }
  void BSsetIsOnMovable(const std::vector<bool>& v) { BSisbulletholeonmovable = v; }
  void BSsetIsOnMovableByIndex(bool value, int index) { set(BSisbulletholeonmovable, index, value); }
  const std::vector<host::RaycastHit>& getBuckShotRayCastHitInfo() const { return BShitInfo; }
  const std::vector<host::RaycastHit>& getBuckShotRayCastHitMovableInfo() const { return BSmovablehitInfo; }
  void setBuckShotColliders(const std::vector<host::RaycastHit>& v) { BSHit = v; }
  const std::vector<host::RaycastHit>& getBuckShotColliders() const { return BSHit; }
  void BSsetColliderToDamage(const std::vector<std::string>& v) { BScolliderObjectName = v; }
  void BSsetColliderTagToDamage(const std::vector<std::string>& v) { BScolliderTagName = v; }
  const std::vector<std::string>& BSgetCollidersToDamage() const { return BScolliderObjectName; }
  const std::vector<std::string>& BSgetColliderTagsToDamage() const { return BScolliderTagName; }

  // ---- Called by clips ----
  void ShotgunFire();
  void ShotGunStartPump();
  void ShotgunPump();
  void PlayPumpSound();
  void finishShotgunFire();
  void ShotgunReload();
  void SetReloadState(int state);
  void ReloadShotgunEnd();
  void setIdle();

  void on_start() override;
  void on_step() override;

 private:
  // Reads and writes of one entry that a list shorter than the pellets
  // (replaced through a setter) cannot turn into a read or write past its end.
  template <class T>
  static T at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : T{};
  }
  template <class T, class V>
  static void set(std::vector<T>& v, int i, V value) {
    if (i >= 0 && i < static_cast<int>(v.size())) v[i] = value;
  }
  // Every per-pellet list with at least one entry per pellet.
  void size_pellet_lists();
  void pellet(int i, host::Vec3 centre_dir);
};

}  // namespace game
