// A velmora:// link on the command line reaches the game as the platform's
// open-link request: the title screen takes it up once it shows.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

TEST(OpenLink, TheTitleScreenTakesUpTheLinkTheProgramWasOpenedWith) {
    struct Case {
        const char* what;
        const char* link;
        bool takenUp;
    };
    // A path with a slash is no plain name: the link is refused before any
    // request leaves, and says so.
    const Case cases[] = {{"a link", " 'velmora://CODE1?token=a/b'", true}, {"no link", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        // Eight seconds of game time at eight times the pace: past the
        // splash to the title screen.
        const test::ProgramRun run =
            test::runProgram("VELMORA_WRITABLE_DIR=" + dir.str() + " " + VELMORA_PROGRAM +
                                 " --headless --frames 60 --speed 8" + c.link,
                             dir.str() + "output.txt");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("RestoreContent: the link's path or token is not a plain name") !=
                      std::string::npos,
                  c.takenUp)
            << run.output;
    }
}

}  // namespace
