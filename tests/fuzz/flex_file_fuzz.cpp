// libFuzzer target: flex files. A text that reads writes out a file that
// reads again and writes out the same text; the merge runs on what was read.
// A refused text names the file and line.
#include "characters/flex_anim_loader.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::flexAnimLoader in(fuzz::text(data, size), "flex.txt");
  if (!in.error().empty()) {
    if (in.error().rfind("flex.txt:", 0) != 0) fuzz::broken("error without its place", in.error());
    return 0;
  }
  const std::string once = in.getFlexFileDataAsString();
  game::flexAnimLoader back(once, "written.txt");
  if (!back.error().empty()) fuzz::broken("a written flex file does not read back", back.error());
  if (back.getFlexFileDataAsString() != once) fuzz::broken("a written flex file reads back different", once);
  in.getFlexDataForEachEventFromName();
  (void)in.getFinalFlexDataAsString();
  return 0;
}
