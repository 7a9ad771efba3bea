// The privacy button on a desktop without a browser: on the title screen the
// gear opens the options, Privacy finds nothing to open the page with, and
// a notice tells the player so and where the page is; its OK closes it over
// the options.

#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

// The options' dark board; the notice's amber OK and its dark brown box.
bool panel(const unsigned char* p) { return near(p, 48, 36, 50, 12); }
bool amber(const unsigned char* p) { return near(p, 230, 170, 60, 25); }
bool noticeBox(const unsigned char* p) { return near(p, 60, 40, 32, 12); }

class PrivacyPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        ownFolder("XDG_DATA_HOME");
        // No program of the desktop's is found: xdg-open, the opener of web
        // pages, is not there.
        ownFolder("PATH");
    }
    bool optionsShow() { return shareNow(230, 100, 840, 530, panel) > 0.4; }
    bool noticeShows() {
        const double mid = designHeight() / 2;
        return shareNow(504, mid + 110, 564, mid + 122, amber) > 0.5 && shareNow(270, mid - 20, 300, mid + 20, noticeBox) > 0.8;
    }
};

TEST_F(PrivacyPlayTest, WithoutABrowserPrivacyTellsWhereThePolicyIs) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_TRUE(waitFor(120, [&] { return shareNow(434, 480, 634, 536, startColour) > 0.25; }))
        << "no main screen";
    // The gear answers once the title screen has settled: tapped until the
    // options come up.
    ASSERT_TRUE(waitFor(30, [&] {
        clickDesign(1068 - 35, 35);
        return waitFor(3, [&] { return optionsShow(); });
    })) << "the gear opens no options";

    // Privacy is the second of the row of round buttons, left of the cloud
    // and the credits.
    ASSERT_TRUE(waitFor(20, [&] {
        clickDesign(473, 337);
        return waitFor(3, [&] { return noticeShows(); });
    })) << "Privacy on a desktop without a browser says nothing";
    keep(shot(), "notice");

    const double mid = designHeight() / 2;
    clickDesign(534, mid + 116);
    ASSERT_TRUE(waitFor(20, [&] { return !noticeShows() && optionsShow(); }))
        << "OK does not close the notice over the options";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
