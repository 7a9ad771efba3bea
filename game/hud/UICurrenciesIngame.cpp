/*
 * Keeps a plutonium counter in step with the amount held by the stage services. Each
 * "update_currencies" event leads to `refresh`, which compares the number on the label with the
 * current amount and hands both to `labelAnimation`. A rise becomes one action sequence on the
 * label, made of the counting steps, the fade of the loop sound and a closing sound. The label
 * itself carries the state between calls: its text is the value shown and its tag is the id of the
 * running sound.
 */
#include "game/hud/UICurrenciesIngame.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/hud/EndStageActions.h"
#include "game/hud/EndStageArt.h"
#include "game/hud/EndStageServices.h"
#include "game/uikit/CounterRoll.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVUtils.h"

using engine::Vec2;

namespace {

constexpr float kSoundFade = 0.1f;

}  // namespace

UICurrenciesIngame* UICurrenciesIngame::create() {
    return engine::initAndAutorelease(new (std::nothrow) UICurrenciesIngame());
}

UICurrenciesIngame::~UICurrenciesIngame() = default;

bool UICurrenciesIngame::init() {
    if (!engine::Node::init()) return false;
    EndStageArt::loadSheet();
    setPosition(GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorTop, 10, 35));

    engine::Sprite* container = EndStageArt::sprite("map_gui_top_currencies_containers.png");
    container->setPosition(Vec2(150, 3));
    addChild(container);
    icon = EndStageArt::sprite("map_gui_top_currencies_icons_0003.png");
    icon->setPosition(Vec2(17, 17));
    container->addChild(icon);
    glowIcon = EndStageArt::sprite("map_gui_top_currencies_icons_0006.png");
    glowIcon->setPosition(Vec2(17, 20));
    // Starts transparent over the normal icon and is lit by the counting steps.
    glowIcon->setOpacity(0);
    glowIcon->setFlippedX(true);
    container->addChild(glowIcon);
    setCascadeOpacityEnabled(true);
    container->setCascadeOpacityEnabled(true);

    // Both labels start at the current amount, so the `refresh` at the end of `init` finds nothing
    // to count: with 120 held, `from` and `to` are both 120.
    const std::string amount = std::to_string(EndStageServices::get()->getPlutonium());
    const engine::Size size = container->getContentSize();
    const std::string font = GVUtils::getFontPath("Freeroad Bold.ttf");
    amountLabel =
        GVUtils::createLabel(amount, font, 20, engine::Color3B(140, 245, 85), engine::Size(0, 0),
                             size.width / 2 + 10, size.height / 2 - 2, 0.5f, 0.5f);
    flashLabel =
        GVUtils::createLabel(amount, font, 20, engine::Color3B(255, 255, 255), engine::Size(0, 0),
                             size.width / 2 + 10, size.height / 2 - 2, 0.5f, 0.5f);
    if (amountLabel == nullptr || flashLabel == nullptr) return false;
    amountLabel->enableOutline(engine::Color4B(17, 17, 6, 255), 2);
    container->addChild(amountLabel);
    flashLabel->enableOutline(engine::Color4B(255, 255, 255, 255), 2);
    flashLabel->setOpacity(0);
    container->addChild(flashLabel);

    refresh();
    // Tied to this node in the scene graph, as the lambda keeps a bare `this`.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("update_currencies",
                                            [this](engine::EventCustom*) { refresh(); }),
        this);
    return true;
}

// The start value comes from the screen, not from the last target: if a count from 100 to 200 is
// at 140 when 250 arrives, the next one goes from 140 to 250.
void UICurrenciesIngame::refresh() {
    labelAnimation(amountLabel, icon, flashLabel, glowIcon,
                   std::atoi(amountLabel->getString().c_str()),
                   EndStageServices::get()->getPlutonium());
}

void UICurrenciesIngame::labelAnimation(engine::Label* label, engine::Sprite* icon,
                                        engine::Label* flashLabel, engine::Sprite* flashIcon,
                                        int from, int to) {
    EndStageServices* services = EndStageServices::get();
    // An earlier count may still be sounding. Its loop is stopped before the tag is overwritten,
    // since the tag is the only place this class keeps the id.
    if (label->getTag() != -1) {
        services->stopSound(label->getTag());
        label->setTag(-1);
    }
    const CounterRoll roll{label, icon, flashLabel, flashIcon};
    // Comes before the early returns, so an unchanged or falling amount also clears a flash or
    // glow left by an interrupted count.
    roll.settle();
    if (to == from) return;
    if (to < from) {
        label->setString(std::to_string(to));
        return;
    }

    flashLabel->setString(label->getString());
    // The id must be in the tag before the steps are built, because the sound fade below reads it
    // while being created, not when it runs.
    label->setTag(services->playSound(kLoopSound));

    std::vector<engine::FiniteTimeAction*> sequence = roll.steps(from, to);
    sequence.push_back(GVActionSoundFadeOut::create(label->getTag(), kSoundFade));
    // Clearing the tag marks the loop as over, so the next call does not try to stop it. The
    // closing sound has the loop's name with "-end" added.
    sequence.push_back(engine::CallFunc::create([label] {
        label->setTag(-1);
        EndStageServices::get()->playSound(std::string(kLoopSound) + "-end");
    }));
    // Run on the label, the node that the last step captures.
    label->runAction(end_stage_actions::sequence(sequence));
}
