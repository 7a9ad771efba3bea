// Frames of N animated sprites from the sample bundle's sheet through the
// scene graph and the renderer on the headless GPU (llvmpipe unless
// GALLIUM_DRIVER says otherwise): every frame runs the sprites' actions,
// visits the tree (transforms, culling, commands), and renders and commits
// the frame, which the device then draws (a headless device skips frames no
// one sees, so the benchmarks ask for theirs to be drawn, as the baseline's
// are). The "fps" counter is frames per second of wall time.
//
// BM_Engine/N/px and BM_Baseline/N/px draw the same N sprites, px pixels
// large (0: no area, so the rasteriser drops them and the CPU path shows),
// through the engine and through a minimal hand-batched OpenGL program
// (RawSprites). Each sprite moves, bounces off the window's edges, turns and
// changes frame every frame (bench::Bouncer): in the engine through one
// per-frame callback that sets each sprite's position, rotation and sprite
// frame. BM_Engine also reports the milliseconds per frame of each phase:
// "update" (the scheduler, so the callback's setters), "visit" (transforms
// and commands) and "render" (sorting, batching, copying and transforming
// the vertices, and the frame's end with the device's drawing of it). Their
// repetitions are interleaved, and the run ends with the ratio
// engine/baseline of the median frame rates, and with the peak resident
// memory of processes that hold each scene (the median of a few), in all and
// per sprite. others/compare runs BM_Engine and BM_Baseline side by side with
// the same work in SFML and LOVE.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/engine/2d/RawSprites.h"
#include "bench/support/HeadlessGpu.h"
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Mat4.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Renderer.h"
#include "system/foundation/SourceTree.h"

namespace {

using namespace engine;

constexpr int kWidth = 1068;
constexpr int kHeight = 600;
constexpr float kFrameTime = 1.0f / 60.0f;
const char* const kFrames[] = {"ship.png", "gem.png", "star.png", "ring.png", "flag.png"};
constexpr int kFrameCount = int(sizeof(kFrames) / sizeof(*kFrames));
const std::string kSheet = fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD/sample-sheet.plist";

// The headless device, a layer of the game's window size, the Director's
// renderer and the sample sheet, made once for the whole program.
bool ready() {
    static const bool ready = [] {
        if (!bench::startHeadlessGpu(kWidth, kHeight)) return false;
        Configuration::getInstance()->gatherGPUInfo();
        Director* director = Director::getInstance();
        director->getRenderer()->init();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
        if (SpriteFrameCache::getInstance()->getSpriteFrameByName("tile.png") == nullptr) {
            return false;
        }
        Mat4 projection;
        Mat4::createOrthographicOffCenter(0, kWidth, 0, kHeight, -1024, 1024, &projection);
        director->loadMatrix(Director::MatrixStackType::MATRIX_STACK_PROJECTION, projection);
        return true;
    }();
    return ready;
}

// A sprite of the sheet somewhere in the window, turning and drifting for
// ever; `i` picks the frame, the place and the pace.
// A negative `pixels` keeps the frame's size; otherwise the larger side is
// scaled to `pixels`.
Sprite* animatedSprite(int i, float pixels = -1.0f) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(
        kFrames[size_t(i) % (sizeof(kFrames) / sizeof(*kFrames))]);
    if (pixels >= 0.0f) {
        const Size size = sprite->getContentSize();
        sprite->setScale(pixels / std::max(size.width, size.height));
    }
    sprite->setPosition(float((i * 37) % kWidth), float((i * 53) % kHeight));
    const float drift = 20.0f + float(i % 7) * 5.0f;
    sprite->runAction(RepeatForever::create(RotateBy::create(1.0f + float(i % 5) * 0.5f, 360.0f)));
    sprite->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.0f, Vec2(drift, drift * 0.5f)),
                         MoveBy::create(1.0f, Vec2(-drift, -drift * 0.5f)), nullptr)));
    return sprite;
}

// Sprites as children of a plain node (each sprite queues its own command,
// which the renderer merges), or of a batch node (one command for all).
enum class Parent { Node, BatchNode };

// The sprites, under a plain node or a batch node, entered into the tree so
// that their actions run.
Node* makeScene(int count, Parent parent, float pixels = -1.0f) {
    Node* root = nullptr;
    if (parent == Parent::BatchNode) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("tile.png");
        root = SpriteBatchNode::createWithTexture(frame->getTexture(), count);
    } else {
        root = Node::create();
    }
    root->retain();
    for (int i = 0; i < count; ++i) root->addChild(animatedSprite(i, pixels));
    root->onEnter();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return root;
}

// Sprites under one node whose per-frame callback moves each as its
// Bouncer does, through the sprite's setters: position, rotation and sprite
// frame, every frame.
class BouncingSprites : public Node {
public:
    // `pixels` as for animatedSprite, at the size of each sprite's first
    // frame.
    static BouncingSprites* create(int count, float pixels) {
        auto* node = new BouncingSprites();
        node->init();
        node->autorelease();
        for (size_t f = 0; f < size_t(kFrameCount); ++f) {
            node->frames_[f] = SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrames[f]);
        }
        node->bouncers_.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const bench::Bouncer b = bench::Bouncer::start(i, kWidth, kHeight, kFrameCount);
            Sprite* sprite = Sprite::createWithSpriteFrame(node->frames_[size_t(b.frame)]);
            const Size size = sprite->getContentSize();
            sprite->setScale(pixels / std::max(size.width, size.height));
            sprite->setPosition(b.x, b.y);
            node->addChild(sprite);
            node->bouncers_.push_back(b);
        }
        return node;
    }

    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }

    void update(float dt) override {
        for (size_t i = 0; i < bouncers_.size(); ++i) {
            bench::Bouncer& b = bouncers_[i];
            b.step(dt, kWidth, kHeight, kFrameCount);
            auto* sprite = static_cast<Sprite*>(children_[i]);
            sprite->setPosition(b.x, b.y);
            sprite->setRotation(b.degrees);
            sprite->setSpriteFrame(frames_[size_t(b.frame)]);
        }
    }

private:
    SpriteFrame* frames_[kFrameCount] = {};
    // One for each child, in the children's order.
    std::vector<bench::Bouncer> bouncers_;
};

Node* makeBouncingScene(int count, float pixels) {
    Node* root = BouncingSprites::create(count, pixels);
    root->retain();
    root->onEnter();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return root;
}

void dropScene(Node* root) {
    root->onExit();
    root->cleanup();
    root->release();
}

// Wall-clock seconds spent in each phase of the frames drawn so far.
struct PhaseTimes {
    double update = 0, visit = 0, render = 0;
};

// One frame as the Director draws it.
void drawFrame(Node* root, PhaseTimes* times = nullptr) {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    const Clock::time_point start = Clock::now();
    director->getScheduler()->update(kFrameTime);
    const Clock::time_point updated = Clock::now();
    renderer->beginFrame();
    renderer->setViewPort(0, 0, kWidth, kHeight);
    renderer->clearDrawStats();
    renderer->clear(uint32_t(ClearFlag::COLOR), Color4F(0, 0, 0, 1), 1.0f, 0, -10000.0f);
    root->visit(renderer, Mat4::IDENTITY, 0);
    const Clock::time_point visited = Clock::now();
    renderer->render();
    renderer->endFrame();
    PoolManager::getInstance()->getCurrentPool()->clear();
    if (times != nullptr) {
        const Clock::time_point rendered = Clock::now();
        times->update += std::chrono::duration<double>(updated - start).count();
        times->visit += std::chrono::duration<double>(visited - updated).count();
        times->render += std::chrono::duration<double>(rendered - visited).count();
    }
}

// Draws the scene's frames for the benchmark and drops it.
void framesOf(benchmark::State& state, Node* root) {
    const bench::DrawnFrames drawn;
    for (int i = 0; i < 3; ++i) drawFrame(root);
    PhaseTimes times;
    for (auto _ : state) drawFrame(root, &times);
    state.counters["draws"] = double(Director::getInstance()->getRenderer()->getDrawnBatches());
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    const double perFrame =
        1000.0 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["update_ms"] = times.update * perFrame;
    state.counters["visit_ms"] = times.visit * perFrame;
    state.counters["render_ms"] = times.render * perFrame;
    dropScene(root);
}

void framesOfSprites(benchmark::State& state, Parent parent, float pixels = -1.0f) {
    if (!ready()) {
        state.SkipWithError("no headless GPU or no sample sheet");
        return;
    }
    framesOf(state, makeScene(int(state.range(0)), parent, pixels));
}

void BM_AnimatedSprites(benchmark::State& state) {
    framesOfSprites(state, Parent::Node);
}

void BM_AnimatedSpritesInABatchNode(benchmark::State& state) {
    framesOfSprites(state, Parent::BatchNode);
}

// Both benchmarks run the same sprite counts, timed by the wall clock.
void spriteCounts(benchmark::internal::Benchmark* b) {
    for (int count : {100, 1000, 5000, 10000}) b->Arg(count);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_AnimatedSprites)->Apply(spriteCounts);
BENCHMARK(BM_AnimatedSpritesInABatchNode)->Apply(spriteCounts);

// ---- Engine against the hand-batched baseline ----

bench::RawSprites* baseline() {
    static bench::RawSprites* raw = [] {
        auto* made = new bench::RawSprites();
        if (!made->start(kWidth, kHeight, kSheet)) {
            delete made;
            return static_cast<bench::RawSprites*>(nullptr);
        }
        return made;
    }();
    return raw;
}

void BM_Engine(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no headless GPU or no sample sheet");
        return;
    }
    framesOf(state, makeBouncingScene(int(state.range(0)), float(state.range(1))));
}

void BM_Baseline(benchmark::State& state) {
    bench::RawSprites* raw = baseline();
    if (raw == nullptr) {
        state.SkipWithError("no headless GL context or no sample sheet");
        return;
    }
    raw->build(int(state.range(0)), float(state.range(1)), true);
    raw->makeCurrent();
    for (int i = 0; i < 3; ++i) raw->frame(kFrameTime);
    for (auto _ : state) raw->frame(kFrameTime);
    raw->finish();
    raw->restoreCurrent();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

const std::vector<int> kCompareCounts = {1000, 10000, 50000, 100000};
const std::vector<int> kComparePixels = {0, 8};

void compareCases(benchmark::internal::Benchmark* b) {
    for (int pixels : kComparePixels) {
        for (int count : kCompareCounts) b->Args({count, pixels});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Engine)->Apply(compareCases);
BENCHMARK(BM_Baseline)->Apply(compareCases);

// Collects the median frame rates of the comparison while printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!single && run.aggregate_name != "median") continue;
            const auto fps = run.counters.find("fps");
            if (fps == run.counters.end()) continue;
            const std::string& name = run.run_name.function_name;
            if (name != "BM_Engine" && name != "BM_Baseline") continue;
            int count = 0, pixels = 0;
            std::sscanf(run.run_name.args.c_str(), "%d/%d", &count, &pixels);
            medians_[{pixels, count}][name] = fps->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        if (medians_.empty()) return;
        std::printf("\n%-8s %4s %12s %12s %8s\n", "sprites", "px", "engine fps", "baseline fps",
                    "ratio");
        for (const auto& [key, rates] : medians_) {
            const auto engine = rates.find("BM_Engine");
            const auto raw = rates.find("BM_Baseline");
            if (engine == rates.end() || raw == rates.end() || raw->second <= 0) continue;
            std::printf("%-8d %4d %12.1f %12.1f %8.2f\n", key.second, key.first, engine->second,
                        raw->second, engine->second / raw->second);
        }
    }

private:
    // By (pixels, sprites).
    std::map<std::pair<int, int>, std::map<std::string, double>> medians_;
};

// The peak resident memory (KiB) of a child process that makes the scene of
// `count` sprites and draws a few frames of it; -1 when the child fails.
long peakMemoryOf(bool engineScene, int count) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        bool ok = false;
        if (engineScene) {
            if (ready()) {
                const bench::DrawnFrames drawn;
                Node* root = makeBouncingScene(count, 8.0f);
                for (int i = 0; i < 5; ++i) drawFrame(root);
                Director::getInstance()->getRenderer()->beginFrame();
                ok = true;
            }
        } else if (bench::RawSprites* raw = baseline()) {
            raw->build(count, 8.0f, true);
            raw->makeCurrent();
            for (int i = 0; i < 5; ++i) raw->frame(kFrameTime);
            raw->finish();
            ok = true;
        }
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    if (child < 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

// Peak resident memory swings by tens of MiB from one process to the next
// (how many of llvmpipe's scenes are in flight when the peak is reached), so
// each scene is measured in several processes and the medians are compared.
constexpr int kMemoryProbes = 3;

// The median of `kMemoryProbes` probes (KiB), with the smallest and largest
// seen; -1 when any probe fails.
struct PeakMemory {
    long median = -1;
    long least = -1;
    long most = -1;
};

PeakMemory peakMemoryOverProbes(bool engineScene, int count) {
    std::vector<long> probes;
    for (int i = 0; i < kMemoryProbes; ++i) {
        const long peak = peakMemoryOf(engineScene, count);
        if (peak < 0) return {};
        probes.push_back(peak);
    }
    std::sort(probes.begin(), probes.end());
    return {probes[probes.size() / 2], probes.front(), probes.back()};
}

// Besides the totals, the memory each sprite adds beyond the first count's
// scene ("B/sprite"), for each side, and the ratio of the two.
void printPeakMemory(const std::vector<int>& counts) {
    std::printf("%-10s %22s %22s %8s %12s %12s %8s\n", "sprites", "engine MiB (range)",
                "baseline MiB (range)", "ratio", "engine B/spr", "base B/spr", "ratio");
    const auto mib = [](long kib) { return double(kib) / 1024.0; };
    PeakMemory firstEngine, firstRaw;
    int firstCount = 0;
    for (int count : counts) {
        const PeakMemory engine = peakMemoryOverProbes(true, count);
        const PeakMemory raw = peakMemoryOverProbes(false, count);
        if (engine.median < 0 || raw.median < 0) {
            std::printf("%-10d (a child process failed)\n", count);
            continue;
        }
        std::printf("%-10d %8.1f (%5.0f-%5.0f) %8.1f (%5.0f-%5.0f) %8.2f", count,
                    mib(engine.median), mib(engine.least), mib(engine.most), mib(raw.median),
                    mib(raw.least), mib(raw.most), double(engine.median) / double(raw.median));
        if (firstCount == 0) {
            firstEngine = engine;
            firstRaw = raw;
            firstCount = count;
            std::printf("\n");
            continue;
        }
        const double sprites = double(count - firstCount);
        const double enginePerSprite =
            double(engine.median - firstEngine.median) * 1024.0 / sprites;
        const double rawPerSprite = double(raw.median - firstRaw.median) * 1024.0 / sprites;
        std::printf(" %12.0f %12.0f %8.2f\n", enginePerSprite, rawPerSprite,
                    rawPerSprite > 0 ? enginePerSprite / rawPerSprite : 0.0);
    }
    std::printf("\n");
}

}  // namespace

// Memory first, in child processes made before this one starts a GL context;
// then the benchmarks, repeated and interleaved unless the command line says
// otherwise; then the ratios.
int main(int argc, char** argv) {
    // --no_memory skips the memory probes (when profiling, say).
    bool memory = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--no_memory") {
            memory = false;
        } else {
            args.push_back(argv[i]);
        }
    }
    std::string repetitions = "--benchmark_repetitions=3";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // Given first, so that the command line's own flags override them.
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    if (memory) printPeakMemory({10000, 50000, 100000});
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
