/*
 * Carries out what the tutorial's lessons ask of a running stage: it finds the points they
 * explain, switches cards, buttons, hero and camera, and draws the spotlight, circle, hand and
 * bubble. Calls go through scene_ to the HUD, the entities or the camera, and a missing part turns
 * a call into a no-op or a fallback value. Points reach the HUD's space through toHud, by way of
 * world space. The nodes shown are retained here, so they have to be let go through drop. The
 * sniper's calls do nothing until noteBuiltTower has recorded a tower.
 */
#include "game/gameplay/GVGameplayTutorialStage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/text/Label.h"
#include "engine/2d/Layer.h"
#include "engine/base/Director.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVGameHud.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVWaveFlag.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/core/PanZoomLayer.h"
#include "game/screens/QMCoverLayer.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/uikit/BubbleClearance.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/ShadowLayer.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVUnit.h"

using engine::Vec2;

namespace {

// Where the counters' panels carry their icons, from their left edge.
constexpr float kCounterIconX = 16.0f;

}  // namespace

GVGameplayTutorialStage::~GVGameplayTutorialStage() {
    GameTutorial* tutorial = GameTutorial::getInstance();
    // Another stage may have registered itself by now, so the tutorial's pointer is cleared only
    // if it still names this one.
    if (tutorial->getStage() == this) tutorial->setStage(nullptr);
    GameTutorialTowerSkill::getInstance()->forgetStage(this);
    for (engine::Node** node : {&circle_, &spotlight_, &cover_}) drop(*node);
    // drop takes a reference to an engine::Node pointer, which a member of a derived pointer type
    // cannot bind to. Hence the local copy, and the member set to null by hand.
    engine::Node* hand = pointingHand_;
    drop(hand);
    pointingHand_ = nullptr;
    engine::Node* tip = tooltip_;
    drop(tip);
    tooltip_ = nullptr;
}

// Ends the lessons while the scene lives on. The hand and bubble are only hidden and keep their
// nodes, where the destructor drops them too.
void GVGameplayTutorialStage::endLessons() {
    GameTutorial* tutorial = GameTutorial::getInstance();
    if (tutorial->getStage() == this && tutorial->isActive()) tutorial->reset();
    GameTutorialTowerSkill::getInstance()->forgetStage(this);
    for (engine::Node** node : {&circle_, &spotlight_, &cover_}) drop(*node);
    hidePointingHand();
    hideTooltip(false, nullptr);
}

// The reference held here keeps the node alive while it leaves its parent, so it is released
// second. Setting the pointer to null makes a repeated drop harmless.
void GVGameplayTutorialStage::drop(engine::Node*& node) {
    if (node == nullptr) return;
    node->removeFromParent();
    node->release();
    node = nullptr;
}

// ---- Where things are ----

engine::Node* GVGameplayTutorialStage::getSceneNode() { return scene_; }

// Null while the scene has no HUD layer.
engine::Node* GVGameplayTutorialStage::getHudNode() { return scene_->getLayerGUI(); }

// Goes through world space, so it works for a node anywhere in the scene, whatever the camera's
// pan and zoom. Without a node or a HUD the point comes back unconverted.
Vec2 GVGameplayTutorialStage::toHud(engine::Node* from, const Vec2& point) const {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (from == nullptr || hud == nullptr) return point;
    return hud->convertToNodeSpace(from->convertToWorldSpace(point));
}

Vec2 GVGameplayTutorialStage::mapToHud(const Vec2& mapPoint) const {
    return toHud(scene_->getLayerEntities(), mapPoint);
}

// Gives a map point, not a HUD point; it suits showCircle and scrollIntoView, and needs mapToHud
// before a bubble or hand can use it.
bool GVGameplayTutorialStage::getHeroPoint(Vec2& out) const {
    GVLayerEntities* entities = scene_->getLayerEntities();
    GVUnit* hero = entities ? entities->getHero() : nullptr;
    if (hero == nullptr) return false;
    out = hero->getPosition();
    return true;
}

Vec2 GVGameplayTutorialStage::getNextWaveButtonPoint() const {
    GVLayerGUI* hud = scene_->getLayerGUI();
    ButtonNextWave* button = hud ? hud->getNextWaveButton() : nullptr;
    // Without a parent there is no space to convert from. Callers get the zero point and no other
    // sign that the button is missing.
    if (button == nullptr || button->getParent() == nullptr) return Vec2::ZERO;
    // Where the button rests once slid in: the lessons ask for it before it
    // has come in, or while it is away between waves, and their bubble
    // and hand must point where it will be, not below the window.
    return toHud(button->getParent(), button->getShownPosition());
}

// The label is named by a pointer to its getter, so the gold, lives and oil counters share one way
// of finding their panel. A missing HUD, counter, label or panel leads to the fallback.
Vec2 GVGameplayTutorialStage::counterPoint(engine::Label* (GVGameHud::*label)() const,
                                           const Vec2& fallback) const {
    GVLayerGUI* hud = scene_->getLayerGUI();
    GVGameHud* counters = hud ? hud->getGameHud() : nullptr;
    engine::Label* text = counters ? (counters->*label)() : nullptr;
    engine::Node* panel = text != nullptr ? text->getParent() : nullptr;
    if (panel == nullptr) return fallback;
    // The icon is drawn at the left end of the counter's panel, halfway up;
    // the label beside it starts 17 points further right and lower.
    return toHud(panel, Vec2(kCounterIconX, panel->getContentSize().height / 2));
}

bool GVGameplayTutorialStage::getWaveFlagPoint(Vec2& out) const {
    GVLayerIngameGUI* gui = scene_->getLayerIngameGUI();
    if (gui == nullptr) return false;
    // The first flag that can be seen wins, in path order. The hidden placeholders of paths
    // without an entrance are passed over by the visibility test.
    for (GVWaveFlag* flag : gui->getWaveFlags()) {
        if (flag == nullptr || !flag->isVisible() || flag->getParent() == nullptr) continue;
        out = toHud(flag->getParent(), flag->getPosition());
        return true;
    }
    return false;
}

// Without a HUD the points stand where the counters usually do.
Vec2 GVGameplayTutorialStage::getJunkIconPoint() const {
    return counterPoint(&GVGameHud::getGoldLabel, Vec2(100, 560));
}

Vec2 GVGameplayTutorialStage::getLivesIconPoint() const {
    return counterPoint(&GVGameHud::getLivesLabel, Vec2(40, 560));
}

bool GVGameplayTutorialStage::isNotchedScreen() const { return GVUtils::isNotchedScreen(); }

bool GVGameplayTutorialStage::isGameControllerConnected() const {
    return GVFocusController::getInstance()->isGameControllerConnected();
}

// ---- The card hand ----

GVPowerCard* GVGameplayTutorialStage::card(const std::string& cardId) const {
    // Null without a HUD, without a hand or when the hand lacks the card. The setters below then
    // do nothing, so a lesson may name a card the player does not hold.
    GVLayerGUI* hud = scene_->getLayerGUI();
    GVPowerController* hand = hud ? hud->getPowerController() : nullptr;
    return hand ? hand->findCard(cardId) : nullptr;
}

std::vector<std::string> GVGameplayTutorialStage::getCardIds() const {
    std::vector<std::string> ids;
    GVLayerGUI* hud = scene_->getLayerGUI();
    GVPowerController* hand = hud ? hud->getPowerController() : nullptr;
    if (hand == nullptr) return ids;
    for (GVPowerCard* c : hand->getCards()) ids.push_back(c->getPowerId());
    return ids;
}

void GVGameplayTutorialStage::setCardUsable(const std::string& cardId, bool usable) {
    if (GVPowerCard* c = card(cardId)) c->setUsable(usable);
}

void GVGameplayTutorialStage::setCardShown(const std::string& cardId, bool shown) {
    if (GVPowerCard* c = card(cardId)) c->setVisible(shown);
}

void GVGameplayTutorialStage::setCardHomeSlot(const std::string& cardId, int slot) {
    if (GVPowerCard* c = card(cardId)) c->moveToTutorialSlot(true, slot);
}

void GVGameplayTutorialStage::deselectCard(const std::string& cardId) {
    if (GVPowerCard* c = card(cardId)) c->deselectPower();
}

bool GVGameplayTutorialStage::getCardHomePoint(const std::string& cardId, Vec2& out) const {
    GVPowerCard* c = card(cardId);
    if (c == nullptr || c->getParent() == nullptr) return false;
    // Uses the card's resting place, not its current one, so the point holds while the card is
    // being dragged or is still moving.
    out = toHud(c->getParent(), c->getHomePosition());
    return true;
}

void GVGameplayTutorialStage::makeDragCopy(const std::string& cardId, bool visible) {
    // A second card, in the HUD over the hand, that the lesson's drag
    // moves with the finger; the card removes it once it is played.
    GVPowerCard* c = card(cardId);
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (c == nullptr || hud == nullptr || c->getParent() == nullptr) return;
    // An earlier copy goes first, so a repeated call does not leave two copies lying over the
    // hand.
    if (GVPowerCard* old = c->getHintCopy()) old->removeFromParentAndCleanup(true);
    // The copy becomes a child of the HUD, not of the hand, so the card's place has to be
    // converted.
    const Vec2 at = toHud(c->getParent(), c->getPosition());
    GVPowerCard* copy = GVPowerCard::create(cardId, at, false, 0, -1, engine::ValueMap{});
    if (copy == nullptr) return;
    // The copy only shows a movement: it can be neither played nor focused.
    copy->setUsable(false);
    copy->setFocusEnabled(false);
    // The hand's scale no longer reaches the copy and is multiplied in: a card at 0.8 in a hand at
    // 0.5 gives a copy at 0.4.
    copy->setScale(c->getScale() * c->getParent()->getScale());
    copy->setCascadeOpacityEnabled(true);
    // Starts fully transparent even when visible is true; showing it takes a later fade.
    copy->setOpacity(0);
    copy->setVisible(visible);
    hud->addChild(copy, 0);
    // The card remembers its copy, which is how the next call finds the old one to remove.
    c->setHintCopy(copy);
}

void GVGameplayTutorialStage::setHeroCardPaused(bool paused) {
    GVLayerGUI* hud = scene_->getLayerGUI();
    GVPowerController* hand = hud ? hud->getPowerController() : nullptr;
    GVPowerCard* hero = hand ? hand->getHeroCard() : nullptr;
    if (hero == nullptr) return;
    // Works on the card and its children together, so no part of it goes on moving by itself.
    if (paused) {
        GVUtils::pauseRecursive(hero);
    } else {
        GVUtils::resumeRecursive(hero);
    }
}

bool GVGameplayTutorialStage::isBuildPhase() const {
    GVLayerGUI* hud = scene_->getLayerGUI();
    GVPowerController* hand = hud ? hud->getPowerController() : nullptr;
    return hand != nullptr && hand->isBuildPhase();
}

// ---- Play and input ----

void GVGameplayTutorialStage::holdPlay(bool pauseCards) {
    scene_->pauseGame(true, false);
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (hud != nullptr && !pauseCards) hud->resumePowers();
}

void GVGameplayTutorialStage::resumePlay() { scene_->resumeGame(true); }

void GVGameplayTutorialStage::resumeIngameGui() {
    // Wakes the in-game menus and flags alone, so they can be used while the rest of play is still
    // held.
    if (GVLayerIngameGUI* gui = scene_->getLayerIngameGUI()) GVUtils::resumeRecursive(gui);
}

void GVGameplayTutorialStage::closeInGameMenus() { scene_->closeInGameMenus(); }

void GVGameplayTutorialStage::setGuiState(const std::string& state) { scene_->cSetGuiState(state); }

void GVGameplayTutorialStage::setHeroSelectable(bool selectable) {
    GVLayerEntities* entities = scene_->getLayerEntities();
    if (GVUnit* hero = entities ? entities->getHero() : nullptr) {
        hero->setCanBeSelectedRecursive(selectable);
    }
}

void GVGameplayTutorialStage::resumeHero() {
    GVLayerEntities* entities = scene_->getLayerEntities();
    if (GVUnit* hero = entities ? entities->getHero() : nullptr) GVUtils::resumeRecursive(hero);
}

void GVGameplayTutorialStage::focusHero() {
    GVLayerEntities* entities = scene_->getLayerEntities();
    // The cast asks whether the hero can take the focus at all. A null hero stays null through it,
    // so one test covers both cases.
    if (auto* focus = dynamic_cast<GVFocus*>(entities ? entities->getHero() : nullptr)) focus->focus();
}

// Changes only whether the button reacts to touch; setNextWaveEnabled below changes its enabled
// state, and a lesson can set the two apart.
void GVGameplayTutorialStage::setNextWaveTouchEnabled(bool enabled) {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (ButtonNextWave* button = hud ? hud->getNextWaveButton() : nullptr) {
        button->setTouchEnabled(enabled);
    }
}

void GVGameplayTutorialStage::setNextWaveEnabled(bool enabled) {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (ButtonNextWave* button = hud ? hud->getNextWaveButton() : nullptr) button->setEnabled(enabled);
}

void GVGameplayTutorialStage::showNextWaveButton() {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (hud == nullptr) return;
    // Enabled through the HUD before it is shown, so the button does not come in locked.
    hud->setNextWaveButtonEnabled(true);
    if (ButtonNextWave* button = hud->getNextWaveButton()) button->show();
}

void GVGameplayTutorialStage::focusNextWaveButton() {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (auto* focus = dynamic_cast<GVFocus*>(hud ? hud->getNextWaveButton() : nullptr)) {
        focus->focus();
    }
}

// The old cover goes even if no new one can be made, so cover_ never points at a stale node.
void GVGameplayTutorialStage::addCover() {
    drop(cover_);
    GVLayerGUI* hud = scene_->getLayerGUI();
    QMCoverLayerTutorial* cover = QMCoverLayerTutorial::create();
    if (hud == nullptr || cover == nullptr) return;
    // The reference of this class itself, balanced by drop; the HUD's own hold on its child is
    // separate.
    cover->retain();
    hud->addChild(cover, 1);
    cover_ = cover;
}

void GVGameplayTutorialStage::removeCover() { drop(cover_); }

// ---- Camera ----

void GVGameplayTutorialStage::zoomOut(bool stopRunning) {
    PanZoomLayer* camera = scene_->getPanZoomLayer();
    if (camera == nullptr) return;
    // A lesson's zoom-out also keeps the player's fingers off the camera
    // until the lesson lets it move again.
    if (stopRunning) stopPanZoom();
    // The return above means that without a camera the player's control is not stopped either.
    scene_->zoomCameraTo(stopRunning, camera->getMinScale(), 0.5f);
}

void GVGameplayTutorialStage::stopPanZoom() { scene_->stopPanZoom(); }

void GVGameplayTutorialStage::resumePanZoom() { scene_->resumePanZoom(); }

void GVGameplayTutorialStage::moveCameraBy(const Vec2& offset, float duration) {
    scene_->panTo(offset.x, offset.y, duration);
}

void GVGameplayTutorialStage::scrollIntoView(const Vec2& mapPoint) {
    // Remembered before the checks, so the last point asked for is known even when nothing could
    // be scrolled.
    lastScroll_ = mapPoint;
    engine::Node* container = scene_->getWorldContainer();
    GVLayerEntities* entities = scene_->getLayerEntities();
    if (container == nullptr || entities == nullptr) return;
    const Vec2 p = entities->convertToWorldSpace(mapPoint);
    // A notched screen gets a wider margin, to keep the point clear of the notch.
    const float margin = GVUtils::isNotchedScreen() ? 185.0f : 150.0f;
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    // Gives the move that brings one coordinate back inside the margin, or 0 if it is there
    // already. With an extent of 1000 and a margin of 150, 100 gives +50, 900 gives -50 and 500
    // gives 0. Should the window be too narrow for both margins, the lower edge wins.
    const auto shift = [margin](float v, float extent) {
        if (v - margin <= 0) return margin - v;
        if (v + margin > extent) return extent - v - margin;
        return 0.0f;
    };
    const float dx = shift(p.x, size.width);
    const float dy = shift(p.y, size.height);
    // A point already well inside starts no pan, so the camera does not twitch.
    if (dx != 0 || dy != 0) scene_->panTo(dx, dy, 0.75f);
}

// ---- What the lessons show ----

void GVGameplayTutorialStage::showSpotlight(const Vec2& hudCentre, float lightSize) {
    // Dropped before anything can fail, so there is never more than one spotlight and a failed
    // call leaves none.
    drop(spotlight_);
    engine::Node* container = scene_->getWorldContainer();
    ShadowLayer* light = ShadowLayer::create(hudCentre.x, hudCentre.y, lightSize, 0.6f, 0.89f);
    if (container == nullptr || light == nullptr) return;
    light->retain();
    light->setScale(2);
    container->addChild(light, 4);
    spotlight_ = light;
}

void GVGameplayTutorialStage::removeSpotlight() { drop(spotlight_); }

void GVGameplayTutorialStage::showCircle(const Vec2& mapPoint, float fade, bool green) {
    drop(circle_);
    GVGameObject* circle = GVGameObject::create();
    if (circle == nullptr) return;
    circle->loadAnimationsFromData(green ? "tutorial_circle_green_animations.plist"
                                         : "tutorial_circle_animations.plist");
    circle->setPosition(mapPoint);
    // With a fade of 0 the circle is left opaque from the start; otherwise it begins transparent
    // for the fade to bring in.
    if (fade > 0) circle->setOpacity(0);
    // The endless "run" animation starts only once the fade is over. It is started from a callback
    // because an endless action cannot be a step in a sequence, which needs a finite length.
    circle->runAction(engine::Sequence::create(
        GVFadeIn::create(fade), engine::CallFunc::create([circle] {
            auto* run = dynamic_cast<engine::ActionInterval*>(circle->createAnimateAction("run"));
            if (run != nullptr) circle->runAction(engine::RepeatForever::create(run));
        }),
        nullptr));
    circle->retain();
    // Added as a decal of the scene, which is why the circle's position is a map point and moves
    // with the camera.
    scene_->addDecal(circle);
    circle_ = circle;
}

void GVGameplayTutorialStage::removeCircle() { drop(circle_); }

void GVGameplayTutorialStage::showPointingHand(const Vec2& hudPoint, bool flipped) {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (hud == nullptr) return;
    // The hand is made once and then reused; the calls below put it back to a known state,
    // whatever an earlier lesson left.
    if (pointingHand_ == nullptr) {
        pointingHand_ = GVGameObject::create();
        if (pointingHand_ == nullptr) return;
        pointingHand_->retain();
        pointingHand_->initExoSkeleton("tutorial_hand");
        hud->addChild(pointingHand_, 1);
    }
    // Without this, the endless pointing of the last call would go on beneath the new one, and an
    // unfinished fade would fight the new fade.
    pointingHand_->stopAllActions();
    pointingHand_->setPosition(hudPoint);
    pointingHand_->setScaleX(flipped ? -1.0f : 1.0f);
    pointingHand_->setVisible(true);
    pointingHand_->setOpacity(0);
    if (engine::Action* point = pointingHand_->createAnimateAction("point")) {
        // Only an interval action has a length that can be repeated, so any other kind is passed
        // over and the hand just stands there.
        if (auto* interval = dynamic_cast<engine::ActionInterval*>(point)) {
            pointingHand_->runAction(engine::RepeatForever::create(interval));
        }
    }
    pointingHand_->runAction(GVFadeIn::create(0.5f));
}

void GVGameplayTutorialStage::hidePointingHand() {
    if (pointingHand_ == nullptr) return;
    // Stops the endless pointing too, which would otherwise keep running unseen.
    pointingHand_->stopAllActions();
    pointingHand_->setVisible(false);
}

void GVGameplayTutorialStage::fadePointingHand(bool shown, float duration) {
    // A hidden hand is not faded in by this; only showPointingHand brings it back.
    if (pointingHand_ == nullptr || !pointingHand_->isVisible()) return;
    if (shown) {
        pointingHand_->runAction(GVFadeIn::create(duration));
    } else {
        pointingHand_->runAction(GVFadeOut::create(duration));
    }
}

void GVGameplayTutorialStage::showTooltip(const std::string& key, float width, const Vec2& boxPoint,
                                          const Vec2& arrowPoint, const Vec2& anchor) {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (hud == nullptr) return;
    // Works on a copy of the shared tooltip settings, so putting this lesson's text in does not
    // alter them for the next bubble.
    engine::ValueMap style = engine::mapOf(engine::valueAt(
        GameSettings::getInstance()->tooltipSettings, "tooltip_tutorial"));
    engine::ValueMap mainText = engine::mapOf(engine::valueAt(style, "main_text"));
    mainText["text"] = key;
    style["main_text"] = mainText;
    // Each call builds a new bubble. tooltip_ is overwritten straight after the drop, so the
    // released node is not used again.
    engine::Node* old = tooltip_;
    drop(old);
    // Only the width is given, with 0 for the height.
    tooltip_ = GVUITooltip::create("tutorial_power_tooltip", engine::Size(width, 0), style, 4,
                                   nullptr, false, boxPoint, 25, 25, anchor, 0, arrowPoint, 10);
    if (tooltip_ == nullptr) return;
    tooltip_->retain();
    tooltip_->setHideOnOutsideTouch(false);
    tooltip_->setName(key);
    hud->addChild(tooltip_, 1);
    // Done once the bubble is in the HUD and before it is shown, so the player does not see it
    // jump to its final place.
    keepBubbleClear(arrowPoint);
    tooltip_->show(true);
}

engine::Rect GVGameplayTutorialStage::getBubbleRect() const { return bubble_clearance::boxOf(tooltip_); }

// Gives the smallest HUD rectangle around the visible counter panels, or an empty one if there are
// none. Lower left and upper right corners are converted separately, so a scaled panel comes out
// at its size on the HUD.
engine::Rect GVGameplayTutorialStage::getCountersRect() const {
    GVLayerGUI* hud = scene_->getLayerGUI();
    GVGameHud* counters = hud ? hud->getGameHud() : nullptr;
    engine::Rect all = engine::Rect::ZERO;
    if (counters == nullptr) return all;
    for (engine::Node* panel : {static_cast<engine::Node*>(counters->getLivesContainer()),
                                static_cast<engine::Node*>(counters->getResourcesContainer()),
                                static_cast<engine::Node*>(counters->getWaveContainer())}) {
        if (panel == nullptr || !panel->isVisible() || panel->getParent() == nullptr) continue;
        const engine::Rect b = panel->getBoundingBox();
        const Vec2 low = toHud(panel->getParent(), Vec2(b.getMinX(), b.getMinY()));
        const Vec2 high = toHud(panel->getParent(), Vec2(b.getMaxX(), b.getMaxY()));
        // The first panel replaces the empty rectangle instead of being joined to it, as the join
        // would stretch the area to the HUD's origin. After that, panels spanning x 20 to 120 and
        // 10 to 90 give 10 to 120.
        if (all.size.width <= 0) {
            all = engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
            continue;
        }
        const float x0 = std::min(all.getMinX(), low.x), y0 = std::min(all.getMinY(), low.y);
        const float x1 = std::max(all.getMaxX(), high.x), y1 = std::max(all.getMaxY(), high.y);
        all = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return all;
}

// A lesson's bubble lies inside the window and off the stage's counters, its
// target's circle and the towers built, its arrow on the point it explains.
// At their own points the gold and lives bubbles hung from the middle of the
// counters they explain, over them and the wave counter below, and 9 points
// past the window's left edge; the tactic's bubble stood over the first
// tower.
void GVGameplayTutorialStage::keepBubbleClear(const Vec2& arrowPoint) {
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (tooltip_ == nullptr || hud == nullptr) return;
    std::vector<engine::Rect> keep{getCountersRect(), bubble_clearance::boundsIn(circle_, hud)};
    if (GVLayerEntities* entities = scene_->getLayerEntities()) {
        for (GVTower* tower : entities->getTowers()) {
            // Entities named "holder" are in the same list as the towers but do not keep the
            // bubble away.
            if (tower->getName() != "holder") keep.push_back(bubble_clearance::boundsIn(tower, hud));
        }
    }
    bubble_clearance::keepClear(tooltip_, arrowPoint, std::move(keep));
}

// "then" runs only for an animated call. If no bubble is showing it runs at once, so a lesson
// waiting for the hide still goes on; a call without animation drops it.
void GVGameplayTutorialStage::hideTooltip(bool animated, const std::function<void()>& then) {
    if (tooltip_ == nullptr || !tooltip_->isVisible()) {
        if (animated && then) then();
        return;
    }
    tooltip_->hide(animated, animated ? then : nullptr);
}

void GVGameplayTutorialStage::reshowTooltip() {
    // Brings back the bubble that hideTooltip left in the HUD, at its old place; it is not moved
    // clear of towers built since.
    if (tooltip_ != nullptr) tooltip_->show(true);
}

// ---- The tower of the ability lesson ----

GVTower* GVGameplayTutorialStage::getSniper() const { return sniper_.get(); }

// The cast from void* checks nothing, so the caller must pass a GVTower pointer. The first
// "sniper" is kept and later ones are ignored for as long as it is held.
void GVGameplayTutorialStage::noteBuiltTower(void* built) {
    auto* tower = static_cast<GVTower*>(built);
    if (tower == nullptr || sniper_.get() != nullptr || tower->getName() != "sniper") return;
    sniper_ = tower;
}

// Gives a map point without the drawing offset, unlike getTowerPoint, which converts its tower's
// point to the HUD.
bool GVGameplayTutorialStage::getSniperPoint(Vec2& out) const {
    GVTower* tower = sniper_.get();
    if (tower == nullptr) return false;
    out = tower->getPosition() - tower->getPositionOffset();
    return true;
}

// First half of the ability lesson: the arrow is woken and shown even while play is held, but the
// tower cannot be chosen until readySniperAbility is called.
void GVGameplayTutorialStage::prepareSniperAbility() {
    GVTower* tower = sniper_.get();
    if (tower == nullptr) return;
    if (GVGameObject* indicator = tower->getAbilityArrow()) {
        GVUtils::resumeRecursive(indicator);
        indicator->setVisible(true);
    }
    tower->setCanBeSelected(false);
}

void GVGameplayTutorialStage::readySniperAbility() {
    GVTower* tower = sniper_.get();
    if (tower == nullptr) return;
    // Clears the cooldown so the ability can be used at once, then lifts the lock set by
    // prepareSniperAbility. The focus comes last, when the tower can be selected again.
    tower->setAbilityCooldown(0);
    tower->setCanBeSelected(true);
    if (auto* focus = dynamic_cast<GVFocus*>(tower)) focus->focus();
}
