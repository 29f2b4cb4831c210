/*
 * Checks the plain trigger volume, the one-shot Trigger_Once, the logging TriggerEvent and the
 * registered type of AllEventsTrigger. Volumes and bodies come from the shared scene fixture, and
 * a contact takes effect in the step after a body is moved. Disarming a volume switches its own
 * colliders off and Enable switches them on again; Trigger_Once disarms itself when it fires, so
 * it needs an Enable before it can fire again. The last test needs no world and reads a probe
 * object through the type registry.
 */
#include <gtest/gtest.h>

#include "game_flow/scene_trigger.h"
#include "game_flow/trigger.h"
#include "game_flow/trigger_event.h"
#include "game_flow/trigger_once.h"
#include "host/render/renderer.h"
#include "tests/world/scene_fixture.h"

namespace {
using namespace game;
using host::Vec3;
using scene_fixture::kAway;

using TriggerTest = scene_fixture::SceneFixture;

TEST_F(TriggerTest, StartDisabledDisarmsTheVolumesOwnCollidersAndEnableArmsThemAgain) {
  host::SceneObject& v = volume("Volume");
  v.add<host::MeshCollider>();
  auto* t = v.add<trigger>();
  // Set before the first step, because that is when the component starts and acts on it.
  t->startdisabled = true;
  step();
  EXPECT_TRUE(t->isdisabled);
  EXPECT_FALSE(t->armed());
  EXPECT_FALSE(v.get<host::BoxCollider>()->enabled());
  EXPECT_FALSE(v.get<host::MeshCollider>()->enabled());

  t->Enable();
  EXPECT_FALSE(t->isdisabled);
  EXPECT_TRUE(t->armed());
  EXPECT_TRUE(v.get<host::BoxCollider>()->enabled());
  EXPECT_TRUE(v.get<host::MeshCollider>()->enabled());
}

TEST_F(TriggerTest, WithoutCollidersDisableStillMarksTheVolumeAndEnableLeavesTheMark) {
  auto* t = object("Bare volume").add<trigger>();
  t->startdisabled = true;
  step();
  EXPECT_TRUE(t->isdisabled);
  // Disarming sets the mark whether or not there is a collider, but Enable takes it back only
  // where it has one to switch on, so here the mark stays.
  t->Enable();
  EXPECT_TRUE(t->isdisabled);
}

TEST_F(TriggerTest, ShowAndHideSwitchTheVolumesOwnRenderers) {
  host::SceneObject& v = object("Marker");
  auto* mesh = v.add<host::MeshRenderer>();
  auto* skinned = v.add<host::SkinnedMeshRenderer>();
  auto* t = v.add<trigger>();
  auto* bare = object("Bare").add<trigger>();
  step();
  t->Hide();
  EXPECT_FALSE(mesh->enabled());
  EXPECT_FALSE(skinned->enabled());
  t->Show();
  EXPECT_TRUE(mesh->enabled());
  EXPECT_TRUE(skinned->enabled());
  bare->Hide();  // nothing to switch
  bare->Show();
}

// ---- Trigger_Once ----

struct TriggerOnceTest : TriggerTest {
  Trigger_Once* once = nullptr;
  SceneTrigger* event1 = nullptr;
  SceneTrigger* event2 = nullptr;

  void SetUp() override {
    host::SceneObject& v = volume("Once volume");
    once = v.add<Trigger_Once>();
    event1 = object("Event 1").add<SceneTrigger>();
    event2 = object("Event 2").add<SceneTrigger>();
    host::SceneObject& plain = object("Not an event");
    // The unset entry and the object without a SceneTrigger lie between the two events, so event 2
    // fires only if the volume steps over both and goes on.
    once->GameObjectsToTrigger = {host::Ref<host::SceneObject>(&event1->object()), host::Ref<host::SceneObject>(),
                                  host::Ref<host::SceneObject>(&plain),
                                  host::Ref<host::SceneObject>(&event2->object())};
  }
};

TEST_F(TriggerOnceTest, ThePlayerFiresEachEventOnceWithTheVolumeAsTheCauseAndDisarmsIt) {
  // With all three contact events switched on, a second firing from the stay or the exit would
  // show in the counts; the disarming at entry is what keeps them at 1.
  once->onTriggerEnter = once->onTriggerStay = once->onTriggerExit = true;
  once->playerCanTrigger = once->npcCanTrigger = true;
  host::SceneObject& player = mover("Player", "Player");
  step();
  move(player, {});
  step();
  for (SceneTrigger* e : {event1, event2}) {
    EXPECT_EQ(e->fired_count(), 1);
    EXPECT_EQ(e->last_cause(), &once->object());
  }
  EXPECT_TRUE(once->isdisabled);

  step(5);  // staying, then leaving, fires nothing more
  move(player, kAway);
  step(2);
  EXPECT_EQ(event1->fired_count(), 1);
  EXPECT_EQ(event2->fired_count(), 1);

  // Armed again, it fires at the next accepted contact.
  once->Enable();
  move(player, {});
  step();
  EXPECT_EQ(event1->fired_count(), 2);
  EXPECT_TRUE(once->isdisabled);
}

TEST_F(TriggerOnceTest, WhoMaySetItOff) {
  struct Case {
    const char* tag;
    bool player_can, npc_can, fires;
  };
  // An untagged body fires nothing even with both switches on. The npc_scientist row has the NPC
  // switch off, so it shows that the player switch does not cover that tag, not that the tag is
  // never accepted.
  const Case cases[] = {
      {"Player", true, false, true},       {"Player", false, true, false},     {"npc_enemy", false, true, true},
      {"npc_upperbody", false, true, true}, {"npc_scientist", true, false, false}, {"Untagged", true, true, false},
  };
  once->onTriggerEnter = true;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    once->playerCanTrigger = c.player_can;
    once->npcCanTrigger = c.npc_can;
    // A row that fired has left the volume disarmed. The event's count also runs on from row to
    // row, so each row compares it with the value before.
    once->Enable();
    int before = event1->fired_count();
    // Made right at the volume, so the contact comes with the next step and no move is needed.
    host::SceneObject& m = mover("Mover " + std::to_string(n++), c.tag, {});
    step();
    EXPECT_EQ(event1->fired_count() - before, c.fires ? 1 : 0);
    EXPECT_EQ(once->isdisabled, c.fires);
    // Left in place, this body would touch the volume again in the next row, beside that row's
    // own.
    world.destroy(m);
    step();
  }
}

TEST_F(TriggerOnceTest, OnlyTheSwitchedEventsAct) {
  once->onTriggerExit = true;
  once->playerCanTrigger = true;
  once->startdisabled = false;
  host::SceneObject& player = mover("Player", "Player");
  step();
  move(player, {});
  // The entry and two steps of stay go unanswered, and they do not use up the single firing that
  // the exit then gets.
  step(3);
  EXPECT_EQ(event1->fired_count(), 0);
  move(player, kAway);
  step();
  EXPECT_EQ(event1->fired_count(), 1);
}

TEST_F(TriggerOnceTest, ADisarmedStartFiresNothingUntilArmed) {
  once->onTriggerEnter = true;
  once->playerCanTrigger = true;
  once->startdisabled = true;
  host::SceneObject& player = mover("Player", "Player", {});
  step(3);
  EXPECT_EQ(event1->fired_count(), 0);
  once->Enable();
  // The body has stood inside since it was made; once the volume is armed, its contact counts as
  // an entry although nothing moved.
  step();
  EXPECT_EQ(event1->fired_count(), 1);
  (void)player;
}

// ---- TriggerEvent ----

TEST_F(TriggerTest, TriggerEventLogsItsContactsByTheOtherObjectsName) {
  host::SceneObject& v = volume("Probe");
  auto* probe = v.add<TriggerEvent>();
  host::SceneObject& crate = mover("Crate", "Untagged");
  step();
  move(crate, {});
  step();
  EXPECT_TRUE(probe->isTriggered);
  EXPECT_TRUE(world.log().contains("Crate entered trigger"));
  // The entry took the step before; in this one the crate is already inside, which is logged with
  // a different message.
  step();
  EXPECT_TRUE(world.log().contains("Crate is within trigger"));
  move(crate, kAway);
  step();
  EXPECT_FALSE(probe->isTriggered);
  EXPECT_TRUE(world.log().contains("Crate exited trigger"));
}

}  // namespace

namespace {

TEST(AllEventsTriggerType, KeepsItsFourEventListsUnderTheNestedTypesName) {
  const host::TypeInfo* event = host::TypeRegistry::instance().find("AllEventsTrigger/TriggerEvent");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->kind, host::TypeKind::Record);
  const host::TypeInfo* type = host::TypeRegistry::instance().find("AllEventsTrigger");
  ASSERT_NE(type, nullptr);
  game::AllEventsTrigger probe;
  // Only Onevent gets a listener. The other three lists stay empty and must still be read as
  // present, not as null.
  probe.Onevent.listeners.emplace_back().op = "Open";
  for (const char* f : {"Ondisable", "Onenable", "Onstart", "Onevent"}) {
    SCOPED_TRACE(f);
    const host::FieldInfo* field = type->find_field(f);
    ASSERT_NE(field, nullptr);
    // The cast picks the base type through which a field reads its value from an object.
    EXPECT_FALSE(field->get(static_cast<const host::ObjectBase*>(&probe)).is_null());
  }
}

}  // namespace
