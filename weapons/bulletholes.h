#pragma once
// Turns the surface-mark requests of the weapon in hand into marks: every
// frame it reads the hit record of the player's active slot and, for each
// request, places a random mark of the struck surface's kind at the hit,
// lying on the surface (riding along on a movable object), plays a random
// impact sound of that surface there and clears the request. Dirt gives a
// burst of particles instead of a decal. The shotgun's pellets are served
// one by one. Marks stay in the scene.
#include <memory>
#include <vector>

#include "host/data/template.h"
#include "host/audio/audio.h"
#include "host/physics/physics.h"
#include "host/scene/component.h"

namespace game {

class PlayerMovement;
class WeaponHitRecord;
class v_csk;
class v_pistol;
class v_ar15;
class v_rz4;
class v_mac10;
class v_shotgun;
class v_wedge;

class bulletholes : public host::Component {
  HOST_TYPE(bulletholes)
 public:
  using Templates = std::vector<std::shared_ptr<host::Template>>;
  using Sounds = std::vector<host::Ref<host::SoundSource>>;
  // Kinds 0 metal, 1 tile, 2 drywall, 3 glass: four decal templates each.
  Templates metalwallbulletTex, tilefloorbulletTex, drywallcielingbulletTex, glassbulletTex;
  Templates dirtParticleObj;  // kind 4: particle bursts
  Sounds metalsound, tilesound, drywallsound, glasssound, dirtsound;
  host::Ref<v_csk> vcsk;
  host::Ref<v_pistol> vpistol;
  host::Ref<v_ar15> var15;
  host::Ref<v_rz4> vrz4;
  host::Ref<v_mac10> vmac10;
  host::Ref<v_shotgun> vshotgun;
  host::Ref<v_wedge> vwedge;
  host::Ref<PlayerMovement> playermovement;  // found at start on the object named "Player"
  host::RaycastHit hitInfo, movablehitInfo;
  std::vector<host::RaycastHit> BShitInfo, BSmovablehitInfo;

  static constexpr int kTemplatesDrawn = 4;

  // ---- The record of slot `activeweap` (0 to 6; others read nothing) ----
  bool NeedsBulletHole(int activeweap) const;
  void SetNeedsBulletHole(bool state, int activeweap);
  int getBulletHoleType(int activeweap) const;
  bool isOnMovable(int activeweap) const;
  void setIsOnMovable(bool state, int activeweap);
  host::RaycastHit getRayCastHitInfo(int activeweap);
  host::RaycastHit getRayCastHitMovableInfo(int activeweap);

  // ---- The shotgun's per-pellet record ----
  std::vector<bool> BuckShotNeedsBulletHole() const;
  std::vector<bool> BuckShotisOnMovable() const;
  std::vector<int> BuckShotgetBulletHoleType() const;
  std::vector<host::RaycastHit> getBuckShotRayCastHitInfo();
  std::vector<host::RaycastHit> getBuckShotRayCastHitMovableInfo();
  void BuckShotSetNeedsBulletHole(const std::vector<bool>& states, int activeweap);
  void BuckShotSetNeedsBulletHoleByIndex(bool state, int index, int activeweap);
  void BuckShotsetIsOnMovable(const std::vector<bool>& states, int activeweap);
  void BuckShotsetIsOnMovableByIndex(bool state, int index, int activeweap);

  // The mark of surface `kind` at the hit; null when the kind has no
  // template.
  host::SceneObject* place_mark(int kind, bool on_movable, const host::RaycastHit& hit,
                                const host::RaycastHit& movable_hit);

  void on_start() override;
  void on_frame() override;

 private:
  WeaponHitRecord* record(int slot) const;
};

}  // namespace game
