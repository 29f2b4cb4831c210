/*
 * Tests reading, writing and decoding of object graphs in the .NET BinaryFormatter record layout.
 * One sample graph exists twice, built through the Graph calls and spelled out byte by byte, and
 * the round-trip tests hold the two against each other. Malformed, truncated and altered streams
 * go through read(), whose refusals must be Error, while the writer tests spoil a fresh sample
 * graph and expect write() to refuse it. The remaining tests cover the size limits, the Decoder's
 * handling of lists, and list names and capacities. No test depends on another; each builds its
 * own graph or stream.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/io/binary_graph.h"
#include "tests/host/io/graph_bytes.h"

using namespace host::binary_graph;
using graph_bytes::Bytes;

namespace {

// A graph with one of each thing the writer emits: a user class with
// primitive, string, array, nested-record and boxed members, a shared
// string, null runs short and long, repeated class metadata.
Graph sample_graph() {
  // The order of the add calls fixes the indices that WriterRefusesGraphsItCannotWrite relies on:
  // class 0 is Pair, class 1 is Box, object 1 is the numbers array and the last object is the Box.
  // Reordering the calls means changing that test and sample_bytes() with it.
  Graph g;
  const int32_t lib = g.add_library("lib");
  const uint32_t pair = g.add_class({"Pair", lib, {{"a", TypeSpec::of(PrimitiveType::Int16)}, {"b", TypeSpec::of(PrimitiveType::Byte)}}});
  const uint32_t box = g.add_class({"Box", lib,
                                    {{"flag", TypeSpec::of(PrimitiveType::Boolean)},
                                     {"count", TypeSpec::of(PrimitiveType::Int32)},
                                     {"name", TypeSpec::string()},
                                     {"ratio", TypeSpec::of(PrimitiveType::Single)},
                                     {"numbers", TypeSpec::primitive_array(PrimitiveType::Int32)},
                                     {"names", TypeSpec::string_array()},
                                     {"inner", TypeSpec::user_class("Pair", lib)},
                                     {"other", TypeSpec::object()},
                                     {"more", TypeSpec::object_array()}}});
  // One string object used in two places, as Box.name and as names[0]. Its text must appear in the
  // stream once, with a reference standing for the second use.
  Value hi = g.add_string("hi");
  Value numbers = g.add_array(TypeSpec::of(PrimitiveType::Int32), {Value::int32(1), Value::int32(2), Value::int32(3)});
  Value names = g.add_array(TypeSpec::string(), {hi, {}, {}, {}, g.add_string("x")});
  // Narrow integers are held sign-extended to 64 bits, so the Int16 -1 is all ones here, not
  // 0xFFFF. The final true marks the object as nested: its record stands in place inside its
  // parent instead of behind a reference.
  Value inner = g.add_class_object(pair, {Value::primitive(PrimitiveType::Int16, static_cast<uint64_t>(-1)),
                                          Value::primitive(PrimitiveType::Byte, 200)},
                                   true);
  // All 302 values start as null. Once the first and last are filled, the run between them is 300
  // long, which does not fit a one-byte count and so forces the long null record.
  std::vector<Value> more(302);
  // A second Pair, so that the writer has class metadata it can refer back to instead of
  // repeating.
  more[0] = g.add_class_object(pair, {Value::primitive(PrimitiveType::Int16, 1), Value::primitive(PrimitiveType::Byte, 2)}, true);
  // Boxed value at the far end; it closes the null run and shows that the run's length was counted
  // correctly.
  more[301] = Value::int32(7);
  Value more_array = g.add_array(TypeSpec::object(), std::move(more));
  Value root = g.add_class_object(box, {Value::boolean(true), Value::int32(-2), hi, Value::single(1.5f), numbers, names,
                                        inner, Value::int64(5), more_array});
  g.root = root.index();
  return g;
}

// The same graph, byte by byte as the format lays it out.
std::vector<uint8_t> sample_bytes() {
  // Ids count up in the order things are first mentioned, the library included: Box 1, lib 2, "hi"
  // 3, numbers 4, names 5, inner 6, more 7, "x" 8 and the Pair in more[0] 9. A reference already
  // takes its id, so numbers is 4 although its record comes only after the Box has ended.
  Bytes b;
  b.header(1).library(2, "lib");
  // Root: ClassWithMembersAndTypes, id 1.
  b.u8(5).i32(1).str("Box").i32(9);
  // The names of all members come first, then all type kinds, then the extra type information,
  // then the values. Each group keeps the same member order, so adding a member means touching
  // every group.
  for (const char* n : {"flag", "count", "name", "ratio", "numbers", "names", "inner", "other", "more"}) b.str(n);
  b.u8(0).u8(0).u8(1).u8(0).u8(7).u8(6).u8(4).u8(2).u8(5);  // Primitive Primitive String Primitive PrimitiveArray StringArray Class Object ObjectArray
  // Only kinds that need more detail add an entry here. String, StringArray, Object and
  // ObjectArray add none, so the nine members give five entries.
  b.u8(1).u8(8).u8(11).u8(8).str("Pair").i32(2);           // Boolean Int32 Single; Int32 array; Pair of library 2
  b.i32(2);                                                 // the class's library
  // Members declared with a primitive type are bare values with no record byte in front. The Int64
  // in "other" needs both a record byte and a type byte, because its member is declared only as
  // Object.
  b.u8(1).i32(-2);                                          // flag, count
  b.u8(6).i32(3).str("hi");                                 // name: BinaryObjectString id 3
  b.f32(1.5f);                                              // ratio
  b.u8(9).i32(4);                                           // numbers: MemberReference
  b.u8(9).i32(5);                                           // names: MemberReference
  // The first Pair carries its full description. Its id 6 is what the later Pair names to reuse
  // that description.
  b.u8(5).i32(6).str("Pair").i32(2).str("a").str("b").u8(0).u8(0).u8(7).u8(2).i32(2);  // inner, in place
  b.i16(-1).u8(200);
  b.u8(8).u8(9).i64(5);                                     // other: MemberPrimitiveTyped Int64
  b.u8(9).i32(7);                                           // more: MemberReference
  // The referenced objects, in the order first referenced.
  b.u8(15).i32(4).i32(3).u8(8).i32(1).i32(2).i32(3);        // ArraySinglePrimitive of Int32
  // The length 5 is made up by three records: one reference, a run of three nulls and one string,
  // 1 + 3 + 1.
  b.u8(17).i32(5).i32(5);                                   // ArraySingleString
  b.u8(9).i32(3);                                           //   the shared "hi"
  b.u8(13).u8(3);                                           //   ObjectNullMultiple256
  b.u8(6).i32(8).str("x");
  b.u8(16).i32(7).i32(302);                                 // ArraySingleObject
  // The two member values follow the metadata id directly, with no names or types in between.
  b.u8(1).i32(9).i32(6).i16(1).u8(2);                       //   ClassWithId: metadata of object 6
  // Element count check: one Pair, 300 nulls and one Int32 make the declared 302.
  b.u8(14).i32(300);                                        //   ObjectNullMultiple
  b.u8(8).u8(8).i32(7);                                     //   MemberPrimitiveTyped Int32
  b.end();
  return b.b;
}

// Turns the outcome of read() into text that a test can search. Accepted input gives "(accepted)",
// which matches none of the expected fragments and so shows up in the failure message. An
// exception of another type is not caught and fails the test.
std::string error_of(const std::vector<uint8_t>& bytes, const ReadLimits& limits = {}) {
  try {
    read(bytes, limits);
  } catch (const Error& e) {
    return e.what();
  }
  return "(accepted)";
}

}  // namespace

TEST(BinaryGraph, WritesThePublishedLayout) {
  // Comparing whole streams pins down more than the values: the numbering of ids, the choice of
  // null record, the order of referenced objects and the reuse of class metadata all have to
  // match.
  EXPECT_EQ(write(sample_graph()), sample_bytes());
}

TEST(BinaryGraph, ReadsItBackWithSharingIntact) {
  const Graph g = read(sample_bytes());
  // The Decoder looks members up by name and checks the class name it is given; the raw Graph is
  // used below where the test needs indices or array elements.
  Decoder d(g);
  const Object& box = d.class_object(d.root(), "Box");
  EXPECT_TRUE(d.member(box, "flag").as_bool());
  EXPECT_EQ(d.member(box, "count").as_int32(), -2);
  EXPECT_EQ(d.member(box, "ratio").as_single(), 1.5f);
  EXPECT_EQ(d.member(box, "other").as_int64(), 5);
  EXPECT_EQ(d.string(d.member(box, "name")), "hi");
  const Object& names = g.object(d.member(box, "names"));
  ASSERT_EQ(names.values.size(), 5u);
  // Equal Values here mean the same object index, so two separate strings with the same text would
  // not pass.
  EXPECT_EQ(names.values[0], d.member(box, "name"));  // one string object, referenced twice
  EXPECT_TRUE(names.values[1].is_null() && names.values[3].is_null());
  EXPECT_EQ(d.string(names.values[4]), "x");
  const Object& inner = d.class_object(d.member(box, "inner"), "Pair");
  EXPECT_TRUE(inner.nested);
  // bits() returns the 64-bit pattern, so the signed cast gives -1 only if the reader
  // sign-extended the two bytes FF FF.
  EXPECT_EQ(static_cast<int64_t>(d.member(inner, "a").bits()), -1);
  const Object& more = g.object(d.member(box, "more"));
  ASSERT_EQ(more.values.size(), 302u);
  EXPECT_EQ(more.values[0].kind(), Value::Kind::Object);
  // Both Pairs must share one class entry; a reader that made a new class for the record naming id
  // 6 would fail here.
  EXPECT_EQ(g.objects[more.values[0].index()].class_index, inner.class_index);  // metadata by id
  EXPECT_EQ(more.values[301].as_int32(), 7);
  // Indices 1 to 300 are exactly the long run. ASSERT stops at the first wrong element instead of
  // reporting hundreds.
  for (size_t i = 1; i < 301; ++i) ASSERT_TRUE(more.values[i].is_null()) << i;
  // Writing the graph that was read must give the input again, so reading loses nothing the writer
  // needs, such as the nested flags.
  EXPECT_EQ(write(g), sample_bytes());
}

// Records and layouts that conforming writers use but ours does not:
// untyped class records, forward references, offset rectangular arrays,
// negative ids of unreferenced nested records, Char and Decimal values, a
// library declared after its first use, unreferenced top-level objects.
TEST(BinaryGraph, ReadsRecordsWeNeverWrite) {
  Bytes b;
  b.header(1);
  // This record kind gives member names but no types, so every value must be a record of its own,
  // even the plain integer n. The closing 5 is the id of a library that is declared only further
  // down.
  b.u8(3).i32(1).str("Legacy").i32(5).str("n").str("s").str("arr").str("fwd").str("v").i32(5);  // ClassWithMembers
  b.u8(8).u8(8).i32(42);                        // n: boxed Int32
  b.u8(6).i32(2).str("txt");                    // s
  b.u8(9).i32(3);                               // arr: forward
  b.u8(9).i32(4);                               // fwd: forward
  // 0xFD is 253, which as a signed byte is 253 - 256 = -3. The negative id is legal because
  // nothing refers to this nested record.
  b.u8(5).i32(-7).str("Val").i32(1).str("q").u8(0).u8(10).i32(5).u8(0xFD);  // v: nested, id -7, SByte -3
  b.library(5, "old, Version=0.0.0.0");
  // After the id come the array kind 5, the rank 2, two lengths and, only for the offset kinds,
  // two lower bounds. The element count is the product of the lengths, so four doubles follow.
  b.u8(7).i32(3).u8(5).i32(2).i32(2).i32(2).i32(1).i32(1).u8(0).u8(6);  // RectangularOffset 2x2 of Double
  b.f64(0.5).f64(-1).f64(2).f64(1e300);
  // System class records carry no library id, unlike the class record above.
  b.u8(2).i32(4).str("System.Thing").i32(1).str("c");  // SystemClassWithMembers
  // A Char is stored as UTF-8, not as a fixed two-byte unit: C3 A9 decodes to (0x03 << 6) | 0x29 =
  // 0xE9.
  b.u8(8).u8(3).raw("\xC3\xA9");                       // c: Char U+00E9
  b.u8(16).i32(6).i32(3).u8(8).u8(5).str("-1.50").u8(13).u8(2);  // unreferenced; Decimal then two nulls
  b.end();

  const Graph g = read(b.b);
  Decoder d(g);
  const Object& legacy = d.class_object(d.root(), "Legacy");
  // The class holds an index into g.libraries, not the stream's library id 5, hence the lookup in
  // two steps.
  EXPECT_EQ(g.libraries[static_cast<size_t>(g.classes[legacy.class_index].library)], "old, Version=0.0.0.0");
  EXPECT_EQ(d.member(legacy, "n").as_int32(), 42);
  EXPECT_EQ(d.string(d.member(legacy, "s")), "txt");
  const Object& arr = g.object(d.member(legacy, "arr"));
  EXPECT_EQ(arr.array_kind, ArrayKind::RectangularOffset);
  EXPECT_EQ(arr.lengths, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(arr.lower_bounds, (std::vector<int32_t>{1, 1}));
  // The elements lie in one flat vector whatever the rank, so index 3 is the last of the 2x2
  // array.
  EXPECT_EQ(arr.values[3].as_double(), 1e300);
  const Object& thing = d.class_object(d.member(legacy, "fwd"), "System.Thing");
  EXPECT_EQ(d.member(thing, "c").type(), PrimitiveType::Char);
  EXPECT_EQ(d.member(thing, "c").bits(), 0xE9u);
  const Object& val = d.class_object(d.member(legacy, "v"), "Val");
  EXPECT_EQ(static_cast<int64_t>(d.member(val, "q").bits()), -3);
  // The decimal is kept as text, trailing zero included. It sits in an array that nothing
  // references, so reading must keep such objects too.
  ASSERT_EQ(g.decimals, std::vector<std::string>{"-1.50"});

  // What we write from it reads back the same and is then stable.
  const std::vector<uint8_t> once = write(g);
  // The first rewrite is not compared with the input, because the writer uses other record kinds
  // for the same content. Only the second write has to repeat the first byte for byte.
  const Graph again = read(once);
  Decoder d2(again);
  const Object& legacy2 = d2.class_object(d2.root(), "Legacy");
  EXPECT_EQ(d2.member(legacy2, "n").as_int32(), 42);
  EXPECT_EQ(again.object(d2.member(legacy2, "arr")).values, arr.values);
  EXPECT_EQ(write(again), once);
}

TEST(BinaryGraph, RejectsMalformedStreams) {
  // Streams are built by hand because the writer refuses to produce most of these. Rows without
  // end() expect the error before the message end is reached.
  auto hdr = [] { return Bytes().header(1); };
  // A root class "C" with one member of the given kind and extra type info.
  auto one_member = [&](int kind, std::vector<uint8_t> info) {
    // Leaves the stream right after the class's library id, so the caller appends the member's
    // value next. The info bytes are those the kind calls for, such as {8} for an Int32 array and
    // none for a string.
    return hdr().library(2, "l").u8(5).i32(1).str("C").i32(1).str("m").u8(kind).bytes(info).i32(2);
  };
  Bytes deep = hdr();
  // Each record has one Object member, and the next record stands in place as its value. That
  // gives 100 levels against the limit of 64, and the null after the loop closes the innermost
  // one.
  for (int i = 0; i < 100; ++i) deep.u8(4).i32(i + 1).str("N").i32(1).str("m").u8(2);
  deep.u8(10);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // A fragment of the expected message, so a row passes only when it fails for the intended
    // reason. For example, the length bytes FF FF FF FF 0F carry 4 * 7 + 4 = 32 one bits, which is
    // -1 and must be reported as negative, while a sixth byte is refused for its count.
    const char* error;
  } cases[] = {
      {"empty", {}, "does not start with a header"},
      {"no header", Bytes().u8(1).i32(1).b, "does not start with a header"},
      {"version 2.0", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().b, "format version 2.0"},
      {"header only", hdr().b, "ends inside"},
      {"unknown record", hdr().u8(19).b, "record type 19 cannot stand at the top level"},
      {"method call", hdr().u8(21).b, "not supported"},
      {"reference at top level", hdr().u8(9).i32(1).end().b, "record type 9 cannot stand at the top level"},
      {"string past the end", hdr().u8(6).i32(1).u8(100).raw("abc").b, "runs past the end"},
      {"six-byte length", hdr().u8(6).i32(1).raw("\xFF\xFF\xFF\xFF\xFF\x01").b, "more than five bytes"},
      {"negative length", hdr().u8(6).i32(1).raw("\xFF\xFF\xFF\xFF\x0F").b, "is negative"},
      {"invalid UTF-8", hdr().u8(6).i32(1).str("\xC3\x28").end().b, "not valid UTF-8"},
      {"negative member count", hdr().u8(4).i32(1).str("C").i32(-1).b, "member count -1"},
      {"absurd member count", hdr().u8(4).i32(1).str("C").i32(0x7FFFFFFF).b, "out of range"},
      {"member count past the end", hdr().u8(4).i32(1).str("C").i32(1000).b, "runs past the end"},
      {"unknown type kind", hdr().u8(4).i32(1).str("C").i32(1).str("m").u8(9).b, "type kind 9"},
      {"primitive type 4", hdr().u8(4).i32(1).str("C").i32(1).str("m").u8(0).u8(4).b, "primitive type 4"},
      {"primitive type String", hdr().u8(4).i32(1).str("C").i32(1).str("m").u8(0).u8(18).b, "primitive type 18"},
      {"absurd array", hdr().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).b, "elements"},
      {"array past the end", hdr().u8(15).i32(1).i32(1000).u8(8).i32(1).end().b, "runs past the end"},
      {"negative array length", hdr().u8(16).i32(1).i32(-5).b, "negative"},
      {"rank of a single array", hdr().u8(7).i32(1).u8(0).i32(2).b, "rank 2"},
      {"null run too long", hdr().u8(16).i32(1).i32(2).u8(13).u8(5).end().b, "run of 5 nulls"},
      {"empty null run", hdr().u8(16).i32(1).i32(2).u8(13).u8(0).end().b, "run of 0 nulls"},
      {"null run in a class", hdr().u8(4).i32(1).str("C").i32(1).str("m").u8(2).u8(13).u8(2).end().b, "outside an array"},
      {"boxed value for a string", hdr().u8(4).i32(1).str("C").i32(1).str("m").u8(1).u8(8).u8(8).i32(1).end().b,
       "typed primitive where"},
      {"message end for a value", hdr().u8(16).i32(1).i32(1).end().b, "record type 11 cannot stand for a value"},
      {"undefined reference", hdr().u8(16).i32(1).i32(1).u8(9).i32(77).end().b, "object id 77, which the stream never defines"},
      {"duplicate id", hdr().u8(6).i32(1).str("a").u8(6).i32(1).str("b").end().b, "defined twice"},
      {"object id 0", hdr().u8(6).i32(0).str("a").end().b, "object id 0"},
      {"unknown metadata", hdr().u8(1).i32(1).i32(5).end().b, "no earlier class record"},
      {"metadata of a string", hdr().u8(6).i32(5).str("a").u8(1).i32(1).i32(5).end().b, "no earlier class record"},
      {"undeclared library", hdr().u8(5).i32(1).str("C").i32(0).i32(9).end().b, "library id 9, which the stream never declares"},
      {"library twice", hdr().library(2, "a").library(2, "b").b, "declared twice"},
      {"bad character", hdr().u8(4).i32(1).str("C").i32(1).str("m").u8(0).u8(3).u8(0xFF).end().b, "character"},
      {"bad decimal", hdr().u8(4).i32(1).str("C").i32(1).str("m").u8(0).u8(5).str("1e5").end().b, "not a decimal"},
      {"nested too deep", deep.end().b, "nested deeper than 64"},
      {"trailing bytes", hdr().u8(6).i32(1).str("a").end().u8(0).b, "1 bytes after the message end"},
      {"root names nothing", Bytes().header(3).u8(6).i32(1).str("a").end().b, "root id 3 names no object"},
      {"string member holds a record",
       one_member(1, {}).u8(9).i32(3).u8(4).i32(3).str("D").i32(0).end().b, "declared String but holds a 'D' record"},
      {"int array member holds floats",
       one_member(7, {8}).u8(9).i32(3).u8(15).i32(3).i32(1).u8(11).f32(1).end().b, "declared PrimitiveArray but holds an array"},
  };
  for (const Case& c : cases) {
    // References may point forward, so an undefined id can be told only once the whole stream has
    // been seen; those rows therefore carry a proper message end.
    const std::string error = error_of(c.bytes);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(BinaryGraph, EveryTruncationAndByteFlipFailsCleanly) {
  const std::vector<uint8_t> good = sample_bytes();
  // Runs over every proper prefix, from no bytes at all to one byte short; the full stream is left
  // out because it is valid.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(read(cut), Error) << "prefix of " << n << " bytes";
  }
  // A changed byte either still parses into a valid graph or is an Error.
  for (size_t i = 0; i < good.size(); ++i) {
    // These are masks to XOR with, not new byte values. They flip the lowest bit, the top bit, the
    // lower seven or all eight; a mask of 0 would change nothing, so 0x55 takes its place.
    for (uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<uint8_t> bad = good;
      bad[i] ^= v ? v : 0x55;
      try {
        // A damaged stream that still parses goes through validation, writing and reading again,
        // so later stages meet odd graphs too. An exception other than Error, or a crash, fails
        // the test.
        Graph g = read(bad);
        validate(g);
        read(write(g));
      } catch (const Error&) {
      }
    }
  }
}

TEST(BinaryGraph, LimitsBoundWhatAStreamMayCost) {
  // A rate of 0 turns off the growth with stream size and leaves the fixed maximum alone. The
  // sample holds eight objects, so a maximum of 3 has to stop it.
  ReadLimits few;
  few.max_objects = 3;
  few.bytes_per_object = 0;
  EXPECT_NE(error_of(sample_bytes(), few).find("more than 3 objects"), std::string::npos);
  // The array "more" has 302 elements, well over the 100 allowed here.
  ReadLimits small;
  small.max_values = 100;
  small.values_per_byte = 0;
  EXPECT_NE(error_of(sample_bytes(), small).find("elements"), std::string::npos);
  // A five-byte null run cannot stand for more elements than the limit.
  const auto nulls = Bytes().header(1).u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end().b;
  EXPECT_NE(error_of(nulls).find("elements"), std::string::npos);
}

// Past the floors the bounds follow the stream's size: what the writer makes
// reads back, however large, while a short stream still cannot claim much.
TEST(BinaryGraph, BoundsGrowWithTheStreamSoEveryWrittenStreamReads) {
  // The floors are set low so that a modest graph exceeds both: 50000 array elements against 1000,
  // and 43 objects (40 strings and 3 arrays) against 10.
  ReadLimits floors;
  floors.max_objects = 10;
  floors.max_values = 1000;
  const size_t n = 50000;
  Graph g;
  std::vector<Value> bytes(n, Value::primitive(PrimitiveType::Byte, 7));
  std::vector<Value> strings;
  for (int i = 0; i < 40; ++i) strings.push_back(g.add_string("s" + std::to_string(i)));
  std::vector<Value> parts = {g.add_array(TypeSpec::of(PrimitiveType::Byte), bytes),
                              g.add_array(TypeSpec::string(), strings)};
  g.root = g.add_array(TypeSpec::object(), parts).index();
  const std::vector<uint8_t> stream = write(g);
  // Guards the premise: if n no longer exceeded the floor, the successful read below would prove
  // nothing.
  ASSERT_GT(n, floors.max_values);
  Graph back = read(stream, floors);
  EXPECT_EQ(write(back), stream);
  // The same stream with one growth rate removed at a time must fail, which shows that each bound
  // is enforced separately.
  ReadLimits fixed = floors;
  fixed.values_per_byte = 0;
  EXPECT_NE(error_of(stream, fixed).find("elements"), std::string::npos);
  fixed = floors;
  fixed.bytes_per_object = 0;
  EXPECT_NE(error_of(stream, fixed).find("more than 10 objects"), std::string::npos);

  // At the default rate of two values per byte, 18 Mi bytes allow 36 Mi values. A stream of 100
  // bytes would earn only 200, so the floor stays in force.
  const ReadLimits scaled = ReadLimits{}.for_size(size_t{18} << 20);
  EXPECT_EQ(scaled.max_values, size_t{36} << 20);
  EXPECT_EQ(ReadLimits{}.for_size(100).max_values, ReadLimits{}.max_values);
}

TEST(BinaryGraph, WriterRefusesGraphsItCannotWrite) {
  struct Case {
    const char* what;
    // Each function breaks one rule in an otherwise valid graph. In the Box, values[1] is count,
    // values[2] is name and values[4] is numbers. The bad UTF-8 string is referenced by nothing,
    // so the writer must check unreachable objects as well.
    void (*spoil)(Graph&);
  } cases[] = {
      {"root out of range", [](Graph& g) { g.root = 999; }},
      {"value of the wrong type", [](Graph& g) { g.objects[g.root].values[1] = Value::single(1); }},
      {"string member holding an array", [](Graph& g) { g.objects[g.root].values[2] = g.objects[g.root].values[4]; }},
      {"too few values", [](Graph& g) { g.objects[g.root].values.pop_back(); }},
      {"invalid UTF-8", [](Graph& g) { g.add_string("\xFF"); }},
      {"nested string", [](Graph& g) { g.objects.back().nested = true; g.objects.back().kind = ObjectKind::String; }},
      {"out-of-range Int32 bits", [](Graph& g) { g.objects[g.root].values[1] = Value::primitive(PrimitiveType::Int32, 1ull << 40); }},
      {"array lengths off", [](Graph& g) { g.objects[1].lengths = {2}; }},
      {"missing library", [](Graph& g) { g.classes[0].library = 5; }},
      {"two members of one name", [](Graph& g) { g.classes[1].members[1].name = "flag"; }},
  };
  for (const Case& c : cases) {
    // A fresh graph for every row, so damage from one cannot make the next one pass.
    Graph g = sample_graph();
    c.spoil(g);
    EXPECT_THROW(write(g), Error) << c.what;
  }
}

TEST(BinaryGraphDecoder, ChecksListsAndBoundsSharedWork) {
  auto zero = [](Graph&) { return Value::int32(0); };
  // A list whose _items is the list itself.
  {
    Graph g;
    Value list = add_list(g, system_type_name("System.Int32"), TypeSpec::of(PrimitiveType::Int32), {Value::int32(1)}, zero);
    g.root = list.index();
    // The declared type of _items has to change along with its value; otherwise the writer would
    // refuse the mismatch and the Decoder would never see the loop.
    g.classes[0].members[0].type = TypeSpec::system_class(g.classes[0].name);
    g.objects[list.index()].values[0] = list;
    // Writing and reading stand outside the EXPECT_THROW because the graph is valid as a graph.
    // Only the Decoder, which knows what a list is, may refuse it.
    Graph back = read(write(g));
    Decoder d(back);
    EXPECT_THROW(d.list(d.root(), "System.Int32"), Error);
  }
  // _size past the array, negative _size, another element type.
  for (int32_t size : {5, -1}) {
    Graph g;
    Value list = add_list(g, system_type_name("System.Int32"), TypeSpec::of(PrimitiveType::Int32), {Value::int32(1)}, zero);
    // values[1] is _size. One item gets a capacity of 4, so 5 points past the array's end.
    g.objects[list.index()].values[1] = Value::int32(size);
    g.root = list.index();
    Graph back = read(write(g));
    Decoder d(back);
    EXPECT_THROW(d.list(d.root(), "System.Int32"), Error) << size;
    EXPECT_THROW(d.list(d.root(), "System.Boolean"), Error);
  }
  // One list of 1000 items shared by 10000 records: each reference alone
  // is fine, all of them together are more work than the stream is worth.
  {
    Graph g;
    std::vector<Value> items(1000, Value::int32(3));
    Value list = add_list(g, system_type_name("System.Int32"), TypeSpec::of(PrimitiveType::Int32), items, zero);
    // The list's class is the first one added to this graph, hence index 0. The name must be
    // fetched so that the holder's member type matches the list exactly.
    const std::string list_name = g.classes[0].name;
    const uint32_t holder = g.add_class({"Holder", kSystemLibrary, {{"l", TypeSpec::system_class(list_name)}}});
    std::vector<Value> holders;
    for (int i = 0; i < 10000; ++i) holders.push_back(g.add_class_object(holder, {list}));
    g.root = g.add_array(TypeSpec::object(), holders).index();
    Graph back = read(write(g));
    Decoder d(back);
    const Object& all = back.object(d.root());
    // A single decode must succeed first, so the later failure comes from the total and not from
    // the list itself.
    EXPECT_EQ(d.list(d.member(d.class_object(all.values[0], "Holder"), "l"), "System.Int32").size(), 1000u);
    auto decode_all = [&] {
      for (Value h : all.values) d.list(d.member(d.class_object(h, "Holder"), "l"), "System.Int32");
    };
    // The same Decoder serves all the calls, so its work adds up: 10000 references times 1000
    // items is ten million items from a stream that stores the list once.
    EXPECT_THROW(decode_all(), Error);
  }
}

TEST(BinaryGraph, ListNamesAndCapacity) {
  const std::string name = list_class_name(system_type_name("System.Int32"));
  EXPECT_EQ(name,
            "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
  EXPECT_EQ(list_element_name(name), "System.Int32");
  // The element name here contains commas and brackets of its own, so it cannot be cut at the
  // first comma; the brackets have to be matched.
  EXPECT_EQ(list_element_name(list_class_name(name + ", mscorlib")), name);  // a list of lists
  EXPECT_EQ(list_element_name("System.Int32"), "");
  // Capacities start at 4 and double until the count fits: 50 items go through 4, 8, 16 and 32 to
  // 64. No items need no capacity.
  EXPECT_EQ(list_capacity(0), 0u);
  EXPECT_EQ(list_capacity(1), 4u);
  EXPECT_EQ(list_capacity(4), 4u);
  EXPECT_EQ(list_capacity(5), 8u);
  EXPECT_EQ(list_capacity(50), 64u);
}
