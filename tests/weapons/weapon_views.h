#pragma once
// What the test rigs of the weapon and NPC tests share: the player's box and
// the nine weapon views under the main camera.
#include <memory>
#include <utility>

#include "host/anim/animator.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "weapons/hitscan_gun.h"
#include "weapons/v_briefingfolder.h"
#include "weapons/v_hands.h"
#include "weapons/v_melee.h"

namespace test {

inline const host::Vec3 kPlayerBox{1.750176f, 3.862667f, 1.750176f};
inline constexpr float kStandHeight = 3.862667f / 2;  // rig centre above the floor

struct WeaponViews {
  game::v_csk* csk = nullptr;
  game::v_pistol* pistol = nullptr;
  game::v_ar15* rifle = nullptr;
  game::v_rz4* rz4 = nullptr;
  game::v_mac10* mac10 = nullptr;
  game::v_shotgun* shotgun = nullptr;
  game::v_hands* hands = nullptr;
  game::v_wedge* wedge = nullptr;
  game::v_briefingfolder* folder = nullptr;

  // Creates the views under `camera`; the rifle gets `rifle_graph` and its
  // muzzle, aim point and flash sprites.
  void add_views(host::World& world, host::Transform& camera, std::shared_ptr<host::AnimatorGraph> rifle_graph) {
    auto view = [&](const char* name) -> host::SceneObject& { return world.create_object(name, camera); };
    csk = view("v_csk").add<game::v_csk>();
    pistol = view("v_pistol").add<game::v_pistol>();
    host::SceneObject& r = view("v_ar15");
    r.add<host::Animator>()->graph = std::move(rifle_graph);
    rifle = r.add<game::v_ar15>();
    auto& muzzle = world.create_object("Muzzle", r.transform());
    muzzle.transform().set_local_position({0, 0, 0.6f});
    auto& target = world.create_object("TargetPoint", r.transform());
    target.transform().set_local_position({0, 0, 30});
    rifle->muzzle.reset(&muzzle.transform());
    rifle->targetpoint.reset(&target.transform());
    rifle->muzzleflash.reset(world.create_object("Flash", r.transform()).add<host::SpriteRenderer>());
    rifle->muzzleflash2.reset(world.create_object("Flash2", r.transform()).add<host::SpriteRenderer>());
    rz4 = view("v_rz4").add<game::v_rz4>();
    mac10 = view("v_mac10").add<game::v_mac10>();
    shotgun = view("v_shotgun").add<game::v_shotgun>();
    hands = view("v_hands").add<game::v_hands>();
    wedge = view("v_wedge").add<game::v_wedge>();
    folder = view("v_briefingfolder").add<game::v_briefingfolder>();
  }
};

}  // namespace test
