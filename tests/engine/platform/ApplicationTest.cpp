/*
 * Runs the game application against a headless host and checks when frames are drawn, how long
 * each lasts, and the answers on language, version, device and URLs. A launch goes from the shared
 * platform application to Controller, then to run() on one static TestApplication; after that,
 * turns of the host's run loop draw frames through the Director. The Director and that application
 * outlive a single test, so the fixture puts them back to a known state around each one. The later
 * tests change process-wide settings such as environment variables and the bundle path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineDirectorCaller.h"
#include "system/foundation/Bundle.h"
#include "system/foundation/UserDefaults.h"
#include "system/uikit/HeadlessHost.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

constexpr float kInterval = 1.0f / 60.0f;

// The game's application as far as the engine sees it: its start-up sets
// the frame interval (unless told not to) and answers as told.
class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        if (interval) Director::getInstance()->setAnimationInterval(*interval);
        return launchSucceeds;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    std::optional<float> interval = kInterval;
    bool launchSucceeds = true;
    int backgrounds = 0;
    int foregrounds = 0;
};

// One object serves the whole process, so values a test sets stay until FrameDriverTest::SetUp
// restores them.
TestApplication& application() {
    static TestApplication instance;
    return instance;
}

// The platform side of a launch, as the game's application controller does it.
class Controller : public uik::ApplicationDelegate {
public:
    bool didFinishLaunching() override {
        application().run();
        return true;
    }
    void didEnterBackground() override { application().applicationDidEnterBackground(); }
    void willEnterForeground() override { application().applicationWillEnterForeground(); }
};

class FrameDriverTest : public ::testing::Test {
protected:
    // Tests that loop over cases call this again on top of gtest's own call, so it has to work on
    // a fixture that is already set up.
    void SetUp() override {
        TestApplication& app = application();
        app.interval = kInterval;
        app.launchSucceeds = true;
        app.backgrounds = app.foregrounds = 0;
        uik::Application::sharedApplication().reset();
        // The old host goes first: assigning straight over it would build the new host while the
        // old one still existed.
        host_.reset();
        host_ = std::make_unique<uik::HeadlessHost>();

        director_ = Director::getInstance();
        if (!director_->getRunningScene()) director_->runWithScene(Scene::create());
        // Puts back the usual interval after a test that chose another, such as 0.25. Setting it
        // can itself start a frame driver, which is why the driver is destroyed only after these
        // calls.
        director_->setAnimationInterval(kInterval);
        director_->startAnimation();
        // Each test starts without a frame driver.
        EngineDirectorCaller::destroy();
    }

    // Looping tests run this after each case and gtest runs it once more, by then with no host
    // left. An ASSERT that fails inside a loop skips the inner call but not gtest's.
    void TearDown() override {
        EngineDirectorCaller::destroy();
        // The rate belongs to the shared Director, so the last one tried, such as -2, would
        // otherwise carry over into the next test.
        director_->setClockRate(1.0f);
        host_.reset();
        uik::Application::sharedApplication().reset();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // The platform keeps this pointer: later background and foreground events reach the
    // application through controller_.
    void launch() { uik::Application::sharedApplication().launch(&controller_); }

    // Runs turns of the run loop and answers the delta of each frame drawn.
    std::vector<float> runTurns(int turns) {
        std::vector<float> deltas;
        for (int i = 0; i < turns; ++i) {
            // A turn counts only if the Director's total moved, so a refresh that draws nothing
            // adds no entry.
            const unsigned before = director_->getTotalFrames();
            host_->turn();
            if (director_->getTotalFrames() != before) deltas.push_back(director_->getDeltaTime());
        }
        return deltas;
    }

    std::unique_ptr<uik::HeadlessHost> host_;
    Controller controller_;
    Director* director_ = nullptr;
};

TEST_F(FrameDriverTest, EveryRefreshDrawsAFrameOneIntervalLong) {
    launch();
    const std::vector<float> deltas = runTurns(121);
    ASSERT_EQ(deltas.size(), 121u);
    // The first frame after the animation starts is the Director's own 0.
    EXPECT_EQ(deltas[0], 0.0f);
    for (size_t i = 1; i < deltas.size(); ++i) {
        EXPECT_FLOAT_EQ(deltas[i], kInterval) << "frame " << i;
    }
}

// A clock run faster than real time: each refresh still draws one frame,
// which moves the game on by that many intervals; a rate that is not above
// zero leaves real time as it is.
TEST_F(FrameDriverTest, AFasterClockMakesEachFrameLongerByItsRate) {
    launch();
    for (const auto& [rate, expected] : {std::pair{3.0f, 3.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f}}) {
        director_->setClockRate(rate);
        const std::vector<float> deltas = runTurns(5);
        ASSERT_EQ(deltas.size(), 5u) << "rate " << rate;
        // Only the last delta is checked, because the first after a launch is 0. At rate 3 it is
        // 3/60 = 0.05 s; at 0 and -2 it stays 1/60 s.
        EXPECT_FLOAT_EQ(deltas.back(), expected * kInterval) << "rate " << rate;
    }
}

TEST_F(FrameDriverTest, FramesStopWhileInactiveAndRestartWithOneInterval) {
    struct Case {
        const char* name;
        uik::HostEvent away;
        uik::HostEvent back;
        // Expected background calls, and foreground calls on return: resigning active stops the
        // frames but makes neither call.
        int backgrounds;
    };
    const Case cases[] = {
        {"minimised", uik::event::EnterBackground{}, uik::event::EnterForeground{}, 1},
        {"resigned", uik::event::ResignActive{}, uik::event::BecomeActive{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        launch();
        ASSERT_EQ(runTurns(10).size(), 10u);

        host_->post(c.away);
        EXPECT_TRUE(runTurns(30).empty());
        // If this gap counted, the first delta after the return would be about 500 s. Each of the
        // three has to be 1/60 s, without the opening 0 that follows a launch.
        host_->advanceClock(500.0);  // a long time away
        EXPECT_EQ(application().backgrounds, c.backgrounds);

        host_->post(c.back);
        const std::vector<float> deltas = runTurns(3);
        ASSERT_EQ(deltas.size(), 3u);
        for (float delta : deltas) EXPECT_FLOAT_EQ(delta, kInterval);
        EXPECT_EQ(application().foregrounds, c.backgrounds);
        TearDown();
    }
}

// Either condition is enough by itself: an interval set during a launch that then fails, or a
// successful launch that sets none. The case with neither depends on SetUp having destroyed the
// driver.
TEST_F(FrameDriverTest, OnlyASuccessfulLaunchOrAnIntervalStartsTheDriver) {
    struct Case {
        const char* name;
        bool launchSucceeds;
        std::optional<float> interval;
        bool frames;
    };
    const Case cases[] = {
        {"launch fails, no interval", false, std::nullopt, false},
        {"launch fails after an interval", false, kInterval, true},
        {"launch succeeds", true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        application().launchSucceeds = c.launchSucceeds;
        application().interval = c.interval;
        launch();
        EXPECT_EQ(!runTurns(5).empty(), c.frames);
        TearDown();
    }
}

// The driver turns seconds into whole refreshes of 1/60 s: 0.25 gives 15, so 30 refreshes draw 2
// frames, and 1/30 gives 2, so 10 draw 5. 1/120 is half a refresh and gives 0, which still draws
// on each of the 10.
TEST_F(FrameDriverTest, IntervalsCountRefreshesAndShortOnesRunEveryRefresh) {
    struct Case {
        float interval;
        int refreshes;
        int expectedInterval;
        size_t frames;
    };
    for (const Case& c :
         {Case{1.0f / 120.0f, 10, 0, 10}, Case{0.25f, 30, 15, 2}, Case{1.0f / 30.0f, 10, 2, 5}}) {
        SCOPED_TRACE(c.interval);
        SetUp();
        application().interval = c.interval;
        launch();
        EXPECT_EQ(EngineDirectorCaller::sharedDirectorCaller()->interval(), c.expectedInterval);
        EXPECT_EQ(runTurns(c.refreshes).size(), c.frames);
        TearDown();
    }
}

// ---- Platform facts ----

class ScopedEnvironment {
public:
    // A null value removes the variable while the object lives. The name is kept as a bare
    // pointer, so it has to outlive the object, as a literal does.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied before the change, since setenv or unsetenv may invalidate the pointer from
        // getenv. If the variable was not set, old_ stays empty and the destructor unsets it
        // again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ApplicationTest, LanguageComesFromTheUserDefaultsOrTheEnvironment) {
    test::TempDir config;
    ScopedEnvironment configDir("VELMORA_CONFIG_DIR", config.path().c_str());
    // These three outrank LANG in the usual locale rules, so a value from the machine running the
    // tests could hide the one under test.
    ScopedEnvironment language("LANGUAGE", nullptr);
    ScopedEnvironment all("LC_ALL", nullptr);
    ScopedEnvironment messages("LC_MESSAGES", nullptr);
    struct Case {
        const char* lang;
        const char* appleLanguage;  // first of "AppleLanguages", if any
        const char* code;
        LanguageType type;
    };
    // Code and type are separate answers: xx keeps its code but maps to ENGLISH. In the last case
    // the language in the defaults beats LANG, and zh-Hans is cut to zh.
    const Case cases[] = {
        {"pt_BR.UTF-8", nullptr, "pt", LanguageType::PORTUGUESE},
        {"de_DE", nullptr, "de", LanguageType::GERMAN},
        {"xx_YY.UTF-8", nullptr, "xx", LanguageType::ENGLISH},
        {"C", nullptr, "en", LanguageType::ENGLISH},
        {"fr_FR.UTF-8", "zh-Hans", "zh", LanguageType::CHINESE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ScopedEnvironment lang("LANG", c.lang);
        fnd::UserDefaults::resetStandardUserDefaults();
        if (c.appleLanguage) {
            fnd::UserDefaults::standardUserDefaults().setObject(
                fnd::Object::array({fnd::Object::string(c.appleLanguage)}), "AppleLanguages");
        } else {
            fnd::UserDefaults::standardUserDefaults().removeObjectForKey("AppleLanguages");
        }
        EXPECT_STREQ(application().getCurrentLanguageCode(), c.code);
        EXPECT_EQ(application().getCurrentLanguage(), c.type);
    }
    fnd::UserDefaults::resetStandardUserDefaults();
}

TEST(ApplicationTest, VersionIsTheBundlesShortVersionString) {
    test::TempDir bundle;
    fnd::Bundle::setMainBundlePath(bundle.path().string());
    // Without an Info.plist the version is empty. The file is then written under the same path, so
    // this first answer must not be remembered.
    EXPECT_EQ(application().getVersion(), "");
    bundle.write("Info.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>CFBundleShortVersionString</key><string>2.5.1</string></dict></plist>\n");
    EXPECT_EQ(application().getVersion(), "2.5.1");
    // The path is process-wide and must not go on naming this test's temporary directory.
    fnd::Bundle::setMainBundlePath("");
}

TEST(ApplicationTest, TabletsAndPhonesAreDifferentTargets) {
    for (auto [idiom, platform] :
         {std::pair{uik::UserInterfaceIdiom::Pad, ApplicationProtocol::Platform::OS_IPAD},
          std::pair{uik::UserInterfaceIdiom::Phone, ApplicationProtocol::Platform::OS_IPHONE},
          std::pair{uik::UserInterfaceIdiom::Unspecified,
                    ApplicationProtocol::Platform::OS_IPHONE}}) {
        uik::HostDescription description;
        description.idiom = idiom;
        uik::HeadlessHost host(description);
        EXPECT_EQ(application().getTargetPlatform(), platform);
    }
}

TEST(ApplicationTest, UrlsGoToThePlatform) {
    uik::HeadlessHost host;
    // The space has to reach the host as it is, not escaped.
    application().openURL("https://example.org/a b");
    EXPECT_EQ(host.openedURLs(), std::vector<std::string>{"https://example.org/a b"});
}

}  // namespace
}  // namespace engine
