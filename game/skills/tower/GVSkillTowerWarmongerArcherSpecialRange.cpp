/*
 * Runs one joint shot by the archers attached to a tower. The start check gathers the archers and
 * holds them until a second one is free, then the start picks an aim from the target's angle,
 * plays matching animations and times the shot. The end comes through receiveProyectil, whose
 * closing animation leads to finish, which gives the archers back. The aim name ties the steps
 * together: it selects the archers' animations and the point the shot leaves from. In the
 * animation steps the first archer in the list leads, and its callbacks carry the cast on.
 */
#include "game/skills/tower/GVSkillTowerWarmongerArcherSpecialRange.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using ranged_record::mapAt;
using skill_animation::timedAnimation;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

namespace {

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

GVSkillTowerWarmongerArcherSpecialRange* GVSkillTowerWarmongerArcherSpecialRange::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerWarmongerArcherSpecialRange>(owner, std::move(record));
}

bool GVSkillTowerWarmongerArcherSpecialRange::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSimpleAnimationRange::init(ownerObject, std::move(record))) return false;
    shootPositions = mapAt(data, "shoot_position");
    return true;
}

GVRetainedList<GVGameObject> GVSkillTowerWarmongerArcherSpecialRange::archers() const {
    const GVGameObject* tower = getTowerOwner();
    // Falls back to the second lookup when the first gives no tower. With neither the list is
    // empty, and the loops over it do nothing.
    if (tower == nullptr) tower = getOwnerTower();
    return tower ? tower->getAttachedUnits() : GVRetainedList<GVGameObject>();
}

std::string GVSkillTowerWarmongerArcherSpecialRange::aimAnimation(const char* key) const {
    // Looks up "angle_unit_animation", then the current aim, then the key. A missing key gives an
    // empty string, to which callers still add "1" or "2".
    const ValueMap& perAim = mapAt(mapAt(data, "angle_unit_animation"), aim.c_str());
    return has(perAim, key) ? get(perAim, key).asString() : std::string();
}

// This check changes state, and its effect builds up over several calls. If archer A is idle and B
// is busy, the first call holds A and returns false. Once B is idle, a later call holds B as well
// and searches for a target. If the search fails both stay held, and the next call searches again.
bool GVSkillTowerWarmongerArcherSpecialRange::canStart() {
    if (!GVSkill::canStart()) return false;
    for (GVGameObject* object : archers()) {
        auto* archer = dynamic_cast<GVUnit*>(object);
        if (archer == nullptr) continue;
        // Barred even while busy, so that an archer does not begin another skill of its own after
        // the present one and the pair can come together.
        archer->setCanUseSkills(false);
        // Read again for each archer, so one call can hold the first idle archer and go on to the
        // second.
        GVUnit* held = heldArcher.get();
        if (held == nullptr) {
            if (!archer->hasActiveSkill()) {
                archer->setHeld(true);
                heldArcher = archer;
            }
        } else if (archer != held && !archer->hasActiveSkill()) {
            archer->setHeld(true);
            return findTargets();
        }
    }
    return false;
}

void GVSkillTowerWarmongerArcherSpecialRange::computeAngle() {
    const GVGameObject* ownerObject = getOwner();
    GVTarget* aimed = getAimedTarget();
    if (ownerObject == nullptr || aimed == nullptr) return;
    const Vec2 from = ownerObject->getAnchorWorldPosition();
    const Vec2 to = aimed->getPosition();
    // Degrees run counter-clockwise from the right. From (100, 100) a target at (100, 200) gives
    // 90, and one at (50, 50) gives -135, which the next step turns into 225.
    int angle = static_cast<int>(
        std::lround(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI));
    if (angle < 0) angle += 360;

    const Value& table = get(data, "angles");
    if (skill_record::isList(table)) {
        for (const Value& entry : table.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            const ValueMap& range = entry.asValueMap();
            // Both ends of a range belong to it, and the first match wins. If no entry matches,
            // the aim keeps its former value.
            if (angle >= get(range, "from").asDouble() && angle <= get(range, "to").asDouble()) {
                aim = get(range, "animation").asString();
                return;
            }
        }
        return;
    }
    // These limits are exclusive: 36 is "up", while 35 and 145 are "lateral". In the examples
    // above, 90 gives "up" and 225 gives "down".
    if (angle > 35 && angle < 145) {
        aim = "up";
    } else if (angle > 210 && angle < 335) {
        aim = "down";
    } else {
        aim = "lateral";
    }
}

void GVSkillTowerWarmongerArcherSpecialRange::start() {
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    if (has(data, "angle_animation")) computeAngle();
    // Both tests are case-sensitive and look for a part of the name, so an aim called "upLeft"
    // counts as up and as left.
    const bool up = contains(aim, "up");
    const bool left = contains(aim, "Left");
    const std::string base = aimAnimation("animation_start");

    bool lead = true;
    for (GVGameObject* object : archers()) {
        auto* archer = dynamic_cast<GVUnit*>(object);
        if (archer == nullptr) continue;
        archer->setIdleAnimationSuffix(up ? "Up" : "");
        archer->stopActions();
        archer->setFlippedX(left);
        // The lead's animation carries the callback that starts the loop for both, so it is queued
        // once. The two take opposite numbers, and these swap when they face left: the lead plays
        // "2" and the other "1".
        if (lead) {
            archer->runAction(engine::Sequence::create(
                timedAnimation(archer->createAnimateAction(base + (left ? "2" : "1"))),
                engine::CallFunc::create(guardCall([this] { startShootersLoop(); }))));
            lead = false;
        } else if (engine::Action* animate = archer->createAnimateAction(base + (left ? "1" : "2"))) {
            archer->runAction(animate);
        }
    }

    for (engine::Node* child : ownerObject->getChildren()) {
        auto* effect = dynamic_cast<GVCommonObject*>(child);
        // The effect to play is picked by its drawing order, 0 for an upward aim and 2 otherwise.
        // The loop stops at the first match.
        if (effect == nullptr || effect->getLocalZOrder() != (up ? 0 : 2)) continue;
        effect->setFlippedX(left);
        effect->stopAllActions();
        engine::Action* run = effect->createAnimateAction("run");
        auto* loop = dynamic_cast<engine::ActionInterval*>(run);
        std::vector<engine::FiniteTimeAction*> steps{timedAnimation(effect->createAnimateAction("start"))};
        // Without a usable "run" animation the effect plays "start" alone.
        if (loop != nullptr) steps.push_back(engine::RepeatForever::create(loop));
        effect->runAction(engine::Sequence::create(steps));
        break;
    }

    // The shot is timed on the owner by its own delay, so it does not depend on how long the
    // archers' animations last.
    const float delay = floatOr(data, up ? "action_time_up" : "action_time_down", 0.0f);
    ownerObject->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::CallFunc::create(guardCall([this] { execAction(); }))));
}

void GVSkillTowerWarmongerArcherSpecialRange::startShootersLoop() {
    const std::string loop = aimAnimation("animation_loop");
    bool lead = true;
    for (GVGameObject* object : archers()) {
        auto* archer = dynamic_cast<GVUnit*>(object);
        if (archer == nullptr) continue;
        const bool mirrored = archer->isFlippedX();
        // Works out the same number as start did, this time from the flip that start left on the
        // archer: a mirrored lead gets "2" and its partner "1".
        const std::string name = loop + ((lead ? mirrored : !mirrored) ? "2" : "1");
        lead = false;
        if (auto* animate = dynamic_cast<engine::ActionInterval*>(archer->createAnimateAction(name))) {
            archer->runAction(engine::RepeatForever::create(animate));
        }
    }
}

void GVSkillTowerWarmongerArcherSpecialRange::execAction() {
    shoot(mapAt(data, "proyectile"), target);
}

void GVSkillTowerWarmongerArcherSpecialRange::shoot(const ValueMap& record, GVTarget* aimed) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(record, getShootOrigin(), aimed,
                                                                    ownerObject, level);
    if (bullet == nullptr) return;
    if (GVStage* scene = GVStage::current()) scene->addToTopLayer(bullet, 0);
}

Vec2 GVSkillTowerWarmongerArcherSpecialRange::getShootOrigin() {
    const GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return Vec2::ZERO;
    // An aim without an entry shoots from the owner's anchor itself. With the anchor at (300, 200)
    // and an offset of (10, 40) the shot leaves from (310, 240).
    const ValueMap& offset = mapAt(shootPositions, aim.c_str());
    return ownerObject->getAnchorWorldPosition() +
           (offset.empty() ? Vec2::ZERO : GVUtils::vec2FromValueMap(offset));
}

void GVSkillTowerWarmongerArcherSpecialRange::receiveProyectil(GVTarget* /*record*/) {
    const GVGameObject* ownerObject = getOwner();
    // A call that comes after the cast has ended or another skill has taken over must not stop the
    // archers or finish again.
    if (ownerObject == nullptr || ownerObject->getActiveSkill() != this) return;
    const std::string end = aimAnimation("animation_end");
    bool lead = true;
    for (GVGameObject* object : archers()) {
        auto* archer = dynamic_cast<GVUnit*>(object);
        if (archer == nullptr) continue;
        // Ends the repeating loop, which would otherwise run on beside the end animation.
        archer->stopActions();
        const bool mirrored = archer->isFlippedX();
        // Only the lead's end animation leads to finish, so the cast is closed once however many
        // archers there are.
        if (lead) {
            endShooterAnimation(archer, end + (mirrored ? "2" : "1"));
            lead = false;
        } else if (engine::Action* animate = archer->createAnimateAction(end + (mirrored ? "1" : "2"))) {
            archer->runAction(animate);
        }
    }
}

void GVSkillTowerWarmongerArcherSpecialRange::endShooterAnimation(GVUnit* archer,
                                                                  const std::string& animation) {
    archer->runAction(engine::Sequence::create(
        timedAnimation(archer->createAnimateAction(animation)),
        engine::CallFunc::create(guardCall([this] { finish(); }))));
}

void GVSkillTowerWarmongerArcherSpecialRange::finish() {
    GVSkill::finish();
    // Undoes what canStart did to the archers, including any that were barred from skills but not
    // held. Without this they would stay unable to act on their own.
    for (GVGameObject* object : archers()) {
        auto* archer = dynamic_cast<GVUnit*>(object);
        if (archer == nullptr) continue;
        archer->setHeld(false);
        archer->setCanUseSkills(true);
    }
    // Forgotten so that the next canStart chooses its first archer anew.
    heldArcher.reset();
}
