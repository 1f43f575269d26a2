/*
 * Checks the record writer and reader in both directions: the writer against bytes spelled out by
 * hand, the reader against the writer's output, and the reader again on sample graphs from the
 * support header. The hand-written bytes anchor the rest, since a round trip alone would pass if
 * both sides shared a mistake. Tests that need an odd record chain Writer calls in stream order:
 * header, library, class, member values, message end. The last tests cut and damage good files
 * byte by byte.
 */
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"
#include "support/nrbf_samples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using namespace nrbf;
using namespace skytest::nrbf_samples;
using Status = Int32RecordRead::Status;

// The bytes every record file starts with, written out by hand rather than by the writer.
std::string goldenStart(std::string_view className, char nameLength) {
    // Integers are little-endian, so 01000000 is 1. Each string follows its length in bytes: 3e is
    // 62 for the library name, and nameLength must match className, 1c (28) for kShared.
    return hex("00 01000000 ffffffff 01000000 00000000") +                       // header: root 1, header -1, v1.0
           hex("0c 02000000 3e") + "Skyport, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" +  // library 2
           hex("05 01000000") + std::string(1, nameLength) + std::string(className) +  // class record, object 1
           hex("01000000 05") + "stars" + hex("07 08 02000000") +                  // one member: Int32[] ; library 2
           hex("09 03000000");                                                   // member reference to object 3
}

TEST(NrbfWriter, GoldenBytesOfBothRecordFiles) {
    const std::vector<std::int32_t> stars{0, 1, 0, -1, 0x12345678};
    // The start ends in a reference to object 3, so the array record must carry that id. Then come
    // the length 5, the element type and the values, low byte first: 0x12345678 becomes 78 56 34
    // 12. The 0b closes the stream.
    EXPECT_EQ(writeInt32ArrayRecord(kShared, stars),
              goldenStart(kShared, 0x1c) + hex("0f 03000000 05000000 08  00000000 01000000 00000000 ffffffff 78563412  0b"));
    EXPECT_EQ(writeInt32ArrayRecord(kLevels, std::vector<std::int32_t>{3, 2}),
              goldenStart(kLevels, 0x2d) + hex("0f 03000000 02000000 08  03000000 02000000  0b"));
    // An empty array still gets its own record with length 0, because the class member refers to
    // object 3.
    EXPECT_EQ(writeInt32ArrayRecord(kLevels, {}), goldenStart(kLevels, 0x2d) + hex("0f 03000000 00000000 08 0b"));
}

// Each length byte holds seven bits, lowest group first, with the top bit set when more follow.
// For 300 the low group is 44 (2c), written as ac, and 300 >> 7 leaves 02.
TEST(NrbfWriter, LengthPrefixUsesSevenBitGroups) {
    EXPECT_EQ(Writer().string(std::string(127, 'a')).bytes().substr(0, 1), hex("7f"));
    EXPECT_EQ(Writer().string(std::string(128, 'a')).bytes().substr(0, 2), hex("8001"));
    EXPECT_EQ(Writer().string(std::string(300, 'a')).bytes().substr(0, 2), hex("ac02"));
    EXPECT_EQ(Writer().string(std::string(16384, 'a')).bytes().substr(0, 3), hex("808001"));
}

TEST(NrbfReader, ReadsBackWhatTheWriterWrote) {
    for (const std::vector<std::int32_t>& stars :
         {std::vector<std::int32_t>{}, {1}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {3, 2, 1, 0, -5, 2147483647}}) {
        const auto r = readInt32ArrayRecord(writeInt32ArrayRecord(kShared, stars), kShared);
        ASSERT_EQ(r.status, Status::Ok) << r.detail;
        EXPECT_EQ(r.values, stars);
    }
    const std::vector<std::int32_t> big(1000, 2);  // a long name and array cross the 7-bit boundary
    // 200 + 13 characters make 213, so the length prefix takes two bytes, d5 01.
    const std::string longName = std::string(200, 'N') + "+MyLevelsData";
    const auto r = readInt32ArrayRecord(writeInt32ArrayRecord(longName, big), longName);
    ASSERT_EQ(r.status, Status::Ok) << r.detail;
    EXPECT_EQ(r.values, big);
}

TEST(NrbfReader, RootOfAnotherClassIsReportedAsSuch) {
    const auto bytes = writeInt32ArrayRecord(kShared, std::vector<std::int32_t>{1, 1});
    // The file is intact but holds another class, so it gets its own status, and detail carries
    // the class name found.
    const auto r = readInt32ArrayRecord(bytes, kLevels);
    EXPECT_EQ(r.status, Status::OtherClass);
    EXPECT_EQ(r.detail, kShared);

    Writer w;  // a graph whose root is a plain string
    w.header().objectString(1, "hello").messageEnd();
    EXPECT_EQ(readInt32ArrayRecord(w.bytes(), kShared).status, Status::OtherClass);
}


TEST(NrbfReader, ReadsGraphsOtherSerialisersWrite) {
    for (const auto& g : foreignGraphs()) {
        SCOPED_TRACE(g.name);
        const auto r = readInt32ArrayRecord(g.bytes, kShared);
        ASSERT_EQ(r.status, Status::Ok) << r.detail;
        EXPECT_EQ(r.values, g.stars);
    }
}

TEST(NrbfReader, ExposesTheDecodedGraph) {
    // The ids and counts below belong to the first sample, so the order of the list matters here.
    const auto g = foreignGraphs()[0];
    std::string why;
    auto graph = decode(g.bytes, &why);
    ASSERT_TRUE(graph) << why;
    EXPECT_EQ(graph->objectCount(), 4u);
    EXPECT_EQ(graph->libraryName(5), "Second, Version=2.0");
    // A string member holds an object id, and its text is reached through find; a number such as
    // count sits in bits directly.
    const Value* name = graph->member(graph->root(), "name");
    ASSERT_TRUE(name && name->kind == Value::Kind::Object);
    EXPECT_EQ(graph->find(name->id)->text, "pilot");
    EXPECT_EQ(graph->member(graph->root(), "count")->bits, 77u);
    // A member stored as null yields a Value of kind Null, while a name the class lacks yields a
    // null pointer.
    EXPECT_EQ(graph->member(graph->root(), "nothing")->kind, Value::Kind::Null);
    const Object* extra = graph->find(6);
    ASSERT_TRUE(extra);
    EXPECT_EQ(graph->member(*extra, "w")->bits, 0xe9u);  // 'é' decoded from UTF-8
    EXPECT_EQ(graph->member(graph->root(), "missing"), nullptr);
}


TEST(NrbfReader, MalformedGraphsAreDecodeErrorsWithAReason) {
    for (const auto& b : badGraphs()) {
        SCOPED_TRACE(b.name);
        std::string why;
        EXPECT_FALSE(decode(b.bytes, &why));
        EXPECT_NE(why.find(b.why), std::string::npos) << why;
        // The record reader passes the decoder's reason on unchanged.
        const auto r = readInt32ArrayRecord(b.bytes, kShared);
        EXPECT_EQ(r.status, Status::Undecodable);
        EXPECT_EQ(r.detail, why);
    }
}

TEST(NrbfReader, RecordOfTheRightClassWithoutAnInt32ArrayIsUndecodable) {
    Writer a;
    a.header().library(2, "L").classStart(RecordType::ClassWithMembers, 1, kShared, {"stars"}).i32(2);
    a.record(RecordType::MemberPrimitiveTyped).primitiveType(PrimitiveType::Int32).i32(4).messageEnd();
    EXPECT_EQ(readInt32ArrayRecord(a.bytes(), kShared).detail, "member \"stars\" of DataPersistance+MySharedData is not an Int32 array");

    Writer b;
    b.header().library(2, "L").classStart(RecordType::ClassWithMembers, 1, kShared, {"stars"}).i32(2);
    // An array, but of Int64 elements, which must not be narrowed into Int32 values.
    b.record(RecordType::ArraySinglePrimitive).i32(3).i32(1).primitiveType(PrimitiveType::Int64).i64(1).messageEnd();
    EXPECT_EQ(readInt32ArrayRecord(b.bytes(), kShared).status, Status::Undecodable);

    Writer c;
    c.header().library(2, "L").classStart(RecordType::ClassWithMembers, 1, kShared, {"other"}).i32(2).objectNull().messageEnd();
    const auto r = readInt32ArrayRecord(c.bytes(), kShared);
    EXPECT_EQ(r.status, Status::Undecodable);
    EXPECT_EQ(r.detail, "DataPersistance+MySharedData has no member \"stars\"");
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    const std::string good = writeInt32ArrayRecord(kLevels, std::vector<std::int32_t>{3, 3, 2, 0, 1});
    // Lengths run from 0 to one byte short, so even a file lacking just its closing 0b is refused.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(readInt32ArrayRecord(good.substr(0, n), kLevels).status, Status::Undecodable) << n;
    for (const auto& g : foreignGraphs())
        for (std::size_t n = 0; n < g.bytes.size(); ++n)
            EXPECT_FALSE(decode(g.bytes.substr(0, n))) << g.name << " at " << n;
}

TEST(NrbfReader, EverySingleByteCorruptionIsHandled) {
    // Whatever one damaged byte does, decoding ends with a graph or an error, never a crash.
    const std::string good = writeInt32ArrayRecord(kShared, std::vector<std::int32_t>{1, 0, 1});
    int decoded = 0;
    for (std::size_t i = 0; i < good.size(); ++i)
        for (int v : {0x00, 0x01, 0x02, 0x05, 0x07, 0x08, 0x09, 0x0b, 0x0c, 0x0f, 0x10, 0x12, 0x7f, 0x80, 0xfe, 0xff}) {
            // A fresh copy each time keeps the damage to one byte; 163 bytes by 16 values makes
            // 2608 reads.
            std::string bad = good;
            bad[i] = static_cast<char>(v);
            decoded += readInt32ArrayRecord(bad, kShared).status == Status::Ok;
        }
    EXPECT_GT(decoded, 0);  // damage inside the values themselves still decodes
}

}  // namespace
