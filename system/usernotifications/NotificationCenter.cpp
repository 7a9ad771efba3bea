#include "system/usernotifications/NotificationCenter.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "system/foundation/AtomicFile.h"
#include "system/foundation/Bundle.h"
#include "system/foundation/Directories.h"

namespace un {

NotificationCenter NotificationCenter::currentNotificationCenter() {
    return NotificationCenter(fnd::writableDirectory(fnd::Bundle::mainBundle().executableName()) +
                              "notifications.json");
}

NotificationCenter::NotificationCenter(std::string storePath) : storePath_(std::move(storePath)) {}

std::vector<NotificationRequest> NotificationCenter::pendingRequests() const {
    std::vector<NotificationRequest> requests;
    std::ifstream in(storePath_, std::ios::binary);
    if (!in) return requests;
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    if (document.HasParseError() || !document.IsArray()) {
        std::fprintf(stderr, "usernotifications: the store %s is damaged; no notifications read\n",
                     storePath_.c_str());
        return requests;
    }
    for (const auto& entry : document.GetArray()) {
        if (!entry.IsObject()) continue;
        const auto text = [&entry](const char* key) -> std::string {
            const auto it = entry.FindMember(key);
            return it != entry.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
        };
        NotificationRequest request;
        request.identifier = text("identifier");
        request.title = text("title");
        request.body = text("body");
        const auto fire = entry.FindMember("fire_time");
        if (fire != entry.MemberEnd() && fire->value.IsNumber()) request.fireTime = fire->value.GetDouble();
        if (!request.identifier.empty()) requests.push_back(std::move(request));
    }
    return requests;
}

bool NotificationCenter::addRequest(const NotificationRequest& request) {
    if (request.identifier.empty()) return false;
    std::vector<NotificationRequest> requests = pendingRequests();
    std::erase_if(requests, [&request](const NotificationRequest& pending) {
        return pending.identifier == request.identifier;
    });
    requests.push_back(request);
    return write(requests);
}

void NotificationCenter::removePendingRequests(const std::vector<std::string>& identifiers) {
    std::vector<NotificationRequest> requests = pendingRequests();
    std::erase_if(requests, [&identifiers](const NotificationRequest& pending) {
        return std::find(identifiers.begin(), identifiers.end(), pending.identifier) !=
               identifiers.end();
    });
    write(requests);
}

void NotificationCenter::removeAllPendingRequests() { write({}); }

bool NotificationCenter::write(const std::vector<NotificationRequest>& requests) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const NotificationRequest& request : requests) {
        writer.StartObject();
        writer.Key("identifier");
        writer.String(request.identifier.c_str(), rapidjson::SizeType(request.identifier.size()));
        writer.Key("title");
        writer.String(request.title.c_str(), rapidjson::SizeType(request.title.size()));
        writer.Key("body");
        writer.String(request.body.c_str(), rapidjson::SizeType(request.body.size()));
        writer.Key("fire_time");
        writer.Double(request.fireTime);
        writer.EndObject();
    }
    writer.EndArray();
    std::error_code ignored;
    const std::filesystem::path directory = std::filesystem::path(storePath_).parent_path();
    if (!directory.empty()) std::filesystem::create_directories(directory, ignored);
    return fnd::writeFileAtomically(storePath_, buffer.GetString(), buffer.GetSize());
}

}  // namespace un
