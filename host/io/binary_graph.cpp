/*
 * Builds, checks and decodes object graphs whose parts refer to each other by index. The add
 * functions of Graph append entries and hand back indices or reference Values, leaving most
 * consistency checks to validate, which walks libraries, decimals and classes before the objects
 * that depend on them. add_list lays out a generic list as a class object pointing at an array
 * with spare slots, and Decoder::list undoes that layout. Decoder checks kinds and indices itself
 * before following a reference, and charges its reads to one shared budget that is not refilled.
 * Failures are thrown as Error.
 */
#include "host/io/binary_graph.h"

#include "host/io/internal/graph_rules.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <unordered_map>
#include <utility>

namespace host::binary_graph {

using namespace detail;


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
  // Reached when the enum holds a number without an enumerator, such as 4, which can come from
  // casting a raw byte.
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
  // Int32 values are stored sign-extended: -1 is kept as 64 one bits, and narrowing gives -1
  // again.
  return static_cast<int32_t>(static_cast<int64_t>(bits_));
}
int64_t Value::as_int64() const {
  if (!is_primitive() || type_ != PrimitiveType::Int64) wrong_type(*this, PrimitiveType::Int64);
  return static_cast<int64_t>(bits_);
}
float Value::as_single() const {
  if (!is_primitive() || type_ != PrimitiveType::Single) wrong_type(*this, PrimitiveType::Single);
  // The pattern sits in the low 32 bits, so 1.0f is stored as 0x3F800000 and comes back bit for
  // bit, NaN payloads included.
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

// Equality covers the name, the library and the members with their types and order. Two layouts
// under one class name therefore get separate entries, while repeated calls with the same layout
// share one.
uint32_t Graph::add_class(ClassInfo info) {
  for (size_t i = 0; i < classes.size(); ++i) {
    if (classes[i] == info) return static_cast<uint32_t>(i);
  }
  classes.push_back(std::move(info));
  return static_cast<uint32_t>(classes.size() - 1);
}

// Equal texts are not merged: two calls make two objects. To share a string, reuse the Value
// returned by the first call.
Value Graph::add_string(std::string text) {
  Object o;
  o.kind = ObjectKind::String;
  o.text = std::move(text);
  return add_object(std::move(o));
}

// The result is an index, so it stays good when the vector reallocates, unlike a reference or
// pointer into objects.
Value Graph::add_object(Object object) {
  objects.push_back(std::move(object));
  return Value::object(static_cast<uint32_t>(objects.size() - 1));
}

// The count of values is not compared with the class's members here; validate does that.
Value Graph::add_class_object(uint32_t class_index, std::vector<Value> values, bool nested) {
  Object o;
  o.kind = ObjectKind::Class;
  o.class_index = class_index;
  o.nested = nested;
  o.values = std::move(values);
  return add_object(std::move(o));
}

Value Graph::add_array(TypeSpec element, std::vector<Value> values) {
  // Lengths are stored as int32, so a larger count would not survive the cast below.
  if (values.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw Error("array too long");
  Object o;
  o.kind = ObjectKind::Array;
  o.element = std::move(element);
  o.lengths = {static_cast<int32_t>(values.size())};
  o.values = std::move(values);
  return add_object(std::move(o));
}

// The reference points into objects and may dangle once another object is added, so fetch it again
// after any add call.
const Object& Graph::object(Value v) const {
  if (!v.is_object() || v.index() >= objects.size()) throw Error("expected an object, found " + describe(*this, v));
  return objects[v.index()];
}

// ---- validate ----

void validate(const Graph& g) {
  // Classes are checked before objects because the object loop relies on their member lists and
  // types.
  for (const std::string& lib : g.libraries) {
    if (!valid_utf8(lib)) throw Error("a library name is not valid UTF-8");
  }
  for (const std::string& d : g.decimals) {
    if (!valid_decimal(d)) throw Error("decimal " + quoted(d) + " is not a decimal number");
  }
  for (const ClassInfo& c : g.classes) {
    const std::string where = "class " + quoted(c.name);
    if (c.name.empty() || !valid_utf8(c.name)) throw Error("a class without a valid name");
    // kSystemLibrary is the one negative value accepted. The sign is tested before the cast, since
    // a negative number cast to size_t would turn into a huge one.
    if (c.library != kSystemLibrary && (c.library < 0 || static_cast<size_t>(c.library) >= g.libraries.size())) {
      throw Error(where + ": no such library");
    }
    std::unordered_map<std::string_view, int> seen;
    for (const Member& m : c.members) {
      if (!valid_utf8(m.name)) throw Error(where + ": a member name is not valid UTF-8");
      // The count is 0 when a name is first met, which passes, and 1 on the second meeting, which
      // throws. The keys are views into the member names, so no strings are copied.
      if (seen[m.name]++) throw Error(where + ": two members named " + quoted(m.name));
      check_spec(g, m.type, where + ", member " + quoted(m.name));
    }
  }
  // This also rejects a graph without objects, as root 0 is not below a size of 0.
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
        // This must come before the loop below, which indexes values by member position.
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
        // Offset kinds need one lower bound per dimension and the other kinds need none, so a rank
        // 2 RectangularOffset array carries two.
        if (o.lower_bounds.size() != (is_offset_kind(o.array_kind) ? rank : 0)) throw Error("array lower bounds do not fit its kind");
        uint64_t total = 1;
        for (int32_t len : o.lengths) {
          if (len < 0) throw Error("an array of negative length");
          total *= static_cast<uint64_t>(len);
          // Testing after every factor keeps the product from wrapping: the running total is below
          // 2^32 and a length below 2^31, so each product fits in 64 bits. Lengths 65536 by 65536
          // give 2^32 and are refused. A zero length makes the total 0, so such an array must hold
          // no values.
          if (total > std::numeric_limits<uint32_t>::max()) throw Error("an array too large");
        }
        if (total != o.values.size()) throw Error("an array whose lengths do not match its elements");
        // The element type is checked on its own so that an array without elements is covered too.
        check_spec(g, o.element, "array element");
        for (const Value& v : o.values) check_value(g, v, o.element, [] { return std::string("array element"); });
        break;
      }
    }
  }
}

// ---- generic lists ----

std::string system_type_name(std::string_view full_name) { return std::string(full_name) + std::string(kSystemAssembly); }

std::string list_class_name(std::string_view element_qualified_name) {
  return std::string(kListPrefix) + std::string(element_qualified_name) + "]]";
}

std::string_view list_element_name(std::string_view name) {
  // The size test asks for room for both the prefix and the closing "]]", so the two cannot
  // overlap and the subtraction below cannot wrap. The result is a view into the name passed in
  // and lives no longer than it.
  if (name.size() < kListPrefix.size() + 2 || name.substr(0, kListPrefix.size()) != kListPrefix ||
      name.substr(name.size() - 2) != "]]") {
    return {};
  }
  std::string_view inner = name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - 2);
  int depth = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '[') ++depth;
    if (inner[i] == ']') --depth;
    // Commas inside brackets belong to a nested type. For an inner text of "List`1[[System.Int32,
    // a]], b" the first comma is at depth 2 and is passed over; the second is at depth 0, leaving
    // "List`1[[System.Int32, a]]".
    if (inner[i] == ',' && depth == 0) return inner.substr(0, i);
  }
  return inner;
}

// Rounds up to 4 times a power of two: 1 to 4 give 4, 5 gives 8 and 9 gives 16.
size_t list_capacity(size_t size) {
  if (size == 0) return 0;
  size_t cap = 4;
  while (cap < size) {
    // Doubling past this point would overflow, so the exact size is returned instead.
    if (cap > std::numeric_limits<size_t>::max() / 2) return size;
    cap *= 2;
  }
  return cap;
}

Value add_list(Graph& graph, std::string_view element_qualified_name, const TypeSpec& element,
               std::vector<Value> items, const std::function<Value(Graph&)>& filler) {
  if (items.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw Error("a list too long to write");
  TypeSpec items_type;
  // Works out the declared type of the _items member, which is an array of the element type. Named
  // classes get "[]" after their name and, for user classes, keep their library.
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
  // Taken before the padding below, because items then grows to the full capacity. Five items
  // become eight slots, with filler called three times and _size still 5.
  const auto size = static_cast<int32_t>(items.size());
  const size_t capacity = list_capacity(items.size());
  items.reserve(capacity);
  while (items.size() < capacity) items.push_back(filler ? filler(graph) : Value());
  // Added after the padding, so records made by filler come before the array in objects.
  Value array = graph.add_array(element, std::move(items));
  ClassInfo info{list_class_name(element_qualified_name), kSystemLibrary,
                 {{"_items", items_type}, {"_size", TypeSpec::of(PrimitiveType::Int32)},
                  {"_version", TypeSpec::of(PrimitiveType::Int32)}}};
  const uint32_t cls = graph.add_class(std::move(info));
  // The values follow the member order declared above: _items, _size, _version. The item count
  // serves for both numbers.
  return graph.add_class_object(cls, {array, Value::int32(size), Value::int32(size)});
}

// ---- Decoder ----

Decoder::Decoder(const Graph& graph, size_t budget) : graph_(graph), budget_(budget) {
  // The default allows about eight passes over the graph plus a fixed floor. Ten objects with 30
  // values and no text cost 40, giving 8 * 40 + 4096 = 4416 units. The decoder keeps a reference
  // to the graph, which must outlive it.
  if (budget_ == 0) {
    size_t cost = graph.objects.size();
    for (const Object& o : graph.objects) cost += o.values.size() + o.text.size() / 16;
    budget_ = 8 * cost + 4096;
  }
}

void Decoder::spend(size_t units) {
  // Compared before subtracting, as the unsigned budget would otherwise wrap to a huge number.
  if (units > budget_) throw Error("the graph refers to the same data too many times to decode");
  budget_ -= units;
}

const Object& Decoder::class_object(Value v, std::string_view class_name) {
  // The order matters: each test makes the indexing in the next one valid, so a reference that is
  // out of range ends in the error below.
  const bool ok = v.is_object() && v.index() < graph_.objects.size() &&
                  graph_.objects[v.index()].kind == ObjectKind::Class &&
                  graph_.objects[v.index()].class_index < graph_.classes.size() &&
                  graph_.classes[graph_.objects[v.index()].class_index].name == class_name;
  if (!ok) throw Error("expected a " + quoted(class_name) + " record, found " + describe(graph_, v));
  const Object& o = graph_.objects[v.index()];
  // Charged on every call, even for an object seen before; this is what bounds the work when many
  // references lead to the same data.
  spend(1 + o.values.size());
  return o;
}

Value Decoder::member(const Object& object, std::string_view name, size_t hint) const {
  if (object.kind != ObjectKind::Class || object.class_index >= graph_.classes.size()) throw Error("not a class object");
  const ClassInfo& c = graph_.classes[object.class_index];
  // The hint saves a search but is not relied on: the name must match, or the loop below looks
  // through all members. Streams with another member order still decode, just more slowly.
  if (hint < c.members.size() && hint < object.values.size() && c.members[hint].name == name) return object.values[hint];
  for (size_t i = 0; i < c.members.size(); ++i) {
    if (c.members[i].name == name) {
      // A graph that was not validated may have fewer values than members; the member then counts
      // as absent.
      if (i >= object.values.size()) break;
      return object.values[i];
    }
  }
  throw Error("a " + quoted(c.name) + " record without member " + quoted(name));
}

std::optional<std::string> Decoder::string(Value v) {
  // Null and the empty string stay distinct, and null costs nothing from the budget.
  if (v.is_null()) return std::nullopt;
  if (!v.is_object() || v.index() >= graph_.objects.size() || graph_.objects[v.index()].kind != ObjectKind::String) {
    throw Error("expected a string, found " + describe(graph_, v));
  }
  const std::string& s = graph_.objects[v.index()].text;
  // Long texts cost more because the text is copied out: 160 bytes cost 11 units.
  spend(1 + s.size() / 16);
  return s;
}

std::span<const Value> Decoder::list(Value v, std::string_view element_name) {
  if (v.is_null()) return {};
  // Only the element name up to its first outer comma is compared, so the assembly part of the
  // class name does not affect the match.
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
  // Must precede the casts to size_t below, where a negative size would become huge.
  if (size < 0) throw Error("a list of negative size " + std::to_string(size));
  // A list may lack its array as long as it claims no items.
  if (items.is_null()) {
    if (size != 0) throw Error("a list of " + std::to_string(size) + " items without an item array");
    return {};
  }
  const bool is_array = items.is_object() && items.index() < graph_.objects.size() &&
                        graph_.objects[items.index()].kind == ObjectKind::Array;
  if (!is_array) throw Error("a list whose _items is " + describe(graph_, items));
  const Object& a = graph_.objects[items.index()];
  // Arrays of an offset kind are accepted when their lower bound is 0, since their items then
  // start at index 0 like the rest.
  if (a.lengths.size() != 1 || (!a.lower_bounds.empty() && a.lower_bounds[0] != 0)) {
    throw Error("a list whose _items is not a one-dimensional array");
  }
  // The array may be longer than the list, as the slots past _size are spare capacity; shorter
  // would make the span run off its end.
  if (static_cast<size_t>(size) > a.values.size()) {
    throw Error("a list of " + std::to_string(size) + " items in an array of " + std::to_string(a.values.size()) + " slots");
  }
  // Charges for the items handed out, not the capacity. A list of five made by add_list costs 1 +
  // 3 for its record and 5 here, 9 in all.
  spend(static_cast<size_t>(size));
  // The span looks straight into the graph's array, so it is valid while the graph lives and that
  // array is left unchanged.
  return std::span<const Value>(a.values.data(), static_cast<size_t>(size));
}

}  // namespace host::binary_graph
