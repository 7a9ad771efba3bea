/*
 * Drives the debug console's commands without a network listener and checks the replies and their
 * effect on the engine. One end of a socket pair plays the client the console answers, and the
 * test reads and writes the other end. A helper looks up a command line and calls its handler on
 * the test's thread. Many handlers only post work to the Director's scheduler, so a test runs a
 * frame before it looks for the effect. A second fixture adds a view and a running scene for
 * commands that need them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Configuration.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/EngineServices.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Console;

// Records the touches the console simulates.
class TouchRecorder : public engine::services::TouchReceiver {
public:
    struct Touch {
        std::string phase;
        intptr_t id;
        float x, y;
    };
    void handleTouchesBegin(int count, intptr_t ids[], float xs[], float ys[]) override {
        record("began", count, ids, xs, ys);
    }
    void handleTouchesMove(int count, intptr_t ids[], float xs[], float ys[]) override {
        record("moved", count, ids, xs, ys);
    }
    void handleTouchesEnd(int count, intptr_t ids[], float xs[], float ys[]) override {
        record("ended", count, ids, xs, ys);
    }
    std::vector<Touch> touches;

private:
    void record(const char* phase, int count, intptr_t ids[], float xs[], float ys[]) {
        // Flattens the parallel arrays into one entry per touch point, copying the values so that
        // nothing refers to the caller's arrays later.
        for (int i = 0; i < count; ++i) touches.push_back({phase, ids[i], xs[i], ys[i]});
    }
};

// A console with a client on one end of a socket pair; the test reads the
// replies from the other end.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The console writes to fds[0], and the test uses fds[1].
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        engine::Director::getInstance();  // posted work goes through its scheduler
        console = new Console();
        engine::services::setTouchReceiver(&touches);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the pointer to it has to be withdrawn before
        // the fixture goes.
        engine::services::setTouchReceiver(nullptr);
        console->release();
        // The exit test sets this to -1 after the console has closed the descriptor. Closing the
        // number twice could hit another file that has since been given it.
        if (fds[0] >= 0) ::close(fds[0]);
        ::close(fds[1]);
    }

    int client() const { return fds[0]; }

    // Runs a command line the way a listener would: the first word picks the
    // command, the first word of the rest picks a sub-command, whose handler
    // gets the rest including its own name.
    void run(const std::string& line) {
        // For "touch tap 10 20" the name is "touch" and the rest is "tap 10 20"; the sub-command
        // "tap" is found and its handler gets "tap 10 20". A line without a space gives empty
        // arguments.
        const size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        const std::string args = space == std::string::npos ? "" : line.substr(space + 1);
        const Console::Command* command = console->getCommand(name);
        // A failed ASSERT leaves only this helper; the calling test goes on and meets missing
        // replies.
        ASSERT_NE(command, nullptr) << name;
        const Console::Command* sub = command->getSubCommand(args.substr(0, args.find(' ')));
        // Without a matching sub-command the command's own handler runs, as for a plain "fps".
        if (sub != nullptr) command = sub;
        ASSERT_TRUE(command->getCallback()) << line;
        command->getCallback()(client(), args);
    }

    // Everything the client has been sent so far.
    std::string replies() {
        std::string text;
        char buffer[4096];
        for (;;) {
            // MSG_DONTWAIT makes an empty socket end the loop instead of blocking. Reading also
            // consumes, so the next call answers only what was sent since.
            const ssize_t got = ::recv(fds[1], buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

    // Runs the main thread's posted functions.
    void frame() { engine::Director::getInstance()->getScheduler()->update(0.0f); }

    int fds[2] = {-1, -1};
    Console* console = nullptr;
    TouchRecorder touches;
};

// The column at which `text` ends when tabs stop every 8 columns.
size_t column(const std::string& text) {
    size_t col = 0;
    // A tab moves to the next multiple of 8: "\thelp\t" ends at 8, then 12, then 16.
    for (char c : text) col = c == '\t' ? (col / 8 + 1) * 8 : col + 1;
    return col;
}

TEST_F(ConsoleTest, HelpListsEveryCommandInAlignedColumns) {
    run("help");
    const std::string text = replies();
    const std::string title = "\nAvailable commands:\n";
    ASSERT_EQ(text.rfind(title, 0), 0u);

    std::istringstream lines(text.substr(title.size()));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line[0], '\t') << line;
        const size_t nameEnd = line.find('\t', 1);
        const std::string name = line.substr(1, nameEnd - 1);
        const size_t helpStart = line.find_first_not_of('\t', nameEnd);
        // The text before the help, tabs included, must end at column 32 whatever the length of
        // the name.
        EXPECT_EQ(column(line.substr(0, helpStart)), 32u) << line;
        EXPECT_EQ(line.substr(helpStart), console->getCommand(name)->getHelp());
        names.push_back(name);
    }
    // Sorted before comparing, so the listing may come in any order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"allocator", "config", "debugmsg", "director", "exit",
                                        "fileutils", "fps", "help", "projection", "resolution",
                                        "scenegraph", "texture", "touch", "upload", "version"}));
}

TEST_F(ConsoleTest, HelpPadsNamesByLengthAndSkipsEmptyHelp) {
    struct Case {
        std::string name;
        std::string padding;
    };
    // The leading tab puts each name at column 8. A name of 7 letters ends at 15 and needs three
    // tabs to reach 32, one of 8 ends at 16 and needs two, and one of 24 ends at 32 and needs
    // none.
    const Case cases[] = {
        {"a", "\t\t\t"},
        {"seven77", "\t\t\t"},
        {"eight888", "\t\t"},
        {std::string(16, 'x'), "\t"},
        {std::string(24, 'y'), ""},
    };
    std::unordered_map<std::string, std::unique_ptr<Console::Command>> table;
    for (const Case& c : cases) table[c.name] = std::make_unique<Console::Command>(c.name, "help");
    // A command with empty help is left out of the listing altogether.
    table["quiet"] = std::make_unique<Console::Command>("quiet", "");

    Console::sendHelp(client(), table, "T\n");
    const std::string text = replies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(text.find("\t" + c.name + c.padding + "help\n"), std::string::npos);
    }
    EXPECT_EQ(text.find("quiet"), std::string::npos);
}

TEST_F(ConsoleTest, VersionAndAllocatorAnswer) {
    run("version");
    EXPECT_EQ(replies(), "engine-4.0\n");
    run("allocator");
    EXPECT_EQ(replies(),
              "allocator diagnostics not available. ENGINE_ENABLE_ALLOCATOR_DIAGNOSTICS must be "
              "set to 1 in engineConfig\n");
}

TEST_F(ConsoleTest, TapPostsOneBeganAndOneEndedTouch) {
    run("touch tap 10 20");
    EXPECT_TRUE(touches.touches.empty());  // posted, not run yet
    frame();
    ASSERT_EQ(touches.touches.size(), 2u);
    EXPECT_EQ(touches.touches[0].phase, "began");
    EXPECT_EQ(touches.touches[1].phase, "ended");
    for (const auto& t : touches.touches) {
        EXPECT_EQ(t.x, 10.0f);
        EXPECT_EQ(t.y, 20.0f);
        // Began and ended must carry the same id, since that is what makes them one touch.
        EXPECT_EQ(t.id, touches.touches[0].id);
    }
    EXPECT_EQ(replies(), "");
}

TEST_F(ConsoleTest, TouchWithBadArgumentsPostsNothing) {
    // The lines with two spaces fail because splitting keeps the empty piece between them, which
    // is one argument too many and not a number. "4e" fails because the whole piece has to be a
    // number.
    for (const char* line :
         {"touch tap 10", "touch tap 10 x", "touch tap 10  20", "touch tap 10 20 30",
          "touch tap  10 20", "touch swipe 1 2 3", "touch swipe 1 2 3 4e"}) {
        SCOPED_TRACE(line);
        run(line);
        EXPECT_EQ(replies(), "touch: invalid arguments.\n");
    }
    // The error replies came at once; this frame shows that no touch was posted beside them.
    frame();
    EXPECT_TRUE(touches.touches.empty());
}

struct SwipeCase {
    const char* name;
    const char* line;
    // Only the moves between the began and ended touches, which each swipe has in addition.
    std::vector<std::pair<float, float>> moves;
};

// The major axis moves by 1 a step and the minor one by its full distance over the steps left.
// From (8, 4) to (0, 0), y falls by 4/8 to 3.5, by 4/7 to 2.93, by 4/6 to 2.26 and so on. With
// equal distances y is the major axis.
TEST_F(ConsoleTest, SwipeStepsTheMinorAxisByItsDistanceOverTheStepsLeft) {
    const SwipeCase cases[] = {
        {"along x",
         "touch swipe 0 0 10 0",
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
        {"shorter than one step", "touch swipe 0 0 0.5 0", {}},
        // The minor steps are d/4, d/3 and d/2: the line overshoots its end.
        {"diagonal: y is major", "touch swipe 0 0 4 4", {{1, 1}, {2.333333f, 2}, {4.333333f, 3}}},
        {"shallow, backwards",
         "touch swipe 8 4 0 0",
         {{7, 3.5f},
          {6, 2.928571f},
          {5, 2.261905f},
          {4, 1.461905f},
          {3, 0.461905f},
          {2, -0.871429f},
          {1, -2.871429f}}},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps adding, so each case starts from an empty list.
        touches.touches.clear();
        run(c.line);
        frame();
        // Two more than the moves, for began and ended; a swipe shorter than one step has just
        // those two.
        ASSERT_EQ(touches.touches.size(), c.moves.size() + 2);
        EXPECT_EQ(touches.touches.front().phase, "began");
        EXPECT_EQ(touches.touches.back().phase, "ended");
        for (size_t i = 0; i < c.moves.size(); ++i) {
            const auto& t = touches.touches[i + 1];
            EXPECT_EQ(t.phase, "moved");
            // The expected values are written to six decimals, hence the tolerance.
            EXPECT_NEAR(t.x, c.moves[i].first, 1e-5) << i;
            EXPECT_NEAR(t.y, c.moves[i].second, 1e-5) << i;
        }
    }
}

TEST_F(ConsoleTest, UploadWritesOnlyInsideItsDirectory) {
    // The upload directory is fixed at the first upload of the run.
    // It stands inside a folder of the test's own, so that nothing else
    // writes beside it where an escaping upload would land.
    static test::TempDir home;
    const std::filesystem::path uploads = home.path() / "uploads";
    // A death test's child ends by exit(), which removes the directory it
    // inherited: make it again when the test is repeated.
    std::filesystem::create_directories(uploads);
    // Must be set before the first upload, which fixes the directory for the rest of the run.
    engine::FileUtils::getInstance()->setWritablePath(uploads.string() + "/");
    // The upload handler reads its request from the client socket, so the bytes have to be sent
    // before the command runs, or it would find nothing to read.
    const auto send = [this](const std::string& bytes) {
        ASSERT_EQ(::send(fds[1], bytes.data(), bytes.size(), 0),
                  static_cast<ssize_t>(bytes.size()));
    };

    // A request is the file name, a space, the content in base64 and a line break.
    send("hello.txt aGVsbG8gd29ybGQ=\n");
    run("upload");
    EXPECT_EQ(replies(), "");
    std::ifstream written(uploads / "hello.txt");
    std::string contents((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(contents, "hello world");

    // Each name holds something that could lead out of the directory or into another one: a slash,
    // the parent directory, a backslash or a colon.
    for (const char* name : {"a/b.txt", "..", "sub\\x", "c:d"}) {
        SCOPED_TRACE(name);
        send(std::string(name) + " aGVsbG8=\n");
        run("upload");
        EXPECT_EQ(replies(), "upload: invalid file name!\n");
        // Drop what the refused command left unread.
        char drain[256];
        while (::recv(client(), drain, sizeof(drain), MSG_DONTWAIT) > 0) {
        }
    }
    std::vector<std::string> files;
    // Goes through subfolders too, so a file written under "a" or "sub" would be found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(uploads))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"hello.txt"}));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "b.txt"));
}

TEST_F(ConsoleTest, DebugMessagesAreQueuedOnlyWhileForwardingIsOn) {
    console->log("before\n");
    run("debugmsg on");
    run("debugmsg");
    // This is the only reply: "debugmsg on" switches without answering.
    EXPECT_EQ(replies(), "Debug message is: on\n");
    console->log("during\n");
    run("debugmsg off");
    console->log("after\n");
    // Of three messages only the one logged between on and off is kept.
    EXPECT_EQ(console->getDebugStrings(), (std::vector<std::string>{"during\n"}));
    EXPECT_FALSE(console->isForwardingDebugStrings());
}

TEST_F(ConsoleTest, ExitClosesTheClient) {
    run("exit");
    // The console has closed this descriptor; the mark keeps TearDown from closing it again.
    fds[0] = -1;
    char byte;
    EXPECT_EQ(::recv(fds[1], &byte, 1, 0), 0);  // end of stream
}

TEST_F(ConsoleTest, RepliesAreSentWholeOrNotAtAll) {
    // The bare prompt is held back: the call answers 0 and nothing reaches the client.
    EXPECT_EQ(Console::sendFormatted(client(), "%s", "> "), 0);
    EXPECT_EQ(replies(), "");

    // A small, non-blocking client buffer makes sends come back short or
    // refused until the reader catches up; no byte may be lost.
    const int size = 4096;
    ::setsockopt(client(), SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    ::fcntl(client(), F_SETFL, ::fcntl(client(), F_GETFL) | O_NONBLOCK);
    std::string big;
    // Counting numbers make a lost or swapped stretch visible, and the resize cuts the last number
    // so that the length is exactly 16000.
    for (int i = 0; big.size() < 16000; ++i) big += std::to_string(i) + ",";
    big.resize(16000);

    std::string received;
    std::thread reader([&] {
        // Lets the sender fill the small buffer before anything is read, so that it really meets
        // short or refused sends.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        char buffer[1024];
        while (received.size() < big.size()) {
            const ssize_t got = ::recv(fds[1], buffer, sizeof(buffer), 0);
            // Once the sending side is shut down, recv answers 0 when the data ends. A reply that
            // came up short therefore ends the thread instead of leaving it blocked.
            if (got <= 0) break;
            received.append(buffer, static_cast<size_t>(got));
        }
    });
    const int sent = Console::sendFormatted(client(), "%s", big.c_str());
    ::shutdown(client(), SHUT_WR);
    // The string belongs to the reader until it has been joined; only then may the test look at
    // it.
    reader.join();
    EXPECT_EQ(sent, 16000);
    ASSERT_EQ(received.size(), big.size());
    EXPECT_TRUE(received == big) << "bytes arrived out of order";
}

// The console driving a Director that has a view and a running scene.
class ConsoleDirectorTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        director = engine::Director::getInstance();
        director->setOpenGLView(test::CountingView::create(1068.0f, 600.0f));
        director->setProjection(engine::Director::Projection::_3D);
        director->runWithScene(test::RecordingScene::create("scene", nullptr));
        // One turn of the main loop, so that the tests begin with the scene in place.
        director->mainLoop(1.0f / 60.0f);
    }
    void TearDown() override {
        // Commands may leave the Director paused or showing its statistics. Both are undone here,
        // because the Director is shared with the tests that follow.
        if (director->isPaused()) director->resume();
        director->setDisplayStats(false);
        director->restartDirector();
        test::drainAutoreleasePool();
        // Last, in the reverse order of SetUp: the console and its sockets outlive the Director's
        // restart.
        ConsoleTest::TearDown();
    }

    engine::Director* director = nullptr;
};

TEST_F(ConsoleDirectorTest, CommandsDriveTheDirector) {
    using engine::Director;
    struct Case {
        const char* line;
        // Whether the command waits for the main thread's next update.
        bool posted;
        // Brings the Director into the opposite state, and is null where the fixture's starting
        // state already is that.
        std::function<void(Director*)> before;
        std::function<bool(Director*)> done;
    };
    const Case cases[] = {
        {"director pause", true, nullptr, [](Director* d) { return d->isPaused(); }},
        {"director resume", false, [](Director* d) { d->pause(); },
         [](Director* d) { return !d->isPaused(); }},
        {"director stop", true, nullptr, [](Director* d) { return !d->isValid(); }},
        {"director start", false, [](Director* d) { d->stopAnimation(); },
         [](Director* d) { return d->isValid(); }},
        {"fps on", true, nullptr, [](Director* d) { return d->isDisplayStats(); }},
        {"fps off", true, [](Director* d) { d->setDisplayStats(true); },
         [](Director* d) { return !d->isDisplayStats(); }},
        {"projection 2d", true, nullptr,
         [](Director* d) { return d->getProjection() == Director::Projection::_2D; }},
        {"projection 3d", true, [](Director* d) { d->setProjection(Director::Projection::_2D); },
         [](Director* d) { return d->getProjection() == Director::Projection::_3D; }},
    };
    // Only "director resume" and "director start" act at once on the calling thread; the other
    // commands need a scheduler update.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.before) c.before(director);
        // The wanted state must not hold yet, or the case would pass without the command doing
        // anything.
        ASSERT_FALSE(c.done(director));
        run(c.line);
        if (c.posted) {
            EXPECT_FALSE(c.done(director)) << "ran before the main thread's update";
            frame();
        }
        EXPECT_TRUE(c.done(director));
        EXPECT_EQ(replies(), "");
        // Back to a running, unpaused Director for the next case.
        director->resume();
        // The stop case leaves the Director invalid, and the cases after it need it running.
        director->startAnimation();
    }
}

TEST_F(ConsoleDirectorTest, FpsAndProjectionReportTheDirectorsState) {
    run("fps");
    director->setDisplayStats(true);
    run("fps");
    // Neither reply was read in between, so both arrive together and in order.
    EXPECT_EQ(replies(), "FPS is: off\nFPS is: on\n");

    struct Case {
        engine::Director::Projection projection;
        const char* reply;
    };
    // The value 7 matches no enumerator and reaches the branch for unknown projections.
    const Case cases[] = {
        {engine::Director::Projection::_2D, "Current projection: 2d\n"},
        {engine::Director::Projection::_3D, "Current projection: 3d\n"},
        {engine::Director::Projection::CUSTOM, "Current projection: custom\n"},
        {static_cast<engine::Director::Projection>(7), "Current projection: unknown\n"},
    };
    for (const Case& c : cases) {
        director->setProjection(c.projection);
        run("projection");
        EXPECT_EQ(replies(), c.reply);
    }
}

TEST_F(ConsoleDirectorTest, ConfigRepliesWithTheConfigurationOnTheMainThread) {
    // A key that belongs to this test, so that the reply is shown to include values set at run
    // time.
    engine::Configuration::getInstance()->setValue("console.test.key",
                                                   engine::Value("console test value"));
    run("config");
    EXPECT_EQ(replies(), "");
    frame();
    const std::string text = replies();
    // A reply sent from the main thread ends with the prompt.
    EXPECT_EQ(text, engine::Configuration::getInstance()->getInfo() + "> ");
    EXPECT_NE(text.find("console test value"), std::string::npos);
}

TEST_F(ConsoleDirectorTest, SceneGraphListsTheRunningTreeByDepth) {
    engine::Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    engine::Node* parent = engine::Node::create();
    parent->setTag(41);
    engine::Node* child = engine::Node::create();
    child->setTag(42);
    parent->addChild(child);
    scene->addChild(parent);

    run("scenegraph");
    EXPECT_EQ(replies(), "");
    frame();

    // The expected listing, built by walking the same tree.
    std::string expected = "\n";
    int total = 0;
    // A std::function, because the lambda has to call itself by name. Each node comes before its
    // children, with one dash per level, so the scene has none and its children have one.
    const std::function<void(engine::Node*, int)> walk = [&](engine::Node* node, int depth) {
        expected += std::string(depth, '-') + " " + node->getDescription() + "\n";
        ++total;
        for (engine::Node* n : node->getChildren()) walk(n, depth + 1);
    };
    walk(scene, 0);
    expected += "Total Nodes: " + std::to_string(total) + "\n> ";
    const std::string text = replies();
    EXPECT_EQ(text, expected);
    // The expected text follows the same rule as the listing, so this fixed piece pins the depth
    // and order of the two tagged nodes independently.
    EXPECT_NE(text.find("\n- <Node | Tag = 41\n-- <Node | Tag = 42\n"), std::string::npos);
}

TEST_F(ConsoleDirectorTest, ResolutionSetsTheDesignSizeOnTheMainThread) {
    using Policy = engine::GLView::ResolutionPolicy;
    engine::GLView* view = director->getOpenGLView();
    // A known starting point, since the last cases expect the size and policy to stay as they
    // were.
    view->setDesignResolutionSize(1068.0f, 600.0f, Policy::EXACT_FIT);
    struct Case {
        const char* line;
        engine::Size design;
        Policy policy;
    };
    // Unreadable values count as 0, and the view ignores a zero size.
    const Case cases[] = {
        {"resolution 534.5 300.25 2", {534.5f, 300.25f}, Policy::SHOW_ALL},
        {"resolution 800 450", {800.0f, 450.0f}, Policy::EXACT_FIT},
        {"resolution 640 x 3", {800.0f, 450.0f}, Policy::EXACT_FIT},
        {"resolution wide 480 1", {800.0f, 450.0f}, Policy::EXACT_FIT},
    };
    // The order matters. The first case leaves SHOW_ALL, so the second shows that a missing policy
    // means EXACT_FIT. The third reads "x" as height 0 and the fourth "wide" as width 0, so both
    // leave 800 x 450 in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run(c.line);
        frame();
        EXPECT_EQ(view->getDesignResolutionSize().width, c.design.width);
        EXPECT_EQ(view->getDesignResolutionSize().height, c.design.height);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(replies(), "");
    }
}

TEST_F(ConsoleDirectorTest, ResolutionWithoutArgumentsReportsTheWindow) {
    // Half the frame's width and two thirds of its height: showing all of it
    // scales by about 1.5 and leaves bars at the sides. The Director's window
    // is the design, in points and (at scale 1) in pixels.
    director->getOpenGLView()->setDesignResolutionSize(534.9f, 400.7f,
                                                       engine::GLView::ResolutionPolicy::SHOW_ALL);
    run("resolution");
    // Fractions are cut off, not rounded: 534.9 x 400.7 is reported as 534 x 400.
    EXPECT_EQ(replies(),
              "Window Size:\n\t534 x 400 (points)\n\t534 x 400 (pixels)\n"
              "\t534 x 400 (design resolution)\nResolution Policy: 2\nVisible Rect:\n"
              "\torigin: 0 x 0\n\tsize: 534 x 400\n");

    // A design wider than an int reports the largest int.
    run("resolution 3e9 600 0");
    // Setting the size is posted and needs this frame, while the report that follows answers at
    // once.
    frame();
    run("resolution");
    EXPECT_NE(replies().find("\t2147483647 x 600 (design resolution)\n"), std::string::npos);
}

TEST_F(ConsoleTest, ResolutionReportWithoutAViewSaysSo) {
    // Restarting keeps the view that an earlier test may have set.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    engine::Director::getInstance()->restartDirector();
    // Makes sure of the precondition; with a view left in place the command would report sizes.
    ASSERT_EQ(engine::Director::getInstance()->getOpenGLView(), nullptr);
    run("resolution");
    EXPECT_EQ(replies(), "resolution: not available: there is no view.\n");
    run("resolution 800 600 1");
    frame();  // nothing to set, nothing to break
    EXPECT_EQ(replies(), "");
}

TEST_F(ConsoleTest, SceneGraphWithoutARunningSceneIsEmpty) {
    // A fresh Director state: no scene has been run.
    engine::Director::getInstance()->restartDirector();
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    run("scenegraph");
    frame();
    // Even without a scene the client gets the total and the prompt, so it is not left waiting.
    EXPECT_EQ(replies(), "\nTotal Nodes: 0\n> ");
}

TEST_F(ConsoleTest, DirectorEndEndsTheProcessAtTheNextLoop) {
    // An earlier test may have left the GL driver's threads running: a child
    // forked from here could wait forever on a lock one of them held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so ending it leaves this one alone. The child must exit
    // with 0; the 3 after the loop tells a Director that carried on from one that ended the
    // process.
    EXPECT_EXIT(
        {
            run("director end");
            engine::Director::getInstance()->mainLoop();
            std::exit(3);  // not reached when the Director ends the process
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ConsoleTextTest, SplitAndIsFloat) {
    struct SplitCase {
        std::string text;
        std::vector<std::string> pieces;
    };
    // Two separators in a row give an empty piece, but a separator at the end does not, and empty
    // text gives no pieces at all.
    const SplitCase splits[] = {
        {"", {}},
        {"tap", {"tap"}},
        {"tap 1 2", {"tap", "1", "2"}},
        {"tap  2", {"tap", "", "2"}},
        {"tap 1 ", {"tap", "1"}},
    };
    for (const SplitCase& c : splits) EXPECT_EQ(Console::split(c.text, ' '), c.pieces) << c.text;

    struct FloatCase {
        const char* text;
        bool isFloat;
    };
    // The whole text has to be a number: spaces on either side or letters after it make it fail.
    const FloatCase floats[] = {{"1", true},   {"-2.5", true}, {"1e3", true}, {"", false},
                                {" 1", false}, {"1 ", false},  {"1x", false}, {"x", false}};
    for (const FloatCase& c : floats) EXPECT_EQ(Console::isFloat(c.text), c.isFloat) << c.text;
}

TEST(ConsoleCommandTest, CopiesOwnTheirSubCommands) {
    Console::Command original("parent", "help");
    original.addSubCommand({"child", "child help", [](int, const std::string&) {}});
    Console::Command copy(original);
    // Replaces the original's sub-commands. A copy that only shared them would now point at
    // destroyed objects.
    original = Console::Command("other", "");
    ASSERT_NE(copy.getSubCommand("child"), nullptr);
    EXPECT_EQ(copy.getSubCommand("child")->getHelp(), "child help");
    EXPECT_EQ(original.getSubCommand("child"), nullptr);
    const Console::Command& self = copy;
    // An assignment that emptied its own table before copying would lose the child here.
    copy = self;  // self-assignment keeps everything
    EXPECT_NE(copy.getSubCommand("child"), nullptr);
}

}  // namespace
