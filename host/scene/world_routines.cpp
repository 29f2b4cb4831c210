// Routines of components: started, armed with their wait, resumed in the
// phase the wait names, stopped by name, by owner or when their object goes.
#include "host/scene/world.h"

#include <algorithm>

#include "host/scene/scene_object.h"

namespace host {

// Runs the routine up to its first wait before returning, so the id may name one that has already
// finished. An empty id means that nothing was started.
RoutineId World::start_routine(Component& owner, Routine r, std::string name) {
  if (!r.valid() || tearing_down_) return {};
  if (!owner.owner_ || !owner.owner_->active_in_hierarchy_ || owner.destroyed_) {
    log_.warning("routine '" + name + "' not started: its object is inactive", owner.owner_ ? owner.name() : "");
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = RoutineId{next_routine_id_++};
  e->owner = &owner;
  e->name = std::move(name);
  e->routine = std::move(r);
  RoutineId id = e->id;
  // The routine may start others and make routines_ grow. The entry itself sits on the heap, so
  // this pointer stays good while the vector moves.
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  // Tells kill() that this routine is executing, and keeps run_routines() from erasing entries
  // meanwhile.
  running_.push_back(id.value);
  raw->routine.resume();
  running_.pop_back();
  if (raw->routine.handle().promise().error) {
    log_.error("routine '" + raw->name + "' failed", owner.name());
    raw->owner = nullptr;
  }
  // A null owner here means the routine failed or was stopped during its own run. kill() left its
  // frame alone then, so it is freed now.
  if (raw->owner == nullptr || raw->routine.done()) {
    raw->owner = nullptr;
    raw->routine.reset();
    return id;
  }
  arm_wait(*raw);
  return id;
}

// Turns the relative wait just yielded into an absolute deadline for wait_over(), so it must run
// after each resume that leaves the routine alive.
void World::arm_wait(RoutineEntry& e) {
  Wait& w = e.routine.wait();
  switch (w.kind) {
    case Wait::Kind::None:
    // With clock_.frame at 10, a wait of 0 or 1 frames gives 11 inside a frame and 10 between
    // frames; a wait of 3 gives 13 or 12.
    case Wait::Kind::Frames:
      // Between frames, the coming frame counts as the next one.
      e.resume_frame = clock_.frame + std::max(1, w.frames) - (in_frame_ ? 0 : 1);
      break;
    case Wait::Kind::Seconds:
      e.resume_time = clock_.time + w.seconds;
      break;
    case Wait::Kind::RealSeconds:
      e.resume_real = clock_.real_time + w.seconds;
      break;
    case Wait::Kind::Step:
      e.resume_step = step_count_ + 1;
      break;
    // EndOfFrame and Until have no deadline; wait_over() decides them by phase or condition.
    default:
      break;
  }
}

bool World::wait_over(RoutineEntry& e, Wait::Kind phase) {
  Wait& w = e.routine.wait();
  switch (w.kind) {
    case Wait::Kind::EndOfFrame: return phase == Wait::Kind::EndOfFrame;
    case Wait::Kind::Step: return phase == Wait::Kind::Step && step_count_ >= e.resume_step;
    case Wait::Kind::None:
    case Wait::Kind::Frames: return phase == Wait::Kind::Frames && clock_.frame >= e.resume_frame;
    // The small slack absorbs float rounding: a deadline of 0.5 is met at 0.499995 instead of one
    // frame later.
    case Wait::Kind::Seconds: return phase == Wait::Kind::Frames && clock_.time + 1e-5f >= e.resume_time;
    case Wait::Kind::RealSeconds: return phase == Wait::Kind::Frames && clock_.real_time + 1e-5f >= e.resume_real;
    case Wait::Kind::Until: return phase == Wait::Kind::Frames && (!w.condition || w.condition());
  }
  return false;
}

void World::run_routines(Wait::Kind phase) {
  // The count is taken up front, so routines started during this pass are not resumed in it.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (!e->owner || e->routine.done()) continue;
    if (!wait_over(*e, phase)) continue;
    running_.push_back(e->id.value);
    e->routine.resume();
    running_.pop_back();
    if (e->owner && e->routine.handle().promise().error) {
      log_.error("routine '" + e->name + "' failed", e->owner->name());
      e->owner = nullptr;
    }
    if (!e->owner || e->routine.done()) {
      e->owner = nullptr;
      e->routine.reset();
      continue;
    }
    arm_wait(*e);
  }
  // A nested call must not erase: the outer loop's indices and the entries held further up the
  // stack would no longer hold.
  if (running_.empty())
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->owner; }),
                    routines_.end());
}

// A null owner marks the entry as dead for every other check here; run_routines() removes it
// later.
void World::kill(RoutineEntry& e) {
  e.owner = nullptr;
  // A routine cannot destroy its own frame while it runs; that happens when it yields.
  if (std::find(running_.begin(), running_.end(), e.id.value) == running_.end()) e.routine.reset();
}

void World::stop_routine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id && e->owner) kill(*e);
}

void World::stop_routines(const Component& owner, std::string_view name) {
  for (auto& e : routines_)
    if (e->owner == &owner && e->name == name) kill(*e);
}

void World::stop_routines(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner == &owner) kill(*e);
}

// A null owner counts the routines of all components. One that is in the middle of its run counts
// too.
int World::running_routines(const Component* owner) const {
  int n = 0;
  for (const auto& e : routines_)
    if (e->owner && !e->routine.done() && (!owner || e->owner == owner)) ++n;
  return n;
}

}  // namespace host
