// libFuzzer target: the build list. A list that reads names each scene once,
// by index and by name, with paths inside the data folder.
#include "host/app/build_list.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::Result<host::BuildList> list = host::BuildList::parse(fuzz::text(data, size), "build_list.json");
  if (!list) return 0;
  for (int i = 0; i < list->size(); ++i) {
    if (list->index_of(list->name(i)) != i) fuzz::broken("a scene name found at another index", list->name(i));
    if (!host::data_path_fault(list->path(i)).empty()) fuzz::broken("a path outside the data folder", list->path(i));
  }
  return 0;
}
