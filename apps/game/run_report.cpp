/*
 * Gathers facts about a run in two ways and turns them into the closing text. observe() polls the
 * world and folds each frame into the fields: some keep the latest value, others only grow. File
 * writes arrive between polls, through the observer that begin() installs. summary() then formats
 * the fields, and files_written() compares the persistent folder with the stamps begin() took, so
 * begin() has to come before the frames whose changes are to be told apart.
 */
#include "apps/game/run_report.h"

#include <exception>
#include <system_error>

#include "apps/game/run_sample.h"
#include <algorithm>

#include "characters/enemy_npc.h"
#include "game_flow/player_health.h"
#include "game_flow/scene_trigger.h"
#include "game_flow/settings.h"
#include "game_flow/game_settings.h"
#include "game_flow/save_format.h"
#include "host/io/files.h"
#include "host/reflect/registry.h"
#include "weapons/hitscan_gun.h"
#include "weapons/v_melee.h"

namespace apps {

namespace fs = std::filesystem;

RunReport::RunReport(host::World& world, fs::path persistent, std::string goal)
    : world_(world), persistent_(std::move(persistent)), goal_(std::move(goal)) {}

// The observer holds a pointer to this report, so it must be gone before the report is. A report
// that never began leaves any observer set by others in place.
RunReport::~RunReport() {
  if (watching_) host::files().set_write_observer(nullptr);
}

void RunReport::begin() {
  // Taken before anything is watched or played: files_written() treats a name missing from this
  // map as new, so without it files from earlier runs would be listed as written.
  files_at_start_ = snapshot();
  host::files().set_write_observer([this](const fs::path& path, const host::FileError* e) {
    if (e)
      note_write_failure(path, e->what());
    else
      note_output(path);
  });
  watching_ = true;
  // Records the starting scene and the first state of its objects, which a change during the first
  // frame could otherwise hide.
  observe();
}

void RunReport::note_log(const host::LogEntry& e) {
  if (e.level == host::LogLevel::Warning) ++warnings_;
  if (e.level == host::LogLevel::Error) ++errors_;
}

// One absolute, normalised spelling per file, so that the set merges a write seen by the observer
// with the same file noted by the runner or found in the folder: "out/./a.png" and "out/a.png"
// become one entry.
void RunReport::note_output(const fs::path& path) { written_.insert(fs::absolute(path).lexically_normal().string()); }

// A list rather than a set: a path that fails twice appears twice, and counts as two in the result
// line.
void RunReport::note_write_failure(const fs::path& path, const std::string& cause) {
  failures_.emplace_back(fs::absolute(path).lexically_normal().string(), cause);
}

void RunReport::observe() {
  observe_scene();
  observe_player();
  observe_npcs();
  observe_story();
  observe_weapons();
}

namespace {

// The linear search keeps the order of first sight, which a set would lose.
void add_once(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// "0", or the count and the items: "2 (a, b)".
std::string count_and_list(const std::vector<std::string>& items) {
  std::string out = std::to_string(items.size());
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : " (") + items[i];
  return items.empty() ? out : out + ")";
}

}  // namespace

void RunReport::observe_scene() {
  const host::Scene* s = world_.active_scene();
  // Compares handles, not names, so a second scene of the same name under another handle is listed
  // again, while staying in one scene adds nothing.
  if (!s || s->kept() || s->handle() == scene_handle_) return;
  scene_handle_ = s->handle();
  scenes_.push_back(s->name);
  if (!goal_.empty() && s->name == goal_) goal_reached_ = true;
}

void RunReport::observe_player() {
  // Components not yet started have not taken their values from the
  // settings or the carried-over record: a scene that loaded at the end of
  // this frame shows its player from the next frame on.
  for (game::player_health* p : world_.find_components<game::player_health>(true))
    if (p->started() && p->isDead) player_died_ = true;
  // The death check above covers every started player and is never undone. The values below come
  // only from the one player the run follows.
  game::player_health* player = find_player(world_);
  // Without a player the last values stay, so the summary can still show the health from before
  // the player went away.
  if (!player) return;
  player_seen_ = true;
  health_ = player->currentHealth;
  armour_ = player->currentArmor;
  // Ammunition, unlike health, is cleared first: a player seen without a drawn gun must not keep
  // the count of an earlier one.
  ammunition_.reset();
  if (auto ammo = player_ammunition(*player)) ammunition_ = Ammunition{ammo->first, ammo->second};
}

void RunReport::observe_npcs() {
  for (game::enemy_npc* npc : world_.find_components<game::enemy_npc>(true)) {
    if (!npc->started()) continue;  // its health is set at start
    // Health below 1 counts as dead even while isDead is not set.
    const bool alive = !npc->isDead && npc->npc_currentHealth >= 1;
    // The first sighting only stores the state. A kill needs a change from alive to dead between
    // two observations: health 40, then 0, counts, but an NPC first seen at 0 does not. As killed_
    // is a set of ids, one that revives and dies again still counts once.
    auto [it, first] = npc_alive_.try_emplace(npc->instance_id(), alive);
    if (!first) {
      if (it->second && !alive) killed_.insert(npc->instance_id());
      it->second = alive;
    }
  }
}

void RunReport::observe_story() {
  // An objective counts by its text once its line shows complete, on the
  // display or in the record carried to the next level (an exit completes
  // one in the frame the level goes); the next level shows it again.
  auto note = [&](bool complete, const std::string& text) {
    // Empty or all-space texts are skipped, since the text is what identifies an objective. The
    // same text from the display and from the record gives one entry.
    if (complete && text.find_first_not_of(' ') != std::string::npos) add_once(objectives_, text);
  };
  if (game::player_health* p = find_player(world_)) {
    const std::pair<bool, const host::Ref<game::player_health::Text>*> lines[] = {
        {p->Objective1Complete, &p->Objective1}, {p->Objective2Complete, &p->Objective2},
        {p->Objective3Complete, &p->Objective3}};
    for (const auto& [complete, text] : lines)
      if (*text) note(complete, (*text)->text);
  }
  if (const game::GameSettings* g = game::Settings::s.get()) {
    note(g->Obj1Complete, g->Objectivetemp1);
    note(g->Obj2Complete, g->Objectivetemp2);
    note(g->Obj3Complete, g->Objectivetemp3);
  }
  // A story event fires by its volume or from code.
  for (game::SceneTrigger* e : world_.find_components<game::SceneTrigger>(true))
    if (e->started() && (e->fired_count() > 0 || e->triggered) && event_fired_.insert(e->instance_id()).second)
      story_events_.push_back(e->object().name);
}

void RunReport::observe_weapons() {
  auto note = [&](const host::Component& view, bool firing) {
    if (!firing) return;
    // A view whose type is not in the registry has no name to list and is passed over. Several
    // views of one class share one entry.
    if (const host::TypeInfo* t = host::TypeRegistry::instance().type_of(view)) add_once(weapons_, t->name);
  };
  for (game::HitScanGun* g : world_.find_components<game::HitScanGun>(true)) note(*g, g->fireweapon);
  for (game::MeleeView* m : world_.find_components<game::MeleeView>(true)) note(*m, m->fireweapon);
}

bool RunReport::passed() const { return !player_died_ && (goal_.empty() || goal_reached_) && failures_.empty(); }

std::map<std::string, RunReport::FileStamp> RunReport::snapshot() const {
  std::map<std::string, FileStamp> out;
  if (persistent_.empty()) return out;
  std::vector<std::string> names;
  try {
    names = host::files().list(persistent_, "*");
  } catch (const host::FileError&) {
    return out;  // a folder that cannot be listed shows no files
  }
  for (std::string& name : names) {
    // The error_code forms do not throw on a file that disappears between the listing and these
    // calls; it is just left out of the snapshot.
    std::error_code ec;
    FileStamp stamp;
    stamp.size = fs::file_size(persistent_ / name, ec);
    if (ec) continue;
    stamp.modified = fs::last_write_time(persistent_ / name, ec);
    if (ec) continue;
    // The name is moved only here, after both paths have been built from it.
    out.emplace(std::move(name), stamp);
  }
  return out;
}

std::vector<std::string> RunReport::files_written() const {
  std::set<std::string> out = written_;
  for (const auto& [name, stamp] : snapshot()) {
    auto before = files_at_start_.find(name);
    // Skipped only when both size and time match: a save rewritten at the same 120 bytes but with
    // a later time is still listed. Files already in written_ are listed whatever their stamps
    // say.
    if (before != files_at_start_.end() && before->second.size == stamp.size &&
        before->second.modified == stamp.modified)
      continue;
    out.insert(fs::absolute(persistent_ / name).lexically_normal().string());
  }
  return {out.begin(), out.end()};
}

std::string RunReport::files_line() const {
  std::string line;
  for (const std::string& path : files_written()) {
    if (!line.empty()) line += ", ";
    line += path;
    // Save files are read back at this point, so the number of records is what the file holds now,
    // not what it held when it was written. A file that fails to read or parse is marked in the
    // line and does not stop the summary.
    if (fs::path(path).extension() == ".gsd") {
      try {
        const size_t n = game::read_saves(host::files().read_bytes(path)).size();
        line += " (" + std::to_string(n) + (n == 1 ? " record)" : " records)");
      } catch (const std::exception&) {
        line += " (unreadable)";
      }
    }
  }
  return line.empty() ? "none" : line;
}

std::string RunReport::summary() const {
  auto count = [](int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::string out = "== run summary ==\n";
  if (!data_folder_.empty()) out += "data folder: " + data_folder_ + "\n";
  out += "scenes visited: ";
  for (size_t i = 0; i < scenes_.size(); ++i) out += (i ? " -> " : "") + scenes_[i];
  out += scenes_.empty() ? "none\n" : "\n";
  if (player_seen_)
    out += "player: health " + std::to_string(health_) + ", armour " + std::to_string(armour_) + "\n";
  else
    out += "player: none\n";
  if (ammunition_)
    out += "ammunition: clip " + std::to_string(ammunition_->clip) + ", carried " + std::to_string(ammunition_->carried) +
           "\n";
  else
    out += "ammunition: none\n";
  out += "NPCs killed: " + std::to_string(npcs_killed()) + "\n";
  out += "objectives completed: " + count_and_list(objectives_) + "\n";
  out += "story events fired: " + count_and_list(story_events_) + "\n";
  out += "weapons used: " + count_and_list(weapons_) + "\n";
  out += "log: " + count(warnings_, "warning") + ", " + count(errors_, "error") + "\n";
  out += "files written: " + files_line() + "\n";
  for (const auto& [path, cause] : failures_) out += "file not written: " + cause + "\n";
  // The same three conditions as passed(), in order of precedence, so only one cause is named. If
  // the player died and a save also failed, this line gives the death, and the failed save shows
  // only in the lines above. Keep the two in step when a condition is added.
  if (player_died_)
    out += "result: failed (the player died)\n";
  else if (!failures_.empty())
    out += "result: failed (" + count(static_cast<int>(failures_.size()), "file") + " could not be written)\n";
  else if (!goal_.empty() && !goal_reached_)
    out += "result: failed (never reached '" + goal_ + "')\n";
  else if (!goal_.empty())
    out += "result: passed (reached '" + goal_ + "')\n";
  else
    out += "result: passed\n";
  return out;
}

}  // namespace apps
