// Loose props and lamps in a small physics scene: damage by message, breaking
// into debris once, clanks, the hard-impact break, lamps going out and lamp
// models falling, lying still and hurting the player once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_flow/player_health.h"
#include "host/data/template.h"
#include "host/render/effects.h"
#include "host/render/material.h"
#include "host/render/renderer.h"
#include "tests/world/debris_template.h"
#include "tests/world/scene_fixture.h"
#include "world/physics_breakable.h"
#include "world/physics_light.h"
#include "world/physics_light_model.h"
#include "world/physics_prop.h"

namespace {
using namespace game;

struct BreakableProps : scene_fixture::SceneFixture {
  host::SceneObject& floor() {
    host::SceneObject& f = object("Floor", {0, -0.5f, 0});
    f.add<host::BoxCollider>()->size = {40, 1, 40};
    return f;
  }

  // A 0.5 box on a dynamic body, with its clank and one break sound.
  physics_breakable* crate(const std::string& name, host::Vec3 at, bool active = true) {
    host::SceneObject& o = object(name, at);
    o.add<host::Rigidbody>();
    o.add<host::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    o.add<host::SpatialAudioSource>()->clip = host::AudioClip::make("clank", 1);
    auto* b = o.add<physics_breakable>();
    b->GAMEOBJECTACTIVEANDON = active;
    b->GibPrefab1 = b->GibPrefab2 = test::debris_template(world);
    b->breaksounds.emplace_back(sound(o, "shatter"));
    return b;
  }
};

// Damage arrives as messages (ints, or floats taken toward zero), adds up
// within a frame, and the prop breaks at 0 into one debris instance, once.
TEST_F(BreakableProps, DamageByTableBreaksAtTheThresholdIntoDebrisOnce) {
  struct Case {
    std::vector<host::Arg> hits;  // all sent in one frame
    int health_after;
    bool breaks;
  };
  const Case cases[] = {
      {{4}, 1, false},
      {{5}, 0, true},
      {{2, 3}, 0, true},
      {{3, 3, 3}, -4, true},
      {{4.9f}, 1, false},         // truncated to 4
      {{2.5f, 2.5f, 2.5f}, -1, true},
      {{1e30f}, 5 - 2147483647, true},  // saturated, no overflow
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << n);
    const std::string name = "Crate " + std::to_string(n++);
    physics_breakable* b = crate(name, {n * 2.0f, 5, 0});
    b->object().get<host::Rigidbody>()->is_kinematic = true;
    step();
    for (const host::Arg& hit : c.hits) world.send(b->object(), "TakeDamage", hit);
    EXPECT_EQ(b->prop_currenthealth, c.health_after);
    step();
    EXPECT_EQ(!b->alive, c.breaks);
    EXPECT_EQ(b->breaksounds[0]->is_playing(), c.breaks);
    step(3);
    EXPECT_EQ(world.find_all_with_tag("Debris").size(), c.breaks ? 1u : 0u);
    EXPECT_EQ(world.find(name) != nullptr, !c.breaks);
    for (host::SceneObject* o : world.find_all_with_tag("Debris")) world.destroy(*o);
    step();
  }
}

// While the room flag is off the prop takes damage but waits to break.
TEST_F(BreakableProps, ASleepingPropKeepsItsDamageAndBreaksWhenItsRoomWakes) {
  physics_breakable* b = crate("Crate", {0, 5, 0}, false);
  b->object().get<host::Rigidbody>()->is_kinematic = true;
  step();
  world.send(b->object(), "TakeDamage", 9);
  step(3);
  EXPECT_TRUE(b->alive);
  EXPECT_EQ(b->prop_currenthealth, -4);
  b->setActiveAndOnState(true);
  step();
  EXPECT_FALSE(b->alive);
  step();
  EXPECT_EQ(world.find("Crate"), nullptr);
  EXPECT_EQ(world.find_all_with_tag("Debris").size(), 1u);
}

// A prop thrown at the floor: slow, it clanks and stays whole; fast enough to
// cover 0.8 in the frame before the contact, it breaks in its next frame.
TEST_F(BreakableProps, ImpactsClankOrBreakByTheDistanceMovedInTheLastFrame) {
  struct Case {
    float speed;
    bool clanks, breaks;
  };
  const Case cases[] = {{4, true, false}, {60, false, true}};
  floor();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
    const std::string name = "Crate " + std::to_string(n);
    physics_breakable* b = crate(name, {n++ * 3.0f, 3, 0});
    auto* body = b->object().get<host::Rigidbody>();
    body->use_gravity = false;
    step();
    body->set_velocity({0, -c.speed, 0});
    step_until([&] { return !b->alive || b->soundclank->is_playing(); }, 200);
    EXPECT_EQ(b->soundclank->is_playing(), c.clanks);
    step();
    EXPECT_EQ(world.find(name) == nullptr || !b->alive, c.breaks);  // b is gone once its object is
  }
}

TEST_F(BreakableProps, APropClanksOnContactOnlyAfterMovingInItsLastFrame) {
  floor();
  host::SceneObject& o = object("Bucket", {0, 0.3f, 0});
  o.add<host::Rigidbody>();
  o.add<host::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  auto* clank = o.add<host::SpatialAudioSource>();
  clank->clip = host::AudioClip::make("clank", 0.05f);
  auto* p = o.add<PhysicsProp>();
  p->GAMEOBJECTACTIVEANDON = true;
  step(60);  // settled
  clank->stop();
  EXPECT_FALSE(p->shouldplaysound);
  o.transform().set_position({0, 1.5f, 0});
  step_until([&] { return clank->is_playing(); }, 200);
  EXPECT_TRUE(clank->is_playing());
}

struct Lamps : BreakableProps {
  std::shared_ptr<host::Material> off = std::make_shared<host::Material>();

  PhysicsLightModel* lamp(host::Vec3 at) {
    host::SceneObject& o = object("Lamp", at);
    o.add<host::Rigidbody>()->use_gravity = false;
    o.add<host::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    auto* m = o.add<PhysicsLightModel>();
    m->GAMEOBJECTACTIVEANDON = true;
    m->gravityonbreak = true;
    m->OffMaterial = off;
    m->break1.reset(sound(o, "pop"));
    host::SceneObject& bulb = object("Lamp bulb", {}, &o.transform());
    bulb.add<host::Light>();
    bulb.add<host::SkinnedMeshRenderer>();
    return m;
  }
  player_health* player(host::Vec3 at) {
    host::SceneObject& p = object("Player", at);
    p.tag = "Player";
    p.add<host::BoxCollider>()->size = {1, 2, 1};
    return p.add<player_health>();
  }
};

TEST_F(Lamps, APhysicsLightGoesOutOnceItsHealthIsUsedUp) {
  host::SceneObject& o = object("Wall lamp", {0, 3, 0});
  o.add<host::Light>();
  auto* l = o.add<PhysicsLight>();
  l->break2.reset(sound(o, "pop"));
  step();
  EXPECT_EQ(l->health, 8);
  world.send(o, "TakeDamage", 7.9f);
  step();
  EXPECT_TRUE(l->alive);
  EXPECT_TRUE(l->lightsource->enabled());
  world.send(o, "TakeDamage", 1);
  step();
  EXPECT_FALSE(l->alive);
  EXPECT_FALSE(l->lightsource->enabled());
}

// Shot down over the player: light off, the off material, it falls, hurts
// the player once, and loses its contact box once it lies still.
TEST_F(Lamps, ALampModelShotDownFallsOnThePlayerOnceAndComesToRest) {
  floor();
  player_health* hp = player({0, 1, 0});
  hp->currentHealth = 100;
  PhysicsLightModel* m = lamp({0, 4, 0});
  step();
  EXPECT_EQ(m->health, 2);
  world.send(m->object(), "TakeDamage", 2);
  step();
  EXPECT_FALSE(m->isAlive());
  EXPECT_FALSE(m->lightsource->enabled());
  EXPECT_TRUE(m->Rigidbody->use_gravity);
  EXPECT_EQ(m->object().get_in_children<host::SkinnedMeshRenderer>()->shared_material(), off);
  step_until([&] { return m->collidedwithplayer; }, 300);
  EXPECT_EQ(hp->currentHealth, 90);
  EXPECT_FALSE(m->canhurtplayer);
  // It rests on the player; knocked off and landing on them again it does
  // no more harm.
  step_until([&] { return !m->boxcollider->enabled(); }, 600);
  EXPECT_FALSE(m->boxcollider->enabled());
  EXPECT_EQ(hp->currentHealth, 90);
  // A broken lamp does not break again.
  m->break1->stop();
  world.send(m->object(), "TakeDamage", 5);
  step();
  EXPECT_FALSE(m->break1->is_playing());
}

}  // namespace
