#pragma once

#include <string>
#include <vector>

namespace un {

// One local notification waiting to be delivered.
struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string body;
    double fireTime = 0;  // seconds since the epoch
};

// The user's pending local notifications, kept as one JSON file. Every call
// reads and writes the file, so several centres over one file agree. A
// damaged file reads as no requests (one line on standard error) and is
// replaced by the next change.
class NotificationCenter {
public:
    // The store "notifications.json" in the program's writable directory.
    static NotificationCenter currentNotificationCenter();

    explicit NotificationCenter(std::string storePath);

    // Adds the request, replacing a pending one of the same identifier.
    // False when the identifier is empty or the store cannot be written.
    bool addRequest(const NotificationRequest& request);
    // In the order they were added.
    std::vector<NotificationRequest> pendingRequests() const;
    void removePendingRequests(const std::vector<std::string>& identifiers);
    void removeAllPendingRequests();

    const std::string& storePath() const { return storePath_; }

private:
    bool write(const std::vector<NotificationRequest>& requests) const;

    std::string storePath_;
};

}  // namespace un
