/*
 * Runs a block of ice on a tower place that either hatches a unit or is bombed away. Normally
 * start arms a delay, execAction spawns the unit and finish hides the block, while update shows an
 * alert whenever the block is off screen. A level-up takes the other path: retire, createPlane,
 * dropBomb, explodeBomb and at last finish, each step started by an action or timer of the one
 * before. The inherited flag "dummy" separates the two: once retire has set it, execAction spawns
 * nothing and update leaves the alert alone.
 */
#include "game/skills/tower/GVSkillTowerIceBlock.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/SaturatingCast.h"
#include "engine/platform/GLView.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/GVFadeActions.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::get;
using skill_record::intOr;

namespace {

constexpr const char* kAlertImage = "wavealert_golem.png";
constexpr const char* kArrowImage = "golemalert_arrow.png";
constexpr const char* kPlaneImage = "snow_golem_plane.png";
constexpr const char* kBombImage = "snow_golem_bomb.png";
constexpr const char* kExplosionAnimations = "snow_golem_bomb_explotion_animations.plist";
constexpr float kAlertPulse = 0.4f;
constexpr float kAlertSmall = 0.95f;
constexpr float kAlertLarge = 1.05f;
// The bomb falls from this height of the stage at this speed (points a second).
constexpr float kBombStartY = 788.0f;
constexpr float kBombSpeed = 500.0f;
constexpr float kBombEaseRate = 2.0f;
constexpr float kBlockFadeOut = 0.5f;
constexpr float kExplosionHeight = 2.0f;
constexpr float kDegreesPerRadian = 57.29578f;

// Falls back to the window size when the director has no view.
engine::Size designSize() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) return view->getDesignResolutionSize();
    return director->getWinSize();
}

// Returns null when the object could not be created; callers check for it.
GVGameObject* imageObject(const char* image) {
    GVGameObject* object = GVGameObject::create();
    if (object != nullptr) object->setTexture(image);
    return object;
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerIceBlock)

GVSkillTowerIceBlock::~GVSkillTowerIceBlock() {
    // Gives back the reference taken in setAlert. The arrow needs no release here, since the alert
    // holds it as its child.
    if (alert) alert->release();
}

bool GVSkillTowerIceBlock::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    planeMargin = 100;
    planeFlightTime = 3.0f;
    // The alert is only prepared here; update puts it on the screen when it is needed.
    setAlert(imageObject(kAlertImage));
    if (alert != nullptr) {
        GVGameObject* arrow = imageObject(kArrowImage);
        if (arrow != nullptr) {
            // Half the content size puts the arrow at the middle of the alert, so it turns about
            // that point when update rotates it.
            const engine::Size size = alert->getContentSize();
            arrow->setPosition(Vec2(size.width / 2.0f, size.height / 2.0f));
            alert->addChild(arrow);
        }
        setAlertArrow(arrow);
    }
    return true;
}

void GVSkillTowerIceBlock::setAlert(GVGameObject* object) {
    if (object == alert) return;
    // The new object is retained before the old one is released, so an object kept alive only by
    // the old alert would survive the change. Null is accepted and simply drops the current alert.
    if (object) object->retain();
    if (alert) alert->release();
    alert = object;
}

// Only takes the alert off the screen. The skill's own reference keeps the object, so update can
// add it again later.
void GVSkillTowerIceBlock::removeAlert() {
    if (alert && alert->getParent()) alert->removeFromParent();
}

void GVSkillTowerIceBlock::start() {
    GVSkill::start();
    GVGameObject* block = getOwner();
    if (block == nullptr) return;
    GVModifierFactory::getInstance()->applyModifiers(block, get(block->getData(), "modifier_ice_block"),
                                                     1, 0, GVModifierFactory::kNoArmy, nullptr);
    // Must come before the loop and the delay below are started, as it would remove them too if
    // they ran on the block.
    block->stopAllActions();
    // Only an interval action can be repeated; when the cast yields null the block just stands
    // without a loop.
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(block->createAnimateAction("preSpawn"))) {
        block->runAction(engine::RepeatForever::create(loop));
    }
    const Value& sound = get(block->getData(), "prespawn_loop_sound");
    if (skill_record::isMap(sound)) playSoundWhileActive(sound.asValueMap());
    // The delay runs on the linked node when there is one, otherwise on the block. On a linked
    // node it is not ended by the block's stopAllActions, so after a level-up it can still fire;
    // the "dummy" check in execAction then stops the spawn.
    engine::Node* node = block->getLinkedNode() ? block->getLinkedNode() : block;
    node->runAction(GVUtils::createDelayedCall(guardCall([this] { execAction(); }),
                                               skill_record::floatOr(data, "delay_to_spawn", 0.0f)));
}

void GVSkillTowerIceBlock::execAction() {
    GVGameObject* block = getOwner();
    GVStage* scene = GVStage::current();
    if (dummy || block == nullptr) return;
    if (scene != nullptr) {
        scene->dropFromInfoPanel(block);
        // Packs two numbers into one: the path in the lower 32 bits and the subpath in the upper
        // 32. Path 3 with subpath 1 gives 4294967296 + 3 = 4294967299. The path must not be
        // negative, since its sign would fill the upper half and hide the subpath.
        const int64_t pathAndLane = static_cast<int64_t>(intOr(data, "path", 0)) |
                                    (static_cast<int64_t>(intOr(data, "subpath", 0)) << 32);
        const Vec2 at = block->getPosition();
        scene->spawnUnitAt(stringAt(data, "unit"), pathAndLane, intOr(data, "node", 0), 0, 0, at.x,
                           at.y);
    }
    // Reached without a stage too: the block then goes away with no unit.
    finish();
}

// Does not end the skill; finish still has to follow. Calling it twice does no harm, which matters
// because after a level-up it runs once there and again in finish.
void GVSkillTowerIceBlock::retire() {
    dummy = true;
    GVGameObject* block = getOwner();
    if (auto* tower = dynamic_cast<GVTower*>(block)) tower->setCanBeSelected(false);
    removeAlert();
    if (block != nullptr) block->removeAllModifiers();
}

void GVSkillTowerIceBlock::finish() {
    GVGameObject* block = getOwner();
    // A call that arrives when this is not the owner's active skill is ignored, so a late callback
    // cannot hide the block.
    if (block == nullptr || block->getActiveSkill() != this) return;
    GVSkill::finish();
    retire();
    block->setVisible(false);
    stopLoopSound();
}

void GVSkillTowerIceBlock::update(float dt) {
    GVSkill::update(dt);
    GVGameObject* block = getOwner();
    if (dummy || block == nullptr || block->getActiveSkill() != this || alert == nullptr) return;
    GVStage* scene = GVStage::current();
    engine::Node* world = scene ? scene->getWorldContainer() : nullptr;
    // The block lives in the scrolling world while the alert lives in the GUI layer, so its
    // position is converted before it is compared with the screen.
    const Vec2 point = world ? world->convertToWorldSpace(block->getPosition()) : block->getPosition();
    const engine::Size size = designSize();
    if (point.x >= 0.0f && point.x <= size.width && point.y >= 0.0f && point.y <= size.height) {
        removeAlert();
        return;
    }
    // Having no parent means the alert is not shown. Adding it and starting the pulse happen once
    // per appearance; the position and rotation below are refreshed on each update.
    if (alert->getParent() == nullptr && scene != nullptr) {
        scene->addToGuiLayer(alert, -1);
        alert->stopAllActions();
        alert->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kAlertPulse, kAlertSmall),
                                     engine::ScaleTo::create(kAlertPulse, kAlertLarge))));
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    // The alert takes the point of the visible area nearest to the block: with an area of 1000 by
    // 700 from the origin, a block at (1200, 300) puts it at (1000, 300).
    alert->setPosition(GVUtils::clampPointToRect(visible, point.x, point.y));
    if (alertArrow != nullptr) {
        const Vec2 from = alert->getPosition();
        // The angle from the alert to the block, in degrees and with its sign turned for the
        // node's rotation. A block straight to the right gives 0, one straight above gives -90.
        alertArrow->setRotation(-std::atan2(point.y - from.y, point.x - from.x) * kDegreesPerRadian);
    }
}

// Retiring comes first so that the golem cannot come out while the plane is on its way. The skill
// stays active until the bomb has done its work and finish runs.
void GVSkillTowerIceBlock::levelUp() {
    retire();
    createPlane();
}

void GVSkillTowerIceBlock::createPlane() {
    GVGameObject* block = getOwner();
    GVStage* scene = GVStage::current();
    if (block == nullptr) return;
    playSound(ValueMap{{"id", Value("ice_snow_golem_plane")}});
    const float margin = static_cast<float>(planeMargin);
    const float width = designSize().width;
    // The flight is level with the block and begins and ends a margin outside the screen, so the
    // plane is not seen appearing or vanishing.
    const Vec2 from(-margin, block->getPositionY());
    const Vec2 to(width + margin, block->getPositionY());
    GVGameObject* plane = imageObject(kPlaneImage);
    if (plane == nullptr) return;
    if (scene != nullptr) scene->addToTopLayer(plane, 0);
    plane->setPosition(from);
    plane->setAnchorPoint(block->getAnchorPoint());
    plane->runAction(engine::Sequence::create(engine::MoveTo::create(planeFlightTime, to),
                                              engine::RemoveSelf::create(true)));
    // The bomb leaves the plane when it passes over the block.
    const float share = static_cast<float>(engine::truncateSaturating<int>(block->getPositionX() - from.x)) /
                        (width + 2.0f * margin);
    // The plane flies at constant speed, so the share of the way equals the share of the time.
    // With width 1000, margin 100 and the block at x 500 it is 600 / 1200 = 0.5, and the bomb
    // drops after 1.5 seconds.
    scheduleOn(plane, planeFlightTime * share, [this] { dropBomb(); });
}

void GVSkillTowerIceBlock::dropBomb() {
    GVGameObject* block = getOwner();
    GVStage* scene = GVStage::current();
    GVGameObject* bomb = imageObject(kBombImage);
    if (block == nullptr || bomb == nullptr) return;
    if (scene != nullptr) scene->addToTopLayer(bomb, 0);
    bomb->setPosition(Vec2(block->getPositionX(), kBombStartY));
    // Anchored at the middle of its bottom edge, so its lower end is what arrives at the block's
    // position.
    bomb->setAnchorPoint(Vec2(0.5f, 0.0f));
    // Distance over speed gives the time: a block at y 288 means a fall of 500 points, which lasts
    // 1 second. The ease makes the bomb start slowly but keeps that time.
    const float fall = bomb->getPositionY() - block->getPositionY();
    // The bomb is hidden before the explosion starts, and removed only after the callback has run.
    bomb->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveTo::create(fall / kBombSpeed, block->getPosition()),
                               kBombEaseRate),
        engine::Hide::create(), engine::CallFunc::create(guardCall([this] { explodeBomb(); })),
        engine::RemoveSelf::create(true)));
}

void GVSkillTowerIceBlock::explodeBomb() {
    GVGameObject* block = getOwner();
    GVStage* scene = GVStage::current();
    if (block == nullptr) return;
    stopLoopSound();
    // Ends the endless pre-spawn loop, which would otherwise play on against the death animation.
    block->stopAllActions();
    // The skill finishes only after the death animation and the fade. This is set up before the
    // explosion is created, so the block goes away even if the explosion cannot be made.
    block->runAction(engine::Sequence::create(
        timedAnimation(block->createAnimateAction("death")), GVFadeOut::create(kBlockFadeOut),
        engine::CallFunc::create(guardCall([this] { finish(); }))));
    playSound(ValueMap{{"id", Value("bomb_hit_sound")}});
    GVGameObject* explosion = GVGameObject::create();
    if (explosion == nullptr) return;
    explosion->loadAnimationsFromData(kExplosionAnimations);
    explosion->setAnchorPoint(block->getAnchorPoint());
    explosion->setPosition(block->getPosition());
    explosion->setHeight(kExplosionHeight);
    if (scene) scene->addToEntitiesLayer(explosion, 0);
    // The explosion removes itself when its animation ends; the skill keeps no pointer to it.
    explosion->runAction(engine::Sequence::create(
        timedAnimation(explosion->createAnimateAction("run")), engine::RemoveSelf::create(true)));
}
