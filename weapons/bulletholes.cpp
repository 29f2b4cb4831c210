/*
 * Polls the player's active weapon slot every frame and serves the hits waiting in that weapon's
 * record. Control runs from on_frame through the per-slot accessors, or the BuckShot lists for
 * slot 5, into place_mark, and then back to the record to clear the request. That order matters:
 * the kind and hit are read first, and clearing afterwards keeps a hit from being marked again on
 * the next frame. The requests live in the weapon views; this component keeps only copies of the
 * hits it read last.
 */
#include "weapons/bulletholes.h"

#include <algorithm>

#include "game_flow/player_movement.h"
#include "host/physics/rigidbody.h"
#include "host/render/effects.h"
#include "host/scene/world.h"
#include "weapons/hitscan_gun.h"
#include "weapons/shot_marks.h"
#include "weapons/v_melee.h"

namespace game {

namespace {
// How many sounds each kind draws from.
constexpr int kSoundsDrawn[] = {1, 3, 2, 3, 3};
// Must equal the length of kSoundsDrawn and of the two tables in place_mark. A kind indexes all
// three directly, so valid kinds are 0 to 4.
constexpr int kKinds = 5;
}  // namespace

void bulletholes::on_start() {
  // An object named "Player" replaces whatever the field held; without one the field keeps its
  // value.
  if (host::SceneObject* player = world().find("Player")) playermovement.reset(player->get<PlayerMovement>());
}

WeaponHitRecord* bulletholes::record(int slot) const {
  // The position in this list is the slot number, from vcsk at 0 to vwedge at 6. Reordering it
  // would send requests to the wrong weapon.
  return record_for_slot(slot,
                         {vcsk.get(), vpistol.get(), var15.get(), vrz4.get(), vmac10.get(), vshotgun.get(), vwedge.get()});
}

bool bulletholes::NeedsBulletHole(int slot) const {
  const WeaponHitRecord* r = record(slot);
  return r && r->NeedsBulletHole();
}
void bulletholes::SetNeedsBulletHole(bool state, int slot) {
  if (WeaponHitRecord* r = record(slot)) r->SetNeedsBulletHole(state);
}
int bulletholes::getBulletHoleType(int slot) const {
  const WeaponHitRecord* r = record(slot);
  // The fallback 0 is also the metal kind, so the result means something only after
  // NeedsBulletHole has returned true, as on_frame arranges.
  return r ? r->getBulletHoleType() : 0;
}
bool bulletholes::isOnMovable(int slot) const {
  const WeaponHitRecord* r = record(slot);
  return r && r->isOnMovable();
}
void bulletholes::setIsOnMovable(bool state, int slot) {
  if (WeaponHitRecord* r = record(slot)) r->setIsOnMovable(state);
}
host::RaycastHit bulletholes::getRayCastHitInfo(int slot) {
  return shot_marks::read_hit(hitInfo, record(slot), &WeaponHitRecord::getRayCastHitInfo);
}
host::RaycastHit bulletholes::getRayCastHitMovableInfo(int slot) {
  return shot_marks::read_hit(movablehitInfo, record(slot), &WeaponHitRecord::getRayCastHitMovableInfo);
}

std::vector<bool> bulletholes::BuckShotNeedsBulletHole() const {
  // An empty list stands for no shotgun view, and on_frame takes it as nothing to do.
  return vshotgun ? vshotgun->BSNeedsBulletHole() : std::vector<bool>{};
}
std::vector<bool> bulletholes::BuckShotisOnMovable() const {
  return vshotgun ? vshotgun->BSisOnMovable() : std::vector<bool>{};
}
std::vector<int> bulletholes::BuckShotgetBulletHoleType() const {
  return vshotgun ? vshotgun->BSgetBulletHoleType() : std::vector<int>{};
}
std::vector<host::RaycastHit> bulletholes::getBuckShotRayCastHitInfo() {
  // Without a view the copy from the last read is returned, so unlike the flag lists this one can
  // be filled while the shotgun is unset.
  if (vshotgun) BShitInfo = vshotgun->getBuckShotRayCastHitInfo();
  return BShitInfo;
}
std::vector<host::RaycastHit> bulletholes::getBuckShotRayCastHitMovableInfo() {
  if (vshotgun) BSmovablehitInfo = vshotgun->getBuckShotRayCastHitMovableInfo();
  return BSmovablehitInfo;
}
void bulletholes::BuckShotSetNeedsBulletHole(const std::vector<bool>& states, int slot) {
  // Pellet records exist for slot 5 alone; a call with another slot is ignored without a message.
  if (slot == 5 && vshotgun) vshotgun->BSSetNeedsBulletHole(states);
}
void bulletholes::BuckShotSetNeedsBulletHoleByIndex(bool state, int index, int slot) {
  if (slot == 5 && vshotgun) vshotgun->BSSetNeedsBulletHoleByIndex(state, index);
}
void bulletholes::BuckShotsetIsOnMovable(const std::vector<bool>& states, int slot) {
  if (slot == 5 && vshotgun) vshotgun->BSsetIsOnMovable(states);
}
void bulletholes::BuckShotsetIsOnMovableByIndex(bool state, int index, int slot) {
  if (slot == 5 && vshotgun) vshotgun->BSsetIsOnMovableByIndex(state, index);
}

// Does not check `kind`, so callers must pass 0 to 4. The early null returns come before the
// sound, so a kind without a usable template is silent as well.
host::SceneObject* bulletholes::place_mark(int kind, bool on_movable, const host::RaycastHit& hit,
                                           const host::RaycastHit& movable_hit) {
  const Templates* kinds[kKinds] = {&metalwallbulletTex, &tilefloorbulletTex, &drywallcielingbulletTex,
                                    &glassbulletTex, &dirtParticleObj};
  const Sounds* sounds[kKinds] = {&metalsound, &tilesound, &drywallsound, &glasssound, &dirtsound};
  // Shorter lists than the kind draws from are drawn from as far as they go.
  const Templates& templates = *kinds[kind];
  // A list of two templates is drawn from both, while a list of six uses only its first four.
  const int t_count = std::min<int>(kTemplatesDrawn, static_cast<int>(templates.size()));
  if (t_count == 0) return nullptr;
  const std::shared_ptr<host::Template>& chosen = templates[shot_marks::draw(random(), t_count, false)];
  const host::RaycastHit& at = on_movable ? movable_hit : hit;
  // An unset entry can be drawn too; that hit then gets no mark and no sound.
  if (!chosen) return nullptr;
  // A mark on a movable object rides on its body.
  host::Transform* carrier = nullptr;
  // The collider may sit on a child of the moving body, so the body's object is preferred; a
  // collider without a body carries the mark itself. With no collider the carrier stays null.
  if (on_movable && at.collider)
    carrier = &(at.rigidbody ? at.rigidbody->object() : at.collider->object()).transform();
  host::SceneObject& mark = shot_marks::place_on_surface(world(), *chosen, at, carrier);
  const Sounds& list = *sounds[kind];
  // Metal draws from one entry, so its first sound is the one played; drywall with three entries
  // still uses only the first two.
  const int s_count = std::min<int>(kSoundsDrawn[kind], static_cast<int>(list.size()));
  if (s_count > 0) {
    if (host::SoundSource* s = list[random().range(0, s_count)].get()) {
      // The source itself is moved, not a copy, so a later hit that draws the same source takes it
      // to the new place.
      s->transform().set_position(mark.transform().position());
      s->play();
    }
  }
  if (kind == 4)
    if (auto* particles = mark.get<host::ParticleSystem>()) particles->play();
  return &mark;
}

void bulletholes::on_frame() {
  if (!playermovement) return;
  const int slot = playermovement->active_weapon;
  if (slot == 5) {
    if (!vshotgun) return;
    // The five lists are copies taken before the first pellet is served, so clearing flags in the
    // loop does not change what the later pellets read.
    const std::vector<bool> requests = BuckShotNeedsBulletHole();
    if (requests.empty()) return;
    const std::vector<int> kinds = BuckShotgetBulletHoleType();
    const std::vector<bool> movable = BuckShotisOnMovable();
    const std::vector<host::RaycastHit> hits = getBuckShotRayCastHitInfo();
    const std::vector<host::RaycastHit> movable_hits = getBuckShotRayCastHitMovableInfo();
    for (size_t i = 0; i < requests.size(); ++i) {
      // The lists can differ in length once a caller replaced one; a pellet
      // beyond any of them is not served.
      if (!requests[i] || i >= kinds.size() || i >= movable.size() || i >= hits.size() || i >= movable_hits.size())
        continue;
      const int kind = kinds[i];
      // A pellet of unknown kind is passed over with its request still set, so it is looked at
      // again next frame.
      if (kind < 0 || kind >= kKinds) continue;
      place_mark(kind, movable[i], hits[i], movable_hits[i]);
      // Cleared whether or not a mark was placed; otherwise a kind without templates would be
      // tried again every frame.
      BuckShotSetNeedsBulletHoleByIndex(false, static_cast<int>(i), 5);
      // A flag left set could make this pellet's next request use the movable hit instead of the
      // fixed one.
      if (movable[i]) BuckShotsetIsOnMovableByIndex(false, static_cast<int>(i), 5);
    }
    return;
  }
  if (!NeedsBulletHole(slot)) return;
  const int kind = getBulletHoleType(slot);
  // Returns before the clearing below, so a request of unknown kind stays in the record.
  if (kind < 0 || kind >= kKinds) return;
  const bool movable = isOnMovable(slot);
  // Both hits are fetched, and place_mark picks one by the movable flag.
  place_mark(kind, movable, getRayCastHitInfo(slot), getRayCastHitMovableInfo(slot));
  SetNeedsBulletHole(false, slot);
  if (movable) setIsOnMovable(false, slot);
}

// The cached hits, such as hitInfo and BShitInfo, are not registered: they are filled while
// running and not set up in a scene.
HOST_REGISTER(bulletholes, host::Component) {
  using B = bulletholes;
  t.field("metalwallbulletTex", &B::metalwallbulletTex, "metal hole templates (four)");
  t.field("tilefloorbulletTex", &B::tilefloorbulletTex, "tile hole templates (four)");
  t.field("drywallcielingbulletTex", &B::drywallcielingbulletTex, "drywall hole templates (four)");
  t.field("glassbulletTex", &B::glassbulletTex, "glass hole templates (four)");
  t.field("dirtParticleObj", &B::dirtParticleObj, "dirt particle-burst templates (four)");
  t.field("metalsound", &B::metalsound, "metal impact sounds (the first is played)");
  t.field("tilesound", &B::tilesound, "tile impact sounds (three drawn from)");
  t.field("drywallsound", &B::drywallsound, "drywall impact sounds (two drawn from)");
  t.field("glasssound", &B::glasssound, "glass impact sounds (three drawn from)");
  t.field("dirtsound", &B::dirtsound, "dirt impact sounds (three drawn from)");
  t.field("vcsk", &B::vcsk, "slot 0 view");
  t.field("vpistol", &B::vpistol, "slot 1 view");
  t.field("var15", &B::var15, "slot 2 view");
  t.field("vrz4", &B::vrz4, "slot 3 view");
  t.field("vmac10", &B::vmac10, "slot 4 view");
  t.field("vshotgun", &B::vshotgun, "slot 5 view");
  t.field("vwedge", &B::vwedge, "slot 6 view");
  t.field("playermovement", &B::playermovement, "the player rig; found at start on the object named \"Player\"");
}

}  // namespace game
