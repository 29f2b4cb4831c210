// The blade and the fuel wedge in the range scene: the swing, the blow at
// the clip's event, the marks by tag and the differences of the wedge.
#include <gtest/gtest.h>

#include "host/audio/audio.h"
#include "tests/weapons/range_scene.h"
#include "weapons/v_melee.h"

namespace {
using test::RangeScene;

constexpr float kEye = 1.9313335f + 1.5f;

struct MeleeRange : ::testing::Test {
  RangeScene s;
  game::v_csk* blade = s.manager->csk.get();
  game::v_wedge* wedge = s.manager->Wedge.get();
  void SetUp() override {
    s.world.destroy_immediate(*s.world.find("Guard"));  // the bare target
    s.frames(1);
  }
  void draw(int slot) {
    s.manager->SwitchToWeapon(slot);
    s.frames(1);
  }
  host::SceneObject& box(const char* tag, int layer, float z = 1.6f) {
    auto& o = s.world.create_object(std::string("Box ") + tag);
    o.tag = tag;
    o.layer = layer;
    o.transform().set_position({0, kEye, z});
    o.add<host::BoxCollider>()->size = {2, 2, 0.4f};
    return o;
  }
  // Steps until the view's blow has happened (its clip's doRaycast event).
  template <class Done>
  int steps_until(Done done, int most = 60) {
    for (int i = 1; i <= most; ++i) {
      s.frames(1);
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(MeleeRange, ABladeSwingDamagesAGuardOnceAtTheBlow) {
  game::enemy_npc* npc = s.guard("guard_a", {0, 0, 2.2f});
  ASSERT_TRUE(npc);
  draw(0);
  s.frames(1);
  const int before = npc->npc_currentHealth;

  s.manager->FireWeapon();
  EXPECT_TRUE(blade->fireweapon);
  EXPECT_EQ(blade->getColliderToDamage(), "");  // no blow before the clip's event
  s.frames(3);
  EXPECT_EQ(npc->npc_currentHealth, before);

  std::string tag;
  int lost = 0;
  for (int i = 0; i < 40 && !lost; ++i) {
    s.frames(1);
    if (!blade->getColliderTagToDamage().empty()) tag = blade->getColliderTagToDamage();
    lost = before - npc->npc_currentHealth;
  }
  ASSERT_FALSE(tag.empty());
  EXPECT_EQ(lost, blade->getDamageDealt() * npc->getDamageMultiplierFromColliderTag(tag));
  // The blow asked for a spurt, which the guard's blood served on the bone.
  bool spurt = false;
  for (host::Transform* t : s.world.find_components<host::Transform>())
    spurt = spurt || t->object().name.rfind("blood_spurt_", 0) == 0;
  EXPECT_TRUE(spurt);
  EXPECT_FALSE(blade->NeedsBloodParticle());
  s.frames(40);
  EXPECT_EQ(before - npc->npc_currentHealth, lost);  // one blow per swing
  EXPECT_FALSE(blade->fireweapon);
  EXPECT_TRUE(blade->isidle);
}

TEST_F(MeleeRange, FiringAgainDuringASwingChangesNothing) {
  draw(0);
  blade->swingAudio->clip = host::AudioClip::make("swing", 1.0f);
  s.manager->FireWeapon();
  const bool picks[] = {blade->hitcenter1, blade->hitcenter2, blade->hitcenter3};
  s.frames(2);
  const float played = blade->swingAudio->playback_time();
  ASSERT_GT(played, 0);
  for (int i = 0; i < 5; ++i) s.manager->FireWeapon();
  EXPECT_EQ(blade->hitcenter1, picks[0]);
  EXPECT_EQ(blade->hitcenter2, picks[1]);
  EXPECT_EQ(blade->hitcenter3, picks[2]);
  s.frames(1);
  EXPECT_GT(blade->swingAudio->playback_time(), played);  // the sound was not restarted
}

// One blow of each view at a box in reach: the mark and the NPC record by
// the box's tag and layer.
TEST_F(MeleeRange, ABlowMarksBySurfaceTag) {
  struct Case {
    const char* tag;
    int layer;
    int blade_mark, wedge_mark;  // -1: no mark
    bool blade_npc, wedge_npc;
  };
  const Case cases[] = {
      {"metalwall", game::kWallLayer, 0, 0, false, false},
      {"metalcrate", 0, 0, 0, false, false},
      {"tilefloor", 0, 1, 1, false, false},
      {"drywallcieling", game::kWallLayer, 2, 2, false, false},
      {"glass", 0, 3, 3, false, false},
      {"Terrain", 0, 4, 4, false, false},
      {"Untagged", 0, -1, -1, false, false},
      {"Terrain", game::kMovableLayer, 4, -1, false, false},
      {"glass", game::kMovableLayer, 3, 3, false, false},
      {"metalwall", game::kMovableLayer, -1, -1, false, false},
      {"npc_enemy", 0, -1, -1, true, false},
      {"npc_head", 0, -1, -1, true, true},
  };
  for (const Case& c : cases) {
    for (int slot : {0, 6}) {
      SCOPED_TRACE(std::string(c.tag) + " layer " + std::to_string(c.layer) + " slot " + std::to_string(slot));
      game::MeleeView* view = slot == 0 ? static_cast<game::MeleeView*>(blade) : wedge;
      draw(slot);
      host::SceneObject& target = box(c.tag, c.layer);
      view->SetNeedsBulletHole(false);
      view->setIsOnMovable(false);
      view->setColliderToDamage("");
      s.frames(1);
      view->doRaycast();
      const int mark = slot == 0 ? c.blade_mark : c.wedge_mark;
      EXPECT_EQ(view->NeedsBulletHole(), mark >= 0);
      if (mark >= 0) {
        EXPECT_EQ(view->getBulletHoleType(), mark);
      }
      EXPECT_EQ(view->isOnMovable(), mark >= 0 && c.layer == game::kMovableLayer);
      EXPECT_EQ(view->getColliderToDamage() == target.name, slot == 0 ? c.blade_npc : c.wedge_npc);
      s.world.destroy_immediate(target);
    }
  }
}

}  // namespace
