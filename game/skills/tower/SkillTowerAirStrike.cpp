/*
 * Runs two tower skills. The air strike sends planes over the stage, marks the targets found at
 * the start, and gives each its own delayed bomb, timed from its x; a separate delay on the owner
 * ends the cast, so neither the planes nor the bombs decide its length. The other skill only picks
 * a side before its base class shoots: it sets the animation and shoot position keys, then hands
 * over to the ordinary start.
 */
#include "game/skills/tower/SkillTowerAirStrike.h"

#include <memory>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"  // the record follows its unit weakly

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using ranged_record::mapAt;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

namespace {

// Each x is negative, so the planes enter from the left, staggered. After flying 1350 they end at
// x 1240, 1100 and 1300.
const Vec2 kPlaneStarts[] = {Vec2(-110, 500), Vec2(-250, 410), Vec2(-50, 350)};
// Applied with the target rules in force, as a skill of no army.
constexpr int kModifierArmy = 2;

}  // namespace

// --- Air strike ---

SkillTowerAirStrike* SkillTowerAirStrike::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<SkillTowerAirStrike>(owner, std::move(record));
}

bool SkillTowerAirStrike::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    scene = GVStage::current();
    // With no "flight_duration" the value is 0, which makes every drop delay 0 as well.
    flightDuration = floatOr(data, "flight_duration", 0.0f);
    return true;
}

void SkillTowerAirStrike::start() {
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    playSound(ValueMap{{"id", Value("vl_sfx_commandCenterNewSkill_planes")}});
    if (scene != nullptr) {
        for (const Vec2& from : kPlaneStarts) {
            engine::Sprite* plane =
                engine::Sprite::createWithSpriteFrameName("asst_command_center_plane.png");
            if (plane == nullptr) continue;
            scene->addToTopLayer(plane, 0);
            plane->setPosition(from);
            // The plane removes itself at the end of its move; otherwise one more set of sprites
            // would stay in the top layer after each cast.
            plane->runAction(engine::Sequence::create(
                engine::MoveBy::create(flightDuration, Vec2(kFlightDistance, 0.0f)),
                engine::RemoveSelf::create()));
        }
    }
    findTargets();
    // The loop runs over a copy of the list, so a change to targets while modifiers are applied
    // can't upset the iteration.
    const std::vector<GVTarget*> found = targets.items();
    for (GVTarget* record : found) scheduleDrop(record);
    // The animation is optional: without one the cast still ends on time, because the finish hangs
    // on the delay below and not on this loop, which never ends by itself.
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(
            ownerObject->createAnimateAction(skill_animation::stringAt(data, "animation_start")))) {
        ownerObject->runAction(engine::RepeatForever::create(loop));
    }
    ownerObject->runAction(engine::Sequence::create(
        engine::DelayTime::create(flightDuration),
        engine::CallFunc::create(guardCall([this] { finish(); }))));
}

// The modifier needs a live object behind the record, but the drop is scheduled even without one,
// since the bomb only needs the record's position.
void SkillTowerAirStrike::scheduleDrop(GVTarget* record) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || record == nullptr) return;
    if (has(data, "modifier") && record->getObject() != nullptr) {
        GVModifierFactory::getInstance()->applyModifiers(record->getObject(), get(data, "modifier"),
                                                         level, 0, kModifierArmy, nullptr);
    }
    // Turns x into the time the planes need to get there. With a flight of 2 seconds, x 550 gives
    // 550 * 2 / 1100 = 1 second, when the planes are at 565, 425 and 625. An x of 1210 gives 2.2
    // seconds, which is after the cast has finished.
    const float delay = record->getPosition().x * flightDuration / kDropDivisor;
    // The delayed call holds its record, also when it never runs.
    record->retain();
    // The copies of the callback share this one pointer, so the retain above is matched by exactly
    // one release, when the last copy is destroyed.
    const std::shared_ptr<GVTarget> held(record, [](GVTarget* r) { r->release(); });
    // Off the tower's own actions: its return to its idle animation at the
    // end of the cast stops them, and a target past the planes' reach is
    // bombed only after that end. A cancel of the cast still stops it.
    scheduleWhileOwnerActs(delay, [this, held] { dropOnTarget(held.get()); });
}

void SkillTowerAirStrike::dropOnTarget(GVTarget* record) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || record == nullptr) return;
    // A copy, so the stats and damage written below stay in this bomb and don't build up in the
    // skill's record.
    ValueMap bomb = mapAt(data, "proyectile");
    const ValueMap stats = getCustomData();
    if (has(stats, "items") && skill_record::isMap(get(stats, "items"))) {
        const ValueMap& items = get(stats, "items").asValueMap();
        bomb["stats_data"] = items;
        if (skill_record::isMap(get(items, "proyectile"))) {
            GVSkillTowerSimpleAnimationRange::overrideDamage(bomb, mapAt(items, "proyectile"));
        }
    }
    // Updated before its position is read, because that position, plus the optional offset,
    // becomes the bomb's starting point.
    record->update(GVTarget::kLookAhead);
    const ValueMap& offset = mapAt(data, "shoot_position");
    const Vec2 from =
        record->getPosition() + (offset.empty() ? Vec2::ZERO : GVUtils::vec2FromValueMap(offset));
    GVBullet* bullet =
        GVBulletFactory::getInstance()->createBullet(bomb, from, record, ownerObject, level);
    if (bullet != nullptr && scene != nullptr) scene->addToTopLayer(bullet, 0);
}

// --- Mirrored range shot ---

SkillTowerCommandCenterRange* SkillTowerCommandCenterRange::create(GVGameObject* owner,
                                                                   ValueMap record) {
    return createSkillObject<SkillTowerCommandCenterRange>(owner, std::move(record));
}

void SkillTowerCommandCenterRange::start() {
    // Reset on every cast, because the last one may have left the flipped key here.
    startAnimationKey = "animation_start";
    const GVGameObject* ownerObject = getOwner();
    if (has(data, "animation_start_flipped") && ownerObject != nullptr) {
        GVTarget* aimed = target != nullptr ? target : (targets.empty() ? nullptr : targets.front());
        // With no target known the mirroring of the last cast stays for the
        // shoot position, but the start animation is the plain one.
        if (aimed != nullptr) {
            // Equal x counts as mirrored: with the tower at 400, a hit position of 400 gives the
            // flipped side and 401 the plain one.
            mirrored = aimed->getHitPosition().x <= ownerObject->getTargetPosition().x;
            if (mirrored) startAnimationKey = "animation_start_flipped";
        }
    }
    // The flag is only written above, so a record without "animation_start_flipped" keeps the
    // plain shoot position too. Both keys are set before the base start, which carries on the cast
    // with them.
    shootPositionKey = mirrored ? "shoot_position_flipped" : "shoot_position";
    GVSkillTowerSimpleAnimationRange::start();
}
