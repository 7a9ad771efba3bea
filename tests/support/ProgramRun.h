#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

// The end of a program run by a test: its exit status (-1 when it did not
// exit) and what it printed, which a failed check shows so that the
// program's own words reach the test's log.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Put before a command line: the program runs without the leak check at its
// exit. clang 14's leak checker crashes in its own thread tracer ("Tracer
// caught signal 11") at the exit of the game launched from a test process
// on a loaded machine, often enough to fail the suite for nothing the game
// did; the address and undefined-behaviour checks stay, and the program's
// own runs under ctest keep the leak check.
inline constexpr const char* kNoExitLeakCheck = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 ";

// Runs `commandLine` through the shell, without the exit leak check, its
// output kept in `outputPath`.
inline ProgramRun runProgram(const std::string& commandLine, const std::string& outputPath) {
    ProgramRun run;
    const int status =
        std::system((kNoExitLeakCheck + commandLine + " > " + outputPath + " 2>&1").c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputPath);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

}  // namespace test
