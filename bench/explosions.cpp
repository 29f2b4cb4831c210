// The per-blast searches of the explosives in a crowded room: the side-wall
// search and the bodies a blast reaches, and a whole explosion of the
// exploding breakable (search, forces and messages).
// Room: four wall slabs of a hollow room (each also carved into 8 pieces),
// 200 loose crates, 20 NPC-like bodies of 20 colliders each.
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and read the medians.
#include <benchmark/benchmark.h>

#include <string>

#include "host/physics/physics.h"
#include "host/scene/world.h"
#include "world/blast.h"
#include "world/physics_exploding_breakable.h"

namespace {
using namespace host;

struct Room {
  World world;
  Physics& physics = world.service<Physics>();

  Room() {
    SceneObject& floor = world.create_object("floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add<BoxCollider>()->size = {60, 1, 60};
    const char* sides[] = {"left(Clone)_1", "right(Clone)_2", "front(Clone)_3", "back(Clone)_4"};
    const Vec3 at[] = {{-12, 3, 0}, {12, 3, 0}, {0, 3, 12}, {0, 3, -12}};
    const Vec3 size[] = {{0.5f, 6, 24}, {0.5f, 6, 24}, {24, 6, 0.5f}, {24, 6, 0.5f}};
    for (int s = 0; s < 4; ++s) {
      for (int piece = 0; piece <= 8; ++piece) {
        SceneObject& w = world.create_object(piece ? std::string(sides[s]) + "_SubMesh_" + std::to_string(piece)
                                                   : std::string(sides[s]));
        w.layer = game::kRoomWallLayer;
        w.is_static = true;
        w.transform().set_position(at[s] + Vec3{0, piece * 0.01f, 0});
        w.add<BoxCollider>()->size = size[s];
      }
    }
    for (int i = 0; i < 200; ++i) {
      SceneObject& o = world.create_object("crate");
      o.transform().set_position({(i % 20) * 1.1f - 10.5f, 0.5f, (i / 20) * 2.0f - 9.5f});
      o.add<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
      o.add<Rigidbody>()->is_kinematic = true;
    }
    for (int i = 0; i < 20; ++i) {
      SceneObject& npc = world.create_object("npc");
      npc.tag = "npc_enemy";
      npc.transform().set_position({(i % 5) * 4.0f - 8, 0, (i / 5) * 4.0f - 6});
      npc.add<Rigidbody>()->is_kinematic = true;
      for (int b = 0; b < 20; ++b) {
        SceneObject& bone = world.create_object("bone", npc.transform());
        bone.transform().set_local_position({0, 0.2f * b, 0});
        bone.add<BoxCollider>()->size = {0.3f, 0.2f, 0.3f};
      }
    }
    world.frame(0.02f);
  }
};

void BM_SideWallSearch(benchmark::State& state) {
  Room room;
  for (auto _ : state) benchmark::DoNotOptimize(game::nearest_side_walls(room.physics, {0, 0.5f, 0}, 50));
}
BENCHMARK(BM_SideWallSearch)->Unit(benchmark::kMicrosecond);

void BM_BodiesInBlast(benchmark::State& state) {
  Room room;
  for (auto _ : state) benchmark::DoNotOptimize(game::bodies_in_blast(room.physics, {0, 0.5f, 0}, 50, nullptr));
}
BENCHMARK(BM_BodiesInBlast)->Unit(benchmark::kMicrosecond);

void BM_Explode(benchmark::State& state) {
  Room room;
  SceneObject& o = room.world.create_object("canister");
  o.transform().set_position({0.5f, 0.5f, 0.5f});
  auto* c = o.add<game::physics_exploding_breakable>();
  c->damageotherphysicsobjects = true;
  room.world.log().set_capacity(64);
  room.world.frame(0.02f);
  for (auto _ : state) c->Explode();
}
BENCHMARK(BM_Explode)->Unit(benchmark::kMicrosecond);

}  // namespace
