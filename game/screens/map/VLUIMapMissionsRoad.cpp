// The trophy road of the missions menu: a bar of the world's won missions
// with reward chests at fixed counts. Rewards reached since the last
// opening are granted at once while the menu is built; the bar then shows
// them being claimed one after the other.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/MapSounds.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;

namespace {

constexpr const char* kSettingsFile = "challenges_settings.plist";
// The state that makes createRewardChest draw the claimed look. Any other value, such as "idle",
// gives the look of a reward still to come. The spelling matters just within this file.
constexpr const char* kClaimed = "winned";

// Callers use the result without a null check: a missing picture gives an empty sprite, which
// still has a position and can take children.
engine::Sprite* frameOrEmpty(const std::string& frame) { return map_menu::spriteOrEmpty(frame, "VLUIMapMissions"); }

engine::Sprite* addCentred(engine::Node* parent, const std::string& frame) {
    engine::Sprite* sprite = frameOrEmpty(frame);
    const engine::Size size = parent->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    parent->addChild(sprite);
    return sprite;
}

// Lines up the lower left corners, so a frame drawn on the same canvas as the base falls into
// place without an offset.
engine::Sprite* addOverlay(engine::Node* base, const std::string& frame) {
    engine::Sprite* overlay = frameOrEmpty(frame);
    overlay->setAnchorPoint(Vec2::ZERO);
    overlay->setPosition(Vec2::ZERO);
    base->addChild(overlay);
    return overlay;
}

// The card's small picture, 82 points wide, a little below the base's middle.
engine::Sprite* addCardIcon(engine::Node* base, const std::string& card) {
    const std::string frame = valueAt(CardManager::getInstance()->getCardData(card), "small_icon_new").asString();
    engine::Sprite* icon = frameOrEmpty(frame);
    // An empty sprite has width 0, and the test avoids dividing by it. A picture 164 wide is
    // scaled by 0.5.
    if (icon->getContentSize().width > 0) icon->setScale(82 / icon->getContentSize().width);
    const engine::Size size = base->getContentSize();
    icon->setPosition(size.width / 2, size.height / 2 - 4);
    base->addChild(icon);
    return icon;
}

// The look of the short text on a chest; glow names a frame shown behind the text and is left out
// when that frame is not loaded.
struct ChestLabelStyle {
    engine::Color3B colour;
    engine::Color4B outline;
    engine::Color3B shadow;
    const char* glow;
};
const ChestLabelStyle kXpStyle{{91, 207, 250}, {0, 0, 0, 255}, {214, 246, 254}, "daily_rewards_iconsGlow_0002.png"};
const ChestLabelStyle kGoldStyle{{247, 197, 91}, {67, 7, 10, 255}, {255, 253, 218}, "daily_rewards_iconsGlow_0001.png"};

// Returns null when the label cannot be made, so a caller that goes on to position it has to
// check. Shadow and glow are children of the label and move with it, which lets createRewardChest
// shift the label afterwards.
engine::Label* addChestLabel(engine::Node* base, const std::string& text, const ChestLabelStyle& style,
                             const Vec2& at) {
    engine::Label* label = GVUtils::createLabel(text, GVUtils::getFontPath("Summer Blaster Italic.otf"), 26,
                                                style.colour, engine::Size::ZERO, at.x, at.y, 0.5f, 0.5f);
    if (label == nullptr) return nullptr;
    label->setCascadeOpacityEnabled(true);
    label->enableOutline(style.outline, 2);
    if (engine::Label* shadow = GVUtils::addLabelShadow(label, style.shadow, 2, 0.45f)) label->addChild(shadow);
    if (map_menu::hasFrame(style.glow)) {
        engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(style.glow);
        const engine::Size size = label->getContentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        label->addChild(glow, -1);
    }
    // The z-order of 2 keeps the text above pictures added to the chest later with the default
    // order.
    base->addChild(label, 2);
    return label;
}

// Used both for a random card level and for a card unlock that turned into an upgrade, so the two
// look alike.
void addLevelUpBadge(engine::Node* base) {
    engine::Sprite* badge = frameOrEmpty("daily_rewards_iconsrewards_0003.png");
    badge->setPosition(35, 2);
    badge->setScale(0.77f);
    base->addChild(badge);
    addChestLabel(base, "+1", kGoldStyle, Vec2(base->getContentSize().width / 2 + 13, 0));
}

void addTick(engine::Node* base) { addOverlay(base, "tick_progress_bar0001.png"); }

}  // namespace

// Null means no chest stands at that count. The list is short, so a plain search is enough.
engine::Sprite* VLUIMapMissions::getChestAt(int missions) const {
    for (const auto& [count, chest] : chests_) {
        if (count == missions) return chest;
    }
    return nullptr;
}

// Keeps at most one entry per count by replacing an existing one. The old sprite is not taken off
// the road here; claimReward does that itself.
void VLUIMapMissions::placeChest(int missions, engine::Sprite* chest) {
    for (auto& entry : chests_) {
        if (entry.first == missions) {
            entry.second = chest;
            return;
        }
    }
    chests_.emplace_back(missions, chest);
}

// Works in three steps. It builds the bar at the count stored at the last opening, draws the
// chests claimed up to then, and walks the remaining rewards, granting those now reached while
// queueing their animation. Grants and saving happen during this call; the queued actions just
// replay them for the player. header_ must exist already, as the bar is placed in it.
void VLUIMapMissions::createTrophyRoad() {
    const MapScene* map = GVUtils::getMapScene();
    const std::string world = map != nullptr ? map->getMapKey() : GameWorlds::getInstance()->getSelectedWorld();
    // Read afresh at every opening. A world with missions but no road (or a
    // file without the default reward) says so and shows an empty bar.
    const ValueMap settings = engine::FileUtils::getInstance()->getValueMapFromFile(kSettingsFile);
    const ValueMap road = mapOf(valueAt(mapOf(valueAt(settings, "trophy_road")), world));
    const ValueMap defaultReward = mapOf(valueAt(settings, "trophy_road_default_reward"));

    GameChallenges* challenges = GameChallenges::getInstance();
    // lastWon is the count the bar showed at the previous opening, won the count now. The stretch
    // between them is what gets granted and animated.
    const int lastWon = challenges->getLastMissionWinned(world);
    const int total = static_cast<int>(challenges->getWorldMissions(world).size());
    const int won = challenges->countWonMissions(world);
    if (total > 0 && !engine::isPresent(road, "rewards")) {
        engine::log("Missions: %s gives no trophy road for \"%s\"; the bar stays empty", kSettingsFile,
                    world.c_str());
    } else if (total > 0 && defaultReward.empty()) {
        engine::log("Missions: %s has no \"trophy_road_default_reward\"", kSettingsFile);
    }
    // The cast makes this a floating-point division: 3 of 12 gives 0.25, where whole numbers would
    // give 0. A total of 0 gives 0 instead of a division by zero.
    const auto ratio = [total](int count) { return total > 0 ? static_cast<float>(count) / total : 0.0f; };

    progressBase_ = frameOrEmpty("Base_bar_progress.png");
    progressBase_->setCascadeOpacityEnabled(true);
    progressBase_->setPosition(610, header_->getContentSize().height / 2);
    header_->addChild(progressBase_);
    const float baseMiddle = progressBase_->getContentSize().height / 2;

    progressBar_ = GVGameObject::create();
    progressBar_->setCascadeOpacityEnabled(true);
    if (map_menu::hasFrame("progress_bar.png")) {
        progressBar_->setSpriteFrame("progress_bar.png");
    } else {
        engine::log("VLUIMapMissions: no image \"progress_bar.png\"");
    }
    // Anchored at its left edge, so that a change of the horizontal scale fills the bar from left
    // to right.
    progressBar_->setAnchorPoint(Vec2(0, 0.5f));
    progressBar_->setPosition(5, baseMiddle);
    progressBase_->addChild(progressBar_);

    GVMenuObject* maxEffect = GVMenuObject::createWithSkeleton("Missionprogressbarmax");
    progressMaxEffect_ = maxEffect;
    if (maxEffect != nullptr) {
        maxEffect->playAnimation("run", true);
        const engine::Size bar = progressBar_->getContentSize();
        maxEffect->setPosition(bar.width / 2, bar.height / 2);
        progressBar_->addChild(maxEffect);
        maxEffect->setVisible(false);
        // Brings the opacity down to zero while the effect is hidden, so that a later fade-in
        // starts from nothing.
        maxEffect->runAction(GVFadeOut::create(0.001f));
        // The bar was already full at the last opening, so the effect simply appears. A bar that
        // fills up during this opening gets it at the end of the queued actions instead.
        if (total > 0 && lastWon >= total) {
            maxEffect->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create(),
                                                          GVFadeIn::create(0.133f), nullptr));
        }
    }
    // The full width, taken before scaling, because the points are spread over the whole bar and
    // not over its filled part. A bar that was already full keeps its scale of 1.
    const int barWidth = static_cast<int>(progressBar_->getContentSize().width);
    // With no missions the bar stays empty.
    if (lastWon < total || total == 0) progressBar_->setScaleX(ratio(lastWon));

    engine::Sprite* diana = frameOrEmpty("diana_progress_bar.png");
    diana->setPosition(10, baseMiddle);
    progressBase_->addChild(diana);

    // Without a reward list there are no chests to draw or to grant, so the bar is left at the
    // stored count.
    if (!engine::isPresent(road, "rewards")) return;

    // Claimed chests are drawn from the copy stored at the claim and not from the settings, since
    // the claimed look needs the "card" that was given, while a random reward in the settings is
    // described by its kind.
    for (const auto& [key, copy] : challenges->getTrophyRewards(world)) {
        const int missions = std::atoi(key.c_str());
        // Counts beyond lastWon belong to the loop below, which draws them itself; drawing them
        // here as well would put two chests on one point.
        if (missions > lastWon) continue;
        const Vec2 point = createProgressPoint(missions, barWidth, total);
        placeChest(missions, createRewardChest(mapOf(copy), point, kClaimed, false));
    }

    // The opening pause is in the queue from the start, so a size above 1 later means that there
    // is something to play.
    std::vector<engine::FiniteTimeAction*> actions{engine::DelayTime::create(1)};
    // The count the queued bar movement has got to so far.
    int reached = lastWon;
    // Only the last grant's card is announced; any other card the road
    // unlocked stays marked new in the collection.
    ValueMap lastGrant;
    // With lastWon 2, won 6 and rewards at 3, 5 and 8, the first two are drawn, granted and queued
    // for the animation, and the one at 8 is just drawn. The queue follows the order of the
    // settings, so the bar moves steadily to the right as long as the rewards are listed by rising
    // count.
    for (const Value& entry : engine::vectorOf(valueAt(road, "rewards"))) {
        const ValueMap reward = mapOf(entry);
        if (!engine::isPresent(reward, "missions") || !engine::isPresent(reward, "type")) {
            engine::log("VLUIMapMissions: a trophy-road reward of %s without \"missions\" or \"type\" is left out",
                        world.c_str());
            continue;
        }
        const int missions = valueAt(reward, "missions").asInt();
        if (missions <= lastWon) continue;
        const Vec2 point = createProgressPoint(missions, barWidth, total);
        // The same method is called twice with a different last argument. This result is used just
        // to choose the chest's look: the reward itself when "checked" is set, the default reward
        // when it is not.
        const ValueMap preview = challenges->claimTrophyReward(world, reward, missions, true);
        engine::Sprite* chest = valueAt(preview, "checked").asBool()
                                    ? createRewardChest(reward, point, "idle", valueAt(preview, "upgraded").asBool())
                                    : createRewardChest(defaultReward, point, "idle", false);
        placeChest(missions, chest);
        if (won < missions) continue;
        rewardGranted_ = true;
        // Granted now and not when the animation gets there, so leaving the menu early does not
        // cost the player the reward. claimReward later finds the record this call has stored.
        lastGrant = challenges->claimTrophyReward(world, reward, missions, false);
        actions.push_back(engine::CallFunc::create([] { map_sounds::play(kRoadSound); }));
        // The scale is a target and not a step, so each movement starts where the one before
        // ended. With 12 missions, a reward at 3 moves the bar to 0.25 and one at 6 on to 0.5.
        actions.push_back(engine::ScaleTo::create(1, ratio(missions), 1));
        // World, reward and point are captured by value, because the locals of this loop are gone
        // when the action runs.
        actions.push_back(engine::CallFunc::create([this, world, chest, reward, point] {
            // The chest is a child of the bar's frame, which outlives the
            // bar's actions.
            claimReward(world, chest, reward, point);
        }));
        actions.push_back(engine::DelayTime::create(1));
        reached = missions;
    }
    // The next opening starts from this count, so rewards up to it are not animated again. Nothing
    // is written when the count has not changed.
    if (lastWon != won) {
        challenges->setLastMissionWinned(world, won);
        GameSave::getInstance()->setSavePending(true);
        GameSave::getInstance()->save();
    }
    // Covers the stretch past the last granted reward: with won at 6 and the last reward at 5, the
    // bar still has to move from 5 to 6.
    if (reached < won) actions.push_back(engine::ScaleTo::create(1, ratio(won), 1));
    // Just for a bar that becomes full in this opening; one that was full before has been handled
    // above.
    if (lastWon != total && total > 0 && won >= total && maxEffect != nullptr) {
        actions.push_back(engine::CallFunc::create([maxEffect] { maxEffect->setVisible(true); }));
        // The sequence runs on the bar, so the fade has to be directed at the effect explicitly.
        // The effect is a child of the bar and lives as long as the bar that plays the actions.
        actions.push_back(engine::TargetedAction::create(maxEffect, GVFadeIn::create(0.3f)));
    }
    // Queued last, so that the pop-up does not cover the bar while it is still moving.
    if (engine::isPresent(lastGrant, "newCard")) {
        const std::string card = valueAt(lastGrant, "newCard").asString();
        actions.push_back(engine::CallFunc::create([this, card] { showNewCard(card); }));
    }
    if (actions.size() > 1) progressBar_->runAction(engine::Sequence::create(actions));
}

// Puts a numbered point on the bar and returns its position, from which the chest is placed. The 5
// is the bar's own offset in its frame. Multiplying before dividing keeps the precision of whole
// numbers: 5 of 12 on a bar 200 wide is 1000 / 12 = 83, so x is 88, while 5 / 12 alone would be 0.
Vec2 VLUIMapMissions::createProgressPoint(int missions, int barWidth, int total) {
    const float x = static_cast<float>((total > 0 ? missions * barWidth / total : 0) + 5);
    const float y = progressBase_->getContentSize().height / 2;
    engine::Sprite* point = frameOrEmpty("point_bar_progress.png");
    point->setCascadeOpacityEnabled(true);
    point->setPosition(x, y);
    progressBase_->addChild(point);
    const engine::Size size = point->getContentSize();
    // A count of 0 is labelled with the world's total.
    if (engine::Label* number = GVUtils::createLabel(
            std::to_string(missions == 0 ? total : missions), GVUtils::getFontPath("Freeroad Bold.ttf"), 18,
            engine::Color3B::BLACK, engine::Size::ZERO, size.width / 2, size.height / 2 - 2, 0.5f, 0.5f)) {
        number->enableOutline(engine::Color4B::WHITE, 1);
        point->addChild(number);
    }
    return Vec2(x, y);
}

// Adds the chest to the road itself and always returns a sprite, so callers neither add it nor
// test it. The type picks the base first; then the claimed look or the look of a reward to come is
// put on top. upgraded matters just for an unlock_card that is not yet claimed.
engine::Sprite* VLUIMapMissions::createRewardChest(const ValueMap& reward, const Vec2& point,
                                                   const std::string& state, bool upgraded) {
    const std::string type = valueAt(reward, "type").asString();
    const bool claimed = state == kClaimed;
    std::string baseFrame;
    if (type == "random_card_xp" || type == "random_card_level") {
        baseFrame = claimed ? "base_amarilla_rewards_random0002.png" : "base_amarilla_rewards_random0001.png";
    } else if (type == "unlock_card") {
        baseFrame = "base_amarilla_rewards_random0002.png";
    } else if (type == "random_booster_pack") {
        baseFrame = "base_amarilla_rewards_random0001.png";
    } else {
        // Nothing to draw; an empty node on the road keeps the chest's
        // place for the claim that replaces it.
        engine::log("VLUIMapMissions: a trophy-road reward of the unknown type \"%s\"", type.c_str());
        engine::Sprite* empty = engine::Sprite::create();
        empty->setPosition(point + Vec2(1, -21));
        progressBase_->addChild(empty);
        return empty;
    }
    engine::Sprite* base = frameOrEmpty(baseFrame);
    base->setCascadeOpacityEnabled(true);
    // Anchored at the middle of its top edge, the chest hangs below the point whatever its height.
    base->setAnchorPoint(Vec2(0.5f, 1));
    base->setPosition(point + Vec2(1, -21));
    progressBase_->addChild(base);
    const engine::Size size = base->getContentSize();

    // Base and picture are greyed one by one. The type's overlay and the tick are added without
    // that, so they stand out on the grey chest.
    if (claimed) {
        map_menu::greyOut(base);
        if (type == "random_booster_pack") {
            const ValueMap booster = GameBoosters::getInstance()->getBoosterConfig(valueAt(reward, "booster").asString());
            map_menu::greyOut(addOverlay(base, valueAt(booster, "only_icon").asString()));
        } else {
            // Takes the card from the record, so a claimed chest shows which card the random
            // reward went to.
            map_menu::greyOut(addCardIcon(base, valueAt(reward, "card").asString()));
            addOverlay(base, type == "random_card_xp"      ? "rewards_random0011.png"
                             : type == "unlock_card"       ? "rewards_random0012.png"
                                                           : "rewards_random0006.png");
        }
        addTick(base);
        return base;
    }
    if (type == "random_card_xp") {
        // Tower and tactic have their own pictures; any other value, an absent one included, gets
        // the third.
        const std::string kind = valueAt(reward, "card_type").asString();
        engine::Sprite* icon = addCentred(base, kind == "tower"    ? "rewards_random0001.png"
                                                : kind == "tactic" ? "rewards_random0003.png"
                                                                   : "rewards_random0002.png");
        createShine(base);
        if (engine::Label* xp = addChestLabel(base, std::to_string(valueAt(reward, "xp").asInt()), kXpStyle,
                                              Vec2::ZERO)) {
            // The label is created at zero and moved once the picture's width is known. On a base
            // 100 wide with a picture 60 wide it ends up at 50 + 30 - 15 = 65, over the picture's
            // right edge.
            xp->setPositionX(size.width / 2 + icon->getContentSize().width / 2 - 15);
            engine::Sprite* xpIcon = frameOrEmpty("daily_rewards_iconsrewards_0002.png");
            xpIcon->setAnchorPoint(Vec2(1, 0.5f));
            // Measured from the label's lower left corner. A label 40 wide gives 13 - 20 = -7, so
            // the icon, anchored at its right edge, ends 7 points before the text; a wider text
            // pushes it further left.
            xpIcon->setPosition(13 - xp->getContentSize().width / 2, xp->getContentSize().height / 2 + 5);
            xp->addChild(xpIcon);
        }
    } else if (type == "unlock_card") {
        addCardIcon(base, valueAt(reward, "card").asString());
        createShine(base);
        // An unlock that counts as an upgrade shows the level badge instead of the one for a new
        // card.
        if (upgraded) {
            addLevelUpBadge(base);
        } else {
            engine::Sprite* badge = frameOrEmpty("daily_rewards_iconsrewards_0004.png");
            badge->setPosition(size.width / 2, 10);
            base->addChild(badge);
        }
    } else if (type == "random_card_level") {
        addCentred(base, "rewards_random0004.png");
        createShine(base);
        addLevelUpBadge(base);
    } else {
        // Just random_booster_pack can get here, since unknown types have returned above.
        addCentred(base, "rewards_random0005.png");
        createShine(base);
        addChestLabel(base, "X" + std::to_string(valueAt(reward, "qty").asInt()), kGoldStyle,
                      Vec2(size.width / 2, 0));
    }
    return base;
}

// Runs from the bar's queue, after createTrophyRoad has granted the reward, and swaps the waiting
// chest for the claimed one. It grants nothing itself: without a stored record for this count it
// leaves the road as it is.
void VLUIMapMissions::claimReward(const std::string& world, engine::Sprite* chest, const ValueMap& reward,
                                  const Vec2& point) {
    const int missions = valueAt(reward, "missions").asInt();
    const ValueMap claimed = GameChallenges::getInstance()->getTrophyRewards(world);
    const auto copy = claimed.find(std::to_string(missions));
    if (copy == claimed.end()) return;
    const ValueMap record = mapOf(copy->second);
    engine::Sprite* newChest = createRewardChest(record, point, kClaimed, false);
    // The new chest is entered before the old one is removed, so chests_ does not hold a pointer
    // to a destroyed sprite in between.
    placeChest(missions, newChest);
    if (chest != nullptr) chest->removeFromParentAndCleanup(true);
    map_sounds::play("vl_sfx_ui_booster_buy");

    const engine::Size size = newChest->getContentSize();
    GVMenuObject* sparks = GVMenuObject::createFromFile("booster_sparks_animations.plist");
    if (sparks != nullptr) {
        sparks->setPosition(size.width / 2, size.height / 2);
        newChest->addChild(sparks);
        // The sparks remove themselves once played, so they do not pile up on the chest.
        sparks->runAction(engine::Sequence::create(sparks->animationStep("sparks"), engine::RemoveSelf::create(),
                                                   nullptr));
    }
    const std::string type = valueAt(record, "type").asString();
    // The extra animation is for rewards that raise a card's xp or level; unlocks and boosters end
    // with the sparks.
    if (type != "random_card_xp" && type != "random_card_level") return;
    GVMenuObject* levelUp = GVMenuObject::createFromFile("mission_lvl_xp_animations.plist");
    if (levelUp == nullptr) return;
    levelUp->setPosition(size.width / 2, size.height / 2);
    // Hidden until the Show action, or its first frame would be seen during the 0.3 second pause.
    levelUp->setVisible(false);
    newChest->addChild(levelUp);
    levelUp->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::Show::create(),
        levelUp->animationStep(type == "random_card_level" ? "run" : "runb"), engine::RemoveSelf::create(),
        nullptr));
}

void VLUIMapMissions::showNewCard(const std::string& card) {
    NewCardScreenPopup* popup = NewCardScreenPopup::create();
    if (popup == nullptr) {
        engine::log("VLUIMapMissions: the announcement pop-up could not be built; %s goes unannounced", card.c_str());
        return;
    }
    // The scene is told of the pop-up before the cards are shown. Without a map scene the
    // announcement still goes ahead.
    if (MapScene* map = GVUtils::getMapScene()) map->setNewCardPopup(popup);
    popup->showCards({card}, [] {});
}

// Adds a shine that repeats for as long as the node lives. The random wait of 1 to 4 seconds keeps
// the chests from flashing in step, and the shine stays hidden until then.
void VLUIMapMissions::createShine(engine::Node* node) {
    GVMenuObject* shine = GVMenuObject::createWithSkeleton("daily_gift_shinecard");
    if (shine == nullptr) return;
    shine->setVisible(false);
    shine->runAction(engine::Sequence::create(
        engine::DelayTime::create(GVUtils::randomFloat(1, 4)), engine::Show::create(),
        engine::CallFunc::create([shine] {
            // An endless action has no duration and cannot be a step of a sequence, so it is
            // started from a callback. shine is the node running that callback, so the captured
            // pointer is valid. Each round plays the animation and then rests for 3 seconds.
            shine->runAction(engine::RepeatForever::create(engine::Sequence::create(
                shine->animationStep("runb"), engine::DelayTime::create(3), nullptr)));
        }),
        nullptr));
    const engine::Size size = node->getContentSize();
    shine->setPosition(size.width / 2, size.height / 2);
    node->addChild(shine);
    shines_.pushBack(shine);
}
