#pragma once
// Writes the binary object-graph records (MS-NRBF, little-endian) of our record files.
// Writer is the low-level byte builder; writeInt32ArrayRecord produces a whole record file.
#include "game/progress/NrbfTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nrbf {

/// The code-module name written in every record file's library record. Fixed once chosen:
/// changing it would make files written by older builds differ byte for byte.
inline constexpr std::string_view kLibraryName = "Skyport, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Appends format primitives and whole records to a byte string.
class Writer {
public:
    Writer& u8(std::uint8_t v);
    Writer& i32(std::int32_t v);
    Writer& i64(std::int64_t v);
    /// A length-prefixed string: 7-bit variable-length byte count, then the UTF-8 bytes.
    Writer& string(std::string_view s);
    Writer& raw(std::string_view bytes);
    Writer& record(RecordType t) { return u8(static_cast<std::uint8_t>(t)); }
    Writer& binaryType(BinaryType t) { return u8(static_cast<std::uint8_t>(t)); }
    Writer& primitiveType(PrimitiveType t) { return u8(static_cast<std::uint8_t>(t)); }

    Writer& header(std::int32_t rootId = 1, std::int32_t headerId = -1, std::int32_t major = 1, std::int32_t minor = 0);
    Writer& library(std::int32_t libraryId, std::string_view name);
    /// Record type, object id, class name, member count and names: the shared start of every
    /// class record (type infos, library id and member values follow, written by the caller).
    Writer& classStart(RecordType t, std::int32_t objectId, std::string_view className,
                       std::initializer_list<std::string_view> members);
    Writer& memberReference(std::int32_t idRef);
    Writer& objectNull();
    Writer& objectNullMultiple(std::int32_t count);
    Writer& objectNullMultiple256(std::uint8_t count);
    Writer& objectString(std::int32_t objectId, std::string_view value);
    Writer& int32Array(std::int32_t objectId, std::span<const std::int32_t> values);
    Writer& messageEnd();

    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

/// A whole record file: one object of class `className` (e.g. "DataPersistance+MySharedData")
/// whose single member "stars" is an Int32 array holding `stars`; the layout is byte-exact:
/// header (root 1), library 2, class record 1, member reference to 3, Int32 array 3, end.
std::string writeInt32ArrayRecord(std::string_view className, std::span<const std::int32_t> stars);

}  // namespace nrbf
