#pragma once
// Routines: work that resumes across frames, written as coroutines.
//
//   host::Routine Fader::fade() {
//     co_await host::wait_seconds(0.25f);
//     co_await host::wait_frames(1);
//     co_await host::wait_until([this] { return done; });
//   }
//   start_routine(fade(), "fade");
//
// A routine runs at once up to its first wait. Member-function routines and
// free functions with by-value parameters are safe; a capturing lambda that
// returns a Routine is not (its captures die before the routine ends).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace host {

struct Wait {
  enum class Kind { None, Frames, Seconds, RealSeconds, EndOfFrame, Until, Step };
  Kind kind = Kind::None;
  int frames = 0;
  float seconds = 0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    h.promise().wait = std::move(*this);
  }
  void await_resume() const noexcept {}
};

inline Wait wait_frames(int n = 1) { return Wait{Wait::Kind::Frames, n, 0, {}}; }
inline Wait wait_seconds(float s) { return Wait{Wait::Kind::Seconds, 0, s, {}}; }
inline Wait wait_real_seconds(float s) { return Wait{Wait::Kind::RealSeconds, 0, s, {}}; }
inline Wait wait_end_of_frame() { return Wait{Wait::Kind::EndOfFrame, 0, 0, {}}; }
inline Wait wait_until(std::function<bool()> cond) { return Wait{Wait::Kind::Until, 0, 0, std::move(cond)}; }
// Resumes after the next physics step.
inline Wait wait_step() { return Wait{Wait::Kind::Step, 0, 0, {}}; }

class Routine {
 public:
  struct promise_type {
    Wait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  void resume() {
    if (h_ && !h_.done()) h_.resume();
  }
  Wait& wait() { return h_.promise().wait; }
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_;
};

// Identifies a started routine so it can be stopped on its own.
struct RoutineId {
  int value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace host
