#include "game/main/StopSignals.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace velmora {

namespace {

std::atomic<int> stopSignal{0};
// The handler wakes the watchdog through this pipe: a write is one of the few
// things a signal handler may do.
int wakePipe[2] = {-1, -1};

struct sigaction previousInt;
struct sigaction previousTerm;
// Never destroyed while it may run: the program ends through exit() from
// inside its frame loop, where a joinable thread object would abort it.
std::thread* watchdog = nullptr;

void onStopSignal(int signal) {
    int expected = 0;
    stopSignal.compare_exchange_strong(expected, signal);
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

void endNow(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

// Waits for the first signal, then for the grace; the process ends unless
// the run ended first (which stops this thread by closing the pipe).
void watch(std::chrono::milliseconds grace, StopSignals::EndProcess end) {
    pollfd wake{wakePipe[0], POLLIN, 0};
    char byte = 0;
    if (::poll(&wake, 1, -1) <= 0 || ::read(wakePipe[0], &byte, 1) != 1 || byte == 0) return;
    wake.revents = 0;
    const int woken = ::poll(&wake, 1, static_cast<int>(grace.count()));
    if (woken > 0 && ::read(wakePipe[0], &byte, 1) == 1 && byte == 0) return;
    std::fprintf(stderr, "velmora: still busy %lld ms after the stop signal; ending now\n",
                 static_cast<long long>(grace.count()));
    end(128 + stopSignal.load());
}

}  // namespace

StopSignals::StopSignals(std::chrono::milliseconds grace, EndProcess end) {
    stopSignal = 0;
    if (::pipe(wakePipe) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // A signal arriving in a blocking call lets it go on.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    if (wakePipe[0] >= 0) watchdog = new std::thread(watch, grace, end != nullptr ? end : endNow);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    if (watchdog != nullptr) {
        // A zero byte tells the watchdog the run ended.
        const char done = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &done, 1);
        watchdog->join();
        delete watchdog;
        watchdog = nullptr;
    }
    for (int& fd : wakePipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

bool StopSignals::requested() {
    return stopSignal.load() != 0;
}

}  // namespace velmora
