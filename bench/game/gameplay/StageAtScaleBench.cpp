// The sample stage in a late wave at scale (StageAtScale.h): 500 enemies on
// the road, 40 towers (archers and barracks in turn, soldiers out) and about
// 300 arrows in flight, topped up every few steps outside the timing.
//
// BM_StageAtScaleStep: one frame's update (the fixed step of the simulation
// and the engine's actions, which end deaths, fades and effects), nothing
// drawn.
// BM_StageAtScaleFrame: one whole frame as the Director runs it headless
// (through a view that presents nothing): the step, the actions, the visit
// of the scene and the recording of its render through the GPU stand-in,
// which skips the rasterising of drawables no one can see.
// BM_StageAtScaleDrawnFrame: the same frame drawn for real on llvmpipe into
// a readable drawable, waited for until the GPU has finished it, so that its
// time counts the drawing; "fps" is the rate of such frames in wall time.
// All of them report the populations at the end of the run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "StageAtScale.h"
#include "bench/support/HeadlessGpu.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/uikit/GVAssetGroups.h"

namespace {

constexpr uint32_t kSeed = 5;
// Enemies die and arrows land between top-ups: every 4 steps keeps the
// arrows within about a tenth of their count.
constexpr int kStepsPerTopUp = 4;

constexpr int kWidth = 1068;
constexpr int kHeight = 600;

// A view the size of the design screen: the Director draws the running
// scene only through a view, and this one presents nothing.
class HeadlessView : public engine::GLView {
public:
    HeadlessView() {
        setFrameSize(kWidth, kHeight);
        setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::SHOW_ALL);
    }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

bool ready() {
    static const bool ready = [] {
        if (!bench::startHeadlessRenderer(kWidth, kHeight)) return false;
        auto* view = new HeadlessView();
        engine::Director::getInstance()->setOpenGLView(view);
        view->release();
        // The bundle's art at the game's two pixels a point.
        engine::Director::getInstance()->setContentScaleFactor(2.0f);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        for (const char* folder : {"", "levels/", "maps/", "animations/", GVAssetGroups::kSpriteRoot, "localization/"}) {
            files->addSearchPath(std::string(VELMORA_BUNDLE_DIR) + folder);
        }
        // The folders the program searches besides (the cursor's, the
        // interface's), as it sets them up at launch.
        for (size_t i = 0; i < GVAssetGroups::kSearchFolderCount; ++i) {
            files->addSearchPath(std::string(VELMORA_BUNDLE_DIR) + GVAssetGroups::kSearchFolders[i]);
        }
        return true;
    }();
    return ready;
}

// `prepare` runs once the stage is up, before the timed frames; false (with
// the state skipped) stops the run.
template <typename Advance, typename Prepare>
void runAtScale(benchmark::State& state, Advance advance, Prepare prepare) {
    if (!ready()) {
        state.SkipWithError("no headless GPU");
        return;
    }
    stage_scale::StageAtScale stage;
    if (!stage.start(stage_scale::Scale{}, kSeed)) {
        state.SkipWithError("the sample stage did not load");
        return;
    }
    if (!prepare(state)) return;
    double bullets = 0;
    double enemies = 0;
    int steps = 0;
    for (auto _ : state) {
        if (++steps % kStepsPerTopUp == 0) {
            state.PauseTiming();
            bullets += stage.countBullets();
            enemies += stage.countEnemies();
            stage.keepUp();
            state.ResumeTiming();
        }
        advance(stage);
    }
    const double topUps = std::max(1, steps / kStepsPerTopUp);
    state.counters["enemies"] = enemies / topUps;
    state.counters["bullets"] = bullets / topUps;
    state.counters["soldiers"] = stage.countSoldiers();
    state.counters["towers"] = stage.countTowers();
}

template <typename Advance>
void runAtScale(benchmark::State& state, Advance advance) {
    runAtScale(state, advance, [](benchmark::State&) { return true; });
}

void BM_StageAtScaleStep(benchmark::State& state) {
    runAtScale(state, [](stage_scale::StageAtScale& stage) { stage.step(); });
}
BENCHMARK(BM_StageAtScaleStep)->Unit(benchmark::kMicrosecond);

void BM_StageAtScaleFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    runAtScale(state, [director](stage_scale::StageAtScale&) {
        director->mainLoop(GVGameplayScene::FIXED_STEP);
    });
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StageAtScaleFrame)->Unit(benchmark::kMicrosecond);

// A drawn frame of the stage shows the tile map, the road and the units on
// it in thousands of colours; a frame of a few colours is a clear (or a
// blank screen over it) and means the stage was not drawn.
constexpr size_t kDrawnStageColours = 1000;

void BM_StageAtScaleDrawnFrame(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no headless GPU");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const bench::DrawnFrames drawn;
    const auto frame = [director] {
        director->mainLoop(GVGameplayScene::FIXED_STEP);
        bench::waitForGpu();
    };
    const auto checkDrawn = [&frame](benchmark::State& checked) {
        frame();
        const size_t colours =
            bench::countColours(bench::readPresentedFrame(), kDrawnStageColours);
        if (colours < kDrawnStageColours) {
            checked.SkipWithError("the drawn frame does not show the stage");
            return false;
        }
        return true;
    };
    runAtScale(state, [&frame](stage_scale::StageAtScale&) { frame(); }, checkDrawn);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The GPU draws on llvmpipe's own threads: the frame's wall time is its cost.
BENCHMARK(BM_StageAtScaleDrawnFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The process's resident memory in MB, from the kernel's page counts; 0
// where they cannot be read.
double residentMegabytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0.0;
    long pages = 0;
    long resident = 0;
    const bool read = std::fscanf(file, "%ld %ld", &pages, &resident) == 2;
    std::fclose(file);
    return read ? static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0) : 0.0;
}

// The calling thread's processor time in milliseconds.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// A long stage at scale in one run: the mean cost of one step over its
// first thousand steps and over its last thousand, so that what builds up
// over a long stage shows as their ratio. The populations are those at the
// end; "nodes" counts everything on the stage's layers, "objects" the
// scene's registered game objects. Resident memory is read at the step the
// early steps have settled by and at the end.
constexpr int kLongRunSteps = 20000;
constexpr int kWindow = 1000;
constexpr int kSettledStep = 5000;

void BM_StageAtScaleLongRun(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no headless GPU");
        return;
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        stage_scale::StageAtScale stage;
        if (!stage.start(stage_scale::Scale{}, kSeed)) {
            state.SkipWithError("the sample stage did not load");
            return;
        }
        Clock::duration early{};
        Clock::duration late{};
        // The thread's own processor time besides: on a shared machine the
        // wall clock also counts the time others had the core.
        double earlyCpu = 0.0;
        double lateCpu = 0.0;
        double settledMemory = 0.0;
        int earlyNodes = 0;
        int earlyObjects = 0;
        for (int step = 1; step <= kLongRunSteps; ++step) {
            if (step % kStepsPerTopUp == 0) stage.keepUp();
            const double cpuBegin = threadCpuMs();
            const Clock::time_point begin = Clock::now();
            stage.step();
            const Clock::duration spent = Clock::now() - begin;
            const double cpuSpent = threadCpuMs() - cpuBegin;
            if (step <= kWindow) {
                early += spent;
                earlyCpu += cpuSpent;
            }
            if (step > kLongRunSteps - kWindow) {
                late += spent;
                lateCpu += cpuSpent;
            }
            if (step == kWindow) {
                earlyNodes = stage.countStageNodes();
                earlyObjects = stage.countGameObjects();
            }
            if (step == kSettledStep) settledMemory = residentMegabytes();
        }
        const auto meanMs = [](Clock::duration total) {
            return std::chrono::duration<double, std::milli>(total).count() / kWindow;
        };
        state.counters["early_ms"] = meanMs(early);
        state.counters["late_ms"] = meanMs(late);
        state.counters["late_to_early"] = meanMs(late) / meanMs(early);
        state.counters["early_cpu_ms"] = earlyCpu / kWindow;
        state.counters["late_cpu_ms"] = lateCpu / kWindow;
        state.counters["late_to_early_cpu"] = lateCpu / earlyCpu;
        state.counters["rss_5k_mb"] = settledMemory;
        state.counters["rss_20k_mb"] = residentMegabytes();
        state.counters["enemies"] = stage.countEnemies();
        state.counters["bullets"] = stage.countBullets();
        state.counters["soldiers"] = stage.countSoldiers();
        state.counters["towers"] = stage.countTowers();
        state.counters["nodes_1k"] = earlyNodes;
        state.counters["nodes"] = stage.countStageNodes();
        state.counters["objects_1k"] = earlyObjects;
        state.counters["objects"] = stage.countGameObjects();
    }
}
BENCHMARK(BM_StageAtScaleLongRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
