#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/audiotoolbox/AudioSession.h"

namespace {

using at::AudioSession;

TEST(AudioSessionTest, ObserversHearNoticesWithTheApplicationStateOfTheirMoment) {
    auto& session = AudioSession::shared();
    std::vector<std::string> heard;
    const int token = session.addObserver([&](AudioSession::Notice notice, unsigned type) {
        const std::string state = session.isApplicationActive() ? "active" : "inactive";
        switch (notice) {
            case AudioSession::Notice::Interruption:
                heard.push_back("interruption " + std::to_string(type) + " " + state);
                break;
            case AudioSession::Notice::ApplicationWillResignActive:
                heard.push_back("resign " + state);
                break;
            case AudioSession::Notice::ApplicationDidBecomeActive:
                heard.push_back("become " + state);
                break;
        }
    });
    session.postInterruption(AudioSession::kInterruptionBegan);
    session.postApplicationWillResignActive();
    session.postInterruption(AudioSession::kInterruptionEnded);
    session.postApplicationDidBecomeActive();
    session.removeObserver(token);
    session.postInterruption(AudioSession::kInterruptionBegan);
    EXPECT_EQ(heard, (std::vector<std::string>{"interruption 1 active", "resign active",
                                               "interruption 0 inactive", "become active"}));
}

TEST(AudioSessionTest, CategoryAndActivationCanBeRefused) {
    auto& session = AudioSession::shared();
    EXPECT_TRUE(session.setCategoryAmbient());
    EXPECT_TRUE(session.isCategoryAmbient());
    int error = 0;
    EXPECT_TRUE(session.setActive(true, &error));
    session.failActivation(561015905);
    EXPECT_FALSE(session.setActive(true, &error));
    EXPECT_EQ(error, 561015905);
    session.failActivation(0);
    session.failCategoryChanges(true);
    EXPECT_FALSE(session.setCategoryAmbient());
    session.failCategoryChanges(false);
}

}  // namespace
