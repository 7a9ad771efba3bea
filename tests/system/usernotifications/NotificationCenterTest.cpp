#include <gtest/gtest.h>

#include "system/usernotifications/NotificationCenter.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> identifiers(const un::NotificationCenter& center) {
    std::vector<std::string> ids;
    for (const auto& request : center.pendingRequests()) ids.push_back(request.identifier);
    return ids;
}

TEST(NotificationCenterTest, AddsReplacesAndRemovesThroughTheStore) {
    test::TempDir dir;
    un::NotificationCenter center(dir.str() + "sub/notifications.json");
    EXPECT_TRUE(center.pendingRequests().empty());
    EXPECT_TRUE(center.addRequest({"chest", "Chest", "Open it", 100.5}));
    EXPECT_TRUE(center.addRequest({"energy", "Energy", "Full", 200}));
    EXPECT_TRUE(center.addRequest({"chest", "Chest!", "Now", 300}));
    EXPECT_FALSE(center.addRequest({"", "no id", "", 1}));

    // A second centre over the same file sees what the first wrote.
    un::NotificationCenter other(center.storePath());
    const auto requests = other.pendingRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].identifier, "energy");
    EXPECT_EQ(requests[1].title, "Chest!");
    EXPECT_EQ(requests[1].body, "Now");
    EXPECT_DOUBLE_EQ(requests[1].fireTime, 300);

    other.removePendingRequests({"energy", "unknown"});
    EXPECT_EQ(identifiers(center), std::vector<std::string>{"chest"});
    center.removeAllPendingRequests();
    EXPECT_TRUE(center.pendingRequests().empty());
}

TEST(NotificationCenterTest, ADamagedStoreReadsAsEmptyAndIsReplaced) {
    test::TempDir dir;
    for (const char* damaged : {"{not json", "{\"identifier\":\"x\"}", ""}) {
        SCOPED_TRACE(damaged);
        un::NotificationCenter center(dir.write("notifications.json", damaged));
        EXPECT_TRUE(center.pendingRequests().empty());
        EXPECT_TRUE(center.addRequest({"daily", "t", "b", 1}));
        EXPECT_EQ(identifiers(center), std::vector<std::string>{"daily"});
    }
}

}  // namespace
