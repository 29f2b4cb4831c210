// libFuzzer target: the object-graph reader and the save files. Any input is
// either rejected with an Error or read into a graph that writes out, reads
// back and writes the same bytes again; what decodes as options or saves
// encodes and decodes to the same bytes. The game's own loads then read the
// input as its options file and as a saved game: they either fill their
// list or throw, leaving the list as it was.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "game_flow/save_format.h"
#include "game_flow/save_load.h"
#include "host/io/binary_graph.h"
#include "host/io/files.h"
#include "tests/fuzz/fuzz_input.h"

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
  if (write(read(once)) != once) fuzz::broken("records change when written and read back");
}

template <class List, class Load>
void check_load(List& list, Load load) {
  const List before = list;
  try {
    load();
  } catch (const bg::Error&) {
    if (list != before) fuzz::broken("a failed load changed the list");
  } catch (const host::FileError&) {
    if (list != before) fuzz::broken("a failed load changed the list");
  }
}

std::filesystem::path persistent_folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("save_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    host::files().set_persistent_folder(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(host::files().persistent_folder(), ec);
    });
    return p;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> in(data, size);
  bg::Graph g;
  bool graph = true;
  try {
    g = bg::read(in);
  } catch (const bg::Error&) {
    graph = false;
  }
  if (graph) {
    const std::vector<uint8_t> once = bg::write(g);
    if (bg::write(bg::read(once)) != once) fuzz::broken("a graph changes when written and read back");
  }
  check_records(in, game::read_saves, game::write_saves);
  check_records(in, game::read_options, game::write_options);

  const std::filesystem::path folder = persistent_folder();
  const std::vector<uint8_t> bytes(data, data + size);
  host::files().write_bytes(game::SaveLoad::options_path(), bytes);
  host::files().write_bytes(game::SaveLoadGame::save_path("fuzz"), bytes);
  check_load(game::SaveLoad::savedGames, [] { game::SaveLoad::Load(); });
  check_load(game::SaveLoadGame::savedGames, [] { game::SaveLoadGame::Load("fuzz"); });
  return 0;
}
