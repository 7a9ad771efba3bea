// How the program ends when it cannot do what it was asked, or is told to
// stop: what only the process shows (its exit status, its signals).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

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

// SIGTERM sent while the start-up still loads the stage ends the process
// within a second: the load is not waited out.
TEST(ProgramEnd, AStopSignalDuringTheLoadEndsTheRunWithinASecond) {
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
    const auto signalled = Clock::now();
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           Clock::now() - signalled < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled);
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_LE(took.count(), 1000) << contents(output);
    // It ended by itself, on its own terms: not killed by the signal.
    EXPECT_TRUE(WIFEXITED(status)) << contents(output);
}

}  // namespace
