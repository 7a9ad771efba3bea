/*
 * Teaches a tower's new skill in two halves: a tooltip and then a hand at the tower, and after the
 * touch a fuel tooltip and then a hand at the skill button. Each half is a pair of engine actions
 * in `sequences_`, run one at a time on `actionHost_`; nextTooltipText moves from the first to the
 * second. `step_` keeps the order, with 4 for a tooltip, 1 for the tower and 3 for the skill
 * button, and calls at the wrong step are ignored. complete records the lesson as seen, while
 * reset and forgetStage drop the stage without saving.
 */
#include "game/meta/GameTutorialTowerSkill.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/meta/Bridges.h"
#include "game/meta/TowerSkillStage.h"
#include "game/save/GameSave.h"

using engine::Vec2;

namespace {

// The renderer's built-in programs: greyed while the lesson holds the
// next-wave button, the plain one after.
const int kGreyProgram = 15;
const int kPlainProgram = 6;

engine::FiniteTimeAction* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

engine::FiniteTimeAction* wait(float seconds) { return engine::DelayTime::create(seconds); }

}  // namespace

GameTutorialTowerSkill* GameTutorialTowerSkill::getInstance() {
    static GameTutorialTowerSkill* instance = new GameTutorialTowerSkill();
    return instance;
}

bool GameTutorialTowerSkill::qualifies(const engine::ValueVector& skills, bool tutorialStage,
                                       int& oilPrice) {
    oilPrice = 0;
    if (GameSave::getInstance()->getTutorialIngameTowerSkillViewed() || tutorialStage ||
        skills.empty()) {
        return false;
    }
    // With one skill its own record is read, with two or more the second one. A record that is no
    // map or has no "oil_price" leaves the price at 0, and the lesson still qualifies.
    const engine::Value& record = skills.size() == 1 ? skills[0] : skills[1];
    if (record.getType() == engine::Value::Type::MAP) {
        const auto price = record.asValueMap().find("oil_price");
        if (price != record.asValueMap().end()) oilPrice = price->second.asInt();
    }
    return true;
}

// ---- Start ----

void GameTutorialTowerSkill::start(TowerSkillStage* stage) {
    if (stage == nullptr) return;
    stage_ = stage;
    active_ = true;
    step_ = 0;
    if (actionHost_ == nullptr) {
        actionHost_ = engine::Node::create();
        actionHost_->retain();
    }
    actionHost_->stopAllActions();
    // A node can have only one parent, so the host leaves the scene of an earlier lesson before it
    // joins the running one.
    actionHost_->removeFromParent();

    stage_->slideNotifications(true);
    stage_->setNextWaveButton(false, kGreyProgram);
    refreshTowerPoint();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->addChild(actionHost_);
    }
    stage_->stopPanZoom();
    stage_->zoomOutFully(0.5f);
    keepTowerOnScreen();
    showCover(true);

    // The shadow comes after one second and the tooltip after two; the second entry waits in the
    // list until nextTooltipText runs it.
    setSequences({engine::Sequence::create(wait(1.0f), call([this] { showShadow(); }),
                                           wait(1.0f), call([this] { showNewSkillTooltip(); }),
                                           nullptr),
                  call([this] { pointAtTower(); })});
    runSequence(0);
}

void GameTutorialTowerSkill::keepTowerOnScreen() {
    const float margin = stage_->isNotchedScreen() ? kNotchedEdgeMargin : kEdgeMargin;
    const Vec2 p = stage_->hudPointInWorld(towerPoint_);
    const engine::Size size = stage_->getWorldSize();
    // Gives how far a coordinate has to move to keep the margin. With a margin of 40 and an extent
    // of 1000, 10 gives 30, 990 gives -30 and 500 gives 0.
    const auto shift = [margin](float at, float extent) {
        if (at <= margin) return margin - at;
        if (extent < at + margin) return extent - at - margin;
        return 0.0f;
    };
    const Vec2 offset(shift(p.x, size.width), shift(p.y, size.height));
    if (offset.x != 0 || offset.y != 0) stage_->panBy(offset, 0.75f);
}

// ---- Sequences ----

void GameTutorialTowerSkill::setSequences(std::vector<engine::FiniteTimeAction*> sequences) {
    // The new ones are held before the old ones are given back.
    GVRetainedList<engine::FiniteTimeAction> held;
    for (engine::FiniteTimeAction* sequence : sequences) {
        if (sequence != nullptr) held.push_back(sequence);
    }
    clearSequences();
    sequences_ = std::move(held);
}

void GameTutorialTowerSkill::clearSequences() {
    sequences_.clear();
    sequenceIndex_ = 0;
}

void GameTutorialTowerSkill::runSequence(size_t index) {
    if (index >= sequences_.size() || actionHost_ == nullptr) return;
    sequenceIndex_ = index;
    // A clone: a sequence may be run again after it was stopped.
    actionHost_->runAction(sequences_[index]->clone());
}

void GameTutorialTowerSkill::nextTooltipText() {
    // Once the second of two entries is started, `sequenceIndex_` is 1 and 1 + 1 reaches the size,
    // so a repeated call is ignored even if `step_` is still 4.
    if (!active_ || step_ != 4 || sequenceIndex_ + 1 >= sequences_.size()) return;
    actionHost_->stopAllActions();
    runSequence(sequenceIndex_ + 1);
}

// ---- Steps ----

void GameTutorialTowerSkill::refreshTowerPoint() {
    Vec2 point;
    // When the stage has no point to give, the last known one stays in use.
    if (stage_ != nullptr && stage_->getTowerPoint(point)) towerPoint_ = point;
}

bool GameTutorialTowerSkill::towerOnRightSide() const {
    return towerPoint_.x > engine::Director::getInstance()->getWinSize().width / 2;
}

void GameTutorialTowerSkill::showShadow() {
    // The zoom and pan begun in start can move the tower on the screen, so its point is read again
    // before the shadow and the tooltip use it.
    refreshTowerPoint();
    stage_->showShadow(towerPoint_);
}

void GameTutorialTowerSkill::showNewSkillTooltip() {
    step_ = 4;
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // Near the top the tooltip hangs below the tower instead.
    const bool below = visibleHeight <= towerPoint_.y + 80;
    // With a visible height of 640 and the tower at 560, the tooltip hangs below: `y` is 490, its
    // point 545 and the last point 580. With the tower at 300 they are 300, 355 and 320, so the
    // last point is 20 above the tower either way.
    const float y = below ? towerPoint_.y - 70 : towerPoint_.y;
    const float x = towerOnRightSide() ? towerPoint_.x - 60 : towerPoint_.x + 60;
    stage_->showTooltip("TUTORIAL_INGAME_TOWER_SKILL_NEW_SKILL", engine::Size(150, 0),
                        Vec2(x, y + 55), below ? Vec2(0.5f, 1) : Vec2(0.5f, 0),
                        Vec2(towerPoint_.x, below ? y + 90 : y + 20));
}

void GameTutorialTowerSkill::pointAtTower() {
    showCover(false);
    stage_->hideTooltip();
    const bool right = towerOnRightSide();
    stage_->showHand(towerPoint_ + Vec2(right ? -100 : 100, -20), !right);
    step_ = 1;
}

bool GameTutorialTowerSkill::isWaitingForTower(const void* tower) const {
    return active_ && step_ == 1 && stage_ != nullptr && stage_->isLessonTower(tower);
}

void GameTutorialTowerSkill::OnTouchTower() {
    if (!active_ || step_ != 1) return;
    // `step_` stays 1 until the fuel tooltip appears, so a second call during that wait restarts
    // it instead of running two.
    actionHost_->stopAllActions();
    stage_->hideHand();
    showCover(true);
    setSequences({engine::Sequence::create(wait(1.0f), call([this] { showFuelTooltip(); }),
                                           nullptr),
                  call([this] { pointAtSkillButton(); })});
    runSequence(0);
}

void GameTutorialTowerSkill::showFuelTooltip() {
    step_ = 4;
    const Vec2 oil = stage_->getOilCounterPoint();
    stage_->showTooltip("TUTORIAL_INGAME_TOWER_SKILL_FUEL_USE", engine::Size(200, 0),
                        oil + Vec2(10, 0), Vec2(0.5f, 1), oil + Vec2(50, 8));
}

void GameTutorialTowerSkill::pointAtSkillButton() {
    showCover(false);
    stage_->hideTooltip();
    Vec2 button;
    if (!stage_->getSkillButtonPoint(button)) {
        // The menu closed under the lesson: the hand waits at the tower.
        button = towerPoint_;
    }
    const bool right = towerOnRightSide();
    stage_->showHand(button + Vec2(right ? -90 : 90, -32), !right);
    step_ = 3;
}

void GameTutorialTowerSkill::showCover(bool shown) {
    if (shown) {
        stage_->addCover();
    } else {
        stage_->removeCover();
    }
    coverShown_ = shown;
}

// ---- End ----

void GameTutorialTowerSkill::complete() {
    if (!active_ || step_ != 3) return;
    actionHost_->stopAllActions();
    stage_->hideTooltip();
    stage_->closeShadow(0.366f);
    stage_->hideHand();
    stage_->slideNotifications(false);
    stage_->setNextWaveButton(true, kPlainProgram);
    stage_->resumePanZoom();

    GameSave* save = GameSave::getInstance();
    // From here on qualifies returns false; a lesson broken off by reset is not recorded and can
    // be offered again.
    save->setTutorialIngameTowerSkillViewed(true);
    save->setSavePending(true);
    save->save();

    step_ = 0;
    active_ = false;
    clearSequences();
    BridgeAnalytics::getInstance()->logEvent("Tutorial_Ingame_Tower_Skill_Completed");
}

void GameTutorialTowerSkill::reset() {
    active_ = false;
    stage_ = nullptr;
    step_ = 0;
    coverShown_ = false;
    clearSequences();
    if (actionHost_ != nullptr) {
        // Pending calls would use `stage_`, which is null by now. The host itself stays retained
        // for the next start.
        actionHost_->stopAllActions();
        actionHost_->removeFromParent();
    }
}

void GameTutorialTowerSkill::forgetStage(const TowerSkillStage* stage) {
    // A stage that goes away late does not end a lesson already begun on another one.
    if (stage_ == stage) reset();
}
