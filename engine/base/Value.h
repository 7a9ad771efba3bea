#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// Returned by reference from lookups that find nothing; callers compare
// against them.
extern const ValueVector emptyValueVector;
extern const ValueMap emptyValueMap;
extern const ValueMapIntKey emptyValueMapIntKey;
extern const Value emptyValue;

// A tagged variant holding nothing, a number, a boolean, a string, or a list
// or map of further values. A plain value type: copies are deep, moves hand
// over the heap payload, and numbers and booleans need no allocation.
class Value {
public:
    enum class Type : int {
        NONE = 0,
        BYTE = 1,
        INTEGER = 2,
        UNSIGNED = 3,
        FLOAT = 4,
        DOUBLE = 5,
        BOOLEAN = 6,
        STRING = 7,
        VECTOR = 8,
        MAP = 9,
        INT_KEY_MAP = 10,
    };

    Value();
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    // A null pointer gives the empty string.
    Value(const char* v);
    Value(const std::string& v);
    Value(const ValueVector& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    // A null pointer gives the empty string.
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return type_; }

    // Conversions: numbers convert between each other (float to integer
    // truncates toward zero and saturates), text is parsed as a number, and
    // containers and NONE give zero.
    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    // Text is false only when it is exactly "0" or "false".
    bool asBool() const;
    std::string asString() const;

    // The held container, without conversion: only valid on a value whose
    // type is VECTOR (respectively MAP).
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;

    // A readable, indented dump of the value, starting with a newline.
    std::string getDescription() const;

    // Frees the payload; the value becomes NONE.
    void clear();

private:
    union Field {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    };

    // Appends the text of `value` at nesting `depth` to `out`.
    static void visit(const Value& value, std::string& out, int depth);
    template <typename Map>
    static void visitMap(const Map& map, std::string& out, int depth);

    // Frees the payload and switches to `type` with a zero payload.
    void reset(Type type);
    void setString(std::string&& text);
    void setVector(ValueVector&& vector);
    void setMap(ValueMap&& map);
    void setIntKeyMap(ValueMapIntKey&& map);

    Field field_;
    Type type_;
};

}  // namespace engine
