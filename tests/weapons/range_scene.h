#pragma once
// The range scene of the content folder, loaded as the game loads it: the
// player with every gun, a bare guard target down range, a wall behind it.
#include <gtest/gtest.h>

#include <string>

#include "characters/enemy_npc.h"
#include "characters/npc_blood.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "host/data/asset_store.h"
#include "host/data/scene_file.h"
#include "host/data/template.h"
#include "host/nav/nav_world.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "weapons/hitscan_gun.h"
#include "weapons/weapon_manager.h"

namespace test {

struct RangeScene {
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  host::World world;
  game::PlayerMovement* rig = nullptr;
  game::player_health* hud = nullptr;
  game::weapon_manager* manager = nullptr;
  game::v_pistol* pistol = nullptr;
  game::v_ar15* rifle = nullptr;
  game::v_rz4* rz4 = nullptr;
  game::v_mac10* mac10 = nullptr;
  game::v_shotgun* shotgun = nullptr;

  RangeScene() {
    game::Settings::reset_statics();
    host::vr::enable(world);
    auto scene = host::load_scene_file(world, "scenes/PlayerMovement_range.json", store);
    if (!scene) {
      ADD_FAILURE() << scene.error();
      return;
    }
    rig = world.find_component<game::PlayerMovement>();
    hud = world.find_component<game::player_health>();
    manager = world.find_component<game::weapon_manager>();
    pistol = world.find_component<game::v_pistol>(true);
    rifle = world.find_component<game::v_ar15>(true);
    rz4 = world.find_component<game::v_rz4>(true);
    mac10 = world.find_component<game::v_mac10>(true);
    shotgun = world.find_component<game::v_shotgun>(true);
  }
  ~RangeScene() { game::Settings::reset_statics(); }

  // Frames of 1/50 s: one physics step each.
  void frames(int n) { world.run_frames(n, 0.02f); }
  void look(float pitch, float yaw) { world.input().head_rotation = host::Quat::euler(pitch, yaw, 0); }

  // A guard from the shipped template standing at `at` (on the floor),
  // facing the player and not looking out for it, wired (its blood too) as a
  // level wires it.
  game::enemy_npc* guard(const std::string& name, host::Vec3 at, int health = 1000) {
    auto t = store.load_as<host::Template>("templates/guard.json");
    if (!t) {
      ADD_FAILURE() << t.error();
      return nullptr;
    }
    auto& nav = world.service<host::NavWorld>();
    if (!nav.mesh().built()) nav.rebuild();
    at = nav.mesh().nearest_point(at).value_or(at);
    host::SceneObject& o = t.value()->instantiate(world, at, host::Quat::euler(0, 180, 0));
    o.name = name;
    auto* npc = o.get<game::enemy_npc>();
    npc->Target.reset(&rig->object());
    npc->playermovement.reset(rig);
    npc->vcsk.reset(manager->csk.get());
    npc->vpistol.reset(pistol);
    npc->var15.reset(rifle);
    npc->vrz4.reset(rz4);
    npc->vmac10.reset(mac10);
    npc->vshotgun.reset(shotgun);
    npc->vwedge.reset(manager->Wedge.get());
    npc->GameSettings.reset(world.find_component<game::Settings>());
    npc->ScanforPlayer = false;
    npc->npc_startingHealth = health;
    if (auto* blood = o.get<game::NpcBlood>()) {
      blood->playermovement.reset(rig);
      blood->vcsk.reset(manager->csk.get());
      blood->vpistol.reset(pistol);
      blood->var15.reset(rifle);
      blood->vrz4.reset(rz4);
      blood->vmac10.reset(mac10);
      blood->vshotgun.reset(shotgun);
    }
    return npc;
  }
};

}  // namespace test
