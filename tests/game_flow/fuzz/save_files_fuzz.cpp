// libFuzzer target: the object-graph reader and the save-file decoding.
// Any input is either rejected with an Error or read into a graph that
// writes out, reads back and writes the same bytes again; what decodes as
// options or saves encodes and decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game_flow/save_format.h"
#include "host/io/binary_graph.h"

namespace bg = host::binary_graph;

namespace {

template <class Read, class Write>
void check_records(std::span<const uint8_t> in, Read read, Write write) {
  decltype(read(in)) records;
  try {
    records = read(in);
  } catch (const bg::Error&) {
    return;
  }
  const std::vector<uint8_t> once = write(records);
  if (write(read(once)) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> in(data, size);
  bg::Graph g;
  try {
    g = bg::read(in);
  } catch (const bg::Error&) {
    return 0;
  }
  const std::vector<uint8_t> once = bg::write(g);
  if (bg::write(bg::read(once)) != once) std::abort();

  check_records(in, game::read_saves, game::write_saves);
  check_records(in, game::read_options, game::write_options);
  return 0;
}
