/*
 * Exercises a notification store kept in a JSON file: adding, replacing, removing, reading damaged
 * or older contents, taking out what is due, and recording the answer to a permission request.
 * Each test works in its own temporary folder, and the two helpers build requests and list the
 * stored identifiers in order. The file is the shared state: two centres over one path must see
 * each other's changes. The time zone, the environment variable and the test answer belong to the
 * whole process, so the tests that need them set them explicitly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "system/usernotifications/NotificationCenter.h"
#include "tests/support/FixedTimeZone.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> identifiers(const un::NotificationCenter& center) {
    std::vector<std::string> ids;
    for (const auto& request : center.pendingRequests()) ids.push_back(request.identifier);
    return ids;
}

// The request does not repeat unless the caller sets `trigger.repeats` afterwards. The body is
// derived from the id, so a test can tell whose body came back.
un::NotificationRequest request(const std::string& id, const std::string& title, un::DateComponents when) {
    return {id, title, "body of " + id, {when, false}};
}

TEST(NotificationCenterTest, AddsReplacesAndRemovesThroughTheStore) {
    test::TempDir dir;
    // The test does not create the folder `sub`, yet the first add has to succeed.
    un::NotificationCenter center(dir.str() + "sub/notifications.json");
    EXPECT_TRUE(center.pendingRequests().empty());
    EXPECT_TRUE(center.addRequest(request("chest", "Chest", {2030, 1, 2, 3, 4, 5})));
    EXPECT_TRUE(center.addRequest(request("energy", "Energy", {2030, 12, 31, 23, 59, 59})));
    un::NotificationRequest repeating = request("chest", "Chest!", {2031, 6, 7, 8, 9, 10});
    repeating.trigger.repeats = true;
    EXPECT_TRUE(center.addRequest(repeating));
    // An empty identifier is refused, since replacing and removing both go by identifier.
    EXPECT_FALSE(center.addRequest(request("", "no id", {})));

    // A second centre over the same file sees what the first wrote.
    un::NotificationCenter other(center.storePath());
    const auto requests = other.pendingRequests();
    ASSERT_EQ(requests.size(), 2u);
    // "chest" was filed first, but replacing it moved it behind "energy": a replacement takes the
    // last place, not the old one.
    EXPECT_EQ(requests[0].identifier, "energy");
    EXPECT_EQ(requests[0].trigger.dateComponents, (un::DateComponents{2030, 12, 31, 23, 59, 59}));
    EXPECT_FALSE(requests[0].trigger.repeats);
    EXPECT_EQ(requests[1].title, "Chest!");
    EXPECT_EQ(requests[1].body, "body of chest");
    EXPECT_EQ(requests[1].trigger.dateComponents, (un::DateComponents{2031, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(requests[1].trigger.repeats);

    other.removePendingRequests({"energy", "unknown"});
    // The removal was made through `other`, so `center` must read the file again instead of
    // answering from memory. The unknown identifier is passed over.
    EXPECT_EQ(identifiers(center), std::vector<std::string>{"chest"});
    center.removeAllPendingRequests();
    EXPECT_TRUE(center.pendingRequests().empty());
}

TEST(NotificationCenterTest, ADamagedStoreReadsAsEmptyAndIsReplaced) {
    test::TempDir dir;
    // Three kinds of damage: text that is not JSON, valid JSON that is an object where a list is
    // expected, and an empty file. Each round overwrites the same file, so the "daily" of the
    // round before is gone.
    for (const char* damaged : {"{not json", "{\"identifier\":\"x\"}", ""}) {
        SCOPED_TRACE(damaged);
        un::NotificationCenter center(dir.write("notifications.json", damaged));
        EXPECT_TRUE(center.pendingRequests().empty());
        EXPECT_TRUE(center.addRequest(request("daily", "t", {2030, 1, 1, 0, 0, 0})));
        EXPECT_EQ(identifiers(center), std::vector<std::string>{"daily"});
    }
}

TEST(NotificationCenterTest, AStoreOfFireTimesReadsAsLocalMomentsThatDoNotRepeat) {
    test::FixedTimeZone zone("UTC+02");  // two hours behind UTC, in POSIX's sign
    test::TempDir dir;
    // 2026-12-15 10:15:30.7 UTC, written before requests held their moment.
    un::NotificationCenter center(dir.write(
        "notifications.json",
        R"([{"identifier":"old","title":"T","body":"B","fire_time":1797329730.7},{"title":"no id"}])"));
    const auto requests = center.pendingRequests();
    // The second entry has no identifier and is dropped without spoiling the first.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "T");
    // 10:15:30.7 UTC less two hours is 08:15:30; the fraction is cut off, not rounded up to 31.
    EXPECT_EQ(requests[0].trigger.dateComponents, (un::DateComponents{2026, 12, 15, 8, 15, 30}));
    EXPECT_FALSE(requests[0].trigger.repeats);
    // The next change writes the present form, and the request survives it.
    EXPECT_TRUE(center.addRequest(request("new", "N", {2027, 1, 1, 9, 0, 0})));
    EXPECT_EQ(identifiers(center), (std::vector<std::string>{"old", "new"}));
    // Read back after the rewrite, the moment must be the same: a second shift by the zone would
    // give 06:15:30.
    EXPECT_EQ(center.pendingRequests()[0].trigger.dateComponents, (un::DateComponents{2026, 12, 15, 8, 15, 30}));
}

// A request is due from its local moment on, to the second; the due ones
// leave the store and the rest stay in their order.
TEST(NotificationCenterTest, RequestsDueAtAMomentAreTakenOutOfTheStore) {
    test::FixedTimeZone zone("UTC+02");
    test::TempDir dir;
    un::NotificationCenter center(dir.str() + "notifications.json");
    // 2026-12-15 08:15:30 in that zone is 10:15:30 UTC.
    const double moment = 1797329730.0;
    EXPECT_EQ((un::DateComponents{2026, 12, 15, 8, 15, 30}).toEpoch(), moment);
    // One second after `moment`, so this one must stay while "now", at the very second, is taken.
    center.addRequest(request("next", "N", {2026, 12, 15, 8, 15, 31}));
    center.addRequest(request("now", "W", {2026, 12, 15, 8, 15, 30}));
    center.addRequest(request("past", "P", {2026, 12, 14, 23, 0, 0}));
    center.addRequest(request("later", "L", {2027, 1, 1, 0, 0, 0}));

    const auto due = center.takeRequestsDueAt(moment);
    ASSERT_EQ(due.size(), 2u);
    // The due requests come in the order they were filed, not by time: "past" is the earlier
    // moment but was added after "now".
    EXPECT_EQ(due[0].identifier, "now");
    EXPECT_EQ(due[1].identifier, "past");
    EXPECT_EQ(identifiers(center), (std::vector<std::string>{"next", "later"}));
    // Taking removes, so the same moment yields nothing the second time and no request is
    // delivered twice.
    EXPECT_TRUE(center.takeRequestsDueAt(moment).empty());
}

TEST(NotificationCenterTest, AuthorisationIsAnsweredByTheSettingAndRecorded) {
    test::TempDir dir;
    un::NotificationCenter center(dir.str() + "notifications.json");
    EXPECT_EQ(center.notificationSettings().authorizationStatus, un::AuthorizationStatus::NotDetermined);
    struct Case {
        std::optional<bool> testAnswer;
        const char* environment;
        bool granted;
    };
    // With neither a test answer nor the variable, permission is granted. "denied" in the variable
    // refuses it, and a test answer outranks the variable, as the last row shows: true over
    // "denied" grants.
    const Case cases[] = {{std::nullopt, nullptr, true},
                          {std::nullopt, "denied", false},
                          {std::nullopt, "allowed", true},
                          {false, nullptr, false},
                          {true, "denied", true}};
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment ? c.environment : "(unset)") + " / " +
                     (c.testAnswer ? (*c.testAnswer ? "test yes" : "test no") : "no test answer"));
        un::NotificationCenter::setUserAnswerForTesting(c.testAnswer);
        if (c.environment) {
            setenv("VELMORA_NOTIFICATIONS", c.environment, 1);
        } else {
            // The variable outlives a round: without this, the fourth case would still see the
            // third one's "allowed".
            unsetenv("VELMORA_NOTIFICATIONS");
        }
        // Starts empty so that a callback that never ran fails the comparison below. It is read
        // right after the call, so the answer has to arrive before requestAuthorization returns.
        std::optional<bool> answer;
        center.requestAuthorization(un::AuthorizationOptionAlert | un::AuthorizationOptionSound,
                                    [&answer](bool granted) { answer = granted; });
        ++asked;
        EXPECT_EQ(answer, c.granted);
        const un::NotificationSettings settings = center.notificationSettings();
        EXPECT_EQ(settings.authorizationStatus,
                  c.granted ? un::AuthorizationStatus::Authorized : un::AuthorizationStatus::Denied);
        // The value of the alert and sound options joined, as asked for above.
        EXPECT_EQ(settings.options, 6);
        // Every request counts, whatever the answer, and a refusal is not final: the second case
        // is denied and the third granted.
        EXPECT_EQ(settings.authorizationRequests, asked);
    }
    // Both settings are process-wide and would otherwise decide the answers in tests that run
    // later.
    un::NotificationCenter::setUserAnswerForTesting(std::nullopt);
    unsetenv("VELMORA_NOTIFICATIONS");
    // A refusal still files the requests; they are kept with the answer.
    EXPECT_TRUE(center.addRequest(request("daily", "t", {2030, 1, 1, 0, 0, 0})));
    center.removeAllPendingRequests();
    // Clearing the requests must leave the permission record alone: the count is still five.
    EXPECT_EQ(center.notificationSettings().authorizationRequests, asked);
}

}  // namespace
