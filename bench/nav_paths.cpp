// Navigation on a small level: a 40 x 40 floor with eight walls that make
// agents go round. Building the mesh, path queries between spread points,
// agents walking, and an obstacle moving (the player's, every step).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "host/nav/nav_agent_state.h"
#include "host/nav/nav_mesh.h"

namespace {

using namespace host;

NavTriangles small_level() {
  NavTriangles t;
  t.add_box(Mat4::identity(), {0, -0.1f, 0}, {40, 0.2f, 40});
  for (int i = 0; i < 4; ++i) {
    float x = -15 + i * 10.0f;
    t.add_box(Mat4::identity(), {x, 1.5f, (i % 2) ? 5.0f : -5.0f}, {0.4f, 3, 30});  // long walls, gap at alternate ends
    t.add_box(Mat4::identity(), {x + 5, 1.5f, 0}, {4, 3, 0.4f});                 // short cross walls
  }
  return t;
}

std::vector<Vec3> spread_points(int n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(-19, 19);
  std::vector<Vec3> out;
  for (int i = 0; i < n; ++i) out.push_back({d(rng), 0, d(rng)});
  return out;
}

void BM_NavBuildSmallLevel(benchmark::State& state) {
  NavTriangles level = small_level();
  for (auto _ : state) {
    NavMesh mesh;
    benchmark::DoNotOptimize(mesh.build(level));
  }
}
BENCHMARK(BM_NavBuildSmallLevel)->Unit(benchmark::kMillisecond);

void BM_NavFindPath(benchmark::State& state) {
  NavMesh mesh;
  mesh.build(small_level());
  std::vector<Vec3> pts = spread_points(256);
  size_t i = 0;
  for (auto _ : state) {
    NavPath p = mesh.find_path(pts[i % pts.size()], pts[(i * 7 + 3) % pts.size()]);
    benchmark::DoNotOptimize(p.corners.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NavFindPath);

void BM_NavNearestPoint(benchmark::State& state) {
  NavMesh mesh;
  mesh.build(small_level());
  std::vector<Vec3> pts = spread_points(256);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(mesh.nearest_point(pts[i++ % pts.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NavNearestPoint);

// One physics step of `n` agents walking between spread points.
void BM_NavAgentsStep(benchmark::State& state) {
  NavMesh mesh;
  mesh.build(small_level());
  std::vector<Vec3> pts = spread_points(256);
  const int n = static_cast<int>(state.range(0));
  std::vector<NavAgentState> agents(static_cast<size_t>(n));
  size_t next = 0;
  for (auto& a : agents) {
    a.warp(pts[next++ % pts.size()]);
    a.set_destination(pts[next++ % pts.size()]);
  }
  for (auto _ : state) {
    for (auto& a : agents) {
      a.step(&mesh, 0.02f);
      if (a.remaining_distance() < 0.1f) a.set_destination(pts[next++ % pts.size()]);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NavAgentsStep)->Arg(1)->Arg(16);

// The player's obstacle moving 0.1 a step: the touched tiles are carved anew.
void BM_NavObstacleMove(benchmark::State& state) {
  NavMesh mesh;
  mesh.build(small_level());
  NavObstacleShape body;
  body.center = {-10, 1.9f, -10};
  body.size = {1.75f, 3.8f, 1.75f};
  int id = mesh.add_obstacle(body);
  mesh.update();
  float t = 0;
  for (auto _ : state) {
    t += 0.1f;
    body.center.x = -10 + std::fmod(t, 20.0f);
    mesh.set_obstacle(id, body);
    benchmark::DoNotOptimize(mesh.update());
  }
}
BENCHMARK(BM_NavObstacleMove)->Unit(benchmark::kMicrosecond);

}  // namespace
