#pragma once
// A strict, bounded decoder of binary object graphs (MS-NRBF). It accepts any well-formed graph
// a standard serialiser writes, so a record file stays readable if another tool rewrote it, and
// rejects everything else with a reason: no input can make it crash, hang or allocate more than
// a small multiple of the input's size.
#include "game/progress/NrbfTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nrbf {

/// One member or array element. Objects (inline or referenced) are named by their id.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;  // when Primitive
    std::int32_t id = 0;                            // when Object
    std::uint64_t bits = 0;  // when Primitive: the value's little-endian bits (a char: its code point; a decimal: 0)
};

/// Class name, member names and member types shared by a class record and the class-with-id
/// records that reuse it.
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    bool hasTypes = false;
    std::vector<BinaryType> memberTypes;             // when hasTypes
    std::vector<PrimitiveType> memberPrimitives;     // per member: element type of Primitive / PrimitiveArray
    std::int32_t libraryId = 0;                      // 0 for system classes
};

/// One decoded object: a class instance, a string or an array.
struct Object {
    enum class Kind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray, StringArray, BinaryArray };
    Kind kind = Kind::Class;
    std::int32_t id = 0;
    // Class
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> members;
    // String
    std::string text;
    // Arrays: element count, and for BinaryArray the shape and element type.
    std::uint32_t length = 0;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;
    BinaryType elementType = BinaryType::Primitive;
    PrimitiveType elementPrimitive = PrimitiveType::Null;  // primitive arrays
    std::string raw;  // fixed-size primitive elements, little-endian, as stored
    std::vector<std::pair<std::uint32_t, Value>> elements;  // non-null elements of other arrays
};

/// A decoded, validated graph: every reference resolves and the objects form one tree under
/// the root.
class Graph {
public:
    /// The root object named by the header.
    const Object& root() const { return objects_[rootIndex_]; }
    /// The object with `id`; nullptr when there is none.
    const Object* find(std::int32_t id) const;
    /// The value of member `name` of a class object; nullptr when it has no such member.
    const Value* member(const Object& object, std::string_view name) const;
    /// Name of library `id`; empty when unknown.
    std::string_view libraryName(std::int32_t id) const;
    std::size_t objectCount() const { return objects_.size(); }

private:
    friend class Decoder;
    std::vector<Object> objects_;
    std::unordered_map<std::int32_t, std::size_t> index_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::size_t rootIndex_ = 0;
};

/// The graph in `bytes`, or nullopt with `why` ("byte N: reason").
std::optional<Graph> decode(std::string_view bytes, std::string* why = nullptr);

/// The values of an Int32 array, or nullopt when `value` is not one (a null array reads empty).
std::optional<std::vector<std::int32_t>> int32Array(const Graph& graph, const Value& value);

/// What a record file holds.
struct Int32RecordRead {
    enum class Status { Ok, OtherClass, Undecodable };
    Status status = Status::Undecodable;
    std::vector<std::int32_t> values;  // when Ok
    std::string detail;                // OtherClass: the root's class; Undecodable: why
};

/// Decodes a record file whose root must be an object of class `className` with an Int32 array
/// member `member`.
Int32RecordRead readInt32ArrayRecord(std::string_view bytes, std::string_view className,
                                     std::string_view member = "stars");

}  // namespace nrbf
