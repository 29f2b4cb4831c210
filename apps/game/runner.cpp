#include "apps/game/runner.h"

#include <filesystem>
#include <memory>

#include "app_support.h"
#include "apps/game/default_run.h"
#include "apps/game/run_map.h"
#include "apps/game/run_report.h"
#include "apps/game/run_sample.h"
#include "apps/game/run_trace.h"
#include "host/app/build_list.h"
#include "host/io/files.h"
#include "host/app/frame_driver.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "host/vr/input_script.h"

namespace apps {

namespace {

constexpr int kScriptEndSlack = 10;

int rank(host::LogLevel l) { return static_cast<int>(l); }

// One start of the game: a new world playing `o` to its end.
int play(const RunOptions& o, float settle, std::FILE* out);

}  // namespace

int run_game(const RunOptions& o, std::FILE* out) {
  host::AssetStore& store = host::AssetStore::shared();
  store.set_data_folder(data_folder(o.data));
  host::files().set_data_folder(store.data_folder());
  try {
    host::files().set_persistent_folder(o.persistent.empty() ? host::Files::user_data_folder(host::kApplicationFolder)
                                                             : std::filesystem::absolute(o.persistent));
  } catch (const host::FileError& e) {
    std::fprintf(out, "game: no persistent data folder: %s\n", e.what());
  }

  if (!o.scene.empty() || !o.input.empty()) return play(o, 1, out);
  host::Result<std::optional<DefaultRun>> run =
      read_default_run(store.data_folder(), o.run_file.empty() ? kDefaultRunFile : o.run_file);
  if (!run) {
    std::fprintf(out, "game: cannot read the default run: %s\n", run.error().c_str());
    return 1;
  }
  if (!run.value()) {
    if (!o.run_file.empty()) {
      std::fprintf(out, "game: no run file %s in the data folder\n", o.run_file.c_str());
      return 1;
    }
    return play(o, 1, out);
  }
  // The parts, each in a new start of the game; a failed part ends the run.
  std::vector<const DefaultRun*> parts{&*run.value()};
  for (const DefaultRun& p : run.value()->then) parts.push_back(&p);
  int code = 0;
  for (size_t i = 0; i < parts.size() && code == 0; ++i) {
    const DefaultRun& d = *parts[i];
    RunOptions part = o;
    if (!d.input.empty()) part.input = (std::filesystem::path(store.data_folder()) / d.input).string();
    if (!part.frames && !part.seconds) part.seconds = d.seconds;
    // A goal given on the command line is the last part's.
    part.goal = i + 1 == parts.size() && !o.goal.empty() ? o.goal : d.goal_scene;
    if (parts.size() > 1) std::fprintf(out, "game: part %zu of %zu\n", i + 1, parts.size());
    std::fprintf(out, "game: default run: %s, up to %.2f s, %s\n", d.input.empty() ? "no input script" : d.input.c_str(),
                 static_cast<double>(part.seconds ? *part.seconds : static_cast<float>(*part.frames) * part.dt),
                 part.goal.empty() ? "no goal" : ("goal '" + part.goal + "'").c_str());
    code = play(part, d.settle_seconds, out);
  }
  return code;
}

namespace {

int play(const RunOptions& o, float settle, std::FILE* out) {
  host::AssetStore& store = host::AssetStore::shared();
  // Data assets such as the carried-over settings record change in play: a
  // start of the game reads them from the files, not from what an earlier
  // start left.
  store.clear();
  // Before the world, which logs until it is gone.
  int frame = 0;  // the frame in progress; 0 while loading
  std::unique_ptr<RunReport> report;
  host::World world;
  world.log().set_sink([&](const host::LogEntry& e) {
    if (report) report->note_log(e);
    if (rank(e.level) < rank(o.log_level)) return;
    std::fprintf(out, "frame %d t=%.3f [%s] %s%s\n", frame, static_cast<double>(world.time().time),
                 host::to_string(e.level), e.text.c_str(), e.context.empty() ? "" : (" (" + e.context + ")").c_str());
  });

  // The head pose and the trigger come from the input script, when one is given.
  host::vr::enable(world);
  float script_length = -1;
  if (!o.input.empty()) {
    host::InputScriptResult script = host::load_input_script(user_path(o.input));
    if (!script) {
      std::fprintf(out, "game: cannot read the input script: %s\n", script.error.c_str());
      return 1;
    }
    script_length = script.script->duration();
    host::play_input_script(world, std::move(*script.script));
  }

  auto& scenes = world.service<host::SceneManager>();
  scenes.set_store(store);
  host::Result<host::BuildList> list = host::BuildList::read("build_list.json", store);
  if (list) {
    scenes.set_build_list(list.value());
  } else if (o.scene.empty()) {
    std::fprintf(out, "game: cannot read the build list: %s\n", list.error().c_str());
    return 1;
  }
  if (!o.goal.empty() && list && list->index_of(o.goal) < 0)
    std::fprintf(out, "game: the goal scene '%s' is not in the build list\n", o.goal.c_str());

  // Counted from here, so that the scene's own loading lines count too.
  report = std::make_unique<RunReport>(world, host::files().persistent_folder(), o.goal);
  report->set_data_folder(store.data_folder());
  host::Result<host::Scene*> loaded =
      o.scene.empty() ? (scenes.build_list().empty() ? host::Result<host::Scene*>(host::fail("the build list is empty"))
                                                     : scenes.load_now(0))
                      : scenes.load_file_now(user_path(o.scene));
  if (!loaded) {
    std::fprintf(out, "game: cannot load the scene: %s\n", loaded.error().c_str());
    return 1;
  }

  std::unique_ptr<RunTrace> trace;
  if (!o.trace.empty()) {
    std::string error;
    trace = std::make_unique<RunTrace>(std::filesystem::absolute(o.trace), error);
    if (!trace->is_open()) {
      std::fprintf(out, "game: cannot write the trace: %s\n", error.c_str());
      return 1;
    }
  }
  std::unique_ptr<RunMap> map;
  if (!o.map.empty()) map = std::make_unique<RunMap>(o.map_size);
  report->begin();

  // The length: the one given; else at least the default, and with an input
  // script up to its last event. Summed frame times can fall a hair short of
  // the last event's time, so such a run goes on until the script has played
  // it (a few frames at most).
  const int script_frames = script_length >= 0 ? host::FrameDriver::frames_for(script_length, o.dt) : 0;
  const bool to_script_end = !o.seconds && !o.frames && script_frames > kDefaultFrames;
  const int limit = o.seconds       ? host::FrameDriver::frames_for(*o.seconds, o.dt)
                    : o.frames      ? *o.frames
                    : to_script_end ? script_frames + kScriptEndSlack
                                    : kDefaultFrames;
  auto script_done = [&] { return world.service<host::InputScriptPlayer>().finished(); };
  // Frame by frame, so that the report sees every frame and the run can end
  // once the goal scene has settled.
  auto& driver = world.service<host::FrameDriver>();
  const int settle_frames = host::FrameDriver::frames_for(settle, o.dt);
  FrameSampler sampler;
  int ran = 0, since_goal = -1;
  while (ran < limit && !driver.quit_requested()) {
    if (since_goal >= settle_frames) break;
    if (to_script_end && ran > 0 && script_done()) break;
    frame = ran + 1;
    if (driver.run_frames(1, o.dt) == 0) break;
    ++ran;
    report->observe();
    if (trace || map) {
      const FrameSample s = sampler.sample(world, ran);
      if (trace) trace->write(s);
      if (map) map->observe(world, s);
    }
    if (since_goal >= 0 || report->goal_reached()) ++since_goal;
  }
  std::fprintf(out, "game: ran %d frames (%.2f s), active scene '%s'%s\n", ran, static_cast<double>(world.time().time),
               scenes.active_scene_name().c_str(), driver.quit_requested() ? ", quit requested" : "");
  if (script_length >= 0 && !script_done())
    std::fprintf(out, "game: the input script was not played to its end (%.2f of %.2f s)\n",
                 static_cast<double>(world.time().real_time), static_cast<double>(script_length));

  if (trace) {
    std::string error;
    if (trace->close(error))
      report->note_output(std::filesystem::absolute(o.trace));
    else
      report->note_write_failure(std::filesystem::absolute(o.trace), error);
  }
  // Written through host::files(), so the report lists it, or fails the run when it cannot be written.
  std::string map_error;
  if (map && !map->write(std::filesystem::absolute(o.map), map_error))
    std::fprintf(out, "game: cannot write the map: %s\n", map_error.c_str());
  std::fputs(report->summary().c_str(), out);
  std::fflush(out);
  if (driver.quit_requested() && driver.exit_code() != 0) return driver.exit_code();
  return report->passed() ? 0 : 1;
}

}  // namespace

}  // namespace apps
