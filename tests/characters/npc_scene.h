#pragma once
// A level with the player rig and its weapon views, a static floor (its
// collider also gives the navigation mesh), and guards instanced from the
// shipped guard template.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "characters/enemy_npc.h"
#include "game_flow/game_settings.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/data/asset_store.h"
#include "host/data/template.h"
#include "host/nav/nav_world.h"
#include "host/physics/physics.h"
#include "host/render/camera.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "host/ui/graphic.h"
#include "weapons/hitscan_gun.h"
#include "weapons/v_briefingfolder.h"
#include "weapons/v_hands.h"
#include "weapons/v_melee.h"
#include "weapons/weapon_manager.h"
#include "tests/weapons/weapon_manager_wiring.h"

namespace npc_test {

inline constexpr float kStep = 0.02f;
inline const host::Vec3 kPlayerBox{1.750176f, 3.862667f, 1.750176f};
inline constexpr float kPlayerCentre = 3.862667f / 2;

struct NpcScene {
  host::World world;
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  std::shared_ptr<game::GameSettings> record = std::make_shared<game::GameSettings>();
  game::Settings* settings = nullptr;
  host::SceneObject* player = nullptr;
  game::PlayerMovement* rig = nullptr;
  game::player_health* health = nullptr;
  host::ui::Text* restart_text = nullptr;
  host::Transform* camera = nullptr;
  game::weapon_manager* manager = nullptr;
  game::v_csk* csk = nullptr;
  game::v_pistol* pistol = nullptr;
  game::v_ar15* rifle = nullptr;
  game::v_rz4* rz4 = nullptr;
  game::v_mac10* mac10 = nullptr;
  game::v_shotgun* shotgun = nullptr;
  game::v_hands* hands = nullptr;
  game::v_wedge* wedge = nullptr;
  game::v_briefingfolder* folder = nullptr;

  NpcScene() {
    game::Settings::reset_statics();
    world.set_fixed_step(kStep);
    world.create_scene("level", 3);

    auto& gs = world.create_object("GlobalSettings");
    settings = gs.add<game::Settings>();
    settings->_settings = record;

    slab("Floor", {0, -0.5f, 0}, {60, 1, 60});

    player = &world.create_object("Player");
    player->tag = "Player";
    player->transform().set_position({0, kPlayerCentre, 0});
    auto* body = player->add<host::Rigidbody>();
    body->is_kinematic = true;
    player->add<host::BoxCollider>()->size = kPlayerBox;
    health = player->add<game::player_health>();
    health->GameSettings.reset(settings);
    rig = player->add<game::PlayerMovement>();
    rig->GameSettings.reset(settings);
    rig->hasM4 = true;
    rig->defaultweapon = 2;

    auto& text = world.create_object("RestartText");
    restart_text = text.add<host::ui::Text>();
    health->restartLevelText.reset(restart_text);

    auto& cam = world.create_object("Main Camera", player->transform());
    cam.tag = "MainCamera";
    cam.transform().set_local_position({0, 1.5f, 0});
    cam.add<host::Camera>();
    camera = &cam.transform();

    auto view = [&](const char* name) -> host::SceneObject& { return world.create_object(name, *camera); };
    csk = view("v_csk").add<game::v_csk>();
    pistol = view("v_pistol").add<game::v_pistol>();
    rifle = make_rifle(view("v_ar15"));
    rz4 = view("v_rz4").add<game::v_rz4>();
    mac10 = view("v_mac10").add<game::v_mac10>();
    shotgun = view("v_shotgun").add<game::v_shotgun>();
    hands = view("v_hands").add<game::v_hands>();
    wedge = view("v_wedge").add<game::v_wedge>();
    folder = view("v_briefingfolder").add<game::v_briefingfolder>();

    manager = test::add_weapon_manager(*this);
  }
  ~NpcScene() { game::Settings::reset_statics(); }

  // A static solid box: physics and the navigation mesh both take it.
  host::SceneObject& slab(const char* name, host::Vec3 at, host::Vec3 size, int layer = 0) {
    auto& o = world.create_object(name);
    o.is_static = true;
    o.layer = layer;
    o.transform().set_position(at);
    o.add<host::BoxCollider>()->size = size;
    return o;
  }

  game::v_ar15* make_rifle(host::SceneObject& o) {
    auto* animator = o.add<host::Animator>();
    animator->graph = store.load_as<host::AnimatorGraph>("animators/v_ar15.json").value();
    auto* gun = o.add<game::v_ar15>();
    auto& muzzle = world.create_object("Muzzle", o.transform());
    muzzle.transform().set_local_position({0, 0, 0.6f});
    auto& target = world.create_object("TargetPoint", o.transform());
    target.transform().set_local_position({0, 0, 30});
    gun->muzzle.reset(&muzzle.transform());
    gun->targetpoint.reset(&target.transform());
    gun->muzzleflash.reset(world.create_object("Flash", o.transform()).add<host::SpriteRenderer>());
    gun->muzzleflash2.reset(world.create_object("Flash2", o.transform()).add<host::SpriteRenderer>());
    return gun;
  }

  // A guard from the shipped template, named `name`, standing at `at` and
  // turned by `yaw` degrees, wired to the player as a scene would wire it.
  // `configure` runs before its start step.
  game::enemy_npc* guard(const std::string& name, host::Vec3 at, float yaw = 180,
                         const std::function<void(game::enemy_npc&)>& configure = {}) {
    auto t = store.load_as<host::Template>("templates/guard.json");
    if (!t) {
      ADD_FAILURE() << t.error();
      return nullptr;
    }
    host::SceneObject& o = t.value()->instantiate(world, at, host::Quat::euler(0, yaw, 0));
    o.name = name;
    auto* npc = o.get<game::enemy_npc>();
    npc->Target.reset(player);
    npc->playermovement.reset(rig);
    npc->vcsk.reset(csk);
    npc->vpistol.reset(pistol);
    npc->var15.reset(rifle);
    npc->vrz4.reset(rz4);
    npc->vmac10.reset(mac10);
    npc->vshotgun.reset(shotgun);
    npc->vwedge.reset(wedge);
    npc->GameSettings.reset(settings);
    if (configure) configure(*npc);
    return npc;
  }

  // The world position of a guard's bone (by object name).
  static host::Vec3 bone(const game::enemy_npc& npc, const char* name) {
    host::Transform* t = npc.transform().find(std::string("Skeleton/") + name);
    return t ? t->position() : host::Vec3{};
  }

  // Fires the rifle once from `from` straight at `point`.
  void shoot_rifle(host::Vec3 from, host::Vec3 point) {
    host::Vec3 dir = (point - from).normalized();
    rifle->muzzle->set_position(from);
    rifle->targetpoint->set_position(point + dir * 20);
    world.service<host::Physics>().sync_transforms();
    rifle->FireAr15();
  }

  // The point of the navigation surface below `p` (the floor's surface sits
  // a voxel above the floor's top), where an agent rests without being lifted.
  host::Vec3 on_surface(host::Vec3 p) {
    auto& nav = world.service<host::NavWorld>();
    if (!nav.mesh().built()) nav.rebuild();
    return nav.mesh().nearest_point(p).value_or(p);
  }

  void steps(int n) { world.run_frames(n, kStep); }
  // Runs physics steps until `done` holds; false when `seconds` pass first.
  template <class Fn>
  bool run_until(float seconds, Fn&& done) {
    for (int i = 0; i < seconds / kStep; ++i) {
      world.frame(kStep);
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace npc_test
