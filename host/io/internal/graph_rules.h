#pragma once
// Rules of the binary object-graph format shared by its validator, reader
// and writer: which primitive types hold values and how many bytes they take
// at least, array kinds, text and decimal checks, and the checks that a type
// declaration and a value fit each other. For host/io's own sources.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/io/binary_graph.h"

namespace host::binary_graph::detail {

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kSystemAssembly = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr int kMaxRank = 32;
// Nested class objects deeper than this are written on their own instead,
// so that what we write stays well inside what readers accept.
inline constexpr int kMaxWriteNesting = 32;

bool is_value_primitive(PrimitiveType t);
// Fewest bytes one value of the type takes in a stream.
size_t min_size(PrimitiveType t);
bool is_offset_kind(ArrayKind k);
bool is_one_dimensional_kind(ArrayKind k);
bool valid_utf8(std::string_view s);
// One UTF-16 unit's worth of character: a code point below 0x10000 that is
// not a surrogate.
bool valid_char(uint64_t cp);
std::string utf8_of(uint32_t cp);
// The invariant text of a decimal number: -?digits(.digits)?
bool valid_decimal(std::string_view s);
bool bits_fit(PrimitiveType t, uint64_t bits, const Graph& g);
std::string quoted(std::string_view s);
std::string describe(const Graph& g, Value v);
void check_spec(const Graph& g, const TypeSpec& s, const std::string& where);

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

}  // namespace host::binary_graph::detail
