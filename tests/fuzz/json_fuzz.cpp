// libFuzzer target: the JSON reader. What it reads, it writes as text that
// reads back to the same text; what it refuses gets a "line:column: what"
// error and nothing escapes as an exception.
#include "host/reflect/json.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::Result<host::Value> v = host::parse_json(fuzz::text(data, size), "f.json");
  if (!v) {
    if (v.error().rfind("f.json:", 0) != 0) fuzz::broken("error without its place", v.error());
    return 0;
  }
  const std::string once = host::write_json(v.value());
  host::Result<host::Value> back = host::parse_json(once, "written");
  if (!back) fuzz::broken("written text does not read back", back.error());
  if (host::write_json(back.value()) != once) fuzz::broken("written text changes when read back", once);
  return 0;
}
