// libFuzzer target: input scripts. A script that reads is played on a world
// over its whole length.
#include "host/scene/world.h"
#include "host/vr/input_script.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::InputScriptResult r = host::parse_input_script(fuzz::text(data, size), "input.json");
  if (!r) {
    if (r.error.rfind("input.json", 0) != 0) fuzz::broken("error without the file", r.error);
    return 0;
  }
  host::World world;
  host::InputScript& s = *r.script;
  const float end = s.duration();
  for (int i = 0; i <= 8; ++i) s.apply(world, end * static_cast<float>(i) / 8.0f);
  s.apply(world, 0);
  return 0;
}
