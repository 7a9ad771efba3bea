/*
 * Carries a change of screen through a chain of short steps behind the closed doors: the asset
 * groups listed in GVAssetGroups are unloaded one by one, the list is rebuilt for the destination,
 * its groups are loaded one by one, and the finished screen goes to the director. The list and its
 * current index live in that shared registry, not in the scene, so the list written for one change
 * is there for the next change to unload. A destination that fails sends the same chain round
 * again towards the main menu. The final change waits while the app is in the background.
 */
#include "game/screens/frontend/GVLoadingScene.h"

#include <map>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/core/GVGameObject.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/screens/frontend/MapScene.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVAssetGroups.h"
#include "game/uikit/GVAssets.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kTutorialHero = "card_epic_mad_marc";
// The doors' closed pose, played once and then held.
constexpr int kDoorsHoldTag = 31;
constexpr const char* kHarpooners = "tactic_harpooners";

std::map<int, GVLoadingScene::DestinationFactory>& factories() {
    static std::map<int, GVLoadingScene::DestinationFactory> registry;
    return registry;
}

GVLoadingScene::GroupAction& groupAction() {
    static GVLoadingScene::GroupAction action;
    return action;
}

// A missing key yields a shared value of type NONE, so callers can test the type or convert
// without a lookup of their own. When the key is found the result refers into `map` and must not
// outlive it.
const Value& valueAt(const ValueMap& map, const char* key) {
    static const Value empty;
    const auto found = map.find(key);
    return found == map.end() ? empty : found->second;
}

ValueMap mapAt(const ValueMap& map, const char* key) {
    const Value& value = valueAt(map, key);
    return value.getType() == Value::Type::MAP ? value.asValueMap() : ValueMap();
}

// The player's chosen hero and deck.
std::string selectedHero() { return CardManager::getInstance()->getEquippedHero(); }

ValueVector playerDeck() { return CardManager::getInstance()->getDeck(); }

}  // namespace

GVLoadingScene* GVLoadingScene::create(int from, int to, const ValueMap& params) {
    return engine::initAndAutorelease(new GVLoadingScene(), [&](GVLoadingScene* scene) {
        return scene->initWithScene(from, to, params);
    });
}

void GVLoadingScene::setDestinationFactory(int code, DestinationFactory factory) {
    if (factory) {
        factories()[code] = std::move(factory);
    } else {
        // An empty function is erased, not stored: replaceWithMapScene takes a registered code as
        // proof of a usable factory, and calling an empty std::function throws.
        factories().erase(code);
    }
}

void GVLoadingScene::setGroupAction(GroupAction action) { groupAction() = std::move(action); }

// By the record's mode: several groups inside "group", one group inside
// it, or a top-level group.
void GVLoadingScene::runAssetGroup(bool load, const ValueMap& record) {
    if (groupAction()) {
        groupAction()(load, record);
        return;
    }
    const std::string plist = valueAt(record, "plist").asString();
    const std::string group = valueAt(record, "group").asString();
    const Value& vectorKeys = valueAt(record, "vector_keys");
    // The first filled key decides: vector_keys, then group_key, then asset_key. A hero record
    // with group_key "card_epic_mad_marc" and group "cards" has no vector keys, so that one
    // subgroup is loaded and its empty asset_key is not looked at.
    if (vectorKeys.getType() == Value::Type::VECTOR && !vectorKeys.asValueVector().empty()) {
        if (load) {
            GVAssets::loadAssetSubgroups(plist, vectorKeys.asValueVector(), group);
        } else {
            GVAssets::unloadAssetSubgroups(plist, vectorKeys.asValueVector(), group);
        }
        return;
    }
    const std::string groupKey = valueAt(record, "group_key").asString();
    if (!groupKey.empty()) {
        if (load) {
            GVAssets::loadAssetSubgroup(plist, groupKey, group);
        } else {
            GVAssets::unloadAssetSubgroup(plist, groupKey, group);
        }
        return;
    }
    const std::string assetKey = valueAt(record, "asset_key").asString();
    if (load) {
        GVAssets::loadAssetGroup(plist, assetKey);
    } else {
        GVAssets::unloadAssetGroup(plist, assetKey);
    }
}

// Callers fill the fields of one mode and leave the others empty, which is how runAssetGroup tells
// the modes apart.
ValueMap GVLoadingScene::makeAssetGroup(const std::string& plist, const std::string& assetKey,
                                        const ValueVector& vectorKeys, const std::string& groupKey,
                                        const std::string& group) {
    return ValueMap{{"plist", Value(plist)},
                    {"asset_key", Value(assetKey)},
                    {"vector_keys", Value(vectorKeys)},
                    {"group_key", Value(groupKey)},
                    {"group", Value(group)}};
}

bool GVLoadingScene::initWithScene(int from, int to, const ValueMap& params) {
    if (!engine::Scene::init()) return false;
    setName("GVLoadingScene");
    from_ = from;
    to_ = to;
    params_ = params;

    doors_ = GVLoadingLayer::createDoors();
    if (doors_ == nullptr) return false;
    engine::Action* closed = GVLoadingLayer::doorsAnimation(doors_, "hold");
    closed->setTag(kDoorsHoldTag);
    doors_->runAction(closed);
    addChild(doors_);

    if (engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("asst_loading.png")) {
        progressBar_ = engine::ProgressTimer::create(bar);
    }
    if (progressBar_ != nullptr) {
        progressBar_->setType(engine::ProgressTimer::Type::BAR);
        progressBar_->setMidpoint(engine::Vec2(0, 1));
        progressBar_->setBarChangeRate(engine::Vec2(1, 0));
        const engine::Size size = progressBar_->getContentSize();
        // Half the size plus the offset puts the lower left corner at (24, 21): a bar of 200 by 20
        // is centred at (124, 31).
        progressBar_->setPosition(engine::Vec2(size.width / 2 + 24, size.height / 2 + 21));
        progressBar_->setPercentage(0);
        GVExoSkeletonNode* skeleton = doors_->getExoSkeleton();
        // Without a skeleton or its "text15" attach point the bar hangs on the doors directly.
        if (auto* point = skeleton != nullptr
                              ? GVExoSkeletonAttachPoint::create(skeleton, "text15", true, false)
                              : nullptr) {
            doors_->getExoSkeleton()->addChild(point);
            point->addChild(progressBar_);
        } else {
            doors_->addChild(progressBar_);
        }
    }

    runAction(engine::Sequence::create(
        engine::CallFunc::create([this] {
            // doorsAnimation gives a zero-length action when "hold" is missing, and that must not
            // be repeated forever. Returning ends this callback alone; the next one still starts
            // the loading.
            if (!doors_->hasAnimation("hold")) return;
            doors_->stopActionByTag(kDoorsHoldTag);
            engine::Action* held = engine::RepeatForever::create(GVLoadingLayer::doorsAnimation(doors_, "hold"));
            held->setTag(kDoorsHoldTag);
            doors_->runAction(held);
        }),
        engine::CallFunc::create([this] { startLoading(); })));
    return true;
}

// Runs `step` from an action on this scene, so control goes back to the main loop between two
// steps and the doors and bar can be drawn. A pending step goes away with the scene.
void GVLoadingScene::scheduleStep(void (GVLoadingScene::*step)()) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kStepDelay),
                                       engine::CallFunc::create([this, step] { (this->*step)(); })));
}

void GVLoadingScene::startLoading() {
    // Nothing was loaded for a screen of code 0.
    if (from_ == kSceneNone) {
        prepareDestinationGroups();
    } else {
        scheduleStep(&GVLoadingScene::unloadPreviousGroups);
    }
}

void GVLoadingScene::unloadPreviousGroups() {
    // Loading leaves the index at the end of the list; without this reset unloadNextGroup would
    // take the work as done and unload nothing.
    GVAssetGroups::getInstance()->resetCurrentGroup();
    scheduleStep(&GVLoadingScene::unloadNextGroup);
}

void GVLoadingScene::unloadNextGroup() {
    GVAssetGroups* registry = GVAssetGroups::getInstance();
    const ValueVector& groups = registry->getGroups();
    const size_t index = static_cast<size_t>(registry->getCurrentGroup());
    // The animation files read by the screen being left go with it; the
    // destination's groups read their own again as they load.
    engine::ValueMap& animationFiles = GameSettings::getInstance()->animationCache;
    // Index 0 marks the first step of a pass. The test stands before the end-of-list check, so the
    // files are dropped even when the list is empty.
    if (index == 0 && !animationFiles.empty()) animationFiles.clear();
    if (index >= groups.size()) {
        prepareDestinationGroups();
        return;
    }
    // A record that is not a map is passed over, but the index still moves on, or this step would
    // repeat without end.
    if (groups[index].getType() == Value::Type::MAP) runAssetGroup(false, groups[index].asValueMap());
    registry->nextGroup();
    scheduleStep(&GVLoadingScene::unloadNextGroup);
}

void GVLoadingScene::prepareDestinationGroups() {
    GVAssetGroups* registry = GVAssetGroups::getInstance();
    ValueVector& groups = registry->getGroups();
    // `groups` is a reference, so the assignments below write the registry's own list. Clearing it
    // any earlier would lose the records still to be unloaded.
    groups.clear();
    registry->resetCurrentGroup();
    switch (to_) {
        case kSceneMainMenu:
            groups = addMainMenuGroups();
            break;
        case kSceneMap:
            groups = addMapGroups();
            break;
        case kSceneGameplay:
            groups = addGameplayGroups(params_);
            break;
        // An unknown code leaves the list empty: the next step finds loading finished at once, and
        // replaceWithDestination turns to the main menu.
        default:
            break;
    }
    registry->resetCurrentGroup();
    scheduleStep(&GVLoadingScene::loadNextGroup);
}

// The call that loads the last group still schedules one more, which finds the index at the end
// and makes the change; the full bar can be drawn in between.
void GVLoadingScene::loadNextGroup() {
    GVAssetGroups* registry = GVAssetGroups::getInstance();
    const ValueVector& groups = registry->getGroups();
    const size_t index = static_cast<size_t>(registry->getCurrentGroup());
    if (index >= groups.size()) {
        loadFinished_ = true;
        replaceWithDestination();
        return;
    }
    if (groups[index].getType() == Value::Type::MAP) runAssetGroup(true, groups[index].asValueMap());
    registry->nextGroup();
    // Counts the group just loaded, hence index + 1, and cuts to a whole number: of the 14 map
    // groups the first gives 7, the seventh 50 and the last 100.
    progress_ = static_cast<int>(static_cast<float>(index + 1) / static_cast<float>(groups.size()) *
                                 100.0f);
    if (progressBar_ != nullptr) progressBar_->setPercentage(static_cast<float>(progress_));
    scheduleStep(&GVLoadingScene::loadNextGroup);
}

bool GVLoadingScene::handOver(GVScene* next) {
    if (next == nullptr) return false;
    // Alert requests that arrive during loading are merely recorded on this scene, so they are
    // passed on before the director gets the new one.
    next->setCloudAlertPending(cloudAlertPending);
    next->setVersionAlertPending(versionAlertPending);
    engine::Director::getInstance()->replaceScene(next);
    return true;
}

bool GVLoadingScene::replaceWithFactory() {
    const auto found = factories().find(to_);
    if (found == factories().end()) {
        engine::log("GVLoadingScene: no screen is built for scene code %d", to_);
        return false;
    }
    if (handOver(found->second(params_))) return true;
    engine::log("GVLoadingScene: the screen of scene code %d failed", to_);
    return false;
}

bool GVLoadingScene::replaceWithMapScene() {
    if (factories().count(kSceneMap) != 0) return replaceWithFactory();
    ValueMap extra;
    const Value& challenge = valueAt(params_, "challenge_id");
    // The key is left out when the change has none, so a missing challenge is not mistaken for
    // number 0.
    if (challenge.getType() != Value::Type::NONE) extra["challenge_id"] = challenge.asInt();
    const Value& level = valueAt(params_, "level");
    MapScene* map = MapScene::create(level.getType() == Value::Type::NONE ? 0 : level.asInt(),
                                     valueAt(params_, "recently_win").asBool(),
                                     valueAt(params_, "menu").asString(), extra);
    if (handOver(map)) return true;
    engine::log("GVLoadingScene: the map could not be built");
    return false;
}

bool GVLoadingScene::replaceWithGameplayScene() { return replaceWithFactory(); }

void GVLoadingScene::replaceWithDestination() {
    // Returns before loadFinished_ is cleared, so onAppForeground can tell that a change is still
    // due.
    if (inBackground_) return;
    if (!loadFinished_) return;
    // Cleared before the attempt, so a later foreground event cannot repeat the change, nor cut
    // short the fallback's own loading.
    loadFinished_ = false;
    bool replaced = false;
    switch (to_) {
        case kSceneGameplay:
            replaced = replaceWithGameplayScene();
            break;
        case kSceneMap:
            replaced = replaceWithMapScene();
            break;
        case kSceneMainMenu:
            replaced = handOver(MainMenu::create(true, true));
            // A failed main menu returns here, as the fallback below would head for the same
            // screen again and go round without end.
            if (!replaced) {
                engine::log("GVLoadingScene: the main menu could not be built either");
                return;
            }
            break;
        default:
            engine::log("GVLoadingScene: no screen is built for scene code %d", to_);
            break;
    }
    if (!replaced) {
        // Staying behind closed doors would hold the player for good; the
        // main menu is always there to go back to. Its groups were unloaded
        // on the way here: the change starts over towards it.
        engine::log("GVLoadingScene: going to the main menu instead");
        // The registry still lists the groups loaded for the failed destination, so the new pass
        // begins by unloading them: a failed map turns the change into one from 2 to 1. The step
        // is scheduled directly because startLoading would skip the unloading for code 0.
        from_ = to_;
        to_ = kSceneMainMenu;
        scheduleStep(&GVLoadingScene::unloadPreviousGroups);
        return;
    }
    // This group belongs to the loading screen's own plist and is not in the lists built here, so
    // unloadNextGroup would not release it.
    const Value& background = valueAt(params_, "custom_background_key");
    if (background.getType() != Value::Type::NONE) {
        runAssetGroup(false, makeAssetGroup(kLoadingPlist, background.asString(), {}, "", ""));
    }
}

void GVLoadingScene::onAppForeground() {
    // Read before the flag drops; the flag must be down before replaceWithDestination, which
    // returns at once while it is set.
    const bool due = inBackground_ && loadFinished_;
    inBackground_ = false;
    if (due) replaceWithDestination();
}

ValueVector GVLoadingScene::addMainMenuGroups() {
    return ValueVector{Value(makeAssetGroup(kMainMenuPlist, "splash", {}, "", "")),
                       Value(makeAssetGroup(kMainMenuPlist, "main_menu", {}, "", ""))};
}

ValueVector GVLoadingScene::addMapGroups() {
    // The world comes from GameWorlds and not from params_: with "wasteland" selected the third
    // key is "map_wasteland".
    const std::string world = GameWorlds::getInstance()->getSelectedWorld();
    ValueVector groups;
    for (const std::string& key :
         {std::string("common"), std::string("map"), "map_" + world, std::string("deck_builder"),
          std::string("challenges"), std::string("quests"), std::string("briefing"),
          std::string("map_selection"), std::string("news"), std::string("encyclopedia"),
          std::string("new_card_screen"), std::string("hero_room"), std::string("difficulty"),
          std::string("daily_rewards")}) {
        groups.emplace_back(makeAssetGroup(kMapPlist, key, {}, "", ""));
    }
    return groups;
}

ValueVector GVLoadingScene::addGameplayGroups(const ValueMap& params) {
    const std::string world = valueAt(params, "world").asString();
    const int level = valueAt(params, "level").asInt();
    const ValueMap challenge = mapAt(params, "challenge_data");
    const bool tutorialStage = world == "wasteland" && level == 1;

    ValueVector groups;
    // For "wasteland" level 1 the keys are "common_wasteland", "common" and "wasteland_level_1",
    // followed by the hero as a subgroup of "cards".
    groups.emplace_back(makeAssetGroup(kGameplayPlist, "common_" + world, {}, "", ""));
    groups.emplace_back(makeAssetGroup(kGameplayPlist, "common", {}, "", ""));
    groups.emplace_back(makeAssetGroup(
        kGameplayPlist, GVUtils::formatString("%s_level_%d", world.c_str(), level), {}, "", ""));
    const std::string hero = tutorialStage ? kTutorialHero : selectedHero();
    groups.emplace_back(makeAssetGroup(kGameplayPlist, "", {}, hero, "cards"));

    ValueVector cards;
    const Value& challengeDeck = valueAt(challenge, "challenge_deck");
    // A challenge deck takes the place of the player's deck and of the special cases for levels 1
    // and 3. Its entries are card names, or maps with the name under "key"; a value that is not a
    // list leaves the cards empty.
    if (challengeDeck.getType() != Value::Type::NONE) {
        if (challengeDeck.getType() == Value::Type::VECTOR) {
            for (const Value& entry : challengeDeck.asValueVector()) {
                cards.emplace_back(entry.getType() == Value::Type::MAP
                                       ? valueAt(entry.asValueMap(), "key").asString()
                                       : entry.asString());
            }
        }
    } else {
        if (tutorialStage && valueAt(challenge, "challenge_mode").asString().empty()) {
            cards = CardManager::getInstance()->getFirstStageDeck();
        } else {
            cards = playerDeck();
        }
        // While this card is locked, level 3 adds it to the list; once unlocked it is loaded
        // through the deck, if the deck holds it.
        if (world == "wasteland" && level == 3 &&
            !CardManager::getInstance()->isCardUnlocked(kHarpooners)) {
            cards.emplace_back(kHarpooners);
        }
    }
    addCardGroups(groups, kGameplayPlist, cards, "cards");
    return groups;
}

void GVLoadingScene::addCardGroups(ValueVector& groups, const std::string& plist,
                                   const ValueVector& cards, const std::string& group) {
    // Repeated cards are not merged: a card listed twice gives two records, so it is loaded twice
    // and later unloaded twice.
    for (const Value& card : cards) {
        groups.emplace_back(makeAssetGroup(plist, "", {}, card.asString(), group));
    }
}
