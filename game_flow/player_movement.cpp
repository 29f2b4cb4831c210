/*
 * Drives the player's rig: it restores place and weapons at start, walks along the gaze, and keeps
 * the canvases, the warp effect and the hands anchor placed around the rig. on_start() takes one
 * of three paths, chosen by two one-shot flags in the settings record, and each ends with a
 * default weapon drawn and the canvas distances measured. on_step() then either walks through
 * move() or does the standing work, using those distances. Weapon ownership lives in one flag per
 * slot, reached through owned(); the inventory lists are rebuilt from the flags, and drawing and
 * ammunition go to the weapon manager.
 */
#include "game_flow/player_movement.h"

#include <algorithm>

#include "game_flow/gaze_click.h"
#include "game_flow/player_health.h"
#include "game_flow/settings.h"
#include "host/physics/physics.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "weapons/hitscan_gun.h"
#include "weapons/v_hands.h"
#include "weapons/weapon_manager.h"
#include "world/ufo_root_parent.h"

namespace game {

namespace {
// Added to the rig's position in world axes: a rig at height 1.6 puts the anchor at 1.438.
constexpr host::Vec3 kHandsAnchorOffset{0, -0.162f, 0};
// Layers that scenes keep from colliding with each other while the rig lives.
constexpr int kKeptApartA = 11, kKeptApartB = 12;
// The order in which the start-up draws every owned slot once.
constexpr int kDrawOrder[] = {1, 0, 2, 3, 4, 5, 6, 7};

// Starts or stops `s` only when it is not already doing so.
void set_playing(host::SoundSource* s, bool on) {
  // on_step() asks for the same state again and again. Without the comparison play() would be
  // called on every step of a walk.
  if (!s || s->is_playing() == on) return;
  if (on)
    s->play();
  else
    s->stop();
}

// `d` ahead of `p` along `dir`, at the height of `p`.
host::Vec3 ahead(host::Vec3 p, host::Vec3 dir, float d) { return {p.x + dir.x * d, p.y, p.z + dir.z * d}; }

// A missing object counts as distance 0.
float dist(const host::SceneObject* o, host::Vec3 p) { return o ? host::distance(o->transform().position(), p) : 0; }

// The first descendant of `t` (depth first) whose object carries `tag`.
host::Transform* find_tagged(host::Transform& t, std::string_view tag) {
  // `t` itself is not tested. A child is tested before its own descendants, so a tagged parent
  // wins over a tagged object below it.
  for (host::Transform* c : t.children()) {
    if (c->object().compare_tag(tag)) return c;
    if (host::Transform* d = find_tagged(*c, tag)) return d;
  }
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- helpers

GameSettings* PlayerMovement::record() const {
  // Null when either the settings component or its record is absent. on_start() then takes the
  // path that restores nothing.
  Settings* s = GameSettings.get();
  return s ? s->_settings.get() : nullptr;
}

// The main camera the head pose drives: the rig's child tagged "MainCamera",
// else the scene's, else the rig itself.
host::Transform& PlayerMovement::camera() const {
  if (camera_) return *camera_;
  return transform();
}

float PlayerMovement::camera_yaw() const { return camera().euler_angles().y; }

// The one mapping from slot number to ownership flag. Numbers outside 0 to 7, such as the -1 used
// for unarmed, give null. Loops up to kSlotCount and over kDrawOrder dereference the result
// without a test, so a new slot needs its case here first.
bool* PlayerMovement::owned(int slot) {
  switch (slot) {
    case 0: return &hasCsk;
    case 1: return &hasPistol;
    case 2: return &hasM4;
    case 3: return &hasRZ4;
    case 4: return &hasMAC10;
    case 5: return &hasSHOTGUN;
    case 6: return &hasWedge;
    case 7: return &hasBriefingfolder;
    default: return nullptr;
  }
}

// Passes -1 on as it is, to put every weapon away. active_weapon is not written here;
// apply_default_weapon() and DisarmPlayer() set it beside their own calls.
void PlayerMovement::draw(int slot) {
  if (weaponmanager)
    weaponmanager->SwitchToWeapon(slot);
  else
    log().error("PlayerMovement: no weapon manager to draw slot " + std::to_string(slot) + " with", name());
}

host::SoundSource* PlayerMovement::walking_footsteps() const {
  // The walking loop has no field of its own: it is the first sound source on this object that is
  // not one of the three named ones. Another source added to the object ahead of it would be taken
  // for the footsteps.
  for (host::SoundSource* s : object().get_all<host::SoundSource>())
    if (s != weapon_pickup.get() && s != bodyarmor_pickup.get() && s != runningfootsteps.get()) return s;
  return nullptr;
}

// Records the gaps at which the objects stand now, so it must run before the rig is moved away
// from them. The distance is measured in three dimensions but later applied horizontally: a canvas
// 3 ahead and 4 above is measured as 5 and then placed 5 ahead at the rig's height. Without a warp
// effect or briefing canvas the old value stays.
void PlayerMovement::measure_distances() {
  host::Vec3 p = transform().position();
  if (warpeffect) warpeffectdistance = dist(warpeffect, p);
  distance = dist(navcanvas, p);
  if (briefingcanvas) briefingdistance = dist(briefingcanvas, p);
  playerhandsrefdistance = dist(playerhandsref, p);
}

void PlayerMovement::turn_briefing_transform() {
  // Only the yaw is taken from the camera, so this object's forward direction stays level however
  // far the player looks up or down.
  if (briefingtransform) briefingtransform->transform().set_euler_angles({0, camera_yaw(), 0});
}

host::Vec3 PlayerMovement::briefing_forward() const {
  // Without the transform the direction is zero, and place_canvas() then puts the canvas at the
  // rig's own position. Callers turn the transform first, or they would read the previous heading.
  if (!briefingtransform) return {};
  host::Vec3 b = briefingtransform->transform().forward();
  b.y = 0;
  return b;
}

void PlayerMovement::place_canvas(host::SceneObject* canvas, host::Vec3 p, host::Vec3 dir, float d) {
  if (!canvas) return;
  host::Transform& t = canvas->transform();
  // The horizontal part of `dir` is used without being normalised. With a gaze 60 degrees down and
  // d = 2 the canvas comes to stand 1 unit away; the level briefing direction keeps the full
  // distance.
  t.set_position(ahead(p, dir, d));
  host::Vec3 e = t.euler_angles();
  // Yaw follows the camera while the canvas keeps its own pitch and roll, so a tilted panel stays
  // tilted.
  t.set_euler_angles({e.x, camera_yaw(), e.z});
}

void PlayerMovement::place_warp_effect(host::Vec3 p, host::Vec3 f) {
  if (!warpeffect) return;
  warpeffect->transform().set_position(ahead(p, f, warpeffectdistance));
  // Unlike the canvases, the effect takes all three camera angles.
  warpeffect->transform().set_euler_angles(camera().euler_angles());
}

void PlayerMovement::keep_layers_apart() {
  world().service<host::Physics>().set_layers_collide(kKeptApartA, kKeptApartB, false);
}

void PlayerMovement::find_weapon_manager_and_health() {
  // A failed search leaves the reference already set in place. This has to run before any draw(),
  // which needs the manager.
  if (auto* m = world().find_component<weapon_manager>()) weaponmanager.reset(m);
  if (auto* h = get<player_health>()) PlayerHealthScript.reset(h);
}

// ---------------------------------------------------------------- start

void PlayerMovement::restore_inventory(const game::GameSettings& g) {
  hasPistol = g.hasPistol;
  hasCsk = g.hasCsk;
  hasM4 = g.hasM4;
  hasRZ4 = g.hasRZ4;
  hasMAC10 = g.hasMAC10;
  hasSHOTGUN = g.hasSHOTGUN;
  hasWedge = g.hasWedge;
  hasBriefingfolder = g.hasBriefingfolder;
  isUnarmed = g.isUnarmed;
  // apply_default_weapon() reads this afterwards, which is how the weapon in hand at the save
  // comes back.
  defaultweapon = g.activeweap;

  find_weapon_manager_and_health();
  PlayerWeaponsInventory = getWeaponsInInventory();

  struct Counts {
    int clip, carry;
  };
  auto counts = [&](int slot) -> Counts {
    switch (slot) {
      case 1: return {g.pistol_ammo_clip, g.pistol_ammo};
      case 2: return {g.M4_ammo_clip, g.M4_ammo};
      case 3: return {g.RZ4_ammo_clip, g.RZ4_ammo};
      case 4: return {g.MAC10_ammo_clip, g.MAC10_ammo};
      case 5: return {g.SHOTGUN_ammo_clip, g.SHOTGUN_ammo};
      // Slots 0, 6 and 7 have no ammunition in the record.
      default: return {0, 0};
    }
  };
  for (int slot : kDrawOrder) {
    if (!*owned(slot)) continue;
    draw(slot);
    // Slots for which the manager has no gun are drawn but given no amounts. The weapon drawn last
    // is replaced when apply_default_weapon() draws the chosen one.
    if (HitScanGun* gun = weaponmanager ? weaponmanager->gun(slot) : nullptr) {
      Counts c = counts(slot);
      gun->setClipAmount(c.clip);
      gun->setCarryAmount(c.carry);
    }
  }
}

void PlayerMovement::apply_default_weapon() {
  if (isUnarmed) {
    draw(-1);
    // With -1 the lookup below finds no flag, so the unarmed case runs on through the same lines:
    // active_weapon becomes -1 and the switch button is hidden.
    defaultweapon = -1;
  }
  bool* flag = owned(defaultweapon);
  if (flag)
    *flag = true;
  else
    isUnarmed = true;
  active_weapon = defaultweapon;
  draw(defaultweapon);
  if (switchweapbutton) switchweapbutton->set_active(flag != nullptr);
  direction = forward;
  // From here on the canvases keep the gaps they have at this moment; on_step() does not measure
  // the canvas distances again.
  measure_distances();
  if (gamemenucanvas) gamemenucanvas->set_active(false);
  if (gamemenutogglecanvas) gamemenutogglecanvas->set_active(true);
}

void PlayerMovement::open_briefing_canvas(const game::GameSettings& g) {
  // This can only open the canvas. When the folder is not owned or the record says hidden, the
  // canvas stays as the scene has it.
  if (!hasBriefingfolder || !g.briefingfoldercanvasvisible) return;
  briefingcanvasvisible = g.briefingfoldercanvasvisible;
  if (briefingcanvasui) briefingcanvasui->set_active(briefingcanvasvisible);
}

void PlayerMovement::restore_carried_over(const game::GameSettings& g) {
  // Must come first, since it fills defaultweapon and isUnarmed from the record and finds the
  // manager that the next call draws with.
  restore_inventory(g);
  apply_default_weapon();
  open_briefing_canvas(g);
  turn_briefing_transform();
  keep_layers_apart();
}

void PlayerMovement::on_start() {
  // The rig's own camera is preferred, so a second tagged camera elsewhere in the scene is used
  // only when the rig has none.
  camera_.reset(find_tagged(transform(), "MainCamera"));
  if (!camera_)
    if (host::SceneObject* cam = world().find_with_tag("MainCamera")) camera_.reset(&cam->transform());

  game::GameSettings* g = record();
  if (!g) log().error("PlayerMovement has no GameSettings: nothing is restored", name());
  if (g && gazeclick) gazeclick->Precision = g->Precision;

  if (g && g->restoreplayertransform) {
    // Measured before the jump: afterwards the distances would run from the new place back to
    // objects still standing around the old one.
    measure_distances();
    transform().set_position(g->playerpos);
    transform().set_euler_angles(g->playerangles);
    // The view-following objects, once, around the new place.
    host::Vec3 p = transform().position();
    host::Vec3 f = camera().forward();
    place_warp_effect(p, f);
    place_canvas(navcanvas, p, f, distance);
    turn_briefing_transform();
    place_canvas(briefingcanvas, p, briefing_forward(), briefingdistance);

    restore_carried_over(*g);
    // Cleared so that the place is restored once. Returning here also skips Recenter() and leaves
    // restoreplayerinventory as it was.
    g->restoreplayertransform = false;
    return;
  }

  if (startRecentered) Recenter();
  if (g && g->restoreplayerinventory) {
    restore_carried_over(*g);
    // One-shot as well: the next start keeps the scene's own weapons unless the flag is set again.
    g->restoreplayerinventory = false;
    return;
  }

  find_weapon_manager_and_health();
  PlayerWeaponsInventory = getWeaponsInInventory();
  // Nothing is restored on this path: the flags are those the component already holds, and no
  // ammunition amounts are set.
  for (int slot : kDrawOrder)
    if (*owned(slot)) draw(slot);
  apply_default_weapon();
  // Here the canvas simply follows ownership of the folder, while the restored paths ask the
  // record.
  briefingcanvasvisible = hasBriefingfolder;
  if (briefingcanvasui) briefingcanvasui->set_active(briefingcanvasvisible);
  turn_briefing_transform();
  keep_layers_apart();
}

// ---------------------------------------------------------------- step

void PlayerMovement::on_step() {
  host::SoundSource* steps = walking_footsteps();
  if (moving) {
    // A speed equal to runspeed counts as running: with runspeed 4, 3.9 plays the walking loop and
    // 4 the running one. The two calls below keep only one of the loops playing.
    const bool running = !(speed < runspeed);
    set_playing(steps, !running);
    set_playing(runningfootsteps, running);
    move();
    // The warp effect, the hands anchor and the rig's rotation are handled only while standing.
    return;
  }

  set_playing(steps, false);
  // Before briefing_forward() below, so that the canvas uses this step's heading.
  turn_briefing_transform();
  host::Vec3 p = transform().position();
  host::Vec3 f = camera().forward();
  host::Vec3 b = briefing_forward();
  place_canvas(navcanvas, p, f, distance);
  if (inflightmode && warpeffect) {
    warpeffectdistance = dist(warpeffect, p);
    place_warp_effect(p, f);
  }
  if (briefingcanvasrotate) place_canvas(briefingcanvas, p, b, briefingdistance);

  host::Transform* anchor = playerhandsref ? &playerhandsref->transform() : nullptr;
  // Attached, the rig's rotation is rewritten on every step and yangle comes from the anchor.
  // Detached, the rig keeps its rotation, yangle comes from the camera, and the anchor is moved
  // and squared to the world axes instead.
  if (playerhands_ref_attached) {
    if (anchor) yangle = anchor->euler_angles().y;
    if (inflightmode) {
      v_hands* hands = weaponmanager ? weaponmanager->VHANDS.get() : nullptr;
      // In flight the rig turns to the hands' yaw, but only while the hands ask for it; otherwise
      // it faces yaw 0. Pitch and roll are cleared either way.
      float y = hands && hands->shouldsethandsangle ? hands->PlayerHandAngles.y : 0;
      transform().set_euler_angles({0, y, 0});
      if (anchor) anchor->set_position(p + kHandsAnchorOffset);
    } else {
      transform().set_euler_angles({0, 0, 0});
    }
  } else {
    yangle = camyangle = camera().local_euler_angles().y;
    if (anchor) {
      anchor->set_position(p + kHandsAnchorOffset);
      anchor->set_euler_angles({0, 0, 0});
    }
  }
}

void PlayerMovement::move() {
  turn_briefing_transform();
  host::Vec3 f = camera().forward();
  host::Vec3 p = transform().position();
  float dt = time().delta;
  // The step follows the gaze including its pitch, so looking up or down also changes the rig's
  // height. At speed 2 and a step of 0.02 s the rig moves 0.04 units. A direction that is neither
  // value leaves it in place.
  if (direction == forward)
    p = p + f * (speed * dt);
  else if (direction == backward)
    p = p - f * (speed * dt);
  transform().set_position(p);
  // Uses the new position, so the canvases do not trail one step behind the rig.
  place_canvas(navcanvas, p, f, distance);
  if (briefingcanvasrotate) place_canvas(briefingcanvas, p, briefing_forward(), briefingdistance);
}

// ---------------------------------------------------------------- walking

void PlayerMovement::ToggleForwardMovement() {
  moving = !moving;
  direction = forward;
}

void PlayerMovement::ToggleBackwardMovement() {
  // Flips the same switch as the forward toggle: called while walking forward, it stops the player
  // instead of turning the walk round. A second call then starts the backward walk.
  moving = !moving;
  direction = backward;
}

void PlayerMovement::StopMoving() {
  // The speed is lost, so a toggle after this starts the footsteps but covers no ground until a
  // speed is set again.
  speed = 0;
  moving = false;
  set_playing(walking_footsteps(), false);
}

void PlayerMovement::SetWalkSpeed(float walkspeed) {
  speed = walkspeed;
  // Silences the running loop at once instead of on the next step. If the new speed still reaches
  // runspeed, on_step() starts it again.
  StopRunningFootstepssound();
}

void PlayerMovement::StopRunningFootstepssound() {
  if (runningfootsteps) runningfootsteps->stop();
}

// ---------------------------------------------------------------- body

void PlayerMovement::Recenter() { host::vr::recenter(world()); }

// Without angles given, the rig ends up facing yaw 90, whatever the target's own rotation.
void PlayerMovement::Teleport(host::Transform* target) { Teleport(target, 0, 90, 0); }

void PlayerMovement::Teleport(host::Transform* target, float x, float y, float z) {
  // Tested before anything changes, so a null target does not recentre the view either.
  if (!target) return;
  transform().set_position(target->position());
  transform().set_euler_angles({x, y, z});
  Recenter();
}

void PlayerMovement::DisablePlayerGravity() {
  if (auto* body = get<host::Rigidbody>()) {
    body->interpolation = host::Interpolation::None;
    body->collision_detection = host::CollisionDetection::Discrete;
    body->use_gravity = true;
    // This is what takes the body out of gravity: a kinematic body is not moved by forces.
    // use_gravity is true in both states and does not tell them apart.
    body->is_kinematic = true;
    body->constraints = host::FreezeAll;
  }
}

void PlayerMovement::EnablePlayerGravity() {
  if (auto* body = get<host::Rigidbody>()) {
    body->interpolation = host::Interpolation::Interpolate;
    body->collision_detection = host::CollisionDetection::ContinuousDynamic;
    body->use_gravity = true;
    body->is_kinematic = false;
    // Position is free again, but collisions still cannot tip the rig over.
    body->constraints = host::FreezeRotation;
  }
}

void PlayerMovement::setFlightMode(bool state) {
  // Searched for only when flight begins and nothing is held yet. The reference is kept when
  // flight ends.
  if (state && !uforootparentscript) uforootparentscript.reset(world().find_component<ufo_root_parent>());
  inflightmode = state;
}

// ---------------------------------------------------------------- weapons

void PlayerMovement::PickupWeapon(int type, int ammoamount) {
  isUnarmed = false;
  if (bool* flag = owned(type)) {
    if (weapon_pickup) weapon_pickup->play();
    // Remembered before the flag changes, because the ammunition rule below needs to know whether
    // this is a repeat. A pistol picked up twice with 12 rounds gives 0 the first time and 12 the
    // second.
    const bool had = *flag;
    if (!had) {
      *flag = true;
      draw(type);
    }
    // The blade takes no ammunition; the first pistol comes without any.
    if (weaponmanager && (type > 1 || (type == 1 && had))) weaponmanager->GiveAmmo(type, ammoamount);
  }
  // Rebuilt after the flag change, so the list includes the new weapon.
  PlayerWeaponsInventory = getWeaponsInInventory();
}

// Without a manager the answer is false, the same as for a weapon that has room.
bool PlayerMovement::isAmmoFull(int activeweap) const { return weaponmanager && weaponmanager->isAmmoFull(activeweap); }

void PlayerMovement::PickupItemArmor() {
  if (PlayerHealthScript) PlayerHealthScript->GivePlayerArmor();
  // The sound does not depend on the health component being found.
  if (bodyarmor_pickup) bodyarmor_pickup->play();
}

void PlayerMovement::DisarmPlayer() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Ownership is copied before it is cleared. A second call while already disarmed replaces the
    // copy with all false.
    ownsweapon[slot] = *owned(slot);
    *owned(slot) = false;
  }
  isUnarmed = true;
  active_weapon = -1;
  draw(-1);
  if (switchweapbutton) switchweapbutton->set_active(false);
}

void PlayerMovement::switchWeap() {
  // While unarmed nothing is drawn, even if some flag is set.
  if (active_weapon == -1) return;
  int next = getNextWeaponInQue();
  // The lookup also covers the -1 returned for an empty inventory. With a single weapon, the next
  // one is that same weapon and it is drawn again.
  if (bool* flag = owned(next); flag && *flag) draw(next);
}

std::vector<int> PlayerMovement::getWeaponsInInventory() {
  // Refills the member and returns a copy of it, always in ascending slot order, which is the
  // order switchWeap() cycles through.
  WeaponInventory.clear();
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (*owned(slot)) WeaponInventory.push_back(slot);
  return WeaponInventory;
}

int PlayerMovement::getNextWeaponInQue() {
  std::vector<int> list = getWeaponsInInventory();
  if (list.empty()) return -1;
  // With slots 0, 2 and 5 owned, 2 leads to 5 and 5 wraps round to 0. An active slot that is not
  // owned, such as 3, falls through to the first entry.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == active_weapon) return i + 1 < list.size() ? list[i + 1] : list[0];
  return list[0];
}

std::string PlayerMovement::getWeapIconFromSlotNumber(int weapnum) {
  // Indexed by slot number, so the order must match the cases in owned(). Numbers out of range,
  // including -1, give an empty string.
  static const char* const glyphs[kSlotCount] = {"c", "d", "l", "f", "a", "b", "o", "K"};
  return weapnum >= 0 && weapnum < kSlotCount ? glyphs[weapnum] : "";
}

bool PlayerMovement::existsinarray(int itemtocheckfor, const std::vector<int>& weaponinv) {
  return std::find(weaponinv.begin(), weaponinv.end(), itemtocheckfor) != weaponinv.end();
}

// ---------------------------------------------------------------- objects

void PlayerMovement::Show(host::SceneObject* o) {
  if (o) o->set_active(true);
}
void PlayerMovement::Hide(host::SceneObject* o) {
  if (o) o->set_active(false);
}
void PlayerMovement::ShowCanvas(host::SceneObject* o) {
  // Set whichever object is passed, even null, so this pair is meant for the briefing canvas;
  // Show() and Hide() leave the flag alone.
  briefingcanvasvisible = true;
  Show(o);
}
void PlayerMovement::HideCanvas(host::SceneObject* o) {
  briefingcanvasvisible = false;
  Hide(o);
}
void PlayerMovement::ShowRenderer(host::SceneObject* o) {
  // Only the drawing is switched: the object stays active and its other components go on working.
  if (auto* r = o ? o->get<host::Renderer>() : nullptr) r->set_enabled(true);
}
void PlayerMovement::HideRenderer(host::SceneObject* o) {
  if (auto* r = o ? o->get<host::Renderer>() : nullptr) r->set_enabled(false);
}

void PlayerMovement::ToggleMenuVisibility() {
  // The menu's own state decides, so the menu and its toggle canvas swap places. A missing menu
  // counts as closed.
  if (gamemenucanvas && gamemenucanvas->active_self()) {
    Hide(gamemenucanvas);
    Show(gamemenutogglecanvas);
  } else {
    Hide(gamemenutogglecanvas);
    Show(gamemenucanvas);
  }
}

// ---------------------------------------------------------------- registry

HOST_REGISTER(PlayerMovement, host::Component) {
  using P = PlayerMovement;
  t.field("GameSettings", &P::GameSettings);
  t.field("gazeclick", &P::gazeclick);
  t.field("player", &P::player);
  t.field("speed", &P::speed, "walking speed, units per second");
  t.field("runspeed", &P::runspeed, "at or above this speed the running footsteps play");
  t.field("isCrouching", &P::isCrouching);
  t.field("isSemiCrouching", &P::isSemiCrouching);
  t.field("startRecentered", &P::startRecentered);
  t.field("PlayerWeaponsInventory", &P::PlayerWeaponsInventory);
  t.field("WeaponInventory", &P::WeaponInventory);
  t.field("vplayerweapon", &P::vplayerweapon);
  t.field("weaponmanager", &P::weaponmanager);
  t.field("playercanfire", &P::playercanfire);
  t.field("PlayerHealthScript", &P::PlayerHealthScript);
  t.field("moving", &P::moving);
  t.field("hidenavbutton", &P::hidenavbutton);
  t.field("playerhands_ref_attached", &P::playerhands_ref_attached);
  t.field("playerhandsref", &P::playerhandsref);
  t.field("player_hand_rot", &P::player_hand_rot);
  t.field("navcanvas", &P::navcanvas);
  t.field("warpeffect", &P::warpeffect);
  t.field("briefingcanvasrotate", &P::briefingcanvasrotate);
  t.field("briefingcanvas", &P::briefingcanvas);
  t.field("briefingtransform", &P::briefingtransform);
  t.field("briefingcanvasui", &P::briefingcanvasui);
  t.field("switchweapbutton", &P::switchweapbutton);
  t.field("gamemenutogglecanvas", &P::gamemenutogglecanvas);
  t.field("gamemenucanvas", &P::gamemenucanvas);
  t.field("npcNurseRef", &P::npcNurseRef);
  t.field("animtoplay", &P::animtoplay);
  t.field("active_weapon", &P::active_weapon);
  t.field("hasPistol", &P::hasPistol);
  t.field("hasCsk", &P::hasCsk);
  t.field("hasM4", &P::hasM4);
  t.field("hasRZ4", &P::hasRZ4);
  t.field("hasMAC10", &P::hasMAC10);
  t.field("hasSHOTGUN", &P::hasSHOTGUN);
  t.field("isUnarmed", &P::isUnarmed);
  t.field("hasWedge", &P::hasWedge);
  t.field("hasBriefingfolder", &P::hasBriefingfolder);
  t.field("ownsweapon", &P::ownsweapon);
  t.field("defaultweapon", &P::defaultweapon);
  t.field("briefingcanvasvisible", &P::briefingcanvasvisible);
  t.field("inflightmode", &P::inflightmode);
  t.field("uforootparentscript", &P::uforootparentscript);
  t.field("forward", &P::forward);
  t.field("backward", &P::backward);
  t.field("direction", &P::direction);
  t.field("distance", &P::distance);
  t.field("warpeffectdistance", &P::warpeffectdistance);
  t.field("briefingdistance", &P::briefingdistance);
  t.field("playerhandsrefdistance", &P::playerhandsrefdistance);
  t.field("vrpointer", &P::vrpointer);
  t.field("startTime", &P::startTime);
  t.field("touchTime", &P::touchTime);
  t.field("yangle", &P::yangle);
  t.field("camyangle", &P::camyangle);
  t.field("weapon_pickup", &P::weapon_pickup);
  t.field("bodyarmor_pickup", &P::bodyarmor_pickup);
  t.field("runningfootsteps", &P::runningfootsteps);
  t.field("sceneman", &P::sceneman, "LoadSceneOnClick");

  t.op("ToggleForwardMovement", &P::ToggleForwardMovement);
  t.op("ToggleBackwardMovement", &P::ToggleBackwardMovement);
  t.op("ToggleMovement", &P::ToggleMovement);
  t.op("StopMoving", &P::StopMoving);
  t.op("SetRunSpeed", &P::SetRunSpeed);
  t.op("SetWalkSpeed", &P::SetWalkSpeed);
  t.op("StopRunningFootstepssound", &P::StopRunningFootstepssound);
  t.op("setHideNavButtonOverride", &P::setHideNavButtonOverride);
  t.op("Recenter", &P::Recenter);
  // Teleport is overloaded, so its address alone would be ambiguous. The cast picks the version
  // that takes only a target.
  t.op("Teleport", static_cast<void (P::*)(host::Transform*)>(&P::Teleport));
  t.op("DisablePlayerGravity", &P::DisablePlayerGravity);
  t.op("EnablePlayerGravity", &P::EnablePlayerGravity);
  t.op("setFlightMode", &P::setFlightMode);
  t.op("setRotateBriefingCanvase", &P::setRotateBriefingCanvase);
  t.op("SetPlayerCanShoot", &P::SetPlayerCanShoot);
  t.op("PickupItemArmor", &P::PickupItemArmor);
  t.op("DisarmPlayer", &P::DisarmPlayer);
  t.op("switchWeap", &P::switchWeap);
  t.op("Show", &P::Show);
  t.op("Hide", &P::Hide);
  t.op("ShowCanvas", &P::ShowCanvas);
  t.op("HideCanvas", &P::HideCanvas);
  t.op("ShowRenderer", &P::ShowRenderer);
  t.op("HideRenderer", &P::HideRenderer);
  t.op("ToggleMenuVisibility", &P::ToggleMenuVisibility);
}

}  // namespace game
