/*
 * Turns an XML property list into a tree of objects. readXml first rewrites blank strings and
 * keys, lets tinyxml2 build the document, and hands the value inside the plist element, or a bare
 * root, to Reader::value. That picks a conversion by element name and recurses through array and
 * dictionary, with one byte total kept in copied_. The parse functions return nullopt without a
 * message, and value then reports the refusal. One failed element refuses the whole document.
 */
#include <tinyxml2.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "system/foundation/PropertyListReader.h"

namespace fnd::plist {

namespace {

void refuse(const char* why, const char* detail = "") {
    std::fprintf(stderr, "foundation: XML property list refused: %s%s\n", why, detail);
}

// All the element's text, entities already replaced by the XML parser.
std::string textOf(const tinyxml2::XMLElement& element) {
    std::string text;
    // An element's text can lie in several nodes, for instance when a comment splits it; children
    // of other kinds are skipped.
    for (const tinyxml2::XMLNode* child = element.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (const tinyxml2::XMLText* part = child->ToText()) text += part->Value();
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Decimal or 0x-hexadecimal, with an optional sign. Values past the 64-bit
// range are refused; positive values above INT64_MAX keep their bits.
std::optional<int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    // An empty element counts as zero; parseReal does the same.
    if (text.empty()) return 0;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The size test keeps a bare 0x out of this branch; read as decimal, it stops at the x and is
    // refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // from_chars stops at the first character that is no digit, so the end test refuses trailing
    // text as in 12abc. For an unsigned type it takes no minus sign, which refuses a second sign.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) {
        // A magnitude of exactly 2^63 is allowed because its negation is INT64_MIN; the unsigned
        // subtraction wraps to just those bits.
        if (magnitude > uint64_t{1} << 63) return std::nullopt;
        return static_cast<int64_t>(0 - magnitude);
    }
    return static_cast<int64_t>(magnitude);
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 0.0;
    // from_chars reads a minus sign itself but does not accept a plus.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range still gives the nearest representable value.
    if ((error != std::errc() && error != std::errc::result_out_of_range) ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SSZ" as seconds since 2001-01-01 00:00:00 UTC.
std::optional<double> parseDate(std::string_view text) {
    text = trimmed(text);
    int field[6] = {};
    const char separators[] = "--T::Z";
    size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t digits = i == 0 ? 4 : 2;
        // The extra 1 is the separator, so text[at] below stays in range even after the seconds,
        // where it must be the Z.
        if (text.size() < at + digits + 1) return std::nullopt;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + at + digits, field[i]);
        if (error != std::errc() || end != text.data() + at + digits) return std::nullopt;
        at += digits;
        if (text[at] != separators[i]) return std::nullopt;
        ++at;
    }
    if (at != text.size()) return std::nullopt;
    // Days from the civil date (proleptic Gregorian calendar).
    const int year = field[1] <= 2 ? field[0] - 1 : field[0];
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int month = field[1];
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + field[2] - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysSince1970 = int64_t{era} * 146097 + dayOfEra - 719468;
    constexpr int64_t kDays1970To2001 = 11323;
    return static_cast<double>((daysSince1970 - kDays1970To2001) * 86400 + field[3] * 3600 +
                               field[4] * 60 + field[5]);
}

// Base64 with any whitespace; decoding ends at the first '='.
std::optional<Object::Bytes> parseData(std::string_view text) {
    Object::Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+') {
            value = 62;
        } else if (c == '/') {
            value = 63;
        } else if (c == '=') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        } else {
            return std::nullopt;
        }
        // held counts the low bits not yet written out. For TWFu, T (19) and W (22) make bits 19 *
        // 64 + 22 = 1238 and held 12, so 1238 >> 4 = 77, the letter M, goes out and 4 bits stay.
        // Bits already written are cut off by the cast to uint8_t.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    // Fewer than 8 bits left over are dropped, so TQ== gives the single byte 77.
    return bytes;
}

// The XML parser drops text made only of whitespace, which a string or a
// key may well be (" " is a fine separator). Such text is written as
// character references first, which the parser keeps.
std::string protectBlankText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find('<', at);
        if (open == std::string_view::npos) open = text.size();
        out.append(text.substr(at, open - at));
        if (open == text.size()) break;
        const size_t close = text.find('>', open);
        if (close == std::string_view::npos) {
            out.append(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open, close - open + 1);
        out.append(tag);
        at = close + 1;
        // Only tags spelled exactly like this, without attributes, have their text examined.
        if (tag != "<string>" && tag != "<key>") continue;
        const size_t end = text.find('<', at);
        if (end == std::string_view::npos || end == at) continue;
        const std::string_view inside = text.substr(at, end - at);
        // at has not moved past this text, so the next pass copies it unchanged.
        if (inside.find_first_not_of(" \t\r\n") != std::string_view::npos) continue;
        // A single space becomes &#32; and a tab &#9; in the output.
        for (const char c : inside) out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        at = end;
    }
    return out;
}

class Reader {
public:
    // depth is the number of containers around the element; array and dictionary pass it on raised
    // by one.
    std::optional<Object> value(const tinyxml2::XMLElement& element, int depth) {
        const std::string_view name = element.Name();
        if (name == "dict") return dictionary(element, depth);
        if (name == "array") return array(element, depth);
        if (name == "string") return text(textOf(element));
        if (name == "true" || name == "false") return Object::boolean(name == "true");
        if (name == "integer") {
            if (const auto number = parseInteger(textOf(element))) return Object::integer(*number);
            refuse("not an integer: ", textOf(element).c_str());
            return std::nullopt;
        }
        if (name == "real") {
            if (const auto number = parseReal(textOf(element))) return Object::real(*number);
            refuse("not a real: ", textOf(element).c_str());
            return std::nullopt;
        }
        if (name == "date") {
            if (const auto seconds = parseDate(textOf(element))) return Object::date(*seconds);
            refuse("not a date: ", textOf(element).c_str());
            return std::nullopt;
        }
        if (name == "data") {
            const std::string encoded = textOf(element);
            // The encoded length is charged before decoding, and the decoded bytes are never more
            // than that.
            if (!spend(encoded.size())) return std::nullopt;
            if (auto bytes = parseData(encoded)) return Object::data(std::move(*bytes));
            refuse("data is not base64");
            return std::nullopt;
        }
        refuse("unknown element <", (std::string(name) + ">").c_str());
        return std::nullopt;
    }

private:
    bool enter(int depth) {
        if (depth < kMaxDepth) return true;
        refuse("containers are nested too deeply");
        return false;
    }

    bool spend(size_t byteCount) {
        // copied_ never exceeds kMaxTotalBytes, so the subtraction cannot wrap.
        if (byteCount > kMaxTotalBytes - copied_) {
            refuse("too much text");
            return false;
        }
        copied_ += byteCount;
        return true;
    }

    std::optional<Object> text(std::string value) {
        if (!spend(value.size())) return std::nullopt;
        return Object::string(std::move(value));
    }

    std::optional<Object> array(const tinyxml2::XMLElement& element, int depth) {
        if (!enter(depth)) return std::nullopt;
        Object::ArrayType items;
        for (const auto* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            auto item = value(*child, depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Object::array(std::move(items));
    }

    std::optional<Object> dictionary(const tinyxml2::XMLElement& element, int depth) {
        if (!enter(depth)) return std::nullopt;
        Object::DictionaryType entries;
        // Child elements are taken in pairs, a key and its next sibling. A last key without a
        // value leaves item null, so that must be tested before item is converted.
        for (const auto* key = element.FirstChildElement(); key != nullptr;) {
            const auto* item = key->NextSiblingElement();
            if (std::strcmp(key->Name(), "key") != 0 || item == nullptr) {
                refuse("a dictionary entry is not a <key> and a value");
                return std::nullopt;
            }
            auto converted = value(*item, depth + 1);
            if (!converted) return std::nullopt;
            std::string name = textOf(*key);
            if (!spend(name.size())) return std::nullopt;
            // A repeated key keeps its last value.
            entries.insert_or_assign(std::move(name), std::move(*converted));
            key = item->NextSiblingElement();
        }
        return Object::dictionary(std::move(entries));
    }

    size_t copied_ = 0;
};

}  // namespace

std::optional<Object> readXml(const char* text, size_t size) {
    tinyxml2::XMLDocument document;
    const std::string protectedText = protectBlankText(std::string_view(text, size));
    if (document.Parse(protectedText.data(), protectedText.size()) != tinyxml2::XML_SUCCESS) {
        refuse("", document.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // The plist wrapper is optional, and only its first child element is read.
    if (root != nullptr && std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
    }
    if (root == nullptr) {
        refuse("no value in the document");
        return std::nullopt;
    }
    // A new Reader for each document starts the byte total at zero.
    return Reader().value(*root, 0);
}

}  // namespace fnd::plist
