#include <gtest/gtest.h>

#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "tests/game_flow/shipped_level.h"
#include "weapons/weapon_manager.h"

namespace {

struct InHand {
  int slot;
  const char* view;
};

// The slot drawn and the view object that shows it.
constexpr InHand kInHand[] = {{0, "v_csk"},    {1, "v_pistol"}, {2, "v_ar15"},  {3, "v_rz4"},
                              {4, "v_mac10"},  {5, "v_shotgun"}, {6, "v_wedge"}, {7, "v_briefingfolder"},
                              {-1, "v_hands"}};

// Death with each weapon in hand, in each shipped level: the display found
// all nine views when it woke, so the eight weapons are hidden and stopped,
// and only the bare hands stay.
TEST(ShippedLevels, DeathHidesAndStopsTheViewInHand) {
  for (const char* level : {"level_01", "level_02"}) {
    for (InHand c : kInHand) {
      SCOPED_TRACE(std::string(level) + " " + c.view);
      test::ShippedLevel s;
      ASSERT_TRUE(s.load(level));
      s.world.run_frames(2, 1.0f / 60);
      auto* health = s.find<game::player_health>();
      auto* manager = s.find<game::weapon_manager>();
      ASSERT_TRUE(health && manager);
      for (host::Component* v : {health->cskweaponanim.get(), health->pistolweaponanim.get(),
                                 health->m4weaponanim.get(), health->rz4weaponanim.get(),
                                 health->mac10weaponanim.get(), health->shotgunweaponanim.get(),
                                 health->playerhands.get(), health->wedgeweapanim.get(),
                                 health->briefingfolderanim.get()})
        EXPECT_TRUE(v);

      manager->SwitchToWeapon(c.slot);
      s.world.run_frames(1, 1.0f / 60);
      host::SceneObject* view = s.world.find(c.view, true);
      ASSERT_TRUE(view);
      ASSERT_TRUE(view->active_self());
      int shown = 0;
      for (InHand other : kInHand) shown += s.world.find(other.view, true)->active_self();
      EXPECT_EQ(shown, 1);  // the manager shows only the one in hand

      health->TakeDamage(1000);
      s.world.run_frames(2, 1.0f / 60);
      EXPECT_TRUE(health->isDead);
      const bool hands = c.slot == -1;
      EXPECT_EQ(view->active_self(), hands);
      EXPECT_EQ(view->components().back()->enabled(), hands);
      EXPECT_FALSE(health->playerMovement->enabled());
    }
  }
}

}  // namespace

namespace {

// The first level's objective chain: shown at the start, line 1 completed at
// the exit, and the second level opening with that state carried over.
TEST(ShippedLevels, TheObjectivesCarryFromTheFirstLevelIntoTheSecond) {
  test::ShippedLevel s;
  ASSERT_TRUE(s.load("level_01"));
  s.world.run_frames(3, 1.0f / 60);
  auto* hud = s.find<game::player_health>();
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->Objective1->text, "Get past the guard");
  EXPECT_EQ(hud->Objective2->text, "Reach the storage rooms");
  EXPECT_EQ(hud->Objective1->color, hud->objectivePendingTxtColour);

  // Straight onto the exit pad.
  auto* rig = s.find<game::PlayerMovement>();
  rig->transform().set_position({8, rig->transform().position().y, 28});
  for (int i = 0; i < 600 && s.scenes->active_scene_name() != "level_02"; ++i) s.world.run_frames(1, 1.0f / 60);
  ASSERT_EQ(s.scenes->active_scene_name(), "level_02");
  s.world.run_frames(2, 1.0f / 60);
  game::player_health* next = nullptr;
  for (auto* p : s.world.find_components<game::player_health>())
    if (p->object().scene()->name == "level_02") next = p;
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->Objective1Complete);
  EXPECT_EQ(next->Objective1->text, "Get past the guard");
  EXPECT_EQ(next->Objective1->color.g, 1);  // completed: green, fading from where it was
  EXPECT_EQ(next->Objective2->text, "Reach the storage rooms");
  EXPECT_EQ(next->Objective2->color, next->objectivePendingTxtColour);
}

}  // namespace
