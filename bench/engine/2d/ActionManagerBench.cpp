// One frame of the action manager over a crowd of targets, as a stage at
// scale has them: each target runs a looping move and a timer (a delay then
// a call), some a one-off fade. Targets come and go between frames, as units
// die and spawn, outside the timing. Nothing is drawn.
//
// BM_ActionManagerStep/N: N targets.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"

namespace {

using namespace engine;

constexpr float kFrameTime = 1.0f / 60.0f;
// Targets replaced between two frames.
constexpr size_t kTurnover = 8;

void fileActions(ActionManager* manager, Node* node, size_t index) {
    auto* back = MoveBy::create(0.5f, Vec2(-4.0f, 0.0f));
    auto* forth = MoveBy::create(0.5f, Vec2(4.0f, 0.0f));
    manager->addAction(RepeatForever::create(Sequence::create(back, forth, nullptr)), node, false);
    manager->addAction(Sequence::create(DelayTime::create(2.0f + 0.01f * float(index % 97)),
                                        CallFunc::create([] {}), nullptr),
                       node, false);
    if (index % 3 == 0) manager->addAction(FadeTo::create(1.0f, 0), node, false);
}

Node* makeTarget(ActionManager* manager, size_t index) {
    Node* node = Node::create();
    node->retain();
    fileActions(manager, node, index);
    return node;
}

void BM_ActionManagerStep(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    auto* manager = new ActionManager();
    std::vector<Node*> targets;
    // Made apart from each other, as units are, with other allocations
    // between them.
    std::vector<Node*> spacers;
    for (size_t i = 0; i < count; ++i) {
        targets.push_back(makeTarget(manager, i));
        Node* spacer = Node::create();
        spacer->retain();
        spacers.push_back(spacer);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();

    size_t next = 0;
    for (auto _ : state) {
        manager->update(kFrameTime);

        state.PauseTiming();
        for (size_t i = 0; i < kTurnover; ++i) {
            Node*& target = targets[next];
            manager->removeAllActionsFromTarget(target);
            target->release();
            target = makeTarget(manager, next);
            next = (next + 7) % count;
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }

    manager->release();
    for (Node* node : targets) node->release();
    for (Node* node : spacers) node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_ActionManagerStep)->Arg(100)->Arg(1500);

}  // namespace

BENCHMARK_MAIN();
