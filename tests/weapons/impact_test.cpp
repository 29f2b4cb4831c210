// Shot impacts in the range scene: the holes its "Impacts" object places
// for the weapon in hand, and the blood a guard's NpcBlood spawns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/npc_blood.h"
#include "host/render/renderer.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/weapons/range_scene.h"
#include "weapons/bulletholes.h"

namespace {
using test::RangeScene;

std::vector<host::SceneObject*> objects_named(host::World& w, const std::string& prefix) {
  std::vector<host::SceneObject*> out;
  for (host::Transform* t : w.find_components<host::Transform>(true))
    if (t->object().name.rfind(prefix, 0) == 0) out.push_back(&t->object());
  return out;
}

struct ImpactRange : ::testing::Test {
  RangeScene s;
  void SetUp() override {
    s.look(0, 20);  // past the bare target, onto the drywall
    s.frames(2);
  }
};

TEST_F(ImpactRange, ARifleShotAtAWallLeavesOneHoleOfItsKindFacingOut) {
  s.manager->FireWeapon();
  const host::RaycastHit hit = s.rifle->getRayCastHitInfo();
  ASSERT_TRUE(hit.collider);
  s.frames(2);
  auto holes = objects_named(s.world, "hole_");
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(holes[0]->name.rfind("hole_drywall_", 0), 0u);
  EXPECT_LT(host::distance(holes[0]->transform().position(), hit.point), 1e-4f);
  EXPECT_LT(host::distance(holes[0]->transform().up(), {0, 0, -1}), 1e-4f);  // out of the wall, toward the shooter
  EXPECT_EQ(holes[0]->transform().parent(), nullptr);
  EXPECT_FALSE(s.rifle->NeedsBulletHole());
  s.frames(20);
  EXPECT_EQ(objects_named(s.world, "hole_").size(), 1u);  // served once
}

TEST_F(ImpactRange, ABlastLeavesOneHolePerPelletThatStruck) {
  s.manager->SwitchToWeapon(5);
  s.frames(1);
  s.manager->FireWeapon();
  int asked = 0;
  for (bool b : s.shotgun->BSNeedsBulletHole()) asked += b;
  ASSERT_EQ(asked, 6);
  s.frames(1);
  EXPECT_EQ(objects_named(s.world, "hole_drywall_").size(), 6u);
  for (bool b : s.shotgun->BSNeedsBulletHole()) EXPECT_FALSE(b);
}

// A mark on a movable object rides along with it.
TEST_F(ImpactRange, AHoleOnAMovableObjectIsItsChild) {
  auto& crate = s.world.create_object("Crate");
  crate.layer = game::kMovableLayer;
  crate.tag = "glass";
  crate.transform().set_position(s.rifle->targetpoint->position() * 0.2f + s.rifle->muzzle->position() * 0.8f);
  crate.add<host::BoxCollider>()->size = {1, 1, 1};
  s.frames(1);
  s.manager->FireWeapon();
  s.frames(1);
  auto holes = objects_named(s.world, "hole_glass_");
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(holes[0]->transform().parent(), &crate.transform());
  EXPECT_FALSE(s.rifle->isOnMovable());
}

TEST(GuardBlood, AShotAtAGuardLeavesAStainOnTheWallBehindAndASpurtOnTheBone) {
  RangeScene s;
  s.world.destroy_immediate(*s.world.find("Guard"));
  game::enemy_npc* npc = s.guard("guard_a", {0, 0, 6});
  ASSERT_TRUE(npc && npc->object().get<game::NpcBlood>());
  s.frames(2);

  s.manager->FireWeapon();
  ASSERT_EQ(s.rifle->getColliderToDamage(), "guard_a");
  const host::Vec3 wall_hit = s.rifle->getBloodRayCastHitInfo().point;
  const host::Collider* bone = s.rifle->getRayCastHitInfo().collider.get();
  s.frames(3);  // the guard applies the hit, the blood follows, the stain wraps
  auto stains = objects_named(s.world, "blood_stain_");
  ASSERT_EQ(stains.size(), 1u);
  EXPECT_LT(host::distance(stains[0]->transform().position(), wall_hit), 1e-3f);
  const auto mesh = stains[0]->get<host::MeshHolder>()->shared_mesh();
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->triangles().empty());  // wrapped onto the back wall
  for (host::Vec3 v : mesh->vertices()) EXPECT_NEAR(stains[0]->transform().transform_point(v).z, 11.75f, 0.02f);

  auto spurts = objects_named(s.world, "blood_spurt_");
  ASSERT_EQ(spurts.size(), 1u);
  EXPECT_EQ(spurts[0]->transform().parent(), &bone->transform());
  EXPECT_FALSE(s.rifle->NeedsBloodStain());
  EXPECT_FALSE(s.rifle->NeedsBloodParticle());
  s.frames(60);  // its particles die and it removes itself
  EXPECT_TRUE(objects_named(s.world, "blood_spurt_").empty());
  EXPECT_EQ(objects_named(s.world, "blood_stain_").size(), 1u);
}

}  // namespace

namespace {

// The first level after a short fight in the guard room: the guard shot in
// the head bleeds onto the far wall, a shot past it holes the far wall.
TEST(ShippedLevelImpacts, TheFightLeavesAStainAndAHoleOnTheGuardRoomsFarWall) {
  test::ShippedLevel level;
  ASSERT_TRUE(level.load("level_01"));
  level.world.run_frames(2, 0.02f);
  auto* rig = level.find<game::PlayerMovement>();
  auto* guard = level.find<game::enemy_npc>();
  ASSERT_TRUE(rig && guard);
  guard->ScanforPlayer = false;
  rig->transform().set_position({0, 1.9313335f, 28});
  auto look = [&](float pitch, float yaw) {
    level.world.input().head_rotation = host::Quat::euler(pitch, yaw, 0);
    level.world.run_frames(15, 0.02f);
  };
  look(0, 0);
  rig->weaponmanager->FireWeapon();
  level.world.run_frames(10, 0.02f);
  look(0, 12);
  rig->weaponmanager->FireWeapon();
  level.world.run_frames(10, 0.02f);

  auto stains = objects_named(level.world, "blood_stain_");
  ASSERT_EQ(stains.size(), 1u);
  EXPECT_FALSE(stains[0]->get<host::MeshHolder>()->shared_mesh()->triangles().empty());
  EXPECT_GT(stains[0]->transform().position().z, 45.0f);
  EXPECT_EQ(objects_named(level.world, "hole_drywall_").size(), 1u);
}

}  // namespace
