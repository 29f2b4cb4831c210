/*
 * Keeps the table of reflected types and uses it to look up fields and operations, call operations
 * by name, and move records to and from Value. TypeRegistry::add takes ownership of each TypeInfo
 * and indexes it by name, C++ type and id; lookups on a TypeInfo then walk its chain of base
 * pointers. A call goes from arg_fits, which decides whether the argument is acceptable, to
 * convert, which gives it the operation's type. Types must be registered before anything here can
 * find them.
 */
#include "host/reflect/registry.h"

#include <cmath>
#include <limits>

#include "host/core/math.h"

namespace host {

const char* to_string(Value::Kind k) {
  switch (k) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "bool";
    case Value::Kind::Int: return "integer";
    case Value::Kind::Float: return "number";
    case Value::Kind::String: return "string";
    case Value::Kind::List: return "list";
    case Value::Kind::Map: return "map";
    case Value::Kind::Object: return "reference";
    case Value::Kind::Asset: return "asset";
  }
  return "?";
}

// Linear search; the first match wins. The pointer leads into this map, so it is good only while
// the map is not changed.
const Value* Value::find(std::string_view key) const {
  if (kind() != Kind::Map) return nullptr;
  for (const auto& [k, v] : as_map())
    if (k == key) return &v;
  return nullptr;
}

bool Value::operator==(const Value& o) const {
  if (is_number() && o.is_number()) {
    // Two integers are compared exactly, since large neighbours such as 9007199254740992 and
    // 9007199254740993 become equal as doubles. A mixed pair is compared as doubles, so 1 equals
    // 1.0.
    if (kind() == Kind::Int && o.kind() == Kind::Int) return as_int() == o.as_int();
    return as_double() == o.as_double();
  }
  return v_ == o.v_;
}

const char* to_string(ArgType t) {
  switch (t) {
    case ArgType::None: return "none";
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::String: return "string";
    case ArgType::Bool: return "bool";
    case ArgType::Object: return "object";
  }
  return "?";
}

// Relies on the ArgType enumerators standing in the same order as the alternatives of Arg; a
// change to one needs the same change to the other.
ArgType arg_type(const Arg& a) { return static_cast<ArgType>(a.index()); }

// Compares addresses, not names, and counts a type as being itself.
bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Lists the fields of the root base first and this type's own last. The pointers lead into the
// TypeInfos' own vectors, so adding fields later can invalidate them.
std::vector<const FieldInfo*> TypeInfo::all_fields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

// Starts at the type itself, so a field declared here hides one of the same name in a base.
// find_op searches in the same order.
const FieldInfo* TypeInfo::find_field(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::find_op(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

bool TypeInfo::editor_mode() const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->runs_in_editor) return true;
  return false;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry reg;
  return reg;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
  auto it = by_name_.find(info.name);
  // Checked before any index is touched, so a refused type leaves the registry as it was.
  if (it != by_name_.end()) throw std::logic_error("type registered twice: " + info.name);
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* p = owned.get();
  p->id = count();
  // by_id_ and by_type_ hold plain pointers; by_name_ owns the object. It sits on the heap, so
  // these pointers and the returned reference survive the growth of the containers.
  by_id_.push_back(p);
  by_type_[p->type] = p;
  by_name_.emplace(p->name, std::move(owned));
  return *p;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
  auto it = by_type_.find(t);
  return it == by_type_.end() ? nullptr : it->second;
}

const std::vector<int>& TypeRegistry::component_kinds(const ObjectBase& o) {
  auto [it, fresh] = kinds_.try_emplace(std::type_index(typeid(o)));
  // The scan runs once for each class and its result is kept, even when empty. add() does not
  // touch kinds_, so component types belong in the registry before the first query for a class
  // they apply to.
  if (fresh)
    for (const TypeInfo* t : by_id_)
      if (t->kind == TypeKind::Component && t->instance_of && t->instance_of(o)) it->second.push_back(t->id);
  return it->second;
}

// A name that is not registered gives false, even when both names are the same.
bool TypeRegistry::is_assignable(std::string_view from, std::string_view to) const {
  const TypeInfo* a = find(from);
  const TypeInfo* b = find(to);
  return a && b && a->is_a(*b);
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [n, t] : by_name_) out.push_back(t.get());
  return out;
}

bool arg_fits(const OpInfo& op, const Arg& arg, bool as_message) {
  ArgType given = arg_type(arg);
  if (op.arg == ArgType::None) return true;  // the argument is dropped
  if (given == op.arg) return true;
  if (op.arg == ArgType::Int && given == ArgType::Float) return true;
  // The one place where the two modes differ: a message carrying an int reaches a float operation
  // only if it sets takes_ints, while a direct invoke() widens the int regardless.
  if (op.arg == ArgType::Float && given == ArgType::Int) return !as_message || op.takes_ints;
  return false;
}

// Expects a pair that arg_fits has accepted; anything that needs no change is passed through as it
// is.
static Arg convert(const OpInfo& op, const Arg& arg) {
  ArgType given = arg_type(arg);
  if (op.arg == ArgType::None) return std::monostate{};
  // A plain cast of a float outside int's range would be undefined behaviour, hence the helper.
  if (op.arg == ArgType::Int && given == ArgType::Float) return saturating_int(std::get<float>(arg));
  if (op.arg == ArgType::Float && given == ArgType::Int) return static_cast<float>(std::get<int>(arg));
  return arg;
}

// The message path: a mismatch only returns false, with no error text, and the operation is not
// called.
bool deliver(ObjectBase& self, const OpInfo& op, const Arg& arg) {
  if (!arg_fits(op, arg, true)) return false;
  op.call(&self, convert(op, arg));
  return true;
}

// Returns true once the operation has been called. An object whose type is not registered fails
// like one without the operation, but the error then names no type. `error` may be null.
bool invoke(ObjectBase& self, std::string_view name, const Arg& arg, std::string* error) {
  const TypeInfo* t = TypeRegistry::instance().type_of(self);
  const OpInfo* op = t ? t->find_op(name) : nullptr;
  if (!op) {
    if (error) *error = std::string("no operation '") + std::string(name) + "'" + (t ? " on " + t->name : "");
    return false;
  }
  if (!arg_fits(*op, arg, false)) {
    if (error)
      *error = std::string("operation '") + std::string(name) + "' takes " + to_string(op->arg) + ", given " +
               to_string(arg_type(arg));
    return false;
  }
  op->call(&self, convert(*op, arg));
  return true;
}

namespace detail {

bool expect_kind(const Value& v, Value::Kind k, std::string& err) {
  if (v.kind() == k) return true;
  err = std::string("expected ") + to_string(k) + ", found " + to_string(v.kind());
  return false;
}

bool floats_from(const Value& v, float* out, int n, std::string& err) {
  if (!expect_kind(v, Value::Kind::List, err)) return false;
  const auto& l = v.as_list();
  if (static_cast<int>(l.size()) != n) {
    err = "expected " + std::to_string(n) + " numbers, found " + std::to_string(l.size());
    return false;
  }
  // Every element is checked before the first is written, so `out` is untouched on failure. `out`
  // must have room for n floats.
  for (int i = 0; i < n; ++i) {
    if (!l[i].is_number()) {
      err = "expected a number at [" + std::to_string(i) + "]";
      return false;
    }
  }
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(l[i].as_double());
  return true;
}

Value floats_to(const float* in, int n) {
  Value::List l;
  l.reserve(n);
  for (int i = 0; i < n; ++i) l.push_back(Value(static_cast<double>(in[i])));
  return Value(std::move(l));
}

// `p` must point to an object of the type that `t` describes, since the getters receive it
// untyped. Base fields come first in the map.
Value record_save(const TypeInfo& t, const void* p) {
  Value::Map m;
  for (const FieldInfo* f : t.all_fields()) m.emplace_back(f->name, f->get(p));
  return Value(std::move(m));
}

// Fields absent from `v` keep their current value. Fields are set in the map's order, so after a
// failure those before the bad one have already changed.
bool record_load(const TypeInfo& t, void* p, const Value& v, std::string& err) {
  if (!expect_kind(v, Value::Kind::Map, err)) return false;
  for (const auto& [k, fv] : v.as_map()) {
    const FieldInfo* f = t.find_field(k);
    if (!f) {
      err = "unknown field '" + k + "' of " + t.name;
      return false;
    }
    if (!f->set(p, fv, err)) {
      // Puts the field's name in front of the setter's message, so errors from nested records read
      // from the outermost field inwards.
      err = k + ": " + err;
      return false;
    }
  }
  return true;
}

const TypeInfo* record_type(std::type_index t) { return TypeRegistry::instance().find(t); }

}  // namespace detail
}  // namespace host
