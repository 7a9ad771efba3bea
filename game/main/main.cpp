#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "game/app/AppController.h"
#include "game/app/AppDelegate.h"
#include "game/app/FrameCapture.h"
#include "game/app/SampleScene.h"
#include "game/main/CommandLine.h"
#include "game/main/StageStart.h"
#include "game/main/StopSignals.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/Bundle.h"
#include "system/uikit/HeadlessHost.h"
#include "system/uikit/SdlHost.h"
#include "system/uikit/Window.h"

namespace {

// How long a stop signal waits for the frame it arrived in (a load among
// them) before the process ends without it.
constexpr std::chrono::milliseconds kStopGrace(400);

// The window, or, with --headless or without a display, a host without one.
std::unique_ptr<uik::Host> makeHost(bool headless) {
    if (!headless) {
        std::string error;
        if (auto host = uik::SdlHost::create(uik::SdlHostOptions{}, &error)) return host;
        std::printf("velmora: no window (%s), running headless\n", error.c_str());
    }
    return std::make_unique<uik::HeadlessHost>();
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
    // From here on a stop signal is heard, the start-up's loading included.
    const velmora::StopSignals stopSignals(kStopGrace);
    std::printf("velmora %s\n", VELMORA_VERSION);
    // The bundle given on the command line wins over $VELMORA_BUNDLE.
    if (!line->bundle.empty()) fnd::Bundle::setMainBundlePath(line->bundle);
    if (line->help) {
        std::fputs(velmora::usage().c_str(), stdout);
        return 0;
    }
    // Without its bundle the game has nothing to show; say so once instead
    // of failing on every file.
    const std::string bundle = fnd::Bundle::mainBundle().resourcePath();
    std::error_code ignored;
    if (!std::filesystem::is_directory(bundle, ignored)) {
        std::fprintf(stderr, "velmora: the bundle %s is not a directory\n", bundle.c_str());
        return 1;
    }
    // A screenshot that cannot be kept fails the run before its frames.
    if (!line->screenshot.empty()) {
        const std::string problem = velmora::screenshotPathError(line->screenshot);
        if (!problem.empty()) {
            std::fprintf(stderr, "velmora: %s\n", problem.c_str());
            return 1;
        }
    }

    std::unique_ptr<uik::Host> host = makeHost(line->headless);
    const bool headless = host->isHeadless();
    if (line->frames < 0) {
        std::puts(headless ? "velmora: running until interrupted (Ctrl-C)"
                           : "velmora: running until the window closes");
        // Said at once, so that whoever waits on the output knows the run is up.
        std::fflush(stdout);
    }

    if (line->seed) GVUtils::seedRandom(*line->seed);
    AppDelegate application;
    application.setRandomSeed(line->seed);
    // The stage asked for, or the engine's sample scene, stands in for the
    // splash and the main menu.
    bool stageNotMade = false;
    if (!line->stageWorld.empty()) {
        application.setFirstScene(
            [&line, &stageNotMade] {
                if (line->slot != 0) velmora::loadSaveSlot(line->slot);
                engine::Scene* stage =
                    velmora::makeStageScene(line->stageWorld, line->stage, line->endStage);
                stageNotMade = stage == nullptr;
                return stage;
            });
    } else if (line->sample) {
        application.setFirstScene([] { return SampleScene::create(); });
    }
    // Every stage started from the map ends as asked too.
    if (!line->endStage.empty()) {
        application.setStageStarted([&line](GVGameplayScene* scene) {
            velmora::scheduleStageEndOncePlaying(scene, line->endStage);
        });
    }
    AppController controller;
    uik::Application& platform = uik::Application::sharedApplication();
    platform.launch(&controller);
    if (!line->url.empty()) platform.openIncomingURL(line->url);
    if (!controller.hasView()) std::puts("velmora: no GPU device, running without a view");

    // The display's refreshes drive the frames; a headless host has no
    // display, so an endless headless run keeps the pace of one.
    engine::Director* director = engine::Director::getInstance();
    director->setClockRate(static_cast<float>(line->speed));
    const bool screenshot = !line->screenshot.empty();
    std::unique_ptr<FrameCapture> capture;
    double gameTime = 0.0;
    auto next = std::chrono::steady_clock::now();
    const auto refresh = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(host->refreshDuration()));
    // The screenshot is of the last frame: the capture waits for it.
    const auto armCapture = [&] {
        if (screenshot && !capture &&
            director->getTotalFrames() + 1 == static_cast<unsigned>(line->frames)) {
            capture = std::make_unique<FrameCapture>();
        }
    };
    // The window's first layout draws a frame of its own. Lay it out before
    // counting, so that frame is one of those asked for.
    if (line->frames != 0) {
        armCapture();
        if (uik::Window* window = platform.keyWindow()) window->layoutIfNeeded();
    }
    int status = 0;
    // A stage asked for that cannot be played fails the run, once its first
    // frame has tried to build it.
    const auto stageFailed = [&] {
        return !line->stageWorld.empty() && (stageNotMade || velmora::runningStageFailedToLoad());
    };
    while (line->frames < 0 || director->getTotalFrames() < static_cast<unsigned>(line->frames)) {
        if (velmora::StopSignals::requested()) host->handle(uik::event::Quit{});
        if (stageFailed()) break;
        armCapture();
        const unsigned before = director->getTotalFrames();
        if (!host->turn()) break;
        if (director->getTotalFrames() != before) gameTime += director->getDeltaTime();
        if (headless && line->frames < 0) {
            next += refresh;
            std::this_thread::sleep_until(next);
        }
    }
    if (stageFailed()) {
        std::fprintf(stderr, "velmora: stage %s %d could not be loaded (the lines above say why)\n",
                     line->stageWorld.c_str(), line->stage);
        status = 1;
    }
    // A run without a frame count ends when it is stopped; its screenshot is
    // of one more frame, drawn then.
    if (screenshot && !capture && line->frames < 0 && status == 0) {
        capture = std::make_unique<FrameCapture>();
        director->mainLoop();
    }
    std::printf("velmora: %u frames drawn, %.3f s of game time\n", director->getTotalFrames(),
                gameTime);
    if (screenshot && status == 0) {
        const CapturedFrame frame = capture ? capture->wait() : CapturedFrame{};
        capture.reset();
        if (writePng(frame, line->screenshot)) {
            std::printf("velmora: wrote %s (%d x %d)\n", line->screenshot.c_str(), frame.width,
                        frame.height);
        } else {
            std::fprintf(stderr, "velmora: no screenshot written to %s\n",
                         line->screenshot.c_str());
            status = 1;
        }
    }

    // Ending the Director purges it, ends the view and the frame driver, and
    // ends the process with status 0. A failed stage or screenshot still
    // ends the run through it, and then turns the status to 1 from the first
    // exit handler to run.
    if (status != 0) {
        std::atexit([] {
            std::fflush(nullptr);
            std::_Exit(1);
        });
    }
    director->end();
    director->mainLoop();
    return status;
}
