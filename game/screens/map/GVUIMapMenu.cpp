/*
 * Gives the map's menus their shared life cycle and animations. A menu whose flag is set before
 * `init` registers itself with the running scene, and its destructor takes that registration back.
 * The slides and fades each stop what a node is doing, read its present position and queue a delay
 * followed by the motion, so the position at the call decides where it ends. Covers and panels are
 * built here as children, the cover at z 0 beneath the panel at z 1; closing and removal are left
 * to the subclass.
 */
#include "game/screens/map/GVUIMapMenu.h"

#include <typeinfo>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVScene.h"
#include "game/uikit/GVFadeActions.h"

namespace {

// The type name as the run-time type information reports it, without the
// length prefix of a mangled plain class name ("11MenuEndGame").
std::string typeName(const std::type_info& type) {
    // The prefix goes only when its number equals the length of the rest: "11MenuEndGame" has 13
    // characters, two of them digits, and 13 - 2 = 11, so "MenuEndGame" remains. A name without
    // leading digits is returned whole.
    std::string name = type.name();
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits > 0 && digits < name.size() &&
        std::stoul(name.substr(0, digits)) == name.size() - digits) {
        name.erase(0, digits);
    }
    return name;
}

engine::FiniteTimeAction* delayed(float delay, engine::FiniteTimeAction* action) {
    return engine::Sequence::create(engine::DelayTime::create(delay), action);
}

}  // namespace

GVUIMapMenu* GVUIMapMenu::create() { return engine::initAndAutorelease(new GVUIMapMenu()); }

// The shared pointer owns a small cell holding this menu's address, not the menu, so a handle
// cannot keep the menu alive. The cell is released with the members, after the destructor bodies
// have run.
GVUIMapMenu::GVUIMapMenu() : self_(std::make_shared<GVUIMapMenu* const>(this)) {}

GVUIMapMenu::~GVUIMapMenu() {
    if (!registersAsCurrentMenu) return;
    // Only the running scene is looked at: a scene left behind may already
    // be gone.
    GVScene* scene = GVScene::getRunning();
    // Another menu may have registered since, and its entry must survive this one's destruction.
    if (scene != nullptr && scene->getCurrentMenu() == this) scene->setCurrentMenu(nullptr);
}

std::string GVUIMapMenu::getDescription() const { return typeName(typeid(*this)); }

std::string GVUIMapMenu::getFocusName() const { return getDescription(); }

bool GVUIMapMenu::init() {
    if (!engine::Sprite::init()) return false;
    if (registersAsCurrentMenu) {
        if (GVScene* scene = GVScene::getRunning()) scene->setCurrentMenu(this);
    }
    return true;
}

void GVUIMapMenu::onCoverTouch(engine::Touch* /*touch*/) {}

void GVUIMapMenu::hide() {}

// Call it while the node stands at its resting place, as that place is read as the end of the
// slide. The node jumps 100 up at once, before the delay, and so waits out `inDelay` away from its
// place.
void GVUIMapMenu::slideInFromTop(engine::Node* node) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->setPosition(p + engine::Vec2(0, 100));
    node->runAction(delayed(inDelay, engine::MoveTo::create(inDuration, p)));
}

// The node is left 100 above its old place. Put it back before reusing it, or a later
// `slideInFromTop` would take the raised place as its end.
void GVUIMapMenu::slideOutToTop(engine::Node* node) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->runAction(delayed(outDelay, engine::MoveTo::create(outDuration, p + engine::Vec2(0, 100))));
}

void GVUIMapMenu::slideInFromBottom(engine::Node* node) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->setPosition(p + engine::Vec2(0, -100));
    node->runAction(delayed(inDelay, engine::MoveTo::create(inDuration, p)));
}

void GVUIMapMenu::slideOutToBottom(engine::Node* node) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->runAction(
        delayed(outDelay, engine::MoveTo::create(outDuration, p + engine::Vec2(0, -100))));
}

void GVUIMapMenu::fadeInFromBelow(engine::Node* node) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->setPosition(p + engine::Vec2(0, -50));
    node->setOpacity(0);
    node->runAction(delayed(fadeInDelay, engine::Spawn::create(engine::FadeTo::create(fadeInDuration, 255),
                                                               engine::MoveTo::create(fadeInDuration, p))));
}

void GVUIMapMenu::fadeOutDownward(engine::Node* node) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->runAction(delayed(
        fadeOutDelay, engine::Spawn::create(GVFadeOut::create(fadeOutDuration),
                                            engine::MoveTo::create(fadeOutDuration,
                                                                   p + engine::Vec2(0, -50)))));
}

// Both forms wait `inDelay`, but the fading one moves over `fadeInDuration`: by default it ends at
// 0.2 + 0.133 = 0.333 s, the plain one at 0.2 + 0.2 = 0.4 s.
void GVUIMapMenu::slideInFromLeft(engine::Node* node, bool fade) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->setPosition(p + engine::Vec2(-80, 0));
    if (fade) {
        node->setOpacity(0);
        node->runAction(delayed(inDelay, engine::Spawn::create(engine::FadeTo::create(fadeInDuration, 255),
                                                               engine::MoveTo::create(fadeInDuration, p))));
    } else {
        node->runAction(delayed(inDelay, engine::MoveTo::create(inDuration, p)));
    }
}

void GVUIMapMenu::slideOutToLeft(engine::Node* node) {
    node->stopAllActions();
    const engine::Vec2 p = node->getPosition();
    node->runAction(
        delayed(outDelay, engine::MoveTo::create(outDuration, p + engine::Vec2(-80, 0))));
}

void GVUIMapMenu::fadeInCover(engine::Node* cover, int opacity) {
    cover->stopAllActions();
    cover->setOpacity(0);
    // The cast to a byte below would wrap without this: 300 would become 44.
    const int clamped = opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity);
    // The offset is negative, so by default the cover starts at 0.2 - 0.1 = 0.1 s, ahead of the
    // panel's slide at 0.2 s.
    cover->runAction(delayed(inDelay + coverInOffset,
                             engine::FadeTo::create(inDuration, static_cast<uint8_t>(clamped))));
}

void GVUIMapMenu::fadeInCoverDefault(engine::Node* cover) {
    fadeInCover(cover, kDefaultCoverOpacity);
}

QMCoverLayer* GVUIMapMenu::addCentredCover() {
    QMCoverLayer* cover = QMCoverLayer::create(this);
    if (cover == nullptr) return nullptr;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = cover->getContentSize();
    // This is the place of the cover's lower left corner; a cover as large as the window lands on
    // (0, 0).
    cover->setPosition((window.width - size.width) / 2, (window.height - size.height) / 2);
    addChild(cover, 0);
    return cover;
}

engine::Sprite* GVUIMapMenu::addCentredPanel(const std::string& frame,
                                             const engine::Size& fallback) {
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(frame);
    if (panel == nullptr) {
        engine::log("%s: no panel image \"%s\"; an empty panel stands in", typeid(*this).name(),
                    frame.c_str());
        panel = engine::Sprite::create();
        panel->setContentSize(fallback);
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Without this a fade run on the panel would leave its children at full opacity.
    panel->setCascadeOpacityEnabled(true);
    panel->setPosition(window.width / 2, window.height / 2);
    addChild(panel, 1);
    return panel;
}

void GVUIMapMenu::fadeOutCover(engine::Node* cover) {
    cover->stopAllActions();
    cover->runAction(delayed(outDelay + coverOutOffset, engine::FadeOut::create(outDuration)));
}
