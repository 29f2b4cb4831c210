/*
 * Gives an enemy_npc unarmed injury reactions. friendly_step passes the current state to the
 * animator, takes the hit waiting in the active slot if its tag is one it handles, and ends in
 * npc_step on each path. The collider's tag selects both the injury bool and the damage
 * multiplier. The constructor's two name lists, for injuries and facial shapes, are what the reset
 * methods work through.
 */
#include "characters/friendly_npc.h"

#include "weapons/npc_tags.h"

namespace game {

namespace {

// The shapes of the armed NPC without "reference2" and "sneer_right".
std::vector<std::string> friendly_shapes() {
  // Filtered from the base class's list, so shapes added there appear here too, in the same order.
  std::vector<std::string> out;
  for (const std::string& s : enemy_npc::facial_shape_bools())
    if (s != "reference2" && s != "sneer_right") out.push_back(s);
  return out;
}

// The tags the friendly step takes itself: the NPC's tags without the upper
// body, which the base step handles with its own tables.
bool friendly_hit_tag(const std::string& tag) {
  return is_npc_root_tag(tag) || (is_npc_body_part_tag(tag) && tag != "npc_upperbody");
}

}  // namespace

const std::vector<std::string>& friendly_npc::unarmed_injury_bools() {
  // The order matters: getAnimBoolFromColliderTag picks by position counted from the end. Of the
  // 12 names, entry 9 is the hop turn and entry 10 is "shot_in_butt_1", so new names belong before
  // these last three.
  static const std::vector<std::string> names{
      "left_forearm_injured_unarmed",  "left_hand_injured2_unarmed",  "left_upperarm_injured_unarmed",
      "right_forearm_injured_unarmed", "right_hand_injured2_unarmed", "right_upperarm_injured_unarmed",
      "shot_in_left_hip_unarmed",      "shot_in_right_hip_unarmed",   "shot_in_crotch_unarmed",
      "shotinbutt_anim_hop_turn_270_cw", "shot_in_butt_1",            "shot_in_butt_2",
  };
  return names;
}

friendly_npc::friendly_npc() : Fnpcanimparams(unarmed_injury_bools()), Fnpcflexanimparams(friendly_shapes()) {}

std::string friendly_npc::getAnimBoolFromColliderTag(const std::string& tag) {
  if (tag == "npc_l_upperarm") return "left_upperarm_injured_unarmed";
  if (tag == "npc_r_upperarm") return "right_upperarm_injured_unarmed";
  if (tag == "npc_l_forearm") return "left_forearm_injured_unarmed";
  if (tag == "npc_r_forearm") return "right_forearm_injured_unarmed";
  if (tag == "npc_l_hand") return "left_hand_injured2_unarmed";
  if (tag == "npc_r_hand") return "right_hand_injured2_unarmed";
  if (tag == "npc_l_thigh") return "shot_in_left_hip_unarmed";
  if (tag == "npc_r_thigh") return "shot_in_right_hip_unarmed";
  if (tag == "npc_pelvis") {
    // A pelvis hit depends on where Target stands. The sides are tested in order, behind, front,
    // then right, and the first match decides.
    if (isBehindNpc(Target.get())) {
      // An integer from n - 3 to n - 2 (the bound n - 1 excluded): entry 9
      // or 10 of the list, never the last ("shot_in_butt_2").
      const int n = static_cast<int>(Fnpcanimparams.size());
      // With 12 names this is range(9, 11), which yields 9 or 10.
      return Fnpcanimparams[static_cast<size_t>(random().range(n - 3, n - 1))];
    }
    if (isInFrontOfNpc(Target.get())) return "shot_in_crotch_unarmed";
    if (isToRightOfNpc(Target.get())) return "shot_in_right_hip_unarmed";
    return "";
  }
  // Reached by tags not named above, such as the root tags that friendly_hit_tag lets through.
  return "shotinbutt_anim_hop_turn_270_cw";
}

void friendly_npc::checkAndResetInjuredAnimBools() { clear_set_bools(Fnpcanimparams); }

void friendly_npc::resetIsShotBool() { reset_is_shot(Fnpcanimparams); }

void friendly_npc::resetAllFlexStates() { reset_flex_states(Fnpcflexanimparams); }

void friendly_npc::on_start() { npc_start(); }

void friendly_npc::on_step() { friendly_step(); }

void friendly_npc::friendly_step() {
  // Sent before any damage is taken, so these calls show the health and dying state from before
  // this step's hit.
  set_anim_int("npc_health", npc_currentHealth);
  set_anim_float("velocity_magnitude", velocity_magnitude);
  set_anim_bool("CanSeePlayer", CanSee);
  set_anim_bool("isDying", isDying);
  set_anim_bool("isDead", isDead);

  const int slot = active_slot();
  // A hit is meant for this NPC when the collider name stored in the slot equals its own object
  // name.
  if (getColliderToDamage(slot) == object().name) {
    const std::string tag = getColliderTagToDamage(slot);
    if (!friendly_hit_tag(tag)) {
      // The slot is left filled here, so npc_step still finds the hit and can handle it with its
      // own tables.
      damaged = false;
      npc_step();
      return;
    }
    setNpcShouldBleed(true);
    animbool = getAnimBoolFromColliderTag(tag);
    damagemultiplier = getDamageMultiplierFromColliderTag(tag);
    damaged = true;
  } else if (!damaged) {
    // With no hit and damaged unset there is nothing to apply. If damaged was already set, the
    // code below runs with the animbool and damagemultiplier stored earlier.
    npc_step();
    return;
  }

  // The damage loses its fraction before it is multiplied: 10.7 with a multiplier of 2 counts as
  // 20, not 21.4.
  TakeDamage(static_cast<float>(static_cast<long long>(getDamageDealt(slot)) * damagemultiplier));
  // A lethal hit clears the injury bools and starts dying in place of an injury reaction. The
  // isDead test keeps a dead NPC from starting to die again.
  if (npc_currentHealth <= 0 && !isDead) {
    resetIsShotBool();
    isDying = true;
  } else if (!useflexanimationreactions) {
    play_random(injuredsound);
    isShot = true;
    set_anim_bool("isShot", true);
    set_anim_bool(animbool, true);
    CanSee = false;
    ScanforPlayer = false;
  } else {
    trigger_flex_scene(flexscenescript, flexsceneplayerGO.get());
  }
  damaged = false;
  // Emptied after the damage has been read, so the next step does not take the same hit again.
  setColliderToDamage("", slot);
  npc_step();
}

void friendly_npc::Death() {
  death_flags(Fnpcanimparams);

  // The body keeps the pose the death clip leaves it in.
  if (npcBoxCollider) npcBoxCollider->set_enabled(false);
  if (npcRigidBody) {
    npcRigidBody->use_gravity = false;
    npcRigidBody->is_kinematic = false;
  }
  // Runs when both flashes are set, so an NPC without them skips the call.
  if (ar2Muzzleflash1 && ar2Muzzleflash2) HideMuzzleFlash();
  for (const host::Ref<host::BoxCollider>& c : bonecolliders)
    if (c) c->set_enabled(false);
  drop_weapon();
  death_end();
}

HOST_REGISTER(friendly_npc, enemy_npc) {
  t.op("checkAndResetInjuredAnimBools", &friendly_npc::checkAndResetInjuredAnimBools);
  t.op("resetIsShotBool", &friendly_npc::resetIsShotBool);
  t.op("resetAllFlexStates", &friendly_npc::resetAllFlexStates);
  // friendly_step itself just sets isDying; registering Death makes it available as a named
  // operation.
  t.op("Death", &friendly_npc::Death);
  t.op("setHoldArmIdle", &friendly_npc::setHoldArmIdle);
  t.op("setFinishGivePlayerShot", &friendly_npc::setFinishGivePlayerShot);
}

}  // namespace game
