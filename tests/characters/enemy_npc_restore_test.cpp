// Scene-start restore from the carried-over NPC lists and single entry, and
// start-up without the references a scene must give.
#include <gtest/gtest.h>

#include <limits>

#include "characters/enemy_npc.h"
#include "tests/characters/npc_scene.h"

namespace npc_test {
namespace {

// Across the floor: the agent puts the NPC onto the navigation surface.
void expect_near(host::Vec3 a, host::Vec3 b, float tolerance = 1e-3f) {
  // Both vectors are copies, so flattening them leaves the caller's values alone. The failure
  // message prints after this line and so shows 0 for both heights, whatever the real ones were.
  a.y = b.y = 0;
  EXPECT_LT(host::distance(a, b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                             << b.y << ", " << b.z << ")";
}

void add_entry(game::GameSettings& g, const std::string& name, host::Vec3 pos, host::Vec3 angles, int health,
               bool follow) {
  // One push onto every list keeps them parallel: index i in all six describes the same NPC. A
  // test that needs lists of unequal length has to shorten them after this call.
  g.restorenpctransforms.push_back(true);
  g.enemynpcnames.push_back(name);
  g.npcspos.push_back(pos);
  g.npcsangles.push_back(angles);
  g.npcshealth.push_back(health);
  g.hasnavpaths.push_back(follow);
}

TEST(EnemyNpcRestore, FromTheListsAndTheSingleEntry) {
  NpcScene s;
  add_entry(*s.record, "guard_a", {3, 0, 14}, {0, 90, 0}, 37, true);
  // No NPC in this scene has this name, so its flag must still be true at the end, while guard_a's
  // flag at index 0 goes to false.
  add_entry(*s.record, "nobody_here", {9, 0, 9}, {0, 0, 0}, 5, false);
  s.record->restorenpctransform = true;
  s.record->enemynpcname = "guard_b";
  s.record->npcpos = {-4, 0, 16};
  s.record->npcangles = {0, 270, 0};
  s.record->npchealth = 12;
  s.record->hasnavpath = true;

  auto quiet = [](game::enemy_npc& n) { n.ScanforPlayer = false; };
  game::enemy_npc* a = s.guard("guard_a", {0, 0, 10}, 180, quiet);
  game::enemy_npc* b = s.guard("guard_b", {5, 0, 10}, 180, quiet);
  game::enemy_npc* c = s.guard("guard_c", {-5, 0, 10}, 180, quiet);
  s.steps(1);

  expect_near(a->transform().position(), {3, 0, 14});
  EXPECT_NEAR(a->transform().euler_angles().y, 90, 0.01f);
  EXPECT_EQ(a->npc_currentHealth, 37);
  EXPECT_TRUE(a->shouldfollowpath);
  EXPECT_FALSE(a->HasNavPath());  // the path itself comes from the scene, not the save

  expect_near(b->transform().position(), {-4, 0, 16});
  EXPECT_NEAR(b->transform().euler_angles().y, 270, 0.01f);
  EXPECT_EQ(b->npc_currentHealth, 12);
  EXPECT_TRUE(b->shouldfollowpath);

  // guard_c is named neither in the lists nor in the single entry, so it must keep the place it
  // was created at and its health of 100.
  expect_near(c->transform().position(), {-5, 0, 10});
  EXPECT_EQ(c->npc_currentHealth, 100);

  // Applied entries are used up; the one that named no NPC waits.
  EXPECT_EQ(s.record->restorenpctransforms, (std::vector<bool>{false, true}));
  // The single entry has a flag of its own, apart from the list of flags, and it is cleared once
  // guard_b has taken the entry.
  EXPECT_FALSE(s.record->restorenpctransform);
}

TEST(EnemyNpcRestore, ListsOfUnequalLengthAreReadOnlyAsFarAsAllReach) {
  NpcScene s;
  add_entry(*s.record, "guard_a", {3, 0, 14}, {0, 90, 0}, 37, false);
  add_entry(*s.record, "guard_b", {-3, 0, 14}, {0, 90, 0}, 44, false);
  // Flags, names, positions and path marks keep two entries, health has one and angles none. The
  // shortest list sets how far reading goes, here 0, so not even the first entry is read and both
  // flags stay true.
  s.record->npcshealth.pop_back();  // the second entry lost its health
  s.record->npcsangles.clear();     // and every entry its angles

  game::enemy_npc* b = s.guard("guard_b", {5, 0, 10});
  s.steps(1);
  expect_near(b->transform().position(), {5, 0, 10});
  EXPECT_EQ(b->npc_currentHealth, 100);
  EXPECT_EQ(s.record->restorenpctransforms, (std::vector<bool>{true, true}));
  EXPECT_TRUE(s.world.log().contains(host::LogLevel::Warning, "differ in length"));
}

TEST(EnemyNpcRestore, PoseThatIsNotANumberIsNotApplied) {
  NpcScene s;
  // Only x is bad, yet the entry is refused as a whole: the valid health of 37 is not taken
  // either, and the flag stays set.
  add_entry(*s.record, "guard_a", {std::numeric_limits<float>::quiet_NaN(), 0, 14}, {0, 90, 0}, 37, true);
  game::enemy_npc* a = s.guard("guard_a", {0, 0, 10});
  s.steps(1);
  expect_near(a->transform().position(), {0, 0, 10});
  EXPECT_EQ(a->npc_currentHealth, 100);
  EXPECT_EQ(s.record->restorenpctransforms, (std::vector<bool>{true}));
  EXPECT_TRUE(s.world.log().contains(host::LogLevel::Warning, "not a number"));
}

TEST(EnemyNpcRestore, NothingWithoutTheSettingsReferenceOrAMatchingFlag) {
  NpcScene s;
  add_entry(*s.record, "guard_a", {3, 0, 14}, {0, 90, 0}, 37, true);
  add_entry(*s.record, "guard_b", {3, 0, 14}, {0, 90, 0}, 37, true);
  // The two guards miss out for different reasons: guard_a has a raised flag but no settings
  // reference, guard_b has the reference but a lowered flag. The flags must therefore end as they
  // began, {true, false}.
  s.record->restorenpctransforms[1] = false;
  game::enemy_npc* a = s.guard("guard_a", {0, 0, 10}, 180, [](game::enemy_npc& n) { n.GameSettings.reset(); });
  game::enemy_npc* b = s.guard("guard_b", {5, 0, 10});
  s.steps(1);
  EXPECT_EQ(a->npc_currentHealth, 100);
  EXPECT_EQ(b->npc_currentHealth, 100);
  EXPECT_EQ(s.record->restorenpctransforms, (std::vector<bool>{true, false}));
}

TEST(EnemyNpcStart, MissingRequiredReferencesAreReportedAndTheNpcStaysStill) {
  NpcScene s;
  game::enemy_npc* npc = s.guard("guard", {0, 0, 10}, 180, [](game::enemy_npc& n) { n.Target.reset(); });
  // The rifle names this NPC's collider and the head tag before the steps run, so health still at
  // 100 after 20 steps shows that an NPC without its Target takes no damage from them.
  s.rifle->setColliderToDamage("guard");
  s.rifle->setColliderTagToDamage("npc_head");
  s.steps(20);
  EXPECT_TRUE(s.world.log().contains(host::LogLevel::Error, "lacks Target"));
  EXPECT_EQ(npc->npc_currentHealth, 100);
  expect_near(npc->transform().position(), {0, 0, 10});
}

}  // namespace
}  // namespace npc_test
