// The world step and the enemy and event-listener lists of the entities
// layer.
#include "game/level/GVLayerEntities.h"

#include <algorithm>
#include <cstdio>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/gameplay/core/GVGameObject.h"
#include "game/gameplay/core/GVStage.h"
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

}  // namespace

void GVLayerEntities::step(float dt) {
    // Objects that left the game drop out of the lists once a step.
    dropGoneEntries();
    if (waveList_) waveList_->update(dt);
    updatePathSegments(dt);
    if (visiblePaths_) visiblePaths_->update(dt);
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
        if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
            sound->stopMusic();
        }
        playNamed(battleMusic_);
    }
    char number[16];
    std::snprintf(number, sizeof(number), "%d", index + 1);
    getEventDispatcher()->dispatchCustomEvent("gv_event_next_wave", number);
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
    // bullet and prop of the stage, and the sort runs every frame.
    // Ties keep the children's order: the index breaks them, which gives the
    // stable sort's order without the buffer a stable sort allocates every
    // frame (a large request that made the heap merge its small free blocks
    // each step, scattering the small objects made after it).
    std::vector<DrawSlot>& slots = drawOrder_;
    slots.clear();
    uint32_t index = 0;
    for (engine::Node* node : getChildren()) {
        const auto* object = dynamic_cast<GVGameObject*>(node);
        slots.push_back(
            {node->getPositionY() - (object ? object->getHeight() : 0.0f), index++, node});
    }
    std::sort(slots.begin(), slots.end(), [](const DrawSlot& a, const DrawSlot& b) {
        return a.ground != b.ground ? a.ground > b.ground : a.index < b.index;
    });
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].node->setLocalZOrder(static_cast<int>(i));
    }
    // Held only while sorting: no node is kept past the frame.
    slots.clear();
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

void GVLayerEntities::removeEventListener(GVGameObject* object) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [object](const Listener& l) { return l.object.is(object); }),
                     listeners_.end());
}

void GVLayerEntities::dropGoneEntries() {
    enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(),
                                  [](const GVWeak<GVGameObject>& e) { return !e; }),
                   enemies_.end());
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return !l.object; }),
                     listeners_.end());
}
