/*
 * Turns an engine map into JSON text and back by walking the tree recursively, with rapidjson
 * doing the writing and parsing. On the way out the value's type picks the writer call; on the way
 * in the JSON type picks the Value to build. Nested maps and vectors go through the same functions
 * as the root's members, so depth is bounded only by the stack.
 */
#include "game/services/CloudSaveJson.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The length is passed along, so a string holding a zero byte is written whole instead of ending
// there.
void appendString(Writer& writer, const std::string& text) {
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// A slot never holds NaN or infinity, and JSON cannot: such a number is
// written as null rather than failing the whole text.
void appendNumber(Writer& writer, double number) {
    if (std::isfinite(number)) {
        writer.Double(number);
    } else {
        writer.Null();
    }
}

// Declared ahead because appendMap() and appendValueToJson() call each other.
void appendValueToJson(Writer& writer, const Value& value);

void appendMap(Writer& writer, const ValueMap& map) {
    writer.StartObject();
    for (const auto& [key, value] : map) {
        appendString(writer, key);
        appendValueToJson(writer, value);
    }
    writer.EndObject();
}

void appendValueToJson(Writer& writer, const Value& value) {
    switch (value.getType()) {
        case Value::Type::BYTE:
            writer.Uint(value.asByte());
            break;
        case Value::Type::INTEGER:
            writer.Int(value.asInt());
            break;
        case Value::Type::UNSIGNED:
            writer.Uint(value.asUnsignedInt());
            break;
        case Value::Type::FLOAT:
            // Widening a float is exact but shows its rounding: 0.1f goes out as about
            // 0.10000000149, not 0.1.
            appendNumber(writer, static_cast<double>(value.asFloat()));
            break;
        case Value::Type::DOUBLE:
            appendNumber(writer, value.asDouble());
            break;
        case Value::Type::BOOLEAN:
            writer.Bool(value.asBool());
            break;
        case Value::Type::STRING:
            appendString(writer, value.asString());
            break;
        case Value::Type::VECTOR:
            writer.StartArray();
            for (const Value& element : value.asValueVector()) appendValueToJson(writer, element);
            writer.EndArray();
            break;
        case Value::Type::MAP:
            appendMap(writer, value.asValueMap());
            break;
        // A null is written rather than nothing, since the key is already out and the writer needs
        // a value after it.
        case Value::Type::NONE:
        case Value::Type::INT_KEY_MAP:
            writer.Null();
            break;
    }
}

Value jsonToValue(const rapidjson::Value& json) {
    if (json.IsArray()) {
        ValueVector vector;
        vector.reserve(json.Size());
        for (const auto& element : json.GetArray()) vector.push_back(jsonToValue(element));
        return Value(std::move(vector));
    }
    if (json.IsObject()) {
        ValueMap map;
        for (const auto& member : json.GetObject()) {
            // The first of repeated names wins.
            map.emplace(std::string(member.name.GetString(), member.name.GetStringLength()), jsonToValue(member.value));
        }
        return Value(std::move(map));
    }
    if (json.IsNull()) return Value();
    // The order matters, as a small number passes both integer tests: 7 becomes an int, and only
    // 2147483648 to 4294967295 reach the unsigned case. IsDouble() does not accept plain integers
    // such as 5000000000, which fall through to the empty Value at the end.
    if (json.IsInt()) return Value(json.GetInt());
    if (json.IsUint()) return Value(json.GetUint());
    if (json.IsDouble()) return Value(json.GetDouble());
    if (json.IsBool()) return Value(json.GetBool());
    if (json.IsString()) return Value(std::string(json.GetString(), json.GetStringLength()));
    return Value();  // an integer beyond 32 bits
}

}  // namespace

std::string valueMapToJson(const ValueMap& map) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    appendMap(writer, map);
    return std::string(buffer.GetString(), buffer.GetSize());
}

ValueMap jsonToValueMap(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // Empty text counts as a parse error, and so does anything but white space after the root
    // object.
    if (document.HasParseError() || !document.IsObject()) return {};
    return jsonToValue(document).asValueMap();
}
