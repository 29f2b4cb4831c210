#pragma once
// The online games service, as a device without a network sees it: it can be
// configured, initialised and activated, and every sign-in fails. Answers
// come on the next frame (at its start), never inside the request, so a
// caller's state is complete before its callback runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/scene/world.h"

namespace host {

struct GamesClientConfig {
  bool enable_saved_games = false;
  bool request_email = false;
  bool request_id_token = false;
  bool request_server_auth_code = false;
  bool force_refresh = false;
  bool hide_popups = false;
  std::string account_name;
  std::vector<std::string> scopes;

  // The configuration with every option at its default.
  static GamesClientConfig defaults() { return {}; }
};

enum class SignInStatus {
  None,            // no sign-in asked yet
  Pending,         // asked; the answer comes next frame
  Offline,         // no network: not signed in
  NotInitialised,  // asked before initialise and activate
};
const char* to_string(SignInStatus s);

class GamesService : public WorldService {
 public:
  using SignInCallback = std::function<void(bool signed_in)>;

  explicit GamesService(World& w) : WorldService(w) {}

  // Logs each request and answer on the world log.
  void set_debug_logging(bool on) { debug_ = on; }
  bool debug_logging() const { return debug_; }

  void initialize(const GamesClientConfig& config);
  bool initialized() const { return initialized_; }
  const GamesClientConfig& config() const { return config_; }
  // Makes this the world's active games service (after initialise).
  void activate();
  bool active() const { return active_; }

  // Both answer false, next frame. With `owner` set, the answer is dropped
  // when that component is gone by then.
  void sign_in_silently(SignInCallback callback, const Component* owner = nullptr);
  void sign_in_interactive(SignInCallback callback, const Component* owner = nullptr);
  void sign_out();
  bool signed_in() const { return false; }
  // The signed-in user's name; empty while nobody is signed in.
  std::string user_name() const { return {}; }
  SignInStatus last_status() const { return status_; }
  int pending() const { return static_cast<int>(pending_.size()); }

  void on_frame_begin() override;

 private:
  struct Request {
    SignInCallback callback;
    Ref<const Component> owner;
    bool has_owner = false;
    bool silent = true;
    SignInStatus answer = SignInStatus::Offline;
  };
  void request(SignInCallback cb, const Component* owner, bool silent);
  void note(const std::string& line);

  GamesClientConfig config_;
  bool debug_ = false;
  bool initialized_ = false;
  bool active_ = false;
  SignInStatus status_ = SignInStatus::None;
  std::vector<Request> pending_;
};

}  // namespace host
