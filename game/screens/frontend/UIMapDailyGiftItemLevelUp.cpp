// The level bar and level-up steps a claimed card-copy gift plays before it
// flies away. The copies are already in the collection; this only shows it.

#include <algorithm>
#include <functional>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/frontend/UIMapDailyGiftItem.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Seconds from a step's flash to the change of its level number and bars. Steps start `stepDelay`
// plus this apart, 0.6 + 0.66 = 1.26 s by default, which is just when the refill of the step
// before ends.
constexpr float kStepPause = 0.66f;

// Gives 0 when the next-level data has no "xp" entry. `fillShare` answers a missing next level
// with a full bar, so callers pass the 0 on unchecked.
int neededForNextLevel(const std::string& card) {
    const ValueMap next = CardManager::getInstance()->getNextLevelData(card);
    const auto found = next.find("xp");
    return found == next.end() ? 0 : found->second.asInt();
}

// A bare game object with the body of an animation file; without the file's
// art it shows nothing and its animations take no time.
GVMenuObject* effectBody(const char* file) { return GVMenuObject::createFromFile(file); }

engine::FiniteTimeAction* call(std::function<void()> body) {
    return engine::CallFunc::create(std::move(body));
}

// The fades add up to 0.5 + 0.5 + 0.5 = 1.5 s, the length of the rise, so the node vanishes just
// as it stops. Each call builds new actions, since one action object cannot drive two nodes at
// once.
engine::FiniteTimeAction* riseAndFade() {
    return engine::Spawn::create(
        engine::Sequence::create(GVFadeIn::create(0.5f), engine::DelayTime::create(0.5f),
                                 GVFadeOut::create(0.5f), nullptr),
        engine::EaseOut::create(engine::MoveBy::create(1.5f, Vec2(0, 120)), 2.0f), nullptr);
}

}  // namespace

// `oldLevel` is the level before the copies were added; the new one is read from `CardManager` by
// the later steps. With `stepDuration` at 1.8 the amount row rises and grows for 0.45 s, while its
// fade runs from about 0.26 s to 0.62 s.
void UIMapDailyGiftItem::startLevelUpSequence(int oldLevel) {
    const float t = stepDuration;
    if (amountRow != nullptr) {
        amountRow->runAction(engine::Spawn::create(
            engine::EaseOut::create(
                engine::Spawn::create(engine::MoveBy::create(t / 4, Vec2(0, 40)),
                                      engine::ScaleTo::create(t / 4, 1.3f), nullptr),
                2.0f),
            engine::Sequence::create(engine::DelayTime::create(t / 7),
                                     engine::EaseOut::create(GVFadeOut::create(t / 5), 2.0f),
                                     nullptr),
            nullptr));
    }
    if (levelBar != nullptr) {
        // The horizontal scale must be read before it is zeroed, or the bar would open to a width
        // of 0. The vertical scale ends at 1 whatever it was before.
        const float s = levelBar->getScaleX();
        levelBar->setScale(0);
        levelBar->runAction(engine::EaseOut::create(
            engine::Spawn::create(GVFadeIn::create(2.0f / 15),
                                  engine::ScaleTo::create(2.0f / 15, s, 1), nullptr),
            2.0f));
    }
    if (upperFill != nullptr) upperFill->setVisible(true);
    // The first fill starts at once and the first refill at 0.6 + 0.66 = 1.26 s, after the 0.9 s
    // fill has ended. If `fillDuration` outgrew `stepDelay` + `kStepPause`, two scale actions
    // would work on `upperFill` together.
    runAction(engine::Sequence::create(
        call([this, oldLevel] { createUpgradeLevelEffects(oldLevel); }),
        engine::DelayTime::create(stepDelay),
        call([this, oldLevel] { xpUpgradeLevelAnimation(oldLevel); }), nullptr));
}

// The upper fill starts at the old share, still held by the lower fill, and runs ahead to the new
// one. On a level-up it only fills to the end here; `xpUpgradeCardLevelEffect` then empties both
// bars and shows the final share.
void UIMapDailyGiftItem::createUpgradeLevelEffects(int oldLevel) {
    if (upperFill == nullptr || lowerFill == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    const std::string& card = getGift().card;
    const int level = cards->getCardLevel(card);
    // -1 means no loop is playing, so a second call cannot start another and lose the first one's
    // id.
    if (chargingSound == -1) {
        if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
            chargingSound = sound->playSound(kChargingSound);
        }
    }
    upperFill->setScaleX(lowerFill->getScaleX());
    const bool levelled = level > oldLevel;
    // Without a level-up the share stops at 0.8: 45 of 50 copies would be 0.9 and is drawn as 0.8,
    // while 20 of 50 stays 0.4.
    const float target =
        levelled ? 1.0f
                 : std::min(fillShare(cards->getCardXp(card), neededForNextLevel(card)), 0.8f);
    upperFill->runAction(engine::Sequence::create(engine::ScaleTo::create(fillDuration, target, 1),
                                                  call([this, levelled] {
                                                      // On a level-up the sound plays on through the
                                                      // steps, and the last refill stops it.
                                                      if (!levelled) stopChargingSound();
                                                  }),
                                                  nullptr));
    // The lower fill waits for the upper one, then catches up: it moves from 0.9 s to 1.8 s by
    // default.
    if (!levelled) {
        lowerFill->runAction(
            engine::Sequence::create(engine::DelayTime::create(fillDuration),
                                     engine::ScaleTo::create(fillDuration, target, 1), nullptr));
    }
}

// Can be called repeatedly: the id is cleared even when there is no sound engine, and later calls
// return at once.
void UIMapDailyGiftItem::stopChargingSound() {
    if (chargingSound == -1) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated())
        sound->stopSound(chargingSound);
    chargingSound = -1;
}

// Queues the steps of all levels gained in one go, each with its own nodes and a later start. From
// level 3 to 5 the loop runs for steps 3 and 4, starting at 0 and 1.26 s.
void UIMapDailyGiftItem::xpUpgradeLevelAnimation(int oldLevel) {
    CardManager* cards = CardManager::getInstance();
    const std::string& card = getGift().card;
    const int level = cards->getCardLevel(card);
    if (oldLevel >= level || cardPicture == nullptr) return;
    const auto found = cards->getCardData(card).find("level_points");
    const Value levelPoints = found == cards->getCardData(card).end() ? Value() : found->second;
    const engine::Size size = cardPicture->getContentSize();
    const float w = size.width;
    const float h = size.height;
    // Children inherit the picture's scale, so the bolt icon and points label are scaled by its
    // inverse to keep their own size: a picture at 0.5 gives 2. A zero scale falls back to 1 to
    // avoid the division.
    const float inverseScale = cardPicture->getScaleX() != 0 ? 1 / cardPicture->getScaleX() : 1.0f;

    float start = 0;
    for (int step = oldLevel; step < level; ++step, start += stepDelay + kStepPause) {
        auto* flash = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), w, h);
        // The flash of a later step exists from the start, so it stays clear until its delayed
        // action fades it in.
        flash->setOpacity(0);
        flash->setName("daily_gift_flash");
        cardPicture->addChild(flash);
        engine::FiniteTimeAction* flashSequence = engine::TargetedAction::create(
            flash, engine::Sequence::create(
                       engine::FadeIn::create(0.0133f), engine::DelayTime::create(0.133f),
                       engine::FadeOut::create(0.133f), engine::RemoveSelf::create(true), nullptr));

        GVMenuObject* glowBody = effectBody("cardlvlup_effect_animations.plist");
        glowBody->setScale(w / 106);
        glowBody->setPosition(w / 2 - 1, h / 2 + 3);
        glowBody->setCascadeOpacityEnabled(true);
        glowBody->setOpacity(0);
        cardPicture->addChild(glowBody);
        GVMenuObject* bolt = effectBody("bolt_currency_animations.plist");
        bolt->setScale(w / 106);
        bolt->setPosition(w / 2, h / 2);
        cardPicture->addChild(bolt);
        GVMenuObject* sparks = effectBody("lvlupfx_animations.plist");
        sparks->setPosition(-20, h / 2 + 130);
        cardPicture->addChild(sparks);
        sparks->runAction(engine::Sequence::create(engine::DelayTime::create(start),
                                                   sparks->animationStep("sparks"), nullptr));

        const int reached = step + 1;
        const int points = GVUtils::getIntForLevel(reached, levelPoints);
        // Runs after the loop has moved on, so the step and level are captured by value.
        auto levelAndRefill = [this, reached, step, oldLevel] {
            if (levelLabel != nullptr) levelLabel->setString(std::to_string(reached));
            xpUpgradeCardLevelEffect(step, oldLevel);
        };
        auto promote = [] {
            if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated())
                sound->playSound(kPromoteSound);
        };
        engine::FiniteTimeAction* afterPause = nullptr;
        engine::FiniteTimeAction* boltRun = nullptr;
        if (points < 1) {
            afterPause = call(levelAndRefill);
        } else {
            engine::Sprite* boltIcon =
                engine::Sprite::createWithSpriteFrameName("asst_bolt_currency_02.png");
            // An empty sprite stands in for missing art, so the actions below still have a target.
            if (boltIcon == nullptr) boltIcon = engine::Sprite::create();
            boltIcon->setName("daily_gift_bolt_icon");
            boltIcon->setAnchorPoint(Vec2(0, 0.5f));
            boltIcon->setPosition(w / 2 - 5, h / 2);
            boltIcon->setOpacity(0);
            boltIcon->setScale(inverseScale);
            cardPicture->addChild(boltIcon);
            engine::Label* pointsLabel = GVUtils::createLabelWithShadow(
                "+" + std::to_string(points), GVUtils::getFontPath("Freeroad Bold.ttf"), 37,
                engine::Color3B(255, 217, 38), engine::Color3B(255, 235, 144),
                engine::Color4B(0, 0, 0, 255), engine::Size(0, 0), 2, w / 2 - 30, h / 2, 1);
            engine::Spawn* rises = nullptr;
            if (pointsLabel != nullptr) {
                pointsLabel->setName("daily_gift_points_label");
                pointsLabel->setCascadeOpacityEnabled(true);
                pointsLabel->setOpacity(0);
                pointsLabel->setScale(inverseScale);
                cardPicture->addChild(pointsLabel);
                rises = engine::Spawn::create(
                    engine::TargetedAction::create(boltIcon, riseAndFade()),
                    engine::TargetedAction::create(pointsLabel, riseAndFade()), nullptr);
            } else {
                rises = engine::Spawn::create(
                    engine::TargetedAction::create(boltIcon, riseAndFade()), nullptr);
            }
            // The refill starts beside the rising points. Placed after their 1.5 s rise, it would
            // still be waiting when the next step begins.
            afterPause = engine::Spawn::create(rises, call(levelAndRefill), nullptr);
            boltRun = engine::TargetedAction::create(
                bolt, engine::Sequence::create(bolt->animationStep("run"),
                                               engine::RemoveSelf::create(true), nullptr));
        }
        engine::FiniteTimeAction* together = engine::Spawn::create(
            call(promote), flashSequence,
            engine::Sequence::create(engine::DelayTime::create(kStepPause), afterPause, nullptr),
            nullptr);
        if (boltRun != nullptr) together = engine::Spawn::create(together, boltRun, nullptr);
        runAction(engine::Sequence::create(engine::DelayTime::create(start), together, nullptr));

        // The first step has no start delay, so the glow needs only its own: it is fully visible
        // after 0.2 + 0.3 = 0.5 s.
        if (step == oldLevel) {
            glowBody->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                         GVFadeIn::create(0.3f), nullptr));
            glowBody->playAnimation("run", true);
        }
    }
}

void UIMapDailyGiftItem::xpUpgradeCardLevelEffect(int step, int /*oldLevel*/) {
    if (upperFill == nullptr || lowerFill == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    const std::string& card = getGift().card;
    const int level = cards->getCardLevel(card);
    const int maxLevel = cards->getMaxLevel(card);
    // A new level starts empty, so both fills drop to 0 before growing again.
    upperFill->setScaleX(0);
    lowerFill->setScaleX(0);
    // `step` is the level being left. Going from 3 to 5, step 3 fills the bar completely and step
    // 4, the last, stops at the share of copies left over.
    const bool last = step + 1 == level;
    const float target = last ? fillShare(cards->getCardXp(card), neededForNextLevel(card)) : 1.0f;
    upperFill->runAction(engine::Sequence::create(engine::ScaleTo::create(stepDelay, target, 1),
                                                  call([this, last] {
                                                      if (last) stopChargingSound();
                                                  }),
                                                  nullptr));
    // Only the last step moves the lower fill, since an earlier step's bars are emptied again by
    // the next one.
    if (last) {
        lowerFill->runAction(engine::Sequence::create(engine::DelayTime::create(stepDelay),
                                                      engine::ScaleTo::create(stepDelay, target, 1),
                                                      nullptr));
    }
    if (step + 1 == maxLevel && completedBar != nullptr) completedBar->setVisible(true);
}
