/*
 * Keeps the notification settings and the pending requests in one JSON file. The object itself
 * holds only the path: every query reads the file anew, and every change reads the whole store,
 * alters that copy and writes it all back, so settings and requests survive each other's updates.
 * Trigger times are stored as local calendar fields and turned into epoch seconds only when they
 * are compared with a moment.
 */
#include "system/usernotifications/NotificationCenter.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "system/foundation/AtomicFile.h"
#include "system/foundation/Bundle.h"
#include "system/foundation/Directories.h"

namespace un {

namespace {

// Shared by the whole process; while empty, userAllowsNotifications looks at the environment
// instead.
std::optional<bool> testAnswer;

// These names are the file format: statusNamed must accept each of them, and reads anything else
// as NotDetermined.
const char* statusName(AuthorizationStatus status) {
    switch (status) {
        case AuthorizationStatus::Denied: return "denied";
        case AuthorizationStatus::Authorized: return "authorized";
        case AuthorizationStatus::NotDetermined: break;
    }
    return "not_determined";
}

AuthorizationStatus statusNamed(const std::string& name) {
    if (name == "denied") return AuthorizationStatus::Denied;
    if (name == "authorized") return AuthorizationStatus::Authorized;
    return AuthorizationStatus::NotDetermined;
}

// A missing key or a value of another type reads as empty text. The value must be a JSON object,
// which callers check first, since FindMember requires it.
std::string textAt(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

int intAt(const rapidjson::Value& object, const char* key) {
    // IsInt also refuses 12.0 and numbers beyond the int range, which then read as 0 like a
    // missing key.
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

std::optional<NotificationRequest> requestFrom(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return std::nullopt;
    NotificationRequest request;
    request.identifier = textAt(entry, "identifier");
    // The identifier is what replacing and removing go by, so an entry without one is skipped.
    if (request.identifier.empty()) return std::nullopt;
    request.title = textAt(entry, "title");
    request.body = textAt(entry, "body");
    const auto trigger = entry.FindMember("trigger");
    const auto fire = entry.FindMember("fire_time");
    // A trigger object wins over fire_time, which holds epoch seconds. With neither, the request
    // is kept with its default trigger.
    if (trigger != entry.MemberEnd() && trigger->value.IsObject()) {
        const rapidjson::Value& value = trigger->value;
        request.trigger.dateComponents = {intAt(value, "year"), intAt(value, "month"), intAt(value, "day"),
                                          intAt(value, "hour"), intAt(value, "minute"), intAt(value, "second")};
        const auto repeats = value.FindMember("repeats");
        request.trigger.repeats = repeats != value.MemberEnd() && repeats->value.IsBool() && repeats->value.GetBool();
    } else if (fire != entry.MemberEnd() && fire->value.IsNumber()) {
        request.trigger.dateComponents = DateComponents::fromEpoch(fire->value.GetDouble());
    }
    return request;
}

// The keys must match those requestFrom reads. fire_time is never written, so an entry that had it
// gets a trigger object at the next write.
void writeRequest(rapidjson::Writer<rapidjson::StringBuffer>& writer, const NotificationRequest& request) {
    const auto text = [&writer](const char* key, const std::string& value) {
        writer.Key(key);
        writer.String(value.c_str(), rapidjson::SizeType(value.size()));
    };
    const auto number = [&writer](const char* key, int value) {
        writer.Key(key);
        writer.Int(value);
    };
    writer.StartObject();
    text("identifier", request.identifier);
    text("title", request.title);
    text("body", request.body);
    writer.Key("trigger");
    writer.StartObject();
    const DateComponents& when = request.trigger.dateComponents;
    number("year", when.year);
    number("month", when.month);
    number("day", when.day);
    number("hour", when.hour);
    number("minute", when.minute);
    number("second", when.second);
    writer.Key("repeats");
    writer.Bool(request.trigger.repeats);
    writer.EndObject();
    writer.EndObject();
}

}  // namespace

DateComponents DateComponents::fromEpoch(double epochSeconds) {
    // floor rounds down before 1970 as well: -0.5 becomes -1, where a bare cast would give 0.
    const std::time_t whole = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm local{};
    localtime_r(&whole, &local);
    // tm counts years from 1900 and months from 0, so a tm_year of 124 and a tm_mon of 2 mean
    // March 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// The fields are read in the local time zone at the time of the call, so a request for 09:00 stays
// at 09:00 local time if the zone changes. mktime also carries fields that are out of range: 31
// April becomes 1 May.
double DateComponents::toEpoch() const {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // whatever the time zone says of that day
    return static_cast<double>(std::mktime(&local));
}

NotificationCenter NotificationCenter::currentNotificationCenter() {
    // No separator is added here, so the directory has to end with one.
    return NotificationCenter(fnd::writableDirectory(fnd::Bundle::mainBundle().executableName()) +
                              "notifications.json");
}

bool NotificationCenter::userAllowsNotifications() {
    if (testAnswer) return *testAnswer;
    const char* answer = std::getenv("VELMORA_NOTIFICATIONS");
    // Only the exact text "denied" refuses; an unset variable or any other value allows.
    return answer == nullptr || std::string(answer) != "denied";
}

void NotificationCenter::setUserAnswerForTesting(std::optional<bool> allows) { testAnswer = allows; }

NotificationCenter::NotificationCenter(std::string storePath) : storePath_(std::move(storePath)) {}

void NotificationCenter::requestAuthorization(int options, const std::function<void(bool granted)>& completion) {
    const bool granted = userAllowsNotifications();
    // The whole store is read so that the pending requests are written back with the new status.
    Store store = read();
    store.settings.authorizationStatus = granted ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
    store.settings.options = options;
    ++store.settings.authorizationRequests;
    write(store);
    // Runs before this method returns, and after the write, so a completion that queries the
    // settings reads the file as just updated.
    if (completion) completion(granted);
}

NotificationSettings NotificationCenter::notificationSettings() const { return read().settings; }

std::vector<NotificationRequest> NotificationCenter::pendingRequests() const { return read().requests; }

NotificationCenter::Store NotificationCenter::read() const {
    Store store;
    std::ifstream in(storePath_, std::ios::binary);
    // A file that cannot be opened, as before the first write, gives default settings and no
    // requests, without a message.
    if (!in) return store;
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    // The list pointer below points into this document, while the requests are built from copied
    // strings and can outlive it.
    document.Parse(text.str().c_str());
    // Stores written before the authorisation was kept are a bare list.
    const rapidjson::Value* list = document.IsArray() ? &document : nullptr;
    if (document.IsObject()) {
        const auto requests = document.FindMember("requests");
        if (requests != document.MemberEnd() && requests->value.IsArray()) list = &requests->value;
        const auto settings = document.FindMember("authorization");
        if (settings != document.MemberEnd() && settings->value.IsObject()) {
            store.settings.authorizationStatus = statusNamed(textAt(settings->value, "status"));
            store.settings.options = intAt(settings->value, "options");
            store.settings.authorizationRequests = intAt(settings->value, "requests");
        }
    }
    // An object without a requests array counts as damaged too, and settings already taken from it
    // are dropped with the rest.
    if (document.HasParseError() || list == nullptr) {
        std::fprintf(stderr, "usernotifications: the store %s is damaged; no notifications read\n",
                     storePath_.c_str());
        return {};
    }
    for (const auto& entry : list->GetArray()) {
        if (auto request = requestFrom(entry)) store.requests.push_back(std::move(*request));
    }
    return store;
}

bool NotificationCenter::addRequest(const NotificationRequest& request) {
    // requestFrom would drop such an entry at the next read.
    if (request.identifier.empty()) return false;
    Store store = read();
    // A request with a known identifier replaces the old one and moves to the end, so identifiers
    // added here stay unique.
    std::erase_if(store.requests, [&request](const NotificationRequest& pending) {
        return pending.identifier == request.identifier;
    });
    store.requests.push_back(request);
    return write(store);
}

void NotificationCenter::removePendingRequests(const std::vector<std::string>& identifiers) {
    Store store = read();
    // Identifiers that match nothing are ignored.
    std::erase_if(store.requests, [&identifiers](const NotificationRequest& pending) {
        return std::find(identifiers.begin(), identifiers.end(), pending.identifier) != identifiers.end();
    });
    write(store);
}

void NotificationCenter::removeAllPendingRequests() {
    // Read first so that the authorization settings stay in the file.
    Store store = read();
    store.requests.clear();
    write(store);
}

std::vector<NotificationRequest> NotificationCenter::takeRequestsDueAt(double epochSeconds) {
    Store store = read();
    std::vector<NotificationRequest> due;
    // Every trigger names its year, so even a repeating one matches a single
    // moment: once delivered, a request is done.
    std::erase_if(store.requests, [&due, epochSeconds](const NotificationRequest& pending) {
        // A request is due at its very second: one for 1000 stays at 999.9 and is taken at 1000.0.
        // Those taken keep the store's order, not the order of their times.
        if (pending.trigger.dateComponents.toEpoch() > epochSeconds) return false;
        due.push_back(pending);
        return true;
    });
    // With nothing due the file is left alone, so its modification time does not change and
    // Delivery sees no new write.
    if (!due.empty()) write(store);
    return due;
}

bool NotificationCenter::write(const Store& store) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("authorization");
    writer.StartObject();
    writer.Key("status");
    writer.String(statusName(store.settings.authorizationStatus));
    writer.Key("options");
    writer.Int(store.settings.options);
    writer.Key("requests");
    writer.Int(store.settings.authorizationRequests);
    writer.EndObject();
    // The same key means two things: inside authorization it is the number of times permission was
    // asked for, here it is the list of pending requests.
    writer.Key("requests");
    writer.StartArray();
    for (const NotificationRequest& request : store.requests) writeRequest(writer, request);
    writer.EndArray();
    writer.EndObject();
    return fnd::writeFileAtomicallyCreatingDirectory(storePath_, buffer.GetString(), buffer.GetSize());
}

}  // namespace un
