#include "game/hud/GVNotificationController.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/core/GVStage.h"
#include "game/hud/GVNotificationButton.h"
#include "game/hud/NotificationArt.h"
#include "game/meta/NotificationRecord.h"
#include "game/save/GameSave.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

namespace {

// The first button's distance below the window's top.
constexpr float kColumnTop = 114.0f;

// The map under `key`, or null when `map` has none there.
const engine::ValueMap* childMap(const engine::ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() != engine::Value::Type::MAP) return nullptr;
    return &found->second.asValueMap();
}

// The map under `key`, made (replacing anything else there) when missing.
engine::ValueMap& ensureMap(engine::ValueMap& map, const std::string& key) {
    engine::Value& value = map[key];
    if (value.getType() != engine::Value::Type::MAP) value = engine::Value(engine::ValueMap{});
    return value.asValueMap();
}

void markSavePending() { GameSave::getInstance()->setSavePending(true); }


}  // namespace

GVNotificationController* GVNotificationController::getInstance() {
    static GVNotificationController* instance = new GVNotificationController();
    return instance;
}

// The record and its slot section live in the meta-game, where the
// encyclopedia reads them too.
GVNotificationController::GVNotificationController() { NotificationRecord::getInstance(); }

engine::ValueMap& GVNotificationController::shownRecord() {
    return NotificationRecord::getInstance()->getRecord();
}

const engine::ValueMap& GVNotificationController::shownRecord() const {
    return NotificationRecord::getInstance()->getRecord();
}

// --- Announcements ---

bool GVNotificationController::wasTipSeen(const std::string& key) const {
    const engine::ValueMap* enemies = childMap(shownRecord(), "enemies");
    const engine::ValueMap* tips = childMap(shownRecord(), "tips");
    if (enemies != nullptr) {
        const auto found = enemies->find(key);
        // An old record's true names no world: that enemy is met anew.
        if (found != enemies->end() && found->second.getType() == engine::Value::Type::STRING) {
            return true;
        }
    }
    if (tips == nullptr) return false;
    const auto found = tips->find(key);
    return found != tips->end() && found->second.asBool();
}

void GVNotificationController::notifyNewEnemy(const std::string& enemyKey) {
    if (wasTipSeen(enemyKey)) return;
    GVStage* scene = GVStage::current();
    const std::string world = scene != nullptr ? scene->getWorldName() : std::string();
    // Recorded first: an enemy whose button cannot be drawn still counts.
    ensureMap(shownRecord(), "enemies")[enemyKey] = engine::Value(world);
    addButton(enemyKey, kNotificationEnemy);
    markSavePending();
}

void GVNotificationController::findTip(const std::string& world, int stage, int wave,
                                       const std::string& moment) {
    // An empty table is looked up again: the settings may arrive later.
    if (tipsTable_.empty()) {
        const engine::ValueMap& gui = GameSettings::getInstance()->guiIngameSettings;
        if (const engine::ValueMap* tips = childMap(gui, "notification_tips")) tipsTable_ = *tips;
    }
    const engine::ValueMap* level = childMap(tipsTable_, world);
    if (level) level = childMap(*level, std::to_string(stage));
    if (level) level = childMap(*level, std::to_string(wave));
    if (level == nullptr) return;
    const auto list = level->find(moment);
    if (list == level->end() || list->second.getType() != engine::Value::Type::VECTOR) return;
    bool recorded = false;
    for (const engine::Value& entry : list->second.asValueVector()) {
        const std::string key = entry.asString();
        if (key.empty() || wasTipSeen(key)) continue;
        ensureMap(shownRecord(), "tips")[key] = engine::Value(true);
        addButton(key, kNotificationTip);
        recorded = true;
    }
    // A tip is announced once per save, so its record must reach the save
    // as a new enemy's does.
    if (recorded) markSavePending();
}

void GVNotificationController::addNotification(const std::string& key, GVNotificationKind kind) {
    if (kind == kNotificationEnemy || kind == kNotificationTip) addButton(key, kind);
}

size_t GVNotificationController::columnCapacity() {
    const float top = GVUtils::getAnchoredPosition(GVUtils::kAnchorTop, 0.0f, kColumnTop).y;
    const float room = std::max(0.0f, top - kLowestButtonY);
    return 1 + static_cast<size_t>(room / kButtonSpacing);
}

void GVNotificationController::addButton(const std::string& key, GVNotificationKind kind) {
    // A column that is full lets the announcement wait for a place: buttons
    // crowded closer than their own height cannot be told apart or touched.
    if (buttons_.size() >= columnCapacity()) {
        waiting_.emplace_back(key, kind);
        return;
    }
    notification_art::loadBadge();
    GVNotificationButton* button = GVNotificationButton::create(key, kind);
    if (button == nullptr || !button->isValid()) return;
    engine::Vec2 position = GVUtils::getAnchoredPosition(
        GVUtils::kAnchorRight | GVUtils::kAnchorTop, 50.0f,
        kColumnTop + kButtonSpacing * static_cast<float>(buttons_.size()));
    if (GVUtils::isNotchedScreen()) position.x += 25.0f;
    button->setPosition(position);
    button->setFlippedX(true);
    shownX_ = position.x;
    if (GVStage* scene = GVStage::current()) scene->addToGuiLayer(button, 0);
    buttons_.push_back(button);
}

void GVNotificationController::showNextWaiting() {
    while (!waiting_.empty() && buttons_.size() < columnCapacity()) {
        const auto [key, kind] = waiting_.front();
        waiting_.erase(waiting_.begin());
        const size_t before = buttons_.size();
        addButton(key, kind);
        if (buttons_.size() == before) continue;  // no picture: the next one
        // It takes the column's last place once the others have closed up.
        GVNotificationButton* button = buttons_.back();
        button->setVisible(false);
        button->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f), engine::Show::create(), nullptr));
    }
}

// --- The column of buttons ---

void GVNotificationController::removeButton(GVNotificationButton* button) {
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    // A button already on its way out is not retired twice.
    if (found == buttons_.end() || button->isRetiring()) return;
    button->setRetiring();
    // The column is HUD, not play: it closes up while a pop-up pauses the
    // stage.
    for (auto later = found; later != buttons_.end(); ++later) (*later)->resume();
    for (auto later = found + 1; later != buttons_.end(); ++later) {
        (*later)->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f),
            engine::MoveBy::create(0.5f, engine::Vec2(0.0f, kButtonSpacing))));
    }
    button->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::CallFunc::create([this, button] {
            forgetButton(button);
            button->removeFromParent();
            showNextWaiting();
        })));
}

void GVNotificationController::forgetButton(GVNotificationButton* button) {
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
}

void GVNotificationController::openFirst() {
    if (isTooltipOpen()) return;
    for (GVNotificationButton* button : buttons_) {
        if (button->isRetiring()) continue;
        button->openTooltip();
        removeButton(button);
        return;
    }
}

void GVNotificationController::showButtons() {
    for (GVNotificationButton* button : buttons_) {
        button->showOut(engine::Vec2(shownX_, button->getPositionY()));
    }
}

void GVNotificationController::hideButtons() {
    for (GVNotificationButton* button : buttons_) {
        button->hideOut(engine::Vec2(shownX_ + kHiddenOffset, button->getPositionY()));
    }
}

// --- Encyclopedia queries ---

std::vector<std::string> GVNotificationController::getSeenEnemiesOfWorld(
    const std::string& world) const {
    return NotificationRecord::getInstance()->getSeenEnemies(world);
}

int GVNotificationController::getEnemyCountOfWorld(const std::string& world) const {
    return NotificationRecord::getInstance()->getWorldEnemyCount(world);
}

std::vector<std::string> GVNotificationController::getEnemiesOfWorld(
    const std::string& world) const {
    return NotificationRecord::getInstance()->getWorldEnemies(world);
}

engine::ValueVector GVNotificationController::getEnemiesByWorld() const {
    return NotificationRecord::getInstance()->getEnemiesByWorld();
}

void GVNotificationController::setEnemiesByWorld(const engine::ValueVector& list) {
    NotificationRecord::getInstance()->setEnemiesByWorld(list);
}

// --- Save hooks ---

void GVNotificationController::loadShownRecord(const engine::ValueMap& record) {
    NotificationRecord::getInstance()->load(record);
}

void GVNotificationController::resetShownRecord() { NotificationRecord::getInstance()->reset(); }
