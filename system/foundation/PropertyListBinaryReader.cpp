/*
 * Turns the bytes of a binary property list into a tree of objects. A Reader serves one call:
 * read() checks the header and trailer and sets the table fields, then object() and container()
 * call each other from the top object down, following references through the offset table. They
 * share expanded_, which stops cycles, and copied_, which limits the text and data taken out in
 * total. The first failure prints a line and travels up as nullopt, so no partial tree is
 * returned.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "system/foundation/PropertyListReader.h"

namespace fnd::plist {

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;

void refuse(const char* why) {
    std::fprintf(stderr, "foundation: binary property list refused: %s\n", why);
}

// Widths up to 8 fit the result; the bytes 01 2C give 1 * 256 + 44 = 300.
uint64_t readBigEndian(const unsigned char* p, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value = (value << 8) | p[i];
    return value;
}

// The caller must keep surrogates out. U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29
// give C3 A9.
void appendUTF8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Walks the object table from the top object down. Every offset, count and
// length is checked against the bytes before anything is allocated for it.
class Reader {
public:
    Reader(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}

    std::optional<Object> read() {
        // The size test comes first because it keeps memcmp and the trailer reads inside the
        // buffer.
        if (size_ < kHeaderSize + kTrailerSize + 1 || std::memcmp(bytes_, "bplist00", 8) != 0) {
            refuse("no header or trailer");
            return std::nullopt;
        }
        const unsigned char* trailer = bytes_ + size_ - kTrailerSize;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        const uint64_t objectCount = readBigEndian(trailer + 8, 8);
        const uint64_t top = readBigEndian(trailer + 16, 8);
        tableOffset_ = readBigEndian(trailer + 24, 8);
        objectsEnd_ = size_ - kTrailerSize;
        // Sizes up to 8 fit readBigEndian's result, and a size of 0 would make the next check
        // divide by zero.
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) {
            refuse("bad offset or reference size");
            return std::nullopt;
        }
        // Dividing the room by the entry size cannot overflow, as multiplying a huge count could.
        // With the table at 100, the trailer at 120 and 2-byte offsets, up to 10 objects fit.
        // offsetOf relies on this check to read the entry of an index below the count.
        if (tableOffset_ < kHeaderSize || tableOffset_ >= objectsEnd_ || objectCount == 0 ||
            objectCount > (objectsEnd_ - tableOffset_) / offsetSize_ || top >= objectCount) {
            refuse("the offset table does not fit");
            return std::nullopt;
        }
        objectCount_ = objectCount;
        expanded_.assign(objectCount, false);
        return object(top, 0);
    }

private:
    std::optional<uint64_t> offsetOf(uint64_t index) const {
        // The index must be below objectCount_; read() checks the top one and container() each
        // reference.
        const uint64_t offset =
            readBigEndian(bytes_ + tableOffset_ + index * offsetSize_, offsetSize_);
        if (offset < kHeaderSize || offset >= tableOffset_) return std::nullopt;
        return offset;
    }

    // The count in a marker's low nibble, or the integer object after it.
    bool count(uint64_t& at, unsigned nibble, uint64_t& result) const {
        // Nibbles 0 to 14 are the count itself. After a 15 the bytes 11 01 2C mean an integer of
        // width 2, so the count is 300, and at ends on the first byte of the content.
        if (nibble != 0xF) {
            result = nibble;
            return true;
        }
        if (at >= tableOffset_) return false;
        const unsigned char marker = bytes_[at++];
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return false;
        const size_t width = size_t{1} << (marker & 0x0F);
        if (tableOffset_ - at < width) return false;
        result = readBigEndian(bytes_ + at, width);
        at += width;
        return true;
    }

    // True when count items of unit bytes lie between at and the offset table. at must not be past
    // tableOffset_, or the subtraction would wrap.
    bool fits(uint64_t at, uint64_t count, uint64_t unit) const {
        return count <= (tableOffset_ - at) / unit;
    }

    // copied_ never exceeds kMaxTotalBytes, so the subtraction cannot wrap; a refused amount is
    // not added.
    bool spend(uint64_t byteCount) {
        if (byteCount > kMaxTotalBytes - copied_) return false;
        copied_ += byteCount;
        return true;
    }

    // depth is the number of containers around this object. A case that breaks out of the switch
    // ends at the shared refusal at the bottom, while container() reports its own.
    std::optional<Object> object(uint64_t index, int depth) {
        const auto start = offsetOf(index);
        if (!start) {
            refuse("an object offset is outside the object table");
            return std::nullopt;
        }
        uint64_t at = *start;
        const unsigned char marker = bytes_[at++];
        const unsigned nibble = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return Object::boolean(marker == 0x09);
                if (marker == 0x00) return Object();
                break;
            case 0x1: {
                if (nibble > 4) break;
                const size_t width = size_t{1} << nibble;
                if (tableOffset_ - at < width) break;
                // A 16-byte integer keeps its low 64 bits.
                const size_t skip = width > 8 ? width - 8 : 0;
                // Shorter integers are zero-extended, so the single byte FF reads as 255; a
                // negative value needs the full 64 bits.
                return Object::integer(
                    static_cast<int64_t>(readBigEndian(bytes_ + at + skip, width - skip)));
            }
            case 0x2:
            case 0x3: {
                // Reals of 4 or 8 bytes; a date is always an 8-byte real.
                const bool date = (marker >> 4) == 0x3;
                if (date ? nibble != 3 : (nibble != 2 && nibble != 3)) break;
                const size_t width = size_t{1} << nibble;
                if (tableOffset_ - at < width) break;
                const uint64_t raw = readBigEndian(bytes_ + at, width);
                double value;
                if (width == 4) {
                    float single;
                    const auto bits = static_cast<uint32_t>(raw);
                    // The bits are copied, not converted: 0x3FC00000 becomes 1.5, which then
                    // widens exactly.
                    std::memcpy(&single, &bits, sizeof single);
                    value = single;
                } else {
                    std::memcpy(&value, &raw, sizeof value);
                }
                return date ? Object::date(value) : Object::real(value);
            }
            case 0x4: {
                uint64_t length = 0;
                // The order matters: count moves at to the content, fits proves the bytes are
                // there, and spend charges them before the copy is made.
                if (!count(at, nibble, length) || !fits(at, length, 1) || !spend(length)) break;
                const unsigned char* first = bytes_ + at;
                return Object::data(Object::Bytes(first, first + length));
            }
            case 0x5: {
                uint64_t length = 0;
                // A Latin-1 byte takes at most two bytes in UTF-8, so twice the length is charged.
                if (!count(at, nibble, length) || !fits(at, length, 1) || !spend(length * 2)) {
                    break;
                }
                // Single-byte strings are Latin-1; keep the text valid UTF-8.
                std::string text;
                text.reserve(length);
                for (uint64_t i = 0; i < length; ++i) appendUTF8(text, bytes_[at + i]);
                return Object::string(std::move(text));
            }
            case 0x6: {
                uint64_t units = 0;
                // One unit makes at most three bytes of UTF-8; a surrogate pair makes four from
                // two units.
                if (!count(at, nibble, units) || !fits(at, units, 2) || !spend(units * 3)) break;
                return Object::string(utf16(bytes_ + at, units));
            }
            case 0x8:
                // A keyed-archiver UID: no value of ours holds it.
                if (tableOffset_ - at < size_t{nibble} + 1) break;
                return Object();
            case 0xA:
            case 0xC:
            case 0xD:
                return container(index, marker, at, depth);
            default:
                break;
        }
        refuse("an object is damaged or of an unknown kind");
        return std::nullopt;
    }

    std::optional<Object> container(uint64_t index, unsigned char marker, uint64_t at, int depth) {
        if (depth >= kMaxDepth) {
            refuse("containers are nested too deeply");
            return std::nullopt;
        }
        // Writers never share a container, so a second visit is a cycle or a
        // file built to multiply itself.
        if (expanded_[index]) {
            refuse("a container is referenced twice");
            return std::nullopt;
        }
        // Set before the children are read, so a container that reaches itself is caught on the
        // way down. The flag is never cleared. Strings and numbers do not set it and may be
        // shared.
        expanded_[index] = true;
        const bool dictionary = (marker >> 4) == 0xD;
        uint64_t entries = 0;
        if (!count(at, marker & 0x0F, entries) ||
            !fits(at, entries, dictionary ? 2 * uint64_t{refSize_} : refSize_)) {
            refuse("a container is longer than the file");
            return std::nullopt;
        }
        const auto ref = [&](uint64_t i) -> std::optional<uint64_t> {
            const uint64_t target = readBigEndian(bytes_ + at + i * refSize_, refSize_);
            if (target >= objectCount_) return std::nullopt;
            return target;
        };
        if (!dictionary) {
            Object::ArrayType items;
            items.reserve(entries);
            for (uint64_t i = 0; i < entries; ++i) {
                const auto target = ref(i);
                if (!target) {
                    refuse("a reference is outside the object table");
                    return std::nullopt;
                }
                auto item = object(*target, depth + 1);
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return Object::array(std::move(items));
        }
        Object::DictionaryType map;
        // The key references come first, then the value references: with 3 entries, entry 1 has
        // its key in slot 1 and its value in slot 4.
        for (uint64_t i = 0; i < entries; ++i) {
            const auto keyRef = ref(i);
            const auto valueRef = ref(entries + i);
            if (!keyRef || !valueRef) {
                refuse("a reference is outside the object table");
                return std::nullopt;
            }
            auto key = object(*keyRef, depth + 1);
            if (!key) return std::nullopt;
            if (key->type() != Object::Type::String) {
                refuse("a dictionary key is not a string");
                return std::nullopt;
            }
            auto value = object(*valueRef, depth + 1);
            if (!value) return std::nullopt;
            // When a key occurs twice, the later entry wins.
            map.insert_or_assign(key->stringValue(), std::move(*value));
        }
        return Object::dictionary(std::move(map));
    }

    // Big-endian UTF-16; a lone surrogate becomes U+FFFD.
    static std::string utf16(const unsigned char* p, uint64_t units) {
        std::string text;
        text.reserve(units);
        for (uint64_t i = 0; i < units; ++i) {
            uint32_t code = readBigEndian(p + 2 * i, 2);
            // A high surrogate joins the next unit only if that is a low one: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The bound on i keeps the look ahead inside
            // the string.
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units) {
                const uint32_t low = readBigEndian(p + 2 * (i + 1), 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
            appendUTF8(text, code);
        }
        return text;
    }

    // Borrowed from the caller, who must keep the buffer alive until read() returns.
    const unsigned char* bytes_;
    size_t size_;
    size_t offsetSize_ = 0;
    size_t refSize_ = 0;
    uint64_t objectCount_ = 0;
    // Start of the offset table, and so the end of the bytes an object may use.
    uint64_t tableOffset_ = 0;
    uint64_t objectsEnd_ = 0;
    uint64_t copied_ = 0;
    std::vector<bool> expanded_;
};

}  // namespace

std::optional<Object> readBinary(const unsigned char* bytes, size_t size) {
    return Reader(bytes, size).read();
}

}  // namespace fnd::plist
