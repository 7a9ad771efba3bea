// How the program ends when it cannot do what it was asked, or is told to
// stop: what only the process shows (its exit status, its signals).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

// Last: Xlib defines macros (None, Bool, Status) that the headers above use
// as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// A stage that cannot be played ends the run with a failure after saying so,
// not with the main menu and status 0.
TEST(ProgramEnd, AStageThatCannotBeLoadedFailsTheRun) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "empty");
    struct Case {
        const char* what;
        std::string arguments;
    };
    const Case cases[] = {
        {"no such world", "--stage nosuch 1"},
        {"an empty bundle", "--bundle " + dir.str() + "empty --stage testland 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ProgramRun run =
            test::runProgram("VELMORA_WRITABLE_DIR=" + dir.str() + " " + VELMORA_PROGRAM +
                                 " --headless --frames 30 " + c.arguments,
                             dir.str() + "output.txt");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("could not be loaded"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("velmora: 30 frames drawn"), std::string::npos) << run.output;
    }
}

// Reads the file whole.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to `seconds` for `pid` to end; its wait status, or -1 when it
// goes on (it is then killed).
int waitEnd(pid_t pid, int seconds) {
    int status = 0;
    const auto started = Clock::now();
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - started > std::chrono::seconds(seconds)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

// The largest window shown on the display, or 0.
Window shownWindow(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    int best = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width * a.height > best) {
            best = a.width * a.height;
            found = children[i];
        }
    }
    if (children) XFree(children);
    return found;
}

// Whether the window shows the stage's grass over most of it.
bool showsTheStage(Display* display, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return false;
    XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    int green = 0, all = 0;
    for (int y = 0; y < a.height; y += 8) {
        for (int x = 0; x < a.width; x += 8, ++all) {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            green += g > 120 && g > r + 40 && g > b + 40;
        }
    }
    XDestroyImage(image);
    return all > 0 && green * 2 > all;
}

// What one run of the program on a display of its own came to: whether its
// window came to show the stage (and was closed then), its wait status and
// what it wrote.
struct ClosedRun {
    bool display = false;
    bool stage = false;
    int status = -1;
    std::string output;
};

// Starts the program on the sample stage in a window on a fresh Xvfb and
// closes the window, as a person does, once it shows the stage.
ClosedRun closeTheWindowOnTheStage() {
    ClosedRun run;
    test::TempDir dir;
    int displayFd[2];
    if (pipe2(displayFd, O_CLOEXEC) != 0) return run;
    // Xvfb picks a display number no other server holds and writes it to
    // the descriptor it is given.
    const pid_t server = test::spawnProcess(
        {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {},
        "/dev/null", displayFd[1]);
    ::close(displayFd[1]);
    std::string number;
    char c = 0;
    while (server > 0 && ::read(displayFd[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(displayFd[0]);
    const std::string name = ":" + number;
    Display* display = number.empty() ? nullptr : XOpenDisplay(name.c_str());
    run.display = display != nullptr;
    const std::string output = dir.str() + "output.txt";
    pid_t program = -1;
    if (display != nullptr) {
        program = test::spawnProcess(
            {VELMORA_PROGRAM, "--stage", "testland", "1"},
            {"DISPLAY=" + name, "SDL_VIDEODRIVER=x11", "VELMORA_WRITABLE_DIR=" + dir.str(),
             "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:max_malloc_fill_size=0:quarantine_size_mb=16"},
            output);
    }
    // The window is closed once it shows the stage.
    Window window = 0;
    const auto started = Clock::now();
    while (program > 0 && !run.stage && Clock::now() - started < std::chrono::seconds(90) &&
           ::waitpid(program, nullptr, WNOHANG) == 0) {
        window = shownWindow(display);
        run.stage = window != 0 && showsTheStage(display, window);
        if (!run.stage) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (run.stage) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
        // A sanitized program takes a few seconds to free its objects and
        // check for leaks, longer on a loaded machine.
        run.status = waitEnd(program, 120);
    } else if (program > 0) {
        ::kill(program, SIGKILL);
        ::waitpid(program, nullptr, 0);
    }
    if (display != nullptr) XCloseDisplay(display);
    if (server > 0) {
        ::kill(server, SIGTERM);
        waitEnd(server, 10);
    }
    run.output = contents(output);
    return run;
}

// LeakSanitizer gave up on its own exit check and reported nothing: its
// tracer, which stops every thread and scans their memory, crashed in its
// own scan (now and then, on a loaded machine). Such a run says nothing of
// a leak either way. A leak report, or a failure without that line, is the
// program's.
bool leakCheckFailedOnItsOwn(const ClosedRun& run) {
    return run.stage && WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0 &&
           run.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           run.output.find("detected memory leaks") == std::string::npos;
}

// Closing the program's window, as a person ends the game, ends the run by
// the program's own path, a stage loaded and running: status 0, and the
// leak check at its exit finds nothing the program leaked. (A stop signal
// is the same request, but its grace would cut the sanitized program's
// exit short, before the check.)
TEST(ProgramEnd, ClosingTheWindowEndsTheRunWithoutALeak) {
    // A window that goes while it is looked at is no reason to end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ClosedRun run = closeTheWindowOnTheStage();
    // Once only: a second failure of the check fails the test.
    if (leakCheckFailedOnItsOwn(run)) {
        std::printf("the leak check failed on its own; the program runs once more:\n%s\n",
                    run.output.c_str());
        run = closeTheWindowOnTheStage();
    }
    ASSERT_TRUE(run.display) << "no display from Xvfb";
    ASSERT_TRUE(run.stage) << "the program's window shows no stage\n" << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << "closing the window does not end the run\n" << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

// SIGTERM sent while the start-up still loads the stage ends the process
// by the program's own grace: the load is not waited out. The watchdog ends
// it with status 128 + the signal's number and says so; a run that waited
// for the load would quit at its first frame with status 0 and its count of
// frames drawn. The leak check is off: it runs at the exit, which the
// grace's end does not reach (the window's close above ends a run that is
// leak-checked).
TEST(ProgramEnd, AStopSignalDuringTheLoadEndsTheRunByItsGrace) {
    test::TempDir dir;
    const std::string output = dir.str() + "output.txt";
    // Everything the child needs is made before the fork: it only execs.
    std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0",
                                         "VELMORA_WRITABLE_DIR=" + dir.str()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("ASAN_OPTIONS=", 0) != 0) environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const char* argv[] = {VELMORA_PROGRAM, "--headless", "--stage", "testland", "1", nullptr};
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::execve(VELMORA_PROGRAM, const_cast<char**>(argv), envp.data());
        ::_exit(127);
    }
    ::close(fd);
    // The line comes just before the game loads its start-up and the stage.
    const auto started = Clock::now();
    while (contents(output).find("running until interrupted") == std::string::npos &&
           Clock::now() - started < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(contents(output).find("running until interrupted"), std::string::npos)
        << contents(output);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // A run that does not end at all is ended here, and fails below.
    const int status = waitEnd(pid, 60);
    const std::string said = contents(output);
    ASSERT_NE(status, -1) << "the stop signal does not end the run\n" << said;
    // It ended by itself, on its own terms: not killed by the signal.
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << said;
    EXPECT_NE(said.find("after the stop signal; ending now"), std::string::npos) << said;
    // The load was cut short: no frame loop came to its end.
    EXPECT_EQ(said.find("frames drawn"), std::string::npos) << said;
}

}  // namespace
