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

// Runs `commandLine` through the shell, its output kept in `outputPath`.
inline ProgramRun runProgram(const std::string& commandLine, const std::string& outputPath) {
    ProgramRun run;
    const int status = std::system((commandLine + " > " + outputPath + " 2>&1").c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputPath);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

}  // namespace test
