// Explosions in a level with the player rig and guards from the shipped
// template: the side-wall search and the shelter it gives, the blast on
// guards, the player and other bodies, the barrel's blade-tip damage and its
// contact sphere, and two blasts in one step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/characters/npc_scene.h"
#include "tests/log_count.h"
#include "tests/world/debris_template.h"
#include "world/blast.h"
#include "world/explosive_physics_obj.h"
#include "world/physics_breakable.h"
#include "world/physics_exploding_breakable.h"

namespace {
using namespace game;

// The room used by the shelter tests: the canister stands at its middle.
constexpr host::Vec3 kRoom{0, 0.25f, 20};

struct Explosions : ::testing::Test, npc_test::NpcScene {
  host::SceneObject& object(const std::string& name, host::Vec3 at) {
    host::SceneObject& o = world.create_object(name);
    o.transform().set_position(at);
    return o;
  }
  host::SpatialAudioSource* sound(host::SceneObject& on, const std::string& clip) {
    host::SceneObject& o = world.create_object(on.name + " " + clip, on.transform());
    auto* s = o.add<host::SpatialAudioSource>();
    s->clip = host::AudioClip::make(clip, 1);
    return s;
  }
  // A kinematic 0.5 box with its clank.
  host::SceneObject& prop(const std::string& name, host::Vec3 at) {
    host::SceneObject& o = object(name, at);
    auto* rb = o.add<host::Rigidbody>();
    rb->is_kinematic = true;
    rb->use_gravity = false;
    o.add<host::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    o.add<host::SpatialAudioSource>()->clip = host::AudioClip::make("clank", 1);
    return o;
  }
  physics_exploding_breakable* canister(const std::string& name, host::Vec3 at, int damage = 400) {
    host::SceneObject& o = prop(name, at);
    auto* c = o.add<physics_exploding_breakable>();
    c->GAMEOBJECTACTIVEANDON = true;
    c->explodable = true;
    c->explosion_damage = damage;
    c->breaksounds.emplace_back(sound(o, "shatter"));
    c->explodesound.reset(sound(o, "boom"));
    c->playerhealthscript.reset(health);
    return c;
  }
  ExplosivePhysicsObj* barrel(const std::string& name, host::Vec3 at, int damage = 400) {
    host::SceneObject& o = prop(name, at);
    auto* b = o.add<ExplosivePhysicsObj>();
    b->GAMEOBJECTACTIVEANDON = true;
    b->explosion_damage = damage;
    b->explodesound.reset(sound(o, "boom"));
    b->playerhealthscript.reset(health);
    return b;
  }
  physics_breakable* crate(const std::string& name, host::Vec3 at, std::shared_ptr<host::Template> gib) {
    host::SceneObject& o = prop(name, at);
    auto* b = o.add<physics_breakable>();
    b->GAMEOBJECTACTIVEANDON = true;
    b->GibPrefab1 = b->GibPrefab2 = std::move(gib);
    b->breaksounds.emplace_back(sound(o, "shatter"));
    return b;
  }
  // A wall of the room around kRoom, on the wall layer; a slab of a hollow
  // room has its object on the room's origin and its box off it.
  void wall(const std::string& name, host::Vec3 offset, host::Vec3 size, int layer = 8, bool slab_of_room = false) {
    host::SceneObject& w = slab(name.c_str(), kRoom + (slab_of_room ? host::Vec3{} : offset), size, layer);
    w.name = name;
    if (slab_of_room) w.get<host::BoxCollider>()->center = offset;
  }
  void room() {
    wall("left(Clone)_7", {-6, 0, 0}, {0.5f, 6, 20});
    wall("left(Clone)_7_SubMesh_1", {-5, 0, 1}, {0.5f, 6, 2});  // a carved piece, nearer
    wall("right(Clone)_8", {6, 0, 0}, {0.5f, 6, 20}, 8, true);
    wall("front(Clone)_9", {0, 0, 10}, {12, 6, 0.5f});
    wall("left(Clone)_decoy", {-1.5f, 0, -2}, {0.5f, 0.5f, 0.5f}, 0);  // not on the wall layer
    world.service<host::Physics>().sync_transforms();
  }
  // Facing away from the player, so that none of them shoots.
  enemy_npc* guard(const std::string& name, host::Vec3 at, const char* templ = "templates/guard.json") {
    return NpcScene::guard(name, at, 0, {}, templ);
  }
  static host::Vec3 floor_at(host::Vec3 p) { return {p.x, 0, p.z}; }
  // Breaks the canister by damage and lets its frame run.
  void set_off(physics_exploding_breakable* c) {
    world.send(c->object(), "TakeDamage", c->prop_health);
    steps(1);
  }
  static int blast(int base, float d) { return static_cast<int>(2.0f * base / d); }
};

// The nearest wall of each side is found by name on the wall layer (a carved
// piece counts); a guard farther than it is sheltered, whatever the order of
// the guards, and a guard inside is thrown and takes the blast.
TEST_F(Explosions, AGuardInTheOpenIsThrownAndOneBehindAWallIsSpared) {
  room();
  enemy_npc* behind = guard("Behind", floor_at(kRoom) + host::Vec3{9, 0, 0});  // past the right wall
  enemy_npc* open = guard("Open", floor_at(kRoom) + host::Vec3{-3, 0, 0});
  host::Ref<physics_exploding_breakable> c(canister("Canister", kRoom));
  c->forceMode = host::ForceMode::Impulse;
  steps(2);
  const host::Vec3 open_at = open->transform().position();
  set_off(c);

  EXPECT_TRUE(world.log().contains("leftwall: left(Clone)_7_SubMesh_1"));
  EXPECT_TRUE(world.log().contains("rightwall: right(Clone)_8"));
  EXPECT_TRUE(world.log().contains("frontwall: front(Clone)_9"));
  EXPECT_FALSE(world.log().contains("backwall: "));
  EXPECT_EQ(c->walls[kBackWall].get(), nullptr);

  const float d_open = host::distance(c->transform().position(), open_at);
  EXPECT_EQ(open->npc_currentHealth, 100 - blast(400, d_open));
  EXPECT_TRUE(open->diedfromexplosiveforce);
  EXPECT_FALSE(open->navagent->enabled());
  EXPECT_FALSE(open->npcRigidBody->is_kinematic);
  steps(5);
  EXPECT_LT(open->transform().position().x, open_at.x - 0.05f);  // thrown away from the blast

  EXPECT_EQ(behind->npc_currentHealth, 100);
  EXPECT_FALSE(behind->diedfromexplosiveforce);
  EXPECT_TRUE(behind->navagent->enabled());
  EXPECT_TRUE(behind->npcRigidBody->is_kinematic);
  EXPECT_FALSE(c);  // gone the frame after the blast
}

// With the general blast on, a sheltered guard is still hit (and frozen in
// its turn) unless its tag is excluded; other bodies are damaged too.
TEST_F(Explosions, TheGeneralBlastReachesShelteredGuardsUnlessTheirTagIsExcluded) {
  struct Case {
    bool general;
    std::vector<std::string> excluded;
    bool guard_hit, crate_breaks;
  };
  const Case cases[] = {
      {false, {}, false, false},
      {true, {}, true, true},
      {true, {"npc_enemy"}, false, true},
  };
  room();
  auto gib = test::debris_template(world);
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << n);
    const std::string tag = std::to_string(n++);
    enemy_npc* behind = guard("Behind " + tag, floor_at(kRoom) + host::Vec3{9, 0, 0});
    crate("Crate " + tag, kRoom + host::Vec3{0, 0, 3}, gib);
    physics_exploding_breakable* c = canister("Canister " + tag, kRoom);
    c->damageotherphysicsobjects = k.general;
    c->tagstoexclude = k.excluded;
    steps(2);
    const float d = host::distance(c->transform().position(), behind->transform().position());
    set_off(c);
    EXPECT_EQ(behind->npc_currentHealth, k.guard_hit ? 100 - blast(400, d) : 100);
    EXPECT_EQ(behind->navagent->enabled(), !k.guard_hit);
    EXPECT_EQ(behind->npcRigidBody->constraints & host::FreezeRotation, k.guard_hit ? host::FreezeRotation : 0);
    steps(2);
    EXPECT_EQ(world.find("Crate " + tag) == nullptr, k.crate_breaks);
    for (host::SceneObject* o : {world.find("Behind " + tag), world.find("Crate " + tag)})
      if (o) world.destroy(*o);
    for (host::SceneObject* o : world.find_all_with_tag("Debris")) world.destroy(*o);
    steps(1);
  }
}

// The player is hurt by distance, walls or not; at distance 0 the blast is
// unbounded and kills without overflowing the health.
TEST_F(Explosions, ThePlayerIsHurtByDistance) {
  struct Case {
    float distance;
    bool behind_wall;
    int health_after;
  };
  const Case cases[] = {{2, false, 60}, {4, false, 80}, {8, false, 90}, {8, true, 90}, {0, false, 100 - 2147483647}};
  const host::Vec3 eye = player->transform().position();
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "distance " << k.distance);
    const std::string tag = std::to_string(n++);
    health->currentHealth = 100;
    if (k.behind_wall) {
      host::SceneObject& w = slab(("right(Clone)_" + tag).c_str(), eye + host::Vec3{0, 0, 4}, {4, 4, 0.5f}, 8);
      w.name = "right(Clone)_" + tag;
    }
    physics_exploding_breakable* c = canister("Canister " + tag, eye + host::Vec3{0, 0, k.distance}, 40);
    steps(1);
    set_off(c);
    EXPECT_EQ(health->currentHealth, k.health_after);
    steps(1);
  }
  EXPECT_TRUE(health->isDead);
}

// Two barrels and a canister go off in the same frame beside two crates and
// a guard: every blast reaches the guard once (not once a bone), each crate
// breaks into one debris, and each explosive is gone once.
TEST_F(Explosions, TwoExplosionsInOneStepDestroyEachThingOnce) {
  auto gib = test::debris_template(world);
  const host::Vec3 at{0, 0.25f, 20};
  ExplosivePhysicsObj* a = barrel("Barrel A", at + host::Vec3{-1, 0, 0});
  ExplosivePhysicsObj* b = barrel("Barrel B", at + host::Vec3{1, 0, 0});
  physics_exploding_breakable* c = canister("Canister", at + host::Vec3{0, 0, 2}, 20);
  c->damageotherphysicsobjects = true;
  crate("Crate 1", at + host::Vec3{0, 0, -2}, gib);
  crate("Crate 2", at + host::Vec3{0, 0, 4}, gib);
  enemy_npc* g = guard("Guard", floor_at(at) + host::Vec3{0, 0, 8});
  steps(2);
  const host::Vec3 gp = g->transform().position();
  const size_t errors_before = test::errors(world.log());
  const int expected = 100 - blast(400, host::distance(a->transform().position(), gp)) -
                       blast(400, host::distance(b->transform().position(), gp)) -
                       2 * blast(20, host::distance(c->transform().position(), gp));
  for (host::Component* e : std::vector<host::Component*>{a, b}) world.send(e->object(), "TakeDamage", 20);
  world.send(c->object(), "TakeDamage", 5);
  steps(1);
  EXPECT_FALSE(a->alive);
  EXPECT_FALSE(b->alive);
  EXPECT_FALSE(c->alive);
  EXPECT_EQ(g->npc_currentHealth, expected);
  steps(3);
  for (const char* name : {"Barrel A", "Barrel B", "Canister", "Crate 1", "Crate 2"})
    EXPECT_EQ(world.find(name), nullptr) << name;
  EXPECT_EQ(world.find_all_with_tag("Debris").size(), 2u);
  EXPECT_EQ(test::errors(world.log()), errors_before);
}

// A barrel writes the blast into guards (a survivor is not marked as killed
// by it), spares scientists' health while pushing them, and hurts the player.
TEST_F(Explosions, ABarrelHurtsGuardsAndThePlayerAndPushesScientists) {
  const host::Vec3 at{0, 0.25f, 10};
  enemy_npc* near = guard("Near", floor_at(at) + host::Vec3{4, 0, 0});
  enemy_npc* far = guard("Far", floor_at(at) + host::Vec3{-16, 0, 0});
  enemy_npc* sci = guard("Scientist", floor_at(at) + host::Vec3{0, 0, 4}, "templates/scientist.json");
  ExplosivePhysicsObj* b = barrel("Barrel", at);
  b->explosion_force = 20000;
  steps(2);
  sci->get<host::Rigidbody>()->is_kinematic = false;  // handed to physics, as a dead body is
  const float dp = host::distance(at, player->transform().position());
  const float dn = host::distance(at, near->transform().position());
  const float df = host::distance(at, far->transform().position());
  world.send(b->object(), "TakeDamage", 20);
  steps(1);
  EXPECT_EQ(near->npc_currentHealth, 100 - blast(400, dn));
  EXPECT_TRUE(near->diedfromexplosiveforce);
  EXPECT_EQ(far->npc_currentHealth, 100 - blast(400, df));
  EXPECT_FALSE(far->diedfromexplosiveforce);
  EXPECT_EQ(sci->npc_currentHealth, 100);
  EXPECT_EQ(health->currentHealth, 100 - blast(400, dp));
  steps(2);
  EXPECT_GT(sci->get<host::Rigidbody>()->velocity().length(), 0.1f);
}

// The blade's tip takes 5 a hit: the fourth hit sets the barrel off in its
// next active frame.
TEST_F(Explosions, ABarrelHitByTheBladeTipFourTimesExplodes) {
  slab("Pad", {0, -0.4f, 12}, {4, 0.2f, 4});
  host::Ref<ExplosivePhysicsObj> b(barrel("Barrel", {0, 0.25f, 12}, 1));
  auto* rb = b->get<host::Rigidbody>();
  rb->is_kinematic = false;
  rb->use_gravity = true;
  host::SceneObject& tip = object("Tip", {3, 0.25f, 12});
  tip.tag = "csk_tip";
  auto* tb = tip.add<host::Rigidbody>();
  tb->is_kinematic = true;
  tb->use_gravity = false;
  tip.add<host::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  steps(20);
  for (int hit = 1; hit <= 4; ++hit) {
    SCOPED_TRACE(::testing::Message() << "hit " << hit);
    const host::Vec3 p = b->transform().position();
    tip.transform().set_position(p + host::Vec3{0.3f, 0, 0});
    steps(1);
    tip.transform().set_position(p + host::Vec3{3, 0, 0});
    if (hit < 4) {
      steps(3);
      EXPECT_EQ(b->prop_currenthealth, 20 - 5 * hit);
      EXPECT_TRUE(b->alive);
    }
  }
  steps(2);
  EXPECT_FALSE(b);
}

// The contact sphere hurts the first player or guard touching it by its
// distance, then goes off.
TEST_F(Explosions, TheContactSphereHurtsTheFirstToTouchItOnce) {
  const host::Vec3 at{0, test::kStandHeight, 10};
  ExplosivePhysicsObj* b = barrel("Barrel", at);
  auto* sphere = b->object().add<host::SphereCollider>();
  sphere->is_trigger = true;
  sphere->radius = 3.5f;
  b->explosionspheretrigger.reset(sphere);
  b->get<host::Rigidbody>()->is_kinematic = false;  // a kinematic player touches only dynamic bodies
  ExplosivePhysicsObj* b2 = barrel("Barrel 2", at + host::Vec3{0, 0, 20});
  auto* sphere2 = b2->object().add<host::SphereCollider>();
  sphere2->is_trigger = true;
  sphere2->radius = 3.5f;
  b2->explosionspheretrigger.reset(sphere2);
  b2->get<host::Rigidbody>()->is_kinematic = false;
  enemy_npc* g = guard("Guard", floor_at(at) + host::Vec3{0, 0, 26});
  enemy_npc* g2 = guard("Guard 2", floor_at(at) + host::Vec3{4, 0, 26});
  steps(2);

  player->transform().set_position(at + host::Vec3{0, 0, -4});
  steps(2);
  EXPECT_EQ(health->currentHealth, 100 - blast(400, 4));
  EXPECT_FALSE(sphere->enabled());
  player->transform().set_position(at + host::Vec3{0, 0, -10});
  steps(2);
  player->transform().set_position(at + host::Vec3{0, 0, -4});
  steps(2);
  EXPECT_EQ(health->currentHealth, 100 - blast(400, 4));
  EXPECT_TRUE(b->alive);

  // Two guards (twenty bones each) step in at once: one contact hurts.
  g->transform().set_position(g->transform().position() + host::Vec3{0, 0, -6});
  g2->transform().set_position(g->transform().position() + host::Vec3{0.5f, 0, 0});
  steps(2);
  EXPECT_FALSE(sphere2->enabled());
  EXPECT_EQ((g->npc_currentHealth < 100) + (g2->npc_currentHealth < 100), 1);
  EXPECT_TRUE(world.log().contains("npcGuard took ") || world.log().contains("npcGuard 2 took "));
}

}  // namespace
