#pragma once
// Little binary writer and reader for the game's own compact files: unsigned LEB128 varints,
// zig-zag signed varints, raw little-endian words and length-prefixed strings. The reader never
// reads past its input: after the first failure every read returns 0 / empty and ok() is false.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/float_bits.h"

namespace sky {

/// The float of those bits (floatBits' inverse).
inline float bitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}
inline std::uint64_t doubleBits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}
inline double bitsDouble(std::uint64_t u) {
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

class ByteWriter {
public:
    std::string bytes;

    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    void svarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float f) { u32(floatBits(f)); }
    void str(std::string_view s) {
        varint(s.size());
        bytes.append(s);
    }
};

class ByteReader {
public:
    explicit ByteReader(std::string_view in) : in_(in) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == in_.size(); }
    std::size_t left() const { return in_.size() - pos_; }
    /// Marks the input bad (a value out of its range); later reads return 0.
    void fail() { ok_ = false; }

    std::uint8_t u8() {
        if (!ok_ || pos_ >= in_.size()) return fail(), 0;
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            if (!ok_) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail(), 0;  // more than ten bytes
    }
    std::int64_t svarint() {
        const std::uint64_t u = varint();
        return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
    }
    /// A varint that must be at most `most`.
    std::uint64_t count(std::uint64_t most) {
        const std::uint64_t n = varint();
        if (n > most) return fail(), 0;
        return n;
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return ok_ ? v : 0;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
        return ok_ ? v : 0;
    }
    float f32() { return bitsFloat(u32()); }
    /// A string of at most `most` bytes.
    std::string str(std::size_t most) {
        const std::uint64_t n = count(most);
        if (!ok_ || n > left()) return fail(), std::string();
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace sky
