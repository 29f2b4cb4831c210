// Definitions of the format rules that the validator, reader and writer of
// binary object graphs share (internal/graph_rules.h).
#include "host/io/internal/graph_rules.h"

namespace host::binary_graph::detail {

// Also called with bytes cast straight from a stream, so t may match no enumerator. The default
// case refuses those, along with None.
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
  // A lower bound, which lets the reader refuse an impossible array length before allocating.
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
    // Covers the one-byte types and the two of variable length: a Char takes one to three bytes,
    // and a Decimal has at least its length byte.
    default:
      return 1;
  }
}

// The kinds whose records carry a lower bound for each dimension.
bool is_offset_kind(ArrayKind k) {
  return k == ArrayKind::SingleOffset || k == ArrayKind::JaggedOffset || k == ArrayKind::RectangularOffset;
}
// The reader demands rank 1 for these. Jagged arrays count among them, since their elements are
// arrays rather than further dimensions.
bool is_one_dimensional_kind(ArrayKind k) { return k != ArrayKind::Rectangular && k != ArrayKind::RectangularOffset; }

// Decodes each sequence and checks the code point as well as the byte pattern. An empty string is
// valid, and so is one with zero bytes in it.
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
    // Keeps the loop below inside the string when a sequence is cut off at the end.
    if (s.size() - i < n) return false;
    for (size_t k = 1; k < n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point that needs n bytes, indexed by n; entries 0 and 1 are never used. E0
    // 80 80 decodes to 0, below the 0x800 for three bytes, and is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// One UTF-16 unit's worth of character: a code point below 0x10000 that is
// not a surrogate.
bool valid_char(uint64_t cp) { return cp < 0x10000 && !(cp >= 0xD800 && cp <= 0xDFFF); }

// Expects a code point that valid_char() accepts, so three bytes suffice. 0x20AC becomes E2 82 AC,
// which the reader's Char case turns back into 0x20AC.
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
  // The length limit also covers the sign and the point.
  if (s.empty() || s.size() > 64) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  // Refuses a lone minus sign and forms without a whole part, such as .5.
  if (digits == 0) return false;
  if (i == s.size()) return true;
  // Steps past the point while testing it. The final check then wants at least one digit and
  // nothing after it, so 1. and 1.5x both fail.
  if (s[i++] != '.') return false;
  digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  return digits > 0 && i == s.size();
}

// Tells whether bits is a form that a value of type t may hold. Signed types must be sign extended
// over all 64 bits, and a Decimal must be an index into g.decimals.
bool bits_fit(PrimitiveType t, uint64_t bits, const Graph& g) {
  // For width 8 the range is -128 to 127. The bits 0xFF read as 255 and are refused, while the
  // sign-extended form of -1 passes.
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
    // The remaining value types use all 64 bits, so any pattern fits; types that cannot hold a
    // value are refused.
    default:
      return is_value_primitive(t);
  }
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Words a value for a message. It checks each index before use, so it can also describe a graph
// that is inconsistent.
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
  // Throws, so each check below may rely on those before it having passed.
  auto bad = [&](const std::string& why) { throw Error(where + ": " + why); };
  const bool primitive = s.type == BinaryType::Primitive || s.type == BinaryType::PrimitiveArray;
  const bool named = s.type == BinaryType::SystemClass || s.type == BinaryType::Class;
  if (static_cast<uint8_t>(s.type) > 7) bad("unknown type kind " + std::to_string(static_cast<int>(s.type)));
  if (primitive && !is_value_primitive(s.primitive)) {
    bad("primitive type " + std::to_string(static_cast<int>(s.primitive)) + " is not a value type");
  }
  // Fields that do not apply to the kind must keep their neutral value, so that a spec cannot hold
  // data the writer would silently drop.
  if (!primitive && s.primitive != PrimitiveType::None) bad("a primitive type on a non-primitive type");
  if (named && (s.class_name.empty() || !valid_utf8(s.class_name))) bad("a class type without a valid name");
  if (!named && !s.class_name.empty()) bad("a class name on a type that has none");
  if (s.type == BinaryType::Class) {
    // The library is an index into g.libraries here, not a stream id, so specs from the reader are
    // ready for this check only after resolve().
    if (s.library < 0 || static_cast<size_t>(s.library) >= g.libraries.size()) bad("a class type without its library");
  } else if (s.library != kSystemLibrary) {
    bad("a library on a type that has none");
  }
}

}  // namespace host::binary_graph::detail
