/*
 * Plays the equipped cards by itself: a countdown in update leads to chooseTarget, then to
 * playCard, which hands the card to a drag action. Events keep the bot's picture of the game
 * current: two of them switch cards on and off, and the start of a fight recounts which path nodes
 * the towers reach. That count is boiled down to three nodes per path, which playCard can use as
 * drop points in place of the target's predicted position. Settings come from the "bot" record,
 * and a card's own record can override some of them.
 */
#include "game/powers/BotController.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/meta/CardManager.h"
#include "game/powers/DragCardAction.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kEnemyArmy = 0;
constexpr int kCrowdSize = 3;
constexpr int kSearchCount = 2;
constexpr float kDragTime = 0.8f;

// Checked before init reads any of them, so the at() calls there cannot meet a missing key.
const char* const kRequiredKeys[] = {"deal_card_cooldown_min", "deal_card_cooldown_max",
                                     "deal_retarget_card_cooldown", "card_settings",
                                     "future_position_multiplier", "crowd_range", "search_type"};

const Value* find(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

GVPowerController* handOf(GVStage* scene) {
    return scene != nullptr ? scene->getPowerController() : nullptr;
}

}  // namespace

BotController::BotController() { joinsUpdate = true; }

BotController* BotController::create(const ValueMap& data) {
    auto* bot = new BotController();
    if (!bot->init(data)) {
        delete bot;
        return nullptr;
    }
    bot->autorelease();
    return bot;
}

// The record is checked in full before the listeners are added, so a bot that create deletes for a
// bad record has registered nothing.
bool BotController::init(const ValueMap& data) {
    if (!initWithData(data, Vec2::ZERO)) return false;
    const Value* record = find(GameSettings::getInstance()->pvpSettings, "bot");
    if (record == nullptr || record->getType() != Value::Type::MAP) {
        engine::log("Bot: \"pvp_settings.plist\" has no \"bot\" record; bot mode is off");
        return false;
    }
    botSettings = record->asValueMap();
    for (const char* key : kRequiredKeys) {
        if (find(botSettings, key) == nullptr) {
            engine::log("Bot: the \"bot\" record has no \"%s\"; bot mode is off", key);
            return false;
        }
    }
    dealCooldownMin = botSettings.at("deal_card_cooldown_min").asFloat();
    dealCooldownMax = botSettings.at("deal_card_cooldown_max").asFloat();
    dealTimer = GVUtils::randomFloat(dealCooldownMin, dealCooldownMax);
    retargetCooldown = botSettings.at("deal_retarget_card_cooldown").asFloat();
    const Value& cards = botSettings.at("card_settings");
    // A "card_settings" value that is not a map leaves the table empty, and each card then falls
    // back on the bot's general settings.
    if (cards.getType() == Value::Type::MAP) cardSettings = cards.asValueMap();
    futurePositionDivisor = botSettings.at("future_position_multiplier").asFloat();
    crowdRange = botSettings.at("crowd_range").asFloat();
    searchType = botSettings.at("search_type").asInt();

    // The equipped deck, every card playable until its card says otherwise.
    CardManager* manager = CardManager::getInstance();
    for (const Value& entry : manager->getDeck()) {
        const std::string cardId = entry.asString();
        addCard(cardId, engine::valueAt(manager->getCardData(cardId), "type").asInt(), true);
    }

    // Builds a listener that sets one fixed flag. The event's user data is read as a C string
    // holding a card id; an id that addCard kept out is ignored here, so an event cannot bring a
    // tower card into play.
    auto flag = [this](bool playable) {
        return [this, playable](engine::EventCustom* event) {
            const auto* id = static_cast<const char*>(event->getUserData());
            if (id == nullptr) return;
            const auto card = cardEnabled.find(id);
            if (card != cardEnabled.end()) card->second = playable;
        };
    };
    engine::EventDispatcher* events = getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("on_enable_card", flag(true)), this);
    events->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("on_disable_card", flag(false)), this);
    // Until this event first arrives there are no tower nodes, and cards that ask for them drop at
    // the target's predicted position.
    events->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("on_fight",
                                            [this](engine::EventCustom*) { rebuildTowerCoverage(); }),
        this);
    return true;
}

void BotController::addCard(const std::string& cardId, int type, bool playable) {
    if (CardManager::isTowerType(type) || CardManager::isPlaceholder(cardId)) return;
    cardEnabled[cardId] = playable;
}

GVPowerCard* BotController::findCard(const std::string& cardId) const {
    GVPowerController* hand = handOf(GVStage::current());
    return hand ? hand->findCard(cardId) : nullptr;
}

// The timer runs down during the fight alone, since the pre-wave return comes before it. The tick
// that takes it to zero or below still returns, so the card is chosen on the tick after.
void BotController::update(float dt) {
    GVGameObject::update(dt);
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->isPreWave()) return;
    if (dealTimer > 0.0f) {
        dealTimer -= dt;
        return;
    }
    // The map is ordered by card id, so the playable card with the lowest id is tried first,
    // whatever its place in the deck. The loop ends at the first card the hand holds, with or
    // without a target. If no card qualifies, the timer stays run out and the search repeats on
    // the next tick.
    for (const auto& [cardId, playable] : cardEnabled) {
        // A deck card the hand does not hold (a hand dealt from a challenge
        // deck or the first stage's own deck) is passed over.
        if (!playable || findCard(cardId) == nullptr) continue;
        if (GVTarget* target = chooseTarget(cardId)) {
            playCard(cardId, target);
            dealTimer = GVUtils::randomFloat(dealCooldownMin, dealCooldownMax);
        } else {
            // No card was dragged, so the wait is the retarget one and not a new random deal time.
            dealTimer = retargetCooldown;
        }
        return;
    }
}

const ValueMap& BotController::cardRecord(const std::string& cardId) const {
    // Returned by reference when a card has no record, so it has to outlive the call.
    static const ValueMap none;
    const Value* record = find(cardSettings, cardId.c_str());
    return record != nullptr && record->getType() == Value::Type::MAP ? record->asValueMap() : none;
}

// Tries for a crowd first, unless the card's record sets "not_use_crowds", and falls back on a
// search in the card's own order or else the bot's. Both searches filter with isValidTarget.
GVTarget* BotController::chooseTarget(const std::string& cardId) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities == nullptr) return nullptr;
    const ValueMap& record = cardRecord(cardId);
    auto valid = [this](GVUnit* unit) { return isValidTarget(unit); };
    const Value* noCrowds = find(record, "not_use_crowds");
    if (noCrowds == nullptr || !noCrowds->asBool()) {
        auto crowd = [this](GVUnit* unit, const Vec2& point) { return isInCrowd(unit, point); };
        if (GVTarget* target = entities->findTarget(kEnemyArmy, kCrowdSize, valid, crowd, true)) {
            return target;
        }
    }
    const Value* type = find(record, "search_type");
    const int order = type != nullptr ? type->asInt() : searchType;
    engine::Vector<GVTarget*> found =
        entities->getUnitsInRange(kEnemyArmy, kSearchCount, order, valid, false, false);
    // The search asks for up to kSearchCount units, and the first in the chosen order is taken.
    return found.empty() ? nullptr : found.at(0);
}

void BotController::playCard(const std::string& cardId, GVTarget* target) {
    GVPowerCard* card = findCard(cardId);
    if (card == nullptr || target == nullptr || card->getParent() == nullptr) return;
    const ValueMap& record = cardRecord(cardId);
    // The card's position is relative to its parent, while the drag works in world coordinates.
    const Vec2 start = card->getParent()->convertToWorldSpace(card->getPosition());
    const Value* divisor = find(record, "future_position_multiplier");
    const float lookAhead = divisor != nullptr ? divisor->asFloat() : futurePositionDivisor;
    Vec2 drop = Vec2::ZERO;
    if (const Value* where = find(record, "close_towers")) {
        drop = getCloseTowersPoint(target, where->asString());
    }
    // The zero point means that the record names no tower node or that none is known for the
    // target's path.
    if (drop == Vec2::ZERO) drop = target->getPredictedPosition(lookAhead);
    DragCardAction* drag = DragCardAction::create(kDragTime, start.x, start.y, drop.x, drop.y);
    if (drag == nullptr) return;
    // The bot runs the action, but the wrapper directs its steps at the card. The drag has to get
    // the card as its target, because it sends its touches there.
    runAction(engine::TargetedAction::create(card, engine::EaseIn::create(drag, 2.0f)));
}

// Takes the path and subpath from where the target is predicted to be, but the node from the tower
// coverage, so the drop can lie well ahead of or behind the target. Words other than "front",
// "middle" and "back" give the zero point.
Vec2 BotController::getCloseTowersPoint(GVTarget* target, const std::string& where) const {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || target == nullptr) return Vec2::ZERO;
    const gvDataPath place = target->getPredictedPathPosition();
    const auto path = closeTowersNodes.find(place.path);
    if (path == closeTowersNodes.end()) return Vec2::ZERO;
    const auto node = path->second.find(where);
    if (node == path->second.end()) return Vec2::ZERO;
    return scene->getPathNodePosition(place.path, place.subpath, node->second);
}

bool BotController::isOnSecondaryPath(GVUnit* unit) const {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    // A unit on no path counts as not on a secondary one, so it can still be a target.
    if (entities == nullptr || unit->getPathIndex() < 0) return false;
    const std::shared_ptr<GVPath> path = entities->getPath(unit->getPathIndex());
    return path != nullptr && path->isSecondary();
}

bool BotController::isValidTarget(GVUnit* unit) const {
    return unit != nullptr && !isOnSecondaryPath(unit) && !unit->isDead();
}

bool BotController::isInCrowd(GVUnit* neighbour, const Vec2& point) const {
    if (neighbour == nullptr || isOnSecondaryPath(neighbour)) return false;
    return GVUtils::isInsideRange(point, neighbour->getPosition(), 0.0f, crowdRange, point);
}

void BotController::rebuildTowerCoverage() {
    // Counts, for each node of each path, how many tower ranges cover it. Ranges include both
    // ends: with towers reaching 3 to 6 and 5 to 9, nodes 5 and 6 count 2 and the others 1.
    // Without a stage the map stays empty, which clears the old coverage.
    std::map<int, std::map<int, int>> coverage;
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities != nullptr) {
        for (GVTower* tower : entities->getTowers()) {
            const GVHolderCache* cache = tower->getHolderCache();
            if (cache == nullptr) continue;
            for (const auto& [path, range] : cache->getNodeRanges()) {
                for (int node = range.first; node <= range.second; ++node) ++coverage[path][node];
            }
        }
    }
    setTowerCoverage(coverage);
}

void BotController::setTowerCoverage(const std::map<int, std::map<int, int>>& coverage) {
    towerCoverage = coverage;
    // The picked nodes are derived from the coverage, so both have to change together.
    pickCloseTowersNodes();
}

// Keeps the nodes of each path that share the highest count, then takes those a quarter, half and
// three quarters of the way through the list. Map order leaves them ascending, so "front" is the
// lowest of the three. They need not be neighbours: separate stretches with the same count share
// one list.
void BotController::pickCloseTowersNodes() {
    closeTowersNodes.clear();
    for (const auto& [path, nodes] : towerCoverage) {
        std::vector<int> densest;
        int most = 0;
        for (const auto& [node, count] : nodes) {
            if (count > most) {
                // A higher count makes the nodes gathered so far worthless, so the list restarts
                // with this one.
                most = count;
                densest.assign(1, node);
            } else if (count == most) {
                densest.push_back(node);
            }
        }
        if (densest.empty()) continue;
        const auto at = [&densest](double index) {
            return densest[std::min(densest.size() - 1, static_cast<size_t>(std::floor(index)))];
        };
        // With eight tied nodes 10 to 17 the indexes are 2, 4 and 6, giving nodes 12, 14 and 16. A
        // single tied node serves as all three.
        const double n = static_cast<double>(densest.size());
        closeTowersNodes[path] = {{"front", at(n * 0.25)},
                                  {"middle", at(n * 0.5)},
                                  {"back", at(n / static_cast<double>(1.333f))}};
    }
}
