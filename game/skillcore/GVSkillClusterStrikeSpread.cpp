/*
 * Counts landing reports for one strike, answers the early ones with a ring of new bullets, and
 * takes the owner out of play once the count is full or the reports dry up. The primary count has
 * to be set before the first report: at zero, that report already meets the total and removes the
 * owner. A bursting report stores its hit position as the shared centre, which both the aim points
 * and the new bullets' start then read.
 */
#include "game/skillcore/GVSkillClusterStrikeSpread.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

GVSkillClusterStrikeSpread::~GVSkillClusterStrikeSpread() = default;

GVSkillClusterStrikeSpread* GVSkillClusterStrikeSpread::create(GVGameObject* owner,
                                                               ValueMap record) {
    return createSkillObject<GVSkillClusterStrikeSpread>(owner, std::move(record));
}

bool GVSkillClusterStrikeSpread::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    amount = intOr(data, "amount", 0);
    receivedCount = 0;
    return true;
}

void GVSkillClusterStrikeSpread::refreshLevelValues() {
    GVSkill::refreshLevelValues();
    amount = intOr(data, "amount", 0);
}

int32_t GVSkillClusterStrikeSpread::getPrimaryCount() {
    return primaryCount;
}

void GVSkillClusterStrikeSpread::setPrimaryCount(int32_t count) {
    primaryCount = count;
}

void GVSkillClusterStrikeSpread::receiveProyectil(GVTarget* record) {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr || ownerRemoved) return;
    ++receivedCount;
    // Removing the owner may release this skill; both stay whole until the
    // report is handled.
    retain();
    ownerObject->retain();

    if (dummy) {
        // No bursts: every report is a primary.
        if (receivedCount >= primaryCount) removeOwner();
    } else {
        // With 3 primaries and an amount of 4 the total is 3 + 12 = 15: reports 1 to 3 burst, 4 to
        // 14 only count and restart the timeout, and 15 removes the owner. With an amount of 0 the
        // last primary meets the total itself.
        const int32_t total = primaryCount + primaryCount * amount;
        if (receivedCount >= total) {
            removeOwner();
        } else if (receivedCount <= primaryCount) {
            // Without a record the burst reuses the centre of an earlier report.
            if (record) spreadCentre = record->getHitPosition();
            spread();
        }
        if (!ownerRemoved && receivedCount >= primaryCount) armLandingTimeout();
    }

    // The skill's own release comes last: it may destroy this object, so no member may be touched
    // after it.
    ownerObject->release();
    release();
}

void GVSkillClusterStrikeSpread::armLandingTimeout() {
    // The lambda holds its generation by value, so only the newest wait still matches when it
    // fires. A report 4 seconds into a wait gives the owner a fresh 5.
    const int32_t generation = ++timeoutGeneration;
    scheduleOn(owner.get(), kLandingTimeout, [this, generation] {
        if (generation == timeoutGeneration && !ownerRemoved) removeOwner();
    });
}

void GVSkillClusterStrikeSpread::removeOwner() {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr || ownerRemoved) return;
    // Set ahead of the removal, so a call arriving while the owner is being taken out stops at the
    // guard above.
    ownerRemoved = true;
    ownerObject->removeFromParentAndCleanup(true);
}

void GVSkillClusterStrikeSpread::spread() {
    if (!has(data, "amount")) return;
    for (GVTarget* record : computeSpreadTargets()) shootAt(record);
}

std::vector<GVTarget*> GVSkillClusterStrikeSpread::computeSpreadTargets() {
    const int ratio = intOr(data, "ratio", 0);
    const float draw = GVUtils::randomUnit();
    std::vector<GVTarget*> records;
    // Also keeps the division below from dividing by zero. The random number is already drawn, so
    // an empty burst still uses one up.
    if (amount < 1) return records;
    const int width = 2 * ratio;
    const int height = engine::truncateSaturating<int>(static_cast<float>(width) * 0.7f);
    int angle = static_cast<int>(draw * 360.0f);
    // Whole degrees: with an amount that does not divide 360 the ring is
    // left open between its last and first point.
    const int step = 360 / amount;
    // An amount of 7 gives a step of 51: the points sit 0 to 306 degrees past the start, leaving a
    // gap of 54.
    for (int i = 0; i < amount; ++i) {
        const engine::Vec2 point = GVUtils::pointOnEllipse(angle, height, width, spreadCentre);
        records.push_back(GVTarget::createWithPosition(point, false));
        angle += step;
    }
    return records;
}

void GVSkillClusterStrikeSpread::shootAt(GVTarget* record) {
    if (has(data, "stats_data") && skill_record::isMap(get(data, "stats_data"))) {
        applyStatsData(get(data, "stats_data").asValueMap());
    }
    // A reference into `data`: what is written here stays for the next shot, while the bullet gets
    // its own copy.
    Value& slot = data["proyectile"];
    if (!skill_record::isMap(slot)) slot = Value(ValueMap{});
    ValueMap& projectile = slot.asValueMap();

    if (!statValues.empty() && has(statValues, "items")) {
        const Value& items = get(statValues, "items");
        projectile["stats_data"] = items;
        const ValueMap& itemMap =
            skill_record::isMap(items) ? items.asValueMap() : engine::emptyValueMap;
        const Value& itemProjectile = get(itemMap, "proyectile");
        if (skill_record::isMap(itemProjectile)) {
            const ValueMap& item = itemProjectile.asValueMap();
            // All three forms go first, so a fixed damage left by an earlier shot can't stand
            // beside a range written now.
            projectile.erase("damage");
            projectile.erase("damage_min");
            projectile.erase("damage_max");
            if (has(item, "damage")) {
                projectile["damage"] = get(item, "damage").asInt();
            } else {
                projectile["damage_min"] = intOr(item, "damage_min", 0);
                projectile["damage_max"] = intOr(item, "damage_max", 0);
            }
            if (has(item, "heal_points")) projectile["heal_points"] = get(item, "heal_points");
        }
    }

    GVGameObject* shooter = owner.get();
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        ValueMap(projectile), spreadCentre, record, shooter, level);
    if (bullet == nullptr) return;
    if (GVStage* scene = GVStage::current()) scene->addToTopLayer(bullet, 0);
}
