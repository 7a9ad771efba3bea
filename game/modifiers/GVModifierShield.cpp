/*
 * Sets up a shield from the modifier data, puts it in the unit's shield slot and answers each blow
 * given to absorbDamage with the damage that is left over. A damage pool counts down in `pool`,
 * which the optional bar mirrors, while a hit shield counts up in `hitsTaken`. Either kind clears
 * `active` before it ends itself through customRemove. The final remove takes the bar down and
 * empties the slot.
 */
#include "game/modifiers/GVModifierShield.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/base/SaturatingCast.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

bool GVModifierShield::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    GVUnit* u = getUnit();
    if (u != nullptr) u->setShieldModifier(this);
    shieldType = get(workingData, "shield_type").asInt();
    hitsToBreak = get(workingData, "block_hits_amount").asInt();
    pool = get(workingData, "block_damage_total").asInt();
    hitsTaken = 0;
    active = true;
    if (u != nullptr && pool > 0 && has(workingData, "life_bar")) makeBar();
    return true;
}

// Two "life_bar" maps meet here: the unit's own gives the place and size, the modifier's gives the
// colours. The shield's bar sits 4 above the height the unit's map names.
void GVModifierShield::makeBar() {
    GVUnit* u = getUnit();
    const ValueMap& own = modifier_values::mapOf(get(u->getData(), "life_bar"));
    const int y = get(own, "y").asInt();
    const int size = get(own, "size").asInt();
    const ValueMap& custom = modifier_values::mapOf(get(own, "custom_size"));
    const engine::Vec2 position = GVUtils::offsetFromAnchor(u, 0.0f, static_cast<float>(y + 4));
    bar = GVHealthBar::create(pool, pool, size, custom, position);
    if (bar == nullptr) return;
    const ValueMap& look = modifier_values::mapOf(get(workingData, "life_bar"));
    if (has(look, "color") && bar->getFill() != nullptr) {
        bar->getFill()->setColor(GVUtils::colorFromValueMap(modifier_values::mapOf(get(look, "color"))));
    }
    bar->setColor(has(look, "color_back")
                      ? GVUtils::colorFromValueMap(modifier_values::mapOf(get(look, "color_back")))
                      : engine::Color3B(0, 0, 0));
    u->addChild(bar);
    bar->setOpacity(255);
    bar->setVisible(true);
}

void GVModifierShield::showHitFx() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    const ValueMap& fx = modifier_values::mapOf(get(workingData, "hit_fx"));
    GVGameObject* effect = makeCommonObject(fx, u->getHitPosition(), nullptr, nullptr);
    if (effect == nullptr) return;
    // The effect stands in the stage layer it names, among the units when it
    // names none.
    engine::Node* layer =
        GVUtils::getLayerByName(has(fx, "layer") ? get(fx, "layer").asString() : "entities");
    if (layer != nullptr) layer->addChild(effect);
}

void GVModifierShield::showPool() {
    if (bar != nullptr) bar->setHealth(pool, true);
}

// A recharge refills the pool and the bar but leaves `active` alone, so a shield that has broken
// stays broken.
void GVModifierShield::startDuration() {
    GVModifier::startDuration();
    if (get(workingData, "recharge_block_damage_total").asBool()) {
        pool = engine::truncateSaturating<int>(get(workingData, "block_damage_total").asFloat());
        showPool();
    }
}

int GVModifierShield::absorbDamage(int amount, float penetration) {
    if (!active) return amount;
    if (shieldType == kDamagePool) {
        // Penetration is the share that passes the shield. A blow of 40 at 0.25 has 30 absorbed
        // and 10 let through while the pool lasts.
        const int absorbed = engine::truncateSaturating<int>((1.0f - penetration) * static_cast<float>(amount));
        pool -= absorbed;
        if (pool < 1) {
            active = false;
            // What the pool could not cover is added to the penetrating share: with 20 points
            // left, the blow of 40 at 0.25 takes the pool to -10, so 10 + 10 = 20 go through. This
            // is worked out before customRemove, which may end this object.
            const int through = engine::truncateSaturating<int>(static_cast<float>(amount) * penetration +
                                                 static_cast<float>(std::abs(pool)));
            customRemove();
            return through;
        }
        if (has(workingData, "hit_fx")) showHitFx();
        showPool();
        return amount - absorbed;
    }
    if (shieldType == kHitCount) {
        if (hitsToBreak == 0) return 0;
        // The hit that reaches the limit is still blocked in full: with a limit of 3, the third
        // blow does no damage and the fourth finds the shield inactive.
        if (++hitsTaken == hitsToBreak) {
            active = false;
            customRemove();
        }
        return 0;
    }
    return amount;
}

void GVModifierShield::remove() {
    if (removed) return;
    GVUnit* u = getUnit();
    if (bar != nullptr) {
        bar->removeFromParentAndCleanup(true);
        bar = nullptr;
    }
    // A newer shield may have taken the slot; only this one's is emptied.
    if (u != nullptr && u->getShieldModifier() == this) u->setShieldModifier(nullptr);
    GVModifier::remove();
}
