#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/main/CommandLine.h"
#include "system/foundation/Bundle.h"

namespace {

// The fixed clock of a headless run.
constexpr float kFrameDelta = 1.0f / 60.0f;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

// Drives the Director's main loop without a window: `frames` frames back to
// back, or, with -1, one frame per animation interval until SIGINT or
// SIGTERM. Every frame advances the game by the fixed delta. Answers the
// game time that passed.
double runHeadless(engine::Director* director, int frames) {
    double gameTime = 0.0;
    if (frames >= 0) {
        for (int i = 0; i < frames; ++i) {
            director->mainLoop(kFrameDelta);
            gameTime += director->getDeltaTime();
        }
        return gameTime;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested) {
        director->mainLoop(kFrameDelta);
        gameTime += director->getDeltaTime();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<float>(director->getAnimationInterval()));
        std::this_thread::sleep_until(next);
    }
    return gameTime;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = velmora::parseCommandLine(args, error);
    if (!line) {
        std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), velmora::usage().c_str());
        return 2;
    }
    std::printf("velmora %s\n", VELMORA_VERSION);
    // The bundle given on the command line wins over $VELMORA_BUNDLE.
    if (!line->bundle.empty()) fnd::Bundle::setMainBundlePath(line->bundle);
    if (line->help) {
        std::fputs(velmora::usage().c_str(), stdout);
        return 0;
    }
    if (!line->headless) std::puts("velmora: no window support yet, running headless");
    if (line->frames < 0) std::puts("velmora: running until interrupted (Ctrl-C)");

    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    const double gameTime = runHeadless(director, line->frames);
    std::printf("velmora: %u frames drawn, %.3f s of game time\n", director->getTotalFrames(),
                gameTime);

    // Ending the Director purges it and ends the process with status 0.
    director->end();
    director->mainLoop();
    return 0;
}
