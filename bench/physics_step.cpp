// One physics step of a level-sized scene, and ray casts against it.
// Scene: a floor, 500 static boxes, 100 dynamic bodies kept moving, 50
// trigger volumes.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/core/random.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"

namespace {
using namespace host;

struct Level {
  World world;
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
      o.transform().set_position({(i % 10) * 6.0f - 28.5f, 1, (i / 10) * 9.0f - 24});
      auto* c = o.add<BoxCollider>();
      c->size = {2, 2, 2};
      c->is_trigger = true;
    }
    for (int i = 0; i < 100; ++i) {
      SceneObject& o = world.create_object("crate");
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
    if (++n % 50 == 0) {
      state.PauseTiming();
      level.kick();
      state.ResumeTiming();
    }
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_Raycasts10k(benchmark::State& state) {
  Level level;
  level.kick();
  for (int i = 0; i < 30; ++i) level.world.frame(0.02f);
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
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_Raycasts10k)->Unit(benchmark::kMillisecond);

}  // namespace
