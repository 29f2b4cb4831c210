// libFuzzer target: animator graphs. A graph that reads passes its own
// check, and an animator plays it for a few frames.
#include "host/anim/animator.h"
#include "host/anim/animator_graph.h"
#include "host/scene/world.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto g = host::parse_animator_graph(fuzz::text(data, size), "graph.json", &error);
  if (!g) {
    if (error.rfind("graph.json", 0) != 0) fuzz::broken("error without the file", error);
    return 0;
  }
  if (std::string why = g->validate(); !why.empty()) fuzz::broken("a graph read but not valid", why);
  host::World world;
  world.create_scene("main");
  host::SceneObject& o = world.create_object("animated");
  o.add<host::Animator>()->graph = g;
  world.run_frames(3);
  return 0;
}
