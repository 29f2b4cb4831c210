// libFuzzer target: the default run file.
#include "apps/game/default_run.h"
#include "host/data/asset_store.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::Result<apps::DefaultRun> run = apps::parse_default_run(fuzz::text(data, size), "default_run.json");
  if (!run) return 0;
  // An empty input names no script, so there is no path to check.
  if (!run->input.empty() && !host::data_path_fault(run->input).empty())
    fuzz::broken("an input script outside the data folder", run->input);
  // Written as a negated comparison so that NaN is caught too; seconds <= 0 would let it through.
  if (!(run->seconds > 0)) fuzz::broken("a run without time");
  return 0;
}
