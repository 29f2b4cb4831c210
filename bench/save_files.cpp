// Writing and reading a saved game of 100 full records whose lists hold 50
// entries each: in memory, and through the files area with and without the
// flush to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_flow/save_format.h"
#include "game_flow/save_load.h"
#include "host/io/files.h"

namespace fs = std::filesystem;
using game::GameSave;
using game::SerializableVector3;

namespace {

// BM_ReadSaveFile checks the loaded list against this count, so the 99 records it leaves in the
// list plus the current one must add up to it.
constexpr int kRecords = 100;
constexpr int kEntries = 50;

// Only the level number, the x position and the title depend on n, so the records are nearly the
// same size. Each pass of the loop adds one entry to every list, which keeps the lists of a group
// equally long: index i means the same NPC, door or light in all of them.
std::shared_ptr<GameSave> full_record(int n) {
  auto s = std::make_shared<GameSave>();
  s->playersavedlevel = n;
  s->restoreplayertransform = true;
  s->playerweaponstoremodulename = "weapon_store";
  s->playerpos = {1.5f * n, 2, 3};
  s->playerangles = {0, 90, 0};
  s->hasPistol = true;
  s->pistol_ammo = 48;
  s->playerhealth = 100;
  s->Objectivetemp1 = "Find the hangar";
  s->Objectivetemp2 = "Restore the power";
  s->Objectivetemp3 = "Reach the craft";
  s->Obj1color = {1, 1, 1, 1};
  s->navpathmanname = "path_a";
  s->enemynpcname = "guard_1";
  s->maptitle = "Level " + std::to_string(n);
  for (int i = 0; i < kEntries; ++i) {
    const std::string id = std::to_string(i);
    const SerializableVector3 pos(static_cast<float>(i), 0.5f, -static_cast<float>(i));
    s->playerweaponstoremodulenames.push_back("store_" + id);
    s->restorenavpathnodes.push_back(true);
    s->navpathmannames.push_back("path_" + id);
    s->nodestorestore.push_back(i);
    s->restorenpctransforms.push_back(i % 2 == 0);
    s->enemynpcnames.push_back("npc_" + id);
    s->npcspos.push_back(pos);
    s->npcsangles.push_back({0, static_cast<float>(i), 0});
    s->npcshealth.push_back(100 - i);
    // The remainders mix true and false entries. Here i = 0, 3, ..., 48 are true, which is 17 of
    // the 50.
    s->hasnavpaths.push_back(i % 3 == 0);
    s->restoredoortransforms.push_back(true);
    s->doorsnames.push_back("door_" + id);
    s->doorspos.push_back(pos);
    s->doorsangles.push_back({0, 180, 0});
    s->doorslocked.push_back(i % 5 == 0);
    s->DOORS_STATE.push_back(i % 2);
    s->restorephysicslighttransforms.push_back(true);
    s->physlightnames.push_back("light_" + id);
    s->physlightspos.push_back(pos);
    s->physlightsangles.push_back({90, 0, 0});
    s->physlightsalive.push_back(true);
    s->physlighthealth.push_back(10);
    s->physlightactiveandon.push_back(i % 4 != 0);
  }
  return s;
}

std::vector<std::shared_ptr<GameSave>> full_records() {
  std::vector<std::shared_ptr<GameSave>> out;
  for (int i = 0; i < kRecords; ++i) out.push_back(full_record(i));
  return out;
}

// A temporary persistent folder, set as the process-wide files area.
class TempFiles {
 public:
  explicit TempFiles(bool durable) {
    std::string tmpl = (fs::temp_directory_path() / "bench_saves_XXXXXX").string();
    // mkdtemp writes the folder's real name over the X characters in the same buffer, so tmpl must
    // be a writable string and dir_ can be taken from it only after the call.
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
    host::Files f(dir_, dir_);
    f.set_durable(durable);
    previous_ = host::set_files(std::move(f));
  }
  ~TempFiles() {
    // The earlier area goes back in place first, so the process-wide area no longer names the
    // folder when it is deleted.
    host::set_files(std::move(previous_));
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
  host::Files previous_;
};

void BM_EncodeSaves(benchmark::State& state) {
  // Building the records stays outside the timed loop. The output vector is created and freed
  // inside it, so its allocations count towards the time.
  const auto records = full_records();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = game::write_saves(records);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeSaves)->Unit(benchmark::kMillisecond);

void BM_DecodeSaves(benchmark::State& state) {
  const std::vector<uint8_t> bytes = game::write_saves(full_records());
  for (auto _ : state) {
    auto records = game::read_saves(bytes);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSaves)->Unit(benchmark::kMillisecond);

// SaveLoadGame::Save of the 100th record: the whole list to "autosave.gsd".
// Argument: whether the write is flushed to disk before the rename.
void BM_WriteSaveFile(benchmark::State& state) {
  TempFiles files(state.range(0) != 0);
  auto records = full_records();
  // The last record becomes the current one and leaves the list, so Save starts from 99 listed
  // records and one current record.
  game::GameSave::current = records.back();
  records.pop_back();
  for (auto _ : state) {
    // The list is set again on each pass, so a change Save makes to it cannot add up from one pass
    // to the next. This assignment is part of the measured time.
    game::SaveLoadGame::savedGames = records;
    game::SaveLoadGame::Save();
  }
  game::SaveLoadGame::reset();
}
// Argument 0 measures the write without the flush and argument 1 the write with it.
BENCHMARK(BM_WriteSaveFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadSaveFile(benchmark::State& state) {
  // Only loading is timed and the single save is preparation, so the flush is left off.
  TempFiles files(false);
  game::SaveLoadGame::savedGames = full_records();
  game::GameSave::current = game::SaveLoadGame::savedGames.back();
  game::SaveLoadGame::savedGames.pop_back();
  game::SaveLoadGame::Save();
  for (auto _ : state) {
    game::SaveLoadGame::Load("autosave");
    if (game::SaveLoadGame::savedGames.size() != kRecords) state.SkipWithError("wrong record count");
  }
  game::SaveLoadGame::reset();
}
BENCHMARK(BM_ReadSaveFile)->Unit(benchmark::kMillisecond);

}  // namespace
