#include "host/io/binary_graph.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <unordered_map>
#include <utility>

namespace host::binary_graph {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kSystemAssembly = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr int kMaxRank = 32;
// Nested class objects deeper than this are written on their own instead,
// so that what we write stays well inside what readers accept.
constexpr int kMaxWriteNesting = 32;

bool is_value_primitive(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
      return true;
    default:
      return false;
  }
}

// Fewest bytes one value of the type takes in a stream.
size_t min_size(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 1;
  }
}

bool is_offset_kind(ArrayKind k) {
  return k == ArrayKind::SingleOffset || k == ArrayKind::JaggedOffset || k == ArrayKind::RectangularOffset;
}
bool is_one_dimensional_kind(ArrayKind k) { return k != ArrayKind::Rectangular && k != ArrayKind::RectangularOffset; }

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      n = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (s.size() - i < n) return false;
    for (size_t k = 1; k < n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// One UTF-16 unit's worth of character: a code point below 0x10000 that is
// not a surrogate.
bool valid_char(uint64_t cp) { return cp < 0x10000 && !(cp >= 0xD800 && cp <= 0xDFFF); }

std::string utf8_of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The invariant text of a decimal number: -?digits(.digits)?
bool valid_decimal(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i++] != '.') return false;
  digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  return digits > 0 && i == s.size();
}

bool bits_fit(PrimitiveType t, uint64_t bits, const Graph& g) {
  auto sext = [&](int width) {
    auto v = static_cast<int64_t>(bits);
    int64_t lo = -(int64_t{1} << (width - 1)), hi = (int64_t{1} << (width - 1)) - 1;
    return v >= lo && v <= hi;
  };
  switch (t) {
    case PrimitiveType::Boolean:
      return bits <= 1;
    case PrimitiveType::Byte:
      return bits <= 0xFF;
    case PrimitiveType::SByte:
      return sext(8);
    case PrimitiveType::Int16:
      return sext(16);
    case PrimitiveType::UInt16:
      return bits <= 0xFFFF;
    case PrimitiveType::Int32:
      return sext(32);
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return bits <= 0xFFFFFFFFu;
    case PrimitiveType::Char:
      return valid_char(bits);
    case PrimitiveType::Decimal:
      return bits < g.decimals.size();
    default:
      return is_value_primitive(t);
  }
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string describe(const Graph& g, Value v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Primitive:
      return std::string("a ") + to_string(v.type()) + " value";
    case Value::Kind::Object:
      break;
  }
  if (v.index() >= g.objects.size()) return "a reference to a missing object";
  const Object& o = g.objects[v.index()];
  switch (o.kind) {
    case ObjectKind::String:
      return "a string";
    case ObjectKind::Array:
      return "an array";
    case ObjectKind::Class:
      if (o.class_index < g.classes.size()) return "a " + quoted(g.classes[o.class_index].name) + " record";
      return "a record of a missing class";
  }
  return "an object";
}

// ---- checks shared by validate() and read() ----

void check_spec(const Graph& g, const TypeSpec& s, const std::string& where) {
  auto bad = [&](const std::string& why) { throw Error(where + ": " + why); };
  const bool primitive = s.type == BinaryType::Primitive || s.type == BinaryType::PrimitiveArray;
  const bool named = s.type == BinaryType::SystemClass || s.type == BinaryType::Class;
  if (static_cast<uint8_t>(s.type) > 7) bad("unknown type kind " + std::to_string(static_cast<int>(s.type)));
  if (primitive && !is_value_primitive(s.primitive)) {
    bad("primitive type " + std::to_string(static_cast<int>(s.primitive)) + " is not a value type");
  }
  if (!primitive && s.primitive != PrimitiveType::None) bad("a primitive type on a non-primitive type");
  if (named && (s.class_name.empty() || !valid_utf8(s.class_name))) bad("a class type without a valid name");
  if (!named && !s.class_name.empty()) bad("a class name on a type that has none");
  if (s.type == BinaryType::Class) {
    if (s.library < 0 || static_cast<size_t>(s.library) >= g.libraries.size()) bad("a class type without its library");
  } else if (s.library != kSystemLibrary) {
    bad("a library on a type that has none");
  }
}

// `where()` names the slot; it is only called to report a fault.
template <class Where>
void check_value(const Graph& g, Value v, const TypeSpec& s, const Where& where) {
  auto bad = [&](const std::string& why) { throw Error(where() + ": " + why); };
  if (s.type == BinaryType::Primitive) {
    if (!v.is_primitive() || v.type() != s.primitive) {
      bad(std::string("declared ") + to_string(s.primitive) + " but holds " + describe(g, v));
    }
    if (!bits_fit(v.type(), v.bits(), g)) bad(std::string("an out-of-range ") + to_string(v.type()) + " value");
    return;
  }
  if (v.is_null()) return;
  if (v.is_primitive()) {
    if (s.type != BinaryType::Object) bad(std::string("declared ") + to_string(s.type) + " but holds " + describe(g, v));
    if (!is_value_primitive(v.type())) bad("a primitive of type " + std::to_string(static_cast<int>(v.type())));
    if (!bits_fit(v.type(), v.bits(), g)) bad(std::string("an out-of-range ") + to_string(v.type()) + " value");
    return;
  }
  if (v.index() >= g.objects.size()) bad("a reference past the last object");
  const Object& o = g.objects[v.index()];
  bool ok = true;
  switch (s.type) {
    case BinaryType::String:
      ok = o.kind == ObjectKind::String;
      break;
    case BinaryType::Object:
    case BinaryType::SystemClass:
      break;
    case BinaryType::Class:
      ok = o.kind != ObjectKind::String;
      break;
    case BinaryType::ObjectArray:
      // Arrays are covariant: an object[] member may hold a string[] or a T[].
      ok = o.kind == ObjectKind::Array && o.element.type != BinaryType::Primitive;
      break;
    case BinaryType::StringArray:
      ok = o.kind == ObjectKind::Array && o.element.type == BinaryType::String;
      break;
    case BinaryType::PrimitiveArray:
      ok = o.kind == ObjectKind::Array && o.element.type == BinaryType::Primitive && o.element.primitive == s.primitive;
      break;
    case BinaryType::Primitive:
      break;
  }
  if (!ok) bad(std::string("declared ") + to_string(s.type) + " but holds " + describe(g, v));
}

}  // namespace

const char* to_string(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::None: return "None";
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  return "unknown";
}

const char* to_string(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "unknown";
}

// ---- Value ----

Value Value::single(float v) { return primitive(PrimitiveType::Single, std::bit_cast<uint32_t>(v)); }
Value Value::float64(double v) { return primitive(PrimitiveType::Double, std::bit_cast<uint64_t>(v)); }

namespace {
[[noreturn]] void wrong_type(const Value& v, PrimitiveType wanted) {
  std::string found = v.is_null()        ? "null"
                      : v.is_object()    ? "an object"
                                         : std::string("a ") + to_string(v.type()) + " value";
  throw Error(std::string("expected a ") + to_string(wanted) + " value, found " + found);
}
}  // namespace

bool Value::as_bool() const {
  if (!is_primitive() || type_ != PrimitiveType::Boolean) wrong_type(*this, PrimitiveType::Boolean);
  return bits_ != 0;
}
int32_t Value::as_int32() const {
  if (!is_primitive() || type_ != PrimitiveType::Int32) wrong_type(*this, PrimitiveType::Int32);
  return static_cast<int32_t>(static_cast<int64_t>(bits_));
}
int64_t Value::as_int64() const {
  if (!is_primitive() || type_ != PrimitiveType::Int64) wrong_type(*this, PrimitiveType::Int64);
  return static_cast<int64_t>(bits_);
}
float Value::as_single() const {
  if (!is_primitive() || type_ != PrimitiveType::Single) wrong_type(*this, PrimitiveType::Single);
  return std::bit_cast<float>(static_cast<uint32_t>(bits_));
}
double Value::as_double() const {
  if (!is_primitive() || type_ != PrimitiveType::Double) wrong_type(*this, PrimitiveType::Double);
  return std::bit_cast<double>(bits_);
}

// ---- Graph building ----

int32_t Graph::add_library(std::string name) {
  for (size_t i = 0; i < libraries.size(); ++i) {
    if (libraries[i] == name) return static_cast<int32_t>(i);
  }
  libraries.push_back(std::move(name));
  return static_cast<int32_t>(libraries.size() - 1);
}

uint32_t Graph::add_class(ClassInfo info) {
  for (size_t i = 0; i < classes.size(); ++i) {
    if (classes[i] == info) return static_cast<uint32_t>(i);
  }
  classes.push_back(std::move(info));
  return static_cast<uint32_t>(classes.size() - 1);
}

Value Graph::add_string(std::string text) {
  Object o;
  o.kind = ObjectKind::String;
  o.text = std::move(text);
  return add_object(std::move(o));
}

Value Graph::add_object(Object object) {
  objects.push_back(std::move(object));
  return Value::object(static_cast<uint32_t>(objects.size() - 1));
}

Value Graph::add_class_object(uint32_t class_index, std::vector<Value> values, bool nested) {
  Object o;
  o.kind = ObjectKind::Class;
  o.class_index = class_index;
  o.nested = nested;
  o.values = std::move(values);
  return add_object(std::move(o));
}

Value Graph::add_array(TypeSpec element, std::vector<Value> values) {
  if (values.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw Error("array too long");
  Object o;
  o.kind = ObjectKind::Array;
  o.element = std::move(element);
  o.lengths = {static_cast<int32_t>(values.size())};
  o.values = std::move(values);
  return add_object(std::move(o));
}

const Object& Graph::object(Value v) const {
  if (!v.is_object() || v.index() >= objects.size()) throw Error("expected an object, found " + describe(*this, v));
  return objects[v.index()];
}

// ---- validate ----

void validate(const Graph& g) {
  for (const std::string& lib : g.libraries) {
    if (!valid_utf8(lib)) throw Error("a library name is not valid UTF-8");
  }
  for (const std::string& d : g.decimals) {
    if (!valid_decimal(d)) throw Error("decimal " + quoted(d) + " is not a decimal number");
  }
  for (const ClassInfo& c : g.classes) {
    const std::string where = "class " + quoted(c.name);
    if (c.name.empty() || !valid_utf8(c.name)) throw Error("a class without a valid name");
    if (c.library != kSystemLibrary && (c.library < 0 || static_cast<size_t>(c.library) >= g.libraries.size())) {
      throw Error(where + ": no such library");
    }
    std::unordered_map<std::string_view, int> seen;
    for (const Member& m : c.members) {
      if (!valid_utf8(m.name)) throw Error(where + ": a member name is not valid UTF-8");
      if (seen[m.name]++) throw Error(where + ": two members named " + quoted(m.name));
      check_spec(g, m.type, where + ", member " + quoted(m.name));
    }
  }
  if (g.root >= g.objects.size()) throw Error("the root is not an object of the graph");
  for (size_t i = 0; i < g.objects.size(); ++i) {
    const Object& o = g.objects[i];
    if (o.kind != ObjectKind::Class && o.nested) throw Error("only class objects can be nested");
    switch (o.kind) {
      case ObjectKind::String:
        if (!valid_utf8(o.text)) throw Error("a string is not valid UTF-8");
        break;
      case ObjectKind::Class: {
        if (o.class_index >= g.classes.size()) throw Error("an object of a missing class");
        const ClassInfo& c = g.classes[o.class_index];
        if (o.values.size() != c.members.size()) {
          throw Error("a " + quoted(c.name) + " record with " + std::to_string(o.values.size()) + " values for " +
                      std::to_string(c.members.size()) + " members");
        }
        for (size_t m = 0; m < c.members.size(); ++m) {
          check_value(g, o.values[m], c.members[m].type,
                      [&] { return "member " + quoted(c.members[m].name) + " of " + quoted(c.name); });
        }
        break;
      }
      case ObjectKind::Array: {
        const size_t rank = o.lengths.size();
        if (static_cast<uint8_t>(o.array_kind) > 5) throw Error("an array of unknown kind");
        if (rank < 1 || rank > kMaxRank) throw Error("an array of rank " + std::to_string(rank));
        if (is_one_dimensional_kind(o.array_kind) && rank != 1) throw Error("a one-dimensional array kind with rank " + std::to_string(rank));
        if (o.lower_bounds.size() != (is_offset_kind(o.array_kind) ? rank : 0)) throw Error("array lower bounds do not fit its kind");
        uint64_t total = 1;
        for (int32_t len : o.lengths) {
          if (len < 0) throw Error("an array of negative length");
          total *= static_cast<uint64_t>(len);
          if (total > std::numeric_limits<uint32_t>::max()) throw Error("an array too large");
        }
        if (total != o.values.size()) throw Error("an array whose lengths do not match its elements");
        check_spec(g, o.element, "array element");
        for (const Value& v : o.values) check_value(g, v, o.element, [] { return std::string("array element"); });
        break;
      }
    }
  }
}

// ---- read ----

namespace {

class Reader {
 public:
  Reader(std::span<const uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits) {}

  Graph run() {
    if (data_.empty() || data_[0] != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      fail(0, "not a binary object graph: it does not start with a header record");
    }
    pos_ = 1;
    // Most records take 10 bytes or more; a guess that saves rehashing.
    const size_t guess = std::min(data_.size() / 10, limits_.max_objects);
    ids_.reserve(guess);
    g_.objects.reserve(guess);
    const int32_t root_id = i32();
    i32();  // header id, unused without method records
    const int32_t major = i32(), minor = i32();
    if (major != 1 || minor != 0) {
      fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    for (;;) {
      const size_t at = pos_;
      const auto rt = static_cast<RecordType>(u8());
      if (rt == RecordType::MessageEnd) break;
      if (rt == RecordType::BinaryLibrary) {
        read_library(at);
      } else if (rt == RecordType::MethodCall || rt == RecordType::MethodReturn) {
        fail(at, "method call and return records are not supported");
      } else if (is_object_record(rt)) {
        read_object(rt, at, false);
      } else {
        fail(at, "record type " + std::to_string(static_cast<int>(rt)) + " cannot stand at the top level");
      }
    }
    if (pos_ != data_.size()) fail(pos_, std::to_string(data_.size() - pos_) + " bytes after the message end");
    resolve(root_id);
    validate(g_);
    return std::move(g_);
  }

 private:
  struct Item {
    Value value;
    int32_t ref = 0;     // a reference still to resolve
    uint32_t nulls = 0;  // a run of nulls
    size_t at = 0;       // where the reference stands
  };
  struct Fixup {
    uint32_t object, slot;
    int32_t id;
    size_t at;
  };

  [[noreturn]] void fail(size_t at, const std::string& what) const {
    throw Error("offset " + std::to_string(at) + ": " + what);
  }
  size_t left() const { return data_.size() - pos_; }
  void need(size_t n, const char* what) const {
    if (left() < n) fail(pos_, std::string("the stream ends inside ") + what);
  }
  uint8_t u8() {
    need(1, "a record");
    return data_[pos_++];
  }
  uint64_t le(int bytes) {
    need(static_cast<size_t>(bytes), "a value");
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += static_cast<size_t>(bytes);
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(le(4))); }

  std::string text(const char* what) {
    const size_t at = pos_;
    uint64_t len = 0;
    for (int i = 0;; ++i) {
      if (i == 5) fail(at, std::string("the length of ") + what + " takes more than five bytes");
      const uint8_t b = u8();
      len |= uint64_t{b & 0x7Fu} << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (len > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) fail(at, std::string("the length of ") + what + " is negative");
    if (len > left()) fail(at, std::string(what) + " of " + std::to_string(len) + " bytes runs past the end of the stream");
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<size_t>(len));
    pos_ += static_cast<size_t>(len);
    if (!valid_utf8(s)) fail(at, std::string(what) + " is not valid UTF-8");
    return s;
  }

  static bool is_object_record(RecordType rt) {
    switch (rt) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  PrimitiveType primitive_type() {
    const size_t at = pos_;
    const auto t = static_cast<PrimitiveType>(u8());
    if (!is_value_primitive(t)) fail(at, "primitive type " + std::to_string(static_cast<int>(t)) + " cannot type a value");
    return t;
  }

  int32_t library_id() {
    const size_t at = pos_;
    const int32_t id = i32();
    if (id <= 0) fail(at, "library id " + std::to_string(id) + " is not positive");
    return id;
  }

  void read_library(size_t at) {
    const int32_t id = library_id();
    std::string name = text("a library name");
    if (!libraries_.emplace(id, static_cast<int32_t>(g_.libraries.size())).second) {
      fail(at, "library id " + std::to_string(id) + " is declared twice");
    }
    g_.libraries.push_back(std::move(name));
  }

  // Additional information of a member or element type. Library ids stay
  // stream ids until resolve().
  TypeSpec type_spec(BinaryType bt) {
    switch (bt) {
      case BinaryType::Primitive:
        return TypeSpec::of(primitive_type());
      case BinaryType::PrimitiveArray:
        return TypeSpec::primitive_array(primitive_type());
      case BinaryType::SystemClass:
        return TypeSpec::system_class(text("a class name"));
      case BinaryType::Class: {
        std::string name = text("a class name");
        return TypeSpec::user_class(std::move(name), library_id());
      }
      case BinaryType::String:
        return TypeSpec::string();
      case BinaryType::Object:
        return TypeSpec::object();
      case BinaryType::ObjectArray:
        return TypeSpec::object_array();
      case BinaryType::StringArray:
        return TypeSpec::string_array();
    }
    return {};
  }

  BinaryType binary_type() {
    const size_t at = pos_;
    const uint8_t b = u8();
    if (b > 7) fail(at, "type kind " + std::to_string(b) + " is unknown");
    return static_cast<BinaryType>(b);
  }

  Value primitive(PrimitiveType t) {
    const size_t at = pos_;
    switch (t) {
      case PrimitiveType::Boolean:
        return Value::boolean(u8() != 0);
      case PrimitiveType::Byte:
        return Value::primitive(t, u8());
      case PrimitiveType::SByte:
        return Value::primitive(t, static_cast<uint64_t>(int64_t{static_cast<int8_t>(u8())}));
      case PrimitiveType::Int16:
        return Value::primitive(t, static_cast<uint64_t>(int64_t{static_cast<int16_t>(le(2))}));
      case PrimitiveType::UInt16:
        return Value::primitive(t, le(2));
      case PrimitiveType::Int32:
        return Value::primitive(t, static_cast<uint64_t>(int64_t{static_cast<int32_t>(le(4))}));
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        return Value::primitive(t, le(4));
      case PrimitiveType::Char: {
        const uint8_t b = u8();
        uint32_t cp = b;
        int extra = 0;
        if (b >= 0x80) {
          if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, extra = 1;
          } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, extra = 2;
          } else {
            fail(at, "a character is not one valid UTF-8 sequence");
          }
          for (int i = 0; i < extra; ++i) {
            const uint8_t c = u8();
            if ((c & 0xC0) != 0x80) fail(at, "a character is not one valid UTF-8 sequence");
            cp = (cp << 6) | (c & 0x3F);
          }
          if (cp < (extra == 1 ? 0x80u : 0x800u) || !valid_char(cp)) fail(at, "a character is not one valid UTF-8 sequence");
        }
        return Value::primitive(t, cp);
      }
      case PrimitiveType::Decimal: {
        std::string s = text("a decimal");
        if (!valid_decimal(s)) fail(at, "decimal " + quoted(s) + " is not a decimal number");
        g_.decimals.push_back(std::move(s));
        return Value::primitive(t, g_.decimals.size() - 1);
      }
      default:  // Double, Int64, UInt64, TimeSpan, DateTime
        return Value::primitive(t, le(8));
    }
  }

  void count_values(size_t n, size_t at) {
    if (n > limits_.max_values - values_) {
      fail(at, "more than " + std::to_string(limits_.max_values) + " values in the stream");
    }
    values_ += n;
  }

  uint32_t new_object(int32_t id, size_t at, ObjectKind kind) {
    if (id == 0) fail(at, "object id 0");
    if (g_.objects.size() >= limits_.max_objects) fail(at, "more than " + std::to_string(limits_.max_objects) + " objects in the stream");
    const auto index = static_cast<uint32_t>(g_.objects.size());
    if (!ids_.emplace(id, index).second) fail(at, "object id " + std::to_string(id) + " is defined twice");
    Object o;
    o.kind = kind;
    g_.objects.push_back(std::move(o));
    return index;
  }

  // One record standing for a value: a member's or an array element's.
  Item item(bool allow_primitive, size_t room) {
    for (;;) {
      const size_t at = pos_;
      const auto rt = static_cast<RecordType>(u8());
      switch (rt) {
        case RecordType::BinaryLibrary:
          read_library(at);
          continue;
        case RecordType::MemberReference: {
          const int32_t id = i32();
          if (id == 0) fail(at, "a reference to object id 0");
          Item r;
          r.ref = id;
          r.at = at;
          return r;
        }
        case RecordType::ObjectNull:
          return {};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (room == 0) fail(at, "a run of nulls outside an array");
          const int64_t n = rt == RecordType::ObjectNullMultiple256 ? int64_t{u8()} : int64_t{i32()};
          if (n < 1 || static_cast<uint64_t>(n) > room) {
            fail(at, "a run of " + std::to_string(n) + " nulls where " + std::to_string(room) + " elements are left");
          }
          Item r;
          r.nulls = static_cast<uint32_t>(n);
          return r;
        }
        case RecordType::MemberPrimitiveTyped: {
          if (!allow_primitive) fail(at, "a typed primitive where the declared type is not Object");
          Item r;
          r.value = primitive(primitive_type());
          return r;
        }
        default:
          if (!is_object_record(rt)) fail(at, "record type " + std::to_string(static_cast<int>(rt)) + " cannot stand for a value");
          if (depth_ >= limits_.max_depth) fail(at, "records nested deeper than " + std::to_string(limits_.max_depth));
          ++depth_;
          Item r;
          r.value = Value::object(read_object(rt, at, true));
          --depth_;
          return r;
      }
    }
  }

  uint32_t read_object(RecordType rt, size_t at, bool nested) {
    switch (rt) {
      case RecordType::BinaryObjectString: {
        const int32_t id = i32();
        std::string s = text("a string");
        const uint32_t index = new_object(id, at, ObjectKind::String);
        g_.objects[index].text = std::move(s);
        return index;
      }
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return read_array(rt, at);
      default:
        return read_class(rt, at, nested);
    }
  }

  uint32_t read_class(RecordType rt, size_t at, bool nested) {
    int32_t id;
    uint32_t cls;
    if (rt == RecordType::ClassWithId) {
      id = i32();
      const int32_t meta = i32();
      auto it = ids_.find(meta);
      if (it == ids_.end() || g_.objects[it->second].kind != ObjectKind::Class) {
        fail(at, "class record refers to metadata id " + std::to_string(meta) + ", which no earlier class record has");
      }
      cls = g_.objects[it->second].class_index;
    } else {
      id = i32();
      ClassInfo info;
      info.name = text("a class name");
      const size_t count_at = pos_;
      const int32_t count = i32();
      if (count < 0 || static_cast<size_t>(count) > limits_.max_members) {
        fail(count_at, "member count " + std::to_string(count) + " is out of range");
      }
      if (static_cast<size_t>(count) > left()) fail(count_at, "member count " + std::to_string(count) + " runs past the end of the stream");
      info.members.resize(static_cast<size_t>(count));
      for (Member& m : info.members) m.name = text("a member name");
      if (rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes) {
        std::vector<BinaryType> kinds(info.members.size());
        for (BinaryType& k : kinds) k = binary_type();
        for (size_t i = 0; i < kinds.size(); ++i) info.members[i].type = type_spec(kinds[i]);
      }
      if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes) info.library = library_id();
      cls = static_cast<uint32_t>(g_.classes.size());
      g_.classes.push_back(std::move(info));
      std::vector<Slot> slots;
      for (const Member& m : g_.classes[cls].members) slots.push_back({m.type.type, m.type.primitive});
      slots_.push_back(std::move(slots));
    }
    const uint32_t index = new_object(id, at, ObjectKind::Class);
    g_.objects[index].class_index = cls;
    g_.objects[index].nested = nested;
    // Indexes, not references: nested records grow the vectors meanwhile.
    const size_t n = slots_[cls].size();
    count_values(n, at);
    std::vector<Value> values(n);
    for (size_t i = 0; i < n; ++i) {
      const Slot s = slots_[cls][i];
      if (s.type == BinaryType::Primitive) {
        values[i] = primitive(s.primitive);
      } else {
        Item it = item(s.type == BinaryType::Object, 0);
        values[i] = it.value;
        if (it.ref) fixups_.push_back({index, static_cast<uint32_t>(i), it.ref, it.at});
      }
    }
    g_.objects[index].values = std::move(values);
    return index;
  }

  uint32_t read_array(RecordType rt, size_t at) {
    const int32_t id = i32();
    ArrayKind kind = ArrayKind::Single;
    std::vector<int32_t> lengths, lower_bounds;
    TypeSpec element;
    if (rt == RecordType::BinaryArray) {
      const uint8_t k = u8();
      if (k > 5) fail(at, "array kind " + std::to_string(k) + " is unknown");
      kind = static_cast<ArrayKind>(k);
      const int32_t rank = i32();
      if (rank < 1 || rank > kMaxRank || (is_one_dimensional_kind(kind) && rank != 1)) {
        fail(at, "array rank " + std::to_string(rank) + " does not fit its kind");
      }
      for (int32_t i = 0; i < rank; ++i) lengths.push_back(i32());
      if (is_offset_kind(kind)) {
        for (int32_t i = 0; i < rank; ++i) lower_bounds.push_back(i32());
      }
      element = type_spec(binary_type());
    } else {
      lengths.push_back(i32());
      if (rt == RecordType::ArraySinglePrimitive) {
        element = TypeSpec::of(primitive_type());
      } else if (rt == RecordType::ArraySingleString) {
        element = TypeSpec::string();
      }
    }
    uint64_t total = 1;
    for (int32_t len : lengths) {
      if (len < 0) fail(at, "array length " + std::to_string(len) + " is negative");
      total *= static_cast<uint64_t>(len);
      if (total > limits_.max_values) fail(at, "an array of more than " + std::to_string(limits_.max_values) + " elements");
    }
    const bool raw = element.type == BinaryType::Primitive;
    if (raw && total * min_size(element.primitive) > left()) {
      fail(at, "an array of " + std::to_string(total) + " elements runs past the end of the stream");
    }
    count_values(static_cast<size_t>(total), at);
    const uint32_t index = new_object(id, at, ObjectKind::Array);
    {
      Object& o = g_.objects[index];
      o.array_kind = kind;
      o.lengths = std::move(lengths);
      o.lower_bounds = std::move(lower_bounds);
      o.element = element;
    }
    std::vector<Value> values(static_cast<size_t>(total));
    if (raw) {
      for (Value& v : values) v = primitive(element.primitive);
    } else {
      const bool allow_primitive = element.type == BinaryType::Object;
      size_t i = 0;
      while (i < values.size()) {
        Item it = item(allow_primitive, values.size() - i);
        if (it.nulls) {
          i += it.nulls;
          continue;
        }
        values[i] = it.value;
        if (it.ref) fixups_.push_back({index, static_cast<uint32_t>(i), it.ref, it.at});
        ++i;
      }
    }
    g_.objects[index].values = std::move(values);
    return index;
  }

  int32_t library_index(int32_t stream_id, const std::string& what) const {
    auto it = libraries_.find(stream_id);
    if (it == libraries_.end()) {
      throw Error(what + " names library id " + std::to_string(stream_id) + ", which the stream never declares");
    }
    return it->second;
  }
  void resolve_spec(TypeSpec& s, const std::string& what) const {
    if (s.type == BinaryType::Class) s.library = library_index(s.library, what);
  }

  void resolve(int32_t root_id) {
    for (ClassInfo& c : g_.classes) {
      if (c.library != kSystemLibrary) c.library = library_index(c.library, "class " + quoted(c.name));
      for (Member& m : c.members) resolve_spec(m.type, "member " + quoted(m.name) + " of " + quoted(c.name));
    }
    for (Object& o : g_.objects) {
      if (o.kind == ObjectKind::Array) resolve_spec(o.element, "an array's element type");
    }
    for (const Fixup& f : fixups_) {
      auto it = ids_.find(f.id);
      if (it == ids_.end()) fail(f.at, "a reference to object id " + std::to_string(f.id) + ", which the stream never defines");
      g_.objects[f.object].values[f.slot] = Value::object(it->second);
    }
    auto it = ids_.find(root_id);
    if (it == ids_.end()) fail(1, "the root id " + std::to_string(root_id) + " names no object");
    g_.root = it->second;
  }

  struct Slot {
    BinaryType type;
    PrimitiveType primitive;
  };

  std::span<const uint8_t> data_;
  const ReadLimits& limits_;
  size_t pos_ = 0;
  Graph g_;
  std::unordered_map<int32_t, uint32_t> ids_;
  std::unordered_map<int32_t, int32_t> libraries_;
  std::vector<std::vector<Slot>> slots_;  // per class: member kinds
  std::vector<Fixup> fixups_;
  size_t values_ = 0;
  int depth_ = 0;
};

}  // namespace

Graph read(std::span<const uint8_t> bytes, const ReadLimits& limits) { return Reader(bytes, limits).run(); }

// ---- write ----

namespace {

class Writer {
 public:
  explicit Writer(const Graph& g)
      : g_(g), ids_(g.objects.size(), 0), meta_(g.classes.size(), 0), library_ids_(g.libraries.size(), 0) {}

  std::vector<uint8_t> run() {
    out_.reserve(32 * g_.objects.size() + 64);
    u8(RecordType::SerializedStreamHeader);
    i32(1);   // root id
    i32(-1);  // header id
    i32(1);
    i32(0);
    ids_[g_.root] = 1;
    next_id_ = 2;
    // Every library up front: a library record may precede any record.
    for (size_t i = 0; i < g_.libraries.size(); ++i) {
      library_ids_[i] = next_id_++;
      u8(RecordType::BinaryLibrary);
      i32(library_ids_[i]);
      text(g_.libraries[i]);
    }
    queue_.push_back(g_.root);
    while (!queue_.empty()) {
      const uint32_t o = queue_.front();
      queue_.pop_front();
      write_object(o, 0);
    }
    u8(RecordType::MessageEnd);
    return std::move(out_);
  }

 private:
  void u8(uint8_t v) { out_.push_back(v); }
  void u8(RecordType rt) { out_.push_back(static_cast<uint8_t>(rt)); }
  void le(uint64_t v, int bytes) {
    const size_t at = out_.size();
    out_.resize(at + static_cast<size_t>(bytes));
    for (int i = 0; i < bytes; ++i) out_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  }
  void i32(int32_t v) { le(static_cast<uint32_t>(v), 4); }
  void text(std::string_view s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw Error("a string too long to write");
    auto len = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = len & 0x7F;
      len >>= 7;
      if (len) b |= 0x80;
      out_.push_back(b);
    } while (len);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  void type_info(const TypeSpec& s) {
    switch (s.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        u8(static_cast<uint8_t>(s.primitive));
        break;
      case BinaryType::SystemClass:
        text(s.class_name);
        break;
      case BinaryType::Class:
        text(s.class_name);
        i32(library_ids_[static_cast<size_t>(s.library)]);
        break;
      default:
        break;
    }
  }

  void raw(Value v) {
    switch (v.type()) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
        le(v.bits(), 1);
        break;
      case PrimitiveType::Char: {
        std::string s = utf8_of(static_cast<uint32_t>(v.bits()));
        out_.insert(out_.end(), s.begin(), s.end());
        break;
      }
      case PrimitiveType::Decimal:
        text(g_.decimals[v.index()]);
        break;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        le(v.bits(), 2);
        break;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        le(v.bits(), 4);
        break;
      default:
        le(v.bits(), 8);
        break;
    }
  }

  int32_t assign(uint32_t o) { return ids_[o] = next_id_++; }

  // The record that stands for one value in a member or element slot.
  void item(Value v, int depth) {
    if (v.is_null()) {
      u8(RecordType::ObjectNull);
    } else if (v.is_primitive()) {
      u8(RecordType::MemberPrimitiveTyped);
      u8(static_cast<uint8_t>(v.type()));
      raw(v);
    } else if (ids_[v.index()] != 0) {
      u8(RecordType::MemberReference);
      i32(ids_[v.index()]);
    } else {
      const Object& o = g_.objects[v.index()];
      assign(v.index());
      if (o.kind == ObjectKind::String || (o.nested && depth < kMaxWriteNesting)) {
        write_object(v.index(), depth + 1);
      } else {
        queue_.push_back(v.index());
        u8(RecordType::MemberReference);
        i32(ids_[v.index()]);
      }
    }
  }

  void items(const std::vector<Value>& values, int depth) {
    size_t i = 0;
    while (i < values.size()) {
      if (!values[i].is_null()) {
        item(values[i++], depth);
        continue;
      }
      size_t run = 0;
      while (i < values.size() && values[i].is_null()) ++i, ++run;
      if (run == 1) {
        u8(RecordType::ObjectNull);
      } else if (run < 256) {
        u8(RecordType::ObjectNullMultiple256);
        u8(static_cast<uint8_t>(run));
      } else {
        u8(RecordType::ObjectNullMultiple);
        i32(static_cast<int32_t>(run));
      }
    }
  }

  void write_object(uint32_t index, int depth) {
    const Object& o = g_.objects[index];
    const int32_t id = ids_[index];
    switch (o.kind) {
      case ObjectKind::String:
        u8(RecordType::BinaryObjectString);
        i32(id);
        text(o.text);
        break;
      case ObjectKind::Class:
        write_class(o, id, depth);
        break;
      case ObjectKind::Array:
        write_array(o, id, depth);
        break;
    }
  }

  void write_class(const Object& o, int32_t id, int depth) {
    const ClassInfo& c = g_.classes[o.class_index];
    if (meta_[o.class_index] != 0) {
      u8(RecordType::ClassWithId);
      i32(id);
      i32(meta_[o.class_index]);
    } else {
      const bool system = c.library == kSystemLibrary;
      u8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
      i32(id);
      text(c.name);
      i32(static_cast<int32_t>(c.members.size()));
      for (const Member& m : c.members) text(m.name);
      for (const Member& m : c.members) u8(static_cast<uint8_t>(m.type.type));
      for (const Member& m : c.members) type_info(m.type);
      if (!system) i32(library_ids_[static_cast<size_t>(c.library)]);
      meta_[o.class_index] = id;
    }
    for (size_t i = 0; i < c.members.size(); ++i) {
      if (c.members[i].type.type == BinaryType::Primitive) {
        raw(o.values[i]);
      } else {
        item(o.values[i], depth);
      }
    }
  }

  void write_array(const Object& o, int32_t id, int depth) {
    const bool single = o.array_kind == ArrayKind::Single;
    const BinaryType et = o.element.type;
    if (single && et == BinaryType::Primitive) {
      u8(RecordType::ArraySinglePrimitive);
      i32(id);
      i32(o.lengths[0]);
      u8(static_cast<uint8_t>(o.element.primitive));
    } else if (single && (et == BinaryType::String || et == BinaryType::Object)) {
      u8(et == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
      i32(id);
      i32(o.lengths[0]);
    } else {
      u8(RecordType::BinaryArray);
      i32(id);
      u8(static_cast<uint8_t>(o.array_kind));
      i32(static_cast<int32_t>(o.lengths.size()));
      for (int32_t len : o.lengths) i32(len);
      for (int32_t lb : o.lower_bounds) i32(lb);
      u8(static_cast<uint8_t>(et));
      type_info(o.element);
    }
    if (et == BinaryType::Primitive) {
      for (const Value& v : o.values) raw(v);
    } else {
      items(o.values, depth);
    }
  }

  const Graph& g_;
  std::vector<uint8_t> out_;
  std::vector<int32_t> ids_, meta_, library_ids_;
  std::deque<uint32_t> queue_;
  int32_t next_id_ = 1;
};

}  // namespace

std::vector<uint8_t> write(const Graph& graph) {
  validate(graph);
  if (graph.objects.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - graph.libraries.size() - 2) {
    throw Error("too many objects to number");
  }
  return Writer(graph).run();
}

// ---- generic lists ----

std::string system_type_name(std::string_view full_name) { return std::string(full_name) + std::string(kSystemAssembly); }

std::string list_class_name(std::string_view element_qualified_name) {
  return std::string(kListPrefix) + std::string(element_qualified_name) + "]]";
}

std::string_view list_element_name(std::string_view name) {
  if (name.size() < kListPrefix.size() + 2 || name.substr(0, kListPrefix.size()) != kListPrefix ||
      name.substr(name.size() - 2) != "]]") {
    return {};
  }
  std::string_view inner = name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - 2);
  int depth = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '[') ++depth;
    if (inner[i] == ']') --depth;
    if (inner[i] == ',' && depth == 0) return inner.substr(0, i);
  }
  return inner;
}

size_t list_capacity(size_t size) {
  if (size == 0) return 0;
  size_t cap = 4;
  while (cap < size) {
    if (cap > std::numeric_limits<size_t>::max() / 2) return size;
    cap *= 2;
  }
  return cap;
}

Value add_list(Graph& graph, std::string_view element_qualified_name, const TypeSpec& element,
               std::vector<Value> items, const std::function<Value(Graph&)>& filler) {
  if (items.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw Error("a list too long to write");
  TypeSpec items_type;
  switch (element.type) {
    case BinaryType::Primitive:
      items_type = TypeSpec::primitive_array(element.primitive);
      break;
    case BinaryType::String:
      items_type = TypeSpec::string_array();
      break;
    case BinaryType::Object:
      items_type = TypeSpec::object_array();
      break;
    case BinaryType::SystemClass:
      items_type = TypeSpec::system_class(element.class_name + "[]");
      break;
    case BinaryType::Class:
      items_type = TypeSpec::user_class(element.class_name + "[]", element.library);
      break;
    default:
      throw Error("lists of arrays are not supported");
  }
  const auto size = static_cast<int32_t>(items.size());
  const size_t capacity = list_capacity(items.size());
  items.reserve(capacity);
  while (items.size() < capacity) items.push_back(filler ? filler(graph) : Value());
  Value array = graph.add_array(element, std::move(items));
  ClassInfo info{list_class_name(element_qualified_name), kSystemLibrary,
                 {{"_items", items_type}, {"_size", TypeSpec::of(PrimitiveType::Int32)},
                  {"_version", TypeSpec::of(PrimitiveType::Int32)}}};
  const uint32_t cls = graph.add_class(std::move(info));
  return graph.add_class_object(cls, {array, Value::int32(size), Value::int32(size)});
}

// ---- Decoder ----

Decoder::Decoder(const Graph& graph, size_t budget) : graph_(graph), budget_(budget) {
  if (budget_ == 0) {
    size_t cost = graph.objects.size();
    for (const Object& o : graph.objects) cost += o.values.size() + o.text.size() / 16;
    budget_ = 8 * cost + 4096;
  }
}

void Decoder::spend(size_t units) {
  if (units > budget_) throw Error("the graph refers to the same data too many times to decode");
  budget_ -= units;
}

const Object& Decoder::class_object(Value v, std::string_view class_name) {
  const bool ok = v.is_object() && v.index() < graph_.objects.size() &&
                  graph_.objects[v.index()].kind == ObjectKind::Class &&
                  graph_.objects[v.index()].class_index < graph_.classes.size() &&
                  graph_.classes[graph_.objects[v.index()].class_index].name == class_name;
  if (!ok) throw Error("expected a " + quoted(class_name) + " record, found " + describe(graph_, v));
  const Object& o = graph_.objects[v.index()];
  spend(1 + o.values.size());
  return o;
}

Value Decoder::member(const Object& object, std::string_view name, size_t hint) const {
  if (object.kind != ObjectKind::Class || object.class_index >= graph_.classes.size()) throw Error("not a class object");
  const ClassInfo& c = graph_.classes[object.class_index];
  if (hint < c.members.size() && hint < object.values.size() && c.members[hint].name == name) return object.values[hint];
  for (size_t i = 0; i < c.members.size(); ++i) {
    if (c.members[i].name == name) {
      if (i >= object.values.size()) break;
      return object.values[i];
    }
  }
  throw Error("a " + quoted(c.name) + " record without member " + quoted(name));
}

std::optional<std::string> Decoder::string(Value v) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_object() || v.index() >= graph_.objects.size() || graph_.objects[v.index()].kind != ObjectKind::String) {
    throw Error("expected a string, found " + describe(graph_, v));
  }
  const std::string& s = graph_.objects[v.index()].text;
  spend(1 + s.size() / 16);
  return s;
}

std::span<const Value> Decoder::list(Value v, std::string_view element_name) {
  if (v.is_null()) return {};
  const bool is_list = v.is_object() && v.index() < graph_.objects.size() &&
                       graph_.objects[v.index()].kind == ObjectKind::Class &&
                       graph_.objects[v.index()].class_index < graph_.classes.size() &&
                       list_element_name(graph_.classes[graph_.objects[v.index()].class_index].name) == element_name;
  if (!is_list) throw Error("expected a list of " + quoted(element_name) + ", found " + describe(graph_, v));
  const Object& o = graph_.objects[v.index()];
  spend(1 + o.values.size());
  Value items = member(o, "_items");
  Value size_value = member(o, "_size");
  if (!size_value.is_primitive() || size_value.type() != PrimitiveType::Int32) {
    throw Error("a list whose _size is " + describe(graph_, size_value));
  }
  const int32_t size = size_value.as_int32();
  if (size < 0) throw Error("a list of negative size " + std::to_string(size));
  if (items.is_null()) {
    if (size != 0) throw Error("a list of " + std::to_string(size) + " items without an item array");
    return {};
  }
  const bool is_array = items.is_object() && items.index() < graph_.objects.size() &&
                        graph_.objects[items.index()].kind == ObjectKind::Array;
  if (!is_array) throw Error("a list whose _items is " + describe(graph_, items));
  const Object& a = graph_.objects[items.index()];
  if (a.lengths.size() != 1 || (!a.lower_bounds.empty() && a.lower_bounds[0] != 0)) {
    throw Error("a list whose _items is not a one-dimensional array");
  }
  if (static_cast<size_t>(size) > a.values.size()) {
    throw Error("a list of " + std::to_string(size) + " items in an array of " + std::to_string(a.values.size()) + " slots");
  }
  spend(static_cast<size_t>(size));
  return std::span<const Value>(a.values.data(), static_cast<size_t>(size));
}

}  // namespace host::binary_graph
