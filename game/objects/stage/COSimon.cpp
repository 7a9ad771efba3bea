/*
 * Plays a memory game in which pads light up in a random order and must be touched in that order.
 * The controller makes the pads from its record and holds the order, the progress and two flags; a
 * pad passes its touches on and plays the lights. A touch outside the player's turn shows the
 * order, which then opens the turn; touches during the show are dropped. Later touches are checked
 * against the next entry: a wrong one starts over with a new order of the starting length, and the
 * last right one makes the order one longer.
 */
#include "game/objects/stage/COSimon.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kPads = 4;
constexpr float kLeadIn = 4.0f / 3.0f;
constexpr float kStepTime = 2.0f / 3.0f;

void playSound(const std::string& name) {
    if (name.empty()) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

engine::Sprite* overlay(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        engine::log("Memory pad: no sprite frame \"%s\"", frame.c_str());
        // An empty sprite stands in for a missing frame, so that the flashes can use the overlay
        // without a null test.
        sprite = engine::Sprite::create();
    }
    sprite->setVisible(false);
    // Anchored at the lower left, so that at position zero it covers the pad from its corner.
    sprite->setAnchorPoint(Vec2(0, 0));
    return sprite;
}

}  // namespace

// --- COSimonController -------------------------------------------------------

COSimonController* COSimonController::create(ValueMap record, const Vec2& position,
                                             GVTarget* target, GVGameObject* source) {
    return createInstance<COSimonController>(record, position, target, source);
}

COSimonController::~COSimonController() = default;

bool COSimonController::init(ValueMap record, Vec2 position, GVTarget* target,
                             GVGameObject* source) {
    if (!GVCommonObject::init(record, position, target, source)) return false;
    if (const Value& list = valueAt(data, "simon_objects"); list.getType() == Value::Type::VECTOR) {
        const Vec2 anchor = getAnchorWorldPosition();
        for (const Value& entry : list.asValueVector()) {
            if (entry.getType() != Value::Type::MAP) continue;
            const ValueMap& item = entry.asValueMap();
            const Value& offset = valueAt(item, "position");
            const Value& object = valueAt(item, "object");
            if (offset.getType() != Value::Type::MAP || object.getType() != Value::Type::MAP) {
                engine::log("Memory game: a pad entry lacks \"position\" or \"object\"; skipped");
                continue;
            }
            const ValueMap& description = object.asValueMap();
            GVCommonObject* made = common_objects::placeInLayer(
                description, valueAt(description, "layer").asString(),
                anchor + GVUtils::vec2FromValueMap(offset.asValueMap()), nullptr, "Memory game");
            auto* pad = dynamic_cast<COSimonObjects*>(made);
            if (pad == nullptr) {
                engine::log("Memory game: a pad entry does not make a pad; skipped");
                // An object of another kind has already been made and placed by now, so it must be
                // taken off again.
                if (made) made->removeSelf();
                continue;
            }
            pad->setController(this);
            // The index is the pad's place in the list, not in the record, so skipped entries
            // leave no gap. The order stores these numbers.
            pad->setIndex(static_cast<int>(simonObjects.size()));
            simonObjects.push_back(pad);
        }
    }
    if (simonObjects.size() != kPads) {
        engine::log("Memory game: %zu pads made where the game needs %d", simonObjects.size(),
                    kPads);
    }
    setShowingSequence(false);
    setPlayerTurn(false);
    // The order is drawn last: drawNext needs the pads in place and generateSequence needs the
    // length.
    sequenceLength = startLevel();
    sequenceProgress = 0;
    generateSequence();
    return true;
}

int COSimonController::startLevel() const {
    // An order needs at least one pad: the player's first touch reads it.
    return std::max(1, valueAt(data, "sequence_start_level").asInt());
}

int COSimonController::drawNext() const {
    // Four pads give top = 3, one or none gives 0. The loop below redraws a repeat of the last
    // pad, and must not run with top = 0, where it could not end.
    const int top = std::max(1, std::min(kPads, static_cast<int>(simonObjects.size()))) - 1;
    int pick = GVUtils::randomInt(0, top);
    while (top > 0 && !sequence.empty() && pick == sequence.back()) {
        pick = GVUtils::randomInt(0, top);
    }
    return pick;
}

void COSimonController::generateSequence() {
    sequence.clear();
    for (int i = 0; i < sequenceLength; ++i) sequence.push_back(drawNext());
}

void COSimonController::extendSequence() {
    ++sequenceLength;
    // The earlier entries stay, so the player meets the known order with one new pad at its end.
    sequence.push_back(drawNext());
}

void COSimonController::playNamedSound(const char* key) const {
    playSound(valueAt(data, key).asString());
}

void COSimonController::showSequence() {
    // Both flags change before any step plays, so touches are ignored for the whole show. An order
    // of three takes 4/3 + 3 * 2/3 seconds, about 3.3.
    setShowingSequence(true);
    setPlayerTurn(false);
    playNamedSound("activate_sound");
    for (COSimonObjects* pad : simonObjects) pad->flashLight();
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(kLeadIn)};
    for (const int index : sequence) {
        if (index < 0 || static_cast<size_t>(index) >= simonObjects.size()) continue;
        COSimonObjects* pad = simonObjects[static_cast<size_t>(index)];
        // A pad's light lasts 0.8 seconds and a step 2/3, so the lights of neighbours in the order
        // overlap a little; they are different pads unless there is just one.
        steps.push_back(engine::CallFunc::create([pad] { pad->playSequenceStep(); }));
        steps.push_back(engine::DelayTime::create(kStepTime));
    }
    steps.push_back(engine::CallFunc::create([this] { onSequenceShown(); }));
    runAction(engine::Sequence::create(steps));
}

void COSimonController::onSequenceShown() {
    setShowingSequence(false);
    setPlayerTurn(true);
}

void COSimonController::checkTouch(COSimonObjects* pad) {
    if (sequenceProgress >= static_cast<int>(sequence.size())) return;
    if (pad->getIndex() != sequence[static_cast<size_t>(sequenceProgress)]) {
        onFail();
        return;
    }
    ++sequenceProgress;
    pad->playTouchSound();
    // onTouch reads this flag after the call: it stays true while the order is unfinished, and
    // onFail or onRoundWon clears it.
    setPlayerTurn(true);
    if (sequenceProgress < static_cast<int>(sequence.size())) return;
    const Value& event = valueAt(data, "achievement_event");
    // Checked before onRoundWon, which lengthens the order: the level is compared with the length
    // just played.
    if (static_cast<int>(sequence.size()) == valueAt(data, "achievement_level").asInt() &&
        engine::isPresent(event)) {
        getEventDispatcher()->dispatchCustomEvent(event.asString(), nullptr);
    }
    onRoundWon();
}

void COSimonController::onFail() {
    for (COSimonObjects* pad : simonObjects) pad->flashFail();
    // The length is reset before generateSequence, which draws that many pads. With the turn
    // closed, the next touch shows the new order.
    sequenceLength = startLevel();
    sequenceProgress = 0;
    setPlayerTurn(false);
    playNamedSound("fail_sound");
    generateSequence();
}

void COSimonController::onRoundWon() {
    for (COSimonObjects* pad : simonObjects) pad->flashWin();
    playNamedSound("win_sound");
    sequenceProgress = 0;
    setPlayerTurn(false);
    extendSequence();
}

// --- COSimonObjects ----------------------------------------------------------

COSimonObjects* COSimonObjects::create(ValueMap record, const Vec2& position, GVTarget* target,
                                       GVGameObject* source) {
    return createInstance<COSimonObjects>(record, position, target, source);
}

bool COSimonObjects::init(ValueMap record, Vec2 position, GVTarget* target,
                          GVGameObject* source) {
    if (!GVCOTouch::init(record, position, target, source)) return false;
    const std::string frame = valueAt(data, "sprite").asString();
    if (!frame.empty()) setSpriteFrame(frame);
    light = overlay(valueAt(data, "sprite_light").asString());
    fail = overlay(valueAt(data, "sprite_fail").asString());
    addChild(light, 1);
    addChild(fail, 1);
    touchSound = valueAt(data, "touch_sound").asString();
    // The flip of a sprite does not reach its children, so each overlay is flipped too.
    if (valueAt(data, "flip").asBool()) {
        setFlippedX(true);
        light->setFlippedX(true);
        fail->setFlippedX(true);
    }
    setScale(0.6f);
    return true;
}

COSimonController* COSimonObjects::getController() const {
    // The cast relies on setController, which takes a COSimonController, having stored the
    // pointer.
    return static_cast<COSimonController*>(controller.get());
}

void COSimonObjects::setController(COSimonController* value) {
    controller = value;
}

void COSimonObjects::onTouch() {
    COSimonController* controller = getController();
    if (controller == nullptr || controller->isShowingSequence()) return;
    if (!controller->isPlayerTurn()) {
        controller->showSequence();
        return;
    }
    controller->checkTouch(this);
    // After a miss or a won round the turn is closed, and a plain flash here would disturb the
    // fail or win lights just started.
    if (controller->isPlayerTurn()) flashLight();
}

void COSimonObjects::playTouchSound() const {
    playSound(touchSound);
}

void COSimonObjects::playSequenceStep() {
    playTouchSound();
    flashLight();
}

void COSimonObjects::flashLight() {
    // The light may still be fading from an earlier flash; stopped, it cannot interfere with the
    // new one.
    light->stopAllActions();
    light->setVisible(true);
    light->setOpacity(255);
    light->runAction(engine::Sequence::create(GVFadeIn::create(1.0f / 6.0f),
                                              engine::DelayTime::create(1.0f / 3.0f),
                                              GVFadeOut::create(0.3f), nullptr));
}

void COSimonObjects::flashFail() {
    light->stopAllActions();
    // The light is hidden so that it does not show together with the fail overlay.
    light->setVisible(false);
    light->setOpacity(255);
    fail->stopAllActions();
    fail->setVisible(true);
    fail->setOpacity(0);
    fail->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), GVFadeIn::create(1.0f / 6.0f),
        engine::DelayTime::create(1.0f / 6.0f), GVFadeOut::create(7.0f / 30.0f), nullptr));
}

void COSimonObjects::flashWin() {
    light->stopAllActions();
    light->setVisible(true);
    light->setOpacity(0);
    // Five rounds of 0.2 seconds, one second of blinking.
    light->runAction(engine::Repeat::create(
        engine::Sequence::create(GVFadeIn::create(0.1f), GVFadeOut::create(0.1f), nullptr), 5));
}
