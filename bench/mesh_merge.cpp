// The per-material merge of a level: one builder whose 1,000 child boxes
// (two materials, alternating) merge into one mesh of two sub-meshes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/render/material.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "level_geometry/mesh_maker.h"

namespace {

// Times one parent builder gathering its children's meshes, with all of the children built
// beforehand in a single frame. The merge changes the scene it works on, so every pass first puts
// the parent and the boxes back with the clock stopped, and only buildMesh is measured.
void BM_MergeLevelOfThousandBoxes(benchmark::State& state) {
  host::World world;
  auto stone = std::make_shared<host::Material>(host::Shader::find("Host/Standard"), "stone");
  auto metal = std::make_shared<host::Material>(host::Shader::find("Host/Standard"), "metal");
  host::SceneObject& level = world.create_object("Level MeshMaker");
  level.add<host::MeshHolder>();
  level.add<host::MeshRenderer>()->set_shared_materials({stone, metal});
  level.add<host::MeshCollider>();
  auto* builder = level.add<game::MeshMaker>();
  builder->Size = {0.1f, 0.1f, 0.1f};
  std::vector<host::SceneObject*> boxes;
  for (int i = 0; i < 1000; ++i) {
    host::SceneObject& o = world.create_object("Box MeshMaker " + std::to_string(i), level.transform());
    // Ten layers of 10 x 10 boxes: i = 237 lands at x 21, y 2, z 9. Boxes are 2 wide at a spacing
    // of 3, so neighbours stand 1 apart, while layers 1 high touch.
    o.transform().set_local_position({static_cast<float>(i % 10) * 3, static_cast<float>(i / 100), static_cast<float>((i / 10) % 10) * 3});
    o.add<host::MeshHolder>();
    o.add<host::MeshRenderer>()->set_shared_material(i % 2 ? metal : stone);
    o.add<host::MeshCollider>();
    o.add<game::MeshMaker>()->Size = {2, 1, 2};
    boxes.push_back(&o);
  }
  world.frame(0.02f);  // every box builds its mesh
  // Set again after the frame, so the merge starts from both materials whatever the builders did
  // to the list.
  level.get<host::MeshRenderer>()->set_shared_materials({stone, metal});
  // Keeps the parent's own mesh from before any merge, to be put back before each pass.
  const auto own = level.get<host::MeshHolder>()->shared_mesh();
  size_t triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A pass needs an unbuilt parent with its own mesh and active children; without this reset,
    // later passes would not repeat the first one's work.
    builder->isBuilt = false;
    level.get<host::MeshHolder>()->set_shared_mesh(own);
    for (host::SceneObject* b : boxes) b->set_active(true);
    state.ResumeTiming();
    builder->buildMesh();
    triangles = level.get<host::MeshHolder>()->shared_mesh()->triangle_index_count() / 3;
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MergeLevelOfThousandBoxes)->Unit(benchmark::kMillisecond);

}  // namespace
