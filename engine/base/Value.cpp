#include "engine/base/Value.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/base/SaturatingCast.h"
#include "engine/base/Utils.h"

namespace engine {

const ValueVector emptyValueVector;
const ValueMap emptyValueMap;
const ValueMapIntKey emptyValueMapIntKey;
const Value emptyValue;

namespace {

// atoi without its undefined behaviour on overflow: out-of-range text clamps.
int parseInt(const std::string& text) {
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

std::string formatFixed(double number, int decimals) {
    char small[64];
    const int length = std::snprintf(small, sizeof(small), "%.*f", decimals, number);
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) < sizeof(small)) return std::string(small, length);
    // Huge magnitudes print every integer digit.
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, number);
    return text;
}

template <typename Map>
bool mapsEqual(const Map& a, const Map& b) {
    if (a.size() != b.size()) return false;
    // Keys are unique, so with equal sizes one direction covers both.
    for (const auto& [key, value] : a) {
        auto found = b.find(key);
        if (found == b.end() || !(found->second == value)) return false;
    }
    return true;
}

void appendTabs(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth), '\t');
}

void appendKey(std::string& out, const std::string& key) {
    out += key;
}
void appendKey(std::string& out, int key) {
    out += std::to_string(key);
}

}  // namespace

template <typename Map>
void Value::visitMap(const Map& map, std::string& out, int depth) {
    if (depth > 0) out += '\n';
    appendTabs(out, depth);
    out += "{\n";
    for (const auto& [key, element] : map) {
        appendTabs(out, depth + 1);
        appendKey(out, key);
        out += ": ";
        visit(element, out, depth + 1);
    }
    appendTabs(out, depth);
    out += "}\n";
}

void Value::visit(const Value& value, std::string& out, int depth) {
    switch (value.getType()) {
        case Value::Type::VECTOR: {
            if (depth > 0) out += '\n';
            appendTabs(out, depth);
            out += "[\n";
            int index = 0;
            for (const Value& element : value.asValueVector()) {
                appendTabs(out, depth + 1);
                out += std::to_string(index++);
                out += ": ";
                visit(element, out, depth + 1);
            }
            appendTabs(out, depth);
            out += "]\n";
            break;
        }
        case Value::Type::MAP:
            visitMap(value.asValueMap(), out, depth);
            break;
        case Value::Type::INT_KEY_MAP:
            visitMap(*value.field_.intKeyMapVal, out, depth);
            break;
        default:
            out += value.asString();
            out += '\n';
            break;
    }
}

Value::Value() : type_(Type::NONE) {
    std::memset(&field_, 0, sizeof(field_));
}

Value::Value(int v) : Value() {
    type_ = Type::INTEGER;
    field_.intVal = v;
}

Value::Value(unsigned int v) : Value() {
    type_ = Type::UNSIGNED;
    field_.unsignedVal = v;
}

Value::Value(float v) : Value() {
    type_ = Type::FLOAT;
    field_.floatVal = v;
}

Value::Value(double v) : Value() {
    type_ = Type::DOUBLE;
    field_.doubleVal = v;
}

Value::Value(bool v) : Value() {
    type_ = Type::BOOLEAN;
    field_.boolVal = v;
}

Value::Value(const char* v) : Value() {
    setString(v ? std::string(v) : std::string());
}

Value::Value(const std::string& v) : Value() {
    setString(std::string(v));
}

Value::Value(const ValueVector& v) : Value() {
    setVector(ValueVector(v));
}

Value::Value(const ValueMap& v) : Value() {
    setMap(ValueMap(v));
}

Value::Value(ValueMap&& v) : Value() {
    setMap(std::move(v));
}

Value::Value(const Value& other) : Value() {
    *this = other;
}

Value::Value(Value&& other) noexcept : field_(other.field_), type_(other.type_) {
    std::memset(&other.field_, 0, sizeof(other.field_));
    other.type_ = Type::NONE;
}

Value::~Value() {
    clear();
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // `other` may live inside this value's own container, so every payload is
    // copied out before the old one is freed.
    switch (other.type_) {
        case Type::STRING:
            setString(std::string(*other.field_.strVal));
            break;
        case Type::VECTOR:
            setVector(ValueVector(*other.field_.vectorVal));
            break;
        case Type::MAP:
            setMap(ValueMap(*other.field_.mapVal));
            break;
        case Type::INT_KEY_MAP:
            setIntKeyMap(ValueMapIntKey(*other.field_.intKeyMapVal));
            break;
        default: {
            const Field scalar = other.field_;
            const Type type = other.type_;
            reset(type);
            field_ = scalar;
            break;
        }
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // Take the payload first: `other` may live inside this value's container.
    const Field taken = other.field_;
    const Type type = other.type_;
    std::memset(&other.field_, 0, sizeof(other.field_));
    other.type_ = Type::NONE;
    clear();
    field_ = taken;
    type_ = type;
    return *this;
}

Value& Value::operator=(int v) {
    reset(Type::INTEGER);
    field_.intVal = v;
    return *this;
}

Value& Value::operator=(float v) {
    reset(Type::FLOAT);
    field_.floatVal = v;
    return *this;
}

Value& Value::operator=(double v) {
    reset(Type::DOUBLE);
    field_.doubleVal = v;
    return *this;
}

Value& Value::operator=(bool v) {
    reset(Type::BOOLEAN);
    field_.boolVal = v;
    return *this;
}

Value& Value::operator=(const char* v) {
    setString(v ? std::string(v) : std::string());
    return *this;
}

Value& Value::operator=(const std::string& v) {
    setString(std::string(v));
    return *this;
}

Value& Value::operator=(const ValueVector& v) {
    setVector(ValueVector(v));
    return *this;
}

Value& Value::operator=(ValueVector&& v) {
    setVector(ValueVector(std::move(v)));
    return *this;
}

Value& Value::operator=(const ValueMap& v) {
    setMap(ValueMap(v));
    return *this;
}

Value& Value::operator=(ValueMap&& v) {
    setMap(ValueMap(std::move(v)));
    return *this;
}

bool Value::operator==(const Value& other) const {
    if (this == &other) return true;
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BYTE:
            return field_.byteVal == other.field_.byteVal;
        case Type::BOOLEAN:
            return field_.boolVal == other.field_.boolVal;
        case Type::INTEGER:
            return field_.intVal == other.field_.intVal;
        case Type::UNSIGNED:
            return field_.unsignedVal == other.field_.unsignedVal;
        case Type::FLOAT:
            return std::fabs(field_.floatVal - other.field_.floatVal) <= FLT_EPSILON;
        case Type::DOUBLE:
            return std::fabs(field_.doubleVal - other.field_.doubleVal) <= DBL_EPSILON;
        case Type::STRING:
            return *field_.strVal == *other.field_.strVal;
        case Type::VECTOR:
            return *field_.vectorVal == *other.field_.vectorVal;
        case Type::MAP:
            return mapsEqual(*field_.mapVal, *other.field_.mapVal);
        case Type::INT_KEY_MAP:
            return mapsEqual(*field_.intKeyMapVal, *other.field_.intKeyMapVal);
    }
    return false;
}

unsigned char Value::asByte() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal;
        case Type::BOOLEAN:
            return field_.boolVal ? 1 : 0;
        case Type::INTEGER:
            return static_cast<unsigned char>(field_.intVal);
        case Type::UNSIGNED:
            return static_cast<unsigned char>(field_.unsignedVal);
        case Type::FLOAT:
            return static_cast<unsigned char>(truncateSaturating<int>(field_.floatVal));
        case Type::DOUBLE:
            return static_cast<unsigned char>(truncateSaturating<int>(field_.doubleVal));
        case Type::STRING:
            return static_cast<unsigned char>(parseInt(*field_.strVal));
        default:
            return 0;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal;
        case Type::BOOLEAN:
            return field_.boolVal ? 1 : 0;
        case Type::INTEGER:
            return field_.intVal;
        case Type::UNSIGNED:
            return static_cast<int>(field_.unsignedVal);
        case Type::FLOAT:
            return truncateSaturating<int>(field_.floatVal);
        case Type::DOUBLE:
            return truncateSaturating<int>(field_.doubleVal);
        case Type::STRING:
            return parseInt(*field_.strVal);
        default:
            return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal;
        case Type::BOOLEAN:
            return field_.boolVal ? 1u : 0u;
        case Type::INTEGER:
            return static_cast<unsigned int>(field_.intVal);
        case Type::UNSIGNED:
            return field_.unsignedVal;
        case Type::FLOAT:
            return truncateSaturating<unsigned int>(field_.floatVal);
        case Type::DOUBLE:
            return truncateSaturating<unsigned int>(field_.doubleVal);
        case Type::STRING:
            return static_cast<unsigned int>(std::strtoul(field_.strVal->c_str(), nullptr, 10));
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal;
        case Type::BOOLEAN:
            return field_.boolVal ? 1.0f : 0.0f;
        case Type::INTEGER:
            return static_cast<float>(field_.intVal);
        case Type::UNSIGNED:
            return static_cast<float>(field_.unsignedVal);
        case Type::FLOAT:
            return field_.floatVal;
        case Type::DOUBLE:
            return static_cast<float>(field_.doubleVal);
        case Type::STRING:
            return static_cast<float>(utils::atof(field_.strVal->c_str()));
        default:
            return 0.0f;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal;
        case Type::BOOLEAN:
            return field_.boolVal ? 1.0 : 0.0;
        case Type::INTEGER:
            return field_.intVal;
        case Type::UNSIGNED:
            return field_.unsignedVal;
        case Type::FLOAT:
            return field_.floatVal;
        case Type::DOUBLE:
            return field_.doubleVal;
        case Type::STRING:
            return utils::atof(field_.strVal->c_str());
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BYTE:
            return field_.byteVal != 0;
        case Type::BOOLEAN:
            return field_.boolVal;
        case Type::INTEGER:
            return field_.intVal != 0;
        case Type::UNSIGNED:
            return field_.unsignedVal != 0;
        case Type::FLOAT:
            return field_.floatVal != 0.0f;
        case Type::DOUBLE:
            return field_.doubleVal != 0.0;
        case Type::STRING:
            return *field_.strVal != "0" && *field_.strVal != "false";
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::STRING:
            return *field_.strVal;
        case Type::BYTE:
            return std::string(1, static_cast<char>(field_.byteVal));
        case Type::INTEGER:
            return std::to_string(field_.intVal);
        case Type::UNSIGNED:
            return std::to_string(field_.unsignedVal);
        case Type::FLOAT:
            return formatFixed(field_.floatVal, 7);
        case Type::DOUBLE:
            return formatFixed(field_.doubleVal, 16);
        case Type::BOOLEAN:
            return field_.boolVal ? "true" : "false";
        default:
            return std::string();
    }
}

ValueVector& Value::asValueVector() {
    assert(type_ == Type::VECTOR);
    return *field_.vectorVal;
}

const ValueVector& Value::asValueVector() const {
    assert(type_ == Type::VECTOR);
    return *field_.vectorVal;
}

ValueMap& Value::asValueMap() {
    assert(type_ == Type::MAP);
    return *field_.mapVal;
}

const ValueMap& Value::asValueMap() const {
    assert(type_ == Type::MAP);
    return *field_.mapVal;
}

std::string Value::getDescription() const {
    std::string out = "\n";
    visit(*this, out, 0);
    return out;
}

void Value::clear() {
    reset(Type::NONE);
}

void Value::reset(Type type) {
    switch (type_) {
        case Type::STRING:
            delete field_.strVal;
            break;
        case Type::VECTOR:
            delete field_.vectorVal;
            break;
        case Type::MAP:
            delete field_.mapVal;
            break;
        case Type::INT_KEY_MAP:
            delete field_.intKeyMapVal;
            break;
        default:
            break;
    }
    std::memset(&field_, 0, sizeof(field_));
    type_ = type;
}

void Value::setString(std::string&& text) {
    if (type_ == Type::STRING) {
        *field_.strVal = std::move(text);
        return;
    }
    reset(Type::STRING);
    field_.strVal = new std::string(std::move(text));
}

void Value::setVector(ValueVector&& vector) {
    if (type_ == Type::VECTOR) {
        *field_.vectorVal = std::move(vector);
        return;
    }
    reset(Type::VECTOR);
    field_.vectorVal = new ValueVector(std::move(vector));
}

void Value::setMap(ValueMap&& map) {
    if (type_ == Type::MAP) {
        *field_.mapVal = std::move(map);
        return;
    }
    reset(Type::MAP);
    field_.mapVal = new ValueMap(std::move(map));
}

void Value::setIntKeyMap(ValueMapIntKey&& map) {
    if (type_ == Type::INT_KEY_MAP) {
        *field_.intKeyMapVal = std::move(map);
        return;
    }
    reset(Type::INT_KEY_MAP);
    field_.intKeyMapVal = new ValueMapIntKey(std::move(map));
}

}  // namespace engine
