// A large flex source: 10,000 events of four nodes (one combo) with eight
// samples each. Reading it, writing it back, and the merge into one event
// with its merged text.
#include <benchmark/benchmark.h>

#include <string>

#include "characters/flex_anim_loader.h"
#include "characters/flex_layout.h"

namespace {

std::string large_file(int events) {
  const game::flex::Layout lay;
  std::string out;
  lay.channel_header(out, "bench");
  const char* names[] = {"jaw_drop", "puckerer", "inner_raiser", "lip_puckerer"};
  std::vector<float> t(8), w(8), s(8, 0.5f);
  for (int e = 0; e < events; ++e) {
    lay.event_header(out, "line" + std::to_string(e), e * 3.0f, e * 3.0f + 2.5f);
    for (int n = 0; n < 4; ++n) {
      for (int i = 0; i < 8; ++i) {
        t[i] = 0.25f * i;
        w[i] = 0.1f * ((i + n + e) % 10);
      }
      const bool combo = n == 3;
      lay.node_line(out, names[n], combo);
      lay.block(out, t, w);
      if (combo) lay.block(out, t, s);
    }
    lay.event_closings(out);
  }
  lay.channel_close(out);
  return out;
}

const std::string& text() {
  static const std::string t = large_file(10000);
  return t;
}

void BM_FlexRead10kEvents(benchmark::State& state) {
  for (auto _ : state) {
    game::flexAnimLoader l(text(), "bench.txt");
    if (!l.eventdataloaded) state.SkipWithError(l.error().c_str());
    benchmark::DoNotOptimize(l.flexanimationevents.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
BENCHMARK(BM_FlexRead10kEvents)->Unit(benchmark::kMillisecond);

void BM_FlexWrite10kEvents(benchmark::State& state) {
  game::flexAnimLoader l(text(), "bench.txt");
  for (auto _ : state) benchmark::DoNotOptimize(l.getFlexFileDataAsString().size());
}
BENCHMARK(BM_FlexWrite10kEvents)->Unit(benchmark::kMillisecond);

// The flex tool's combine: read, collect the names, merge, write the merged text.
void BM_FlexReadAndMerge10kEvents(benchmark::State& state) {
  for (auto _ : state) {
    game::flexAnimLoader l(text(), "bench.txt");
    l.getFlexFileDataAsString();
    l.getFlexDataForEachEventFromName();
    benchmark::DoNotOptimize(l.getFinalFlexDataAsString().size());
  }
}
BENCHMARK(BM_FlexReadAndMerge10kEvents)->Unit(benchmark::kMillisecond);

}  // namespace
