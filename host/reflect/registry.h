#pragma once
// The type registry: component, data-object and record types by name, with
// their stored fields and the operations callable by name.
//
// Registering a class, next to it in its .cpp file:
//
//   HOST_REGISTER(door, GameObjectBaseClass) {
//     t.field("speed", &door::speed, "metres per second");
//     t.hidden("built", &door::built);
//     t.op("Open", &door::Open);
//     t.op("TakeDamage", &door::TakeDamage, host::TakesInts);
//   }
//
// Record (plain struct) types use HOST_RECORD(Type) and may then be fields.
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"
#include "host/reflect/value.h"

namespace host {

class TypeInfo;

// ---- Arguments of operations called by name ----
using Arg = std::variant<std::monostate, int, float, std::string, bool, ObjectBase*>;
enum class ArgType { None, Int, Float, String, Bool, Object };
const char* to_string(ArgType t);
ArgType arg_type(const Arg& a);

// A float operation marked TakesInts also receives integer messages unchanged.
enum OpFlags { NoFlags = 0, TakesInts = 1 };

enum class FieldKind { Public, Hidden };

struct FieldInfo {
  std::string name;
  std::string description;
  FieldKind kind = FieldKind::Public;
  std::string type_name;
  std::function<Value(const void*)> get;
  // Returns false and fills `error` when the value does not fit the field.
  std::function<bool(void*, const Value&, std::string& error)> set;
};

struct OpInfo {
  std::string name;
  ArgType arg = ArgType::None;
  bool takes_ints = false;
  std::function<void(void*, const Arg&)> call;
};

enum class TypeKind { Component, Data, Record };

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  TypeKind kind = TypeKind::Component;
  std::type_index type{typeid(void)};
  // Small and dense: the order of registration, from 0.
  int id = -1;
  // Whether an object is of this class or derives from it.
  bool (*instance_of)(const ObjectBase&) = nullptr;
  std::function<std::unique_ptr<ObjectBase>()> factory;  // components and data objects
  std::vector<FieldInfo> fields;                         // this class's own, in order
  std::vector<OpInfo> ops;
  bool runs_in_editor = false;
  // Data objects: hooks around storing and after loading.
  std::function<void(void*)> before_store, after_load;

  // Whether this type is `other` or derives from it.
  bool is_a(const TypeInfo& other) const;
  // Own and inherited fields, base first.
  std::vector<const FieldInfo*> all_fields() const;
  const FieldInfo* find_field(std::string_view n) const;
  // Most-derived operation of that name.
  const OpInfo* find_op(std::string_view n) const;
  bool editor_mode() const;  // runs_in_editor here or in a base
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  TypeInfo& add(TypeInfo info);
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  // The registered type of a live object (its most-derived registered class).
  const TypeInfo* type_of(const ObjectBase& o) const { return find(std::type_index(typeid(o))); }
  bool is_assignable(std::string_view from, std::string_view to) const;
  std::vector<const TypeInfo*> all() const;
  // Types registered so far; ids are below this.
  int count() const { return static_cast<int>(by_id_.size()); }

  // The id of a registered component class, or -1 (not registered, or not
  // a component class). Looked up once per class.
  template <class T>
  int component_id() {
    static int id = -1;
    static int seen = -1;  // the count at the last look-up
    if (id < 0 && seen != count()) {
      seen = count();
      const TypeInfo* t = find<T>();
      id = t && t->kind == TypeKind::Component ? t->id : -1;
    }
    return id;
  }
  // The ids of every registered component class `o` is or derives from,
  // ascending; found once per class of object, kept for the whole run.
  const std::vector<int>& component_kinds(const ObjectBase& o);

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
  std::map<std::type_index, TypeInfo*> by_type_;
  std::vector<TypeInfo*> by_id_;
  std::unordered_map<std::type_index, std::vector<int>> kinds_;
};

// Calls the operation `name` on `self` with `arg`, converting int and float
// as messages do. Returns false when there is no such operation or the
// argument does not fit.
bool invoke(ObjectBase& self, std::string_view name, const Arg& arg, std::string* error = nullptr);
// Same, with the rule of messages: an int operation takes a float truncated
// toward zero (saturating), a float operation takes ints only when TakesInts.
bool deliver(ObjectBase& self, const OpInfo& op, const Arg& arg);
bool arg_fits(const OpInfo& op, const Arg& arg, bool as_message);

// ---- Field value conversion ----
template <class T, class Enable = void>
struct FieldTraits;  // save(const T&) -> Value; load(const Value&, T&, err) -> bool

template <class T>
concept Registered = requires { typename T::host_record_tag; };

namespace detail {
bool expect_kind(const Value& v, Value::Kind k, std::string& err);
bool floats_from(const Value& v, float* out, int n, std::string& err);
Value floats_to(const float* in, int n);
Value record_save(const TypeInfo& t, const void* p);
bool record_load(const TypeInfo& t, void* p, const Value& v, std::string& err);
const TypeInfo* record_type(std::type_index t);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static const char* type_name() { return "bool"; }
  static Value save(bool b) { return Value(b); }
  static bool load(const Value& v, bool& out, std::string& err) {
    if (v.kind() == Value::Kind::Int) { out = v.as_int() != 0; return true; }
    if (!detail::expect_kind(v, Value::Kind::Bool, err)) return false;
    out = v.as_bool();
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  static const char* type_name() { return "int"; }
  static Value save(T i) { return Value(static_cast<int64_t>(i)); }
  static bool load(const Value& v, T& out, std::string& err) {
    if (v.kind() != Value::Kind::Int) {
      err = std::string("expected an integer, found ") + to_string(v.kind());
      return false;
    }
    out = static_cast<T>(v.as_int());
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const char* type_name() { return "float"; }
  static Value save(T f) { return Value(static_cast<double>(f)); }
  static bool load(const Value& v, T& out, std::string& err) {
    if (!v.is_number()) {
      err = std::string("expected a number, found ") + to_string(v.kind());
      return false;
    }
    out = static_cast<T>(v.as_double());
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static const char* type_name() { return "string"; }
  static Value save(const std::string& s) { return Value(s); }
  static bool load(const Value& v, std::string& out, std::string& err) {
    if (!detail::expect_kind(v, Value::Kind::String, err)) return false;
    out = v.as_string();
    return true;
  }
};

#define HOST_FLOAT_TRAITS(Type, N, Name)                                                    \
  template <>                                                                                \
  struct FieldTraits<Type> {                                                                 \
    static const char* type_name() { return Name; }                                          \
    static Value save(const Type& x) { return detail::floats_to(reinterpret_cast<const float*>(&x), N); } \
    static bool load(const Value& v, Type& out, std::string& err) {                          \
      return detail::floats_from(v, reinterpret_cast<float*>(&out), N, err);                 \
    }                                                                                        \
  };
HOST_FLOAT_TRAITS(Vec2, 2, "vec2")
HOST_FLOAT_TRAITS(Vec3, 3, "vec3")
HOST_FLOAT_TRAITS(Vec4, 4, "vec4")
HOST_FLOAT_TRAITS(Quat, 4, "quat")
HOST_FLOAT_TRAITS(Color, 4, "color")
HOST_FLOAT_TRAITS(Mat4, 16, "mat4")
#undef HOST_FLOAT_TRAITS

template <>
struct FieldTraits<Bounds> {
  static const char* type_name() { return "bounds"; }
  static Value save(const Bounds& b) {
    return Value(Value::List{FieldTraits<Vec3>::save(b.center), FieldTraits<Vec3>::save(b.extents)});
  }
  static bool load(const Value& v, Bounds& out, std::string& err) {
    if (!detail::expect_kind(v, Value::Kind::List, err)) return false;
    if (v.as_list().size() != 2) { err = "expected [center, extents]"; return false; }
    return FieldTraits<Vec3>::load(v.as_list()[0], out.center, err) &&
           FieldTraits<Vec3>::load(v.as_list()[1], out.extents, err);
  }
};

// Handles to objects and components.
template <class T>
struct FieldTraits<Ref<T>> {
  static const char* type_name() { return "ref"; }
  static Value save(const Ref<T>& r) { return Value::object(r.get()); }
  static bool load(const Value& v, Ref<T>& out, std::string& err) {
    if (v.is_null()) { out.reset(); return true; }
    if (!detail::expect_kind(v, Value::Kind::Object, err)) return false;
    if (!v.as_object()) { out.reset(); return true; }
    T* p = dynamic_cast<T*>(v.as_object());
    if (!p) { err = "reference of the wrong type"; return false; }
    out.reset(p);
    return true;
  }
};

// Shared assets.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static const char* type_name() { return "asset"; }
  static Value save(const std::shared_ptr<T>& a) {
    if (!a) return Value();
    return Value::asset(std::static_pointer_cast<Asset>(a));
  }
  static bool load(const Value& v, std::shared_ptr<T>& out, std::string& err) {
    if (v.is_null()) { out.reset(); return true; }
    if (!detail::expect_kind(v, Value::Kind::Asset, err)) return false;
    auto p = std::dynamic_pointer_cast<T>(v.as_asset());
    if (v.as_asset() && !p) { err = "asset of the wrong type"; return false; }
    out = std::move(p);
    return true;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static const char* type_name() { return "list"; }
  static Value save(const std::vector<T>& xs) {
    Value::List l;
    l.reserve(xs.size());
    for (const auto& x : xs) l.push_back(FieldTraits<T>::save(x));
    return Value(std::move(l));
  }
  static bool load(const Value& v, std::vector<T>& out, std::string& err) {
    if (v.is_null()) { out.clear(); return true; }
    if (!detail::expect_kind(v, Value::Kind::List, err)) return false;
    std::vector<T> tmp(v.as_list().size());
    for (size_t i = 0; i < tmp.size(); ++i) {
      T item{};
      if (!FieldTraits<T>::load(v.as_list()[i], item, err)) {
        err = "[" + std::to_string(i) + "] " + err;
        return false;
      }
      tmp[i] = std::move(item);
    }
    out = std::move(tmp);
    return true;
  }
};

template <>
struct FieldTraits<std::vector<bool>> {
  static const char* type_name() { return "list"; }
  static Value save(const std::vector<bool>& xs) {
    Value::List l;
    for (bool x : xs) l.push_back(Value(x));
    return Value(std::move(l));
  }
  static bool load(const Value& v, std::vector<bool>& out, std::string& err) {
    if (v.is_null()) { out.clear(); return true; }
    if (!detail::expect_kind(v, Value::Kind::List, err)) return false;
    std::vector<bool> tmp;
    for (const auto& x : v.as_list()) {
      bool b = false;
      if (!FieldTraits<bool>::load(x, b, err)) return false;
      tmp.push_back(b);
    }
    out = std::move(tmp);
    return true;
  }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static const char* type_name() { return "array"; }
  static Value save(const std::array<T, N>& xs) {
    Value::List l;
    for (const auto& x : xs) l.push_back(FieldTraits<T>::save(x));
    return Value(std::move(l));
  }
  static bool load(const Value& v, std::array<T, N>& out, std::string& err) {
    if (!detail::expect_kind(v, Value::Kind::List, err)) return false;
    if (v.as_list().size() != N) {
      err = "expected " + std::to_string(N) + " items, found " + std::to_string(v.as_list().size());
      return false;
    }
    std::array<T, N> tmp{};
    for (size_t i = 0; i < N; ++i)
      if (!FieldTraits<T>::load(v.as_list()[i], tmp[i], err)) return false;
    out = std::move(tmp);
    return true;
  }
};

// Registered record types (HOST_RECORD) are stored as maps of their fields.
template <Registered T>
struct FieldTraits<T> {
  static const char* type_name() { return "record"; }
  static Value save(const T& x) {
    const TypeInfo* t = detail::record_type(typeid(T));
    return t ? detail::record_save(*t, &x) : Value();
  }
  static bool load(const Value& v, T& out, std::string& err) {
    const TypeInfo* t = detail::record_type(typeid(T));
    if (!t) { err = "unregistered record type"; return false; }
    T tmp{};
    if (!detail::record_load(*t, &tmp, v, err)) return false;
    out = std::move(tmp);
    return true;
  }
};

// ---- Registration builder ----
namespace detail {
template <class C>
C* self_cast(void* p) {
  if constexpr (std::is_base_of_v<ObjectBase, C>)
    return static_cast<C*>(static_cast<ObjectBase*>(p));
  else
    return static_cast<C*>(p);
}
template <class C>
const C* self_cast(const void* p) {
  if constexpr (std::is_base_of_v<ObjectBase, C>)
    return static_cast<const C*>(static_cast<const ObjectBase*>(p));
  else
    return static_cast<const C*>(p);
}

template <class A>
struct ArgOf;
template <>
struct ArgOf<int> {
  static constexpr ArgType type = ArgType::Int;
  static int get(const Arg& a) { return std::get<int>(a); }
};
template <>
struct ArgOf<float> {
  static constexpr ArgType type = ArgType::Float;
  static float get(const Arg& a) { return std::get<float>(a); }
};
template <>
struct ArgOf<bool> {
  static constexpr ArgType type = ArgType::Bool;
  static bool get(const Arg& a) { return std::get<bool>(a); }
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgType type = ArgType::String;
  static std::string get(const Arg& a) { return std::get<std::string>(a); }
};
template <class P>
struct ArgOf<P*> {
  static constexpr ArgType type = ArgType::Object;
  static P* get(const Arg& a) { return dynamic_cast<P*>(std::get<ObjectBase*>(a)); }
};
}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(const char* name, F C::*member, const char* description = "") {
    add_field(name, member, description, FieldKind::Public);
    return *this;
  }
  // Stored with the scene, not shown in the editor.
  template <class F>
  TypeBuilder& hidden(const char* name, F C::*member) {
    add_field(name, member, "", FieldKind::Hidden);
    return *this;
  }

  template <class R, class Owner>
  TypeBuilder& op(const char* name, R (Owner::*fn)(), int = NoFlags) {
    info_.ops.push_back({name, ArgType::None, false, [fn](void* p, const Arg&) { (detail::self_cast<C>(p)->*fn)(); }});
    return *this;
  }
  template <class R, class Owner, class A>
  TypeBuilder& op(const char* name, R (Owner::*fn)(A), int flags = NoFlags) {
    using Plain = std::remove_cvref_t<A>;
    info_.ops.push_back({name, detail::ArgOf<Plain>::type, (flags & TakesInts) != 0, [fn](void* p, const Arg& a) {
                           (detail::self_cast<C>(p)->*fn)(detail::ArgOf<Plain>::get(a));
                         }});
    return *this;
  }
  // Runs its start and per-frame steps while a scene is edited.
  TypeBuilder& runs_in_editor() {
    info_.runs_in_editor = true;
    return *this;
  }
  TypeBuilder& before_store(void (C::*fn)()) {
    info_.before_store = [fn](void* p) { (detail::self_cast<C>(p)->*fn)(); };
    return *this;
  }
  TypeBuilder& after_load(void (C::*fn)()) {
    info_.after_load = [fn](void* p) { (detail::self_cast<C>(p)->*fn)(); };
    return *this;
  }

 private:
  template <class F>
  void add_field(const char* name, F C::*member, const char* description, FieldKind kind) {
    FieldInfo f;
    f.name = name;
    f.description = description;
    f.kind = kind;
    f.type_name = FieldTraits<F>::type_name();
    f.get = [member](const void* p) { return FieldTraits<F>::save(detail::self_cast<C>(p)->*member); };
    f.set = [member](void* p, const Value& v, std::string& err) {
      return FieldTraits<F>::load(v, detail::self_cast<C>(p)->*member, err);
    };
    info_.fields.push_back(std::move(f));
  }
  TypeInfo& info_;
};

namespace detail {
template <class C, class Base>
TypeInfo& register_type(const char* name, TypeKind kind) {
  TypeInfo info;
  info.name = name;
  info.kind = kind;
  info.type = std::type_index(typeid(C));
  if constexpr (std::is_base_of_v<ObjectBase, C>)
    info.instance_of = [](const ObjectBase& o) { return dynamic_cast<const C*>(&o) != nullptr; };
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, C>);
    info.base = TypeRegistry::instance().find<Base>();
    if (!info.base) throw std::logic_error(std::string("base of ") + name + " registered after it");
  }
  if constexpr (std::is_base_of_v<ObjectBase, C> && std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
    info.factory = [] { return std::unique_ptr<ObjectBase>(new C()); };
  return TypeRegistry::instance().add(std::move(info));
}
// Registration runs at most once per type, whatever order objects initialise in.
struct Registrar {
  template <class Fn>
  explicit Registrar(Fn fn) {
    fn();
  }
};
}  // namespace detail

}  // namespace host

#define HOST_CAT2(a, b) a##b
#define HOST_CAT(a, b) HOST_CAT2(a, b)

// Declares a class's registration hook. Put in the class body:
//   HOST_TYPE(door)
#define HOST_TYPE(Class) \
 public:                 \
  static void host_register_type();

// Defines it, in the class's .cpp. Base may be `void`.
#define HOST_REGISTER_AS(Class, Base, Kind)                                                     \
  static void HOST_CAT(host_fill_, Class)(::host::TypeBuilder<Class> & t);                      \
  void Class::host_register_type() {                                                            \
    static bool done = false;                                                                   \
    if (done) return;                                                                           \
    done = true;                                                                                \
    if constexpr (!std::is_void_v<Base>) ::host::detail::call_register<Base>();                 \
    auto& info = ::host::detail::register_type<Class, Base>(#Class, Kind);                      \
    ::host::TypeBuilder<Class> b(info);                                                         \
    HOST_CAT(host_fill_, Class)(b);                                                             \
  }                                                                                             \
  static ::host::detail::Registrar HOST_CAT(host_registrar_, Class){[] { Class::host_register_type(); }}; \
  static void HOST_CAT(host_fill_, Class)([[maybe_unused]] ::host::TypeBuilder<Class> & t)

#define HOST_REGISTER(Class, Base) HOST_REGISTER_AS(Class, Base, ::host::TypeKind::Component)
#define HOST_REGISTER_DATA(Class, Base) HOST_REGISTER_AS(Class, Base, ::host::TypeKind::Data)
// Record types: put `using host_record_tag = void; HOST_TYPE(Name)` in the struct.
#define HOST_RECORD(Class) HOST_REGISTER_AS(Class, void, ::host::TypeKind::Record)

namespace host::detail {
template <class B>
void call_register() {
  if constexpr (requires { B::host_register_type(); }) B::host_register_type();
}
}  // namespace host::detail
