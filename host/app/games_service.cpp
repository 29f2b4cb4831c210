/*
 * Queues sign-in requests and answers them with false at the start of the next frame. The status
 * an answer carries is fixed when the request is made, by whether initialize and activate had run
 * by then. The last status reads Pending while requests wait, then takes the status of the last
 * one answered.
 */
#include "host/app/games_service.h"

namespace host {

const char* to_string(SignInStatus s) {
  switch (s) {
    case SignInStatus::None: return "none";
    case SignInStatus::Pending: return "pending";
    case SignInStatus::Offline: return "offline";
    case SignInStatus::NotInitialised: return "not initialised";
  }
  return "?";
}

void GamesService::note(const std::string& line) {
  if (debug_) world().log().info("games service: " + line);
}

void GamesService::initialize(const GamesClientConfig& config) {
  config_ = config;
  initialized_ = true;
  note("initialised");
}

void GamesService::activate() {
  if (!initialized_) {
    world().log().warning("games service: activate before initialise; not activated");
    return;
  }
  active_ = true;
  note("activated");
}

void GamesService::request(SignInCallback cb, const Component* owner, bool silent) {
  Request r;
  r.callback = std::move(cb);
  r.has_owner = owner != nullptr;
  r.owner.reset(owner);
  r.silent = silent;
  r.answer = initialized_ && active_ ? SignInStatus::Offline : SignInStatus::NotInitialised;
  note(std::string(silent ? "silent" : "interactive") + " sign-in requested");
  pending_.push_back(std::move(r));
  status_ = SignInStatus::Pending;
}

void GamesService::sign_in_silently(SignInCallback callback, const Component* owner) {
  request(std::move(callback), owner, true);
}

void GamesService::sign_in_interactive(SignInCallback callback, const Component* owner) {
  request(std::move(callback), owner, false);
}

// No sign-in succeeds, so there is no state to undo; waiting requests still get their answer.
void GamesService::sign_out() { note("signed out"); }

void GamesService::on_frame_begin() {
  if (pending_.empty()) return;
  // Requests made by the callbacks below wait for the next frame.
  std::vector<Request> now = std::move(pending_);
  // A moved-from vector has no guaranteed content, so it is emptied before callbacks add to it.
  pending_.clear();
  for (Request& r : now) {
    status_ = r.answer;
    note(std::string(r.silent ? "silent" : "interactive") + " sign-in failed: " + to_string(r.answer));
    // has_owner tells a request made without an owner, which still gets its callback, from one
    // whose owner has gone.
    if (r.has_owner && !r.owner) continue;
    if (r.callback) r.callback(false);
  }
  // A callback asked again, so the status written by the loop must give way to Pending.
  if (!pending_.empty()) status_ = SignInStatus::Pending;
}

}  // namespace host
