/*
 * Turns change notices into the dictionary a remote notification carries, and turns such a
 * dictionary back into a notice. Writing puts query details in a nested dictionary under "qry",
 * while other kinds keep just their subscription id beside it. Reading uses the presence of that
 * nested dictionary to tell the two shapes apart, so the key names on both sides must change
 * together. Missing parts of a payload leave the notice's defaults in place rather than failing
 * the read.
 */
#include "system/cloudkit/Notification.h"

namespace ck {

namespace {

// Gives null both for an absent key and for a value that is no dictionary, so a malformed payload
// reads like an incomplete one. The result points into the dictionary's own entry and must not
// outlive it.
const fnd::Object* member(const fnd::Object& dictionary, const char* key) {
    if (dictionary.type() != fnd::Object::Type::Dictionary) return nullptr;
    const auto& entries = dictionary.dictionaryValue();
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

const std::string* stringMember(const fnd::Object& dictionary, const char* key) {
    const fnd::Object* value = member(dictionary, key);
    return value && value->type() == fnd::Object::Type::String ? &value->stringValue() : nullptr;
}

}  // namespace

// The payload's shape follows the platform's: "aps" for the push itself, "ck"
// for CloudKit, "qry" for a query notice with its subscription ("sid"),
// record ("rid") and reason ("fo").
fnd::Object remoteNotificationPayload(const Notification& notification) {
    fnd::Object::DictionaryType ck;
    ck["ce"] = fnd::Object::integer(2);
    if (notification.type == NotificationType::Query) {
        fnd::Object::DictionaryType query{
            {"sid", fnd::Object::string(notification.subscriptionID)},
            {"fo", fnd::Object::integer(static_cast<int64_t>(notification.reason))},
            {"zid", fnd::Object::string("_defaultZone")},
            {"dbs", fnd::Object::integer(1)},
        };
        // Without a record name the key is left out altogether, so the reader gets an empty
        // optional back and not an empty string.
        if (notification.recordName) query["rid"] = fnd::Object::string(*notification.recordName);
        ck["qry"] = fnd::Object::dictionary(std::move(query));
    } else {
        // The notice's type is not written here: a RecordZone notice would be read back as
        // Database, and a record name would be dropped.
        ck["sid"] = fnd::Object::string(notification.subscriptionID);
    }
    return fnd::Object::dictionary({
        {"aps", fnd::Object::dictionary({{"content-available", fnd::Object::integer(1)}})},
        {"ck", fnd::Object::dictionary(std::move(ck))},
    });
}

std::optional<Notification> notificationFromRemoteNotificationDictionary(const fnd::Object& payload) {
    const fnd::Object* ck = member(payload, "ck");
    if (ck == nullptr || ck->type() != fnd::Object::Type::Dictionary) return std::nullopt;
    Notification notification;
    if (const fnd::Object* query = member(*ck, "qry"); query && query->type() == fnd::Object::Type::Dictionary) {
        notification.type = NotificationType::Query;
        if (const std::string* sid = stringMember(*query, "sid")) notification.subscriptionID = *sid;
        if (const std::string* rid = stringMember(*query, "rid")) notification.recordName = *rid;
        const fnd::Object* reason = member(*query, "fo");
        const int64_t fo = reason ? reason->longLongValue() : 0;
        // The range check keeps the cast within the named reasons. For example, 3 becomes
        // RecordDeleted, while 0 (also used when the key is absent) or 7 leaves the default,
        // RecordUpdated.
        if (fo >= 1 && fo <= 3) notification.reason = static_cast<QueryNotificationReason>(fo);
        return notification;
    }
    notification.type = NotificationType::Database;
    if (const std::string* sid = stringMember(*ck, "sid")) notification.subscriptionID = *sid;
    return notification;
}

}  // namespace ck
