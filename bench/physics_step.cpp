// One physics step of a level-sized scene, and ray casts against it.
// Scene: a floor, 500 static boxes, 100 dynamic bodies kept moving, 50
// trigger volumes. Beside it, the anchor: Bullet alone stepping the same
// bodies with the same settings and the same kicks.
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and read the medians.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/core/random.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"

namespace {
using namespace host;

// Measures physics through the host's world and through Bullet alone, so that the gap between the
// two step times shows what the host adds. Level and RawLevel lay out matching scenes and take one
// step while being constructed, which keeps first-step work out of the timing. A change to
// positions, sizes or counts in one must be made in the other, or the comparison loses its
// meaning. The ray casts use only Level, which stands still while they are timed.
struct Level {
  World world;
  // Initialised from world, so it has to be declared after it.
  Physics& physics = world.service<Physics>();
  std::vector<Rigidbody*> bodies;
  Random rng;

  Level() {
    rng.seed(7);
    SceneObject& floor = world.create_object("floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add<BoxCollider>()->size = {120, 1, 120};
    // 25 x 20 pillars, 3 apart.
    for (int i = 0; i < 500; ++i) {
      SceneObject& o = world.create_object("pillar");
      o.transform().set_position({(i % 25) * 3.0f - 36, 1, (i / 25) * 3.0f - 28.5f});
      o.add<BoxCollider>()->size = {1, 2, 1};
      o.layer = 8;
    }
    // Volumes in the gaps.
    for (int i = 0; i < 50; ++i) {
      SceneObject& o = world.create_object("volume");
      // Pillars 3 apart and 1 wide leave gaps of 2, which a volume fills exactly: the first spans
      // x -29.5 to -27.5, between the pillars at -30 and -27.
      o.transform().set_position({(i % 10) * 6.0f - 28.5f, 1, (i / 10) * 9.0f - 24});
      auto* c = o.add<BoxCollider>();
      c->size = {2, 2, 2};
      c->is_trigger = true;
    }
    for (int i = 0; i < 100; ++i) {
      SceneObject& o = world.create_object("crate");
      // Uses the volumes' x positions, and the first row shares their z of -24, so those ten
      // crates begin inside triggers. Starting at 0.6 with a half height of 0.4, each drops 0.2 to
      // the floor.
      o.transform().set_position({(i % 10) * 6.0f - 28.5f, 0.6f, (i / 10) * 5.0f - 24});
      if (i % 2)
        o.add<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
      else
        o.add<SphereCollider>()->radius = 0.4f;
      o.layer = 9;
      bodies.push_back(o.add<Rigidbody>());
    }
    world.frame(0.02f);
  }

  // Keeps the bodies awake and bumping into the pillars.
  void kick() {
    for (Rigidbody* rb : bodies)
      rb->add_force({rng.range(-4.0f, 4.0f), rng.range(0.0f, 2.0f), rng.range(-4.0f, 4.0f)}, ForceMode::VelocityChange);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  level.kick();
  int n = 0;
  for (auto _ : state) {
    level.world.frame(0.02f);  // one fixed step
    // Every 50 steps of 0.02 is one simulated second; the kick itself is kept off the clock.
    if (++n % 50 == 0) {
      state.PauseTiming();
      level.kick();
      state.ResumeTiming();
    }
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Bullet alone, set up as the physics service sets up its world and bodies.
struct RawLevel {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Takes the addresses of the four members above, which therefore must be declared first.
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> objects;
  std::vector<btRigidBody*> bodies;
  Random rng;
  // Bullet multiplies the frictions of two touching bodies, so a pair at sqrt(0.6), about 0.775
  // each, rubs with 0.6.
  const float friction = std::sqrt(0.6f);

  btRigidBody& add(std::unique_ptr<btCollisionShape> shape, Vec3 at, float mass, int flags) {
    btVector3 inertia(0, 0, 0);
    // Zero mass makes a body static in Bullet, and its inertia stays zero.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
    auto body = std::make_unique<btRigidBody>(ci);
    // Pose and flags must be set before addRigidBody, which computes the bounds from the pose and
    // picks the collision group from the flags.
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    body->setCollisionFlags(body->getCollisionFlags() | flags);
    body->setFriction(friction);
    body->setRestitution(0);
    dyn.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(body));
    return *objects.back();
  }

  static std::unique_ptr<btCollisionShape> box(Vec3 size) {
    Vec3 h = size * 0.5f;
    auto b = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    // Keeps the margin within a quarter of the thinnest half extent. A half extent of 0.4 allows
    // 0.1, so 0.04 stands; one of 0.1 would get 0.025.
    b->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
    return b;
  }

  RawLevel() {
    rng.seed(7);
    dyn.setGravity(btVector3(0, -9.81f, 0));
    // Bounds of inactive bodies are not refreshed each step, so static ones keep those computed
    // when they were added.
    dyn.setForceUpdateAllAabbs(false);
    add(box({120, 1, 120}), {0, -0.5f, 0}, 0, btCollisionObject::CF_STATIC_OBJECT);
    for (int i = 0; i < 500; ++i)
      add(box({1, 2, 1}), {(i % 25) * 3.0f - 36, 1, (i / 25) * 3.0f - 28.5f}, 0, btCollisionObject::CF_STATIC_OBJECT);
    for (int i = 0; i < 50; ++i)
      add(box({2, 2, 2}), {(i % 10) * 6.0f - 28.5f, 1, (i / 10) * 9.0f - 24}, 0,
          btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    for (int i = 0; i < 100; ++i) {
      std::unique_ptr<btCollisionShape> shape;
      if (i % 2)
        shape = box({0.8f, 0.8f, 0.8f});
      else
        shape = std::make_unique<btSphereShape>(0.4f);
      btRigidBody& b = add(std::move(shape), {(i % 10) * 6.0f - 28.5f, 0.6f, (i / 10) * 5.0f - 24}, 1, 0);
      b.setSleepingThresholds(0.1f, 0.1f);
      // Bullet scales spin by (1 - damping) to the power of the time step. As 1 - 0.05/1.05 equals
      // 1/1.05, spin is divided by 1.05 per second.
      b.setDamping(0, 0.05f / 1.05f);
      bodies.push_back(&b);
    }
    // With 0 substeps Bullet takes exactly one step of the given length, instead of dividing the
    // time into its default 1/60 steps.
    dyn.stepSimulation(0.02f, 0);
  }

  void kick() {
    for (btRigidBody* b : bodies) {
      Vec3 dv(rng.range(-4.0f, 4.0f), rng.range(0.0f, 2.0f), rng.range(-4.0f, 4.0f));
      b->setLinearVelocity(b->getLinearVelocity() + btVector3(dv.x, dv.y, dv.z));
      // Setting a velocity does not wake a sleeping body, so it is activated explicitly.
      b->activate(true);
    }
  }
};

void BM_RawBulletStep(benchmark::State& state) {
  RawLevel level;
  level.kick();
  int n = 0;
  for (auto _ : state) {
    level.dyn.stepSimulation(0.02f, 0);
    if (++n % 50 == 0) {
      state.PauseTiming();
      level.kick();
      state.ResumeTiming();
    }
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

void BM_Raycasts10k(benchmark::State& state) {
  Level level;
  level.kick();
  // Lets the kicked bodies move for 0.6 simulated seconds, so the rays meet them off their
  // starting grid.
  for (int i = 0; i < 30; ++i) level.world.frame(0.02f);
  // Drawn once, ahead of the timed loop, so that every pass casts the same rays and no random
  // draws are timed.
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 10000; ++i) {
    Vec3 o(level.rng.range(-40.0f, 40.0f), level.rng.range(0.2f, 3.0f), level.rng.range(-32.0f, 32.0f));
    Vec3 d(level.rng.range(-1.0f, 1.0f), level.rng.range(-0.3f, 0.1f), level.rng.range(-1.0f, 1.0f));
    rays.emplace_back(o, d);
  }
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [o, d] : rays) {
      RaycastHit hit;
      hits += level.physics.raycast(o, d, 50, Physics::kAllLayers, &hit);
    }
  }
  // The total is used only here, which stops the compiler from dropping the casts as dead work.
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_Raycasts10k)->Unit(benchmark::kMillisecond);

}  // namespace
