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
