/*
 * Implements the tagged value that property lists are built from. The factories set type_ and the
 * variant's payload together, and the readings switch on type_ before they touch the payload,
 * since std::get throws when the variant holds another alternative. Text is parsed when a number
 * is asked for, not when the string is made. A new type needs a factory, a payload alternative and
 * a look at each switch here.
 */
#include "system/foundation/Object.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fnd {

namespace {

// Truncates toward zero and clamps to the range of Int: -2.9 gives -2, and 3e9 as an int gives
// 2147483647. NaN goes first because it fails both comparisons and would reach the cast, which is
// undefined for it. The upper test must be >=, since the largest int64_t rounds up to 2^63 as a
// double, a value that no longer fits.
template <typename Int>
Int saturate(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

const char* skipSpace(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

// NSString's integer reading: optional white space and sign, then digits;
// anything else gives 0, and overflow gives the nearest limit.
int64_t parseInteger(const std::string& text) {
    const char* p = skipSpace(text.c_str());
    // Base 10 stops at the first other character: "-12abc" gives -12 and "0x1F" gives 0.
    const long long value = std::strtoll(p, nullptr, 10);
    return static_cast<int64_t>(value);  // strtoll saturates on overflow
}

double parseReal(const std::string& text) {
    // Text after the number is ignored and exponents count, so "1e3 m" reads as 1000; no number at
    // all gives 0.
    return std::strtod(skipSpace(text.c_str()), nullptr);
}

// NSString's boolean reading: true when, after white space, an optional sign
// and leading zeros, the text starts with Y, y, T, t or a digit 1-9.
bool parseBool(const std::string& text) {
    // "007" stops at the 7 and is true; "-0.5" stops at the point and is false.
    const char* p = skipSpace(text.c_str());
    if (*p == '+' || *p == '-') ++p;
    while (*p == '0') ++p;
    const char c = *p;
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

Object Object::boolean(bool value) {
    Object o;
    o.type_ = Type::Boolean;
    o.payload_ = value;
    return o;
}

Object Object::integer(int64_t value) {
    Object o;
    o.type_ = Type::Integer;
    o.payload_ = value;
    return o;
}

Object Object::real(double value) {
    Object o;
    o.type_ = Type::Real;
    o.realCode_ = 'd';
    o.payload_ = value;
    return o;
}

Object Object::realFromFloat(float value) {
    Object o = real(static_cast<double>(value));
    // real() has just set 'd'. Widening a float to double is exact, so only this code tells the
    // two kinds apart.
    o.realCode_ = 'f';
    return o;
}

// The text is taken unchecked; whether it is valid UTF-8 matters only when it goes into a property
// list.
Object Object::string(std::string value) {
    Object o;
    o.type_ = Type::String;
    o.payload_ = std::move(value);
    return o;
}

Object Object::data(Bytes value) {
    Object o;
    o.type_ = Type::Data;
    o.payload_ = std::move(value);
    return o;
}

Object Object::date(double seconds) {
    Object o;
    o.type_ = Type::Date;
    o.payload_ = seconds;
    return o;
}

Object Object::array(ArrayType value) {
    Object o;
    o.type_ = Type::Array;
    o.payload_ = std::move(value);
    return o;
}

Object Object::dictionary(DictionaryType value) {
    Object o;
    o.type_ = Type::Dictionary;
    o.payload_ = std::move(value);
    return o;
}

char Object::numberTypeCode() const {
    switch (type_) {
        case Type::Boolean:
            return 'c';
        case Type::Integer:
            return 'q';
        case Type::Real:
            return realCode_;
        default:
            return 0;
    }
}

bool Object::boolValue() const {
    switch (type_) {
        case Type::Boolean:
            return std::get<bool>(payload_);
        case Type::Integer:
            return std::get<int64_t>(payload_) != 0;
        case Type::Real:
            return std::get<double>(payload_) != 0.0;
        case Type::String:
            // Text has its own rule here: "yes" is true, though longLongValue reads it as 0.
            return parseBool(stringValue());
        default:
            return false;
    }
}

int64_t Object::longLongValue() const {
    switch (type_) {
        case Type::Boolean:
            return std::get<bool>(payload_) ? 1 : 0;
        case Type::Integer:
            return std::get<int64_t>(payload_);
        case Type::Real:
            return saturate<int64_t>(std::get<double>(payload_));
        case Type::String:
            return parseInteger(stringValue());
        default:
            return 0;
    }
}

int Object::intValue() const {
    const int64_t value = longLongValue();
    // A real is clamped straight from the double. Other types go through the 64-bit value, so the
    // text "99999999999" ends at INT_MAX.
    if (type_ == Type::Real) return saturate<int>(std::get<double>(payload_));
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

double Object::doubleValue() const {
    switch (type_) {
        case Type::Boolean:
            return std::get<bool>(payload_) ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(std::get<int64_t>(payload_));
        case Type::Real:
            return std::get<double>(payload_);
        case Type::String:
            return parseReal(stringValue());
        default:
            return 0.0;
    }
}

float Object::floatValue() const {
    return static_cast<float>(doubleValue());
}

// The types must be compared too, because a real and a date both hold a double and would otherwise
// match. realCode_ is left out, so 0.5 made from a float equals 0.5 made from a double.
bool Object::operator==(const Object& other) const {
    return type_ == other.type_ && payload_ == other.payload_;
}

}  // namespace fnd
