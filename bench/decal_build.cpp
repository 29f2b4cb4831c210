// One stain wrapped onto a static wall of 10,000 triangles (a 50 x 100 grid
// of quads) lying wholly inside the decal's box: every triangle is faced,
// cut and welded, the worst case of the build.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "world/decal.h"

namespace {

// Lays out a flat grid mesh, hangs it on a static object, and times a decal being rebuilt against
// it. The scene and the decal's material and sprite are prepared once, before the timed loop, so
// each pass repeats the same build. The result comes back through the stain's MeshHolder, which
// the loop reads after every build.
std::shared_ptr<host::Mesh> grid(int cols, int rows, float width, float height) {
  std::vector<host::Vec3> v;
  std::vector<int> t;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) v.push_back({width * c / cols - width / 2, height * r / rows - height / 2, 0});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // The quad's lower-left vertex; a row holds cols + 1 of them. With 50 columns the first quad
      // gives 0, 51, 52 and 0, 52, 1, both wound the same way, so the whole grid faces one side.
      const int i = r * (cols + 1) + c;
      t.insert(t.end(), {i, i + cols + 1, i + cols + 2, i, i + cols + 2, i + 1});
    }
  auto m = std::make_shared<host::Mesh>("grid");
  m->set_vertices(v);
  m->set_triangles(t);
  return m;
}

void BM_DecalOverTenThousandTriangles(benchmark::State& state) {
  host::World world;
  world.create_scene("level", 0);
  host::SceneObject& wall = world.create_object("Wall");
  wall.is_static = true;
  wall.transform().set_position({0, 0, 0.1f});
  // Centred on the wall, so x and y run from -0.45 to 0.45.
  const auto mesh = grid(50, 100, 0.9f, 0.9f);
  wall.add<host::MeshHolder>()->set_shared_mesh(mesh);
  wall.add<host::MeshRenderer>();

  host::SceneObject& stain = world.create_object("Stain");
  auto* decal = stain.add<game::PrefabDecal>();
  decal->material = std::make_shared<host::Material>();
  decal->sprite = host::Sprite::create(std::make_shared<host::Texture>(64, 64), {0, 0, 64, 64});
  size_t triangles = 0;
  for (auto _ : state) {
    game::PrefabDecalBuilder::BuildAndSet(*decal);
    triangles = stain.get<host::MeshHolder>()->shared_mesh()->triangles().size() / 3;
  }
  // The source count should read 10,000 (50 x 100 x 2); a change there means the two counters are
  // no longer comparable with earlier runs.
  state.counters["source_triangles"] = static_cast<double>(mesh->triangles().size() / 3);
  state.counters["decal_triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_DecalOverTenThousandTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
