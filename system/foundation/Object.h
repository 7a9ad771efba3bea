#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace fnd {

// One property-list object: the counterpart of Foundation's NSNull, NSNumber,
// NSString, NSData, NSDate, NSArray and NSDictionary. A plain value type.
class Object {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary };
    using Bytes = std::vector<uint8_t>;
    using ArrayType = std::vector<Object>;
    using DictionaryType = std::map<std::string, Object>;

    Object() = default;  // the null object, which no property-list file can hold

    static Object boolean(bool value);
    static Object integer(int64_t value);
    // A real made from a double (type code 'd') or from a float (type code 'f').
    static Object real(double value);
    static Object realFromFloat(float value);
    static Object string(std::string value);
    static Object data(Bytes value);
    // Seconds since 2001-01-01 00:00:00 UTC, as property lists count them.
    static Object date(double seconds);
    static Object array(ArrayType value = {});
    static Object dictionary(DictionaryType value = {});

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumber() const {
        return type_ == Type::Boolean || type_ == Type::Integer || type_ == Type::Real;
    }
    // The number's C type code: 'c' for the two boolean objects, 'q' for an
    // integer, 'd' or 'f' for a real; 0 for anything that is not a number.
    char numberTypeCode() const;

    // The scalar readings of NSNumber and NSString; anything else reads as 0.
    // Conversions to narrower types saturate instead of overflowing.
    bool boolValue() const;
    int intValue() const;
    int64_t longLongValue() const;
    float floatValue() const;
    double doubleValue() const;

    // Payload access; each may be called only on an object of that type.
    const std::string& stringValue() const { return std::get<std::string>(payload_); }
    const Bytes& dataValue() const { return std::get<Bytes>(payload_); }
    const ArrayType& arrayValue() const { return std::get<ArrayType>(payload_); }
    ArrayType& arrayValue() { return std::get<ArrayType>(payload_); }
    const DictionaryType& dictionaryValue() const { return std::get<DictionaryType>(payload_); }
    DictionaryType& dictionaryValue() { return std::get<DictionaryType>(payload_); }
    double dateValue() const { return std::get<double>(payload_); }

    // Deep equality; numbers compare by type and value.
    bool operator==(const Object& other) const;

private:
    Type type_ = Type::Null;
    char realCode_ = 0;
    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, ArrayType,
                 DictionaryType>
        payload_;
};

}  // namespace fnd
