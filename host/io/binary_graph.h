#pragma once
// Object graphs in the published binary remoting format of the .NET
// runtime (the stream its binary formatter writes): a header record, then
// library, class, string and array records that refer to each other by
// object id, then a message-end record.
//
// Graph is an in-memory model of one stream: objects (strings, class
// instances, arrays) refer to each other by index, so shared, forward and
// cyclic references need nothing special. read() turns bytes into a Graph
// and rejects anything that does not conform, within set bounds of memory
// and work; write() turns a Graph into bytes that any conforming reader
// accepts. Decoder gives typed, bounded access to a read graph.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::binary_graph {

// A stream that does not conform, a graph that cannot be written, or a
// graph that is not what a decoder expected.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a primitive
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayKind : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

const char* to_string(PrimitiveType t);
const char* to_string(BinaryType t);

inline constexpr int32_t kSystemLibrary = -1;

// The declared type of a class member or of an array's elements.
struct TypeSpec {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string class_name;                         // SystemClass and Class
  int32_t library = kSystemLibrary;               // Class: index into Graph::libraries

  static TypeSpec of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, kSystemLibrary}; }
  static TypeSpec string() { return {BinaryType::String, PrimitiveType::None, {}, kSystemLibrary}; }
  static TypeSpec object() { return {}; }
  static TypeSpec system_class(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), kSystemLibrary};
  }
  static TypeSpec user_class(std::string name, int32_t library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
  }
  static TypeSpec object_array() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, kSystemLibrary}; }
  static TypeSpec string_array() { return {BinaryType::StringArray, PrimitiveType::None, {}, kSystemLibrary}; }
  static TypeSpec primitive_array(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, kSystemLibrary}; }
  bool operator==(const TypeSpec&) const = default;
};

struct Member {
  std::string name;
  TypeSpec type;
  bool operator==(const Member&) const = default;
};

struct ClassInfo {
  std::string name;
  int32_t library = kSystemLibrary;  // index into Graph::libraries; kSystemLibrary for a system class
  std::vector<Member> members;
  bool operator==(const ClassInfo&) const = default;
};

// A null, a primitive value, or a reference to an object of the graph (by
// index into Graph::objects). Primitives keep their exact bits.
class Value {
 public:
  enum class Kind : uint8_t { Null, Primitive, Object };

  constexpr Value() = default;
  static Value null() { return {}; }
  static Value object(uint32_t index) { return Value(Kind::Object, PrimitiveType::None, index); }
  // Raw bits: integers sign- or zero-extended, floats by their bit pattern,
  // Char a code point, Decimal an index into Graph::decimals.
  static Value primitive(PrimitiveType type, uint64_t bits) { return Value(Kind::Primitive, type, bits); }
  static Value boolean(bool v) { return primitive(PrimitiveType::Boolean, v ? 1 : 0); }
  static Value int32(int32_t v) { return primitive(PrimitiveType::Int32, static_cast<uint64_t>(int64_t{v})); }
  static Value int64(int64_t v) { return primitive(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
  static Value single(float v);
  static Value float64(double v);

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_object() const { return kind_ == Kind::Object; }
  bool is_primitive() const { return kind_ == Kind::Primitive; }
  PrimitiveType type() const { return type_; }
  uint64_t bits() const { return bits_; }
  uint32_t index() const { return static_cast<uint32_t>(bits_); }

  // Typed reads; each throws Error unless the value is of exactly that type.
  bool as_bool() const;
  int32_t as_int32() const;
  int64_t as_int64() const;
  float as_single() const;
  double as_double() const;

  bool operator==(const Value&) const = default;

 private:
  constexpr Value(Kind k, PrimitiveType t, uint64_t bits) : kind_(k), type_(t), bits_(bits) {}
  Kind kind_ = Kind::Null;
  PrimitiveType type_ = PrimitiveType::None;
  uint64_t bits_ = 0;
};

enum class ObjectKind : uint8_t { String, Class, Array };

struct Object {
  ObjectKind kind = ObjectKind::Class;
  // Class objects that are written in place where first referenced, as the
  // format does for value types; other class objects and every array stand
  // on their own and are referenced by id. Strings are always written in
  // place at their first reference.
  bool nested = false;
  std::string text;              // String
  uint32_t class_index = 0;      // Class: index into Graph::classes
  ArrayKind array_kind = ArrayKind::Single;
  std::vector<int32_t> lengths;       // Array: one per dimension
  std::vector<int32_t> lower_bounds;  // Array: one per dimension for the *Offset kinds, else empty
  TypeSpec element;                   // Array
  // Class: member values in member order. Array: the elements, the last
  // dimension's index running fastest.
  std::vector<Value> values;
};

struct Graph {
  std::vector<std::string> libraries;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;
  std::vector<std::string> decimals;  // texts of Decimal values
  uint32_t root = 0;

  // Building. add_library and add_class return the index of an equal entry
  // when there is one.
  int32_t add_library(std::string name);
  uint32_t add_class(ClassInfo info);
  Value add_string(std::string text);
  Value add_object(Object object);
  Value add_class_object(uint32_t class_index, std::vector<Value> values, bool nested = false);
  // A one-dimensional array, first index 0.
  Value add_array(TypeSpec element, std::vector<Value> values);

  // The object `v` refers to; throws Error when it is not a reference.
  const Object& object(Value v) const;
};

// Bounds on what read() accepts, so that a hostile stream costs bounded
// memory and time. The object and value bounds grow with the stream: each is
// the larger of its floor here and its share of the stream's bytes, so every
// stream the writer makes reads (a value takes a byte or more, null runs
// aside; an object five or more) while memory stays in proportion to the
// stream.
struct ReadLimits {
  size_t max_objects = size_t{1} << 20;
  size_t max_values = size_t{1} << 22;  // class members and array elements, all together
  size_t bytes_per_object = 5;          // 0: the floor alone
  size_t values_per_byte = 2;
  size_t max_members = 1 << 16;         // members of one class
  int max_depth = 64;                   // records nested inside records

  // The bounds for a stream of `size` bytes.
  ReadLimits for_size(size_t size) const;
};

// Parses one whole stream. Throws Error, naming the offset and the fault,
// for anything that does not conform: truncation, unknown or misplaced
// records, lengths past the end, counts past the limits, undefined or
// duplicate ids, values that do not fit their declared types, trailing
// bytes. Method call and return records are not supported.
Graph read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});

// The stream of a graph: the objects reachable from the root, breadth first
// from it. Throws Error for a graph that validate() rejects.
std::vector<uint8_t> write(const Graph& graph);

// Checks that a graph can be written: indices in range, values fitting
// their declared types, valid UTF-8 in every name and string. Throws Error.
void validate(const Graph& graph);

// ---- generic lists ----
// A generic list is a system class "System.Collections.Generic.List`1[[T]]"
// with members `_items` (an array as long as its capacity), `_size` and
// `_version`.

// The assembly-qualified name of a system type, e.g. "System.Int32".
std::string system_type_name(std::string_view full_name);
std::string list_class_name(std::string_view element_qualified_name);
// The element type's name (before its first comma) of a list class name;
// empty when the name is not that of a generic list.
std::string_view list_element_name(std::string_view class_name);
// The capacity a list reaches when its items are added one by one: 0, then
// 4, doubling.
size_t list_capacity(size_t size);

// Adds a generic list of `element` items. Slots past the items, up to
// list_capacity(), hold what `filler` returns (null, a default primitive, or
// a new default record).
Value add_list(Graph& graph, std::string_view element_qualified_name, const TypeSpec& element,
               std::vector<Value> items, const std::function<Value(Graph&)>& filler);

// Typed access to a read graph. Every step checks what it finds and throws
// Error naming it; the work is bounded by a budget, so shared references
// cannot multiply a small stream into a large result.
class Decoder {
 public:
  // A budget of 0 allows work in proportion to the graph's own size.
  explicit Decoder(const Graph& graph, size_t budget = 0);
  const Graph& graph() const { return graph_; }
  Value root() const { return Value::object(graph_.root); }

  // The class object `v` refers to, whose class is named `class_name`.
  const Object& class_object(Value v, std::string_view class_name);
  // The value of the member named `name`; `hint` is where it is likely to
  // be among the members.
  Value member(const Object& object, std::string_view name, size_t hint = 0) const;
  // A string, or nullopt for null.
  std::optional<std::string> string(Value v);
  // The first `_size` items of a generic list whose element type is named
  // `element_name`; null gives no items.
  std::span<const Value> list(Value v, std::string_view element_name);

 private:
  void spend(size_t units);
  const Graph& graph_;
  size_t budget_;
};

}  // namespace host::binary_graph
