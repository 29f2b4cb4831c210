// The host's own cost per component per frame: 1,000 objects with three
// components each, every lifecycle step overridden with trivial work.
#include <benchmark/benchmark.h>

#include "host/scene/world.h"

namespace {

class Busy : public host::Component {
 public:
  int n = 0;
  void on_create() override { ++n; }
  void on_enable() override { ++n; }
  void on_start() override { ++n; }
  void on_step() override { ++n; }
  void on_frame() override { ++n; }
  void on_disable() override { ++n; }
  void on_destroy() override { ++n; }
};

void BM_FrameThousandObjects(benchmark::State& state) {
  host::World world;
  for (int i = 0; i < 1000; ++i) {
    auto& o = world.create_object("o" + std::to_string(i));
    for (int c = 0; c < 3; ++c) o.add<Busy>();
  }
  world.frame(0.02f);  // starts
  for (auto _ : state) world.frame(0.02f);  // one physics step and one frame step each
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_FrameThousandObjects);

}  // namespace
