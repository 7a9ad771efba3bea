// Hits, health and armour of a unit.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Director.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitDamageSlots.h"

using engine::Value;
using engine::Vec2;

namespace {

// Half away from zero, as every damage step rounds.
int roundHalfAway(double value) { return engine::truncateSaturating<int>(std::round(value)); }

// The stage's hero shows its health on the hand's hero card too.
GVHealthBar* heroCardBar(const GVUnit* unit) {
    // Null means there is no card to draw on: the unit is no hero, no stage is running, or the
    // stage has no such bar. Callers test the result before using it.
    if (!unit->isHero()) return nullptr;
    GVStage* scene = GVStage::current();
    return scene ? scene->getHeroCardHealthBar() : nullptr;
}

}  // namespace

// Armour is a percentage taken off the damage. Type 1 is reduced by magicArmor, types 0 and 2 by
// armor. With damage 50, armor 40 and piercing 10, type 0 keeps 30 percent armour and returns 35.
float GVUnit::applyArmor(float damage, int type, int armourPiercing) const {
    int value = 0;
    if (type == 1 && magicArmor != 0) {
        value = magicArmor;
    } else if ((type == 0 || type == 2) && armor != 0) {
        value = armor;
    } else {
        // An unknown type, or an armour of zero, lets the damage through unchanged, piercing or
        // not.
        return damage;
    }
    // Wide, so that piercing read from a damaged record cannot overflow.
    if (armourPiercing != 0) {
        value = static_cast<int>(std::clamp<int64_t>(int64_t{value} - armourPiercing, 0, INT32_MAX));
    }
    // Halved after piercing and in whole numbers, so type 2 against armor 45 meets 22 percent.
    if (type == 2) value /= 2;
    return std::round(damage + damage * static_cast<float>(value) / -100.0f);
}

// Runs one hit in a fixed order: level factor, mount, modifier slots, shield skill, damage
// factors, armour, health. Returns true only when the final damage is above zero.
bool GVUnit::receiveDamage(int amount, int type, int armourPiercing,
                           const DamageCallback& callback, GVGameObject* source,
                           float penetration) {
    // A unit whose death has begun takes no more hits: several hits landing
    // in one step (bullets in flight, damage over time, an area strike)
    // would otherwise run the death, its event and its rewards again.
    if (isRemoved() || dying || deathStarted || isDead()) return false;

    const int pre = roundHalfAway(static_cast<double>(amount) * levelDamageFactor);
    if (forwardDamageToParent) {
        // A rider passes the blow to its living mount; without one it takes
        // the hit itself.
        auto* mount = dynamic_cast<GVUnit*>(getHolder());
        // The mount's own receiveDamage then decides the result. The caller's callback does not go
        // along, so it is not called for a forwarded blow.
        if (mount != nullptr && !mount->isDead() && !mount->isDying() && !mount->isRemoved()) {
            return mount->receiveDamage(pre, type, 0, nullptr, source, 0.0f);
        }
    }
    // Tested after the forwarding, so an invulnerable rider still hands the blow to its mount.
    if (invulnerable) return false;

    // Hooks below may end the unit's life; keep it for the rest of the hit.
    retain();
    int remaining = pre;
    // A blow the slots absorb whole ends here: no listener or callback hears of it and wasDamaged
    // stays as it was. The retain above has to be paired on this exit too.
    if (!passBlowThroughModifierSlots(this, remaining, penetration)) {
        release();
        return false;
    }
    // Unlike the slots, a shield that leaves 0 does not end the hit; the steps below still run
    // with zero damage.
    if (unitShield != nullptr) {
        remaining = unitShield->absorbUnitDamage(remaining, penetration);
    }
    float d = static_cast<float>(roundHalfAway(static_cast<double>(remaining) *
                                               receivedDamageFactor * difficultyDamageFactor));
    d = applyArmor(d, type, armourPiercing);

    const int taken = engine::truncateSaturating<int>(d);
    // Subtracted in 64 bits and clamped, so a huge hit cannot wrap round into positive health.
    // Health may fall below zero here; die() sets it to 0.
    health = static_cast<int>(std::clamp<int64_t>(int64_t{health} - taken, INT32_MIN, INT32_MAX));
    if (isInfoShown()) postInfoChanged();
    wasDamaged = true;
    if (recentlyDamagedSkill != nullptr) recentlyDamagedSkill->resetCooldown();

    if (health <= 0 && !invulnerable) {
        // Stored before die(), which announces the death, so whoever handles that event can
        // already read the name. A source without a name leaves the earlier one standing.
        if (source != nullptr && !source->getName().empty()) killerName = source->getName();
        // No bar update is needed on this branch, since die() refreshes the bars itself.
        die(true, true, true, true);
    } else {
        updateHealthBars();
    }
    // A listener may take the unit out of play, and its skills with it:
    // each is held for its call.
    {
        // A death that has already run remove() has cleared damageListeners, so the copy is then
        // empty and no skill is told.
        const GVRetainedList<GVSkillBase> listeners(damageListeners);
        for (GVSkillBase* listener : listeners) {
            listener->onDamageReceived();
            listener->onReceiveDamage(taken);
        }
    }
    // Called for lethal hits and for zero damage as well, and before release(), because it
    // receives this unit.
    if (callback) callback(this, taken);
    release();
    return taken > 0;
}

void GVUnit::receiveDamageOrExplode(int amount, int type, int armourPiercing,
                                    const DamageCallback& callback, GVGameObject* source,
                                    float penetration) {
    if (invulnerable || isRemoved() || dying || deathStarted || isDead()) return;
    const float raw = static_cast<float>(roundHalfAway(static_cast<double>(amount) *
                                                       receivedDamageFactor *
                                                       difficultyDamageFactor));
    // Only a forecast. The untouched amount goes on to receiveDamage, which applies the factors
    // and armour itself; passing the reduced number would count them twice.
    const int would = engine::truncateSaturating<int>(applyArmor(raw, type, armourPiercing));
    // With 30 health, a forecast of 29 is an ordinary hit, while 30 explodes a unit that can.
    if (health > would || !canExplode()) {
        receiveDamage(amount, type, armourPiercing, callback, source, penetration);
        return;
    }
    // This path skips the hit itself, so damage listeners are not told, and the callback gets the
    // health after die() instead of the damage taken.
    dieWithDeathConfig("fx_unit_explode", callback);
}

void GVUnit::setHealth(int value) {
    // Stored as given, with no cap and no death at zero; inheritDeath() relies on this to lay a
    // body down without running die().
    health = value;
    updateHealthBars();
    if (isInfoShown()) postInfoChanged();
}

void GVUnit::setMaxHealth(int value) {
    maxHealth = value;
    if (isInfoShown()) postInfoChanged();
}

void GVUnit::heal(int amount) {
    // Capped at maxHealth: 90 of 100 healed by 25 gives 100. respawn() passes maxHealth to fill a
    // body up from 0.
    health = std::min(maxHealth, health + amount);
    updateHealthBars();
    if (isInfoShown()) postInfoChanged();
}

void GVUnit::setLevel(int newLevel, int skillLevel) {
    level = newLevel;
    readStats();
    // The bars take maxHealth and health as they stand now, so this follows readStats().
    resetHealthBars();
    setSkillsLevel(skillLevel);
}

// Returns the change really made, not the one asked for: armour 90 raised by 25 stops at 100 and
// returns 10, and 15 lowered by 40 stops at 0 and returns -15.
int GVUnit::modifyArmor(int amount, int kind, bool raiseOnly) {
    if (!canBeModifiedArmorFlag) return 0;
    int32_t& value = kind == 0 ? armor : magicArmor;
    const int old = value;
    int change = 0;
    // Here amount is a target, not a step: 25 with amount 40 becomes 40 and returns 15, while 50
    // stays and returns 0. A negative amount goes to the additive branch even with raiseOnly set.
    if (raiseOnly && amount >= 0) {
        if ((kind == 0 || kind == 1) && old >= amount) return 0;
        value = amount;
        change = amount - old;
    } else {
        const int wanted = old + amount;
        if (wanted < 0) {
            value = 0;
            change = -old;
        } else if (wanted <= 100) {
            value = wanted;
            change = amount;
        } else {
            value = 100;
            change = 100 - old;
        }
    }
    if (isInfoShown()) postInfoChanged();
    return change;
}

void GVUnit::addExperience(const std::string& /*skillId*/, float amount) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    // Only the layer's current hero gains experience, and none once it is at level 10.
    if (layer == nullptr || layer->getHero() != this || level == 10) return;
    experience += static_cast<float>(std::lround(amount * layer->getHeroExperienceFactor(level)));
}

Vec2 GVUnit::getHeadPosition() const { return getAnchorWorldPosition() + headPosition; }

Vec2 GVUnit::getHeadLocalPosition() const {
    // The offset is stored for the unflipped body, so x changes sign when it is mirrored: 12
    // becomes -12.
    const float x = isFlippedX() ? -headPosition.x : headPosition.x;
    return GVUtils::offsetFromAnchor(this, x, headPosition.y);
}

Vec2 GVUnit::getDeathPosition() const {
    Vec2 offset = deathPosition;
    if (isFlippedX()) offset.x = -offset.x;
    return getPosition() + offset;
}

void GVUnit::addDamageListener(GVSkillBase* skill) {
    // A skill listed twice would hear each hit twice, and receiveDamage calls the entries without
    // a null test.
    if (skill != nullptr &&
        std::find(damageListeners.begin(), damageListeners.end(), skill) == damageListeners.end()) {
        damageListeners.push_back(skill);
    }
}

uint64_t GVUnit::getNodesLeft() const {
    const uint64_t count = laneNodes ? static_cast<uint64_t>(laneNodes->size()) : 0;
    // The node at nodeIndex still counts as left: index 3 of 10 nodes gives 7.
    return count - static_cast<uint64_t>(static_cast<int64_t>(nodeIndex));
}

// --- Health bars ---

void GVUnit::createHealthBars() {
    createOwnHealthBar();
    createBossBar();
}

void GVUnit::createBossBar() {
    const auto found = data.find("life_bar_boss");
    if (found == data.end() || found->second.getType() != Value::Type::MAP) return;
    const engine::ValueMap& record = found->second.asValueMap();
    // It waits above the screen's top edge until the interface slides it in.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    GVHealthBarBoss* bar = GVHealthBarBoss::create(
        maxHealth, health, engine::valueAt(record, "name").asString(),
        engine::valueAt(record, "icon_name").asString(),
        engine::valueAt(record, "animated").asBool(),
        Vec2(visible.width * 0.5f, visible.height + 86.0f));
    if (bar == nullptr) return;
    // The unit keeps its own reference, which the replaced bar gives up below.
    bar->retain();
    if (bossBar != nullptr) bossBar->release();
    bossBar = bar;
    if (GVStage* scene = GVStage::current()) {
        scene->showBossBar(bar, engine::valueAt(record, "intro_anim").asBool());
    }
}

void GVUnit::createOwnHealthBar() {
    const auto found = data.find("life_bar");
    if (found == data.end() || found->second.getType() != Value::Type::MAP) return;
    const engine::ValueMap& bar = found->second.asValueMap();
    // A missing key reads as 0.
    const auto intOf = [&bar](const char* key) {
        const auto entry = bar.find(key);
        return entry == bar.end() ? 0 : entry->second.asInt();
    };
    const auto custom = bar.find("custom_size");
    const engine::ValueMap customSize =
        custom != bar.end() && custom->second.getType() == Value::Type::MAP
            ? custom->second.asValueMap()
            : engine::ValueMap{};
    const Vec2 offset = GVUtils::offsetFromAnchor(this, static_cast<float>(intOf("x")),
                                                  static_cast<float>(intOf("y")));
    healthBar = GVHealthBar::create(maxHealth, health, intOf("size"), customSize, offset);
    lifeBarOffsetX = intOf("x");
    // Drawn over the unit's body.
    if (healthBar != nullptr) addChild(healthBar, 1);
}

void GVUnit::updateHealthBars() {
    // Each bar is optional, so a unit may have none of the three.
    if (healthBar != nullptr) healthBar->setHealth(health, true);
    if (bossBar != nullptr) bossBar->setHealth(health);
    // The card's bar stays shown at full health too.
    if (GVHealthBar* cardBar = heroCardBar(this)) cardBar->setHealth(health, false);
}

void GVUnit::resetHealthBars() {
    if (healthBar != nullptr) healthBar->setMaxHealth(maxHealth, health);
    if (bossBar != nullptr) bossBar->setMaxHealth(maxHealth, health);
    if (GVHealthBar* cardBar = heroCardBar(this)) cardBar->setMaxHealth(maxHealth, health);
}

void GVUnit::setHealthBarVisible(bool visible) {
    // Touches only the unit's own bar; die() hides the boss bar separately.
    if (healthBar != nullptr) healthBar->setVisible(visible);
}

GVUnit::BodyPoints GVUnit::getBodyPoints() const {
    // Without a bar its point is zero, and setBodyPoints() ignores that entry in the same case, so
    // the points can be read and written back.
    return {hitPosition, headPosition, modifierPosition,
            healthBar != nullptr ? healthBar->getPosition() : Vec2::ZERO, footPosition};
}

void GVUnit::setBodyPoints(const BodyPoints& points) {
    hitPosition = points.hit;
    headPosition = points.head;
    modifierPosition = points.modifier;
    if (healthBar != nullptr) healthBar->setPosition(points.healthBar);
    footPosition = points.foot;
}
