/*
 * Converts between Object trees and property-list bytes. Writing builds a libplist tree with
 * toPlist and lets the library print it as XML or binary; reading goes to the program's own
 * readers, chosen by the first bytes. Failures come back as an empty optional or false, and a tree
 * is written whole or not at all. isPropertyListObject repeats toPlist's conditions without
 * building anything, so the two must change together.
 */
#include "system/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

#include "system/foundation/AtomicFile.h"
#include "system/foundation/PropertyListReader.h"

namespace fnd {

namespace {

// Freeing a node frees its children too, so a PlistPtr may own only a root or a node not yet
// attached to a parent.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// The library keeps a date as whole seconds in 32 bits.
bool storableDate(double seconds) {
    // The bound is even on both sides, which leaves room for the rounding down in toPlist:
    // -2147483646.5 becomes -2147483647 and still fits. Infinity and NaN are refused.
    return std::isfinite(seconds) && std::fabs(seconds) <= std::numeric_limits<int32_t>::max();
}

// Builds the library's tree; null when something cannot be stored.
PlistPtr toPlist(const Object& object) {
    switch (object.type()) {
        case Object::Type::Null:
            return nullptr;
        case Object::Type::Boolean:
            return PlistPtr(plist_new_bool(object.boolValue() ? 1 : 0));
        case Object::Type::Integer:
            return PlistPtr(plist_new_uint(static_cast<uint64_t>(object.longLongValue())));
        case Object::Type::Real:
            return PlistPtr(plist_new_real(object.doubleValue()));
        case Object::Type::String:
            if (!isValidUTF8(object.stringValue())) return nullptr;
            return PlistPtr(plist_new_string(object.stringValue().c_str()));
        case Object::Type::Data: {
            const auto& bytes = object.dataValue();
            return PlistPtr(
                plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        case Object::Type::Date: {
            const double value = object.dateValue();
            if (!storableDate(value)) return nullptr;
            // Floor rather than truncation keeps the fraction from going negative: -1.25 splits
            // into -2 seconds and 750000 microseconds.
            const double whole = std::floor(value);
            return PlistPtr(plist_new_date(static_cast<int32_t>(whole),
                                           static_cast<int32_t>((value - whole) * 1e6)));
        }
        case Object::Type::Array: {
            PlistPtr array(plist_new_array());
            for (const Object& item : object.arrayValue()) {
                PlistPtr child = toPlist(item);
                // One bad item fails the whole tree; the array built so far is freed with the
                // items already in it.
                if (!child) return nullptr;
                // The parent takes the child over, so it must be released here or it would be
                // freed twice.
                plist_array_append_item(array.get(), child.release());
            }
            return array;
        }
        case Object::Type::Dictionary: {
            PlistPtr dictionary(plist_new_dict());
            for (const auto& [key, value] : object.dictionaryValue()) {
                // Keys obey the same rule as string values.
                if (!isValidUTF8(key)) return nullptr;
                PlistPtr child = toPlist(value);
                if (!child) return nullptr;
                plist_dict_set_item(dictionary.get(), key.c_str(), child.release());
            }
            return dictionary;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Object> propertyListFromData(const void* bytes, size_t size) {
    if (bytes == nullptr || size == 0) return std::nullopt;
    const auto* first = static_cast<const unsigned char*>(bytes);
    // The library's own readers assert on some damaged input (a key holding
    // U+0000) and recurse without a bound, so reading is done here.
    if (size >= 8 && std::memcmp(first, "bplist00", 8) == 0) {
        // The size test before this keeps memcmp within the buffer. Whatever lacks the binary
        // signature is tried as XML.
        return plist::readBinary(first, size);
    }
    return plist::readXml(static_cast<const char*>(bytes), size);
}

std::optional<Object> propertyListFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The whole file is held in memory; an empty one yields size 0 and so no object.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return propertyListFromData(bytes.data(), bytes.size());
}

std::optional<std::string> xmlPropertyListData(const Object& object) {
    PlistPtr root = toPlist(object);
    if (!root) return std::nullopt;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (xml == nullptr) return std::nullopt;
    // The buffer belongs to the library, so it is copied and then given back through the library's
    // own function.
    std::string result(xml, length);
    plist_to_xml_free(xml);
    return result;
}

std::optional<std::string> binaryPropertyListData(const Object& object) {
    PlistPtr root = toPlist(object);
    if (!root) return std::nullopt;
    char* binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &binary, &length);
    if (binary == nullptr) return std::nullopt;
    // Binary output may contain zero bytes, so the length has to be passed along.
    std::string result(binary, length);
    plist_to_bin_free(binary);
    return result;
}

bool writePropertyListToFile(const Object& object, const std::string& path) {
    // Conversion comes first, so an object that cannot be stored never touches the file at the
    // path.
    const auto xml = xmlPropertyListData(object);
    return xml && writeFileAtomically(path, xml->data(), xml->size());
}

bool isPropertyListObject(const Object& object) {
    switch (object.type()) {
        case Object::Type::Null:
            return false;
        case Object::Type::String:
            return isValidUTF8(object.stringValue());
        case Object::Type::Date:
            return storableDate(object.dateValue());
        case Object::Type::Array:
            for (const Object& item : object.arrayValue()) {
                if (!isPropertyListObject(item)) return false;
            }
            return true;
        case Object::Type::Dictionary:
            for (const auto& [key, value] : object.dictionaryValue()) {
                if (!isValidUTF8(key) || !isPropertyListObject(value)) return false;
            }
            return true;
        default:
            // Booleans, integers, reals and data have no value that toPlist turns down.
            return true;
    }
}

// Decodes each sequence and checks the resulting code point, not just the bit patterns. The bytes
// E2 82 AC start as 2, become 0x82 and end as 0x20AC, which is above the three-byte minimum 0x800.
// Empty text is valid, and so is a zero byte.
bool isValidUTF8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        int extra = 0;
        uint32_t code = 0;
        uint32_t minimum = 0;
        if (lead < 0x80) {
            ++p;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte in the lead position, or a byte from 0xF8 up, starts no
            // sequence.
            return false;
        }
        // The remaining count includes the lead byte, so extra + 1 bytes are needed: with two left
        // and extra = 2 the text is cut short. This also keeps p[i] in bounds.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // The minimum refuses overlong forms: C0 AF decodes to 0x2F, below 0x80. Surrogates and
        // values past the Unicode range fail here as well, such as F4 90 80 80, which gives
        // 0x110000.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

}  // namespace fnd
