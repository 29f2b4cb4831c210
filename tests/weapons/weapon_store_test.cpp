// The weapon store: what the pilot seat stows and gives back, and the stash
// that a scene exit carries into the next level.
#include <gtest/gtest.h>

#include "game_flow/game_settings.h"
#include "game_flow/scene_load_trigger.h"
#include "host/io/files.h"
#include "tests/temp_folder.h"
#include "tests/weapons/range_scene.h"
#include "weapons/player_weapon_store_module.h"
#include "weapons/v_hands.h"

namespace {
using test::RangeScene;

game::PlayerWeaponStoreModule* add_store(RangeScene& s) {
  auto* m = s.world.create_object("WeaponStore").add<game::PlayerWeaponStoreModule>();
  m->playermovementscript.reset(s.rig);
  m->GameSettings.reset(s.world.find_component<game::Settings>());
  return m;
}

// Counts the test gives each gun before the store: magazine 10 + slot,
// spare 20 + slot.
void fill_guns(RangeScene& s) {
  for (int slot = 1; slot <= 5; ++slot) {
    s.manager->gun(slot)->setClipAmount(10 + slot);
    s.manager->gun(slot)->setCarryAmount(20 + slot);
  }
}
void expect_guns(RangeScene& s, int except = -1) {
  for (int slot = 1; slot <= 5; ++slot) {
    if (slot == except) continue;
    SCOPED_TRACE(slot);
    EXPECT_EQ(s.manager->gun(slot)->GetClipAmmoAmount(), 10 + slot);
    EXPECT_EQ(s.manager->gun(slot)->GetAmmoTotalAmount(), 20 + slot);
  }
}

TEST(WeaponStore, StoreThenRestoreGivesBackTheGunsTheirCountsAndTheSlotInHand) {
  for (int in_hand : {4, -1, 6}) {
    SCOPED_TRACE(in_hand);
    RangeScene s;
    s.rig->hasCsk = s.rig->hasWedge = true;
    s.rig->hasRZ4 = false;
    s.frames(1);
    auto* store = add_store(s);
    s.frames(1);
    s.manager->SwitchToWeapon(in_hand);
    s.frames(1);  // every view drawn once has started
    fill_guns(s);

    store->StorePlayerWeapons();
    EXPECT_EQ(s.rig->active_weapon, -1);
    EXPECT_TRUE(s.manager->VHANDS->object().active_self());
    EXPECT_FALSE(s.rig->switchweapbutton->active_self());
    EXPECT_TRUE(s.rig->hasMAC10);  // a store changes no ownership

    // Seated: the counts change, the RZ4 (not owned) among them.
    for (int slot = 1; slot <= 5; ++slot) s.manager->gun(slot)->setClipAmount(0);
    s.frames(5);
    store->RestorePlayerWeapons();
    s.frames(1);
    EXPECT_EQ(s.rig->active_weapon, in_hand);
    EXPECT_FALSE(s.rig->isUnarmed);
    EXPECT_TRUE(s.rig->switchweapbutton->active_self());
    EXPECT_TRUE(s.rig->hasCsk && s.rig->hasWedge && s.rig->hasM4 && s.rig->hasMAC10);
    EXPECT_FALSE(s.rig->hasRZ4);
    expect_guns(s, 3);
    EXPECT_EQ(s.rz4->GetClipAmmoAmount(), 0);  // not owned: its view keeps what it had
  }
}

TEST(WeaponStore, AStashCapturedAtASceneExitComesBackInTheNextLevel) {
  test::TempFolder dir("weapon_store_");
  host::Files previous = host::set_files(host::Files(dir.path() / "persistent", dir.path() / "data"));

  std::shared_ptr<game::GameSettings> record;
  {
    RangeScene first;
    first.frames(1);
    auto* store = add_store(first);
    auto* exit = first.world.find("ExitToArrival")->get<game::SceneLoadTrigger>();
    exit->playerweapstoremoduletorestore.reset(store);
    first.frames(1);
    first.manager->SwitchToWeapon(5);
    first.frames(1);
    fill_guns(first);
    store->StorePlayerWeapons();
    exit->TimedTriggerStart(nullptr);
    first.frames(2);
    record = first.world.find_component<game::Settings>()->_settings;
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->restoreplayerweaponstoremodule);
    EXPECT_EQ(record->playerweaponstoremodulename, "WeaponStore");
    EXPECT_EQ(record->PWSM_SHOTGUN_ammo_clip, 15);
    EXPECT_EQ(record->PWSM_activeweap, 5);
  }

  RangeScene next;
  next.world.find_component<game::Settings>()->_settings = record;  // carried over the scene change
  next.rig->hasSHOTGUN = next.rig->hasPistol = false;
  next.frames(1);
  auto* store = add_store(next);
  auto* other = next.world.create_object("OtherStore").add<game::PlayerWeaponStoreModule>();
  other->GameSettings.reset(store->GameSettings.get());
  next.frames(1);
  EXPECT_EQ(store->SHOTGUN_ammo_carrysize, 25);
  EXPECT_FALSE(other->hasSHOTGUN);  // another name takes nothing
  EXPECT_TRUE(record->restoreplayerweaponstoremodule);  // left set for later scenes
  EXPECT_FALSE(next.rig->hasSHOTGUN);  // nothing is given before the restore

  store->RestorePlayerWeapons();
  next.frames(1);
  EXPECT_TRUE(next.rig->hasSHOTGUN && next.rig->hasPistol);
  EXPECT_EQ(next.rig->active_weapon, 5);
  expect_guns(next);
  host::set_files(previous);
}

}  // namespace
