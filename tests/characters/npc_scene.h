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
#include "host/audio/audio.h"
#include "host/data/asset_store.h"
#include "host/data/template.h"
#include "host/io/files.h"
#include "host/nav/nav_world.h"
#include "host/physics/physics.h"
#include "host/render/camera.h"
#include "host/scene/world.h"
#include "host/ui/graphic.h"
#include "weapons/weapon_manager.h"
#include "tests/weapons/weapon_manager_wiring.h"
#include "tests/weapons/weapon_views.h"

namespace npc_test {

inline constexpr float kStep = 0.02f;

struct NpcScene : test::WeaponViews {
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
    player->transform().set_position({0, test::kStandHeight, 0});
    auto* body = player->add<host::Rigidbody>();
    body->is_kinematic = true;
    player->add<host::BoxCollider>()->size = test::kPlayerBox;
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

    add_views(world, *camera, store.load_as<host::AnimatorGraph>("animators/v_ar15.json").value());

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

  // A guard from the shipped template, named `name`, standing at `at` and
  // turned by `yaw` degrees, wired to the player as a scene would wire it.
  // `configure` runs before its start step.
  // `templ` picks another NPC template (the scientist's).
  game::enemy_npc* guard(const std::string& name, host::Vec3 at, float yaw = 180,
                         const std::function<void(game::enemy_npc&)>& configure = {},
                         const char* templ = "templates/guard.json") {
    auto t = store.load_as<host::Template>(templ);
    if (!t) {
      ADD_FAILURE() << t.error();
      return nullptr;
    }
    return guard(*t.value(), name, at, yaw, configure);
  }

  // The shipped template `templ` with its NPC component (of class `cls`)
  // made a scripted one (`NpcScript`): the same body, graph and fields.
  std::shared_ptr<host::Template> scripted(const char* templ, const char* cls) {
    std::string text = host::read_whole_text(std::string(PROJECT_SOURCE_DIR) + "/content/" + templ);
    const std::string from = std::string("\"type\": \"") + cls + "\"";
    const size_t at = text.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << templ << " has no " << cls;
      return nullptr;
    }
    text.replace(at, from.size(), "\"type\": \"NpcScript\"");
    auto t = host::Template::parse(text, templ, store);
    if (!t) {
      ADD_FAILURE() << t.error();
      return nullptr;
    }
    return t.value();
  }

  game::enemy_npc* guard(const host::Template& t, const std::string& name, host::Vec3 at, float yaw = 180,
                         const std::function<void(game::enemy_npc&)>& configure = {}) {
    host::SceneObject& o = t.instantiate(world, at, host::Quat::euler(0, yaw, 0));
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
