#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

// Starts `args` (the program's path first) with this process's environment
// and `extraEnv` ("NAME=value" each, replacing a variable of that name).
// The child's output goes to `output` (a file, or /dev/null), never to the
// test's own: a child still holding the test's pipe would keep whoever reads
// it (CTest) waiting after the test ends. `passFd`, when given, is handed to
// the child as its descriptor 3. Answers the child's id, or -1.
pid_t spawnProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                   const std::string& output, int passFd = -1);

}  // namespace test
