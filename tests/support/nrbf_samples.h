/*
 * Builds byte strings in the .NET binary serialisation format in two lists: graphs paired with the
 * stars values a decoder should find, and graphs paired with text its error should contain. Writer
 * appends records in call order, so the calls in each block follow the order of the bytes on the
 * wire. The malformed graphs come about in two ways: by patching one valid record at computed
 * offsets, or by writing a graph that breaks a single rule. The lists share no state and are
 * rebuilt on each call.
 */
#pragma once
// Sample record graphs shared by the decoder's tests and the fuzzer's seed corpus: graphs other
// serialisers could write for our records, and malformed ones with the reason they must fail.
#include "game/progress/NrbfWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skytest::nrbf_samples {
using namespace nrbf;

inline constexpr std::string_view kShared = "DataPersistance+MySharedData";
inline constexpr std::string_view kLevels = "DataPersistanceForLevelCompStars+MyLevelsData";

// Bytes from hex digits; spaces are ignored so the records can be laid out readably.
inline std::string hex(std::string_view digits) {
    std::string out;
    // Holds the first digit of a pair until the second arrives; -1 means none is waiting. A last
    // digit without a partner is dropped, so pass whole pairs.
    int nibble = -1;
    for (char c : digits) {
        if (c == ' ') continue;
        // Digits sort before letters in ASCII, and setting bit 0x20 folds upper case to lower, so
        // 'F' and 'f' both give 15.
        const int v = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(static_cast<char>(nibble << 4 | v));
            nibble = -1;
        }
    }
    return out;
}

// Graphs another serialiser could have written for the same record: extra members of every
// kind, a second library, metadata reuse, strings, nulls and arrays of several kinds.
struct ForeignGraph {
    const char* name;
    std::string bytes;
    std::vector<std::int32_t> stars;
};

// The calls follow the format's order. A typed class has its names, then one binary type per
// member, then details for the types that need them, then its library id, then the values.
// Swapping two calls shifts the meaning of the bytes after them.
inline std::vector<ForeignGraph> foreignGraphs() {
    std::vector<ForeignGraph> out;
    {
        // stars first in a typed record with a string, a null object, a raw int and an object of
        // a class from a second library (declared just before it, untyped members).
        Writer w;
        w.header().library(2, "Other.Module");
        w.classStart(RecordType::ClassWithMembersAndTypes, 1, kShared, {"stars", "name", "nothing", "count", "extra"});
        w.binaryType(BinaryType::PrimitiveArray).binaryType(BinaryType::String).binaryType(BinaryType::Object);
        w.binaryType(BinaryType::Primitive).binaryType(BinaryType::Class);
        // Three of the five types carry details: the array's element type, the raw int's type, and
        // the class name with library id 5. String and Object add nothing here.
        w.primitiveType(PrimitiveType::Int32).primitiveType(PrimitiveType::Int32).string("Extra").i32(5);
        w.i32(2);
        // One value per member, in declared order. The 77 goes out as four bare bytes with no
        // record type, because the metadata already says Int32.
        w.memberReference(3).objectString(4, "pilot").objectNull().i32(77).memberReference(6);
        w.library(5, "Second, Version=2.0");
        w.classStart(RecordType::ClassWithMembers, 6, "Extra", {"v", "w"});
        // This class has no type list, so its library id follows the names directly and each
        // primitive below has to carry its own type.
        w.i32(5);
        w.record(RecordType::MemberPrimitiveTyped).primitiveType(PrimitiveType::Double).i64(0x3ff0000000000000);
        w.record(RecordType::MemberPrimitiveTyped).primitiveType(PrimitiveType::Char).raw("\xc3\xa9");
        w.int32Array(3, std::vector<std::int32_t>{1, 0, 1});
        w.messageEnd();
        out.push_back({"second library, strings, nulls, raw primitives", w.take(), {1, 0, 1}});
    }
    {
        // Two members of one class: the second instance reuses the first one's metadata.
        Writer w;
        w.header().library(2, "Lib");
        w.classStart(RecordType::ClassWithMembersAndTypes, 1, kShared, {"a", "b", "stars"});
        w.binaryType(BinaryType::Class).binaryType(BinaryType::Class).binaryType(BinaryType::PrimitiveArray);
        w.string("Pair").i32(2).string("Pair").i32(2).primitiveType(PrimitiveType::Int32).i32(2);
        w.classStart(RecordType::ClassWithMembersAndTypes, 7, "Pair", {"x", "y"});
        w.binaryType(BinaryType::Primitive).binaryType(BinaryType::String).primitiveType(PrimitiveType::Int16).i32(2);
        w.raw(hex("0100")).objectString(8, "first");
        // Object 9 takes its names and types from object 7, so its values follow at once. Object 7
        // has to come first in the stream.
        w.record(RecordType::ClassWithId).i32(9).i32(7);
        w.raw(hex("0200")).memberReference(10);
        w.memberReference(3);
        w.int32Array(3, std::vector<std::int32_t>{2, 2});
        w.objectString(10, "second");
        w.messageEnd();
        out.push_back({"class-with-id and a forward string reference", w.take(), {2, 2}});
    }
    {
        // Object and string arrays with runs of nulls; system classes with and without types.
        Writer w;
        w.header().library(2, "Lib");
        w.classStart(RecordType::ClassWithMembersAndTypes, 1, kShared, {"tags", "boxes", "list", "misc", "stars"});
        w.binaryType(BinaryType::StringArray).binaryType(BinaryType::ObjectArray).binaryType(BinaryType::SystemClass);
        w.binaryType(BinaryType::Object).binaryType(BinaryType::PrimitiveArray);
        w.string("System.Collections.Generic.List`1[[System.Int32]]").primitiveType(PrimitiveType::Int32).i32(2);
        // The 6 counts elements, not records: "a", a run of 2 nulls, a reference, one null and "b"
        // make 1 + 2 + 1 + 1 + 1.
        w.record(RecordType::ArraySingleString).i32(11).i32(6);
        w.objectString(12, "a").objectNullMultiple256(2).memberReference(13).objectNull().objectString(14, "b");
        w.record(RecordType::ArraySingleObject).i32(15).i32(300);
        // 299 nulls and one boxed Boolean fill the 300 slots; the run is too long for the short
        // null record, whose count is one byte.
        w.objectNullMultiple(299).record(RecordType::MemberPrimitiveTyped).primitiveType(PrimitiveType::Boolean).u8(1);
        w.classStart(RecordType::SystemClassWithMembersAndTypes, 16, "System.Collections.Generic.List`1[[System.Int32]]",
                     {"_items", "_size", "_version"});
        w.binaryType(BinaryType::PrimitiveArray).binaryType(BinaryType::Primitive).binaryType(BinaryType::Primitive);
        w.primitiveType(PrimitiveType::Int32).primitiveType(PrimitiveType::Int32).primitiveType(PrimitiveType::Int32);
        // No library id stands before these values, because system classes have none.
        w.memberReference(17).i32(2).i32(5);
        w.classStart(RecordType::SystemClassWithMembers, 18, "System.Object[]Holder", {"v"});
        w.objectNull();
        w.memberReference(3);
        w.objectString(13, "later");
        // A second Int32 array placed ahead of the stars one, so a decoder that took the first
        // array it met would give the wrong values.
        w.int32Array(17, std::vector<std::int32_t>{9, 9, 0, 0});
        w.int32Array(3, std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 1});
        w.messageEnd();
        out.push_back({"arrays with null runs, system classes", w.take(), {0, 0, 0, 0, 0, 0, 0, 1}});
    }
    {
        // stars as the general array record, inline in an untyped record.
        Writer w;
        w.header().library(2, "Lib");
        w.classStart(RecordType::ClassWithMembers, 1, kShared, {"stars", "grid", "jag"});
        w.i32(2);
        w.record(RecordType::BinaryArray).i32(3).u8(0).i32(1).i32(3).binaryType(BinaryType::Primitive);
        w.primitiveType(PrimitiveType::Int32).i32(3).i32(1).i32(2);
        // Shape 5 adds a lower bound per dimension after the lengths: rank 2, lengths 2 and 2,
        // bounds 1 and 1. The element count is 2 * 2 = 4, matching the four bytes below.
        w.record(RecordType::BinaryArray).i32(4).u8(5).i32(2).i32(2).i32(2).i32(1).i32(1);
        w.binaryType(BinaryType::Primitive).primitiveType(PrimitiveType::Byte).raw(hex("01020304"));
        w.record(RecordType::BinaryArray).i32(5).u8(1).i32(1).i32(2).binaryType(BinaryType::PrimitiveArray);
        w.primitiveType(PrimitiveType::Int64).objectNull().memberReference(6);
        w.record(RecordType::ArraySinglePrimitive).i32(6).i32(1).primitiveType(PrimitiveType::Int64).i64(-1);
        w.messageEnd();
        out.push_back({"general array records", w.take(), {3, 1, 2}});
    }
    {
        // A record whose array is null reads as empty: every slot 0.
        Writer w;
        w.header().library(2, "Lib");
        w.classStart(RecordType::ClassWithMembersAndTypes, 1, kShared, {"stars"});
        w.binaryType(BinaryType::PrimitiveArray).primitiveType(PrimitiveType::Int32).i32(2).objectNull().messageEnd();
        out.push_back({"null array", w.take(), {}});
    }
    {
        // Root not first, library declared after the class that uses it, header id other than -1.
        Writer w;
        w.header(5, 0);
        w.objectString(9, "unused but referenced");
        w.classStart(RecordType::ClassWithMembersAndTypes, 5, kShared, {"stars", "s"});
        w.binaryType(BinaryType::Object).binaryType(BinaryType::String).i32(7);
        w.memberReference(3).memberReference(9);
        w.int32Array(3, std::vector<std::int32_t>{1});
        w.library(7, "Late");
        w.messageEnd();
        out.push_back({"objects in another order", w.take(), {1}});
    }
    return out;
}

// A valid record with the bytes at [from, from + count) replaced by `with`.
inline std::string patched(std::string bytes, std::size_t from, std::string_view with, std::size_t count) {
    // bytes is a copy, so the source record stays intact. The new text may differ in length from
    // count and move what follows, so offsets worked out for the source suit one patch at a time.
    return bytes.replace(from, count, with);
}

struct BadGraph {
    const char* name;
    std::string bytes;
    const char* why;  // expected in the reason
};

inline std::vector<BadGraph> badGraphs() {
    const std::string good = writeInt32ArrayRecord(kShared, std::vector<std::int32_t>{1, 2});
    // Counted back from the end: 1 byte of message end, 8 for the two values, and 10 for the
    // array's head (type 1, id 4, length 4, element type 1). Hence + 1 is the id, + 5 the length
    // and + 9 the element type.
    const std::size_t arrayAt = good.size() - 1 - 8 - 10;   // the Int32 array record
    // The 17 header bytes are a type byte and four Int32 fields: root id at 1, header id at 5,
    // major version at 9, minor at 13.
    const std::size_t libraryNameAt = 17 + 1 + 4;               // after the header and library id
    const std::size_t memberCountAt = good.find(kShared) + kShared.size();
    // The 5 skips the text "stars". A byte of member type and a byte of element type follow, which
    // puts the class's library id at + 2.
    const std::size_t memberTypeAt = good.find("stars") + 5;
    std::vector<BadGraph> out;
    auto add = [&](const char* name, std::string bytes, const char* why) { out.push_back({name, std::move(bytes), why}); };

    add("empty", "", "truncated in header");
    add("no header", good.substr(1), "no stream header");
    add("version 2.0", patched(good, 9, hex("02000000"), 4), "version 2.0");
    add("trailing bytes", good + "x", "after the message end");
    add("no message end", good.substr(0, good.size() - 1), "missing message end");
    add("unknown record type", patched(good, good.size() - 1, hex("16"), 1), "unknown record type 22");
    add("method call record", patched(good, good.size() - 1, hex("15"), 1), "unknown record type 21");
    // Swaps the one-byte message end for a reference to object 3 and a new message end, so the
    // reference belongs to no member or array.
    add("stray reference", patched(good, good.size() - 1, hex("09 03000000 0b"), 1), "outside an object");
    // Little-endian 0x7fffffff, the largest Int32. It is positive, so a sign check lets it
    // through, and reserving that many Int32 values would take about 8 GB.
    add("array length beyond input", patched(good, arrayAt + 5, hex("ffffff7f"), 4), "exceeds");
    add("array length negative", patched(good, arrayAt + 5, hex("ffffffff"), 4), "negative");
    add("member count beyond input", patched(good, memberCountAt, hex("ffffff00"), 4), "exceeds");
    // The prefix stores 7 bits a byte, low bits first: four ff bytes give 28 set bits and 07 adds
    // three, making 2^31 - 1. In the next case the fifth byte still has its top bit set, which
    // promises a sixth.
    add("string length beyond input", patched(good, libraryNameAt, hex("ffffffff07"), 1), "exceeds");
    add("length prefix over 5 bytes", patched(good, libraryNameAt, hex("ffffffffff"), 1), "length prefix");
    add("invalid primitive type", patched(good, arrayAt + 9, hex("12"), 1), "invalid primitive type 18");
    add("invalid member type", patched(good, memberTypeAt, hex("09"), 1), "invalid member type");
    add("unknown library", patched(good, memberTypeAt + 2, hex("07000000"), 4), "unknown library id 7");
    add("root missing", patched(good, 1, hex("04000000"), 4), "root object 4 is missing");
    add("object id 0", patched(good, arrayAt + 1, hex("00000000"), 4), "object id 0");

    Writer w;
    // Restarts w and writes up to the library id of an untyped root with id 1. The caller then
    // adds one value per name in members, in the same order.
    auto root = [&](std::initializer_list<std::string_view> members) {
        w = Writer();
        w.header().library(2, "L").classStart(RecordType::ClassWithMembers, 1, kShared, members).i32(2);
    };
    root({"stars"});
    w.memberReference(3).int32Array(3, std::vector<std::int32_t>{1}).int32Array(3, std::vector<std::int32_t>{1}).messageEnd();
    add("duplicate object id", w.take(), "duplicate object id 3");
    root({"stars"});
    w.memberReference(4).int32Array(3, std::vector<std::int32_t>{1}).messageEnd();
    add("dangling reference", w.take(), "missing object 4");
    root({"stars", "again"});
    w.memberReference(3).memberReference(3).int32Array(3, std::vector<std::int32_t>{1}).messageEnd();
    add("object referenced twice", w.take(), "more than once");
    root({"stars", "self"});
    w.memberReference(3).memberReference(1).int32Array(3, std::vector<std::int32_t>{1}).messageEnd();
    add("reference back to the root", w.take(), "root object 1 is referenced");
    root({"stars"});
    w.memberReference(3).int32Array(3, std::vector<std::int32_t>{1}).objectString(4, "orphan").messageEnd();
    add("unreferenced object", w.take(), "1 objects are not reachable");
    root({"stars"});
    w.memberReference(3).int32Array(3, std::vector<std::int32_t>{1});
    // Objects 5 and 6 refer to each other, so each is referenced exactly once and no reference
    // dangles. It takes a walk from the root to show that neither is reached.
    w.classStart(RecordType::ClassWithMembers, 5, "Loop", {"next"}).i32(2).memberReference(6);
    w.classStart(RecordType::ClassWithMembers, 6, "Loop", {"next"}).i32(2).memberReference(5).messageEnd();
    add("cycle apart from the root", w.take(), "2 objects are not reachable");
    root({"stars", "other"});
    // There is no message end here: decoding should stop at the unknown class before it needs more
    // bytes. Several cases below end early for the same reason.
    w.memberReference(3).record(RecordType::ClassWithId).i32(4).i32(99);
    add("class-with-id of an unknown class", w.take(), "unknown class 99");
    root({"stars"});
    w.objectNullMultiple(1);
    add("null run outside an array", w.take(), "cannot be a value");
    root({"stars"});
    // Two runs of 2 make 4 nulls for 3 slots.
    w.record(RecordType::ArraySingleObject).i32(3).i32(3).objectNullMultiple256(2).objectNullMultiple256(2).messageEnd();
    add("null run overruns the array", w.take(), "overrun");
    root({"stars"});
    w.record(RecordType::ArraySingleObject).i32(3).i32(3).objectNullMultiple256(0).messageEnd();
    add("empty null run", w.take(), "empty run");
    root({"stars"});
    w.record(RecordType::MemberPrimitiveTyped).primitiveType(PrimitiveType::String).string("x").messageEnd();
    add("boxed string primitive", w.take(), "invalid primitive type 18");
    root({"stars"});
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so a 32-bit product would make this look
    // like an empty array.
    w.record(RecordType::BinaryArray).i32(3).u8(2).i32(2).i32(65536).i32(65536);
    add("array shape overflows", w.take(), "more than 2^31-1");
    root({"stars"});
    w.record(RecordType::BinaryArray).i32(3).u8(0).i32(2).i32(1).i32(1);
    add("single array of rank 2", w.take(), "invalid rank");
    root({"stars"});
    w.record(RecordType::BinaryArray).i32(3).u8(9).i32(1).i32(1);
    add("unknown array shape", w.take(), "invalid array shape");
    {
        // Inline objects nested far deeper than any record needs.
        Writer d;
        d.header().library(2, "L");
        // Each Node starts as the child value of the one before, so ids 1 to 200 nest 200 levels
        // deep. A recursive reader spends stack on each level, hence the limit.
        for (int i = 0; i < 200; ++i) d.classStart(RecordType::ClassWithMembers, i + 1, "Node", {"child"}).i32(2);
        add("deep nesting", d.take(), "nested deeper");
    }
    {
        Writer t;  // typed string member holding an array
        t.header().library(2, "L").classStart(RecordType::ClassWithMembersAndTypes, 1, kShared, {"stars"});
        t.binaryType(BinaryType::String).i32(2).int32Array(3, std::vector<std::int32_t>{1}).messageEnd();
        add("value does not fit its declared type", t.take(), "does not fit");
    }
    return out;
}

}  // namespace skytest::nrbf_samples
