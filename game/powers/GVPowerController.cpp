/*
 * Deals the player's cards into one layer at the bottom of the stage and runs them as a hand.
 * Tower cards and the other deck cards form two rows that trade places between the build and fight
 * phases, while the hero card moves apart from them with the whole bar. A consumed card is
 * replaced at its home position by a fresh copy on cooldown. The animations share each card's home
 * position, which is updated as soon as a move starts, and the dimming and sliding flags, which
 * keep a running effect from being started twice. The layer has to exist before cards are dealt or
 * listeners are added.
 */
#include "game/powers/GVPowerController.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdlib>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/Bridges.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerControllerReinforcement.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;
using engine::vectorOf;

namespace {

// Kept beside the HUD's own rule (a tower card with upgraded skills): a card
// paid in oil would be refused for want of oil the player cannot see, so the
// HUD shows its oil counter from the first such card dealt.
void showOilCounter() {
    if (GVStage* scene = GVStage::current()) scene->showOilCounter();
}

// Distance between neighbouring cards in the layer's own units. rowStep also uses it as the height
// of a row on screens that are not extra wide.
constexpr float kCardSpacing = 85.0f;

int cardType(const std::string& id) {
    return valueAt(CardManager::getInstance()->getCardData(id), "type").asInt();
}

float frameAspect() { return GVUtils::getFrameAspect().first; }

// The visible size needs a GL view; without one the window size stands in.
float visibleWidth() {
    engine::Director* director = engine::Director::getInstance();
    return director->getOpenGLView() ? director->getVisibleSize().width : director->getWinSize().width;
}

// Stops the hand's own animations and puts the card back at rest.
void settle(GVPowerCard* card) {
    // Stops just the actions tagged by dimHand and restoreHand, so a flight or a row move goes on.
    // The position is left alone, and callers start a move of their own. An exhausted card keeps
    // its opacity, since that is part of its look.
    card->stopAllActionsByTag(GVPowerCard::kHandTag);
    if (!card->isExhaustedLook()) card->setOpacity(255);
    card->setScale(card->getBaseScale());
}

}  // namespace

GVPowerController* GVPowerController::create(const ValueMap& stageData) {
    return engine::initAndAutorelease(new GVPowerController(), [&](GVPowerController* controller) {
        return controller->init(stageData);
    });
}

// The listeners hold a pointer to this controller and the layer may outlive it in the scene, so
// they are removed first. The release answers the retain in createCardLayer. The layer is null
// when init never got that far.
GVPowerController::~GVPowerController() {
    if (cardLayer != nullptr) {
        for (engine::EventListenerCustom* listener : listeners) {
            cardLayer->getEventDispatcher()->removeEventListener(listener);
        }
        cardLayer->release();
    }
}

void GVPowerController::loadCardSheet() {
    loadSpriteSheet("cards_background_0007.png", "ingame-cards.plist");
}

bool GVPowerController::init(const ValueMap& data) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The file is optional; without it the settings stay empty and the defaults below apply.
    if (!files->fullPathForFilename("metagame_settings.plist").empty()) {
        metagameSettings = files->getValueMapFromFile("metagame_settings.plist");
    }
    CardManager* manager = CardManager::getInstance();
    // Settings the manager already holds are kept; the file is read when it has none.
    if (manager->getSettings().empty() && !files->fullPathForFilename("card_settings.plist").empty()) {
        manager->setSettings(files->getValueMapFromFile("card_settings.plist"));
    }
    // The caller may pass this object's own stageData, in which case there is nothing to copy.
    if (&data != &stageData) stageData = data;
    // The index operator creates the entry when it is absent, so the else branch also clears away
    // an empty one made right here. A map gets its "drag_settings" from the stage, which replace
    // those in the metagame file.
    Value& drag = metagameSettings["drag_cards"];
    if (drag.getType() == Value::Type::MAP) {
        drag.asValueMap()["drag_settings"] = valueAt(stageData, "drag_settings");
    } else {
        metagameSettings.erase("drag_cards");
    }
    loadCardSheet();
    // Reset before createCardLayer, which overwrites it when the settings name a scale.
    cardScale = 1.0f;
    slideInRunning = false;
    buildPhase = true;
    // This must come before createPowers and listen, which both use the layer.
    createCardLayer();
    createPowers();
    auto* destroyed = engine::EventListenerCustom::create("destroy_object", [this](engine::EventCustom* event) {
        // The event carries the name as a plain C string; null is handled in onObjectDestroyed.
        onObjectDestroyed(static_cast<const char*>(event->getUserData()));
    });
    listen(destroyed);
    // The hero answers its card: the ultimate strikes where the card fell.
    auto* ultimate = engine::EventListenerCustom::create("gv_hero_ultimate", [](engine::EventCustom* event) {
        if (const auto* point = static_cast<const Vec2*>(event->getUserData())) {
            GVPower::startHeroUltimateAt(*point);
        }
    });
    listen(ultimate);
    return true;
}

// Ties the listener to the card layer and records it so that the destructor can remove it. A
// listener added without this method would be missed there.
void GVPowerController::listen(engine::EventListenerCustom* listener) {
    cardLayer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, cardLayer);
    listeners.push_back(listener);
}

void GVPowerController::onObjectDestroyed(const char* name) {
    // A name met for the first time counts from 0.
    if (name == nullptr) return;
    // Every name that arrives is counted, card or not. Three calls of incrementCardLiveCount and
    // one destroyed object leave 2; a name that was never incremented goes to -1.
    liveObjectCounts[name] -= 1;
}

// The notch is tested first, so a notched screen gets -38 however wide it is.
float GVPowerController::rowBase() {
    if (GVUtils::isNotchedScreen()) return -38.0f;
    return frameAspect() > 2.0f ? 10.0f : 0.0f;
}

// Dividing by both scales shortens the step where the view is enlarged: 85 with a combined scale
// of 1.25 gives 68.
float GVPowerController::rowStep() {
    const float step = frameAspect() > 2.0f ? 70.0f : kCardSpacing;
    return step / (GVUtils::getWideScreenScale() * GVUtils::getViewportScale());
}

// Converts a screen point as if the bar stood at its shown position, even while it is hidden or
// sliding. With the bar 150 too low, the point (200, 100) is converted as (200, -50), which lies
// at the same place relative to the lowered bar as the original does to the shown one.
Vec2 GVPowerController::toShownBar(const Vec2& screenPoint) const {
    if (cardLayer == nullptr) return screenPoint;
    return cardLayer->convertToNodeSpace(screenPoint - (shownPosition - cardLayer->getPosition()));
}

float GVPowerController::towerRowY() const { return rowBase() + rowStep(); }

// The height at which cards other than towers are dealt: one kRowDrop under the tower row, from
// where raiseCard brings them up when the fight starts.
float GVPowerController::tacticRowY() const { return towerRowY() - kRowDrop; }

// Centres a row by its gaps, one fewer than its cards. Five cards at scale 1 span 340, so on a
// screen 1024 wide the first stands at 512 - 170 = 342, which is then converted into the layer.
// For an empty row the result goes unused, as no card is placed from it.
float GVPowerController::rowStartX(int count) const {
    const int width = static_cast<int>(std::trunc(cardScale * (static_cast<float>(count) * kCardSpacing - kCardSpacing)));
    const float screenX = visibleWidth() / 2.0f - static_cast<float>(width / 2);
    return cardLayer->convertToNodeSpace(Vec2(screenX, 0.0f)).x;
}

void GVPowerController::createCardLayer() {
    const Value& scale = valueAt(metagameSettings, "scale_cards_ingame");
    if (scale.getType() != Value::Type::NONE) cardScale = scale.asFloat();
    cardLayer = engine::Sprite::create();
    // Keeps the layer alive for this controller even when there is no stage or no "gui" layer to
    // hold it.
    cardLayer->retain();
    cardLayer->setAnchorPoint(Vec2::ZERO);
    cardLayer->setScale(cardScale);
    Vec2 offset(108.0f, -20.0f);
    if (GVUtils::isNotchedScreen()) {
        offset = Vec2(100.0f, -20.0f);
    } else if (frameAspect() >= 2.0f) {
        offset = Vec2(108.0f, -40.0f / GVUtils::getWideScreenScale());
    }
    shownPosition = GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorBottom,
                                                 offset.x * cardScale, offset.y * cardScale);
    // The bar starts out of place by kRowDrop, and showReinforcementPower later slides it to
    // shownPosition.
    cardLayer->setPosition(shownPosition - Vec2(0.0f, kRowDrop));
    if (GVStage* scene = GVStage::current()) {
        if (engine::Node* gui = scene->getStageLayer("gui")) gui->addChild(cardLayer, 0);
    }
}

// Goes through the deck twice: the first pass counts each row so that it can be centred, the
// second places the cards. Both passes must skip the same entries, or the rows end up off centre.
void GVPowerController::createPowers() {
    GVStage* scene = GVStage::current();
    const std::string world = scene ? scene->getWorldName() : "";
    const int stage = scene ? scene->getStageIndex() : 0;
    CardManager* manager = CardManager::getInstance();

    std::vector<std::string> deck;
    const Value& challengeDeck = valueAt(stageData, "challenge_deck");
    if (challengeDeck.getType() != Value::Type::NONE) {
        // An entry is either a plain card id or a record with key, level and perhaps a limit. The
        // overrides have to be stored before the dealing below, because addCard reads them.
        for (const Value& entry : vectorOf(challengeDeck)) {
            if (entry.getType() == Value::Type::MAP) {
                const ValueMap& record = entry.asValueMap();
                const std::string key = valueAt(record, "key").asString();
                cardLevels[key] = valueAt(record, "level").asInt();
                // Written just when the record has one, so that a limit of 0 stays distinct from
                // no limit given.
                if (record.count("qty_limit") != 0) cardQtyLimits[key] = valueAt(record, "qty_limit").asInt();
                deck.push_back(key);
            } else {
                deck.push_back(entry.asString());
            }
        }
    } else {
        // The deck set for the first stage applies outside challenges; a challenge there with an
        // id other than 0 uses the player's own deck.
        const bool firstStage = world == "wasteland" && stage == 1 &&
                                valueAt(stageData, "challenge_id").asInt() == 0;
        const ValueVector list = firstStage ? manager->getFirstStageDeck() : manager->getDeck();
        for (const Value& entry : list) deck.push_back(entry.asString());
    }
    // Starts as the whole unlocked catalogue and loses each dealt card, so what is left is
    // reported as not equipped.
    std::vector<std::string> notDealt = manager->getUnlockedCatalogueCards();

    int towerCount = 0;
    int tacticCount = 0;
    for (const std::string& id : deck) {
        if (CardManager::isPlaceholder(id)) continue;
        if (CardManager::isTowerType(cardType(id))) {
            ++towerCount;
        } else {
            ++tacticCount;
        }
    }
    const float towerStartX = rowStartX(towerCount);
    const float tacticStartX = rowStartX(tacticCount);
    const float towerY = towerRowY();
    const float tacticY = tacticRowY();
    int towersPlaced = 0;
    int tacticsPlaced = 0;
    int levelSum = 0;
    for (const std::string& id : deck) {
        if (CardManager::isPlaceholder(id)) continue;
        const bool tower = CardManager::isTowerType(cardType(id));
        // The counter goes up after use, so the first card stands on the row's start and the third
        // 170 further right.
        const float x = tower ? towerStartX + static_cast<float>(towersPlaced++) * kCardSpacing
                              : tacticStartX + static_cast<float>(tacticsPlaced++) * kCardSpacing;
        const Vec2 at = GVUtils::getAnchoredPosition(GVUtils::kAnchorBottom, x, tower ? towerY : tacticY);
        addCard(id, false, at.x, at.y, 0.0f);
        // Both the sum and the log take the level known to CardManager, not a challenge's
        // override.
        levelSum += manager->getCardLevel(id);
        logCardEvent("Equiped", id, CardManager::getInstance()->getCardLevel(id));
        notDealt.erase(std::remove(notDealt.begin(), notDealt.end(), id), notDealt.end());
    }
    // The hero is no part of the deck, so it is dealt apart and has to be taken off the list
    // separately. heroCardId is set by this call and is needed on the next line.
    const int heroLevel = addHeroCard(rowBase());
    notDealt.erase(std::remove(notDealt.begin(), notDealt.end(), heroCardId), notDealt.end());
    const int dealt = towerCount + tacticCount;
    // Read only by the analytics: a hand without deck cards averages to
    // infinity, as the float division gives it.
    averageCardLevel = dealt > 0 ? static_cast<float>(levelSum + heroLevel) / static_cast<float>(dealt)
                                 : std::numeric_limits<float>::infinity();
    for (const std::string& id : notDealt) {
        logCardEvent("NotEquiped", id, CardManager::getInstance()->getCardLevel(id));
    }

    auto* consumed = engine::EventListenerCustom::create("consumed_card", [this](engine::EventCustom* event) {
        onCardConsumed(static_cast<GVPowerCard*>(event->getUserData()));
    });
    listen(consumed);
}

// Deals the hero at the left edge, in the lowered position that showReinforcementPower lifts it
// from, and returns its level for the average. Here the first stage fixes the hero without looking
// at a challenge id.
int GVPowerController::addHeroCard(float base) {
    GVStage* scene = GVStage::current();
    const bool firstStage = scene && scene->getWorldName() == "wasteland" && scene->getStageIndex() == 1;
    heroCardId = firstStage ? "card_epic_mad_marc" : CardManager::getInstance()->getEquippedHero();
    const float y = base + rowStep() - kRowDrop;
    Vec2 at = GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorBottom, 60.0f, y);
    if (GVUtils::isNotchedScreen()) at.x -= 25.0f;
    // The anchored x is a screen coordinate while cards are placed in layer units, so it is
    // converted; y is used as it is.
    at.x = cardLayer->convertToNodeSpace(Vec2(at.x, 0.0f)).x;
    if (GVPowerCard* card = addCard(heroCardId, false, at.x, at.y, 0.0f)) card->addHeroHealthBar();
    logCardEvent("Equiped", heroCardId, CardManager::getInstance()->getCardLevel(heroCardId));
    return CardManager::getInstance()->getCardLevel(heroCardId);
}

// 0 means the deck gave no level for this card.
int GVPowerController::getCardLevelOverride(const std::string& cardId) const {
    const auto found = cardLevels.find(cardId);
    return found == cardLevels.end() ? 0 : found->second;
}

// The answer for "no override" is -1, because 0 can be a limit written in the deck.
int GVPowerController::getCardQtyLimitOverride(const std::string& cardId) const {
    const auto found = cardQtyLimits.find(cardId);
    return found == cardQtyLimits.end() ? -1 : found->second;
}

// Creates a card with its overrides and puts it both in the layer, which draws it, and in the
// list, which stands for the hand. Returns null and adds nothing when the card cannot be created.
GVPowerCard* GVPowerController::addCard(const std::string& cardId, bool withCooldown, float x,
                                        float y, float cooldown) {
    GVPowerCard* card = GVPowerCard::create(cardId, Vec2(x, y), !withCooldown,
                                            getCardLevelOverride(cardId), getCardQtyLimitOverride(cardId),
                                            mapOf(valueAt(metagameSettings, "drag_cards")));
    if (card == nullptr) return nullptr;
    cardLayer->addChild(card);
    cards.push_back(card);
    // A negative y means the lowered row, where focus must not land; raiseCard enables it again.
    // The hero is left out because swapRows passes it over, so nothing there would give its focus
    // back.
    if (y < 0.0f && !card->isHeroCard()) card->setFocusEnabled(false);
    if (withCooldown) card->startCooldown(cooldown, 100.0f);
    if (card->spendsOil()) showOilCounter();
    return card;
}

// Replaces a played card by a new one of the same id. The base cooldown is first scaled by the
// challenge mode, then by the booster: 20 seconds with factors 0.5 and 0.8 become 8.
void GVPowerController::onCardConsumed(GVPowerCard* played) {
    if (played == nullptr) return;
    // A played card leaves the list at the end of this method, so a second event for it stops here
    // instead of dealing another copy.
    if (!cards.contains(played)) return;
    const int type = played->getType();
    const std::string id = played->getPowerId();
    float cooldown = CardManager::getInstance()->getNewCardCooldown(id);
    GVStage* scene = GVStage::current();
    const std::string mode = scene ? scene->getChallengeMode() : "";
    // The mode is empty without a stage, so a match here also means that scene is not null.
    if ((mode == "one_tactic" || mode == "fixed_deck" || mode == "one_of_both" || mode == "only_tactics") &&
        (type == 0 || type == 2 || type == 3)) {
        cooldown *= scene->getTacticsCooldownMultiplier();
    }
    GameBoosters* boosters = GameBoosters::getInstance();
    if (type <= 3 && boosters->isBoosterApplied(id, "tactics_cooldown")) {
        // A copy: the booster's configuration comes back by value.
        const Value factor =
            valueAt(boosters->getBoosterConfig("tactics_cooldown"), "tactics_cooldown_multiplier");
        if (factor.getType() != Value::Type::NONE) {
            cooldown *= factor.asFloat();
        } else {
            engine::log("Card hand: the booster \"tactics_cooldown\" has no multiplier; kept %f", cooldown);
        }
    }
    // The home, not the current position: the card may have been dragged away. It also matches the
    // height its row has in the present phase.
    const Vec2 home = played->getHomePosition();
    GVPowerCard* fresh = addCard(id, true, home.x, home.y, cooldown);
    // addCard judges focus by height alone, so a played card that could be focused hands that on.
    if (fresh != nullptr && played->isFocusEnabled()) fresh->setFocusEnabled(true);
    // The played card leaves the hand: with a pad the focus stays in the
    // hand, on the card that takes its place.
    if (fresh != nullptr && GVFocusController::getInstance()->isGameControllerConnected()) fresh->focus();
    played->setVisible(false);
    // Hidden at once but removed from the layer a moment later. Until then the loops over the
    // layer's children still meet it, whereas those over the list no longer do.
    played->runAction(engine::Sequence::create(engine::DelayTime::create(0.03f),
                                               engine::RemoveSelf::create(), nullptr));
    cards.erase(played);
    if (CardManager::isTowerType(type) && scene != nullptr) scene->setTowerCardPlayed(true);
}

// ---- Slides and phases ----

void GVPowerController::showReinforcementPower() {
    // Guards against a repeat while the slide runs, not after it has ended. Each completed call
    // lifts the hero's home by kRowDrop, so calls need to alternate with hideReinforcementPower.
    if (slideInRunning) return;
    slideInRunning = true;
    // Stopping the layer's actions below also drops the callback that would have cleared this
    // flag, so it is cleared by hand.
    slideOutRunning = false;
    cardLayer->stopAllActions();
    cardLayer->runAction(engine::Sequence::create(
        GVUtils::createEaseOutMove(0.25f, shownPosition.x, shownPosition.y),
        engine::CallFunc::create([this] { slideInRunning = false; }), nullptr));
    for (engine::Node* child : cardLayer->getChildren()) {
        auto* hero = dynamic_cast<GVPowerCard*>(child);
        if (hero == nullptr || !hero->isHeroCard()) continue;
        settle(hero);
        // settle has undone the dimmed look; if the flag stayed set, the next dimHand would do
        // nothing.
        handDimmed = false;
        hero->setReturning(false);
        // The hero needs a move of its own besides the bar's, because the phase swaps leave it
        // where it is.
        const Vec2 home = hero->getHomePosition() + Vec2(0.0f, kRowDrop);
        hero->runAction(GVUtils::createEaseOutMove(0.25f, home.x, home.y));
        hero->setHomePosition(home);
        break;
    }
}

void GVPowerController::hideReinforcementPower() {
    if (slideOutRunning) return;
    slideOutRunning = true;
    slideInRunning = false;
    cardLayer->stopAllActions();
    // Further down than the shown place by a fixed 150, which need not equal the kRowDrop the bar
    // started with.
    const Vec2 hidden = shownPosition - Vec2(0.0f, 150.0f);
    cardLayer->runAction(engine::Sequence::create(
        GVUtils::createEaseInMove(0.2f, hidden.x, hidden.y),
        engine::CallFunc::create([this] { slideOutRunning = false; }), nullptr));
    for (engine::Node* child : cardLayer->getChildren()) {
        auto* hero = dynamic_cast<GVPowerCard*>(child);
        if (hero == nullptr || !hero->isHeroCard()) continue;
        settle(hero);
        handDimmed = false;
        // isSelectable refuses a returning card, so the hero cannot be chosen while the bar is
        // away. showReinforcementPower clears the mark.
        hero->setReturning(true);
        const Vec2 home = hero->getHomePosition() - Vec2(0.0f, kRowDrop);
        hero->runAction(engine::MoveTo::create(0.2f, home));
        hero->setHomePosition(home);
    }
}

void GVPowerController::pauseCards() { GVUtils::pauseRecursive(cardLayer); }

void GVPowerController::resumeCards() { GVUtils::resumeRecursive(cardLayer); }

namespace {

// The in-game tutorial hears of the phases while it runs on its stage.
GameTutorial* runningTutorial() {
    GVStage* scene = GVStage::current();
    GameTutorial* tutorial = GameTutorial::getInstance();
    return scene && scene->isTutorial() && tutorial->isActive() ? tutorial : nullptr;
}

}  // namespace

void GVPowerController::startBuildPhase() {
    if (GameTutorial* tutorial = runningTutorial()) tutorial->onDefense();
    swapRows(true);
}

void GVPowerController::startFightPhase() {
    if (GameTutorial* tutorial = runningTutorial()) tutorial->onFight();
    swapRows(false);
}

// Cancels the current action and deselects the cards even when the phase stays the same, but moves
// them just on a real change. That makes a repeated call harmless to the home positions, which
// would otherwise shift by another kRowDrop.
void GVPowerController::swapRows(bool toBuildPhase) {
    GVGameplayActions::getInstance()->cancelAction(true);
    const bool changes = buildPhase != toBuildPhase;
    for (engine::Node* child : cardLayer->getChildren()) {
        auto* card = dynamic_cast<GVPowerCard*>(child);
        if (card == nullptr || card->isHeroCard()) continue;
        card->deselectPower();
        if (!changes) continue;
        settle(card);
        handDimmed = false;
        // Going into the build phase this raises towers and lowers the rest; going into the fight
        // both comparisons turn around.
        if (CardManager::isTowerType(card->getType()) == toBuildPhase) {
            raiseCard(card);
        } else {
            // Only the build phase takes a drag from the cards it lowers.
            lowerCard(card, toBuildPhase);
        }
    }
    // Set last, since the change was worked out from the old value. dimHand and restoreHand read
    // it to find the row in play.
    buildPhase = toBuildPhase;
}

// The wait of 0.7 seconds lets the other row finish its 0.6 second drop first. The card overshoots
// to 290 and settles 10 lower, 280 above its old home; kRowDrop has to agree with that, or the
// card rests away from its stored home.
void GVPowerController::raiseCard(GVPowerCard* card) {
    const Vec2 home = card->getHomePosition();
    card->setReturning(false);
    card->setFocusEnabled(true);
    card->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.7f), engine::MoveTo::create(0.5f, home + Vec2(0.0f, 290.0f)),
        engine::MoveBy::create(0.1f, Vec2(0.0f, -10.0f)), nullptr));
    card->setHomePosition(home + Vec2(0.0f, kRowDrop));
}

void GVPowerController::lowerCard(GVPowerCard* card, bool endDrag) {
    const Vec2 home = card->getHomePosition();
    if (endDrag) card->cancelDrag(true);
    // A small lift, then the drop. The second step names its goal outright, so the card ends on
    // its new home wherever it was when the move began.
    card->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.5f, Vec2(0.0f, 10.0f)),
        engine::MoveTo::create(0.1f, home - Vec2(0.0f, kRowDrop)), nullptr));
    card->setHomePosition(home - Vec2(0.0f, kRowDrop));
    // Together with the focus switch below, this keeps a card in the lowered row from being
    // selected or focused until raiseCard clears both.
    card->setReturning(true);
    card->setFocusEnabled(false);
}

// Fades, sinks and slightly shrinks the row in play while a card is being placed. The dragged card
// is left out, and the flag makes repeated calls free until restoreHand or settle's callers clear
// it.
void GVPowerController::dimHand(bool animated, float durationScale) {
    if (handDimmed) return;
    handDimmed = true;
    for (engine::Node* child : cardLayer->getChildren()) {
        auto* card = dynamic_cast<GVPowerCard*>(child);
        if (card == nullptr || card->isDragging()) continue;
        if (CardManager::isTowerType(card->getType()) != buildPhase) continue;
        // Lets the fade reach the card's child nodes as well as the card itself.
        card->setCascadeOpacityEnabled(true);
        const Vec2 home = card->getHomePosition();
        if (!animated) {
            if (!card->isExhaustedLook()) card->setOpacity(145);
            card->setPosition(home + Vec2(0.0f, -14.0f));
            card->setScale(card->getBaseScale() * 0.98f);
            continue;
        }
        // durationScale stretches the fade and the scaling but not the move, which takes 0.115 +
        // 0.175 = 0.29 seconds in any case.
        std::vector<engine::Action*> actions;
        if (!card->isExhaustedLook()) actions.push_back(engine::FadeTo::create(durationScale * 0.2f, 145));
        actions.push_back(engine::Sequence::create(engine::MoveTo::create(0.115f, home + Vec2(0.0f, -7.0f)),
                                                   engine::MoveTo::create(0.175f, home + Vec2(0.0f, -14.0f)),
                                                   nullptr));
        actions.push_back(engine::ScaleTo::create(durationScale * 0.15f, card->getBaseScale() * 0.98f));
        for (engine::Action* action : actions) {
            // The tag is how settle finds these actions when a phase change interrupts them.
            action->setTag(GVPowerCard::kHandTag);
            card->runAction(action);
        }
    }
}

// Takes back what dimHand did, rising through the same halfway point at -7. A hand that is not
// marked as dimmed is left untouched.
void GVPowerController::restoreHand(bool animated) {
    if (!handDimmed) return;
    handDimmed = false;
    for (engine::Node* child : cardLayer->getChildren()) {
        auto* card = dynamic_cast<GVPowerCard*>(child);
        if (card == nullptr || card->isDragging()) continue;
        if (CardManager::isTowerType(card->getType()) != buildPhase) continue;
        const Vec2 home = card->getHomePosition();
        if (!animated) {
            if (!card->isExhaustedLook()) card->setOpacity(255);
            card->setPosition(home);
            card->setScale(card->getBaseScale());
            continue;
        }
        std::vector<engine::Action*> actions;
        if (!card->isExhaustedLook()) actions.push_back(engine::FadeTo::create(0.15f, 255));
        actions.push_back(engine::Sequence::create(engine::MoveTo::create(0.1f, home + Vec2(0.0f, -7.0f)),
                                                   engine::MoveTo::create(0.15f, home), nullptr));
        actions.push_back(engine::ScaleTo::create(0.1f, card->getBaseScale()));
        for (engine::Action* action : actions) {
            action->setTag(GVPowerCard::kHandTag);
            card->runAction(action);
        }
    }
}

bool GVPowerController::isAnyCardDragging() const {
    return std::any_of(cards.begin(), cards.end(), [](GVPowerCard* card) { return card->isDragging(); });
}

bool GVPowerController::isAnyCardPressed() const {
    return std::any_of(cards.begin(), cards.end(), [](GVPowerCard* card) { return card->isPressed(); });
}

// Tells whether a tower card still has room under its limit: with a limit of 3, two built towers
// give true and three give false. A limit of 0 or less does not count as room, and without a stage
// the built number is taken as 0.
bool GVPowerController::hasPlaceableTowerCard() const {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    for (GVPowerCard* card : cards) {
        if (!CardManager::isTowerType(card->getType())) continue;
        const int built = entities ? entities->getTowerCount(card->getTowerKey()) : 0;
        if (card->getQuantityLimit() > built) return true;
    }
    return false;
}

// Makes the tower cards hop one after another. The hand is restored without animation and each
// card is set on its home first, so that the hop, 20 up and 20 down, ends exactly there.
void GVPowerController::bounceTowerCards() {
    restoreHand(false);
    GVGameplayActions::getInstance()->cancelAction(false);
    float delay = 0.0f;
    for (GVPowerCard* card : cards) {
        if (!CardManager::isTowerType(card->getType())) continue;
        card->stopAllActions();
        card->setPosition(card->getHomePosition());
        // The hop stops a flight home, whose end would have freed the card.
        if (card->isReturning()) card->onReturnedHome();
        card->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::EaseCubicActionInOut::create(engine::Sequence::create(
                engine::MoveBy::create(0.25f, Vec2(0.0f, 20.0f)),
                engine::MoveBy::create(0.25f, Vec2(0.0f, -20.0f)), nullptr)),
            nullptr));
        // Staggers the hops: the third card starts 0.134 seconds after the first.
        delay += 0.067f;
    }
}

void GVPowerController::cancelNonTowerDrags() {
    for (GVPowerCard* card : cards) {
        if (!CardManager::isTowerType(card->getType())) card->cancelDrag(false);
    }
}

// Hands out a separate list that retains its cards, so a caller can go through it while a consumed
// card is being replaced in the hand.
GVRetainedList<GVPowerCard> GVPowerController::getCards() const {
    return GVRetainedList<GVPowerCard>(cards.items());
}

// Kind 1 picks the towers and 0 the other deck cards; the hero is in neither. The sort restores
// the order on screen, because a replaced card joins the end of the list whatever its place in the
// row.
std::vector<GVPowerCard*> GVPowerController::getCardsOfKind(int kind) const {
    std::vector<GVPowerCard*> row;
    for (GVPowerCard* card : cards) {
        if (card->isHeroCard()) continue;
        if (static_cast<int>(CardManager::isTowerType(card->getType())) == kind) row.push_back(card);
    }
    std::stable_sort(row.begin(), row.end(), [](GVPowerCard* a, GVPowerCard* b) {
        return a->getPositionX() < b->getPositionX();
    });
    return row;
}

// With several cards of one id the first in the list is returned.
GVPowerCard* GVPowerController::findCard(const std::string& cardId) const {
    for (GVPowerCard* card : cards) {
        if (card->getPowerId() == cardId) return card;
    }
    return nullptr;
}

void GVPowerController::unlockAllCards() {
    for (GVPowerCard* card : cards) card->unlock();
}

void GVPowerController::unlockCard(const std::string& cardId) {
    if (GVPowerCard* card = findCard(cardId)) card->unlock();
}

engine::Node* GVPowerController::getCardLayer() const { return cardLayer; }

// Lays the row out again with room for one more card. The n old cards and the new one have n gaps:
// three cards at scale 1 give a width of 255, and the new card stands 255 right of the first.
// Slots follow the list, so a card replaced earlier may change places.
void GVPowerController::addHarpoonersCard() {
    std::vector<GVPowerCard*> row;
    for (GVPowerCard* card : cards) {
        if (!card->isHeroCard() && !CardManager::isTowerType(card->getType())) row.push_back(card);
    }
    const int n = static_cast<int>(row.size());
    const int width = static_cast<int>(std::trunc(cardScale * static_cast<float>(n) * kCardSpacing));
    const float startX =
        cardLayer->convertToNodeSpace(Vec2(visibleWidth() / 2.0f - static_cast<float>(width / 2), 0.0f)).x;
    // After an early call the tactic row is up: the lowered row would hide the cards all fight.
    const float y = buildPhase ? tacticRowY() : towerRowY();
    for (int i = 0; i < n; ++i) {
        const Vec2 at = GVUtils::getAnchoredPosition(GVUtils::kAnchorBottom,
                                                     startX + static_cast<float>(i) * kCardSpacing, y);
        // Both are needed: the position moves the card now, and the home is where later animations
        // and replacements put it.
        row[static_cast<size_t>(i)]->setPosition(at);
        row[static_cast<size_t>(i)]->setHomePosition(at);
    }
    const Vec2 at = GVUtils::getAnchoredPosition(GVUtils::kAnchorBottom,
                                                 startX + static_cast<float>(n) * kCardSpacing, y);
    addCard("tactic_harpooners", false, at.x, at.y, 0.0f);
}

void GVPowerController::incrementCardLiveCount(const std::string& cardId) { ++liveObjectCounts[cardId]; }

// Asking for an unknown name adds it with 0, which is why this method cannot be const.
int GVPowerController::getCardLiveCount(const std::string& cardId) { return liveObjectCounts[cardId]; }

// Goes through the whole hand, so unlike findCard it reaches each copy of the id.
void GVPowerController::reduceCardCooldown(const std::string& cardId, float seconds) {
    for (GVPowerCard* card : cards) {
        if (card->getPowerId() == cardId) card->reduceCooldown(seconds);
    }
}

void GVPowerController::logCardEvent(const char* event, const std::string& cardId, int level) {
    GVStage* scene = GVStage::current();
    ValueMap params{{"card", Value(cardId)}, {"level", Value(level)}};
    // The stage details are added just when there is a stage; the card and its level are sent
    // either way.
    if (scene != nullptr) {
        params["world"] = scene->getWorldName();
        params["stage"] = scene->getStageIndex();
        params["challenge_mode"] = scene->getChallengeMode();
    }
    BridgeAnalytics::getInstance()->logEventWithParams(event, params);
}
