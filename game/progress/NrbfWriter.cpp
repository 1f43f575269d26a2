/*
 * Builds a binary object-graph stream by appending to a single string. Every call ends in u8 or
 * raw, so bytes land in call order and nothing is patched afterwards: counts and ids must be right
 * when they are written. Nothing here checks that the records fit together, so the caller keeps
 * ids consistent and completes a class record that classStart began. writeInt32ArrayRecord is the
 * one function that runs the whole sequence, from header to end record.
 */
#include "game/progress/NrbfWriter.h"

namespace nrbf {

Writer& Writer::u8(std::uint8_t v) {
    out_.push_back(static_cast<char>(v));
    return *this;
}

Writer& Writer::i32(std::int32_t v) {
    // The unsigned copy makes each shift bring in zeros, and the low byte goes first: 258 is
    // written as 02 01 00 00.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

Writer& Writer::i64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

Writer& Writer::string(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // Seven bits go into each byte, lowest group first, with 0x80 set while more follow: a size of
    // 300 gives AC 02. The test sits at the end so that an empty string still gets its single 0
    // byte.
    do {
        std::uint8_t b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        u8(b);
    } while (n);
    return raw(s);
}

Writer& Writer::raw(std::string_view bytes) {
    out_.append(bytes);
    return *this;
}

Writer& Writer::header(std::int32_t rootId, std::int32_t headerId, std::int32_t major, std::int32_t minor) {
    return record(RecordType::SerializedStreamHeader).i32(rootId).i32(headerId).i32(major).i32(minor);
}

Writer& Writer::library(std::int32_t libraryId, std::string_view name) {
    return record(RecordType::BinaryLibrary).i32(libraryId).string(name);
}

Writer& Writer::classStart(RecordType t, std::int32_t objectId, std::string_view className,
                           std::initializer_list<std::string_view> members) {
    record(t).i32(objectId).string(className).i32(static_cast<std::int32_t>(members.size()));
    for (auto m : members) string(m);
    return *this;
}

Writer& Writer::memberReference(std::int32_t idRef) { return record(RecordType::MemberReference).i32(idRef); }
Writer& Writer::objectNull() { return record(RecordType::ObjectNull); }
Writer& Writer::objectNullMultiple(std::int32_t count) { return record(RecordType::ObjectNullMultiple).i32(count); }
Writer& Writer::objectNullMultiple256(std::uint8_t count) { return record(RecordType::ObjectNullMultiple256).u8(count); }

Writer& Writer::objectString(std::int32_t objectId, std::string_view value) {
    return record(RecordType::BinaryObjectString).i32(objectId).string(value);
}

Writer& Writer::int32Array(std::int32_t objectId, std::span<const std::int32_t> values) {
    record(RecordType::ArraySinglePrimitive).i32(objectId).i32(static_cast<std::int32_t>(values.size()));
    primitiveType(PrimitiveType::Int32);
    for (auto v : values) i32(v);
    return *this;
}

Writer& Writer::messageEnd() { return record(RecordType::MessageEnd); }

std::string writeInt32ArrayRecord(std::string_view className, std::span<const std::int32_t> stars) {
    constexpr std::int32_t kRoot = 1, kLibrary = 2, kArray = 3;
    Writer w;
    w.header(kRoot).library(kLibrary, kLibraryName);
    w.classStart(RecordType::ClassWithMembersAndTypes, kRoot, className, {"stars"});
    // With a single member the type data is one type byte and its element type; the library id
    // must come after it and before the member's value.
    w.binaryType(BinaryType::PrimitiveArray).primitiveType(PrimitiveType::Int32);
    w.i32(kLibrary);
    // The member holds only the array's id, so the array record written next must carry the same
    // id for the reference to resolve.
    w.memberReference(kArray);
    w.int32Array(kArray, stars);
    w.messageEnd();
    return w.take();
}

}  // namespace nrbf
