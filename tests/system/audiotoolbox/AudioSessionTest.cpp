/*
 * Checks that the shared audio session tells observers of interruptions and can be made to refuse
 * activation or category changes. The session outlives each test, so observers and forced failures
 * are taken back before a test ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "system/audiotoolbox/AudioSession.h"

namespace {

using at::AudioSession;

TEST(AudioSessionTest, ObserversHearInterruptionsUntilTheyLeave) {
    auto& session = AudioSession::shared();
    std::vector<unsigned> heard;
    const int token = session.addObserver([&](unsigned type) { heard.push_back(type); });
    session.postInterruption(AudioSession::kInterruptionBegan);
    session.postInterruption(AudioSession::kInterruptionEnded);
    // The observer holds `heard` by reference, so it must leave before the vector dies; the post
    // that follows must add no third entry.
    session.removeObserver(token);
    session.postInterruption(AudioSession::kInterruptionBegan);
    EXPECT_EQ(heard, (std::vector<unsigned>{AudioSession::kInterruptionBegan,
                                            AudioSession::kInterruptionEnded}));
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
    // Set back to zero so that the forced error does not reach later users of the session.
    session.failActivation(0);
    session.failCategoryChanges(true);
    EXPECT_FALSE(session.setCategoryAmbient());
    session.failCategoryChanges(false);
}

}  // namespace
