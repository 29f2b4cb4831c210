// libFuzzer target: templates. One that reads is instanced into a world and
// run for a frame.
#include "host/data/asset_store.h"
#include "host/data/template.h"
#include "host/scene/world.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::AssetStore store("/nonexistent-fuzz-data");
  auto t = host::Template::parse(fuzz::text(data, size), "template.json", store);
  if (!t) return 0;
  host::World world;
  world.create_scene("main");
  t.value()->instantiate(world, host::Vec3{1, 2, 3}, host::Quat());
  world.run_frames(1);
  return 0;
}
