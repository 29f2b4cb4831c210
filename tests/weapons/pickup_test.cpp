// Weapon pickups from the shipped templates: taken by touch or click, the
// refusals, the hand-over to the rig, the single take, the clank, and the
// rifle a guard of the shipped level drops.
#include <gtest/gtest.h>

#include "characters/enemy_npc.h"
#include "host/audio/audio.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/weapons/range_scene.h"
#include "weapons/w_wedge.h"
#include "weapons/weapon_pickup.h"

namespace {
using test::RangeScene;

// A pickup from its template, lying where the player stands unless `at` is
// given.
game::WeaponPickup* drop(RangeScene& s, const char* name, host::Vec3 at) {
  auto t = s.store.load_as<host::Template>(std::string("templates/") + name + ".json");
  if (!t) {
    ADD_FAILURE() << t.error();
    return nullptr;
  }
  host::SceneObject& o = t.value()->instantiate(s.world, at, host::Quat{});
  o.get<host::Rigidbody>()->is_kinematic = true;  // lies still where it is put
  for (const auto& c : o.components())
    if (auto* p = dynamic_cast<game::WeaponPickup*>(c.get())) return p;
  ADD_FAILURE() << name << " has no pickup";
  return nullptr;
}

constexpr host::Vec3 kAtPlayer{0, 1, 0};
constexpr host::Vec3 kAway{0, 1, -20};

TEST(WeaponPickups, TakenOrRefusedByHeldWeaponAmmunitionAndHow) {
  struct Case {
    const char* pickup;
    int held;
    int rifle_clip;  // the rifle's magazine before (full: 30, spare full)
    bool by_click;
    bool taken;
    int slot_after, rifle_clip_after;
  };
  const Case cases[] = {
      {"w_m4", 2, 30, false, false, 2, 30},  // the rifle in hand, full: left lying
      {"w_m4", 2, 10, false, true, 2, 30},   // in hand, not full: taken, the magazine tops up
      {"w_m4", 1, 30, false, true, 1, 30},   // another gun in hand: taken whatever the rifle holds
      {"w_m4", 2, 10, true, false, 2, 10},   // a click on the weapon in hand does nothing
      {"w_m4", 1, 10, true, true, 1, 30},
      {"w_shotgun", 2, 30, false, true, 5, 30},  // not owned yet: drawn
      {"w_csk", 0, 30, false, true, 0, 30},      // the blade is never full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pickup) + " held " + std::to_string(c.held) + (c.by_click ? " click" : " touch"));
    RangeScene s;
    s.rig->hasSHOTGUN = false;
    s.frames(1);
    s.manager->SwitchToWeapon(c.held);
    s.rifle->setClipAmount(c.rifle_clip);
    game::WeaponPickup* p = drop(s, c.pickup, c.by_click ? kAway : kAtPlayer);
    ASSERT_TRUE(p);
    const std::string name = p->object().name;
    s.frames(2);
    if (c.by_click) {
      p->call("PickUpWeapon");
      s.frames(1);
    }
    EXPECT_EQ(s.world.find(name) == nullptr, c.taken);
    EXPECT_EQ(s.rig->active_weapon, c.slot_after);
    EXPECT_EQ(s.rifle->GetClipAmmoAmount(), c.rifle_clip_after);
    EXPECT_EQ(s.rifle->GetAmmoTotalAmount(), 60);
  }
}

TEST(WeaponPickups, TheWedgeWaitsForThePermission) {
  RangeScene s;
  s.frames(1);
  auto* wedge = static_cast<game::w_wedge*>(drop(s, "w_wedge", kAway));
  wedge->playercanhave = false;
  s.frames(1);
  wedge->PickUpWeapon();
  wedge->transform().set_position(kAtPlayer);
  s.frames(2);
  EXPECT_FALSE(s.rig->hasWedge);
  EXPECT_FALSE(wedge->taken());

  wedge->transform().set_position(kAway);
  s.frames(2);
  wedge->setPlayerCanPickup(true);
  wedge->transform().set_position(kAtPlayer);
  s.frames(2);
  EXPECT_TRUE(s.rig->hasWedge);
  EXPECT_EQ(s.rig->active_weapon, 6);
}

// Two colliders tagged "Player" reach the volume in the same step.
TEST(WeaponPickups, TwoContactsInOneStepTakeItOnce) {
  RangeScene s;
  auto& second = s.world.create_object("PlayerFeet", s.rig->transform());
  second.tag = "Player";
  second.transform().set_local_position({0, -1.5f, 0});
  second.add<host::BoxCollider>()->size = {1, 0.5f, 1};
  s.frames(1);
  s.manager->SwitchToWeapon(1);
  s.rifle->setClipAmount(0);
  game::WeaponPickup* p = drop(s, "w_m4", kAtPlayer);
  p->ammoclip = 10;
  s.frames(2);
  EXPECT_EQ(s.world.find("w_m4(Clone)"), nullptr);
  EXPECT_EQ(s.rifle->GetClipAmmoAmount(), 10);  // one hand-over, not two
}

TEST(WeaponPickups, APickupClanksOnlyWhileItMoves) {
  RangeScene s;
  s.frames(1);
  game::WeaponPickup* p = drop(s, "w_m4", {3, 0.3f, 5});
  p->metalclank.reset();  // taken from the object at start
  p->get<host::SoundSource>()->clip = host::AudioClip::make("clank", 0.5f);
  s.frames(2);
  ASSERT_TRUE(p->metalclank);
  EXPECT_FALSE(p->shouldplaysound);  // lying still since its first frame

  auto& crate = s.world.create_object("Crate");
  crate.transform().set_position({3, 2, 5});
  crate.add<host::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  crate.add<host::Rigidbody>();
  for (int i = 0; i < 60 && !p->metalclank->is_playing(); ++i) s.frames(1);
  EXPECT_FALSE(p->metalclank->is_playing());

  // Knocked about: it moves, and the next contact clanks.
  p->get<host::Rigidbody>()->is_kinematic = false;
  p->transform().set_position({3, 3, 5});
  crate.transform().set_position({3, 0.3f, 5});
  bool clanked = false;
  for (int i = 0; i < 100 && !clanked; ++i) {
    s.frames(1);
    clanked = p->metalclank->is_playing();
  }
  EXPECT_TRUE(clanked);
}

// The rifle's and the shotgun's bodies clank on every hit, the pickup's
// movement test aside: lying still, hit by a falling crate, the body clanks
// while the pickup stays silent. Hit again while the clank plays, the
// rifle's rings on and the shotgun's starts again.
TEST(WeaponPickups, TheRifleAndShotgunBodiesClankOnEveryHit) {
  struct Case {
    const char* pickup;
    bool restarts;
  };
  for (const Case& c : {Case{"w_m4", false}, Case{"w_shotgun", true}}) {
    SCOPED_TRACE(c.pickup);
    RangeScene s;
    s.frames(1);
    game::WeaponPickup* p = drop(s, c.pickup, {3, 0.3f, 5});
    ASSERT_TRUE(p);
    host::SceneObject* body = s.world.find(std::string(c.pickup) + "_body");
    ASSERT_TRUE(body);
    host::SoundSource* own = p->get<host::SoundSource>();
    host::SoundSource* clank = body->get<host::SoundSource>();
    ASSERT_TRUE(own && clank && own != clank);
    own->clip = host::AudioClip::make("clank", 0.5f);
    clank->clip = host::AudioClip::make("body clank", 3);
    s.frames(2);

    auto& crate = s.world.create_object("Crate");
    crate.transform().set_position({3, 1.5f, 5});
    crate.add<host::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    auto* fall = crate.add<host::Rigidbody>();
    for (int i = 0; i < 60 && !clank->is_playing(); ++i) s.frames(1);
    ASSERT_TRUE(clank->is_playing());
    EXPECT_FALSE(own->is_playing());

    // Lifted off and dropped again, the crate hits once more.
    s.frames(10);
    crate.transform().set_position({3, 1.5f, 5});
    fall->set_velocity({});
    bool restarted = false;
    float last = clank->playback_time();
    for (int i = 0; i < 60 && !restarted; ++i) {
      s.frames(1);
      restarted = clank->playback_time() < last;
      last = clank->playback_time();
    }
    EXPECT_TRUE(clank->is_playing());
    EXPECT_EQ(restarted, c.restarts);
  }
}

// The guard of the first level drops its rifle with what was left in its
// magazine; walking onto it gives that to the player.
TEST(WeaponPickups, TheShippedGuardsDroppedRifleCarriesItsAmmunition) {
  test::ShippedLevel level;
  ASSERT_TRUE(level.load("level_01"));
  level.world.run_frames(2, 0.02f);
  auto* guard = level.find<game::enemy_npc>();
  auto* rig = level.find<game::PlayerMovement>();
  ASSERT_TRUE(guard && rig);
  guard->clip_size = 17;
  guard->Death();
  level.world.run_frames(60, 0.02f);  // the rifle falls to the floor
  host::SceneObject* dropped = level.world.find("w_m4(Clone)");
  ASSERT_TRUE(dropped);
  auto* pickup = dropped->get<game::w_m4>();
  ASSERT_TRUE(pickup);
  EXPECT_EQ(pickup->ammoclip, 17);

  game::HitScanGun* rifle = rig->weaponmanager->gun(2);
  rifle->setClipAmount(5);
  const host::Vec3 at = dropped->transform().position();
  rig->transform().set_position({at.x, rig->transform().position().y, at.z});
  level.world.run_frames(3, 0.02f);
  EXPECT_EQ(level.world.find("w_m4(Clone)"), nullptr);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 22);
}

}  // namespace
