/*
 * Holds one stored value as a tagged union, nested through lists and maps, which the registry's
 * field traits convert members to and from. Callers test the kind first, then use the matching
 * accessor; one that does not fit throws std::bad_variant_access. Objects are held as plain
 * pointers without ownership, assets with shared ownership.
 */
#pragma once
// A stored field's value, independent of the file format.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/core/object.h"

namespace host {

class Value {
 public:
  using List = std::vector<Value>;
  using Map = std::vector<std::pair<std::string, Value>>;  // keeps order
  // The order must match the alternatives of v_, because kind() casts the variant's index: int64_t
  // is at index 2, and so is Int.
  enum class Kind { Null, Bool, Int, Float, String, List, Map, Object, Asset };

  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(int64_t{i}) {}
  Value(int64_t i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(float f) : v_(double{f}) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(List l) : v_(std::move(l)) {}
  Value(Map m) : v_(std::move(m)) {}
  // A named factory, because an ObjectBase* given to a constructor would convert to bool. A null
  // pointer still gives kind Object, not Null.
  static Value object(ObjectBase* o) { Value v; v.v_ = ObjRef{o}; return v; }
  static Value asset(std::shared_ptr<Asset> a) { Value v; v.v_ = std::move(a); return v; }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_number() const { return kind() == Kind::Int || kind() == Kind::Float; }
  bool as_bool() const { return std::get<bool>(v_); }
  // A float truncates toward zero and saturates (NaN gives 0).
  int64_t as_int() const { return kind() == Kind::Int ? std::get<int64_t>(v_) : saturate(std::get<double>(v_)); }
  double as_double() const { return kind() == Kind::Int ? static_cast<double>(std::get<int64_t>(v_)) : std::get<double>(v_); }
  const std::string& as_string() const { return std::get<std::string>(v_); }
  const List& as_list() const { return std::get<List>(v_); }
  List& as_list() { return std::get<List>(v_); }
  const Map& as_map() const { return std::get<Map>(v_); }
  Map& as_map() { return std::get<Map>(v_); }
  ObjectBase* as_object() const { return std::get<ObjRef>(v_).ptr; }
  const std::shared_ptr<Asset>& as_asset() const { return std::get<std::shared_ptr<Asset>>(v_); }
  // Map look-up; null when absent or not a map.
  const Value* find(std::string_view key) const;

  bool operator==(const Value& o) const;

 private:
  static int64_t saturate(double d) {
    // Must come first: NaN fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (d != d) return 0;
    // As a double the literal rounds up to 2^63, one past INT64_MAX, so >= also catches the first
    // value the cast cannot hold.
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
  }
  struct ObjRef {
    ObjectBase* ptr = nullptr;
    bool operator==(const ObjRef& o) const { return ptr == o.ptr; }
  };
  std::variant<std::monostate, bool, int64_t, double, std::string, List, Map, ObjRef, std::shared_ptr<Asset>> v_;
};

const char* to_string(Value::Kind k);

}  // namespace host
