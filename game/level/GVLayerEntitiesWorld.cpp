// The world step and the enemy and event-listener lists of the entities
// layer.
#include "game/level/GVLayerEntities.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVVisiblePathController.h"
#include "game/level/GVWaveList.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

namespace {

// The end checks: the first after this wait, then one every kCheckInterval;
// the stage is won this long after two empty checks in a row.
constexpr float kEndWait = 5.0f;
constexpr float kCheckInterval = 0.03f;

void playNamed(const std::string& name) {
    if (name.empty()) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

// Sorts `items` by `less`, a total order: by insertion while the list is
// nearly sorted (last frame's order with a few changes), which costs one
// move per pair out of order; past a budget of moves, by the general sort.
template <typename T, typename Less>
void sortNearlySorted(std::vector<T>& items, Less less) {
    size_t budget = 4 * items.size() + 64;
    for (size_t i = 1; i < items.size(); ++i) {
        if (!less(items[i], items[i - 1])) continue;
        const T item = items[i];
        size_t j = i;
        do {
            items[j] = items[j - 1];
            --j;
        } while (j > 0 && less(item, items[j - 1]));
        items[j] = item;
        const size_t moves = i - j;
        if (moves > budget) {
            std::sort(items.begin(), items.end(), less);
            return;
        }
        budget -= moves;
    }
}

}  // namespace

void GVLayerEntities::step(float dt) {
    // Objects that left the game drop out of the lists once a step.
    dropGoneEntries();
    if (waveList_) waveList_->update(dt);
    updatePathSegments(dt);
    if (visiblePaths_) visiblePaths_->update(dt);
    updateCooldowns(dt);
}

void GVLayerEntities::updateCooldowns(float dt) {
    for (engine::Value& entry : ambienceSounds_) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        engine::ValueMap& sound = entry.asValueMap();
        const float cooldown = sound["cooldown"].asFloat() - dt;
        sound["cooldown"] = cooldown;
        if (cooldown > 0.0f) continue;
        const engine::Value& names = sound["sounds"];
        if (names.getType() == engine::Value::Type::VECTOR && !names.asValueVector().empty()) {
            const engine::ValueVector& list = names.asValueVector();
            playNamed(list[static_cast<size_t>(
                          GVUtils::randomInt(0, static_cast<int>(list.size()) - 1))]
                          .asString());
        }
        sound["cooldown"] = GVUtils::randomFloat(sound["cooldown_min"].asFloat(),
                                                 sound["cooldown_max"].asFloat());
    }
}

void GVLayerEntities::setWaveSpawner(std::function<void(const GVWaveSpawnOrder&)> spawner) {
    waveSpawner_ = std::move(spawner);
}

int GVLayerEntities::getCurrentWaveNumber() const {
    return waveList_ ? waveList_->getCurrentWave() + 1 : 0;
}

int GVLayerEntities::getWaveCount() const {
    return waveList_ ? static_cast<int>(waveList_->getWaveCount()) - uncountedWaves_ : 0;
}

void GVLayerEntities::startNextWave() {
    if (!waveList_) return;
    const int before = waveList_->getCurrentWave();
    waveList_->launchNextWave();
    const int index = waveList_->getCurrentWave();
    // No wave was left to launch.
    if (index == before) return;
    if (megaSpawner_) megaSpawner_->onWaveStarted(index + 1);
    std::vector<Listener> copy = listeners_;
    for (const Listener& listener : copy) {
        if (listener.event != "on_wave") continue;
        if (GVGameObject* object = listener.object.get()) object->runEventActions("on_wave");
    }
    if (index == 0) {
        // From the first wave on the stage is played, not read: the screen
        // stays lit.
        setKeepScreenAwake(true);
        stopMusic();
        playNamed(battleMusic_);
    }
    unlockCardsForWave(index);
    char number[16];
    std::snprintf(number, sizeof(number), "%d", index + 1);
    getEventDispatcher()->dispatchCustomEvent("gv_event_next_wave", number);
}

void GVLayerEntities::unlockCardsForWave(int index) {
    GVStage* stage = GVStage::current();
    if (stage == nullptr) return;
    if (!stage->isTutorial()) {
        if (index == 0) stage->unlockAllCards();
        return;
    }
    // The lesson hands out its last cards one wave at a time.
    static const char* const kTutorialCards[] = {"reinforcement_melee", "power_hero_ultimate",
                                                 "power_soul_impact"};
    if (index >= 1 && index <= 3) stage->unlockCard(kTutorialCards[index - 1]);
}

GVVisiblePathController& GVLayerEntities::getVisiblePathController() {
    if (!visiblePaths_) visiblePaths_ = std::make_unique<GVVisiblePathController>(this);
    return *visiblePaths_;
}

void GVLayerEntities::createPathArrows(int path) { getVisiblePathController().createArrows(path); }

void GVLayerEntities::showPathArrows(int path) { getVisiblePathController().show(path); }

void GVLayerEntities::hidePathArrows() { getVisiblePathController().hide(); }

void GVLayerEntities::triggerSpawnerEvent(const std::string& name, bool reset) {
    if (megaSpawner_) megaSpawner_->runEvents(name, reset);
}

void GVLayerEntities::stopCustomSpawners() {
    if (megaSpawner_) megaSpawner_->stopAll();
}

void GVLayerEntities::startEndGameChecks() {
    if (checker_ == nullptr) {
        checker_ = engine::Node::create();
        checker_->retain();
        if (GVStage* scene = GVStage::current()) {
            scene->asNode()->addChild(checker_);
        } else {
            addChild(checker_);
        }
    }
    scheduleCheck(kEndWait);
}

void GVLayerEntities::scheduleCheck(float delay) {
    checker_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                 engine::CallFunc::create([this] {
                                                     checkEndGameConditions();
                                                 }),
                                                 nullptr));
}

void GVLayerEntities::checkEndGameConditions() {
    if (hasUnitsAlive()) {
        emptyCheckSeen_ = false;
        scheduleCheck(kCheckInterval);
        return;
    }
    if (emptyCheckSeen_) {
        checker_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kEndWait),
            engine::CallFunc::create([this] { endOfLevelAction(); }), nullptr));
        return;
    }
    emptyCheckSeen_ = true;
    scheduleCheck(kCheckInterval);
}

void GVLayerEntities::endOfLevelAction() {
    if (hasUnitsAlive()) {
        emptyCheckSeen_ = false;
        scheduleCheck(kCheckInterval);
        return;
    }
    GVStage* scene = GVStage::current();
    if (scene == nullptr || !scene->isPlaying()) return;
    checker_->stopAllActions();
    bool waiting = false;
    for (const Listener& listener : listeners_) {
        if (listener.event == "on_no_more_enemies") waiting = true;
    }
    if (!waiting) {
        scene->winStage();
        return;
    }
    if (!noMoreEnemiesRun_) {
        noMoreEnemiesRun_ = true;
        std::vector<Listener> copy = listeners_;
        for (const Listener& listener : copy) {
            if (listener.event != "on_no_more_enemies") continue;
            if (GVGameObject* object = listener.object.get()) {
                object->runEventActions("on_no_more_enemies");
            }
        }
    }
    emptyCheckSeen_ = false;
    scheduleCheck(kCheckInterval);
}

void GVLayerEntities::lateUpdate(float /*dt*/) {
    // Lower on the screen is nearer: sort by the ground point (y less the
    // height above it), greatest first, and draw in that order. Each key is
    // read once, not in every comparison: the layer holds every unit,
    // bullet and prop of the stage, and the pass runs every frame.
    // Ties keep the children's order: the index breaks them, so every sort
    // gives the same order.
    const auto drawsBefore = [](const DrawSlot& a, const DrawSlot& b) {
        return a.ground != b.ground ? a.ground > b.ground : a.index < b.index;
    };
    // A child the last pass numbered goes back to its place in that pass,
    // which leaves the list nearly sorted, and keeps the kind found then.
    // The others (new, or renumbered by someone else since) are sorted apart
    // and merged in.
    std::vector<DrawSlot>& slots = drawOrder_;
    slots.assign(lastDrawOrder_.size(), DrawSlot{0.0f, 0, nullptr, nullptr});
    newcomers_.clear();
    uint32_t index = 0;
    for (engine::Node* node : getChildren()) {
        DrawSlot slot{0.0f, index++, node, nullptr};
        const int place = node->getLocalZOrder();
        bool placed = false;
        if (place >= 0 && static_cast<size_t>(place) < lastDrawOrder_.size()) {
            const DrawnChild& last = lastDrawOrder_[static_cast<size_t>(place)];
            placed = last.node == node && last.arrival == node->getOrderOfArrival();
            if (placed) slot.object = last.object;
        }
        if (!placed) slot.object = dynamic_cast<GVGameObject*>(node);
        slot.ground = node->getPositionY() - (slot.object ? slot.object->getHeight() : 0.0f);
        if (placed) {
            slots[static_cast<size_t>(place)] = slot;
        } else {
            newcomers_.push_back(slot);
        }
    }
    // The places of children gone since.
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [](const DrawSlot& slot) { return slot.node == nullptr; }),
                slots.end());
    sortNearlySorted(slots, drawsBefore);
    if (!newcomers_.empty()) {
        std::sort(newcomers_.begin(), newcomers_.end(), drawsBefore);
        merged_.clear();
        std::merge(slots.begin(), slots.end(), newcomers_.begin(), newcomers_.end(),
                   std::back_inserter(merged_), drawsBefore);
        slots.swap(merged_);
    }
    orderedChildren_.clear();
    for (const DrawSlot& slot : slots) orderedChildren_.push_back(slot.node);
    renumberChildren(orderedChildren_);
    lastDrawOrder_.clear();
    for (const DrawSlot& slot : slots) {
        lastDrawOrder_.push_back({slot.node, slot.object, slot.node->getOrderOfArrival()});
    }
    // Only the last order's addresses outlive the pass, never dereferenced.
    slots.clear();
    merged_.clear();
    newcomers_.clear();
    orderedChildren_.clear();
    updateCreepAlerts();
}

bool GVLayerEntities::hasEnemiesLeft() {
    if (!endChecksStarted_) {
        endChecksStarted_ = true;
        startEndGameChecks();
    }
    dropGoneEntries();
    if (!enemies_.empty() || hasListedEnemies()) return true;
    bool waiting = false;
    for (const Listener& listener : listeners_) {
        if (listener.event == "on_no_more_enemies") waiting = true;
    }
    if (!waiting) return false;
    if (!noMoreEnemiesRun_) {
        noMoreEnemiesRun_ = true;
        // Running the event may add or remove listeners: walk a copy.
        std::vector<Listener> copy = listeners_;
        for (const Listener& listener : copy) {
            if (listener.event != "on_no_more_enemies") continue;
            if (GVGameObject* object = listener.object.get()) {
                object->runEventActions("on_no_more_enemies");
            }
        }
    }
    return true;
}

void GVLayerEntities::addEnemy(GVGameObject* unit) { enemies_.emplace_back(unit); }

void GVLayerEntities::removeEnemy(GVGameObject* unit) {
    enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(),
                                  [unit](const GVWeak<GVGameObject>& e) { return e.is(unit); }),
                   enemies_.end());
}

void GVLayerEntities::addEventListener(const std::string& event, GVGameObject* object) {
    listeners_.push_back(Listener{event, object});
}

std::vector<GVGameObject*> GVLayerEntities::getEventListeners(const std::string& event) const {
    std::vector<GVGameObject*> objects;
    for (const Listener& listener : listeners_) {
        GVGameObject* object = listener.object.get();
        if (listener.event == event && object != nullptr) objects.push_back(object);
    }
    return objects;
}

void GVLayerEntities::removeListener(GVGameObject* object) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [object](const Listener& l) { return l.object.is(object); }),
                     listeners_.end());
    listedUnitsOffStage_.eraseObject(object);
}

void GVLayerEntities::runOnLevelStart() {
    std::vector<Listener> copy = listeners_;
    for (const Listener& listener : copy) {
        if (listener.event != "on_level_start") continue;
        if (GVGameObject* object = listener.object.get()) object->runEventActions("on_level_start");
    }
}

void GVLayerEntities::playPreBattleMusic() { playNamed(preBattleMusic_); }

void GVLayerEntities::stopMusic() {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->stopMusic();
}

void GVLayerEntities::setKeepScreenAwake(bool on) {
    if (on && (!waveList_ || waveList_->getCurrentWave() < 0)) return;
    engine::Device::setKeepScreenOn(on);
}

void GVLayerEntities::dropGoneEntries() {
    enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(),
                                  [](const GVWeak<GVGameObject>& e) { return !e; }),
                   enemies_.end());
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return !l.object; }),
                     listeners_.end());
}
