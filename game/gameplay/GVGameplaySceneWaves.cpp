// The rhythm of a stage: build phases and fight phases, the scripted
// dialogues and new cards tied to waves, and the wave flags at the paths'
// entrances.
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/hud/GVNotificationController.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/GVWaveFlag.h"
#include "game/level/GVWaveList.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// The flag stands this many nodes into the play area from the entry point.
constexpr size_t kFlagNodesIn = 10;

// Fan-out of flags sharing one spot.
constexpr float kPairOffset = 20.0f;
// Two flags of a trio stand 46 points apart, at -23 and +23, against 40 for a pair.
constexpr float kTrioOffset = 23.0f;
// The "along" distances are measured across the edge the path enters by, where the plain offsets
// run parallel to it.
constexpr float kTrioAlong = 30.0f;
constexpr float kQuadAlong = 40.0f;

// An announced card flashes in the hand once the pop-up's fade has begun.
constexpr float kAnnouncedCardFlashDelay = 0.6f;

// A key whose value is NONE counts as missing. An empty list still counts as present, so it takes
// the dialogue branch in the callers below.
bool hasKey(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != Value::Type::NONE;
}

// Gives a copy, and an empty list for a missing key or a value of another type, so callers can
// pass the result on unchecked.
ValueVector vectorValue(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() != Value::Type::VECTOR) return {};
    return found->second.asValueVector();
}

// A missing key gives 0, which is how a dialogue without a "_delay" entry gets no delay.
float floatValue(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

// A missing key gives an empty string, which launchNextWave reads as "no card for this wave".
std::string stringValue(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

bool inContext(const std::string& name) {
    return GVFocusController::getInstance()->getCurrentContext() == name;
}

// One path's way into the play area.
struct FlagEntry {
    // Index into the lanes. It has to be stored because paths without a usable entrance make no
    // entry, so an entry's place in the list is not its path number.
    size_t path = 0;
    Vec2 flagPoint;
    Vec2 entryPoint;
    std::string side;
};

// Entries whose entry points lie close together share one spot.
struct FlagSpot {
    // Points and side come from the first entry that opened the spot; entries joining later add
    // only their path number.
    Vec2 flagPoint;
    Vec2 entryPoint;
    std::string side;
    std::vector<size_t> paths;
};

// The offset of the n-th of `count` flags of a spot on the given side.
Vec2 fanOffset(const std::string& side, size_t n, size_t count) {
    // "cross" runs parallel to the entered edge and "along" at right angles to it, so for the top
    // and bottom edges cross is x. Two flags on the "left" side get (0, -20) and (0, 20), and on
    // the "up" side (-20, 0) and (20, 0). A single flag, or a count without a layout here, gets no
    // offset.
    const bool crossIsX = side == "up" || side == "down";
    float cross = 0.0f;
    float along = 0.0f;
    if (count == 2) {
        cross = n == 0 ? -kPairOffset : kPairOffset;
    } else if (count == 3) {
        // The first two flags flank the spot and the third stands on its middle line. On the "up"
        // side that gives (-23, 0), (23, 0) and (0, -30), with y growing upwards.
        if (n < 2) {
            cross = n == 0 ? -kTrioOffset : kTrioOffset;
        } else {
            // The third flag steps into the play area.
            along = side == "up" || side == "right" ? -kTrioAlong : kTrioAlong;
        }
    } else if (count == 4) {
        // Four flags make two rows of two: n picks the column by being odd or even, and the row by
        // being below 2 or not. On the "down" side they stand at (-20, 0), (20, 0), (-20, 40) and
        // (20, 40).
        cross = n % 2 == 0 ? -kPairOffset : kPairOffset;
        along = n < 2 ? 0.0f : kQuadAlong;
    }
    return crossIsX ? Vec2(cross, along) : Vec2(along, cross);
}

}  // namespace

// ---- Wave flags ----

std::vector<GVGameplayScene::WaveFlagPlacement> GVGameplayScene::computeWaveFlagPlacements(
    const std::vector<std::vector<Vec2>>& lanes, const engine::Size& playArea, int flagsDistance) {
    // Works in three passes: find each lane's entrance, gather entrances that lie close together
    // into spots, then spread the flags of each spot. The result has one placement per lane in
    // lane order, and a lane without a usable entrance keeps an unplaced one.
    std::vector<FlagEntry> entries;
    for (size_t path = 0; path < lanes.size(); ++path) {
        const std::vector<Vec2>& lane = lanes[path];
        size_t j = 0;
        // Stops at the first node inside the play area. A lane that starts inside stops at 0, and
        // one that never gets inside runs to its end.
        while (j < lane.size() &&
               GVUtils::getOutsideSide(lane[j].x, lane[j].y, playArea) != "inside") {
            ++j;
        }
        // Also catches the empty lane, and must come before lane[j] is read.
        if (j == lane.size()) continue;
        // The flag's node must exist. A lane of 15 nodes that enters at node 4 puts its flag on
        // node 14, its last; entering at node 5 would need node 15, so that lane is left out.
        if (j + kFlagNodesIn >= lane.size()) {
            engine::log(
                "Wave flags: path %zu enters the play area %zu nodes before its end; it "
                "gets no flag",
                path, lane.size() - j);
            continue;
        }
        FlagEntry entry;
        entry.path = path;
        entry.entryPoint = lane[j];
        entry.flagPoint = lane[j + kFlagNodesIn];
        // The last node outside tells which edge was crossed. A lane that starts inside has no
        // such node, so its first two nodes decide; lane[1] exists because the check above leaves
        // only lanes of at least 11 nodes.
        entry.side = j > 0 ? GVUtils::getOutsideSide(lane[j - 1].x, lane[j - 1].y, playArea)
                           : GVUtils::getSideOfPoint(lane[0], lane[1]);
        entries.push_back(entry);
    }

    // An entry joins the first spot whose opening entry is near enough. Distances are not measured
    // to later members, so of three entrances in a row the outer two can end up in different
    // spots. The comparison is strict: with a flagsDistance of 0 even identical entrances stay
    // apart.
    std::vector<FlagSpot> spots;
    for (const FlagEntry& entry : entries) {
        FlagSpot* shared = nullptr;
        for (FlagSpot& spot : spots) {
            if (spot.entryPoint.distance(entry.entryPoint) < static_cast<float>(flagsDistance)) {
                shared = &spot;
                break;
            }
        }
        if (shared == nullptr) {
            spots.push_back(FlagSpot{entry.flagPoint, entry.entryPoint, entry.side, {}});
            // Taken after the push, since growing the vector may move the spots and leave an
            // earlier pointer dangling.
            shared = &spots.back();
        }
        shared->paths.push_back(entry.path);
    }

    std::vector<WaveFlagPlacement> placements(lanes.size());
    for (const FlagSpot& spot : spots) {
        const size_t count = spot.paths.size();
        // fanOffset has no layout beyond four flags, so a larger group is logged and stacked.
        if (count > 4) {
            engine::log("Wave flags: %zu paths share one entrance; their flags stand on one spot",
                        count);
        }
        for (size_t n = 0; n < count; ++n) {
            const Vec2 offset = count > 4 ? Vec2::ZERO : fanOffset(spot.side, n, count);
            // Paths were collected in rising order, so the lowest path number of a spot takes the
            // first fan position. Flag and entry point get the same offset, which keeps the
            // direction from one to the other unchanged.
            WaveFlagPlacement& placement = placements[spot.paths[n]];
            placement.placed = true;
            placement.flagPoint = spot.flagPoint + offset;
            placement.entryPoint = spot.entryPoint + offset;
        }
    }
    return placements;
}

// Makes the flags in path order, because the rest of the scene addresses a flag by its path
// number. noShow is keyed by that number written as text, such as "0" or "3".
void GVGameplayScene::createWaveFlags(const ValueMap& noShow, int flagsDistance) {
    if (layerIngameGUI == nullptr || layerEntities == nullptr) return;
    std::vector<std::vector<Vec2>> lanes;
    for (int path = 0; path < layerEntities->getPathCount(); ++path) {
        const std::shared_ptr<GVPath> route = layerEntities->getPath(path);
        // Only the first lane of a path decides where its flag stands. A path without a lane still
        // adds an empty one, so the indexes of lanes and paths stay equal.
        const GVLanePtr lane = route && route->getLaneCount() > 0 ? route->getLane(0) : GVLanePtr();
        lanes.push_back(lane ? *lane : std::vector<Vec2>{});
    }
    const engine::Size playArea = tileMap ? tileMap->getContentSize() : getContentSize();
    const std::vector<WaveFlagPlacement> placements =
        computeWaveFlagPlacements(lanes, playArea, flagsDistance);

    // Starts the placeholder marks afresh, one per path, so nothing is left over from an earlier
    // call.
    waveFlagPlaceholders_.assign(placements.size(), false);
    for (size_t path = 0; path < placements.size(); ++path) {
        const WaveFlagPlacement& placement = placements[path];
        const ValueVector hidden = vectorValue(noShow, std::to_string(path));
        // Whether a flag was made is read from the growth of the GUI's list. The check also makes
        // back() below the flag of this very path.
        const size_t before = layerIngameGUI->getWaveFlags().size();
        layerIngameGUI->createWaveFlag(hidden, placement.flagPoint.x, placement.flagPoint.y,
                                       placement.entryPoint.x, placement.entryPoint.y);
        if (layerIngameGUI->getWaveFlags().size() == before) {
            engine::log("Wave flags: the flag of path %zu could not be made", path);
            continue;
        }
        if (!placement.placed) {
            // Flag n must stay the flag of path n; this one only keeps the
            // place.
            waveFlagPlaceholders_[path] = true;
            layerIngameGUI->getWaveFlags().back()->setVisible(false);
        }
    }
}

// A path outside the list, or a call before createWaveFlags has run, answers false.
bool GVGameplayScene::isWaveFlagPlaceholder(int path) const {
    return path >= 0 && static_cast<size_t>(path) < waveFlagPlaceholders_.size() &&
           waveFlagPlaceholders_[static_cast<size_t>(path)];
}

void GVGameplayScene::showWaveFlags(float duration) {
    // Set before the checks below, so the scene counts the flags as shown even when there is no
    // GUI to draw them. launchNextWave clears it.
    waveFlagsShown_ = true;
    engine::log("Wave %d is coming (countdown %.1f s)",
                layerEntities ? layerEntities->getCurrentWaveNumber() + 1 : 0, duration);
    GVWaveList* waves = layerEntities ? layerEntities->getWaveList() : nullptr;
    if (layerIngameGUI == nullptr || waves == nullptr) return;
    // Only the paths the coming wave uses raise their flags.
    for (int path = 0; path < layerEntities->getPathCount(); ++path) {
        // A placeholder has no entrance to point at and must stay hidden, even if the coming wave
        // uses its path.
        if (isWaveFlagPlaceholder(path)) continue;
        const std::map<std::string, int> units = waves->getNextWaveUnitCounts(path);
        if (units.empty()) continue;
        // The enemy counts are handed over before the flag is raised, so that it does not come up
        // with those of an earlier wave.
        layerIngameGUI->setWaveFlagEnemies(path, units);
        layerIngameGUI->showWaveFlag(path, duration);
    }
}

void GVGameplayScene::deactivateWaveFlags() {
    if (layerIngameGUI) layerIngameGUI->deactivateWaveFlags();
}

void GVGameplayScene::dismissWaveFlags() {
    if (layerIngameGUI) layerIngameGUI->hideWaveFlagsAnimated();
    // With the flags gone the "wave_flag" context has nothing left to act on, so it falls back to
    // "idle"; other contexts are left alone.
    if (inContext("wave_flag")) cSetGuiState("idle");
}

// ---- Waves and phases ----

void GVGameplayScene::launchNextWave() {
    // Starts the wave, then the dialogue or new card tied to it, and last the fight phase. The
    // fight phase does not wait for a dialogue or pop-up to end.
    waveFlagsShown_ = false;
    if (layerEntities) {
        layerEntities->startNextWave();
        // Read after the start, since the keys, tips and the harpooners' offer below all go by the
        // number of the wave just launched. For wave 3 the key is "launch_wave3".
        currentWaveNumber = layerEntities->getCurrentWaveNumber();
    }
    const std::string key = "launch_wave" + std::to_string(currentWaveNumber);

    if (hasKey(levelDialogues, key)) {
        DialogueSystem::getInstance()->startDialogue(vectorValue(levelDialogues, key), true,
                                                     nullptr,
                                                     floatValue(levelDialogues, key + "_delay"));
    }
    const std::string card = stringValue(newCardsData, key);
    // A card the player already has is not announced again, so replaying a stage runs on without
    // the pause.
    if (!card.empty() && !CardManager::getInstance()->hasCard(card)) {
        // Must come before startFightPhase sends "on_fight". The tutorial's fight step is made up
        // for in onLaunchCardShown, once the pop-up has closed.
        if (tutorial) GameTutorial::getInstance()->postponeFight();
        setDialogueShowing(true);
        // The wave runs for 0.6 s before the game is paused, and the pop-up opens 0.9 s after
        // that, so 1.5 s after the launch. onLaunchCardShown ends the pause. The pop-up's callback
        // goes through self_ and tests it, because the scene may be gone by the time the pop-up
        // closes.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.6f),
            engine::CallFunc::create([this] { pauseGame(true, true); }),
            engine::DelayTime::create(0.9f), engine::CallFunc::create([this, card] {
                setDialogueShowing(false);
                openNewCardPopup(card, [self = self_](const std::string& id) {
                    if (*self) (*self)->onLaunchCardShown(id);
                });
            }),
            nullptr));
    }
    startFightPhase();
    if (inContext("wave_flag")) cSetGuiState("idle");
}

void GVGameplayScene::startFightPhase() {
    // Undoes the marks of the build phase just ended, so that the next one starts with no tower
    // card played and no power-up bought.
    towerCardPlayed = false;
    queueTips(currentWaveNumber, "onFight");
    getEventDispatcher()->dispatchCustomEvent("on_fight");
    // Relies on currentWaveNumber, which launchNextWave has already moved on to the wave now
    // starting.
    offerHarpooners();
    preWave = false;
    powerUpBought_ = false;
    if (layerGUI) layerGUI->showWavePhase(false);
    closeTowerMenu();
}

// Decides from its arguments alone. The card is lent for wave 2 of stage 3 in the "wasteland"
// world, outside challenges, and only while the player has not unlocked it.
bool GVGameplayScene::lendsHarpooners(const std::string& challenge, const std::string& world,
                                      int stage, int wave, bool unlocked) {
    return challenge.empty() && world == "wasteland" && stage == 3 && wave == 2 && !unlocked;
}

void GVGameplayScene::offerHarpooners() {
    if (!lendsHarpooners(challengeMode, worldName, stageIndex, currentWaveNumber,
                         CardManager::getInstance()->isCardUnlocked("tactic_harpooners"))) {
        return;
    }
    GVPowerController* hand = layerGUI ? layerGUI->getPowerController() : nullptr;
    if (hand != nullptr) hand->addHarpoonersCard();
}

// Opens the build phase in one of three ways: with a dialogue, with a new card, or straight with
// the tips. The first two both end in onNewCardShown, which gives the next-wave button back.
void GVGameplayScene::showPreWave() {
    getEventDispatcher()->dispatchCustomEvent("on_build");
    preWave = true;
    // The keys and tips of a build phase belong to the wave being prepared: with wave 2 over, the
    // key is "pre_wave3". Without an entities layer it counts as the phase before wave 1.
    const int nextWave = (layerEntities ? layerEntities->getCurrentWaveNumber() : 0) + 1;
    const std::string key = "pre_wave" + std::to_string(nextWave);
    if (layerGUI) layerGUI->showBuildPhaseForNextWave(false);
    closeTowerMenu();
    updateWaveCounter(1);

    if (hasKey(levelDialogues, key)) {
        // Keeps the player from launching the wave while the dialogue runs. A card under the same
        // key is not skipped: onPreWaveDialogueEnd opens it afterwards.
        setNextWaveButtonEnabled(false);
        DialogueSystem::getInstance()->startDialogue(
            vectorValue(levelDialogues, key), true,
            [self = self_, key] {
                if (*self) (*self)->onPreWaveDialogueEnd(key);
            },
            floatValue(levelDialogues, key + "_delay"));
    } else if (hasKey(newCardsData, key)) {
        // Has to come before the pop-up is opened. If the pop-up cannot be made, its callback runs
        // inside that call and enables the button, and disabling it afterwards would leave it
        // locked.
        setNextWaveButtonEnabled(false);
        openNewCardPopup(stringValue(newCardsData, key), [self = self_](const std::string& id) {
            if (*self) (*self)->onNewCardShown(id);
        });
    } else {
        queueTips(nextWave, "onBases");
    }
}

// Second step of a build phase that opened with a dialogue: the new card follows if there is one,
// and otherwise the phase goes on at once.
void GVGameplayScene::onPreWaveDialogueEnd(const std::string& key) {
    if (hasKey(newCardsData, key)) {
        setNextWaveButtonEnabled(false);
        openNewCardPopup(stringValue(newCardsData, key), [self = self_](const std::string& id) {
            if (*self) (*self)->onNewCardShown(id);
        });
        return;
    }
    // The empty id means that no card was announced, so the tips and the button come back but
    // nothing flashes.
    onNewCardShown("");
}

// Common end of the build phase's openings. The tips were held back until here so as not to run
// alongside a dialogue or pop-up.
void GVGameplayScene::onNewCardShown(const std::string& cardId) {
    queueTips((layerEntities ? layerEntities->getCurrentWaveNumber() : 0) + 1, "onBases");
    setNextWaveButtonEnabled(true);
    if (layerGUI) {
        if (ButtonNextWave* button = layerGUI->getNextWaveButton()) button->show();
    }
    flashAnnouncedCard(cardId);
}

void GVGameplayScene::onLaunchCardShown(const std::string& cardId) {
    // Ends the pause that launchNextWave's sequence began. It comes first, so the tutorial's fight
    // step meets a running game.
    resumeGame(true);
    GameTutorial* tutorialRun = GameTutorial::getInstance();
    if (tutorial && tutorialRun->isActive()) tutorialRun->onFightAfterDialogue();
    flashAnnouncedCard(cardId);
}

void GVGameplayScene::flashAnnouncedCard(const std::string& cardId) {
    if (cardId.empty() || layerGUI == nullptr || layerGUI->getPowerController() == nullptr) return;
    // The loop does not stop at the first match: every card in the hand with this id flashes.
    for (GVPowerCard* card : layerGUI->getPowerController()->getCards()) {
        if (card->getPowerId() != cardId) continue;
        card->runAction(engine::Sequence::create(
            engine::DelayTime::create(kAnnouncedCardFlashDelay),
            engine::CallFunc::create([card] { card->playStrongFlash(); }), nullptr));
    }
}

// onClose may run before this returns, namely when the pop-up cannot be made. Callers must finish
// their own preparations first.
void GVGameplayScene::openNewCardPopup(const std::string& cardId,
                                       std::function<void(const std::string&)> onClose) {
    NewCardScreenPopup* popup = NewCardScreenPopup::create();
    if (popup == nullptr) {
        // Without the pop-up the card was still announced: carry on as if
        // it had closed, or the next-wave button would stay away.
        if (onClose) onClose(cardId);
        return;
    }
    popup->popupNewCardsWithNameCallback({cardId}, std::move(onClose));
}

void GVGameplayScene::setNextWaveButtonEnabled(bool enabled) {
    if (layerGUI == nullptr || layerGUI->getNextWaveButton() == nullptr) return;
    layerGUI->getNextWaveButton()->setEnabled(enabled);
}

void GVGameplayScene::queueTips(int wave, const std::string& moment) {
    GVNotificationController::getInstance()->findTip(worldName, stageIndex, wave, moment);
}

// Without a wave list there is no wave that could be done, so the answer is false.
bool GVGameplayScene::isCurrentWaveDone() const {
    GVWaveList* waves = layerEntities ? layerEntities->getWaveList() : nullptr;
    return waves != nullptr && waves->isCurrentWaveDone();
}

// Turns the integer flag into a bool; any value but 0 asks for a reset.
void GVGameplayScene::forwardSpawnerCall(const std::string& name, int flag) {
    runSpawnerEvent(name, flag != 0);
}

void GVGameplayScene::runSpawnerEvent(const std::string& name, bool reset) {
    if (layerEntities != nullptr) layerEntities->triggerSpawnerEvent(name, reset);
}

void GVGameplayScene::stopSpawners() {
    if (layerEntities != nullptr) layerEntities->stopCustomSpawners();
}

// The hold stays until releaseWaveHold is called.
void GVGameplayScene::stopWaves() {
    // Mended: held, not stopped: a flag's tap launched a wave during a boss's win delay.
    if (GVWaveList* waves = layerEntities ? layerEntities->getWaveList() : nullptr) waves->halt();
}

void GVGameplayScene::releaseWaveHold() {
    if (GVWaveList* waves = layerEntities ? layerEntities->getWaveList() : nullptr) waves->releaseHold();
}

// True means there is nothing to spend oil on: no oil, a power-up already bought since the last
// fight began, or no tower with an open skill within the price. One skill that can be bought is
// enough for false.
bool GVGameplayScene::noPowerUpAffordable() const {
    const int oil = getOil();
    if (oil <= 0 || powerUpBought_ || layerEntities == nullptr) return true;
    for (GVTower* tower : layerEntities->getTowers()) {
        for (const Value& value : tower->getCardUnlocks()) {
            if (value.getType() != Value::Type::MAP) continue;
            const ValueMap& entry = value.asValueMap();
            const auto price = entry.find("oil_price");
            // A price equal to the oil at hand is affordable: with 5 oil, 5 passes and 6 is
            // skipped. An entry without a price passes as well.
            if (price != entry.end() && price->second.asInt() > oil) continue;
            // The tower must really have the skill and not have it applied yet, otherwise the
            // entry offers nothing to buy.
            GVSkill* skill = tower->getSkill(stringValue(entry, "key"));
            if (skill != nullptr && !skill->isUnlockApplied()) return false;
        }
    }
    return true;
}
