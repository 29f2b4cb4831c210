// libFuzzer target: scene files. A scene that reads is built into a world,
// run for a frame, saved, and the saved text must read again.
#include "host/data/asset_store.h"
#include "host/data/scene_file.h"
#include "host/scene/world.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::AssetStore store("/nonexistent-fuzz-data");
  host::Result<host::SceneData> scene = host::parse_scene(fuzz::text(data, size), "scene.json", store);
  if (!scene) return 0;
  host::World world;
  host::Scene& built = host::build_scene(world, scene.value());
  world.run_frames(1);
  host::SavedScene saved = host::scene_to_json(world, built);
  host::Result<host::SceneData> again = host::parse_scene(saved.text, "saved.json", store);
  if (!again) fuzz::broken("a saved scene does not read back", again.error());
  return 0;
}
