// The shipped demo level as the runner plays it, and levels built from it:
// the frame, idle guards, the cost of one trivial component's steps beside a
// plain loop of virtual calls, and scene loads. Levels with more guards or
// geometry are copies of the demo's guard and of its static geometry,
// written to a temporary folder.
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and read the medians.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/app/build_list.h"
#include "host/app/frame_driver.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/io/files.h"
#include "host/reflect/json.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "host/vr/input_script.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kContent = std::string(PROJECT_SOURCE_DIR) + "/content";
constexpr float kRunnerDt = 1.0f / 60.0f;

host::AssetStore& store() {
  static host::AssetStore s{kContent};
  return s;
}

// Generated scenes live here for the whole run.
const fs::path& scratch() {
  static fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "bench_levels_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return fs::path(pattern);
  }();
  return dir;
}

// The host's reader reads the file, so a fault in it is reported as every
// data file's is; the JSON library only holds the tree that the copies edit.
json demo_json() {
  const std::string path = kContent + "/scenes/level_01.json";
  host::Result<host::Value> doc = host::parse_json(host::read_whole_text(path), path);
  if (!doc) throw std::runtime_error(doc.error());
  return json::parse(host::write_json(doc.value()));
}

std::string write_scene(const json& level, const std::string& name) {
  fs::path p = scratch() / (name + ".json");
  std::ofstream(p) << level.dump();
  return p.string();
}

// Adds `offset` to every id of the subtree and to references that point
// inside `own` (ids of the subtree before the shift).
void shift_ids(json& j, int offset, const std::vector<int>& own) {
  auto inside = [&](int id) { return std::binary_search(own.begin(), own.end(), id); };
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if ((k == "id" || k == "$ref" || k == "$transform") && v.is_number_integer()) {
        int id = v.get<int>();
        if (k == "id" || inside(id)) v = id + offset;
      } else if (k == "ids" && v.is_object()) {
        // A template instance's ids of its parts in the scene.
        for (auto& [part, id] : v.items())
          if (id.is_number_integer()) id = id.get<int>() + offset;
      } else {
        shift_ids(v, offset, own);
      }
    }
  } else if (j.is_array()) {
    for (auto& v : j) shift_ids(v, offset, own);
  }
}

void collect_ids(const json& j, std::vector<int>& out) {
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if (k == "id" && v.is_number_integer())
        out.push_back(v.get<int>());
      else if (k == "ids" && v.is_object())
        for (auto& [part, id] : v.items()) {
          if (id.is_number_integer()) out.push_back(id.get<int>());
        }
      else
        collect_ids(v, out);
    }
  } else if (j.is_array()) {
    for (auto& v : j) collect_ids(v, out);
  }
}

// A copy of a root object with fresh ids, moved by `by`.
json copy_root(const json& root, int offset, const std::array<float, 3>& by) {
  std::vector<int> own;
  collect_ids(root, own);
  std::sort(own.begin(), own.end());
  json c = root;
  shift_ids(c, offset, own);
  json pos = c.value("position", json::array({0, 0, 0}));
  for (int i = 0; i < 3; ++i) pos[i] = pos[i].get<float>() + by[i];
  c["position"] = pos;
  return c;
}

// The demo with `guards` more guards standing on a yard of their own, far
// from the player, out of each other's way.
std::string level_with_guards(int guards) {
  json level = demo_json();
  json& objects = level["objects"];
  json guard;
  for (const json& o : objects)
    if (o.value("name", "") == "Guard") guard = o;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(guards, 1)))));
  const float spacing = 4, yard = side * spacing + 10;
  const float x0 = 400, z0 = 0;
  objects.push_back({{"id", 900000}, {"name", "GuardYard"}, {"static", true},
                     {"position", {x0, -0.5, z0}},
                     {"components", {{{"id", 900001}, {"type", "BoxCollider"}, {"fields", {{"size", {yard, 1, yard}}}}}}}});
  for (int i = 0; i < guards; ++i) {
    float x = x0 - yard / 2 + 5 + (i % side) * spacing, z = z0 - yard / 2 + 5 + (i / side) * spacing;
    json g = guard;
    g["position"] = {0, 0, 0};
    objects.push_back(copy_root(g, 1000000 + i * 1000, {x, 0, z}));
  }
  level["name"] = "guards_" + std::to_string(guards);
  return write_scene(level, level["name"]);
}

// The demo with its static geometry (the roots made only of colliders,
// meshes and lights) copied `times - 1` more times side by side.
std::string level_times(int times) {
  json level = demo_json();
  json& objects = level["objects"];
  std::vector<json> geometry;
  for (const json& o : objects)
    if (o.value("static", false)) geometry.push_back(o);
  for (int t = 1; t < times; ++t)
    for (size_t i = 0; i < geometry.size(); ++i)
      objects.push_back(copy_root(geometry[i], 2000000 + t * 100000 + static_cast<int>(i) * 1000, {t * 150.0f, 0, 0}));
  level["name"] = "level_x" + std::to_string(times);
  return write_scene(level, level["name"]);
}

// A world set up the way the runner sets it up, with `scene` loaded.
struct Runner {
  host::World world;
  host::SceneManager& scenes = world.service<host::SceneManager>();
  host::FrameDriver& driver = world.service<host::FrameDriver>();

  explicit Runner(const std::string& scene, bool input = true) {
    world.log().set_sink([](const host::LogEntry&) {});
    host::vr::enable(world);
    if (input) {
      host::InputScriptResult script = host::load_input_script(kContent + "/input/demo_run.json");
      if (script) host::play_input_script(world, std::move(*script.script));
    }
    scenes.set_store(store());
    host::Result<host::BuildList> list = host::BuildList::read("build_list.json", store());
    if (list) scenes.set_build_list(list.value());
    host::Result<host::Scene*> loaded = scene.empty() ? scenes.load_now(0) : scenes.load_file_now(scene);
    if (!loaded) throw std::runtime_error(loaded.error());
  }
};

void BM_DemoFrame(benchmark::State& state) {
  Runner run("");
  for (auto _ : state) run.driver.run_frames(1, kRunnerDt);
  state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Frames of the demo with idle guards added; the guards stand far from the
// player, so what they cost is their bookkeeping.
void BM_IdleGuardsFrame(benchmark::State& state) {
  Runner run(level_with_guards(static_cast<int>(state.range(0))), false);
  run.driver.run_frames(30, kRunnerDt);  // settles the start
  for (auto _ : state) run.driver.run_frames(1, kRunnerDt);
}
BENCHMARK(BM_IdleGuardsFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Trivial : public host::Component {
 public:
  void on_step() override { ++n; }
  void on_frame() override { ++n; }
  int n = 0;
};

// One frame of exactly one fixed step in the demo level, with `range(0)`
// trivial components added; the difference to the run with none, divided
// by their number, is what one component's steps cost.
void BM_TrivialComponentsInDemo(benchmark::State& state) {
  Runner run("", false);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) run.world.create_object("trivial").add<Trivial>();
  const float step = run.world.time().fixed_delta;
  run.world.frame(step);
  for (auto _ : state) run.world.frame(step);
  state.counters["components"] = n;
}
BENCHMARK(BM_TrivialComponentsInDemo)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The anchor: the same number of calls through a plain list of pointers.
void BM_VirtualCallLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Trivial>> owned;
  std::vector<host::Component*> list;
  for (int i = 0; i < 1000; ++i) {
    owned.push_back(std::make_unique<Trivial>());
    list.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (host::Component* c : list) c->on_step();
    for (host::Component* c : list) c->on_frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_VirtualCallLoop)->Unit(benchmark::kMicrosecond);

// A load, with the first frame, which builds the navigation mesh.
void load(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    auto run = std::make_unique<Runner>(path, false);
    run->driver.run_frames(1, kRunnerDt);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}

void BM_LoadDemo(benchmark::State& state) { load(state, ""); }
BENCHMARK(BM_LoadDemo)->Unit(benchmark::kMillisecond);

void BM_LoadTenTimesDemo(benchmark::State& state) { load(state, level_times(10)); }
BENCHMARK(BM_LoadTenTimesDemo)->Unit(benchmark::kMillisecond);

void BM_LoadGuards(benchmark::State& state) { load(state, level_with_guards(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadGuards)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
