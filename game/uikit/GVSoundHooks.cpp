/*
 * Keeps one process-wide set of sound callbacks and forwards play, preload and unload requests to
 * it, dropping a request whose callback is empty.
 */
#include "game/uikit/GVSoundHooks.h"

#include <utility>

namespace {

GVSoundHooks::Calls& installed() {
    // Built on first use, so it exists however early install runs.
    static GVSoundHooks::Calls calls;
    return calls;
}

}  // namespace

GVSoundHooks::Calls GVSoundHooks::install(Calls calls) {
    return std::exchange(installed(), std::move(calls));
}

void GVSoundHooks::play(const std::string& name) {
    if (installed().play) installed().play(name);
}

void GVSoundHooks::preload(const std::string& listFile) {
    if (installed().preload) installed().preload(listFile);
}

void GVSoundHooks::unload(const std::string& listFile) {
    if (installed().unload) installed().unload(listFile);
}
