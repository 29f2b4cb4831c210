/*
 * Turns each frame sample into one line of JSON and appends it to a file through C stdio.
 * Formatting is separate from the file handling, and the ordered JSON type keeps the keys in the
 * order they are added. Write errors are not reported frame by frame: the stream remembers them
 * until close(), which is the call that tells whether the trace is complete.
 */
#include "apps/game/run_trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace apps {

namespace {

// Millimetres and thousandths are plenty for following a run, and keep the lines short.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

nlohmann::ordered_json vec(host::Vec3 v) { return nlohmann::ordered_json::array({rounded(v.x), rounded(v.y), rounded(v.z)}); }

}  // namespace

std::string trace_line(const FrameSample& s) {
  nlohmann::ordered_json j;
  j["frame"] = s.frame;
  j["time"] = rounded(s.time);
  j["scene"] = s.scene;
  if (s.player) {
    const PlayerSample& p = *s.player;
    nlohmann::ordered_json pj{{"position", vec(p.position)}, {"yaw", rounded(p.yaw)},   {"pitch", rounded(p.pitch)},
                      {"health", p.health},           {"armour", p.armour},     {"dead", p.dead}};
    // Without a drawn gun both keys are absent rather than null or zero, so a reader can tell that
    // from an empty clip.
    if (p.ammunition) {
      pj["clip"] = p.ammunition->first;
      pj["carried"] = p.ammunition->second;
    }
    j["player"] = std::move(pj);
  } else {
    j["player"] = nullptr;
  }
  if (!s.gaze.empty())
    j["gaze"] = {{"object", s.gaze}, {"point", s.gaze_point ? vec(*s.gaze_point) : nlohmann::ordered_json()}};
  else
    j["gaze"] = nullptr;
  // Set explicitly so that a frame without NPCs gives [] and not null; the same goes for the
  // triggers below.
  j["npcs"] = nlohmann::ordered_json::array();
  for (const NpcSample& n : s.npcs)
    j["npcs"].push_back({{"id", n.id},
                         {"name", n.name},
                         {"position", vec(n.position)},
                         {"yaw", rounded(n.yaw)},
                         {"health", n.health},
                         {"state", n.state}});
  j["triggers"] = nlohmann::ordered_json::array();
  for (const TriggerSample& t : s.triggers) j["triggers"].push_back({{"volume", t.volume}, {"by", t.by}});
  // Names come from scene files: replace bytes that are not UTF-8 rather than throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

RunTrace::RunTrace(const std::filesystem::path& path, std::string& error) : path_(path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) error = path.string() + ": cannot write: " + std::strerror(errno);
}

// Covers a trace dropped without close(); a failure at this point goes unreported.
RunTrace::~RunTrace() {
  if (file_) std::fclose(file_);
}

void RunTrace::write(const FrameSample& s) {
  if (!file_) return;
  const std::string line = trace_line(s) + "\n";
  // The result is not checked here because a failure sets the stream's error flag, which stays set
  // for close() to find.
  std::fwrite(line.data(), 1, line.size(), file_);
}

bool RunTrace::close(std::string& error) {
  if (!file_) return false;
  // Has to be read before fclose, which ends the stream. Both checks are needed: fclose flushes
  // what is still buffered, so a full disk may show up only there.
  const bool failed = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  // Makes later writes do nothing and keeps the destructor from closing the stream a second time.
  file_ = nullptr;
  if (failed || !closed) {
    error = path_.string() + ": cannot write the trace";
    return false;
  }
  return true;
}

}  // namespace apps
