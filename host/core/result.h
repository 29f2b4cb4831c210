/*
 * Carries either a value or an error message back to the caller, so bad input is reported without
 * exceptions. Functions return a plain value or fail(...), and the implicit constructors wrap it;
 * callers test ok() before reading the value.
 */
#pragma once
// Outcome of an operation that can fail on bad input: a value, or the error
// text saying what went wrong and where.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace host {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error e) : v_(std::move(e)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Calling this on a failed result throws std::bad_variant_access.
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }
  // Empty when ok.
  const std::string& error() const {
    // error() returns a reference, so the empty text needs storage that outlives the call.
    static const std::string none;
    return ok() ? none : std::get<1>(v_).message;
  }

 private:
  std::variant<T, Error> v_;
};

// A variant cannot hold void, so success here is simply the absence of an error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error e) : err_(std::move(e)) {}
  bool ok() const { return !err_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const {
    static const std::string none;
    return err_ ? err_->message : none;
  }

 private:
  std::optional<Error> err_;
};

using Status = Result<void>;

// Returns a bare Error, which converts to whichever Result<T> the calling function returns.
inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace host
