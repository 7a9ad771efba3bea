/*
 * Converts records to and from the JSON text they are stored as, and reads single fields by kind.
 * Each field is written as an object with one member whose key names the kind, and the reader
 * picks the variant's alternative by that key. Reading is all or nothing: one malformed field
 * rejects the whole text, so a caller never gets a record with some fields silently lost.
 */
#include "system/cloudkit/Record.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace ck {

// Null means either that the field is absent or that it holds a number; the two are not told
// apart. The pointer refers to the string inside the record, so it is good only while that field
// stays in place and keeps its kind.
const std::string* Record::stringField(const std::string& key) const {
    auto it = fields.find(key);
    if (it == fields.end()) return nullptr;
    return std::get_if<std::string>(&it->second);
}

// Integer fields are accepted too: a stored int64 of 3 comes back as 3.0. Integers beyond 2^53 in
// magnitude may be rounded by the conversion. Strings are not parsed, so the text "3" gives
// nothing.
std::optional<double> Record::doubleField(const std::string& key) const {
    auto it = fields.find(key);
    if (it == fields.end()) return std::nullopt;
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    if (const auto* i = std::get_if<int64_t>(&it->second)) return static_cast<double>(*i);
    return std::nullopt;
}

std::string recordToJson(const Record& record) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("recordName");
    // Lengths are passed explicitly here and below, so a string with a NUL inside is written whole
    // instead of ending at it.
    writer.String(record.recordName.c_str(), static_cast<rapidjson::SizeType>(record.recordName.size()));
    writer.Key("recordType");
    writer.String(record.recordType.c_str(), static_cast<rapidjson::SizeType>(record.recordType.size()));
    writer.Key("recordChangeTag");
    writer.String(record.changeTag.c_str(), static_cast<rapidjson::SizeType>(record.changeTag.size()));
    writer.Key("modificationDate");
    writer.Double(record.modificationDate);
    writer.Key("fields");
    writer.StartObject();
    for (const auto& [key, value] : record.fields) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        // Each field is tagged with its kind so that 1 and 1.0 stay apart.
        writer.StartObject();
        // A field named "score" holding the integer 5 becomes "score":{"int64":5}. A new
        // alternative in FieldValue needs its own branch here and in recordFromJson, since the
        // last branch takes whatever is left to be a string.
        if (const auto* i = std::get_if<int64_t>(&value)) {
            writer.Key("int64");
            writer.Int64(*i);
        } else if (const auto* d = std::get_if<double>(&value)) {
            writer.Key("double");
            writer.Double(*d);
        } else {
            const auto& s = std::get<std::string>(value);
            writer.Key("string");
            writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
        }
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<Record> recordFromJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) return std::nullopt;
    // Returns a pointer into the parsed document, which lives until the function returns;
    // everything kept is therefore copied into the record.
    auto member = [&](const char* name) -> const rapidjson::Value* {
        auto it = document.FindMember(name);
        return it == document.MemberEnd() ? nullptr : &it->value;
    };
    const auto* name = member("recordName");
    const auto* type = member("recordType");
    const auto* tag = member("recordChangeTag");
    const auto* fields = member("fields");
    // These four members are required. An empty change tag still passes, as a record not yet
    // stored has one.
    if (!name || !name->IsString() || !type || !type->IsString() || !tag || !tag->IsString() ||
        !fields || !fields->IsObject()) {
        return std::nullopt;
    }
    Record record;
    record.recordName.assign(name->GetString(), name->GetStringLength());
    record.recordType.assign(type->GetString(), type->GetStringLength());
    record.changeTag.assign(tag->GetString(), tag->GetStringLength());
    // Records stored before dates were kept have none.
    if (const auto* date = member("modificationDate"); date && date->IsNumber()) {
        record.modificationDate = date->GetDouble();
    }
    for (const auto& field : fields->GetObject()) {
        // Exactly one member is required, which also makes the MemberBegin() below valid to
        // dereference.
        if (!field.value.IsObject() || field.value.MemberCount() != 1) return std::nullopt;
        const auto& kind = *field.value.MemberBegin();
        const std::string key(field.name.GetString(), field.name.GetStringLength());
        const std::string kindName = kind.name.GetString();
        // The value must fit the kind it is tagged with: an "int64" of 1.5, or one too large for
        // 64 bits, rejects the record. A "double" written without a fraction, such as 1, is
        // accepted and stays a double.
        if (kindName == "int64" && kind.value.IsInt64()) {
            record.fields[key] = kind.value.GetInt64();
        } else if (kindName == "double" && kind.value.IsNumber()) {
            record.fields[key] = kind.value.GetDouble();
        } else if (kindName == "string" && kind.value.IsString()) {
            record.fields[key] = std::string(kind.value.GetString(), kind.value.GetStringLength());
        } else {
            return std::nullopt;
        }
    }
    return record;
}

}  // namespace ck
