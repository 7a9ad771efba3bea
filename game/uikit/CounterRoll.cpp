/*
 * Builds the action list that makes a currency counter climb in short pops, and puts its four
 * nodes back at rest. steps() only creates actions; nothing moves until the caller runs them in
 * order. Each pop is three actions: a call that sets the text and enlarges the nodes, a spawn that
 * shrinks them and fades the flash, and a pause.
 */
#include "game/uikit/CounterRoll.h"

#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/text/Label.h"

namespace {

constexpr int kMaxPops = 10;
constexpr float kPopScale = 1.23f;
constexpr float kPopTime = 0.1f;
constexpr float kPause = 0.033f;

}  // namespace

void CounterRoll::settle() const {
    for (engine::Node* node : {static_cast<engine::Node*>(label), icon, static_cast<engine::Node*>(flashLabel),
                               flashIcon}) {
        // Stopped first, since an action still running would go on changing the scale and opacity
        // set here.
        node->stopAllActions();
        node->setScale(1.0f);
    }
    flashIcon->setOpacity(0);
    flashLabel->setOpacity(0);
}

std::vector<engine::FiniteTimeAction*> CounterRoll::steps(int from, int to,
                                                          const std::function<void()>& onPop) const {
    std::vector<engine::FiniteTimeAction*> actions;
    const int rise = to - from;
    if (rise <= 0) return actions;
    const int pops = rise < kMaxPops ? rise : kMaxPops;
    // A rise of 57 gives a size of 5: nine pops show +5 to +45 and the tenth lands on +57. A rise
    // of 15 gives 1, so the tenth pop goes from +9 to +15.
    const int size = rise < 20 ? 1 : rise / 10;
    // Copies of the pointers: the actions outlive this object.
    engine::Label* text = label;
    engine::Node* image = icon;
    engine::Label* flashText = flashLabel;
    engine::Node* flashImage = flashIcon;
    for (int pop = 1; pop <= pops; ++pop) {
        const std::string shown = std::to_string(pop == pops ? to : from + pop * size);
        actions.push_back(engine::CallFunc::create([=] {
            if (onPop) onPop();
            text->setString(shown);
            text->setScale(kPopScale);
            image->setScale(kPopScale);
            flashText->setString(shown);
            flashText->setScale(kPopScale);
            flashImage->setScale(kPopScale);
            flashImage->setOpacity(255);
            flashText->setOpacity(255);
        }));
        // The first ScaleTo names no target, so it acts on the node that runs the list; that has
        // to be `label` for its text to shrink back.
        actions.push_back(engine::Spawn::create(
            engine::ScaleTo::create(kPopTime, 1.0f),
            engine::TargetedAction::create(image, engine::ScaleTo::create(kPopTime, 1.0f)),
            engine::TargetedAction::create(flashImage, engine::ScaleTo::create(kPopTime, 1.0f)),
            engine::TargetedAction::create(flashText, engine::ScaleTo::create(kPopTime, 1.0f)),
            engine::TargetedAction::create(flashText, engine::FadeOut::create(kPopTime)),
            engine::TargetedAction::create(flashImage, engine::FadeOut::create(kPopTime))));
        actions.push_back(engine::DelayTime::create(kPause));
    }
    return actions;
}
