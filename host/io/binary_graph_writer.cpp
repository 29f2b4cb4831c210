// Writing a binary object graph: a header, the root first and then each
// object the first time it is referred to (breadth first), classes with
// their member types the first time they are used, and a closing record.
#include "host/io/binary_graph.h"

#include <algorithm>
#include <limits>
#include <deque>
#include <utility>

#include "host/io/internal/graph_rules.h"

namespace host::binary_graph {

using namespace detail;

namespace {

// Emits the graph from a queue of object indexes. item() gives an object its id at the first
// mention and either writes it in place or queues it and writes a reference. Objects that cannot
// be reached from the root are never written. The code indexes the graph without checks and so
// relies on write() having validated it.
class Writer {
 public:
  explicit Writer(const Graph& g)
      : g_(g), ids_(g.objects.size(), 0), meta_(g.classes.size(), 0), library_ids_(g.libraries.size(), 0) {}

  std::vector<uint8_t> run() {
    out_.reserve(32 * g_.objects.size() + 64);
    u8(RecordType::SerializedStreamHeader);
    // The root's id is announced before any object is written, so ids_ must give the root the same
    // number 1 below.
    i32(1);   // root id
    i32(-1);  // header id
    i32(1);
    i32(0);
    ids_[g_.root] = 1;
    next_id_ = 2;
    // Every library up front: a library record may precede any record.
    for (size_t i = 0; i < g_.libraries.size(); ++i) {
      // Libraries draw from the same counter as objects, so with two libraries they get 2 and 3,
      // and the first object after the root gets 4.
      library_ids_[i] = next_id_++;
      u8(RecordType::BinaryLibrary);
      i32(library_ids_[i]);
      text(g_.libraries[i]);
    }
    queue_.push_back(g_.root);
    // Writing an object may append to the queue. An object enters it at most once, because item()
    // queues only those without an id, so the loop ends even for circular graphs.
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
  // Writes the low bytes first and drops the rest. An Int16 of -2, held sign extended, comes out
  // as FE FF.
  void le(uint64_t v, int bytes) {
    const size_t at = out_.size();
    out_.resize(at + static_cast<size_t>(bytes));
    for (int i = 0; i < bytes; ++i) out_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  }
  void i32(int32_t v) { le(static_cast<uint32_t>(v), 4); }
  void text(std::string_view s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw Error("a string too long to write");
    auto len = static_cast<uint32_t>(s.size());
    // Seven bits at a time, low group first, with the high bit set while more follow: 300 becomes
    // AC 02. The do loop makes a zero length still write its one byte.
    do {
      uint8_t b = len & 0x7F;
      len >>= 7;
      if (len) b |= 0x80;
      out_.push_back(b);
    } while (len);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // The counterpart of the reader's type_spec(). The kind byte is not written here, because in a
  // class record the kinds of all members come first.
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

  // Writes a bare value whose width follows from the value's own type. In a slot declared
  // primitive no type byte precedes it, so that type must equal the declared one or the reader
  // would lose its place.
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
      // The id must be set before the object is written: a circular path back to it then finds a
      // nonzero id and writes a reference instead of recursing again.
      assign(v.index());
      // Strings go in place at any depth, as they have no slots to recurse into. Objects marked
      // nested do so up to kMaxWriteNesting, which bounds the recursion; beyond that they are
      // queued behind a forward reference.
      if (o.kind == ObjectKind::String || (o.nested && depth < kMaxWriteNesting)) {
        write_object(v.index(), depth + 1);
      } else {
        queue_.push_back(v.index());
        u8(RecordType::MemberReference);
        i32(ids_[v.index()]);
      }
    }
  }

  // Array elements only, since the reader refuses runs of nulls among class members. A value,
  // three nulls and a value become an item, one ObjectNullMultiple256 record with count 3, and an
  // item.
  void items(const std::vector<Value>& values, int depth) {
    size_t i = 0;
    while (i < values.size()) {
      if (!values[i].is_null()) {
        item(values[i++], depth);
        continue;
      }
      size_t run = 0;
      while (i < values.size() && values[i].is_null()) ++i, ++run;
      // Picks the shortest record: one byte for a single null, two for runs up to 255, five for
      // longer ones.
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

  // The object must have its id already, from run() for the root or from item() for the others.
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
    // A later object of a class names the first one as its metadata. That record always stands
    // earlier in the stream, as the reader requires.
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
      // Names, kinds and additional information go out in three separate passes, because that is
      // the order in which read_class() takes them. The library id comes last.
      for (const Member& m : c.members) text(m.name);
      for (const Member& m : c.members) u8(static_cast<uint8_t>(m.type.type));
      for (const Member& m : c.members) type_info(m.type);
      if (!system) i32(library_ids_[static_cast<size_t>(c.library)]);
      // Recorded before the members are written, so that a nested object of the same class can
      // already use the short form.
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
    // The short records imply one dimension and no lower bound, so they suit only the Single kind.
    // The String and Object forms also leave out the element type, which the record type itself
    // tells.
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
      // Nothing marks how many bounds follow. For offset kinds there must be one for each
      // dimension, and for other kinds none, or the reader would take them for the element type.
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
  // Stream ids indexed by object, class and library. Zero means not yet assigned, which works
  // because numbering starts at 1. For a class it is the id of the first object written with it.
  std::vector<int32_t> ids_, meta_, library_ids_;
  std::deque<uint32_t> queue_;
  int32_t next_id_ = 1;
};

}  // namespace

std::vector<uint8_t> write(const Graph& graph) {
  // Must come first, since Writer uses the graph's indexes unchecked.
  validate(graph);
  // Objects and libraries share one int32_t counter, so their total is bounded before any id is
  // handed out.
  if (graph.objects.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - graph.libraries.size() - 2) {
    throw Error("too many objects to number");
  }
  return Writer(graph).run();
}

}  // namespace host::binary_graph
