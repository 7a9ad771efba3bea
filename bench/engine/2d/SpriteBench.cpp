// Frames of N animated sprites from the sample bundle's sheet through the
// scene graph and the renderer on the headless GPU (llvmpipe unless
// GALLIUM_DRIVER says otherwise): every frame runs the sprites' actions,
// visits the tree (transforms, culling, commands), and renders and commits
// the frame, which is executed before the next one begins. The "fps"
// counter is frames per second of wall time.

#include <benchmark/benchmark.h>

#include <string>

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

namespace {

using namespace engine;

constexpr int kWidth = 1068;
constexpr int kHeight = 600;
constexpr float kFrameTime = 1.0f / 60.0f;
const char* const kFrames[] = {"ship.png", "gem.png", "star.png", "ring.png", "flag.png"};

// The headless device, a layer of the game's window size, the Director's
// renderer and the sample sheet, made once for the whole program.
bool ready() {
    static const bool ready = [] {
        if (!bench::startHeadlessGpu(kWidth, kHeight)) return false;
        Configuration::getInstance()->gatherGPUInfo();
        Director* director = Director::getInstance();
        director->getRenderer()->init();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            std::string(VELMORA_SOURCE_DIR) + "/bundle/sprites/sample-sheet.plist");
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
Sprite* animatedSprite(int i) {
    Sprite* sprite =
        Sprite::createWithSpriteFrameName(kFrames[size_t(i) % (sizeof(kFrames) / sizeof(*kFrames))]);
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

void framesOfSprites(benchmark::State& state, Parent parent) {
    if (!ready()) {
        state.SkipWithError("no headless GPU or no sample sheet");
        return;
    }
    const int count = int(state.range(0));
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();

    Node* root = nullptr;
    if (parent == Parent::BatchNode) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("tile.png");
        root = SpriteBatchNode::createWithTexture(frame->getTexture(), count);
    } else {
        root = Node::create();
    }
    root->retain();
    for (int i = 0; i < count; ++i) root->addChild(animatedSprite(i));
    // Entering the tree starts the actions.
    root->onEnter();
    PoolManager::getInstance()->getCurrentPool()->clear();

    for (auto _ : state) {
        director->getScheduler()->update(kFrameTime);
        renderer->beginFrame();
        renderer->setViewPort(0, 0, kWidth, kHeight);
        renderer->clearDrawStats();
        renderer->clear(uint32_t(ClearFlag::COLOR), Color4F(0, 0, 0, 1), 1.0f, 0, -10000.0f);
        root->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
        renderer->endFrame();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.counters["draws"] = double(renderer->getDrawnBatches());
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

    root->onExit();
    root->cleanup();
    root->release();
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

}  // namespace
