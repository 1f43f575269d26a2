/*
 * Decodes a .NET binary-serialized stream (NRBF) into a Graph and pulls an Int32 array member out
 * of its root class. decode() makes a Decoder, whose stream() walks the records up to the message
 * end, recursing through object(), classMembers() and value(). validate() then checks library ids
 * and references, which can only be settled once the last record is read. The parsing helpers
 * share the cursor p_ and return false on failure, leaving the reason in error_.
 * readInt32ArrayRecord() sits on top and turns the outcome into a status.
 */
#include "game/progress/NrbfReader.h"

#include <fmt/format.h>
#include <limits>

namespace nrbf {
namespace {

// Nesting of inline objects (a member holding a class record holding another...). Real record
// graphs are two or three deep; the cap keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 64;

// Callers cast a byte to PrimitiveType only after this check, so 0, 4 and anything above 16 never
// become an enum value.
bool validPrimitive(std::uint8_t p) { return p >= 1 && p <= 16 && p != 4; }

// Bytes of a fixed-size primitive; 0 for the variable-size ones (Char, Decimal).
std::size_t fixedSize(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
        case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
        // primitive() and primitiveElements() take 0 as the sign that the value's length must be
        // found by parsing it.
        default: return 0;
    }
}

// Together with isArrayRecord() and BinaryObjectString this covers exactly the record types that
// object() can parse; a type added here needs a case there.
bool isClassRecord(RecordType t) {
    return t == RecordType::ClassWithId || t == RecordType::SystemClassWithMembers ||
           t == RecordType::ClassWithMembers || t == RecordType::SystemClassWithMembersAndTypes ||
           t == RecordType::ClassWithMembersAndTypes;
}

bool isArrayRecord(RecordType t) {
    return t == RecordType::BinaryArray || t == RecordType::ArraySinglePrimitive ||
           t == RecordType::ArraySingleObject || t == RecordType::ArraySingleString;
}

// What a member or element slot may hold, from its declared type (Any when undeclared).
enum class Slot { Any, String, ClassObject, ObjectArray, StringArray, PrimitiveArray };

// Primitive has no case of its own because classMembers() and binaryArray() read declared
// primitives as raw values before asking for a slot.
Slot slotFor(BinaryType t) {
    switch (t) {
        case BinaryType::String: return Slot::String;
        case BinaryType::SystemClass: case BinaryType::Class: return Slot::ClassObject;
        case BinaryType::ObjectArray: return Slot::ObjectArray;
        case BinaryType::StringArray: return Slot::StringArray;
        case BinaryType::PrimitiveArray: return Slot::PrimitiveArray;
        default: return Slot::Any;
    }
}

bool slotAccepts(Slot s, RecordType t) {
    // A null fits any slot. A reference does too, because its target may come later in the stream
    // and only its id is known here.
    if (t == RecordType::ObjectNull || t == RecordType::MemberReference) return true;
    switch (s) {
        case Slot::Any: return true;
        case Slot::String: return t == RecordType::BinaryObjectString;
        case Slot::ClassObject: return isClassRecord(t);
        // BinaryArray is the general array record and names its own element type, so it is
        // accepted for each of the three array slots.
        case Slot::ObjectArray: return t == RecordType::ArraySingleObject || t == RecordType::BinaryArray;
        case Slot::StringArray: return t == RecordType::ArraySingleString || t == RecordType::BinaryArray;
        case Slot::PrimitiveArray: return t == RecordType::ArraySinglePrimitive || t == RecordType::BinaryArray;
    }
    return false;
}

}  // namespace

// Parser for a single run: run() moves error_ or g_ out, so a Decoder cannot be used again. It
// borrows the input bytes, which must stay alive until run() returns; strings and raw elements are
// copied into the Graph.
class Decoder {
public:
    explicit Decoder(std::string_view bytes) : p_(bytes.data()), begin_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::optional<Graph> run(std::string* why) {
        // validate() needs the complete object list, so it is skipped when stream() fails. `why`
        // is written only on failure.
        if (!stream() || !validate()) {
            if (why) *why = std::move(error_);
            return std::nullopt;
        }
        return std::move(g_);
    }

private:
    // ---- primitives -------------------------------------------------------------------
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }

    template <class... A>
    bool fail(fmt::format_string<A...> f, A&&... args) {
        // Keeps the first message. The offset is where the cursor stands, so a bad code read from
        // byte 10 is reported as byte 11, while a truncated item is reported at its start.
        if (error_.empty()) error_ = fmt::format("byte {}: {}", offset(), fmt::format(f, std::forward<A>(args)...));
        return false;
    }
    bool need(std::size_t n, const char* what) {
        // Compares sizes instead of computing p_ + n, which could point past the end of the
        // buffer.
        if (left() < n) return fail("truncated in {}", what);
        return true;
    }
    bool u8(std::uint8_t& v, const char* what) {
        if (!need(1, what)) return false;
        v = static_cast<std::uint8_t>(*p_++);
        return true;
    }
    bool le(std::uint64_t& v, std::size_t n, const char* what) {
        if (!need(n, what)) return false;
        v = 0;
        // Builds the value from little-endian bytes whatever the host's byte order: 2C 01 00 00
        // gives 44 + 256 = 300. The cast to uint8_t stops a negative char from spreading its sign
        // over the higher bits.
        for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(static_cast<std::uint8_t>(p_[i])) << (8 * i);
        p_ += n;
        return true;
    }
    bool i32(std::int32_t& v, const char* what) {
        std::uint64_t u;
        if (!le(u, 4, what)) return false;
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    }
    // A count that is about to drive a loop or an allocation: not negative and, since every
    // item takes at least `minBytes` bytes, no more than the bytes left can hold.
    bool count(std::int32_t& n, std::size_t minBytes, const char* what) {
        if (!i32(n, what)) return false;
        if (n < 0) return fail("negative {} {}", what, n);
        // Divides instead of multiplying, so a huge n cannot overflow the test. With 10 bytes left
        // and minBytes 4, a count of 2 passes and 3 fails.
        if (minBytes > 0 && static_cast<std::size_t>(n) > left() / minBytes)
            return fail("{} {} exceeds the {} bytes left", what, n, left());
        return true;
    }
    // Length-prefixed string: 7-bit variable-length byte count (at most 5 bytes, at most 2^31-1).
    bool lps(std::string& s, const char* what) {
        std::uint32_t n = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b;
            if (!u8(b, what)) return false;
            // The fifth byte supplies bits 28 to 30 only. Refusing its upper five bits keeps n
            // below 2^31 and also refuses a continuation flag, so the loop cannot go on to a sixth
            // byte.
            if (i == 4 && (b & 0xf8)) return fail("bad length prefix of {}", what);
            // Low groups come first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            n |= std::uint32_t(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (n > left()) return fail("{} of {} bytes exceeds the {} bytes left", what, n, left());
        s.assign(p_, n);
        p_ += n;
        return true;
    }
    bool primitiveType(PrimitiveType& t, const char* what) {
        std::uint8_t b;
        if (!u8(b, what)) return false;
        if (!validPrimitive(b)) return fail("invalid primitive type {} in {}", b, what);
        t = static_cast<PrimitiveType>(b);
        return true;
    }
    bool primitive(PrimitiveType t, std::uint64_t& bits) {
        if (std::size_t n = fixedSize(t)) return le(bits, n, "primitive value");
        // A decimal arrives as text. It is read only to move the cursor past it, and bits stays 0,
        // so the Graph does not hold its value.
        if (t == PrimitiveType::Decimal) {
            std::string text;
            bits = 0;
            return lps(text, "decimal value");
        }
        // Char: one UTF-8 encoded character.
        std::uint8_t b;
        if (!u8(b, "char value")) return false;
        // The lead byte tells how many continuation bytes follow; 9 marks a byte that cannot start
        // a character, such as 0x80.
        std::size_t more = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : 9;
        if (more == 9) return fail("invalid UTF-8 char");
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three more
        // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 233.
        bits = more == 0 ? b : b & (0x3f >> more);
        for (std::size_t i = 0; i < more; ++i) {
            std::uint8_t c;
            if (!u8(c, "char value")) return false;
            if ((c & 0xc0) != 0x80) return fail("invalid UTF-8 char");
            bits = (bits << 6) | (c & 0x3f);
        }
        return true;
    }

    // ---- records ------------------------------------------------------------------------
    bool stream() {
        std::uint8_t t;
        if (!u8(t, "header")) return false;
        if (t != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return fail("no stream header");
        std::int32_t root, header, major, minor;
        if (!i32(root, "header") || !i32(header, "header") || !i32(major, "header") || !i32(minor, "header"))
            return false;
        if (major != 1 || minor != 0) return fail("unsupported format version {}.{}", major, minor);
        rootId_ = root;
        for (;;) {
            // Kept so that an unexpected record type is reported at its own byte and not at the
            // one after it.
            const char* at = p_;
            if (left() == 0) return fail("missing message end");
            // The result can be ignored because left() was just found to be above 0.
            u8(t, "record type");
            const auto rt = static_cast<RecordType>(t);
            if (rt == RecordType::MessageEnd) break;
            if (rt == RecordType::BinaryLibrary) {
                if (!library()) return false;
                continue;
            }
            // Nulls, references and boxed primitives have a meaning only in a member or element
            // slot, so value() reads them and the top level refuses them.
            if (!isClassRecord(rt) && !isArrayRecord(rt) && rt != RecordType::BinaryObjectString) {
                p_ = at;
                return t > 17 || t == 0 ? fail("unknown record type {}", t) : fail("record type {} outside an object", t);
            }
            std::int32_t id;
            // The id is not used here: a top-level object gets its parent through a member
            // reference elsewhere, and validate() finds those that have none.
            if (!object(rt, 0, id)) return false;
        }
        if (left() != 0) return fail("{} bytes after the message end", left());
        return true;
    }

    bool library() {
        std::int32_t id;
        std::string name;
        if (!i32(id, "library") || !lps(name, "library name")) return false;
        // The id is the key that class records refer to, so a second library with the same id
        // would make those references ambiguous.
        if (!g_.libraries_.emplace(id, std::move(name)).second) return fail("duplicate library id {}", id);
        return true;
    }

    // Starts a new object of `kind` with `id`: rejects a duplicate id before anything else.
    bool newObject(std::int32_t id, Object::Kind kind, std::size_t& index) {
        if (id == 0) return fail("object id 0");
        if (g_.index_.count(id)) return fail("duplicate object id {}", id);
        // Callers keep this index, not a reference, while they read nested objects, because each
        // of those appends to objects_. Registering the id before the contents are read also means
        // that a nested object cannot reuse it.
        index = g_.objects_.size();
        g_.index_.emplace(id, index);
        Object o;
        o.id = id;
        o.kind = kind;
        g_.objects_.push_back(std::move(o));
        return true;
    }

    // An object record whose type byte `t` was just read; its id goes to `id`.
    bool object(RecordType t, int depth, std::int32_t& id) {
        // Top-level objects have depth 0 and value() adds 1 for each inline object, so depth 64 is
        // still accepted and 65 fails.
        if (depth > kMaxDepth) return fail("objects nested deeper than {}", kMaxDepth);
        switch (t) {
            case RecordType::ClassWithId: return classWithId(depth, id);
            // The flags are withTypes and withLibrary. System classes carry no library id, and
            // records without types leave their member slots open to any value.
            case RecordType::SystemClassWithMembers: return classRecord(false, false, depth, id);
            case RecordType::ClassWithMembers: return classRecord(false, true, depth, id);
            case RecordType::SystemClassWithMembersAndTypes: return classRecord(true, false, depth, id);
            case RecordType::ClassWithMembersAndTypes: return classRecord(true, true, depth, id);
            case RecordType::BinaryObjectString: {
                std::string text;
                std::size_t index;
                if (!i32(id, "string") || !lps(text, "string")) return false;
                if (!newObject(id, Object::Kind::String, index)) return false;
                g_.objects_[index].text = std::move(text);
                return true;
            }
            case RecordType::ArraySinglePrimitive: return arraySinglePrimitive(id);
            case RecordType::ArraySingleObject: return arraySingle(Object::Kind::ObjectArray, Slot::Any, depth, id);
            case RecordType::ArraySingleString: return arraySingle(Object::Kind::StringArray, Slot::String, depth, id);
            case RecordType::BinaryArray: return binaryArray(depth, id);
            default: return fail("record type {} is not an object", static_cast<int>(t));
        }
    }

    bool classRecord(bool withTypes, bool withLibrary, int depth, std::int32_t& id) {
        auto info = std::make_shared<ClassInfo>();
        std::int32_t n;
        // Each member name takes at least its one length byte, which lets count() bound n before
        // the vectors are sized.
        if (!i32(id, "class record") || !lps(info->name, "class name") || !count(n, 1, "member count")) return false;
        info->memberNames.resize(static_cast<std::size_t>(n));
        for (auto& name : info->memberNames)
            if (!lps(name, "member name")) return false;
        info->hasTypes = withTypes;
        if (withTypes) {
            // Proves that n type bytes are present, so the u8() calls in the loop below cannot
            // fail.
            if (!need(static_cast<std::size_t>(n), "member types")) return false;
            info->memberTypes.resize(static_cast<std::size_t>(n));
            info->memberPrimitives.assign(static_cast<std::size_t>(n), PrimitiveType::Null);
            for (auto& type : info->memberTypes) {
                std::uint8_t b;
                u8(b, "member type");
                if (b > 7) return fail("invalid member type {}", b);
                type = static_cast<BinaryType>(b);
            }
            // A second pass is needed because the stream lists all type bytes first and only then
            // the extra information, in the same member order. Types without a case have no extra
            // bytes.
            for (std::size_t i = 0; i < info->memberTypes.size(); ++i) {
                std::string name;
                std::int32_t lib;
                switch (info->memberTypes[i]) {
                    case BinaryType::Primitive:
                    case BinaryType::PrimitiveArray:
                        if (!primitiveType(info->memberPrimitives[i], "member type info")) return false;
                        break;
                    case BinaryType::SystemClass:
                        if (!lps(name, "member class name")) return false;
                        break;
                    case BinaryType::Class:
                        if (!lps(name, "member class name") || !i32(lib, "member library id")) return false;
                        // The library may be defined later in the stream, so the id is only noted
                        // here, with the offset just past it, for validate() to check.
                        usedLibraries_.emplace_back(lib, offset());
                        break;
                    default: break;
                }
            }
        }
        if (withLibrary) {
            if (!i32(info->libraryId, "class library id")) return false;
            usedLibraries_.emplace_back(info->libraryId, offset());
        }
        // Must come before classMembers(): an object nested in this one's own members may be a
        // class-with-id record that names this id.
        metadata_[id] = info;  // a later class-with-id record names this id
        return classMembers(std::move(info), depth, id);
    }

    bool classWithId(int depth, std::int32_t& id) {
        std::int32_t metadataId;
        if (!i32(id, "class-with-id record") || !i32(metadataId, "class-with-id record")) return false;
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) return fail("class-with-id names unknown class {}", metadataId);
        std::shared_ptr<const ClassInfo> info = it->second;
        // The layout is shared, not copied. Registering it under the new id as well lets a later
        // record name either object.
        metadata_[id] = info;
        return classMembers(std::move(info), depth, id);
    }

    bool classMembers(std::shared_ptr<const ClassInfo> info, int depth, std::int32_t id) {
        std::size_t index;
        if (!newObject(id, Object::Kind::Class, index)) return false;
        const std::size_t n = info->memberNames.size();
        // Every member value takes at least one byte: check before allocating for them.
        if (!need(n, "member values")) return false;
        std::vector<Value> members(n);
        for (std::size_t i = 0; i < n; ++i) {
            // A declared primitive is stored as a bare value without a record type byte, whereas
            // any other member starts with one. Mixing up the two would shift the rest of the
            // stream.
            if (info->hasTypes && info->memberTypes[i] == BinaryType::Primitive) {
                members[i].kind = Value::Kind::Primitive;
                members[i].primitive = info->memberPrimitives[i];
                if (!primitive(members[i].primitive, members[i].bits)) return false;
            } else {
                const Slot slot = info->hasTypes ? slotFor(info->memberTypes[i]) : Slot::Any;
                // Filled by value() but not used: outside arrays a value covers exactly one
                // member.
                std::uint32_t nulls = 0;
                if (!value(slot, depth, id, false, members[i], nulls)) return false;
            }
        }
        // Looked up only after the loop, because nested objects append to g_.objects_ and could
        // move its elements.
        Object& o = g_.objects_[index];
        o.info = std::move(info);
        o.members = std::move(members);
        return true;
    }

    // One value record in a member or element slot of object `parent`. Null runs are allowed
    // only in arrays (`inArray`), where `nulls` gets their count.
    bool value(Slot slot, int depth, std::int32_t parent, bool inArray, Value& out, std::uint32_t& nulls) {
        std::uint8_t t;
        for (;;) {
            if (!u8(t, "value")) return false;
            if (t != static_cast<std::uint8_t>(RecordType::BinaryLibrary)) break;
            if (!library()) return false;  // a library may precede the object that first uses it
        }
        const auto rt = static_cast<RecordType>(t);
        nulls = 0;
        // Outside an array a run of nulls falls through to the "cannot be a value" failure below,
        // since a member slot can take only one null.
        if (inArray && (rt == RecordType::ObjectNullMultiple || rt == RecordType::ObjectNullMultiple256)) {
            if (rt == RecordType::ObjectNullMultiple256) {
                std::uint8_t c;
                if (!u8(c, "null count")) return false;
                nulls = c;
            } else {
                std::int32_t c;
                if (!i32(c, "null count")) return false;
                if (c < 0) return fail("negative null count {}", c);
                nulls = static_cast<std::uint32_t>(c);
            }
            // recordElements() reads a count of 0 as "a value is present", so an empty run would
            // be stored as an element.
            if (nulls == 0) return fail("empty run of nulls");
            out = {};
            return true;
        }
        if (t > 17 || t == 0) return fail("unknown record type {}", t);
        if (rt == RecordType::MemberPrimitiveTyped) {
            if (slot != Slot::Any) return fail("boxed primitive in a typed slot");
            out.kind = Value::Kind::Primitive;
            return primitiveType(out.primitive, "boxed primitive") && primitive(out.primitive, out.bits);
        }
        if (rt == RecordType::ObjectNull) {
            out = {};
            // A single null counts as a run of one, so recordElements() skips it in the same way
            // as a longer run.
            nulls = 1;
            return true;
        }
        if (!isClassRecord(rt) && !isArrayRecord(rt) && rt != RecordType::BinaryObjectString &&
            rt != RecordType::MemberReference)
            return fail("record type {} cannot be a value", t);
        if (!slotAccepts(slot, rt)) return fail("record type {} does not fit the declared member type", t);
        out.kind = Value::Kind::Object;
        if (rt == RecordType::MemberReference) {
            if (!i32(out.id, "member reference")) return false;
        } else if (!object(rt, depth + 1, out.id)) {
            return false;
        }
        // Inline children and references both end up as edges, so validate() checks one tree
        // whichever form the stream used. For an inline child, object() has already filled out.id.
        edges_.emplace_back(parent, out.id);
        return true;
    }

    bool arraySinglePrimitive(std::int32_t& id) {
        std::int32_t n;
        PrimitiveType type;
        // The element type follows the length, so this first bound assumes one byte per element;
        // primitiveElements() repeats the test with the real size.
        if (!i32(id, "array") || !count(n, 1, "array length") || !primitiveType(type, "array element type"))
            return false;
        std::size_t index;
        if (!newObject(id, Object::Kind::PrimitiveArray, index)) return false;
        return primitiveElements(index, type, static_cast<std::uint32_t>(n));
    }

    // `n` primitive elements of `type` into object `index`; fixed-size ones are kept as bytes.
    bool primitiveElements(std::size_t index, PrimitiveType type, std::uint32_t n) {
        Object& o = g_.objects_[index];
        o.length = n;
        o.elementPrimitive = type;
        if (std::size_t size = fixedSize(type)) {
            // With 10 bytes left and Int32 elements, 10 / 4 allows 2, so a length of 3 fails
            // before anything is copied. It also keeps n * size within the buffer.
            if (n > left() / size) return fail("array of {} elements exceeds the {} bytes left", n, left());
            o.raw.assign(p_, n * size);
            p_ += n * size;
            return true;
        }
        if (n > left()) return fail("array of {} elements exceeds the {} bytes left", n, left());
        // Char and Decimal elements are checked and passed over; only the length and the element
        // type stay in the object.
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint64_t bits;
            if (!primitive(type, bits)) return false;
        }
        return true;
    }

    bool arraySingle(Object::Kind kind, Slot slot, int depth, std::int32_t& id) {
        std::int32_t n;
        if (!i32(id, "array") || !i32(n, "array length")) return false;
        // The length is not compared with the bytes left, because a five-byte null run can cover a
        // very large number of elements. Nothing is allocated from it either.
        if (n < 0) return fail("negative array length {}", n);
        std::size_t index;
        if (!newObject(id, kind, index)) return false;
        g_.objects_[index].length = static_cast<std::uint32_t>(n);
        return recordElements(index, slot, depth, id, static_cast<std::uint32_t>(n));
    }

    // `n` element records; runs of nulls cover many elements, so only non-null ones are stored
    // (each of those took at least one byte).
    bool recordElements(std::size_t index, Slot slot, int depth, std::int32_t id, std::uint32_t n) {
        std::vector<std::pair<std::uint32_t, Value>> elements;
        // i is the position in the array, not in `elements`. For n = 5, a string, a run of 3 nulls
        // and a string move i through 1, 4 and 5 and store positions 0 and 4.
        for (std::uint32_t i = 0; i < n;) {
            Value v;
            std::uint32_t nulls;
            if (!value(slot, depth, id, true, v, nulls)) return false;
            // i is below n here, so n - i cannot wrap, whereas i + nulls could.
            if (nulls > n - i) return fail("{} nulls overrun the array's {} elements", nulls, n);
            if (nulls) {
                i += nulls;
                continue;
            }
            elements.emplace_back(i, v);
            ++i;
        }
        g_.objects_[index].elements = std::move(elements);
        return true;
    }

    bool binaryArray(int depth, std::int32_t& id) {
        std::uint8_t shape, type;
        std::int32_t rank;
        // Each dimension has a four-byte length, so count() bounds the rank before `lengths` is
        // allocated.
        if (!i32(id, "array") || !u8(shape, "array shape") || !count(rank, 4, "array rank")) return false;
        if (shape > 5) return fail("invalid array shape {}", shape);
        const auto arrayType = static_cast<BinaryArrayType>(shape);
        const bool offsets = arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset ||
                             arrayType == BinaryArrayType::RectangularOffset;
        const bool rectangular = arrayType == BinaryArrayType::Rectangular || arrayType == BinaryArrayType::RectangularOffset;
        if (rank < 1 || (!rectangular && rank != 1)) return fail("invalid rank {} for array shape {}", rank, shape);
        std::vector<std::int32_t> lengths(static_cast<std::size_t>(rank));
        std::uint64_t total = 1;
        for (auto& len : lengths) {
            if (!i32(len, "array lengths")) return false;
            if (len < 0) return fail("negative array length {}", len);
            // Checked after each factor: both operands stay below 2^31, so the product fits in 64
            // bits. Lengths 65536 and 65536 give 2^32 and fail; a zero length makes the total 0.
            total *= static_cast<std::uint64_t>(len);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return fail("array of more than 2^31-1 elements");
        }
        if (offsets) {
            if (!need(4 * static_cast<std::size_t>(rank), "array lower bounds")) return false;
            for (std::int32_t i = 0; i < rank; ++i) {
                std::int32_t lower;
                // Lower bounds are read only to move past them and are not kept in the object.
                // need() has already shown that they are all present.
                i32(lower, "array lower bounds");
            }
        }
        if (!u8(type, "array element type")) return false;
        if (type > 7) return fail("invalid array element type {}", type);
        const auto elementType = static_cast<BinaryType>(type);
        PrimitiveType primitive = PrimitiveType::Null;
        std::string name;
        std::int32_t lib;
        switch (elementType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!primitiveType(primitive, "array element type info")) return false;
                break;
            case BinaryType::SystemClass:
                if (!lps(name, "array element class")) return false;
                break;
            case BinaryType::Class:
                if (!lps(name, "array element class") || !i32(lib, "array element library")) return false;
                usedLibraries_.emplace_back(lib, offset());
                break;
            default: break;
        }
        std::size_t index;
        if (!newObject(id, Object::Kind::BinaryArray, index)) return false;
        Object& o = g_.objects_[index];
        o.arrayType = arrayType;
        o.lengths = std::move(lengths);
        o.elementType = elementType;
        // Primitive elements lie in the stream as bare values and go to `raw`, with the length set
        // by primitiveElements(). Other element types are full records.
        if (elementType == BinaryType::Primitive)
            return primitiveElements(index, primitive, static_cast<std::uint32_t>(total));
        o.length = static_cast<std::uint32_t>(total);
        // For an array of primitive arrays this is the item type of the inner arrays; for the
        // other element types it stays Null.
        o.elementPrimitive = primitive;
        return recordElements(index, slotFor(elementType), depth, id, static_cast<std::uint32_t>(total));
    }

    // ---- whole-graph checks -------------------------------------------------------------
    bool validate() {
        // Replaces the "byte N" prefix of fail(), since the cursor is at the end by now and would
        // say nothing about the place.
        auto fault = [&](std::string why) {
            error_ = std::move(why);
            return false;
        };
        for (const auto& [lib, at] : usedLibraries_)
            if (!g_.libraries_.count(lib)) return fault(fmt::format("byte {}: unknown library id {}", at, lib));
        auto root = g_.index_.find(rootId_);
        if (root == g_.index_.end()) return fault(fmt::format("root object {} is missing", rootId_));
        g_.rootIndex_ = root->second;
        // The objects must form one tree under the root: every reference resolves, nothing is
        // referenced twice or points back at the root, and nothing is left unreachable.
        std::vector<int> parents(g_.objects_.size(), 0);
        std::vector<std::vector<std::size_t>> children(g_.objects_.size());
        for (const auto& [parent, child] : edges_) {
            auto c = g_.index_.find(child);
            if (c == g_.index_.end()) return fault(fmt::format("reference to missing object {}", child));
            // Tested before the parent count, because a single reference to the root already
            // closes a cycle.
            if (c->second == g_.rootIndex_) return fault(fmt::format("the root object {} is referenced", child));
            if (++parents[c->second] > 1) return fault(fmt::format("object {} is referenced more than once", child));
            // at() cannot miss: an edge is recorded while its parent's values are read, and
            // newObject() has registered the parent by then.
            children[g_.index_.at(parent)].push_back(c->second);
        }
        // With one parent at most and no edge into the root, no object is pushed twice, so the
        // walk ends. If objects 2 and 3 refer only to each other beside root 1, seen is 1 of 3 and
        // two are reported as unreachable.
        std::vector<std::size_t> todo{g_.rootIndex_};
        std::size_t seen = 0;
        while (!todo.empty()) {
            const std::size_t i = todo.back();
            todo.pop_back();
            ++seen;
            for (std::size_t c : children[i]) todo.push_back(c);
        }
        if (seen != g_.objects_.size())
            return fault(fmt::format("{} objects are not reachable from the root", g_.objects_.size() - seen));
        return true;
    }

    // The cursor, which stays between begin_ and end_.
    const char* p_;
    const char* begin_;
    const char* end_;
    std::string error_;
    Graph g_;
    std::int32_t rootId_ = 0;
    // Class layouts by the id of the object that introduced or reused them, shared with the
    // decoded objects.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<std::pair<std::int32_t, std::int32_t>> edges_;          // parent id, child id
    std::vector<std::pair<std::int32_t, std::size_t>> usedLibraries_;   // library id, byte offset
};

// The pointer leads into this Graph and is valid only as long as the Graph is; an unknown id gives
// nullptr.
const Object* Graph::find(std::int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &objects_[it->second];
}

const Value* Graph::member(const Object& object, std::string_view name) const {
    if (object.kind != Object::Kind::Class || !object.info) return nullptr;
    const auto& names = object.info->memberNames;
    // classMembers() builds `members` with one entry per name, so the same position serves both.
    // If a name occurs twice, the first one wins.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return &object.members[i];
    return nullptr;
}

// Returns a view into the Graph's own string, or an empty view for an unknown id.
std::string_view Graph::libraryName(std::int32_t id) const {
    auto it = libraries_.find(id);
    return it == libraries_.end() ? std::string_view() : std::string_view(it->second);
}

std::optional<Graph> decode(std::string_view bytes, std::string* why) { return Decoder(bytes).run(why); }

std::optional<std::vector<std::int32_t>> int32Array(const Graph& graph, const Value& value) {
    // A null member reads as an empty array, while a value of the wrong kind gives nullopt, so
    // callers can tell the two apart.
    if (value.kind == Value::Kind::Null) return std::vector<std::int32_t>{};
    if (value.kind != Value::Kind::Object) return std::nullopt;
    const Object* o = graph.find(value.id);
    if (!o || o->elementPrimitive != PrimitiveType::Int32) return std::nullopt;
    // The elementType test matters because an array of Int32 arrays also has elementPrimitive
    // Int32, but keeps its elements as records and has nothing in `raw`.
    const bool single = o->kind == Object::Kind::PrimitiveArray ||
                        (o->kind == Object::Kind::BinaryArray && o->arrayType == BinaryArrayType::Single &&
                         o->elementType == BinaryType::Primitive);
    if (!single) return std::nullopt;
    std::vector<std::int32_t> out(o->length);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t u = 0;
        // Stays inside `raw`, which primitiveElements() filled with exactly four bytes per
        // element. Bytes 03 00 00 00 give 3.
        for (std::size_t b = 0; b < 4; ++b) u |= std::uint32_t(static_cast<std::uint8_t>(o->raw[4 * i + b])) << (8 * b);
        out[i] = static_cast<std::int32_t>(u);
    }
    return out;
}

Int32RecordRead readInt32ArrayRecord(std::string_view bytes, std::string_view className, std::string_view member) {
    Int32RecordRead r;
    auto graph = decode(bytes, &r.detail);
    // The status keeps its initial value and detail holds the decoder's message.
    if (!graph) return r;
    const Object& root = graph->root();
    // The kind is tested first because only class objects have `info`. The name must match
    // exactly, including an outer class part such as "DataPersistance+".
    if (root.kind != Object::Kind::Class || root.info->name != className) {
        r.status = Int32RecordRead::Status::OtherClass;
        r.detail = root.kind == Object::Kind::Class ? root.info->name : std::string("(not a class object)");
        return r;
    }
    const Value* v = graph->member(root, member);
    // A missing member, like one of the wrong type below, leaves the status as it was and is told
    // apart only by the detail text.
    if (!v) {
        r.detail = fmt::format("{} has no member \"{}\"", className, member);
        return r;
    }
    auto values = int32Array(*graph, *v);
    if (!values) {
        r.detail = fmt::format("member \"{}\" of {} is not an Int32 array", member, className);
        return r;
    }
    r.status = Int32RecordRead::Status::Ok;
    r.values = std::move(*values);
    r.detail.clear();
    return r;
}

}  // namespace nrbf
