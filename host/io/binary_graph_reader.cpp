// Reading a binary object graph: records in stream order, member values by
// their class's declared types, references resolved once every object is
// known. Every count and size is checked against the bytes left and the
// caller's limits before anything is allocated for it.
#include "host/io/binary_graph.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "host/io/internal/graph_rules.h"

namespace host::binary_graph {

using namespace detail;

namespace {

// Decodes the stream in one forward pass and builds the Graph as it goes. Nested values recurse
// from item() to read_object(), on to read_class() or read_array(), and back to item(). Objects
// get their index in g_.objects when their record is met; references and library ids stay stream
// ids until resolve() turns them into indexes. An instance serves one run(), because the cursor is
// never rewound and g_ is moved out at the end.
class Reader {
 public:
  // The caller's limits are first scaled to the input size by for_size(), so the checks below
  // compare with the scaled copy.
  Reader(std::span<const uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits.for_size(data.size())) {}

  Graph run() {
    if (data_.empty() || data_[0] != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      fail(0, "not a binary object graph: it does not start with a header record");
    }
    // Steps over the header's record type byte. The four header integers follow, so the root id
    // stands at offset 1 and the major version at offset 9, the positions that the error messages
    // give.
    pos_ = 1;
    // Most records take 10 bytes or more; a guess that saves rehashing.
    const size_t guess = std::min(data_.size() / 10, limits_.max_objects);
    // Capped by max_objects, so a large input cannot make the reservation exceed what the limits
    // permit. For example, 1000 bytes give a guess of 100.
    ids_.reserve(guess);
    g_.objects.reserve(guess);
    const int32_t root_id = i32();
    i32();  // header id, unused without method records
    const int32_t major = i32(), minor = i32();
    if (major != 1 || minor != 0) {
      fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    // Runs until the MessageEnd record. If the stream stops before one, u8() throws, so the loop
    // cannot end quietly on truncated input.
    for (;;) {
      const size_t at = pos_;
      const auto rt = static_cast<RecordType>(u8());
      if (rt == RecordType::MessageEnd) break;
      if (rt == RecordType::BinaryLibrary) {
        read_library(at);
      } else if (rt == RecordType::MethodCall || rt == RecordType::MethodReturn) {
        fail(at, "method call and return records are not supported");
      } else if (is_object_record(rt)) {
        // Passes nested as false, while item() passes true. The class object keeps the flag, and
        // the writer uses it to choose between writing the record in place and queuing it.
        read_object(rt, at, false);
      } else {
        fail(at, "record type " + std::to_string(static_cast<int>(rt)) + " cannot stand at the top level");
      }
    }
    if (pos_ != data_.size()) fail(pos_, std::to_string(data_.size() - pos_) + " bytes after the message end");
    // Must come after the whole stream is read, since a reference, a library id or the root id may
    // name something declared later. validate() then sees a graph that holds indexes and no stream
    // ids.
    resolve(root_id);
    validate(g_);
    return std::move(g_);
  }

 private:
  // What one call of item() produced. If ref is nonzero, the value is still null and the caller
  // must record a fixup; if nulls is nonzero, the item stands for that many elements. Zero can
  // mean "no reference" because object id 0 is refused.
  struct Item {
    Value value;
    int32_t ref = 0;     // a reference still to resolve
    uint32_t nulls = 0;  // a run of nulls
    size_t at = 0;       // where the reference stands
  };
  // A slot to fill once ids are known: values[slot] of g_.objects[object] shall point to the
  // object with stream id id. The position at is kept so that a dangling reference is reported
  // where it stands.
  struct Fixup {
    uint32_t object, slot;
    int32_t id;
    size_t at;
  };

  [[noreturn]] void fail(size_t at, const std::string& what) const {
    throw Error("offset " + std::to_string(at) + ": " + what);
  }
  // Cannot wrap around, because pos_ advances only after the bytes ahead have been checked and so
  // never passes the end.
  size_t left() const { return data_.size() - pos_; }
  void need(size_t n, const char* what) const {
    if (left() < n) fail(pos_, std::string("the stream ends inside ") + what);
  }
  uint8_t u8() {
    need(1, "a record");
    return data_[pos_++];
  }
  // Assembles an unsigned integer with the low byte first: the bytes 34 12 give 0x1234. No sign is
  // extended here; callers that want a signed value cast to the narrow type first.
  uint64_t le(int bytes) {
    need(static_cast<size_t>(bytes), "a value");
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += static_cast<size_t>(bytes);
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(le(4))); }

  // Reads a length in groups of seven bits, low group first, where the high bit of a byte says
  // that another follows. The bytes AC 02 give 0x2C + (2 << 7) = 300. An empty string is a single
  // zero byte.
  std::string text(const char* what) {
    const size_t at = pos_;
    uint64_t len = 0;
    for (int i = 0;; ++i) {
      // Five groups hold 35 bits, enough for a 32-bit length. A set continuation bit on the fifth
      // byte ends here, which also keeps the shift below 64.
      if (i == 5) fail(at, std::string("the length of ") + what + " takes more than five bytes");
      const uint8_t b = u8();
      len |= uint64_t{b & 0x7Fu} << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (len > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) fail(at, std::string("the length of ") + what + " is negative");
    // Checked before the string is built, so a false length costs no allocation.
    if (len > left()) fail(at, std::string(what) + " of " + std::to_string(len) + " bytes runs past the end of the stream");
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<size_t>(len));
    pos_ += static_cast<size_t>(len);
    if (!valid_utf8(s)) fail(at, std::string(what) + " is not valid UTF-8");
    return s;
  }

  // The records that define an object with an id of its own, and so may stand both at the top
  // level and in a value slot. read_object() relies on this filter: what it does not recognise
  // goes to read_class().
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

  // Reads a type byte and refuses types that have no value encoding, so primitive() can treat its
  // default case as eight-byte types.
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
    // The size before push_back is the index the name is about to get, so the map must be filled
    // first. A repeated id is refused rather than replacing the earlier name.
    if (!libraries_.emplace(id, static_cast<int32_t>(g_.libraries.size())).second) {
      fail(at, "library id " + std::to_string(id) + " is declared twice");
    }
    g_.libraries.push_back(std::move(name));
  }

  // Additional information of a member or element type. Library ids stay
  // stream ids until resolve().
  TypeSpec type_spec(BinaryType bt) {
    // Consumes a different number of bytes for each kind, and none for String, Object, ObjectArray
    // and StringArray. Writer::type_info() must write the same layout.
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

  // Reads a bare value, without a type byte. The result holds raw bits in 64 bits: signed integers
  // are sign extended, so the SByte byte FF becomes all ones, as bits_fit() expects.
  // Floating-point values keep their bit pattern and are not converted.
  Value primitive(PrimitiveType t) {
    const size_t at = pos_;
    switch (t) {
      case PrimitiveType::Boolean:
        // Any nonzero byte becomes true, so the stored bits are not necessarily the byte that was
        // read.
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
      // A character has no length prefix; its first byte tells how many follow. E2 82 AC gives 2,
      // then 0x82, then 0x20AC. Four-byte sequences are refused because their code points do not
      // fit one UTF-16 unit.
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
          // Refuses encodings longer than needed, such as C1 BF for 0x7F, and surrogates. Each
          // accepted character thus has one spelling, the one utf8_of() writes.
          if (cp < (extra == 1 ? 0x80u : 0x800u) || !valid_char(cp)) fail(at, "a character is not one valid UTF-8 sequence");
        }
        return Value::primitive(t, cp);
      }
      case PrimitiveType::Decimal: {
        std::string s = text("a decimal");
        if (!valid_decimal(s)) fail(at, "decimal " + quoted(s) + " is not a decimal number");
        // The text is kept in g_.decimals and the value carries only its index there, since a
        // decimal does not fit in the value's 64 bits.
        g_.decimals.push_back(std::move(s));
        return Value::primitive(t, g_.decimals.size() - 1);
      }
      default:  // Double, Int64, UInt64, TimeSpan, DateTime
        return Value::primitive(t, le(8));
    }
  }

  void count_values(size_t n, size_t at) {
    // Written as a subtraction so that a huge n cannot overflow a sum. values_ never exceeds
    // max_values, so the difference does not wrap.
    if (n > limits_.max_values - values_) {
      fail(at, "more than " + std::to_string(limits_.max_values) + " values in the stream");
    }
    values_ += n;
  }

  // Registers the object before its contents are read. A container therefore precedes the objects
  // nested in it in g_.objects, and a nested record that reuses the container's id is caught as a
  // duplicate. Callers fill in the remaining fields by index.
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
    // Loops because library records may precede the value; they are stored and skipped. room is
    // the number of array elements left, or 0 for a class member, where a run of nulls has no
    // meaning.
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
          // Bounds the run by the elements left, so read_array() can add it to its position
          // without passing the end. With 5 elements left, a run of 5 is accepted and 6 is
          // refused.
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
          // Each nested record uses several stack frames, so this limit bounds the recursion.
          // After a throw depth_ is not restored, which does no harm because the Reader is not
          // used again.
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
        // The text is read first and the object created afterwards, so a malformed string leaves
        // no object behind.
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

  // A class record either describes its class or, as ClassWithId, borrows the description of an
  // earlier object by that object's id. Both paths yield an index into g_.classes and slots_, and
  // the member values then follow in declared order.
  uint32_t read_class(RecordType rt, size_t at, bool nested) {
    int32_t id;
    uint32_t cls;
    if (rt == RecordType::ClassWithId) {
      id = i32();
      const int32_t meta = i32();
      auto it = ids_.find(meta);
      // The lookup comes before this record's own id is registered, so a record cannot name
      // itself. The earlier object may itself be a ClassWithId record, since it carries a
      // class_index as well.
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
      // Each member name takes at least its length byte, so a count above the bytes left cannot be
      // honest and is refused before resize().
      if (static_cast<size_t>(count) > left()) fail(count_at, "member count " + std::to_string(count) + " runs past the end of the stream");
      info.members.resize(static_cast<size_t>(count));
      for (Member& m : info.members) m.name = text("a member name");
      if (rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes) {
        std::vector<BinaryType> kinds(info.members.size());
        // The stream holds the kind bytes of all members first and their additional information
        // after that, so the two cannot be read in one loop.
        for (BinaryType& k : kinds) k = binary_type();
        for (size_t i = 0; i < kinds.size(); ++i) info.members[i].type = type_spec(kinds[i]);
      }
      if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes) info.library = library_id();
      cls = static_cast<uint32_t>(g_.classes.size());
      g_.classes.push_back(std::move(info));
      std::vector<Slot> slots;
      // info has been moved from, so the members are taken from g_.classes. slots_ grows together
      // with g_.classes, and one index must serve both.
      for (const Member& m : g_.classes[cls].members) slots.push_back({m.type.type, m.type.primitive});
      slots_.push_back(std::move(slots));
    }
    const uint32_t index = new_object(id, at, ObjectKind::Class);
    // Set before the member values are read, because a nested ClassWithId record may already name
    // this object as its metadata.
    g_.objects[index].class_index = cls;
    g_.objects[index].nested = nested;
    // Indexes, not references: nested records grow the vectors meanwhile.
    const size_t n = slots_[cls].size();
    // Counted for each object, not for each class: a ClassWithId record header takes 9 bytes but
    // may stand for a class with many members, so the bytes left do not bound the allocation.
    count_values(n, at);
    std::vector<Value> values(n);
    for (size_t i = 0; i < n; ++i) {
      const Slot s = slots_[cls][i];
      // A primitive member is stored as a bare value with no record type in front. The other kinds
      // arrive as a record, with typed primitives admitted only where the member is declared
      // Object.
      if (s.type == BinaryType::Primitive) {
        values[i] = primitive(s.primitive);
      } else {
        Item it = item(s.type == BinaryType::Object, 0);
        values[i] = it.value;
        // The slot stays null until resolve() patches it. The object is identified by index
        // because g_.objects may be reallocated before then.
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
      // Lower bounds follow after all the lengths, one for each dimension, and exist only for the
      // offset kinds.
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
      // Lengths multiply into the element count, so 3 by 4 gives 12. A zero length makes the total
      // zero, yet later lengths are still checked for a negative sign.
      total *= static_cast<uint64_t>(len);
      if (total > limits_.max_values) fail(at, "an array of more than " + std::to_string(limits_.max_values) + " elements");
    }
    const bool raw = element.type == BinaryType::Primitive;
    // Applies only to bare primitive values: 10 Int32 elements need 40 bytes. Other arrays cannot
    // be checked this way, since a few bytes can stand for a long run of nulls; the value limits
    // bound them instead.
    if (raw && total * min_size(element.primitive) > left()) {
      fail(at, "an array of " + std::to_string(total) + " elements runs past the end of the stream");
    }
    count_values(static_cast<size_t>(total), at);
    const uint32_t index = new_object(id, at, ObjectKind::Array);
    {
      // The reference lives only in this block, because reading the elements may add objects and
      // move the vector. element is copied rather than moved since it is still needed below.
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
          // The vector starts out filled with nulls, so a run only has to move the position
          // forward.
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

  // Takes an id from the stream and returns the index of its name in g_.libraries.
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

  // Rewrites library ids in place as indexes, so it must run exactly once: a second pass would
  // look the indexes up as ids. References may point forwards, backwards or in a circle, as by now
  // ids_ holds all the objects.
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

  // A short copy of a member's declared type, which lets read_class() read values without copying
  // the type's class name.
  struct Slot {
    BinaryType type;
    PrimitiveType primitive;
  };

  std::span<const uint8_t> data_;
  const ReadLimits limits_;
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

// Scales the limits with the input but only ever raises them. With bytes_per_object at 4, a
// 4000-byte input permits 1000 objects, or max_objects if that is larger. A factor of zero leaves
// its limit unchanged.
ReadLimits ReadLimits::for_size(size_t size) const {
  ReadLimits out = *this;
  if (bytes_per_object > 0) out.max_objects = std::max(max_objects, size / bytes_per_object);
  // The division tests whether the product would overflow; if so, max_values stays as it was.
  if (values_per_byte > 0 && size <= std::numeric_limits<size_t>::max() / values_per_byte)
    out.max_values = std::max(max_values, size * values_per_byte);
  return out;
}

// The bytes are not copied up front, so they must stay alive and unchanged during the call.
// Malformed input is reported by throwing Error, and no partial graph is returned.
Graph read(std::span<const uint8_t> bytes, const ReadLimits& limits) { return Reader(bytes, limits).run(); }

}  // namespace host::binary_graph
