#include "engine/renderer/FreedPages.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <cstdio>

namespace engine {

namespace {

using Mallctl = int (*)(const char*, void*, size_t*, void*, size_t);

Mallctl mallctlFunction() {
    static const auto mallctl = reinterpret_cast<Mallctl>(dlsym(RTLD_DEFAULT, "mallctl"));
    return mallctl;
}

}  // namespace

void returnFreedPages() {
    const Mallctl mallctl = mallctlFunction();
    // "arena.<MALLCTL_ARENAS_ALL>.purge": every arena.
    if (mallctl != nullptr) mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
}

void setFreedPagesDelay(long milliseconds) {
    const Mallctl mallctl = mallctlFunction();
    if (mallctl == nullptr) return;
    ssize_t delay = milliseconds;
    // The default of arenas made from now on...
    mallctl("arenas.dirty_decay_ms", nullptr, nullptr, &delay, sizeof(delay));
    // ...and each arena made so far; slots of arenas not made yet refuse.
    unsigned arenas = 0;
    size_t size = sizeof(arenas);
    if (mallctl("arenas.narenas", &arenas, &size, nullptr, 0) != 0) return;
    char name[48];
    for (unsigned arena = 0; arena < arenas; ++arena) {
        std::snprintf(name, sizeof(name), "arena.%u.dirty_decay_ms", arena);
        mallctl(name, nullptr, nullptr, &delay, sizeof(delay));
    }
}

}  // namespace engine
