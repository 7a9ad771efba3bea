#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ck {

// A field of a record: CloudKit's integer, double and string kinds.
using FieldValue = std::variant<int64_t, double, std::string>;

// One record of the private database. The change tag is set by the database
// whenever it stores the record; a record made on the device has none yet.
struct Record {
    std::string recordName;
    std::string recordType;
    std::string changeTag;
    // Seconds since 1970 of the last store; set by the database with the tag.
    double modificationDate = 0;
    std::map<std::string, FieldValue> fields;

    const std::string* stringField(const std::string& key) const;
    std::optional<double> doubleField(const std::string& key) const;
};

// The error kinds the database reports, numbered as CloudKit numbers them.
enum class ErrorCode : int {
    None = 0,
    NetworkFailure = 4,
    ServiceUnavailable = 6,
    UnknownItem = 11,
    ServerRecordChanged = 14,
    NotAuthenticated = 9,
    // This store's own, past CloudKit's numbers: the stored file of the
    // record is no record (cut short, overwritten). It is that record's
    // fault alone; its bytes come with the error.
    RecordDamaged = 1000,
};

// The account's status as CloudKit numbers it; this store knows three.
enum class AccountStatus : long { CouldNotDetermine = 0, Available = 1, NoAccount = 3 };

struct Error {
    Error() = default;
    Error(ErrorCode code, std::string message, std::string storedBytes = {})
        : code(code), message(std::move(message)), storedBytes(std::move(storedBytes)) {}

    ErrorCode code = ErrorCode::None;
    std::string message;
    // With RecordDamaged, the stored file's bytes as they are.
    std::string storedBytes;

    explicit operator bool() const { return code != ErrorCode::None; }
};

// The JSON text the database keeps for a record, and back. Nothing when the
// text is not a record.
std::string recordToJson(const Record& record);
std::optional<Record> recordFromJson(const std::string& text);

}  // namespace ck
