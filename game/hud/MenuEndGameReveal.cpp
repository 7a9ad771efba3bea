// The timed reveal of the end-of-stage menu.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/EndStageActions.h"
#include "game/hud/EndStageArt.h"
#include "game/hud/EndStageServices.h"
#include "game/hud/MenuEndGame.h"
#include "game/hud/UICurrenciesIngame.h"
#include "game/meta/CardManager.h"
#include "game/powers/GVPowerController.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVActionBrightness.h"
#include "game/uikit/GVActionNumberIncrement.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using end_stage_actions::sequence;
using end_stage_actions::spawn;
using engine::FiniteTimeAction;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The banner stays hidden this long, then bounces through five scales of kBounce each, coming to
// rest at about 0.56 s.
constexpr float kBannerDelay = 0.2839f;
constexpr float kBounce = 0.0561f;
constexpr float kFade = 0.3f;
// Start times of the left, middle and right star, 0.4 s apart.
constexpr float kStarStarts[] = {0.467f, 0.867f, 1.267f};
// Wait before the glow behind the stars, indexed by the stars won from 0 to 3.
constexpr float kGlowDelays[] = {0.3f, 0.3f, 0.6f, 0.8f};
constexpr float kGlowFade = 0.167f;
constexpr float kPause = 0.15f;
// One pulse of a reward icon. Five of them take 0.665 s, exactly kCount, so the icon stops beating
// as its number stops counting; change the two together.
constexpr float kPulse = 0.133f;
constexpr float kCount = 0.665f;
constexpr float kCountDelay = 0.66f;
constexpr const char* kHarpooners = "tactic_harpooners";

FiniteTimeAction* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

// Drops the sound's id, so this suits sounds that need no stopping. The bonus sparks call the
// service directly to keep theirs.
void playSound(const std::string& name) {
    EndStageServices::get()->playSound(name);
}

// The object's animation once, run on the object; null without it.
FiniteTimeAction* play(GVGameObject* object, const char* name) {
    // The wrapper makes the animation play on its own object even when the sequence holding it
    // runs on another node.
    FiniteTimeAction* action = end_stage_actions::animation(object, name);
    return action != nullptr ? engine::TargetedAction::create(object, action) : nullptr;
}

}  // namespace

// Picks one of three reveals: a win without a result image is a campaign victory, a loss is a
// defeat, and a win with an image is a challenge victory. The campaign runs its own sequence on
// contentNode, while the other two append to `steps`, which the menu runs.
void MenuEndGame::animateIn() {
    const bool won = !lost;
    std::vector<FiniteTimeAction*> steps{
        call([won] { playSound(won ? "vl_sfx_winfanfare" : "vl_sfx_defeatfanfare"); })};
    if (bannerLabel != nullptr) {
        // Opaque but invisible: Show brings the banner up at once at 0.8, and the bounces carry it
        // to 1.
        bannerLabel->setOpacity(255);
        bannerLabel->setScale(0.8f);
        bannerLabel->setVisible(false);
        bannerLabel->runAction(sequence(
            {engine::DelayTime::create(kBannerDelay), engine::Show::create(),
             engine::ScaleTo::create(kBounce, 1.1f), engine::ScaleTo::create(kBounce, 1.0f),
             engine::ScaleTo::create(kBounce, 0.9f), engine::ScaleTo::create(kBounce, 1.05f),
             engine::ScaleTo::create(kBounce, 1.0f)}));
    }
    // The three-star wait is the default; revealCampaignVictory replaces it through the reference.
    float glowDelay = kGlowDelays[3];
    if (resultImage == nullptr && won) {
        revealCampaignVictory(glowDelay);
    } else if (!won) {
        revealDefeat(steps);
    } else {
        revealChallengeVictory(steps);
    }
    if (starGlow != nullptr) {
        starGlow->runAction(engine::Sequence::create(engine::DelayTime::create(glowDelay),
                                                     GVFadeIn::create(kGlowFade)));
    }
    // Has to come after the branches above, since they are still adding to the list.
    runAction(sequence(steps));
    if (xpBonusAvailable && currencyIndicator != nullptr) {
        // The resting place is saved before the indicator is lifted by 10, so that it can drop
        // back to it while fading in.
        const Vec2 at = currencyIndicator->getPosition();
        currencyIndicator->setOpacity(0);
        currencyIndicator->setPosition(at + Vec2(0, 10));
        currencyIndicator->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.0833f),
            engine::Spawn::create(
                engine::FadeIn::create(0.115f),
                engine::EaseOut::create(engine::MoveTo::create(0.115f, at), 2.0f))));
    }
}

FiniteTimeAction* MenuEndGame::fadeInRewards() {
    // Without a panel a wait of the same length takes its place, which leaves the timing of the
    // following steps unchanged.
    if (rewardsPanel == nullptr) return engine::DelayTime::create(kFade);
    return engine::TargetedAction::create(rewardsPanel, engine::FadeIn::create(kFade));
}

// Lowers the panel by 30 as soon as it is called, not when the action runs, and aims the slide at
// the position found before. Calling it a second time before the slide has ended would take a
// lowered position as the goal.
FiniteTimeAction* MenuEndGame::slideButtonsIn(bool withBonusEffect) {
    const Vec2 at = buttonsPanel->getPosition();
    buttonsPanel->setPosition(at - Vec2(0, 30));
    std::vector<FiniteTimeAction*> together{
        engine::EaseIn::create(engine::MoveTo::create(kFade, at), 1.0f),
        engine::EaseIn::create(engine::FadeIn::create(kFade), 1.0f)};
    if (withBonusEffect) {
        // Availability is checked when the slide starts, not when the action is built, so a change
        // in between counts.
        together.push_back(call([this] {
            if (xpBonusAvailable && xpBonusEffect != nullptr) {
                xpBonusEffect->runAction(engine::EaseIn::create(GVFadeIn::create(kFade), 1.0f));
            }
        }));
    }
    return engine::TargetedAction::create(buttonsPanel, spawn(together));
}

// Starts two strands at once: the stars play by their own delays while contentNode waits 1.5 s,
// then makes room and brings in cards, rewards and buttons in turn. The order matters because
// showDeckCards creates the bars that the later steps charge.
void MenuEndGame::revealCampaignVictory(float& glowDelay) {
    // The stars are shown at 1.5 times their size first; the content sequence shrinks them back to
    // 1 while moving up.
    contentNode->setScale(1.5f);
    for (GVGameObject* place : {leftBlackStar, midBlackStar, rightBlackStar}) {
        if (place != nullptr) place->runAction(GVFadeIn::create(kFade));
    }
    // Every star fades in with its place; a star not won keeps the pose it
    // has before "starIn" (nothing shows).
    for (GVGameObject* star : {leftStar, midStar, rightStar}) {
        if (star == nullptr) continue;
        // The node is made visible while its skeleton is transparent, so the fade begins from
        // nothing.
        star->setVisible(true);
        EndStageArt::setSkeletonOpacity(star, 0);
        star->runAction(GVFadeIn::create(kFade));
    }
    struct Place {
        GVGameObject* star;
        GVGameObject* empty;
        GVGameObject* sparks;
    };
    const Place places[] = {{leftStar, leftBlackStar, leftStarSparks},
                            {midStar, midBlackStar, midStarSparks},
                            {rightStar, rightBlackStar, rightStarSparks}};
    // Stars are lit from the left: with 2 won, the left starts at 0.467 s and the middle at 0.867
    // s. The second limit keeps a larger count inside the arrays.
    for (int i = 0; i < stars && i < 3; ++i) {
        const Place& p = places[i];
        if (p.star == nullptr) continue;
        p.star->runAction(sequence(getStarsAction(kStarStarts[i], p.star, p.empty, p.sparks,
                                                  nullptr, nullptr, 0, 0, true)));
    }
    // Clamped to a valid index: 5 stars read the last entry, 0.8, and a negative count the first,
    // 0.3.
    glowDelay = kGlowDelays[std::min(std::max(stars, 0), 3)];

    GVStage* scene = stage();
    const bool tooltips = scene != nullptr && scene->getWorldName() == "wasteland" &&
                          scene->getStageIndex() == 1 && firstWin;
    // Cards appear once the content has moved up. The counters run on the rewards panel and are
    // not waited for beyond a short pause. The wait of barChargeDuration lets the gain bars fill
    // before the level steps, which may still be playing when the buttons slide in. Leaving out
    // the charge, the pieces add up to 2.95 s before the buttons are enabled.
    std::vector<FiniteTimeAction*> content{
        engine::DelayTime::create(1.5f),
        engine::Spawn::create(
            engine::EaseIn::create(engine::ScaleTo::create(kFade, 1.0f), 2.0f),
            engine::EaseIn::create(engine::MoveBy::create(kFade, Vec2(0, 170)), 2.0f)),
        call([this] { showDeckCards(); }),
        engine::ScaleTo::create(0.05f, 1.2f),
        engine::ScaleTo::create(0.05f, 1.0f),
        engine::DelayTime::create(kPause),
        fadeInRewards(),
        call([this] { animateRewardCounters(false); }),
        engine::DelayTime::create(kPause),
        call([this] { chargeLevelBars(); }),
        engine::DelayTime::create(barChargeDuration),
        call([this] { createUpgradeEffects(); }),
        engine::DelayTime::create(kPause),
        slideButtonsIn(true),
        call([this] {
            // Enabled after the slide, so the buttons are in place by then.
            continueButton->setEnabled(true);
            retryButton->setEnabled(true);
            if (xpBonusAvailable) {
                xpBonusButton->setEnabled(true);
                xpBonusSoundId = EndStageServices::get()->playSound("vl_sfx_XPX2_sparks");
            }
        })};
    // Added last because the tooltips are placed by contentNode's position, which the sequence
    // moves up by 170 first.
    if (tooltips) content.push_back(call([this] { showFirstWinTooltips(); }));
    contentNode->runAction(sequence(content));
}

void MenuEndGame::revealDefeat(std::vector<FiniteTimeAction*>& steps) {
    if (resultImage != nullptr) {
        // The image drops in from 1.9 times its size to 1.03 in 0.2261 s, swells to 1.1 and
        // settles at 1, about 0.45 s in all. The fade beside it takes 0.2839 s, so the image is
        // opaque before it rests.
        resultImage->setScale(1.9f);
        resultImage->setOpacity(0);
        EndStageArt::setSkeletonOpacity(resultImage, 0);
        steps.push_back(engine::DelayTime::create(kGlowFade));
        steps.push_back(engine::TargetedAction::create(
            resultImage,
            engine::Spawn::create(
                engine::Sequence::create(
                    engine::EaseCircleActionIn::create(engine::ScaleTo::create(0.2261f, 1.03f)),
                    engine::ScaleTo::create(kBounce, 1.1f), engine::ScaleTo::create(0.17f, 1.0f)),
                engine::EaseCubicActionOut::create(GVFadeIn::create(kBannerDelay)))));
    }
    // Sits outside the check on purpose of order: with or without an image the buttons come next,
    // and without one they follow the fanfare call directly.
    steps.push_back(slideButtonsIn(false));
    steps.push_back(call([this] {
        continueButton->setEnabled(true);
        retryButton->setEnabled(true);
    }));
}

void MenuEndGame::revealChallengeVictory(std::vector<FiniteTimeAction*>& steps) {
    // The helmet shows by itself: its skeleton's first animation brings it in.
    steps.push_back(call([] { playSound("vl_sfx_missionsWin"); }));
    // Building the slide already lowers the panel; the action itself takes its place after the
    // rewards.
    FiniteTimeAction* buttons = slideButtonsIn(false);
    steps.push_back(fadeInRewards());
    steps.push_back(call([this] { animateRewardCounters(false); }));
    // Shorter than the counting, which takes 0.665 s, so the buttons start to slide in while the
    // numbers are still running.
    steps.push_back(engine::DelayTime::create(kFade));
    steps.push_back(buttons);
    // After a won challenge there is no retry.
    steps.push_back(call([this] { continueButton->setEnabled(true); }));
}

// Returns three parts to be run in order: the wait, the moment that shows star and sparks with the
// sound, and the animations together. The caller runs them on the star, while the pieces inside
// are aimed at their own objects.
std::vector<FiniteTimeAction*> MenuEndGame::getStarsAction(float delay, GVGameObject* star,
                                                           GVGameObject* blackStar,
                                                           GVGameObject* sparks,
                                                           engine::Node* node, engine::Label* label,
                                                           int from, int to, bool withConfetti) {
    std::vector<FiniteTimeAction*> together{play(sparks, "idle"), play(star, "starIn"),
                                            play(blackStar, "blackstarIn")};
    // The counter is optional: without a node, `label`, `from` and `to` are not used. With one it
    // waits a further 0.66 s after the star begins.
    if (node != nullptr)
        together.push_back(getBrightnessAndScaleAction(node, label, from, to, true, ""));
    // Part of the same group as the animations, so the confetti bursts as the star comes in and
    // not when it has finished.
    together.push_back(call([this, withConfetti, sparks] {
        if (withConfetti) animateConfetti();
        if (sparks != nullptr) {
            sparks->setOpacity(255);
            EndStageArt::setSkeletonOpacity(sparks, 1);
        }
    }));
    // The star and its sparks come out of hiding as their animations start.
    const auto show = [](GVGameObject* object) {
        if (object == nullptr) return;
        object->setVisible(true);
        object->setOpacity(255);
    };
    // Showing comes before the group, otherwise the first frames of "starIn" would play on a
    // transparent star.
    return {engine::DelayTime::create(delay), call([star, sparks, show] {
                playSound("vl_sfx_star");
                show(star);
                EndStageArt::setSkeletonOpacity(star, 1);
                show(sparks);
            }),
            spawn(together)};
}

void MenuEndGame::animateConfetti() {
    // The glow is the confetti's parent, so without it there is nothing to hang the burst on.
    if (starGlow == nullptr) return;
    confetti = EndStageArt::skeleton("confetti");
    confetti->setName("confetti");
    confetti->setPosition(Vec2(95, -50));
    EndStageArt::setSkeletonOpacity(confetti, 0);
    starGlow->addChild(confetti);
    // Each call replaces the `confetti` member, so with several stars it points to the latest
    // burst. The callback keeps its own pointer and lights the one made here.
    GVGameObject* burst = confetti;
    confetti->runAction(sequence({call([burst] {
                                      EndStageArt::setSkeletonOpacity(burst, 1);
                                      playSound("vl_sfx_3starsConfetti");
                                  }),
                                  end_stage_actions::animation(burst, "run")}));
}

FiniteTimeAction* MenuEndGame::getBrightnessAndScaleAction(engine::Node* node, engine::Label* label,
                                                           int from, int to, bool withDelay,
                                                           const std::string& sound) {
    // With no reward or no icon a short wait is returned, so callers can put the result into a
    // sequence without a check. The sound is not started in that case.
    if (to == 0 || node == nullptr) return engine::DelayTime::create(0.1f);
    // Remembered because each pulse scales to a fixed 0.8 and then jumps back to this value,
    // whatever size the icon had.
    const float k = node->getScale();
    int soundId = -1;
    // The sound starts while the action is being built, not when it runs, so a caller should run
    // the action right away. Its id is needed below to fade it out.
    if (!sound.empty()) soundId = EndStageServices::get()->playSound(sound);
    std::vector<FiniteTimeAction*> together{engine::TargetedAction::create(
        node,
        engine::Repeat::create(
            engine::Spawn::create(GVActionBrightness::create(0.0f, 1.0f, kPulse),
                                  engine::Sequence::create(engine::ScaleTo::create(kPulse, 0.8f),
                                                           call([node, k] { node->setScale(k); }))),
            5))};
    if (label != nullptr) {
        together.push_back(engine::TargetedAction::create(
            label, GVActionNumberIncrement::create(from, to, kCount)));
    }
    // An id below 0 means that no sound is playing.
    if (soundId >= 0) together.push_back(GVActionSoundFadeOut::create(soundId, 0.1f));
    return sequence({engine::DelayTime::create(withDelay ? kCountDelay : 0.0f),
                     call([node] { node->setOpacity(255); }), spawn(together)});
}

void MenuEndGame::animateRewardCounters(bool shift) {
    if (rewardsPanel == nullptr) return;
    // Moves the icon relative to where it is, so repeated calls with `shift` would add up.
    if (shift && xpIcon != nullptr) xpIcon->setPositionX(xpIcon->getPositionX() + 40);
    // Both counters start from 0 together. A reward of 0 becomes the 0.1 s wait and its icon is
    // left alone.
    rewardsPanel->runAction(
        spawn({getBrightnessAndScaleAction(xpIcon, xpLabel, 0, stageXp, false, ""),
               getBrightnessAndScaleAction(plutoniumIcon, plutoniumLabel, 0, plutoniumReward, false,
                                           "")}));
}

// Full size from an aspect of 2.16 upwards, falling in a straight line to 0.8 at 1.33, which is
// 0.83 lower. At 1.78 the result is about 0.91. There is no lower limit, so narrower frames go on
// shrinking.
float MenuEndGame::cardScaleForAspect(float aspect) {
    return aspect < 2.16f ? 1.0f - 0.2f * (2.16f - aspect) / 0.83f : 1.0f;
}

// Collects the names to show, then lays them out from left to right through createCardLevelBar.
// `list` is a copy, so swapping or extending it leaves the player's deck as it is.
void MenuEndGame::showDeckCards() {
    GVStage* scene = stage();
    if (scene == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    engine::ValueVector list = cards->getDeck();
    // The first stage shows the deck from the settings instead of the player's. If it is absent or
    // not a list, no deck cards are drawn.
    if (scene->getWorldName() == "wasteland" && scene->getStageIndex() == 1 && challengeId == 0) {
        const auto deck = cards->getSettings().find("deck");
        list = deck != cards->getSettings().end() && deck->second.getType() == Value::Type::VECTOR
                   ? deck->second.asValueVector()
                   : engine::ValueVector();
    }
    // The third stage lends its harpooners to a player who has not won them
    // yet: they share the stage's copies like any deck card.
    if (scene->getWorldName() == "wasteland" && scene->getStageIndex() == 3 && challengeId == 0 &&
        scene->isHarpoonersHint() &&
        std::none_of(list.begin(), list.end(), [](const Value& entry) {
            return entry.getType() == Value::Type::STRING && entry.asString() == kHarpooners;
        })) {
        // Clearing the flag makes the loan happen once, as the condition above asks for it.
        scene->setHarpoonersHint(false);
        list.emplace_back(kHarpooners);
    }
    std::vector<std::string> shown;
    for (const Value& entry : list) {
        // Filtered before the count is taken, so entries that are not cards leave no gaps and do
        // not shift the row.
        if (entry.getType() != Value::Type::STRING) continue;
        const std::string name = entry.asString();
        if (CardManager::isPlaceholder(name)) continue;
        shown.push_back(name);
    }
    const float o = cardScaleForAspect(GVUtils::getFrameAspect().first);
    const float step = 130.0f * o;
    const float n = static_cast<float>(shown.size());
    // The hero is not part of n. With a hero in front of four cards at full size the row starts at
    // -260 and ends at 260, which centres the five on 0.
    Vec2 at(-n * step / 2.0f, 0);
    int index = 0;
    // The hand's hero card: the first stage lends one the player may not
    // have equipped.
    const GVPowerController* hand = scene->getPowerController();
    const std::string hero = hand != nullptr ? hand->getHeroCardId() : std::string();
    // Takes the first place and the first index, so the hero pops in before the deck; the running
    // index carries on from there.
    if (!hero.empty()) {
        createCardLevelBar(hero, at, index++, o);
        at.x += step;
    }
    for (const std::string& card : shown) {
        createCardLevelBar(card, at, index++, o);
        at.x += step;
    }
}

void MenuEndGame::showFirstWinTooltips() {
    GVStage* scene = stage();
    if (scene == nullptr) return;
    const ValueMap& tooltips = GameSettings::getInstance()->tooltipSettings;
    const auto found = tooltips.find("tooltip_tutorial");
    if (found == tooltips.end() || found->second.getType() != Value::Type::MAP) {
        engine::log(
            "MenuEndGame: no \"tooltip_tutorial\" style; the first-win tooltips are left out");
        return;
    }
    // A copy, because `make` writes the texts into it and the shared settings must stay as they
    // are.
    ValueMap style = found->second.asValueMap();
    ValueMap main = style["main_text"].getType() == Value::Type::MAP
                        ? style["main_text"].asValueMap()
                        : ValueMap();
    const float s = GVUtils::getWideScreenScale();
    // Reads the node's position as a point in the menu's space, then goes through world space to
    // the scene's, where the tooltips are placed.
    auto place = [&](engine::Node* node) {
        return scene->asNode()->convertToNodeSpace(convertToWorldSpace(node->getPosition()));
    };
    // Both calls share `main` and `style` and overwrite the text, so the rest of the style is the
    // same for the two. If no tooltip could be made, null is returned and ends up in the member.
    auto make = [&](const char* text, const Vec2& at, const Vec2& anchor, const Vec2& arrow) {
        main["text"] = text;
        style["main_text"] = main;
        GVUITooltip* tooltip =
            GVUITooltip::create("tutorial_power_tooltip", engine::Size(150, 0), style, 4, nullptr,
                                true, at, 25, 25, anchor, 0, arrow, 0);
        if (tooltip == nullptr) return tooltip;
        scene->addToGuiLayer(tooltip, 1);
        tooltip->show(true);
        return tooltip;
    };
    const Vec2 p = place(contentNode);
    // 150 to the right of the content and anchored by its left edge; the arrow sits 10 further
    // left, towards the stars.
    const Vec2 starsAt(p.x + 150 * s, p.y + 20 * s);
    starsTooltip =
        make("UI_TOOLTIP_STARS_DESC", starsAt, Vec2(0, 0.5f), Vec2(starsAt.x - 10, starsAt.y));
    if (rewardsPanel == nullptr) return;
    const Vec2 q = place(rewardsPanel);
    // Placed left of the rewards and anchored by its right edge. With plutonium shown the distance
    // is 90 times the screen scale, otherwise 50.
    const Vec2 xpAt(q.x - (plutoniumReward < 1 ? 50 : 90) * s, q.y);
    xpTooltip = make("UI_TOOLTIP_XP_DESC", xpAt, Vec2(1, 0.5f), Vec2(xpAt.x + 10, xpAt.y));
}
