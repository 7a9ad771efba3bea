/*
 * Builds a card of the in-stage hand from its definition and carries it through selection, play
 * and cooldown. Game events lead to `refreshAvailability`, which asks `isAvailable` and switches
 * between the enabled and disabled looks; `enabledLook` remembers the last answer and `isPlayable`
 * relies on it together with `ready` and `allowed`. A play enters through `performActionAt`, where
 * the base class runs the sequence and `canCastAt` and `consume` supply this card's rules and
 * price. `startCooldown` then holds the card back, but its clock begins only once `isAvailable`
 * agrees, and `endCooldown` makes the card ready again. Stage phases and challenge modes act on
 * the same price, limit and cooldown fields.
 */
#include "game/powers/GVPowerCard.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Mat4.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/WidgetShading.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerController.h"
#include "game/save/GameSave.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVTower.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/NodeFocusOpacityParent.h"
#include "game/uikit/ShadowLayer.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;

namespace {

// The save's language index of Japanese, whose digits sit higher.
constexpr int kLanguageJapanese = 11;
// Objects with this key are counted as units on the map; other limited objects go through the
// hand's live count. `init`, `getLiveCount` and `performActionAt` all test for it and must agree,
// or a card would be counted in one place and looked up in another.
constexpr const char* kMeleeReinforcement = "power_reinforcement_melee";
constexpr const char* kHeroFrame = "heroPortrait_ingame_0001.png";
constexpr const char* kHeroSelectedFrame = "heroPortrait_ingame_0012.png";
// The text of a refusal for the price stands a little above the red mark,
// long enough to be read, then rises as it fades.
constexpr float kRefusalTextLift = 40.0f;
constexpr float kRefusalTextHold = 0.8f;
constexpr float kRefusalTextFade = 0.6f;
constexpr int kRefusalTextZ = 20;

// A key that is present but holds a NONE value counts as absent too.
bool has(const ValueMap& map, const char* key) {
    return valueAt(map, key).getType() != Value::Type::NONE;
}

engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite != nullptr) sprite->setSpriteFrame(frame);
    return sprite;
}

// A highlight stays fully opaque while the card around it fades.
engine::Sprite* unfadedFrameSprite(const std::string& frame) {
    NodeFocusOpacityParent* sprite = NodeFocusOpacityParent::create();
    if (sprite == nullptr) return nullptr;
    sprite->setSpriteFrame(frame);
    // Both the flag and the full opacity are needed: the flag cuts the tie to the card's fading,
    // the opacity sets the level the frame then keeps.
    sprite->followParentOpacity = false;
    sprite->setOpacity(255);
    return sprite;
}

// The frame drawn in one solid colour, keeping its shape: the highlight
// silhouettes and the flash.
void paintSolid(engine::Sprite* sprite, float r, float g, float b) {
    engine::backend::ProgramState* state = GVUtils::createProgramStateFromFile("shaders/colorSolid.frag");
    // Without a program state the sprite simply keeps its normal drawing.
    if (state == nullptr) return;
    const float colour[3] = {r, g, b};
    state->setUniform(state->getUniformLocation("u_colorSolid"), colour, sizeof colour);
    sprite->setProgramState(state);
    // Gives up the reference from the creation; the sprite holds the state from here on.
    state->release();
}

// Types 0 to 3: units, squads, objects and projectiles. The hero's ultimate (4) is not among them,
// although `consume` does announce it as a tactic play.
bool isTacticType(int type) { return type >= 0 && type <= 3; }

// The comparison is exact. With no stage the callers pass an empty mode, which matches none of
// their names, and that is what lets them use the stage inside a matching branch without testing
// it again.
bool inModes(const std::string& mode, std::initializer_list<const char*> modes) {
    for (const char* name : modes) {
        if (mode == name) return true;
    }
    return false;
}

}  // namespace

GVPowerCard* GVPowerCard::create(const std::string& cardId, const Vec2& position, bool firstHand,
                                 int level, int quantity, const ValueMap& dragSettings) {
    return engine::initAndAutorelease(new GVPowerCard(), [&](GVPowerCard* card) {
        return card->init(cardId, position, firstHand, level, quantity, dragSettings);
    });
}

GVPowerCard::~GVPowerCard() {
    // Never drawn: no pass was queued, nothing reads them.
    if (snapshotFace) snapshotFace->release();
    if (snapshotTarget) snapshotTarget->release();
    // The listener, the spotlight and the ghost are each held by a reference of this card, so each
    // is first detached from where it works and then released. The ghost may be off the map at
    // this moment, hence the test of its parent.
    if (touchListener) {
        getEventDispatcher()->removeEventListener(touchListener);
        touchListener->release();
    }
    if (spotlight) {
        spotlight->removeFromParent();
        spotlight->release();
    }
    if (towerGhost) {
        if (towerGhost->getParent()) towerGhost->removeFromParent();
        towerGhost->release();
    }
}

// The order of the steps matters. Type, limit, price, level and `heroCard` come first because the
// face is built from them; the cooldown bar needs the frame name that `buildFace` chooses; the
// challenge mode rewrites the price label and the limit, so it follows both.
bool GVPowerCard::init(const std::string& cardId, const Vec2& position, bool /*firstHand*/,
                       int levelArgument, int quantity, const ValueMap& dragSettings) {
    CardManager* cards = CardManager::getInstance();
    const ValueMap& definition = cards->getCardData(cardId);
    if (definition.empty()) {
        engine::log("Card hand: no definition for the card \"%s\"", cardId.c_str());
        return false;
    }
    if (!initWithData(definition, position)) return false;
    enabledLook = true;
    setName(cardId);
    powerId = cardId;
    type = valueAt(definition, "type").asInt();
    homePosition = position;
    // The player's side: units the card brings fight for the player.
    setArmyType(1);

    GameBoosters* boosters = GameBoosters::getInstance();
    quantityLimit = valueAt(definition, "qty_limit").asInt();
    // A negative quantity keeps the definition's limit, and 0 means no limit. With a definition
    // limit of 3, a quantity of -1 gives 3, 5 gives 5, and 0 makes the card unlimited.
    if (quantity >= 0) quantityLimit = quantity;
    // The booster only raises a limit that exists: 3 becomes 4, while an unlimited card stays at
    // 0. Without the first test, 0 would turn into a limit of one.
    if (quantityLimit > 0 && valueAt(definition, "on_tower").asBool() &&
        boosters->isBoosterApplied(cardId, "tower_extra_spawn")) {
        ++quantityLimit;
    }
    cost = valueAt(definition, "cost").asInt();
    if (quantityLimit != 0 && type == Objects) {
        // The tag goes into the card's working data, from which the object is created. The object
        // then carries the card's id, the same id under which the hand keeps the live count.
        Value& object = getData()["object"];
        if (object.getType() == Value::Type::MAP &&
            valueAt(object.asValueMap(), "key").asString() != kMeleeReinforcement) {
            object.asValueMap()["event_destroy_name"] = cardId;
        }
    }
    towerKey = valueAt(definition, "part_key").asString();
    // An argument below 1 asks for the player's own level of the card. If that is below 1 as well,
    // the next line settles on 1, so the level is at least 1 from here on.
    level = levelArgument < 1 ? cards->getCardLevel(cardId) : levelArgument;
    if (level < 1) level = 1;
    // The "portrait" entry alone decides this; `type` plays no part. Hero cards use their own
    // frames and skip the limit frames and the opening cooldown.
    heroCard = has(definition, "portrait");

    buildFace();
    initPowerUp();

    // Until this first check, or an earlier event that refreshes the card, the card keeps the
    // enabled look set above, even when its price cannot be paid.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { refreshAvailability(); }), nullptr));

    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The resting scale. `bounce` computes its steps from it and ends on it, so a change of the
    // card's size must go through this field rather than through `setScale` alone.
    baseScale = GVUtils::isNotchedScreen() ? 0.73f : 0.77f;
    setScale(baseScale);
    ready = true;

    cooldownTime = baseCooldown();
    // Taken from the plain cooldown, before any booster or challenge mode has scaled it.
    hasCooldown = cards->getNewCardCooldown(cardId) != 0.0f;
    buildCooldownBar();
    applyChallengeMode();

    listen("update_gold", &GVPowerCard::refreshAvailability);
    listen("update_oil", &GVPowerCard::refreshAvailability);
    listen("play_card", &GVPowerCard::refreshAvailability);
    // Asked after `applyChallengeMode`, which may have lifted a tower card's limit to 0; such a
    // card no longer counts copies and has no use for the event.
    if (quantityLimit > 0) listen("vl_limited_card", &GVPowerCard::refreshAvailability);
    listen("on_build", &GVPowerCard::onBuildPhase);
    listen("on_fight", &GVPowerCard::onFightPhase);
    listen("on_challenge_mode", &GVPowerCard::applyChallengeMode);

    readDragSettings(dragSettings);
    createSpotlight();
    if (isOnTowerCard()) createTowerGhost();
    createTouchListener();
    registerCursorListener();
    createFocusPart();
    return true;
}

// Scene-graph priority ties the listener to this card: the dispatcher drops it together with the
// node, so the captured `this` needs no removal by hand in the destructor.
void GVPowerCard::listen(const std::string& event, void (GVPowerCard::*handler)()) {
    auto* listener =
        engine::EventListenerCustom::create(event, [this, handler](engine::EventCustom*) {
            (this->*handler)();
        });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The cooldown before any challenge mode. For types 0 to 3 an applied booster multiplies it: 20
// seconds with a factor of 0.8 give 16. A tower card keeps its 20 even if the booster is applied
// to it.
float GVPowerCard::baseCooldown() const {
    float cooldown = CardManager::getInstance()->getNewCardCooldown(powerId);
    GameBoosters* boosters = GameBoosters::getInstance();
    if (isTacticType(type) && boosters->isBoosterApplied(powerId, "tactics_cooldown")) {
        // A copy: the booster's configuration comes back by value.
        const Value factor =
            valueAt(boosters->getBoosterConfig("tactics_cooldown"), "tactics_cooldown_multiplier");
        // A booster without its factor leaves the cooldown as it is.
        if (factor.getType() != Value::Type::NONE) cooldown *= factor.asFloat();
    }
    return cooldown;
}

// ---- Face ----

void GVPowerCard::buildFace() {
    CardManager* cards = CardManager::getInstance();
    const ValueMap& definition = getData();
    // The second argument asks for the background with spare copies behind the card. A limit of 1
    // gets the single one; 0 (unlimited) and 2 or more get the spares, in line with the `remaining
    // > 1` test in `isAvailable`.
    const ValueMap frames = cards->getCardFrameSprites(powerId, quantityLimit != 1);
    if (heroCard) {
        frameName = kHeroFrame;
        portraitSprite = frameSprite(valueAt(definition, "portrait").asString());
    } else {
        frameName = valueAt(frames, "background").asString();
        portraitSprite = frameSprite(valueAt(definition, "icon").asString());
    }
    setSpriteFrame(frameName);
    topSprite = frameSprite(valueAt(frames, "top").asString());
    // The zero anchor and position lay both parts on the card's lower left corner, so the pictures
    // have to share the frame's layout.
    for (engine::Sprite* part : {portraitSprite, topSprite}) {
        part->setAnchorPoint(Vec2::ZERO);
        part->setPosition(Vec2::ZERO);
        part->setCascadeOpacityEnabled(true);
        addChild(part);
    }

    GameBoosters* boosters = GameBoosters::getInstance();
    // Any one of the three boosters is enough for the ring. The hero's booster is looked up under
    // the key of the unit the card stands for, the other two under the card's id.
    const bool boosted =
        boosters->isBoosterApplied(powerId, "tactics_cooldown") ||
        boosters->isBoosterApplied(powerId, "tower_extra_spawn") ||
        (heroCard &&
         boosters->isBoosterApplied(valueAt(definition, "unit").asString(), "hero_respawn_cooldown"));
    if (boosted) {
        // The booster's ring, looping over the middle of the picture.
        boostAnimation = GVGameObject::create();
        boostAnimation->initExoSkeleton("card_boost_anim");
        // If the animation is not an interval action it cannot be looped; the ring is then still
        // added, without moving.
        if (auto* loop = dynamic_cast<engine::ActionInterval*>(
                boostAnimation->createAnimateAction("cardingame"))) {
            boostAnimation->runAction(engine::RepeatForever::create(loop));
        }
        const engine::Size picture = portraitSprite->getContentSize();
        boostAnimation->setPosition(picture.width * 0.5f, picture.height * 0.5f);
        portraitSprite->addChild(boostAnimation);
    }

    const engine::Size top = topSprite->getContentSize();
    const bool japanese = GameSave::getInstance()->getLanguage() == kLanguageJapanese;
    costLabel = GVUtils::createLabel(std::to_string(cost), GVUtils::getFontPath("Freeroad Regular.ttf"),
                                     GVUtils::isNotchedScreen() ? 22 : 21, engine::Color3B::WHITE,
                                     engine::Size(), top.width * 0.5f + 9.0f, japanese ? 31.0f : 28.0f,
                                     0.5f, 0.5f);
    if (costLabel != nullptr) topSprite->addChild(costLabel);
    currencyIcon = frameSprite(CardManager::isTowerType(type) ? "cards_icons_0001.png"
                                                             : "cards_icons_0002.png");
    const float labelWidth = costLabel ? costLabel->getContentSize().width : 0.0f;
    // The icon keeps to the left of the price whatever its width. With a top 100 wide and a label
    // 20 wide, its centre lands at 50 - 10 - 4 = 36; a label 40 wide pushes it to 26.
    currencyIcon->setPosition(top.width * 0.5f - labelWidth * 0.5f - 4.0f, 30.0f);
    topSprite->addChild(currencyIcon);
    // A free card shows no price at all, neither the number, the icon nor the plate they stand on.
    if (cost < 1) {
        topSprite->setVisible(false);
        currencyIcon->setVisible(false);
        if (costLabel) costLabel->setVisible(false);
    }

    const engine::Size size = getContentSize();
    // A card without an icon gets no last-copy frame; `lastCopyHighlight` stays null, the loop
    // below skips it, and `showHighlight` falls back to the ordinary one.
    if (!valueAt(definition, "icon").asString().empty()) {
        lastCopyHighlight = unfadedFrameSprite("cards_background_hover0001.png");
    }
    highlight = unfadedFrameSprite(heroCard ? "heroPortrait_ingame_0002.png"
                                            : "cards_background_hover0002.png");
    for (engine::Sprite* frame : {highlight, lastCopyHighlight}) {
        if (frame == nullptr) continue;
        paintSolid(frame, 0.0f, 255.0f, 255.0f);
        frame->setPosition(size.width * 0.5f, size.height * 0.5f);
        frame->setVisible(false);
        // A negative z order draws the silhouettes before the card's own frame, so they lie behind
        // it.
        addChild(frame, -1);
    }
}

void GVPowerCard::buildCooldownBar() {
    // The dark veil over the face: a snapshot of the shared no-spare
    // background (or the hero's frame) with the picture on it, in black,
    // emptying from the top as the time runs. Drawn once into a texture, a
    // running cooldown costs one quad.
    const ValueMap& definition = getData();
    const std::string background =
        heroCard ? frameName
                 : valueAt(CardManager::getInstance()->getCardFrameSprites(powerId, false),
                           "background")
                       .asString();
    engine::Sprite* face = frameSprite(background);
    engine::Sprite* picture =
        frameSprite(valueAt(definition, heroCard ? "portrait" : "icon").asString());
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2::ZERO);
    face->addChild(picture);
    face->setAnchorPoint(Vec2::ZERO);
    face->setPosition(Vec2::ZERO);
    const engine::Size size = face->getContentSize();
    // A side shorter than one pixel gives no texture. Fractions are cut off: a face 101.6 wide is
    // drawn into 101 pixels.
    engine::RenderTexture* target =
        size.width >= 1.0f && size.height >= 1.0f
            ? engine::RenderTexture::create(engine::truncateSaturating<int>(size.width),
                                            engine::truncateSaturating<int>(size.height),
                                            engine::backend::PixelFormat::RGBA8888)
            : nullptr;
    engine::Sprite* veil = nullptr;
    if (target != nullptr && target->getSprite() != nullptr) {
        engine::Sprite* shown = target->getSprite();
        // The texture is still empty here. The veil gets its picture when `visit` first runs, and
        // because both sprites share the texture nothing has to be passed on then.
        veil = engine::Sprite::createWithTexture(shown->getTexture());
    }
    if (veil != nullptr) {
        veil->setBlendFunc(target->getSprite()->getBlendFunc());
        veil->setOpacityModifyRGB(false);
        // The face and the target would otherwise be gone with this frame's autorelease pool,
        // while the first draw may come much later. The references are given up in
        // `renderCooldownSnapshot`, or in the destructor if the card is never drawn.
        face->retain();
        target->retain();
        snapshotFace = face;
        snapshotTarget = target;
    } else {
        // No texture to draw into (no device, or a face without a size):
        // the background alone veils the card.
        engine::log("Card hand: no snapshot texture for the cooldown of \"%s\"; the bare frame veils it",
                    powerId.c_str());
        veil = face;
    }
    veil->setColor(engine::Color3B::BLACK);
    veil->setOpacity(90);
    cooldownBar = engine::ProgressTimer::create(veil);
    // The card works without a bar: `startCooldown` then ends at once, and the phase handlers
    // return early.
    if (cooldownBar == nullptr) return;
    cooldownBar->setType(engine::ProgressTimer::Type::BAR);
    cooldownBar->setPercentage(100.0f);
    // The midpoint at the bottom and a change along y only make the covered part shrink downwards:
    // 100 percent veils the whole card, 50 its lower half, 10 the lowest tenth.
    cooldownBar->setMidpoint(Vec2(0.5f, 0.0f));
    cooldownBar->setBarChangeRate(Vec2(0.0f, 1.0f));
    cooldownBar->setAnchorPoint(Vec2::ZERO);
    cooldownBar->setPosition(Vec2::ZERO);
    cooldownBar->setVisible(false);
    addChild(cooldownBar, 2);
}

void GVPowerCard::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                        uint32_t parentFlags) {
    // Runs on one draw only, since the call clears `snapshotTarget`. It stands before the base
    // visit, so that the pass is queued ahead of the veil that reads it.
    if (snapshotTarget != nullptr) renderCooldownSnapshot(renderer);
    GVPower::visit(renderer, parentTransform, parentFlags);
}

void GVPowerCard::renderCooldownSnapshot(engine::Renderer* renderer) {
    // The engine pairs a render texture's begin and end within a frame's
    // visit, so the pass is queued at the card's first draw rather than at
    // init; it runs before the veil is drawn in the same frame.
    snapshotTarget->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The identity transform draws the face from the texture's corner, independent of where the
    // card stands or how it is scaled; this is why the face was given a zero anchor and position.
    snapshotFace->visit(renderer, engine::Mat4::IDENTITY, engine::Node::FLAGS_TRANSFORM_DIRTY);
    snapshotTarget->end();
    // The queued pass reads both until this frame is drawn; the frame's
    // autorelease pool keeps them that long.
    snapshotFace->autorelease();
    snapshotTarget->autorelease();
    // Clearing both pointers keeps `visit` from queuing the pass again and the destructor from
    // releasing objects that the pool now releases.
    snapshotFace = nullptr;
    snapshotTarget = nullptr;
}

// The way to change the frame: `isAvailable` and `applyChallengeMode` compare `frameName` with the
// background they want, so a bare `setSpriteFrame` would leave them comparing with a frame that is
// no longer shown.
void GVPowerCard::showFrame(const std::string& frame) {
    frameName = frame;
    setSpriteFrame(frame);
}

// The card's opacity cascades to its parts, which also get their own, so the parts end up fainter
// than the frame. At 170 the frame shows 170 and the picture about 170 * 170 / 255 = 113. Going
// back to 255 restores both.
void GVPowerCard::setFaceOpacity(uint8_t opacity) {
    setCascadeOpacityEnabled(true);
    setOpacity(opacity);
    if (topSprite) topSprite->setOpacity(opacity);
    if (portraitSprite) portraitSprite->setOpacity(opacity);
}

void GVPowerCard::setFaceShading(bool grey) {
    // The highlights are left out on purpose: they have their own solid-colour program, which a
    // change of shading would replace. The booster's ring is null on a card without a booster.
    for (engine::Sprite* part : {static_cast<engine::Sprite*>(this), portraitSprite, topSprite,
                                 static_cast<engine::Sprite*>(boostAnimation)}) {
        if (part == nullptr) continue;
        if (grey) {
            engine::ui::useGreyShading(part);
        } else {
            engine::ui::useNormalShading(part);
        }
    }
}

void GVPowerCard::unlock() {
    if (usable) return;
    usable = true;
    bounce();
}

void GVPowerCard::bounce() {
    // A bounce still running is dropped first, so two never pull at the scale together. As each
    // one ends at `baseScale`, a bounce cut short leaves no wrong size behind once the new one is
    // done.
    stopAllActionsByTag(kHandTag);
    // The second step repeats the first one's scale and so acts as a short hold. The whole takes 2
    // * 0.025 + 3 * 0.0333, about 0.15 seconds.
    auto* bounce = engine::Sequence::create(
        engine::ScaleTo::create(0.025f, baseScale * 0.95f),
        engine::ScaleTo::create(0.025f, baseScale * 0.95f),
        engine::ScaleTo::create(0.0333f, baseScale * 1.05f),
        engine::ScaleTo::create(0.0333f, baseScale * 0.98f),
        engine::ScaleTo::create(0.0333f, baseScale), nullptr);
    bounce->setTag(kHandTag);
    runAction(bounce);
}

// ---- Availability ----

int GVPowerCard::getLiveCount() const {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    // Without a stage nothing counts as live, so a limited card then has its full limit left.
    if (entities == nullptr) return 0;
    const ValueMap& definition = getOriginalData();
    if (type == Unit) return entities->getUnitCount(valueAt(definition, "unit").asString());
    if (type == Squad) return entities->getUnitCount(powerId);
    if (type == Objects) {
        const Value& object = valueAt(definition, "object");
        // An object entry that is not a map, or the melee reinforcement, is counted by units under
        // the card's id. For other objects the hand's count is used, which `performActionAt`
        // raises after a successful play.
        if (object.getType() != Value::Type::MAP ||
            valueAt(object.asValueMap(), "key").asString() == kMeleeReinforcement) {
            return entities->getUnitCount(powerId);
        }
        GVPowerController* hand = scene->getPowerController();
        return hand ? hand->getCardLiveCount(powerId) : 0;
    }
    if (CardManager::isTowerType(type)) return entities->getTowerCount(towerKey);
    return 0;
}

// Has a meaning only with a limit: for an unlimited card the result is 0 or less, which would read
// as used up. Callers therefore test `quantityLimit > 0` first.
int GVPowerCard::getRemaining() const { return quantityLimit - getLiveCount(); }

// More than a question: on a limited card it also updates the background and the faded look. With
// a limit of 3 and two copies live, one remains, so the single background is shown and the answer
// is true if the price can be paid; with three live the card fades to 170 and the answer is false.
bool GVPowerCard::isAvailable() {
    GVStage* scene = GVStage::current();
    const int gold = scene ? scene->getGold() : 0;
    const int oil = scene ? scene->getOil() : 0;
    const bool tower = CardManager::isTowerType(type);
    // Squad cards are not limited here: a limit counts what units, objects
    // and towers a card keeps on the map.
    if (quantityLimit > 0 && (type == Unit || type == Objects || tower)) {
        const int remaining = getRemaining();
        // While a unit or object card is being dragged its frame is left alone; a tower card's
        // frame follows the count even then.
        if (!heroCard && (tower || !dragging)) {
            const std::string background = valueAt(
                CardManager::getInstance()->getCardFrameSprites(powerId, remaining > 1),
                "background").asString();
            if (background != frameName) showFrame(background);
        }
        // The price comes before the limit, so the fading below is given only to a card that could
        // be paid for but has no copy left.
        if ((tower ? gold : oil) < cost) return false;
        if (remaining < 1) {
            setFaceOpacity(170);
            exhaustedLook = true;
        } else {
            exhaustedLook = false;
        }
        return remaining > 0;
    }
    // In these modes `applyChallengeMode` has set a tower card's limit to 0, so the price test of
    // the limited branch is not reached and is made here.
    if (tower && scene && inModes(scene->getChallengeMode(), {"only_towers", "one_tower", "one_of_both"})) {
        return gold >= cost;
    }
    if (type == TowerAddOn) {
        GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
        if (entities == nullptr) return false;
        // An add-on needs a tower to go on: one built tower that accepts this part is enough, and
        // with none standing the card is disabled.
        for (GVTower* built : entities->getTowers()) {
            if (built != nullptr && built->isAddOnTarget(towerKey)) return true;
        }
        return false;
    }
    return true;
}

void GVPowerCard::refreshAvailability() {
    if (isAvailable()) {
        // A card that is available but still cooling down is left as it is; `endCooldown` enables
        // it when its time is over.
        if (ready) showEnabled();
    } else {
        showDisabled();
    }
}

void GVPowerCard::showDisabled() {
    // The early return makes `enabledLook` a latch: however often availability is refreshed, the
    // event goes out once for each change of look.
    if (!enabledLook) return;
    setFaceShading(true);
    enabledLook = false;
    // The event's data points into this card's own `powerId`. It is good for the duration of the
    // dispatch; a listener that needs the id later has to copy it.
    getEventDispatcher()->dispatchCustomEvent("on_disable_card",
                                              const_cast<char*>(powerId.c_str()));
}

void GVPowerCard::showEnabled() {
    if (enabledLook) return;
    setFaceShading(false);
    enabledLook = true;
    getEventDispatcher()->dispatchCustomEvent("on_enable_card",
                                              const_cast<char*>(powerId.c_str()));
    // Undoes the fading that `isAvailable` applies to a card without copies left.
    setFaceOpacity(255);
    bounce();
}

// Reads the look rather than asking `isAvailable` again, so it has no side effects, and it is as
// fresh as the last refresh.
bool GVPowerCard::isPlayable() const { return ready && allowed && enabledLook && isVisible(); }

// ---- Cooldown ----

void GVPowerCard::startCooldown(float seconds, float fromPercent) {
    deselectPower();
    clearReady();
    if (cooldownBar) {
        // Drops both a waiting poll and a running countdown. Left alone, an earlier countdown
        // would end the new cooldown at its own time.
        cooldownBar->stopAllActions();
        cooldownBar->setPercentage(fromPercent);
        cooldownBar->setVisible(true);
    }
    // The action it pointed to has just been stopped and may be gone.
    cooldownAction = nullptr;
    showDisabled();
    // A cooldown of zero or less, or a card without a bar, becomes ready again within this same
    // call.
    if (seconds <= 0.0f || cooldownBar == nullptr) {
        endCooldown();
        return;
    }
    cooldownTime = seconds;
    cooldownStartPercent = fromPercent;
    // The clock does not start yet: about thirty times a second the card asks whether it could be
    // played, and only then does the time run. The poll runs on the bar, not on the card, so
    // pausing the bar for a phase holds the waiting as well as the countdown.
    auto* poll = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.033f),
        engine::CallFunc::create([this] { pollCooldownStart(); }), nullptr));
    poll->setTag(kCooldownPollTag);
    cooldownBar->runAction(poll);
}

// Tells the two stages of a cooldown apart: true while the poll still waits for the card to become
// available, false once the countdown runs.
bool GVPowerCard::isCooldownWaiting() const {
    return cooldownBar != nullptr && cooldownBar->getActionByTag(kCooldownPollTag) != nullptr;
}

void GVPowerCard::pollCooldownStart() {
    if (!isAvailable()) return;
    cooldownBar->stopActionByTag(kCooldownPollTag);
    // The bar runs down to 10 percent and is then hidden by `endCooldown`. The start percentage
    // changes the speed and not the length: over 12 seconds, a start at 100 loses 7.5 points a
    // second, a start at 90 about 6.7.
    cooldownAction = engine::ProgressFromTo::create(cooldownTime, cooldownStartPercent, 10.0f);
    cooldownBar->runAction(engine::Sequence::create(
        cooldownAction, engine::CallFunc::create([this] { endCooldown(); }), nullptr));
    // The full opacity and the bounce mark the start of the countdown. The grey shading stays
    // until `endCooldown`.
    setFaceOpacity(255);
    bounce();
}

void GVPowerCard::endCooldown() {
    // The card becomes ready even if it is not available at this moment. It then stays grey, and
    // the next refresh that finds it available enables it, which `refreshAvailability` does only
    // for a ready card.
    setReady();
    if (cooldownBar) cooldownBar->setVisible(false);
    if (isAvailable()) {
        showEnabled();
        // Very short cooldowns end silently.
        if (cooldownTime > 1.0f) {
            if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
                sound->playSound("vl_sfx_cardcooldown");
            }
        }
        // `showEnabled` may already have started a bounce; this call replaces it, so a single one
        // is seen.
        bounce();
    }
    cooldownAction = nullptr;
    deselectPower();
}

// ---- Phases and challenge mode ----

void GVPowerCard::onBuildPhase() {
    if (cooldownBar == nullptr) return;
    // Between waves the cooldowns of types 0 to 3 stand still, while those of the hero's ultimate,
    // towers and add-ons run on.
    if (isTacticType(type)) {
        GVUtils::pauseRecursive(cooldownBar);
    } else {
        GVUtils::resumeRecursive(cooldownBar);
    }
}

void GVPowerCard::onFightPhase() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || cooldownBar == nullptr) return;
    // From the second wave on, a fight turns the build phase around: types above 4 are paused and
    // types 0 to 3 resume. Type 4 is not touched here.
    if (scene->getCurrentWaveNumber() != 1) {
        if (type > HeroUltimate) {
            GVUtils::pauseRecursive(cooldownBar);
        } else if (isTacticType(type)) {
            GVUtils::resumeRecursive(cooldownBar);
        }
        return;
    }
    float cooldown = CardManager::getInstance()->getNewCardCooldown(powerId);
    if ((type == Unit || type == Objects) &&
        inModes(scene->getChallengeMode(), {"one_tactic", "fixed_deck", "one_of_both", "only_tactics"})) {
        cooldown *= scene->getTacticsCooldownMultiplier();
    }
    // The opening cooldown of the first wave; the hero card and cards without a cooldown start
    // ready. A 20 second unit card with a mode multiplier of 0.5 and a first multiplier of 0.6
    // waits 20 * 0.5 * 0.6 = 6 seconds, with the bar starting at 90.
    if (cooldown > 0.0f && !heroCard) {
        startCooldown(cooldown * CardManager::getInstance()->getFirstCooldownMultiplier(powerId),
                      90.0f);
    }
}

void GVPowerCard::applyChallengeMode() {
    GVStage* scene = GVStage::current();
    const std::string mode = scene ? scene->getChallengeMode() : "";
    const ValueMap& definition = getOriginalData();
    // Both start from the definition, so a repeated announcement of the
    // mode gives the same card, not a cheaper and faster one.
    cost = valueAt(definition, "cost").asInt();
    cooldownTime = baseCooldown();
    const bool tactic = type == Unit || type == Objects || type == Projectile;
    if (tactic && inModes(mode, {"fixed_deck", "only_tactics", "one_tactic", "one_of_both"})) {
        cooldownTime *= scene->getTacticsCooldownMultiplier();
    }
    if (inModes(mode, {"only_tactics", "one_tactic"}) && (type == Squad || type > HeroUltimate)) {
        // Hiding alone would not be enough: `allowed` is what makes `canCastAt` and `isPlayable`
        // refuse the card. This function only clears it and does not set it again.
        setVisible(false);
        allowed = false;
    }
    if (CardManager::isTowerType(type) && inModes(mode, {"only_towers", "one_tower", "one_of_both"})) {
        // These modes lift the limit on towers and change their price instead. The new price loses
        // its fraction: 75 * 0.5 = 37.5 becomes 37. Being unlimited, the card then shows the
        // background with spares.
        quantityLimit = 0;
        cost = engine::truncateSaturating<int>(static_cast<float>(cost) * scene->getCostTowersMultiplier());
        const std::string background =
            valueAt(CardManager::getInstance()->getCardFrameSprites(powerId, true), "background")
                .asString();
        if (background != frameName) showFrame(background);
    }
    if (costLabel) costLabel->setString(std::to_string(cost));
    if (mode == "only_towers" && !CardManager::isTowerType(type) && !heroCard) {
        setVisible(false);
        allowed = false;
    }
}

// ---- Time scale ----

void GVPowerCard::updateSchedulerTimeScale(float scale) {
    if (timeScaleBusy) return;
    timeScaleBusy = true;
    // A ramp left from an earlier slow-down would go on raising the scale against the new one.
    stopActionByTag(kTimeScaleTag);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->setTimeScale(scale);
    if (scale >= 1.0f) {
        timeScaleBusy = false;
        return;
    }
    std::vector<engine::FiniteTimeAction*> steps;
    // Actions run on the slowed clock, so the wait is scaled down to last `slowCooldown` real
    // seconds: 2 seconds at a scale of 0.25 are entered as 0.5.
    steps.push_back(engine::DelayTime::create(slowCooldown * scale));
    // The climb back to full speed. From 0.3 the first offset is 0.01, which gives 0.31, 0.36 and
    // so on up to 0.96; the callback after the loop then sets exactly 1, which the steps
    // themselves do not reach.
    for (float a = scale / 30.0f; a + scale < 1.0f; a += 0.05f) {
        const float step = scale + a;
        steps.push_back(engine::CallFunc::create([scheduler, step] { scheduler->setTimeScale(step); }));
        steps.push_back(engine::DelayTime::create(0.05f));
    }
    steps.push_back(engine::CallFunc::create([scheduler] { scheduler->setTimeScale(1.0f); }));
    auto* ramp = engine::Sequence::create(steps);
    ramp->setTag(kTimeScaleTag);
    runAction(ramp);
}

// ---- Playing ----

bool GVPowerCard::canCastAt(Vec2& point) {
    if (!ready || !allowed) return false;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    const bool tower = CardManager::isTowerType(type);
    if ((tower ? scene->getGold() : scene->getOil()) < cost) return false;
    // `>=` rather than equality, so that a map holding more copies than the limit also refuses the
    // card.
    if (quantityLimit > 0 && (type == Unit || type == Objects || tower) &&
        getLiveCount() >= quantityLimit) {
        return false;
    }
    if (valueAt(getData(), "on_path").asBool()) {
        GVLayerEntities* entities = scene->getLayerEntities();
        if (entities == nullptr || !entities->isPointOnPath(point.x, point.y)) return false;
    }
    engine::Node* map = scene->getStageLayer("background");
    // Snapping comes before the exclusion zone, so the zone is tested at the spot the tower would
    // really take and not at the finger.
    if (isOnTowerCard() && !snapToBuildSpot(point)) return false;
    const engine::Rect zone = CardManager::getInstance()->getExclusionZone();
    // A zone without width or height excludes nothing. The zone is in world coordinates and the
    // point in those of the map, hence the conversion.
    if (zone.size.width > 0.0f && zone.size.height > 0.0f &&
        zone.containsPoint(map ? map->convertToWorldSpace(point) : point)) {
        return false;
    }
    return GVPower::canCastAt(point);
}

// `Vec2::ZERO` stands for "no spot" throughout. `point` is written only when the answer is true;
// on a refusal it keeps the caller's value.
bool GVPowerCard::snapToBuildSpot(Vec2& point) const {
    GVStage* scene = GVStage::current();
    const Vec2 spot = buildSpotAt(point);
    if (spot != Vec2::ZERO) {
        point = spot;
        return true;
    }
    // Just off a grid spot: the last spot the ghost showed, when near.
    engine::Node* top = scene->getStageLayer("top");
    engine::Node* map = scene->getStageLayer("background");
    if (lastValidPoint == Vec2::ZERO || top == nullptr || map == nullptr) return false;
    // The remembered point is in the coordinates of the "top" layer and is carried over world
    // space to the map's, where `point` is.
    const Vec2 last = map->convertToNodeSpace(top->convertToWorldSpace(lastValidPoint));
    // The reach is 15 map units, with the edge itself left out: a distance of 14.9 still snaps and
    // 15 does not. The small margin keeps rounding in the conversion from deciding the edge.
    if (last.distance(point) >= 15.0f - 1e-3f) return false;
    // The remembered spot is looked up again, as it may have stopped being a valid one since the
    // ghost showed it.
    const Vec2 lastSpot = buildSpotAt(last);
    if (lastSpot == Vec2::ZERO) return false;
    point = lastSpot;
    return true;
}

bool GVPowerCard::performActionAt(int actionType, const ValueMap& params, const Vec2& point) {
    // A card that is neither aimed nor dragged is not played: it says so,
    // rather than let its caller end the action as if it had been, and lets
    // go of an action it still owns.
    if (!CardManager::isTowerType(type) && !isSelected() && !dragging) {
        GVGameplayActions::getInstance()->cancelIfOwner(this);
        return false;
    }
    if (!GVPower::performActionAt(actionType, params, point)) {
        showRefusalReason(point);
        // A refused drop hides the hint copy but keeps it; a successful play removes it for good
        // further down.
        if (GVPowerCard* copy = hintCopy.get(); copy && dragging) copy->setVisible(false);
        return false;
    }
    logUse();
    // Counted only after the base sequence has succeeded, and under the same conditions in which
    // `getLiveCount` reads the hand's count, so a refused play uses up no copy.
    if (quantityLimit > 0 && type == Objects) {
        const Value& object = valueAt(getOriginalData(), "object");
        if (object.getType() == Value::Type::MAP &&
            valueAt(object.asValueMap(), "key").asString() != kMeleeReinforcement) {
            GVStage* scene = GVStage::current();
            if (GVPowerController* hand = scene ? scene->getPowerController() : nullptr) {
                hand->incrementCardLiveCount(powerId);
            }
        }
    }
    if (GVPowerCard* copy = hintCopy.get()) {
        // Taken off the scene first, then released from the holder; resetting alone would leave
        // the copy as a child of its parent.
        copy->removeFromParentAndCleanup(true);
        hintCopy.reset();
    }
    // Home at once: the flight that the release starts then stays put.
    onReturnedHome();
    clearAddOnHighlights();
    if (!timeScaleBusy) resetTimeScale();
    return true;
}

void GVPowerCard::logUse() const { GVPowerController::logCardEvent("Use", powerId, level); }

bool GVPowerCard::canPay() const {
    // A price exactly equal to what the player has can be paid. Without a stage nothing can.
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    return (CardManager::isTowerType(type) ? scene->getGold() : scene->getOil()) >= cost;
}

bool GVPowerCard::spendsOil() const { return allowed && !CardManager::isTowerType(type) && cost > 0; }

void GVPowerCard::showRefusalReason(const Vec2& mapPoint) {
    // The red mark says no; a price the player cannot pay, or a card whose
    // towers all stand already, also says why, over the point, in the words
    // of the out-of-range answer of the towers.
    const char* key = nullptr;
    // Price before limit: a player short of gold whose towers all stand is told about the gold.
    // Refusals for other reasons, such as a point off the path, give no text.
    if (!canPay()) {
        key = CardManager::isTowerType(type) ? "INGAME_NOT_ENOUGH_GOLD" : "INGAME_NOT_ENOUGH_OIL";
    } else if (CardManager::isTowerType(type) && quantityLimit > 0 && getRemaining() < 1) {
        key = "INGAME_CARD_TOWERS_ALL_BUILT";
    }
    if (key == nullptr) return;
    GVStage* scene = GVStage::current();
    engine::Node* layer = scene ? scene->getStageLayer("gui") : nullptr;
    engine::Node* map = scene ? scene->getStageLayer("background") : nullptr;
    if (layer == nullptr) return;
    engine::Label* label = GVUtils::createLabel(
        GVUtils::getLocalizedString(key), GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 20,
        engine::Color3B(248, 144, 102), engine::Size(), 0.0f, 0.0f, 0.5f, 0.5f);
    if (label == nullptr) return;
    label->enableOutline(engine::Color4B(91, 14, 7, 255), 2);
    const Vec2 world = map ? map->convertToWorldSpace(mapPoint) : mapPoint;
    // The point goes from the map over world space into the "gui" layer, so the text starts above
    // the tapped place however the map is scrolled or scaled.
    label->setPosition(layer->convertToNodeSpace(world) + Vec2(0.0f, kRefusalTextLift));
    label->setName(kRefusalTextName);
    label->setScale(0.0f);
    layer->addChild(label, kRefusalTextZ);
    // The text pops up beyond its size, settles, is held and then fades while rising, 0.1 + 0.033
    // + 0.8 + 0.6 or about 1.5 seconds in all. It removes itself at the end, so nothing has to
    // keep track of it.
    label->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.3f), engine::ScaleTo::create(0.033f, 1.0f),
        engine::DelayTime::create(kRefusalTextHold),
        engine::Spawn::create(
            engine::EaseCubicActionOut::create(engine::FadeOut::create(kRefusalTextFade)),
            engine::EaseCubicActionOut::create(engine::MoveBy::create(kRefusalTextFade, Vec2(0.0f, 15.0f))),
            nullptr),
        engine::RemoveSelf::create(), nullptr));
}

void GVPowerCard::consume() {
    GVStage* scene = GVStage::current();
    if (scene != nullptr) {
        // No check of the balance is made here; `canCastAt` has compared it with the same `cost`
        // before the cast.
        if (CardManager::isTowerType(type)) {
            scene->addGold(-cost, false);
        } else {
            scene->addOil(-cost);
        }
    }
    CardManager::getInstance()->addPlayedCard(powerId);
    if (GVPowerController* controller = hand()) controller->restoreHand(true);
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // Held: the hand drops this card from its list as it answers.
    retain();
    dispatcher->dispatchCustomEvent("consumed_card", this);
    // Sent after the price has been taken, so the cards that refresh on it see the reduced gold
    // and oil.
    dispatcher->dispatchCustomEvent("play_card");
    // Types 0 to 4, which includes the hero's ultimate.
    if (type >= Unit && type <= HeroUltimate) dispatcher->dispatchCustomEvent("play_tactic");
    release();
}

void GVPowerCard::selectPower() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // Any input other than touch counts as a cursor, both mouse or keys and a controller.
    const bool cursor =
        GVFocusController::getInstance()->getInputMode() != GVFocusController::kInputTouch;
    // A card that goes on a build spot starts its action with any input, even while cooling down.
    // Other cards do so only with a cursor and when ready; by touch they are merely selected, or
    // show the unit they brought.
    if (isOnTowerCard() || (cursor && ready)) {
        // Held while the previous owner's action is cancelled, so that its
        // cancel does not bring the hand back up under this selection.
        GVPowerController* controller = hand();
        if (controller) controller->setSelectionInProgress(true);
        GVGameplayActions::getInstance()->startAction(GVGameplayActions::Power, this, {});
        if (controller) controller->setSelectionInProgress(false);
        scene->setSelectedObject(this);
        select();
        if (cursor) aimAtCursor();
    } else if (GVUnit* unit = findUnitIfAny()) {
        // A touch on a card (or a card cooling down) shows what it brought.
        scene->setSelectedObject(unit);
    } else {
        scene->setSelectedObject(this);
        select();
    }
    showHighlight();
}

// Runs for unselected cards as well, since both ends of a cooldown call it. The ghost, the range
// and the highlight are therefore cleared before the test of the selection.
void GVPowerCard::deselectPower() {
    // A tower card aimed with the mouse or keys leaves no ghost behind.
    if (isGhostOnMap()) removeTowerGhost();
    if (aimingAtCursor) {
        aimingAtCursor = false;
        if (GVStage* scene = GVStage::current()) scene->hideRange();
    }
    hideHighlight();
    if (!isSelected()) return;
    // Cleared before the action is cancelled: should the cancel lead back here, the test above
    // ends that nested call.
    setSelected(false);
    // Forces the second `hideHighlight` to act even if the first found the highlight held. A
    // running lesson can still keep it.
    highlightReleasable = true;
    hideHighlight();
    GVGameplayActions::getInstance()->cancelIfOwner(this);
    GVStage* scene = GVStage::current();
    // Only this card's own selection is cleared; whatever has been selected in the meantime stays.
    if (scene != nullptr && scene->getSelectedObject() == this) scene->setSelectedObject(nullptr);
}

void GVPowerCard::press() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // Pressing the hero card selects or deselects the hero on the map and not the card, so neither
    // `selectPower` nor an action is involved. Without a living entry for the hero the press does
    // nothing.
    if (heroCard) {
        GVLayerEntities* entities = scene->getLayerEntities();
        GVUnit* hero = entities ? entities->getHero() : nullptr;
        if (hero == nullptr) return;
        if (scene->getSelectedObject() == hero) {
            hero->deselect();
            scene->setSelectedObject(nullptr);
            scene->closeInGameMenus();
            showHeroDeselected();
        } else {
            scene->setSelectedObject(hero);
            hero->select();
            showHeroSelected();
        }
        return;
    }
    scene->hideTowerMenu();
    if (isSelected()) {
        deselectPower();
    } else {
        selectPower();
    }
}

// ---- Hero card ----

void GVPowerCard::showHeroSelected() {
    showFrame(kHeroSelectedFrame);
    heroSelected = true;
}

void GVPowerCard::showHeroDeselected() {
    showFrame(kHeroFrame);
    heroSelected = false;
}

void GVPowerCard::addHeroHealthBar() {
    // A second call keeps the bar that is already there.
    if (heroHealthBar != nullptr) return;
    heroHealthBar = GVHealthBar::create(100, 100, GVHealthBar::kCustomSize,
                                        ValueMap{{"width", Value(86)}, {"height", Value(10)}},
                                        Vec2(-5.0f, -62.0f));
    if (heroHealthBar == nullptr) return;
    heroHealthBar->setVisible(true);
    heroHealthBar->setOpacity(255);
    const engine::Size size = getContentSize();
    heroHealthBar->setPosition(size.width * 0.5f - 5.0f, size.height * 0.5f - 62.0f);
    addChild(heroHealthBar, 3);
}

// ---- Highlights and flashes ----

void GVPowerCard::updateLastCopyFlag() {
    const bool limitedKind = type == Unit || type == Objects || CardManager::isTowerType(type);
    // With a limit of 3, the flag is set once two copies are live, and stays set with three. The
    // limit is tested first because the remaining count says nothing for an unlimited card.
    lastCopy = quantityLimit > 0 && limitedKind && !heroCard && getRemaining() <= 1;
}

GameTutorial* GVPowerCard::runningLessons() {
    GVStage* scene = GVStage::current();
    GameTutorial* tutorial = GameTutorial::getInstance();
    // Null means there is no lesson to obey, so callers only have to test the pointer before
    // asking about a card.
    return scene && scene->isTutorial() && tutorial->isActive() ? tutorial : nullptr;
}

void GVPowerCard::showHighlight() {
    // A lesson that waits for another card keeps its marks on that card.
    GameTutorial* lessons = runningLessons();
    if (lessons && !lessons->canSelectCard(powerId)) return;
    // Only a controller player aims with the hero card's frame.
    if (heroCard && !GVFocusController::getInstance()->isGameControllerConnected()) return;
    updateLastCopyFlag();
    GVStage* scene = GVStage::current();
    if (GVPowerController* hand = scene ? scene->getPowerController() : nullptr) {
        // Both highlights are turned off on every card of the hand first, so one card at most is
        // lit. Marking them all releasable lets a later `hideHighlight` act on any of them.
        for (GVPowerCard* card : hand->getCards()) {
            card->highlightReleasable = true;
            if (card->highlight) card->highlight->setVisible(false);
            if (card->lastCopyHighlight) card->lastCopyHighlight->setVisible(false);
        }
    }
    engine::Sprite* frame = lastCopy && lastCopyHighlight ? lastCopyHighlight : highlight;
    if (frame) frame->setVisible(true);
}

void GVPowerCard::hideHighlight() {
    if (!highlightReleasable) return;
    // The card a lesson waits for keeps its marks.
    GameTutorial* lessons = runningLessons();
    if (lessons && !lessons->isNotTargetCard(powerId)) return;
    if (highlight) highlight->setVisible(false);
    if (lastCopyHighlight) lastCopyHighlight->setVisible(false);
}

engine::Sprite* GVPowerCard::makeFlashSprite() {
    // Made on first use and kept as a child for later flashes. Its z order of 10 puts it above the
    // cooldown veil at 2 and the hero's health bar at 3.
    if (flashSprite != nullptr) return flashSprite;
    flashSprite = frameSprite(valueAt(getData(), "icon").asString());
    paintSolid(flashSprite, 255.0f, 255.0f, 255.0f);
    flashSprite->setScale(1.05f);
    const engine::Size size = getContentSize();
    flashSprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    flashSprite->setVisible(false);
    addChild(flashSprite, 10);
    return flashSprite;
}

void GVPowerCard::playFlash() {
    engine::Sprite* flash = makeFlashSprite();
    // A flash still running is cut off so that the new one starts from its own opacity and the
    // earlier `Hide` cannot end it too soon.
    flash->stopAllActions();
    flash->setVisible(true);
    flash->setOpacity(150);
    flash->runAction(engine::Sequence::create(
        engine::EaseInOut::create(engine::FadeTo::create(0.05f, 230), 2.0f),
        engine::DelayTime::create(0.05f),
        engine::EaseInOut::create(engine::FadeTo::create(0.4f, 0), 2.0f), engine::Hide::create(),
        nullptr));
}

// Brighter and longer than `playFlash`: it rises from 200 to 255 and takes about 0.73 seconds,
// against 150 to 230 and 0.5 seconds. Both share one sprite, so either replaces the other.
void GVPowerCard::playStrongFlash() {
    engine::Sprite* flash = makeFlashSprite();
    flash->stopAllActions();
    flash->setVisible(true);
    flash->setOpacity(200);
    flash->runAction(engine::Sequence::create(
        engine::EaseInOut::create(engine::FadeTo::create(0.03f, 255), 2.0f),
        engine::DelayTime::create(0.1f),
        engine::EaseCircleActionIn::create(engine::FadeTo::create(0.6f, 0)), engine::Hide::create(),
        nullptr));
}

// ---- Info and tutorial ----

ValueMap GVPowerCard::getInfoData() {
    const ValueMap& definition = getOriginalData();
    ValueMap info;
    GameSettings* settings = GameSettings::getInstance();
    // The map built so far written over the stat lines it is merged onto.
    const auto over = [&info](ValueMap lines) {
        // Where both maps have a key, the entry of `info` wins, so "basic_info" and the cooldown
        // set here are not overwritten by the stat lines.
        for (const auto& [key, value] : info) lines[key] = value;
        return lines;
    };
    if (!CardManager::isTowerType(type)) {
        info["basic_info"] = valueAt(definition, "info");
        info["card_cooldown"] = baseCooldown();
        const ValueMap& basic = mapOf(valueAt(definition, "info"));
        const std::string unit = valueAt(basic, "merge_unit_info").asString();
        // A card that names a unit shows that unit's stats at the card's level. Only without such
        // a name are the card's own "stats_data" considered, and they need "merge_object_info" as
        // well.
        if (!unit.empty()) return over(settings->getCardInfo(unit, level, true, false, ""));
        if (valueAt(basic, "merge_object_info").asBool() && has(definition, "stats_data")) {
            return over(GameSettings::getStatLines(mapOf(valueAt(definition, "stats_data")), level));
        }
        return info;
    }
    // A tower card's texts and numbers come from the settings of the tower it builds, found by
    // `towerKey`, and not from the card's definition.
    const ValueMap& tower = mapOf(valueAt(settings->towersSettings, towerKey));
    info["basic_info"] = valueAt(tower, "info");
    info["ability"] = valueAt(mapOf(valueAt(tower, "power")), "cooldown").asFloat();
    const std::string unit = valueAt(mapOf(valueAt(tower, "info")), "merge_unit_info").asString();
    return over(unit.empty() ? settings->getCardInfo(towerKey, level, false, false, "")
                             : settings->getCardInfo(unit, level, true, false, ""));
}

void GVPowerCard::moveToTutorialSlot(bool show, int slot) {
    // `show` as false changes nothing, neither the position nor the slot; this function does not
    // move a card back.
    if (!show || getParent() == nullptr) return;
    float x = engine::Director::getInstance()->getVisibleSize().width * 0.5f;
    // Slots 1 and 2 lie to either side of the middle and any other number stays on it. On a screen
    // 1000 wide they stand at 462 and 538.
    if (slot == 1) x -= 38.0f;
    if (slot == 2) x += 38.0f;
    // The slot stands on the screen's bottom edge (y 0) of the bar slid in,
    // even while the bar is still out: centred on the edge, half the card
    // lay off the screen, out of reach of a finger or a pointer.
    GVStage* scene = GVStage::current();
    GVPowerController* hand = scene ? scene->getPowerController() : nullptr;
    const Vec2 edge(x, 0.0f);
    Vec2 home = hand != nullptr && hand->getCardLayer() == getParent()
                    ? hand->toShownBar(edge)
                    : getParent()->convertToNodeSpace(edge);
    // Lifts the card by the part that lies below its anchor, so its lower edge meets the screen's.
    // With a height of 200, a scale of 0.77 and an anchor of 0.5 that is 77.
    home.y += getContentSize().height * getScaleY() * getAnchorPoint().y;
    // A card of the row the phase keeps lowered waits below its slot; the
    // row's next raise brings it there.
    if (hand != nullptr && !isHeroCard() &&
        CardManager::isTowerType(getType()) != hand->isBuildPhase()) {
        home.y -= GVPowerController::kRowDrop;
    }
    setPosition(home);
    // The slot also becomes the card's home, replacing the place it was given in `init`.
    homePosition = home;
    tutorialSlot = slot;
}
