/*
 * Sells units for gold instead of attacking. A tap selects the tower, builds the recruit buttons
 * when neither is in the GUI, and animates them in; a button's purchase callback then asks the
 * spawner skill to start, and gold is charged only if it did. init has to find that skill, since
 * purchases and range drawing do nothing without it. The buttons sit in the GUI layer rather than
 * under the tower, so the tower holds its own reference to each and gives it back when it rebuilds
 * them or is destroyed.
 */
#include "game/towers/GVTowerMercenaries.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/EventDispatcher.h"
#include "engine/text/Label.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/core/GVWeak.h"
#include "game/meta/GameTutorial.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTowerRecord.h"
#include "game/towers/GVTowerUnitSpawner.h"
#include "game/towers/RecruitButton.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using tower_record::get;
using tower_record::has;
using tower_record::listAt;

namespace {

constexpr const char* kSpawnerId = "mercenaries_spawner";

}  // namespace

bool GVTowerMercenaries::init(ValueMap& definition, gvTerrainType terrain,
                              const engine::Vec2& position, const engine::Vec2& rallyPoint) {
    if (!GVTower::init(definition, terrain, position, rallyPoint)) return false;
    GVSkill* skill = getSkill(kSpawnerId);
    // Both pointers name one object or are both null: the cast yields null for a missing skill and
    // for a skill of another type, and spawner is then null too. buyMercenary relies on this when
    // it tests spawnerControl but calls through spawner.
    spawnerControl = dynamic_cast<GVTowerUnitSpawner*>(skill);
    spawner = spawnerControl ? skill : nullptr;
    if (spawnerControl) spawnerControl->setMaxUnits(get(data, "max_mercenaries").asInt());
    return true;
}

// Replaces the base step without calling it, so the hold, skill and ability cooldown handling of
// GVTower::update does not run from here.
void GVTowerMercenaries::update(float dt) {
    // The tower neither fights nor charges a move: the spawner works when a
    // purchase triggers it. Its timed effects still run out.
    setDeltaTime(dt);
    if (!isRemoved()) updateModifiers();
}

// Answers for "inner_volatily" without looking up a skill of that id. The result holds just
// "init_level" and "sound"; "cost", "max_level" and "current_level", which the base version gives,
// are absent.
ValueMap GVTowerMercenaries::getLevelInfo(const std::string& skillId) {
    if (skillId != "inner_volatily") return GVTower::getLevelInfo(skillId);
    const Value sound = spawner ? get(spawner->getData(), "upgrade_inner_volatily_sound") : Value();
    return ValueMap{{"init_level", Value(0)}, {"sound", Value(sound.asString())}};
}

namespace {

// A button that left the GUI layer is still alive through the tower's reference, so its pointer
// alone proves nothing. Having a parent is what counts.
RecruitButton* inGui(RecruitButton* button) {
    return button != nullptr && button->getParent() != nullptr ? button : nullptr;
}

// Taking the pointer by reference leaves the slot null, so a second call does nothing. The button
// leaves its parent first, while the tower's reference still keeps it alive; release then gives
// back the retain made in createRecruitButtons.
void dropButton(RecruitButton*& button) {
    if (button == nullptr) return;
    if (button->getParent() != nullptr) button->removeFromParentAndCleanup(true);
    button->release();
    button = nullptr;
}

}  // namespace

void GVTowerMercenaries::createRecruitButtons() {
    mercenaries = listAt(data, "mercenaries");
    GVStage* scene = GVStage::current();
    // The old buttons go before the slots are filled again; overwriting a slot would lose the only
    // pointer through which its reference can be released.
    dropButton(recruitButtonA);
    dropButton(recruitButtonB);
    RecruitButton** slots[] = {&recruitButtonA, &recruitButtonB};
    for (size_t i = 0; i < 2; ++i) {
        // The slot follows the offer's index, with no closing up: if entry 0 is not a map and
        // entry 1 is, recruitButtonA stays null and entry 1 goes to recruitButtonB.
        if (i >= mercenaries.size() || mercenaries[i].getType() != Value::Type::MAP) continue;
        const ValueMap& offer = mercenaries[i].asValueMap();
        const std::string unit = get(offer, "unit").asString();
        const int price = get(offer, "price").asInt();
        // A button may be tapped after its tower has left play (the tower
        // takes it off the GUI only when it is destroyed): its callbacks
        // reach the tower through a weak handle.
        GVWeak<GVTowerMercenaries> self = this;
        // unit and price are captured by value because the callback can run long after this pass
        // of the loop. The arguments the button hands over are ignored in favour of them.
        RecruitButton* button = RecruitButton::create(
            [self] {
                if (GVTowerMercenaries* tower = self.get()) tower->cancelRecruitConfirm();
            },
            [self, unit, price](std::string, int) {
                if (GVTowerMercenaries* tower = self.get()) tower->buyMercenary(unit, price);
            },
            this, offer);
        if (button == nullptr) continue;
        // The tower's own reference. Without it the slot would dangle once the GUI layer dropped
        // the button, and inGui would read a freed object.
        button->retain();
        *slots[i] = button;
        // With no stage or no "gui" layer the button is kept but has no parent. The getters then
        // report null, so a later tap builds the buttons again.
        if (engine::Node* gui = scene ? scene->getStageLayer("gui") : nullptr) gui->addChild(button);
    }
}


GVTowerMercenaries::~GVTowerMercenaries() {
    dropButton(recruitButtonA);
    dropButton(recruitButtonB);
}

RecruitButton* GVTowerMercenaries::getRecruitButtonA() const { return inGui(recruitButtonA); }

RecruitButton* GVTowerMercenaries::getRecruitButtonB() const { return inGui(recruitButtonB); }

// The callback does not say which button asked, so both are reset.
void GVTowerMercenaries::cancelRecruitConfirm() {
    if (RecruitButton* button = getRecruitButtonA()) button->reset();
    if (RecruitButton* button = getRecruitButtonB()) button->reset();
}

void GVTowerMercenaries::buyMercenary(std::string unit, int price) {
    if (spawnerControl == nullptr) return;
    // manualTrigger takes no arguments, so the unit must be set before it is called.
    spawnerControl->setUnitKey(unit);
    if (!spawner->manualTrigger()) {
        showLimitMessage();
        return;
    }
    getEventDispatcher()->dispatchCustomEvent("buy_mercenary", nullptr);
    if (GVStage* scene = GVStage::current()) scene->addGold(-price, false);
}

void GVTowerMercenaries::showLimitMessage() {
    // Keeps one message at a time: repeated refusals replace the label instead of stacking copies.
    if (limitLabel && limitLabel->getParent()) limitLabel->removeFromParentAndCleanup(true);
    limitLabel =
        GVUtils::createLabel(GVUtils::localize("MERCENARIES_TOWER_LIMIT_UNITS"),
                             GVUtils::getFontPath("Freeroad Regular.ttf"), 18,
                             engine::Color3B(255, 255, 0), engine::Size::ZERO, 0, 0, 0.5f, 0.5f);
    if (limitLabel == nullptr) return;
    addChild(limitLabel);
    limitLabel->setAlignment(static_cast<engine::TextHAlignment>(0),
                             static_cast<engine::TextVAlignment>(1));
    limitLabel->setPosition(20.0f, 105.0f);
    // Starts invisible so the text does not show at full strength before the fade-in begins.
    limitLabel->setOpacity(0);
    // Runs for 1.0 + 0.5 + 1.0 = 2.5 seconds and leaves the faded label attached to the tower; the
    // next refusal removes it.
    limitLabel->runAction(engine::Sequence::create(engine::FadeIn::create(1.0f),
                                                   engine::DelayTime::create(0.5f),
                                                   engine::FadeOut::create(1.0f), nullptr));
}

// closeMenus governs the in-game menus alone; the tower menu is closed either way.
void GVTowerMercenaries::showRecruitButtons(bool closeMenus) {
    GVStage* scene = GVStage::current();
    if (closeMenus && scene) scene->closeInGameMenus();
    if (RecruitButton* button = getRecruitButtonA()) button->animateIn();
    if (RecruitButton* button = getRecruitButtonB()) button->animateIn();
    if (scene) scene->closeTowerMenu();
}

void GVTowerMercenaries::hideRecruitButtons() {
    if (RecruitButton* button = getRecruitButtonA()) button->animateOut();
    if (RecruitButton* button = getRecruitButtonB()) button->animateOut();
}

void GVTowerMercenaries::deselect() {
    GVTower::deselect();
    // The offers belong to the selected bar: they leave with the selection.
    hideRecruitButtons();
}

void GVTowerMercenaries::showSpawnerRanges() {
    if (spawner == nullptr) return;
    const ValueMap stats = spawner->getStatsInfo();
    const int range = get(stats, "range").asInt();
    const int rangeMin = get(stats, "range_min").asInt();
    GVStage* scene = GVStage::current();
    if (scene) scene->drawRangeCircles(range, rangeMin, getRangeCenter());
}

// Handles the end of a touch without the base version, so there is no relocation or ability here.
// The checks run left to right: the modifiers are asked only about a touch that hit a tower which
// can be selected and touched.
void GVTowerMercenaries::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    holdTime = 0.0f;
    holding = false;
    // A tap on the tower is not also a tap on the map below (see GVTower).
    if (!canBeSelected || !hitTest(touch, event, true, true, 0, false) || !canBeTouched() ||
        !modifiersAllowSelection() || !actionsEnabled) {
        return;
    }
    GVStage* scene = GVStage::current();
    GVGameplayActions::getInstance()->cancelAction(true);
    if (scene) {
        scene->hideRangeCircles();
        scene->closeTowerMenu();
        scene->setSelectedObject(nullptr);
    }
    // Clearing the selection deselects whatever the HUD showed, this tower
    // too.
    deselect();
    if (getName() != "holder") {
        if (!isSelected()) {
            // One button still in the GUI is enough to skip the rebuild. Creation must come before
            // showRecruitButtons, which animates only what it finds.
            if (!getRecruitButtonA() && !getRecruitButtonB()) createRecruitButtons();
            const bool tutorial =
                scene && scene->isTutorial() && GameTutorial::getInstance()->isActive();
            // During an active level tutorial the tower is still selected and shows its ranges,
            // but the offers stay hidden.
            if (!tutorial) showRecruitButtons(true);
            if (scene) scene->setSelectedObject(this);
            select();
            showSpawnerRanges();
        } else if (isBuildPhase()) {
            return;
        }
    }
    showRallyCircle();
}

void GVTowerMercenaries::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    const bool onTower = hitTest(touch, event, false, false, 0, false);
    if (!onTower && !relocating) holding = false;
}
