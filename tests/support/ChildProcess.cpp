/*
 * Starts a child program through posix_spawn with a merged environment and redirected output. The
 * argument and environment pointers borrow from strings that stay alive until the spawn call
 * returns.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace test {

pid_t spawnProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                   const std::string& output, int passFd) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The name keeps its '=' so that only whole names match: "PATH=" is replaced by an extra
        // "PATH=/x" but not by "PATHEXT=/x".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool given = false;
        for (const std::string& own : extraEnv) given = given || own.rfind(name, 0) == 0;
        if (!given) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order, so stderr follows stdout into the file opened just before.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    pid_t pid = -1;
    // No PATH search is made: argv[0] must be a path.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

}  // namespace test
