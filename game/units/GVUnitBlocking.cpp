// Melee blocking: a blocker (a soldier, a hero) claims an enemy in range of
// its rally point, walks to a place beside it and the two fight until one
// dies or leaves. An enemy has one main partner; further blockers stand on
// its two side slots and keep looking for a free enemy of their own.
#include <cmath>

#include "engine/base/EventDispatcher.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVOwnerTower.h"
#include "game/units/GVSquad.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::Vec2;

namespace {

// Side slots lie this far above (slot 1) and below (slot 2) the partner, and
// an extra blocker stands this much closer to the partner's side.
constexpr float kSideSlotOffset = 6.0f;
constexpr float kSideSlotNudge = 3.0f;

// A box around the block range's ellipse (as wide as the range, 70 % as
// high), with slack for rounding: on a crowded stage almost every enemy is
// far from a blocker's centre, and the box turns those away before the full
// test of `canBlock`, which accepts nothing outside the range.
class BlockBox {
public:
    BlockBox(const Vec2& centre, int range)
        : centre_(centre),
          halfWidth_(std::fabs(static_cast<float>(range)) * 0.5f * kSlack + 1.0f),
          halfHeight_(std::fabs(static_cast<float>(range)) * 0.35f * kSlack + 1.0f) {}

    bool contains(const Vec2& point) const {
        return std::fabs(point.x - centre_.x) <= halfWidth_ &&
               std::fabs(point.y - centre_.y) <= halfHeight_;
    }

private:
    static constexpr float kSlack = 1.001f;
    Vec2 centre_;
    float halfWidth_;
    float halfHeight_;
};

bool holds(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != Value::Type::NONE;
}

}  // namespace

// --- Search ---

void GVUnit::findBlockTarget() {
    checkBlockPartner();
    if (blockType != BlockBlocker) return;
    GVUnit* current = partner.get();
    // A main partner holds its enemy; only extra blockers and free units
    // look further.
    if (engaged && current != nullptr && current->partner.get() == this) return;

    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (layer == nullptr) return;
    const int army = GVLayerEntities::getOpposingArmy(armyType);
    // The lists are walked in order, so the first match and the fallback
    // are those of a walk without the box.
    const BlockBox box(getBlockCentre(), blockRange);
    const GVLayerEntities::UnitFilter nearby = [this, &box](GVUnit* target) {
        return box.contains(target->getPosition()) && blockFilter(target);
    };

    if (engaged) {
        GVUnit* free = layer->findFirstUnit(army, nearby, false);
        if (free == nullptr) return;
        if (current != nullptr && sideSlot > 0 && current->sideSlotCounts[sideSlot] > 0) {
            --current->sideSlotCounts[sideSlot];
        }
        sideSlot = 0;
        startBlock(free);
        return;
    }
    fallbackBlockTarget.reset();
    if (GVUnit* free = layer->findFirstUnit(army, nearby, false)) {
        startBlock(free);
    } else if (GVUnit* crowded = fallbackBlockTarget.get()) {
        // Every enemy in range is held already: join one as an extra blocker.
        startBlock(crowded);
    }
}

Vec2 GVUnit::getBlockCentre() const {
    if (squad != nullptr) return squad->getRallyPoint();
    if (const GVOwnerTower* tower = getOwner()) {
        if (walkType == WalkPath || walkType == WalkStationary) return tower->getRallyPoint();
        if (tower->hasRallyAction()) return tower->getRallyPoint();
    }
    return getHomePoint();
}

bool GVUnit::canBlock(GVUnit* target) {
    if (target == nullptr || target->isDead() || !target->canBeBlockedFlag) return false;
    if (!GVUtils::isInsideRange(getBlockCentre(), target->getPosition(), 0.0f,
                                static_cast<float>(blockRange), Vec2::ZERO)) {
        return false;
    }
    if (hasBlockCustomFills) {
        const auto fills = data.find("block_custom_fills");
        if (fills != data.end() && fills->second.getType() == Value::Type::MAP) {
            for (const auto& [name, wanted] : fills->second.asValueMap()) {
                if (!target->hasStateValue(name, wanted.asBool() ? 1 : 0)) return false;
            }
        }
    }
    if (target->partner.get() == nullptr) return true;
    fallbackBlockTarget = target;
    return false;
}

// --- Claim and places ---

void GVUnit::becomeMainPartnerOf(GVUnit* target) {
    GVSkillBase* busy = target->getActiveSkillBase();
    if (busy == nullptr || busy->onBlocked()) target->runIdleAnimation();
    target->engaged = true;
    target->blockHeldInPlace = false;
    target->fighting = false;
    target->partner = this;
    target->sideSlotCounts[0] = target->sideSlotCounts[1] = target->sideSlotCounts[2] = 0;
    target->sideSlot = 0;
    target->stopWalking();
}

void GVUnit::startBlock(GVUnit* target) {
    if (target == nullptr) return;
    engaged = true;
    blockHeldInPlace = false;
    partner = target;
    setWalkSpeed(blockSpeed);
    if (holds(data, "block_walk_prefix")) walkPrefix = data["block_walk_prefix"].asString();
    if (data["block_trail"].getType() == Value::Type::MAP) {
        const engine::ValueMap trail = data["block_trail"].asValueMap();
        data["walk_trail"] = trail;
        refreshWalkTrail();
        const auto cooldown = trail.find("cooldown");
        if (cooldown != trail.end() && cooldown->second.getType() != Value::Type::NONE) {
            walkTrailCooldown = walkTrailTimer = cooldown->second.asFloat();
        }
    }
    if (walkType == WalkRouted) clearRoute();
    if (target->partner.get() == nullptr) becomeMainPartnerOf(target);

    blockPosition = getBlockPosition();
    fighting = false;
    if (GVSkillBase* busy = getActiveSkillBase(); busy != nullptr && !busy->onBlocked()) return;
    destination = blockPosition;
    facingSector = SectorNone;
    faceTowards(true, blockPosition.x, blockPosition.y);
    if (movementSkill != nullptr) movementSkill->onBlockStarted();
}

Vec2 GVUnit::getBlockPosition() {
    GVUnit* other = partner.get();
    if (other == nullptr) return getPosition();
    const bool mirrored = other->isFlippedX();
    float side = 0.0f;
    float nudge = 0.0f;
    if (other->partner.get() == this) {
        sideSlot = 0;
    } else {
        int slot = 0;
        if (other->sideSlotCounts[1] == 0) {
            slot = 1;
        } else if (other->sideSlotCounts[2] == 0) {
            slot = 2;
        } else {
            slot = GVUtils::randomUnit() >= 0.5f ? 1 : 2;
        }
        ++other->sideSlotCounts[slot];
        sideSlot = slot;
        side = slot == 1 ? kSideSlotOffset : -kSideSlotOffset;
        nudge = mirrored ? kSideSlotNudge : -kSideSlotNudge;
    }
    // The partner looks left when mirrored: the blocker stands in front.
    const float reach = static_cast<float>(blockXPosition + other->blockXPosition);
    const Vec2 at = other->getPosition();
    return Vec2(at.x + (mirrored ? -reach : reach) + nudge, at.y + side);
}

void GVUnit::startFight() {
    GVUnit* other = partner.get();
    if (blockType == BlockBlocker && other != nullptr) {
        setFlippedX(getPositionX() > other->getPositionX());
    }
    fighting = true;
    if (data["run_event_on_fight"].asBool()) {
        getEventDispatcher()->dispatchCustomEvent("on_start_fight", other);
    }
}

// --- Checks and release ---

void GVUnit::checkBlockPartner() {
    if (!engaged || blockType == BlockHeld) return;
    const GVUnit* other = partner.get();
    bool valid = other != nullptr && !other->isDead() && other->partner.get() != nullptr &&
                 other->getArmyType() != getArmyType();
    if (valid && blockType == BlockBlockable) valid = other->partner.get() == this;
    if (valid) return;
    if (blockType == BlockBlocker) {
        if (walkType == WalkPath) {
            rejoinPath = true;
            walkOnPath(10, 5, true, 200, false, false);
            if (engaged) releaseBlock();
        } else {
            walkFree();
            // A movement skill may have taken the walk over without leaving
            // the block.
            if (engaged) releaseBlock();
        }
        fighting = false;
        return;
    }
    partner.reset();
    engaged = false;
    fighting = false;
}

void GVUnit::releaseBlock() {
    engaged = false;
    if (blockType != BlockBlocker) {
        partner.reset();
        fighting = false;
        return;
    }
    if (GVUnit* other = partner.get()) {
        if (other->partner.get() == this) {
            other->partner.reset();
        } else if (sideSlot > 0 && other->sideSlotCounts[sideSlot] > 0) {
            --other->sideSlotCounts[sideSlot];
        }
    }
    // A partner that left play has cleared the handle already; the speed
    // and slot are restored either way.
    partner.reset();
    fighting = false;
    sideSlot = 0;
    setWalkSpeed(baseSpeed);
}

void GVUnit::engageInPlace(GVUnit* target) {
    if (target == nullptr) return;
    engaged = true;
    partner = target;
    blockPosition = getPosition();
    fighting = true;
    blockHeldInPlace = true;
    if (GVSkillBase* busy = getActiveSkillBase(); busy == nullptr || busy->onBlocked()) {
        destination = blockPosition;
        facingSector = SectorNone;
    }
    // The target fights this unit as its main partner, also when another
    // unit held it before.
    becomeMainPartnerOf(target);
    target->setFlippedX(target->getPositionX() > getPositionX());
    faceTowards(true, target->getPositionX(), target->getPositionY());
}

// --- Queries ---

bool GVUnit::isInMelee(bool mutualOnly) const {
    const GVUnit* other = partner.get();
    switch (blockType) {
        case BlockHeld:
            return engaged;
        case BlockBlocker:
            if (other == nullptr || !fighting) return false;
            return !mutualOnly || other->partner.get() == this;
        case BlockBlockable:
            return other != nullptr && other->fighting;
        default:
            return false;
    }
}

bool GVUnit::isInFight() const {
    switch (blockType) {
        case BlockBlocker:
            return fighting;
        case BlockBlockable: {
            const GVUnit* other = partner.get();
            return other != nullptr && other->fighting;
        }
        case BlockHeld:
            return engaged;
        default:
            return false;
    }
}

void GVUnit::resumeOrFacePartner(bool runIdle) {
    if (isMoving() || resumeWalking()) return;
    if (runIdle) runIdleAnimation();
    if (!isInFight()) return;
    if (const GVUnit* other = partner.get()) setFlippedX(getPositionX() > other->getPositionX());
}

void GVUnit::onSkillsFinished() {
    checkBlockPartner();
    if (idleFlipSkill != nullptr) idleFlipSkill->resetCooldown();
    if (hasActiveSkill() || isMoving()) return;
    resumeOrFacePartner(true);
}
