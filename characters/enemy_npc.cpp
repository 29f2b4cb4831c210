/*
 * Runs a non-player character step by step: it takes the weapon hits recorded against it, reacts
 * or dies, and otherwise escorts the player, patrols, fights or rests. npc_start must run first,
 * as it finds the components and restores a carried-over pose; npc_step then acts only while
 * ready() holds. A hit travels from the record of the player's active weapon slot into damaged,
 * animbool and damagemultiplier, until apply_pending_hit or the FireWeapon clip event takes it off
 * the health and clears the record. Much of the state exists twice, as a member and as an animator
 * bool, and has to be changed in both.
 */
#include "characters/enemy_npc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "characters/flex_library_swap.h"
#include "characters/npc_eyes.h"
#include "characters/flex_scene_player.h"
#include "characters/flexeditor.h"
#include "characters/navpath_manager.h"
#include "characters/speech_behavior.h"
#include "host/scene/world.h"
#include "weapons/npc_tags.h"
#include "weapons/shot_marks.h"

namespace game {

namespace {

// The shot-through layer is left out of the line of sight.
constexpr uint32_t kSightMask = host::Physics::kAllLayers & ~(1u << kShotThroughLayer);

// This name also stands in injury_bools(), which is what lets clear_set_bools switch the reaction
// off again.
const char* const kDefaultInjuryBool = "shotinbutt_anim_hop_turn_270_cw";

}  // namespace

// Each non-empty name that getAnimBoolFromColliderTag can return must be listed here. The list
// fills animparams, and the resets walk only that, so a reaction missing from it would stay
// switched on in the animator.
const std::vector<std::string>& enemy_npc::injury_bools() {
  static const std::vector<std::string> names{
      "shot_in_butt_1",
      "left_foot_injured",
      "left_forearm_injured",
      "left_forearm_injured_unarmed",
      "left_hand_injured",
      "left_hand_injured2",
      "left_hand_injured2_unarmed",
      "left_upperarm_injured",
      "left_upperarm_injured_unarmed",
      "right_forearm_injured",
      "right_forearm_injured_unarmed",
      "right_hand_injured2",
      "right_hand_injured2_unarmed",
      "right_upperarm_injured",
      "right_upperarm_injured_unarmed",
      "shot_in_left_hip",
      "shot_in_right_hip_unarmed",
      "shot_in_crotch",
      "shot_in_crotch_unarmed",
      "shot_in_left_thigh_unarmed",
      "shot_in_right_hip",
      "shotinbutt_anim_hop_turn_270_cw",
  };
  return names;
}

const std::vector<std::string>& enemy_npc::facial_shape_bools() {
  static const std::vector<std::string> names{
      "blank",           "brow_lowerer",       "brow_raiser",        "cheek_raiser",
      "chin_raiser",     "frown",              "inner_brow_raiser",  "jaw_clencher",
      "jaw_dropped",     "jaw_dropped_extreme", "lip_bite",          "lip_corner_puller",
      "lip_corner_puller_extreme", "lip_funneler", "lip_presser",    "lip_puckerer",
      "lip_raiser",      "lip_stretcher",      "lips_part",          "lower_lid_lowerer",
      "lower_lid_raiser", "lower_lip_down",    "mouth_closed",       "mouth_stretch",
      "mouth_stretch_extreme", "nose_wrinkler", "nostril_dialator",  "open_mouth_smile",
      "outer_brow_raiser", "pucker_lips_closed", "reference",        "reference2",
      "sneer_left",      "sneer_right",        "upper_eyelids_half_closed", "upper_lid_lowerer",
      "upper_lid_raiser",
  };
  return names;
}

enemy_npc::enemy_npc() : animparams(injury_bools()), flexanimparams(facial_shape_bools()) {}

// ---------------------------------------------------------------------------
// Animator access

void enemy_npc::set_anim_bool(std::string_view name, bool value) {
  // Unknown parameters are skipped in silence, so one NPC class can drive animators with different
  // sets of bools. The test for an empty name matters too: the pelvis case of
  // getAnimBoolFromColliderTag can give "", and a transition name may be blank.
  if (anim && !name.empty() && anim->has_parameter(name)) anim->set_bool(name, value);
}
bool enemy_npc::get_anim_bool(std::string_view name) const {
  // A missing animator or parameter reads as false, the same as a bool that is off. Code that acts
  // on "not yet set" therefore acts again on every call when the animator lacks the parameter.
  return anim && !name.empty() && anim->has_parameter(name) && anim->get_bool(name);
}
void enemy_npc::set_anim_int(std::string_view name, int value) {
  if (anim && anim->has_parameter(name)) anim->set_int(name, value);
}
void enemy_npc::set_anim_float(std::string_view name, float value) {
  if (anim && anim->has_parameter(name)) anim->set_float(name, value);
}
void enemy_npc::clear_where_set(bool& field, std::string_view name) {
  // The animator decides here, not the member. If the member is true while the animator's bool is
  // off, the member stays true.
  if (!get_anim_bool(name)) return;
  field = false;
  set_anim_bool(name, false);
}

// Combat calls this on every step and FireWeapon on every shot event. The test of the animator's
// isShooting limits the injury reset to the moment of entering the state. The reset comes first so
// that no injury bool is still set beside isShooting.
void enemy_npc::enter_shooting() {
  clear_where_set(isIdle, "isIdle");
  clear_where_set(isReloading, "isReloading");
  clear_where_set(isMoving, "isMoving");
  if (!get_anim_bool("isShooting")) {
    resetIsShotBool();
    isShooting = true;
    set_anim_bool("isShooting", true);
  }
}

// ---------------------------------------------------------------------------
// Helpers

int enemy_npc::active_slot() const { return playermovement ? playermovement->active_weapon : -1; }

// The order of the pointers is part of the call, since record_for_slot picks by slot number. The
// callers test the result for null and treat it as no hit.
WeaponHitRecord* enemy_npc::record(int slot) const {
  return record_for_slot(slot,
                         {vcsk.get(), vpistol.get(), var15.get(), vrz4.get(), vmac10.get(), vshotgun.get(), vwedge.get()});
}

float enemy_npc::distance_to(const host::SceneObject* target) const {
  // Infinity makes a missing target count as out of reach: it fails both the Range test in scan
  // and the stop distance test, where a distance of 0 would pass them.
  if (!target) return std::numeric_limits<float>::infinity();
  return host::distance(target->transform().position(), transform().position());
}

// These are the parts the step uses without a further test, such as npcBoxCollider in patrol_step
// and playerhealth in free_step. Anything the step newly dereferences unchecked belongs here as
// well. Weapon, muzzle and sight point may be missing and are tested where they are used.
bool enemy_npc::ready() const {
  return Target && playermovement && playerhealth && navagent && npcRigidBody && npcBoxCollider && anim;
}

void enemy_npc::lower_health(long long amount) {
  // The subtraction is done in long long and clamped, since damage times multiplier can go beyond
  // int. Health may fall below zero: 30 less 50 leaves -20, and npc_step treats every value under
  // 1 as dying. A negative amount would raise the health.
  long long h = static_cast<long long>(npc_currentHealth) - amount;
  h = std::clamp<long long>(h, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  npc_currentHealth = static_cast<int>(h);
  // An NPC that survives a hit was not killed by the blast that flagged it.
  if (npc_currentHealth > 0) diedfromexplosiveforce = false;
}

void enemy_npc::play_random(const std::vector<host::Ref<host::SpatialAudioSource>>& sounds) {
  if (sounds.empty()) return;
  // The upper bound is excluded: of two or more entries the last never plays.
  int i = random().range(0, static_cast<int>(sounds.size()) - 1);
  if (host::SpatialAudioSource* s = sounds[static_cast<size_t>(i)].get()) s->play();
}

void enemy_npc::set_destination(host::Vec3 p) {
  if (navagent) navagent->set_destination(p);
}

// out is written only when the result is true. On false, because there is no path manager or the
// index is not on the path, the callers set nothing and the agent keeps its last destination.
bool enemy_npc::next_node_position(host::Vec3& out) const {
  navpath_manager* path = navpathManagerScript.get();
  if (!path) return false;
  int i = path->getNextNodeInPath();
  if (!path->hasNode(i)) return false;
  out = path->getNodePosition(i);
  return true;
}

// ---------------------------------------------------------------------------
// Start-up and restore

void enemy_npc::on_start() { npc_start(); }
void enemy_npc::on_step() { npc_step(); }

// The order matters at two points. The starting health is set before restore(), which may replace
// it with the carried-over value, and the components are looked up before ready() judges them.
void enemy_npc::npc_start() {
  navagent.reset(get<host::NavAgent>());
  npcBoxCollider.reset(get<host::BoxCollider>());
  npcRigidBody.reset(get<host::Rigidbody>());
  if (weapon) clip_size = default_clip_size;

  anim.reset(get<host::Animator>());
  npc_currentHealth = npc_startingHealth;
  playerhealth.reset(world().find_component<player_health>());
  if (Target) playerDistance = distance_to(Target);

  if (NavPathManagerObject) hasNavPath = true;
  if (weapon) HideMuzzleFlash();

  // Only colliders that are active at this moment enter the list. One that is switched off now is
  // never touched by the later enable and disable calls, which work from this list alone.
  bonecolliders.clear();
  for (host::BoxCollider* c : object().get_all_in_children<host::BoxCollider>())
    if (c->active_and_enabled()) bonecolliders.emplace_back(c);
  prevpos = transform().position();
  set_anim_bool("isarmed", !unarmed);

  restore();

  // All missing parts go into one message, so a badly set up NPC can be mended in one go. The
  // object stays in the scene, and npc_step skips everything but the subtitle queue for it.
  if (!ready()) {
    std::string missing;
    auto need = [&](bool present, const char* what) {
      if (present) return;
      if (!missing.empty()) missing += ", ";
      missing += what;
    };
    need(static_cast<bool>(Target), "Target");
    need(static_cast<bool>(playermovement), "playermovement");
    need(static_cast<bool>(playerhealth), "player_health in the scene");
    need(static_cast<bool>(navagent), "navigation agent");
    need(static_cast<bool>(npcRigidBody), "rigid body");
    need(static_cast<bool>(npcBoxCollider), "box collider");
    need(static_cast<bool>(anim), "animator");
    log().error("NPC " + object().name + " lacks " + missing + "; it stands still", name());
  }
}

// Entries are matched by object name and their flag is cleared once applied, so a pose is used a
// single time. Of two NPCs with the same name, the first to start takes the entry. If several
// entries carry this NPC's name, all are applied in turn and the last one stands.
void enemy_npc::restore() {
  Settings* s = GameSettings.get();
  game::GameSettings* g = s ? s->_settings.get() : nullptr;
  if (!g) return;
  const std::string& me = object().name;
  // A pose that is not a finite number is damaged data: the entry is left
  // as it is and the NPC keeps its scene pose.
  auto apply = [&](host::Vec3 pos, host::Vec3 angles, int health, bool followpath) {
    auto finite = [](host::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(pos) || !finite(angles)) {
      log().warning("The carried-over pose of " + me + " is not a number; it is not restored", name());
      return false;
    }
    // Nothing is written until both vectors have passed the check, so a damaged entry cannot leave
    // the NPC half restored.
    transform().set_position(pos);
    transform().set_euler_angles(angles);
    npc_currentHealth = health;
    shouldfollowpath = followpath;
    return true;
  };

  bool consistent = true;
  // The six lists are read side by side by index, so n must not exceed the shortest of them. Lists
  // of 5, 5, 4, 5, 5 and 5 entries leave indices 0 to 3 to read.
  size_t n = restore_group_length(&consistent, g->restorenpctransforms, g->enemynpcnames, g->npcspos, g->npcsangles,
                                  g->npcshealth, g->hasnavpaths);
  if (!consistent)
    log().warning("The carried-over NPC lists differ in length; " + me + " reads only their first " +
                      std::to_string(n) + " entries",
                  name());
  for (size_t i = 0; i < n; ++i) {
    if (!restore_entry_matches(g->restorenpctransforms, g->enemynpcnames, i, me)) continue;
    // The flag goes down only after a successful restore; an entry with a damaged pose remains
    // marked as pending.
    if (apply(g->npcspos[i], g->npcsangles[i], g->npcshealth[i], g->hasnavpaths[i])) g->restorenpctransforms[i] = false;
  }
  // The single-NPC fields come after the lists, so they win when both name this NPC.
  if (g->restorenpctransform && !g->enemynpcname.empty() && g->enemynpcname == me) {
    if (apply(g->npcpos, g->npcangles, g->npchealth, g->hasnavpath)) g->restorenpctransform = false;
  }
}

// ---------------------------------------------------------------------------
// The step

void enemy_npc::npc_step() {
  // The animator receives its values at the start of the step, before the behaviour runs. Health
  // or ammunition that changes further down therefore reaches the state machine one step later.
  if (getActiveAndOnState() && ready()) {
    movement_velocity = navagent->velocity();
    velocity_magnitude = movement_velocity.length();
    set_anim_int("npc_health", npc_currentHealth);
    if (!unarmed) set_anim_int("ammo_clip", clip_size);
    set_anim_float("velocity_magnitude", velocity_magnitude);
    set_anim_bool("CanSeePlayer", CanSee);
    set_anim_bool("isDying", isDying);
    set_anim_bool("isDead", isDead);

    if (isDead) {
      explosion_cleanup();
    } else {
      const int slot = active_slot();
      // Health can also run out through TakeDamage, which leaves no hit record. Testing the value
      // here starts the dying state for that case as well.
      if (npc_currentHealth < 1) {
        // Dying: every step applies a pending hit again until the death event.
        resetIsShotBool();
        damaged = true;
        isDying = true;
        set_anim_bool("isDying", true);
        animbool = getAnimBoolFromColliderTag(getColliderTagToDamage(slot));
      }

      // A recorded name of "" means no NPC was struck.
      const std::string struck = getColliderToDamage(slot);
      // The record holds an object name, not a pointer. NPCs that share a name would both answer
      // to the same hit, until the first one to apply it clears the record.
      if (!struck.empty() && struck == object().name) {
        const std::string tag = getColliderTagToDamage(slot);
        // A hit that carries this NPC's name but neither a root nor a body part tag costs no
        // health, and a hit still pending is dropped with it.
        if (is_npc_root_tag(tag) || is_npc_body_part_tag(tag)) {
          isBleeding = true;
          animbool = getAnimBoolFromColliderTag(tag);
          damagemultiplier = getDamageMultiplierFromColliderTag(tag);
          damaged = true;
        } else {
          damaged = false;
        }
      }

      // One behaviour runs per step: an ally with a path escorts, an enemy with a path patrols,
      // and an NPC without a path uses free_step, whatever its side. Clearing hasNavPath is thus
      // how a patrol turns into a fighter on the next step.
      if (hasNavPath && isally)
        escort_step();
      else if (hasNavPath)
        patrol_step();
      else
        free_step();
      eyes();
    }
  }
  // Outside the test above, so queued subtitles move on even while the NPC is inactive or lacks a
  // part.
  subtitle_queue_step();
}

void enemy_npc::explosion_cleanup() {
  // The function is called on every step after death. Clearing the flag at its end makes the work
  // happen once.
  if (!diedfromexplosiveforce) return;
  if (host::distance(transform().position(), prevpos) >= 0.05f) return;
  // The body keeps its last pose: no gravity, nothing to collide with.
  if (npcBoxCollider) npcBoxCollider->set_enabled(false);
  if (npcRigidBody) {
    npcRigidBody->use_gravity = false;
    npcRigidBody->is_kinematic = false;
  }
  HideMuzzleFlash();
  disableChildrenBoxColliders();
  diedfromexplosiveforce = false;
}

void enemy_npc::escort_step() {
  playerDistance = distance_to(Target);
  // A hit uses up the whole step. No destination is set until the next one.
  if (damaged) {
    apply_pending_hit(HitVariant::Escort);
    return;
  }
  if (!shouldfollowpath) return;
  if (hasPlayerAsLastNode) {
    // The path is done: walk to the player and speak from the second library.
    flex_library_swap();
    // This overload is more than a test: it also stops or releases the agent and sets moving. The
    // scene starts only when the NPC stands within the stop distance; otherwise the destination
    // follows the player's current position.
    if (!npcShouldStop(Target.get()))
      set_destination(Target->transform().position());
    else
      trigger_flex_scene(flexscenescript2, flexsceneplayerGO2);
  } else if (playerDistance >= maxplayerdist) {
    // The player has fallen behind: call once, keep the last destination.
    if (shouldplaymaxplyrdistsound && !reactionsound.empty()) {
      play_random(reactionsound);
      shouldplaymaxplyrdistsound = false;
    }
  } else {
    // Coming back within maxplayerdist arms the sound again, so it plays once each time the player
    // falls behind and not on every step.
    shouldplaymaxplyrdistsound = true;
    host::Vec3 node;
    if (next_node_position(node)) set_destination(node);
  }
}

void enemy_npc::patrol_step() {
  if (damaged) {
    apply_pending_hit(HitVariant::Patrol);
    return;
  }
  if (scan()) {
    // Seen: the path is left for good, and so are the volumes that react to
    // the root collider.
    hasNavPath = false;
    npcBoxCollider->set_enabled(false);
  }
  host::Vec3 node;
  // After a sighting CanSee is true, so the NPC takes no further node in this step. The next step
  // goes to free_step, as hasNavPath is now false.
  if (!CanSee && next_node_position(node)) set_destination(node);
}

bool enemy_npc::scan() {
  // A false result does not mean the player is out of sight: it also comes back when scanning is
  // off, even if CanSee is already true. Code that needs the standing state reads CanSee itself.
  if (!ScanforPlayer) return false;
  playerDistance = distance_to(Target);
  // Written as a negation so that a distance that is not a number counts as out of range; a plain
  // "greater than" test would let it through.
  if (!(playerDistance <= Range)) return false;
  scanrangereport = false;
  CanSee = npcCanSee(Target.get());
  // Scanning ends with the first sighting. CanSee then stays true without further sight tests
  // here, so an enemy keeps chasing a player who steps behind cover.
  if (CanSee) ScanforPlayer = false;
  return CanSee;
}

void enemy_npc::free_step() {
  if (attachmentlook && npc_right_hand_attachment && player_left_hand_bone)
    NPCBoneAttachmentLookAt(npc_right_hand_attachment.get(), player_left_hand_bone->transform().position());

  // Once the player is dead the NPC goes idle and does nothing more. The animator's bool is tested
  // first, so the change is made once.
  if (playerhealth->isDead) {
    if (!get_anim_bool("isIdle")) {
      isIdle = true;
      set_anim_bool("isIdle", true);
    }
    return;  // a pending hit stays pending
  }

  scan();

  // An ally that has seen the player has no combat part. It only takes hits from here on and no
  // longer reaches the resting code below.
  if (CanSee && isally) {
    apply_pending_hit(HitVariant::Free);
    return;
  }

  if (CanSee) {
    // Combat: chase beyond the stop distance, aim, shoot while the magazine holds.
    const bool stopped = npcShouldStop(Target.get());
    apply_pending_hit(HitVariant::Free);
    if (!stopped) {
      if (!get_anim_bool("isMoving")) {
        resetIsShotBool();
        isMoving = true;
        set_anim_bool("isMoving", true);
      }
      set_destination(Target->transform().position());
    }
    host::Vec3 t = Target->transform().position();
    // The player's own height is ignored so that the NPC does not tip towards someone above or
    // below it. With the player at (4, 10, 6) and the muzzle at height 1.5, it looks at (4, 1.5,
    // 6).
    float aim_height = MuzzlePoint ? MuzzlePoint->position().y : transform().position().y;
    temptargetpos = lastknownplayerPos = host::Vec3{t.x, aim_height, t.z};
    transform().look_at(temptargetpos);
    // With rounds left, enter_shooting clears the isMoving set a few lines above, so the shooting
    // state shows even while the agent keeps walking. With none left, isMoving stays on.
    if (clip_size >= 1) {
      enter_shooting();
    }
    // With an empty magazine the state machine's reload follows "ammo_clip".
    return;
  }

  if (!isally) {
    scan();
    apply_pending_hit(HitVariant::Free);
    return;
  }

  // A free ally rests in its default state, or stands up after a reaction.
  apply_pending_hit(HitVariant::Free);
  // A running gesture scene keeps its animator states; resting bools set now would interfere with
  // it.
  if (playinggestureflexscene) return;
  if (reactedtodamage) {
    // Standing up happens once, as issitting is cleared at the end of this branch.
    if (!issitting) return;
    auto it = std::find(defaultanimstates.begin(), defaultanimstates.end(), defaultstate);
    if (it == defaultanimstates.end()) return;
    // The two state lists are paired by index: if defaultstate is entry 2 of defaultanimstates,
    // entry 2 of defaulttransitionanimstates leads out of it. When that list is shorter, the
    // resting bool is still cleared but no transition starts.
    size_t i = static_cast<size_t>(it - defaultanimstates.begin());
    set_anim_bool(defaultstate, false);
    if (i < defaulttransitionanimstates.size()) set_anim_bool(defaulttransitionanimstates[i], true);
    issitting = false;
  } else {
    set_anim_bool("isally", isally);
    isIdle = true;
    set_anim_bool("isIdle", true);
    set_anim_bool("isarmed", !unarmed);
    if (!defaultstate.empty()) set_anim_bool(defaultstate, true);
    issitting = true;
  }
}

void enemy_npc::eyes() {
  move_eyes({lookatplayer, shouldclamp, ST_Angle, eyerot.get(), Target.get(), LEye.get(), REye.get()}, eyetexoffset);
}

// ---------------------------------------------------------------------------
// Hits

void enemy_npc::apply_pending_hit(HitVariant variant) {
  // Shared by all three behaviours, which differ only in the variant. Since damaged is cleared at
  // the end, calling this with nothing pending has no effect.
  if (!damaged) return;
  const int slot = active_slot();
  // Widening before the multiplication keeps the product from overflowing an int. A forearm hit of
  // 20 points has multiplier 2, so health 100 drops to 60.
  lower_health(static_cast<long long>(getDamageDealt(slot)) * damagemultiplier);

  if (npc_currentHealth > 0) {
    // With scene reactions the injury sound, the animator bools and the whole variant switch are
    // left out. A patrol NPC set up this way stays on its path after a hit. reactedtodamage later
    // makes a free ally stand up.
    if (useflexanimationreactions) {
      trigger_flex_scene(flexscenescript, flexsceneplayerGO);
      reactedtodamage = true;
    } else {
      play_random(injuredsound);
      isShot = true;
      set_anim_bool("isShot", true);
      set_anim_bool(animbool, true);
      switch (variant) {
        case HitVariant::Escort:
          // An ally that is hit while escorting must not take the player for an enemy, so both
          // sight flags go off and it carries on with its path.
          CanSee = false;
          ScanforPlayer = false;
          break;
        case HitVariant::Patrol:
          // Leaves its path and turns on the player.
          CanSee = true;
          // The same hand-over as after a sighting in patrol_step: without a path and with CanSee
          // set, the next step is combat in free_step.
          hasNavPath = false;
          ScanforPlayer = false;
          if (npcBoxCollider) npcBoxCollider->set_enabled(false);
          if (navagent) navagent->set_velocity(host::Vec3::zero());
          break;
        case HitVariant::Free:
          if (navagent) navagent->set_velocity(host::Vec3::zero());
          break;
      }
    }
  } else {
    resetIsShotBool();
    isDying = true;
    // The other variants set only the member here. Their animator bool follows at the start of the
    // next npc_step, which copies isDying into it.
    if (variant == HitVariant::Free) set_anim_bool("isDying", true);
  }

  damaged = false;
  setColliderToDamage("", slot);  // the hit is applied once
}

// Only the health changes here, with no sound, injury animation or hit record. saturating_int
// handles amounts too large for an int. If the health falls under 1, the next npc_step starts the
// dying state.
void enemy_npc::TakeDamage(float amount) {
  lower_health(host::saturating_int(amount));
}

void enemy_npc::resetIsShotBool() { reset_is_shot(animparams); }

// Clears the injury bools alone. Unlike resetIsShotBool it leaves isShot as it is and does not
// turn a scanning NPC into one that has found the player.
void enemy_npc::checkAndResetInjuredAnimBools() { clear_set_bools(animparams); }

void enemy_npc::clear_set_bools(const std::vector<std::string>& names) {
  for (const std::string& b : names)
    if (get_anim_bool(b)) set_anim_bool(b, false);
}

void enemy_npc::reset_is_shot(const std::vector<std::string>& injuries) {
  clear_set_bools(injuries);
  isShot = false;
  set_anim_bool("isShot", false);
  // A scanning NPC that is hurt, moves off or starts shooting has found the player.
  if (ScanforPlayer) {
    CanSee = true;
    ScanforPlayer = false;
  }
}

// Turns the tag of the struck collider into the animator bool of the reaction. Tags without a line
// of their own, such as head, neck and upper body, get the default at the end. A new name returned
// here must also be added to injury_bools().
std::string enemy_npc::getAnimBoolFromColliderTag(const std::string& tag) {
  if (tag == "npc_l_upperarm") return "left_upperarm_injured";
  if (tag == "npc_r_upperarm") return "right_upperarm_injured";
  if (tag == "npc_l_forearm") return "left_forearm_injured";
  if (tag == "npc_r_forearm") return "right_forearm_injured";
  if (tag == "npc_l_hand") return "left_hand_injured2";
  if (tag == "npc_r_hand") return "right_hand_injured2";
  if (tag == "npc_l_thigh") return "shot_in_left_thigh_unarmed";
  if (tag == "npc_r_thigh") return "shot_in_right_hip_unarmed";
  if (tag == "npc_l_foot") return "left_foot_injured";
  if (tag == "npc_pelvis") {
    // A pelvis hit depends on where the player stands, and the first matching test wins. If none
    // matches, the empty name is ignored by set_anim_bool and only isShot is set.
    if (isBehindNpc(Target.get())) return kDefaultInjuryBool;
    if (isInFrontOfNpc(Target.get())) return "shot_in_crotch";
    if (isToRightOfNpc(Target.get())) return "shot_in_right_hip_unarmed";
    return "";
  }
  return kDefaultInjuryBool;
}

int enemy_npc::getDamageMultiplierFromColliderTag(const std::string& tag) {
  // Multiplier 2 for the arms, pelvis and upper body, and 1 for hands and the left foot. Head and
  // neck depend on the weapon, and any other tag falls through to 1.
  if (tag == "npc_l_upperarm" || tag == "npc_r_upperarm" || tag == "npc_l_forearm" || tag == "npc_r_forearm" ||
      tag == "npc_pelvis" || tag == "npc_upperbody")
    return 2;
  if (tag == "npc_l_hand" || tag == "npc_r_hand" || tag == "npc_l_foot") return 1;
  if (tag == "npc_head" || tag == "npc_neck") {
    // Head and neck hits scale so that a 100 (50) point hit is doubled;
    // integer division, and nothing for a weapon without damage.
    const int damage = getDamageDealt(active_slot());
    // This return also guards the division below against a zero divisor.
    if (damage == 0) return 0;
    // A head hit of 25 points gives 2 * (100 / 25) = 8, so 200 points are taken off; a neck hit
    // gives 2 * (50 / 25) = 4, so 100. The division drops the remainder: at 30 points, 100 / 30 is
    // 3 and the multiplier 6, which makes 180.
    return 2 * ((tag == "npc_head" ? 100 : 50) / damage);
  }
  return 1;
}

// The direction tests compare the sight axis, taken in the NPC's own frame,
// with the target's position measured from the world origin.

bool enemy_npc::sight_test(host::SceneObject* target, float min_dot, float max_angle) const {
  // Without a target or sight point each direction test answers false, so no direction applies at
  // all.
  if (!target || !npcSight) return false;
  host::Vec3 f = transform().inverse_transform_direction(npcSight->forward());
  host::Vec3 p = target->transform().position();
  return host::dot(f, p) > min_dot && host::angle_between(f, p) < max_angle;
}
bool enemy_npc::isBehindNpc(host::SceneObject* target) const { return sight_test(target, 180, 225); }
bool enemy_npc::isInFrontOfNpc(host::SceneObject* target) const { return sight_test(target, 0, 45); }
bool enemy_npc::isToLeftOfNpc(host::SceneObject* target) const { return sight_test(target, 270, 315); }
bool enemy_npc::isToRightOfNpc(host::SceneObject* target) const { return sight_test(target, 90, 135); }

// ---------------------------------------------------------------------------
// Record dispatch

int enemy_npc::getDamageDealt(int slot) const {
  const WeaponHitRecord* r = record(slot);
  // No record for the slot means 0 damage. A hit applied in that state costs no health but is
  // still marked as done.
  return r ? r->getDamageDealt() : 0;
}
std::string enemy_npc::getColliderToDamage(int slot) const {
  const WeaponHitRecord* r = record(slot);
  return r ? r->getColliderToDamage() : std::string();
}
std::string enemy_npc::getColliderTagToDamage(int slot) const {
  const WeaponHitRecord* r = record(slot);
  return r ? r->getColliderTagToDamage() : std::string();
}
void enemy_npc::setColliderToDamage(const std::string& name, int slot) {
  if (WeaponHitRecord* r = record(slot)) r->setColliderToDamage(name);
}
// This reader and the two after it differ only in the member and the record method they hand to
// read_hit.
host::RaycastHit enemy_npc::getCollider(int slot) {
  return shot_marks::read_hit(hitinfo, record(slot), &WeaponHitRecord::getCollider);
}
host::RaycastHit enemy_npc::getRayCastHitInfo(int slot) {
  return shot_marks::read_hit(RaycastHitinfo, record(slot), &WeaponHitRecord::getRayCastHitInfo);
}
host::RaycastHit enemy_npc::getBloodRayCastHitInfo(int slot) {
  return shot_marks::read_hit(RaycastBloodHitinfo, record(slot), &WeaponHitRecord::getBloodRayCastHitInfo);
}

// ---------------------------------------------------------------------------
// Sight, stop test and shots

bool enemy_npc::npcCanSee(host::SceneObject* target) {
  // Without an eye point the NPC never sees anyone, so an enemy lacking npcSight can only be
  // alerted through a hit or the reset in reset_is_shot.
  if (!target || !npcSight) return false;
  const host::Vec3 eye = npcSight->position();
  host::Vec3 d = npcSight->forward();
  if (InvertSightDirection) d = transform().inverse_transform_direction(d);
  const host::Vec3 tpos = target->transform().position();
  const host::Vec3 p = tpos - eye;
  // DotProduct and Angle are members, so they hold the figures of the last sight test after it
  // returns.
  DotProduct = host::dot(d, p);
  Angle = host::angle_between(d, p);

  bool seen = false;
  // Fov is measured from the axis to one side: a value of 60 gives a cone 120 degrees wide. The
  // dot product must be positive as well, so a Fov above 90 does not let the NPC see behind
  // itself.
  if (DotProduct > 0 && Angle < Fov) {
    const host::Vec3 lower{0, 0.5f, 0};
    host::RaycastHit hit;
    auto& physics = world().service<host::Physics>();
    // The ray has no length limit, and the first collider it meets decides: anything in between
    // hides the player. The match is by object name, so a collider on a child object with another
    // name does not count as the player.
    if (physics.raycast(eye - lower, (tpos - lower) - eye, host::Physics::kInfinity, kSightMask, &hit))
      seen = hit.collider && hit.collider->object().name == "Player";
  }
  if (canseeplayerreport || seen != prevCanSee) {
    canseeplayerreport = false;
    prevCanSee = seen;
  }
  return seen;
}

bool enemy_npc::npcShouldStop(host::SceneObject* target) {
  // The comparison is strict, so an NPC at exactly the stop distance keeps walking. The agent
  // stays stopped until a later call finds the target farther away; setting a destination here
  // does not release it.
  const bool stop = distance_to(target) < StopDistFromPlayer;
  if (navagent) navagent->set_stopped(stop);
  moving = !stop;
  return stop;
}

// This overload only measures. It neither stops the agent nor changes moving.
bool enemy_npc::npcShouldStop(host::Vec3 position) const {
  return host::distance(transform().position(), position) < StopDistFromPlayer;
}

void enemy_npc::npcShootPlayer(host::SceneObject* target) {
  if (!target || !MuzzlePoint) return;
  // A larger aim_proficiency means wider spread. A value of 0.6 shifts the aim by up to 0.3 along
  // each axis. The sign is dropped, and a value that is not finite gives no spread.
  const float half = std::isfinite(aim_proficiency) ? std::fabs(aim_proficiency) / 2 : 0.0f;
  const float first = random().range(-half, half);
  const float second = random().range(-half, half);
  const float third = random().range(-half, half);
  // The draws are made in separate statements, so their order is fixed. The second one goes to z
  // and the third to y; swapping them would change the shots that a given random sequence
  // produces.
  const host::Vec3 aim = target->transform().position() + host::Vec3{first, third, second};
  const host::Vec3 from = MuzzlePoint->position();
  host::RaycastHit hit;
  // The ray goes on past the aim point, and the first thing struck takes the shot. It tests all
  // layers, unlike the sight test, so an object on the shot-through layer can stop a shot at a
  // player the NPC sees.
  if (!world().service<host::Physics>().raycast(from, aim - from, host::Physics::kInfinity,
                                                host::Physics::kAllLayers, &hit))
    return;
  if (hit.collider && hit.collider->object().name == "Player" && playerhealth)
    playerhealth->TakeDamage(static_cast<float>(weapon_damage));
}

// The hit is left in bloodHitInfo and the result says whether anything was struck. With a null
// argument no ray is cast and bloodHitInfo keeps its earlier contents.
bool enemy_npc::ShootBloodRay(host::Transform* muzzle, host::Transform* target) {
  if (!muzzle || !target) return false;
  const host::Vec3 from = muzzle->position();
  return world().service<host::Physics>().raycast(from, target->position() - from, host::Physics::kInfinity,
                                                  host::Physics::kAllLayers, &bloodHitInfo);
}

// ---------------------------------------------------------------------------
// Clip events

void enemy_npc::FireWeapon() {
  if (isally || isDead) return;
  const int slot = active_slot();
  if (damaged) {
    // A pending hit takes the place of the shot.
    const std::string tag = getColliderTagToDamage(slot);
    // The reaction and the multiplier are worked out again from the record, so they fit the slot
    // active at this event. This branch clears damaged and the record just as apply_pending_hit
    // does, so whichever of the two comes first is the only one to charge the hit.
    animbool = getAnimBoolFromColliderTag(tag);
    damagemultiplier = getDamageMultiplierFromColliderTag(tag);
    lower_health(static_cast<long long>(getDamageDealt(slot)) * damagemultiplier);
    if (npc_currentHealth > 0) {
      play_random(injuredsound);
      // The four state bools go off before isShot comes on, so the animator does not hold a
      // movement or shooting state next to the injury.
      clear_where_set(isIdle, "isIdle");
      clear_where_set(isReloading, "isReloading");
      clear_where_set(isMoving, "isMoving");
      clear_where_set(isShooting, "isShooting");
      isShot = true;
      set_anim_bool("isShot", true);
      set_anim_bool(animbool, true);
    } else {
      // The injury bools are cleared before isDying is set, so an earlier reaction does not
      // compete with the dying state.
      resetIsShotBool();
      play_random(dyingsound);
      isDying = true;
      clear_where_set(isShooting, "isShooting");
      clear_where_set(isIdle, "isIdle");
      clear_where_set(isReloading, "isReloading");
      clear_where_set(isMoving, "isMoving");
      set_anim_bool("isDying", true);
    }
    damaged = false;
    setColliderToDamage("", slot);
    return;
  }

  // Firing does not use up ammunition. The magazine is counted by playSound, a separate clip
  // event.
  enter_shooting();
  npcShootPlayer(Target.get());
}

void enemy_npc::playSound() {
  if (!weaponAudio) return;
  weaponAudio->play();
  // The count reaches the animator as "ammo_clip" on the next npc_step, and at 0 combat no longer
  // calls enter_shooting. An NPC without weaponAudio returns above and its count stays the same.
  --clip_size;
}

void enemy_npc::ShowMuzzleFlash() {
  // The two flashes work as a pair: if one is missing, the other is left alone too.
  if (!ar2Muzzleflash1 || !ar2Muzzleflash2) return;
  set_muzzle_flash(*ar2Muzzleflash1, true);
  set_muzzle_flash(*ar2Muzzleflash2, true);
}

void enemy_npc::HideMuzzleFlash() {
  if (!ar2Muzzleflash1 || !ar2Muzzleflash2) return;
  set_muzzle_flash(*ar2Muzzleflash1, false);
  set_muzzle_flash(*ar2Muzzleflash2, false);
}

void enemy_npc::playReloadSound() {
  if (!weapon) return;
  HideMuzzleFlash();
  if (reloadAudio) reloadAudio->play();
  // The refill belongs to this event and not to resetIsReloadingBool. The animator sees the full
  // magazine on the next step, while the change back to shooting is made at once below.
  clip_size = default_clip_size;
  isReloading = false;
  set_anim_bool("isReloading", false);
  isShooting = true;
  set_anim_bool("isShooting", true);
}

void enemy_npc::resetIsReloadingBool() {
  isReloading = false;
  set_anim_bool("isReloading", false);
  // Shooting resumes only if wasShooting was set, and the flag is used up so that a second event
  // does not resume it again.
  if (wasShooting) {
    isShooting = true;
    set_anim_bool("isShooting", true);
    wasShooting = false;
  }
}

void enemy_npc::PlayFootstepSound() {
  host::SpatialAudioSource* s = get<host::SpatialAudioSource>();
  // A sound that is still playing is not restarted, so footstep events that come close together do
  // not cut it off.
  if (s && !s->is_playing()) s->play();
}

void enemy_npc::SetIdleState() {
  // The loop follows the transition list and clears the resting state of the same index along with
  // it. Resting states beyond the length of that list are not touched.
  for (size_t i = 0; i < defaulttransitionanimstates.size(); ++i) {
    if (i < defaultanimstates.size() && get_anim_bool(defaultanimstates[i])) set_anim_bool(defaultanimstates[i], false);
    if (get_anim_bool(defaulttransitionanimstates[i])) set_anim_bool(defaulttransitionanimstates[i], false);
  }
}

// All state flags go off in both the members and the animator before isDead comes on, so dead is
// the only state left. From then on npc_step runs nothing but explosion_cleanup and the eyes no
// longer move.
void enemy_npc::death_flags(const std::vector<std::string>& injuries) {
  isIdle = isShooting = isDying = isShot = isMoving = isReloading = false;
  play_random(dyingsound);
  clear_set_bools(injuries);
  set_anim_bool("isIdle", false);
  set_anim_bool("isShooting", false);
  set_anim_bool("isDying", false);
  set_anim_bool("isShot", false);
  set_anim_bool("isMoving", false);
  set_anim_bool("isReloading", false);
  isDead = true;
  set_anim_bool("isDead", true);
}

void enemy_npc::death_end() {
  if (missioncritical && playerhealth) {
    // The message is written before MissionFail is called, so the text is already in place when
    // the mission ends.
    if (host::ui::Text* t = playerhealth->restartLevelText.get()) t->text = missioncriticalmessage;
    playerhealth->MissionFail();
  }
  // A dead NPC's agent must not go on steering the body, which physics moves now.
  if (navagent) navagent->set_enabled(false);
}

// The clip event of this name is what ends dying. npc_step never calls it and only repeats the
// dying state until it arrives, so a dying clip without the event leaves the NPC dying for good.
void enemy_npc::Death() {
  death_flags(animparams);

  // The body goes over to physics.
  if (npcRigidBody) {
    npcRigidBody->use_gravity = true;
    npcRigidBody->is_kinematic = false;
  }
  HideMuzzleFlash();
  drop_weapon();
  death_end();
}

void enemy_npc::drop_weapon() {
  if (!weapon || !weaponprefab) return;
  host::SceneObject& gun = *weapon;
  gun.transform().set_parent(nullptr, true);
  // Position and rotation are read after the gun leaves the hand and before it is destroyed. The
  // pickup appears in exactly that place.
  const host::Vec3 at = gun.transform().position();
  const host::Quat turn = gun.transform().rotation();
  host::SceneObject& pickup = weaponprefab->instantiate(world(), at, turn);

  // The pickup hands the player what was left in the magazine. A template
  // without the rifle pickup component keeps its own count.
  static const host::TypeInfo* rifle_pickup = nullptr;
  // The type is looked up by name and kept for all NPCs. While it has not been found, the search
  // is repeated at each drop.
  if (!rifle_pickup) rifle_pickup = host::TypeRegistry::instance().find("w_m4");
  if (rifle_pickup) {
    if (const host::FieldInfo* f = rifle_pickup->find_field("ammoclip")) {
      for (const auto& c : pickup.components()) {
        const host::TypeInfo* t = host::TypeRegistry::instance().type_of(*c);
        // Types derived from the rifle pickup are accepted too. The first matching component
        // receives the count and the loop ends there.
        if (!t || !t->is_a(*rifle_pickup)) continue;
        std::string err;
        // A failed write only logs a warning. The pickup stays in the scene with the count of its
        // template.
        if (!f->set(c.get(), host::Value(static_cast<int64_t>(clip_size)), err))
          log().warning("Could not set the dropped pickup's ammoclip: " + err, name());
        break;
      }
    }
  }

  world().destroy(gun);
  weapon.reset();  // a second death event drops nothing more
}

// ---------------------------------------------------------------------------
// Operations called by other code

void enemy_npc::setHasNavPath(bool state) {
  // An ally needs both flags to walk, since escort_step returns early without shouldfollowpath. A
  // patrolling enemy looks only at hasNavPath.
  hasNavPath = state;
  shouldfollowpath = state;
}

// The agent is looked up in npc_start. As long as the reference is empty, this call and the
// matching enable do nothing.
void enemy_npc::DisableNavMeshAgent() {
  if (navagent) navagent->set_enabled(false);
}
void enemy_npc::EnableNavMeshAgent() {
  if (navagent) navagent->set_enabled(true);
}
void enemy_npc::DisableKinematic() {
  if (npcRigidBody) npcRigidBody->is_kinematic = false;
}
void enemy_npc::EnableKinematic() {
  if (npcRigidBody) npcRigidBody->is_kinematic = true;
}
void enemy_npc::EnableBoxCollider() {
  if (npcBoxCollider) npcBoxCollider->set_enabled(true);
}

// Works on the list gathered at start. Entries whose collider no longer exists are skipped.
void enemy_npc::enableChildrenBoxColliders() {
  for (auto& c : bonecolliders)
    if (c) c->set_enabled(true);
}
void enemy_npc::disableChildrenBoxColliders() {
  for (auto& c : bonecolliders)
    if (c) c->set_enabled(false);
}

namespace {
// Compares the tag of the collider's own object, letter for letter. The disable and enable
// functions of an arm must pass the same three tags, or part of the arm would stay switched off.
void switch_tagged(std::vector<host::Ref<host::BoxCollider>>& colliders, std::initializer_list<std::string_view> tags,
                   bool on) {
  for (auto& c : colliders) {
    if (!c) continue;
    const std::string& tag = c->object().tag;
    if (std::find(tags.begin(), tags.end(), tag) != tags.end()) c->set_enabled(on);
  }
}
}  // namespace

void enemy_npc::DisableRightArmBoneColliders() {
  switch_tagged(bonecolliders, {"npc_r_upperarm", "npc_r_forearm", "npc_r_hand"}, false);
}
void enemy_npc::EnableRightArmBoneColliders() {
  switch_tagged(bonecolliders, {"npc_r_upperarm", "npc_r_forearm", "npc_r_hand"}, true);
}
void enemy_npc::DisableLeftArmBoneColliders() {
  switch_tagged(bonecolliders, {"npc_l_upperarm", "npc_l_forearm", "npc_l_hand"}, false);
}
void enemy_npc::EnableLeftArmBoneColliders() {
  switch_tagged(bonecolliders, {"npc_l_upperarm", "npc_l_forearm", "npc_l_hand"}, true);
}

void enemy_npc::NPCLookAt(host::Vec3 position) { transform().look_at(position); }

void enemy_npc::NPCBoneAttachmentLookAt(host::SceneObject* attachment, host::Vec3 position) {
  if (attachment) attachment->transform().look_at(position);
}

void enemy_npc::flex_library_swap() {
  if (!speechbehaviorscript || !flexeditorobj2) return;
  // The escort calls this on every step once the player is the last node. A reload is requested
  // only the first time, because the flag is cleared right after. If one of the two objects is
  // missing, the early return keeps the request for later.
  FlexLibrarySwap(speechbehaviorscript.get(), flexeditorobj2.get(), std::nullopt,
                  reloadflexfiles ? FlexReload::Deferred : FlexReload::None);
  reloadflexfiles = false;
}

void enemy_npc::trigger_flex_scene(host::Ref<flex_scene_player>& script, host::SceneObject* holder) {
  if (!holder) return;
  // The script is passed by reference, so a player found on the holder is stored in the member and
  // the search is not repeated. A null holder cancels the scene even when the script is already
  // set.
  if (!script) script.reset(holder->get<flex_scene_player>());
  if (script && playermovement) script->FlexSceneTriggerEvent(&playermovement->object());
}

// ---------------------------------------------------------------------------
// No caller in code

void enemy_npc::Hide() {
  if (thisGameObject) thisGameObject->set_active(false);
}
void enemy_npc::Show() {
  if (thisGameObject) thisGameObject->set_active(true);
}
void enemy_npc::HideRenderer() {
  if (!thisGameObject) return;
  // Only the drawing is switched. The object itself stays active, so it goes on moving and taking
  // hits.
  if (host::Renderer* r = thisGameObject->get<host::Renderer>()) r->set_enabled(false);
}
void enemy_npc::ShowRenderer() {
  if (!thisGameObject) return;
  if (host::Renderer* r = thisGameObject->get<host::Renderer>()) r->set_enabled(true);
}
// Unlike scan(), this ignores both Range and ScanforPlayer, and it can set CanSee back to false.
void enemy_npc::ScanForPlayer() { CanSee = npcCanSee(Target.get()); }
void enemy_npc::playDeathSound() { play_random(dyingsound); }

void enemy_npc::LookatPlayer() {
  if (Target) LookatTarget(Target->transform().position());
}
void enemy_npc::LookatTarget(host::Vec3 position) {
  host::Vec3 dir = position - transform().position();
  // A target at the NPC's own position gives no direction to turn to, so the rotation is left
  // unchanged.
  if (dir.sqr_length() <= 0) return;
  host::Quat to = host::Quat::look_rotation(dir);
  // Each call turns part of the way that is left. With a step of 0.02 seconds and a dampening of 5
  // the fraction is 0.1, so the turn slows down as it nears the target.
  transform().set_rotation(host::slerp(transform().rotation(), to, time().delta * rotationDampening));
}

// ---------------------------------------------------------------------------
// Registration

HOST_REGISTER(enemy_npc, GameObjectBaseClass) {
  // The strings are the names by which fields and operations are looked up, as drop_weapon does
  // with "ammoclip". Renaming a member is harmless as long as its string stays the same.
  t.field("playerhealth", &enemy_npc::playerhealth);
  t.field("npcSight", &enemy_npc::npcSight, "eye point: origin and forward axis of the sight test");
  t.field("InvertSightDirection", &enemy_npc::InvertSightDirection, "take the sight axis in the NPC's own frame");
  t.field("thisGameObject", &enemy_npc::thisGameObject, "the object Hide and Show switch");
  t.field("npcBoxCollider", &enemy_npc::npcBoxCollider);
  t.field("npc_right_hand_attachment", &enemy_npc::npc_right_hand_attachment);
  t.field("player_left_hand_bone", &enemy_npc::player_left_hand_bone);
  t.hidden("reactedtodamage", &enemy_npc::reactedtodamage);
  t.hidden("issitting", &enemy_npc::issitting);
  t.hidden("npcRigidBody", &enemy_npc::npcRigidBody);
  t.field("anim", &enemy_npc::anim);
  t.field("weapon", &enemy_npc::weapon, "the carried gun");
  t.field("weaponprefab", &enemy_npc::weaponprefab, "pickup template dropped at death");
  t.field("item", &enemy_npc::item, "object handed to the player");
  t.field("speed", &enemy_npc::speed);
  t.field("Target", &enemy_npc::Target, "the player's object");
  t.field("CanSee", &enemy_npc::CanSee);
  t.field("ScanforPlayer", &enemy_npc::ScanforPlayer, "look out for the player");
  t.field("attachmentlook", &enemy_npc::attachmentlook);
  t.field("Range", &enemy_npc::Range, "sight range");
  t.field("aim_proficiency", &enemy_npc::aim_proficiency, "spread of the shots");
  t.field("StopDistFromPlayer", &enemy_npc::StopDistFromPlayer);
  t.field("weapon_damage", &enemy_npc::weapon_damage, "damage of a shot that hits the player");
  t.field("default_clip_size", &enemy_npc::default_clip_size);
  // npc_start overwrites this with default_clip_size when a weapon is carried, so the magazine is
  // set through that field.
  t.hidden("clip_size", &enemy_npc::clip_size);
  t.field("rof", &enemy_npc::rof);
  t.field("playerDistance", &enemy_npc::playerDistance);
  t.field("maxplayerdist", &enemy_npc::maxplayerdist, "an escort waits for a player this far behind");
  t.field("rotationDampening", &enemy_npc::rotationDampening);
  t.field("npc_startingHealth", &enemy_npc::npc_startingHealth);
  // Replaced at start by npc_startingHealth, or by the carried-over value when restore() finds an
  // entry.
  t.field("npc_currentHealth", &enemy_npc::npc_currentHealth);
  t.field("vpistol", &enemy_npc::vpistol);
  t.field("vcsk", &enemy_npc::vcsk);
  t.field("var15", &enemy_npc::var15);
  t.field("vrz4", &enemy_npc::vrz4);
  t.field("vmac10", &enemy_npc::vmac10);
  t.field("vshotgun", &enemy_npc::vshotgun);
  t.field("vwedge", &enemy_npc::vwedge);
  t.hidden("damaged", &enemy_npc::damaged);
  t.field("isally", &enemy_npc::isally, "on the player's side: never shoots, escorts along its path");
  t.field("missioncritical", &enemy_npc::missioncritical, "its death fails the mission");
  t.field("missioncriticalmessage", &enemy_npc::missioncriticalmessage);
  t.field("isDead", &enemy_npc::isDead);
  t.field("isDying", &enemy_npc::isDying);
  t.field("isShot", &enemy_npc::isShot);
  t.field("isMoving", &enemy_npc::isMoving);
  t.field("isReloading", &enemy_npc::isReloading);
  t.field("isShooting", &enemy_npc::isShooting);
  t.field("isIdle", &enemy_npc::isIdle);
  t.field("wasShooting", &enemy_npc::wasShooting);
  t.field("unarmed", &enemy_npc::unarmed);
  t.field("DotProduct", &enemy_npc::DotProduct);
  t.field("Angle", &enemy_npc::Angle);
  t.field("weaponAudio", &enemy_npc::weaponAudio);
  t.field("reloadAudio", &enemy_npc::reloadAudio);
  t.field("dyingsound", &enemy_npc::dyingsound);
  t.field("injuredsound", &enemy_npc::injuredsound);
  t.field("reactionsound", &enemy_npc::reactionsound);
  t.hidden("navagent", &enemy_npc::navagent);
  t.field("NavPathManagerObject", &enemy_npc::NavPathManagerObject, "when set, the NPC starts on a path");
  t.field("navpathManagerScript", &enemy_npc::navpathManagerScript);
  t.field("shouldfollowpath", &enemy_npc::shouldfollowpath);
  t.field("MuzzlePoint", &enemy_npc::MuzzlePoint);
  t.field("ar2Muzzleflash1", &enemy_npc::ar2Muzzleflash1);
  t.field("ar2Muzzleflash2", &enemy_npc::ar2Muzzleflash2);
  t.field("Fov", &enemy_npc::Fov, "half-angle of the sight cone, degrees");
  t.hidden("animbool", &enemy_npc::animbool);
  t.hidden("boolstate", &enemy_npc::boolstate);
  t.field("defaultstate", &enemy_npc::defaultstate, "bool of the resting state");
  t.hidden("damagemultiplier", &enemy_npc::damagemultiplier);
  t.field("isBleeding", &enemy_npc::isBleeding);
  t.field("npcbloodscript", &enemy_npc::npcbloodscript);
  t.field("BloodSquirtRange", &enemy_npc::BloodSquirtRange);
  t.field("BloodRayStart", &enemy_npc::BloodRayStart);
  t.field("BloodRayTarget", &enemy_npc::BloodRayTarget);
  t.field("playermovement", &enemy_npc::playermovement);
  t.field("bonecolliders", &enemy_npc::bonecolliders);
  t.field("movement_velocity", &enemy_npc::movement_velocity);
  t.field("velocity_magnitude", &enemy_npc::velocity_magnitude);
  t.field("diedfromexplosiveforce", &enemy_npc::diedfromexplosiveforce);
  t.field("useflexanimationreactions", &enemy_npc::useflexanimationreactions);
  t.field("flexsceneplayerGO", &enemy_npc::flexsceneplayerGO);
  t.field("flexsceneplayerGO2", &enemy_npc::flexsceneplayerGO2);
  t.field("flexsceneplayerGO3", &enemy_npc::flexsceneplayerGO3);
  t.field("flexscenescript", &enemy_npc::flexscenescript);
  t.field("flexscenescript2", &enemy_npc::flexscenescript2);
  t.field("flexscenescript3", &enemy_npc::flexscenescript3);
  t.field("flexeditorobj", &enemy_npc::flexeditorobj);
  t.field("flexeditorobj2", &enemy_npc::flexeditorobj2);
  t.field("flexeditorobj3", &enemy_npc::flexeditorobj3);
  t.field("speechbehaviorscript", &enemy_npc::speechbehaviorscript);
  t.field("lookatplayer", &enemy_npc::lookatplayer);
  t.field("LEye", &enemy_npc::LEye);
  t.field("REye", &enemy_npc::REye);
  t.field("eyetexoffset", &enemy_npc::eyetexoffset);
  t.field("ST_Angle", &enemy_npc::ST_Angle);
  t.field("shouldclamp", &enemy_npc::shouldclamp);
  t.field("eyerot", &enemy_npc::eyerot);
  t.field("GameSettings", &enemy_npc::GameSettings);

  // Clip events.
  t.op("FireWeapon", &enemy_npc::FireWeapon);
  // This event also takes one round from the magazine. A firing clip without it never empties the
  // gun.
  t.op("playSound", &enemy_npc::playSound);
  t.op("ShowMuzzleFlash", &enemy_npc::ShowMuzzleFlash);
  t.op("HideMuzzleFlash", &enemy_npc::HideMuzzleFlash);
  t.op("playReloadSound", &enemy_npc::playReloadSound);
  t.op("resetIsReloadingBool", &enemy_npc::resetIsReloadingBool);
  t.op("PlayFootstepSound", &enemy_npc::PlayFootstepSound);
  t.op("SetIdleState", &enemy_npc::SetIdleState);
  t.op("Death", &enemy_npc::Death);
  t.op("resetAllFlexStates", &enemy_npc::resetAllFlexStates);
  t.op("resetGestureBool", &enemy_npc::resetGestureBool);
  t.op("hideItem", &enemy_npc::hideItem);
  t.op("finishGiveBriefingDocument", &enemy_npc::finishGiveBriefingDocument);
  t.op("AlignNPCRightHandToPlayerLeftHand", &enemy_npc::AlignNPCRightHandToPlayerLeftHand);
  t.op("UnAlignNPCRightHandToPlayerLeftHand", &enemy_npc::UnAlignNPCRightHandToPlayerLeftHand);
  t.op("PlaySceneAnim", &enemy_npc::PlaySceneAnim);
  t.op("setFlexSceneStarted", &enemy_npc::setFlexSceneStarted);
  t.op("resetIsShotBool", &enemy_npc::resetIsShotBool);
  t.op("checkAndResetInjuredAnimBools", &enemy_npc::checkAndResetInjuredAnimBools);
  // The explosions' message: float amounts only.
  t.op("TakeDamage", &enemy_npc::TakeDamage);
  // Scene bindings and story code.
  t.op("setHasNavPath", &enemy_npc::setHasNavPath);
  t.op("setPlayerAsLastNavPathNode", &enemy_npc::setPlayerAsLastNavPathNode);
  t.op("setNpcShouldBleed", &enemy_npc::setNpcShouldBleed);
  t.op("DisableNavMeshAgent", &enemy_npc::DisableNavMeshAgent);
  t.op("EnableNavMeshAgent", &enemy_npc::EnableNavMeshAgent);
  t.op("DisableKinematic", &enemy_npc::DisableKinematic);
  t.op("EnableKinematic", &enemy_npc::EnableKinematic);
  t.op("EnableBoxCollider", &enemy_npc::EnableBoxCollider);
  t.op("enableChildrenBoxColliders", &enemy_npc::enableChildrenBoxColliders);
  t.op("disableChildrenBoxColliders", &enemy_npc::disableChildrenBoxColliders);
  t.op("DisableRightArmBoneColliders", &enemy_npc::DisableRightArmBoneColliders);
  t.op("EnableRightArmBoneColliders", &enemy_npc::EnableRightArmBoneColliders);
  t.op("DisableLeftArmBoneColliders", &enemy_npc::DisableLeftArmBoneColliders);
  t.op("EnableLeftArmBoneColliders", &enemy_npc::EnableLeftArmBoneColliders);
  t.op("Hide", &enemy_npc::Hide);
  t.op("Show", &enemy_npc::Show);
  t.op("HideRenderer", &enemy_npc::HideRenderer);
  t.op("ShowRenderer", &enemy_npc::ShowRenderer);
  t.op("ScanForPlayer", &enemy_npc::ScanForPlayer);
  t.op("playDeathSound", &enemy_npc::playDeathSound);
}

}  // namespace game
