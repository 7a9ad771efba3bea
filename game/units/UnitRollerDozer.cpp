/*
 * Runs a unit whose health comes in levels, from its set-up through turning and level changes to
 * its death. init() reads the heading table and the levels that the other methods index into.
 * faceTowards() picks a heading and, when the walk prefix changes, restarts the run effect, whose
 * animation depends on prefix, sector and effect name. levelDown() advances the level, switches
 * that effect name as armour falls off and refills the level bar. Level-downs and the death share
 * one effect node, so both stop its actions before starting their own.
 */
#include "game/units/UnitRollerDozer.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

using engine::valueAt;

using engine::isPresent;

// Body parts that fall away at the first and the second level-down.
constexpr const char* kFirstArmour[] = {
    "asst_bandit_rollerdozer_front_layer.png",
    "asst_bandit_rollerdozer_top_diagonal.png",
    "asst_bandit_rollerdozer_top_front.png",
    "asst_bandit_rollerdozer_top_diagonalback.png",
    "asst_bandit_rollerdozer_top_back.png",
    "asst_bandit_rollerdozer_front_layer_caterpillar_coraza_diagonal.png",
    "asst_bandit_rollerdozer_top_caterpillar_diagonalup.png",
    "asst_bandit_rollerdozer_top_caterpillar_thing2_back.png",
    "asst_bandit_rollerdozer_top_caterpillar_diagonalup2.png",
};
constexpr const char* kSecondArmour[] = {
    "asst_bandit_rollerdozer_top.png",
    "asset_bandit_rollerdozer_top_diagonal_2.png",
    "asst_bandit_rollerdozer_top_front_2.png",
    "asst_bandit_rollerdozer_diagonalback_2.png",
    "asst_bandit_rollerdozer_top_back_2.png",
    "asst_bandit_rollerdozer_parte1_coraza1_diagonal.png",
    "asst_bandit_rollerdozer_parte1_coraza1_diagonalback.png",
    "asst_bandit_rollerdozer_top_caterpillar_thing1_back.png",
};

// A heading entry needs all five keys; one without them is left out.
bool isCompleteHeading(const Value& entry) {
    if (entry.getType() != Value::Type::MAP) return false;
    const ValueMap& map = entry.asValueMap();
    // faceTowards() reads these keys without checking them again, so it relies on this filter
    // having run in init().
    for (const char* key : {"min", "max", "face", "walk_anim_prefix", "idleAnimation"}) {
        if (!isPresent(valueAt(map, key))) return false;
    }
    return true;
}

}  // namespace

bool UnitRollerDozer::init(const ValueMap& config, int unitLevel, const Vec2& position) {
    if (!GVUnit::init(config, unitLevel, position)) return false;
    facingIndex = -1;
    facings.clear();
    if (data["facing"].getType() == Value::Type::VECTOR) {
        for (const Value& entry : data["facing"].asValueVector()) {
            if (isCompleteHeading(entry)) {
                facings.push_back(entry);
            } else {
                engine::log(
                    "UnitRollerDozer: \"%s\" has a heading entry without min, max, face, "
                    "walk_anim_prefix or idleAnimation; it is ignored",
                    getName().c_str());
            }
        }
    }
    // No heading uses this prefix, so the first turn always applies one.
    walkPrefix = "-1";
    // The dozer shows its own level bar; the standard one stays hidden.
    if (healthBar != nullptr) healthBar->setVisible(false);
    healthBar = nullptr;

    healthLevels.clear();
    // The sum is 64 bits wide so that large levels cannot overflow before the conversion below
    // narrows it: two levels of 2000000000 give 4000000000, which a 32-bit int cannot hold.
    int64_t total = 0;
    if (data["health_levels"].getType() == Value::Type::VECTOR) {
        for (const Value& level : data["health_levels"].asValueVector()) {
            healthLevels.push_back(level.asInt());
            total += level.asInt();
        }
    }
    if (healthLevels.empty()) {
        // The unit is already in play (the scene knows it), so it is kept:
        // one level of its ordinary health, which never drops a level.
        engine::log(
            "UnitRollerDozer: \"%s\" has no \"health_levels\"; it keeps one level of "
            "its own health",
            getName().c_str());
        // This also keeps the list non-empty, which the level bar's use of healthLevels[0] below
        // depends on.
        healthLevels.push_back(getMaxHealth());
        total = getMaxHealth();
    }
    // The levels' sum, scaled by the difficulty as any enemy's health is;
    // the levels themselves keep their values.
    const int scaled = computeEnemyBaseHealth(engine::truncateSaturating<int>(total));
    setMaxHealth(scaled);
    setHealth(scaled);

    if (data["life_bar"].getType() == Value::Type::MAP) {
        const ValueMap& bar = data["life_bar"].asValueMap();
        const Value& custom = valueAt(bar, "custom_size");
        const Vec2 offset = GVUtils::offsetFromAnchor(this, valueAt(bar, "x").asFloat(),
                                                      valueAt(bar, "y").asFloat());
        // The bar covers one level and uses its unscaled value. With levels 300, 200 and 100 the
        // unit's own health is computed from 600, while the bar starts at 300 of 300.
        levelBar = GVHealthBar::create(
            healthLevels[0], healthLevels[0], valueAt(bar, "size").asInt(),
            custom.getType() == Value::Type::MAP ? custom.asValueMap() : ValueMap{}, offset);
        lifeBarOffsetX = valueAt(bar, "x").asInt();
        if (levelBar != nullptr) addChild(levelBar, 1);
    }

    levelEffect = GVGameObject::create();
    if (levelEffect != nullptr) {
        if (data["animations"].getType() == Value::Type::MAP) {
            levelEffect->initAnimations(data["animations"].asValueMap());
        }
        levelEffect->setVisible(false);
        addChild(levelEffect);
    }
    return true;
}

void UnitRollerDozer::faceTowards(bool runAnimation, float x, float y) {
    const Vec2 at = getPosition();
    // atan2 gives -180 to 180 degrees after rounding, and negative angles move up by 360, so the
    // table is searched with 0 to 359. A target with the same x and a smaller y gives -90, which
    // becomes 270.
    long angle = std::lround(std::atan2(y - at.y, x - at.x) * 180.0 / M_PI);
    if (angle < 0) angle += 360;
    int index = static_cast<int>(facings.size());
    for (size_t i = 0; i < facings.size(); ++i) {
        const ValueMap& entry = facings[i].asValueMap();
        // The range includes min but not max, and the first match wins: with 0 to 45 and 45 to 90,
        // an angle of 45 takes the second entry. A heading that crosses 0 needs two entries, since
        // no angle is both at least 350 and below 10.
        if (valueAt(entry, "min").asInt() <= angle && angle < valueAt(entry, "max").asInt()) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < static_cast<int>(facings.size())) {
        const ValueMap& entry = facings[static_cast<size_t>(index)].asValueMap();
        facingSector = valueAt(entry, "face").asInt();
        faceX(x);
        const std::string prefix = valueAt(entry, "walk_anim_prefix").asString();
        // The sector and the new prefix must both be set before playRunEffect(), which chooses its
        // animation from them. The children are hidden first, so the effect of the former heading
        // does not stay on screen.
        if (prefix != walkPrefix) {
            hideChildObjects();
            walkPrefix = prefix;
            playRunEffect();
            setIdleSuffix(valueAt(entry, "idleAnimation").asString());
        }
    }
    // An index of -1 never equals a search result, so the first turn after init() restarts the
    // walk if asked to. A target that matches no entry gives the table's size: the old sector and
    // prefix stay, and the walk restarts once, not on every call.
    if (runAnimation && index != facingIndex) runWalkAnimation();
    facingIndex = index;
}

// Picks the looping effect for the current heading. An empty prefix has a side and an up/down
// animation, while "diagonal" has one for up and down only; other combinations start nothing.
void UnitRollerDozer::playRunEffect() {
    std::string animation;
    if (walkPrefix.empty()) {
        if (facingSector == SectorLeft || facingSector == SectorRight) animation = "runSide";
        if (facingSector == SectorUp || facingSector == SectorDown) animation = "runUp";
    } else if (walkPrefix == "diagonal") {
        if (facingSector == SectorUp || facingSector == SectorDown) animation = "runDiagonal";
    }
    if (!animation.empty()) runChildAnimation(runEffectName, animation, true);
}

int UnitRollerDozer::getLevelHealth() const {
    if (healthLevels.empty()) return 0;
    // The clamp keeps the lookup inside the list whatever the index holds.
    return healthLevels[static_cast<size_t>(
        std::clamp<int>(levelIndex, 0, static_cast<int>(healthLevels.size()) - 1))];
}

void UnitRollerDozer::setWalkSpeed(int speed) {
    GVGameObject::setWalkSpeed(static_cast<float>(speed));
}

void UnitRollerDozer::showLevelHealth(int value) {
    if (levelBar == nullptr) return;
    if (!levelBar->isVisible()) levelBar->setVisible(true);
    levelBar->setHealth(value, true);
}

// With three levels the index goes 0, 1, 2, and a third call returns early without dropping parts,
// refilling the bar or playing the effect. A unit with a single level returns on the first call.
void UnitRollerDozer::levelDown() {
    const int last = static_cast<int>(healthLevels.size()) - 1;
    if (levelIndex >= last) {
        // For an empty list `last` is -1, so the index is held at 0 instead.
        levelIndex = std::max(last, 0);
        return;
    }
    levelIndex += 1;
    // Armour falls off only on reaching indices 1 and 2; a fourth or later level still refills the
    // bar and plays the effect.
    if (levelIndex == 1) dropFirstArmour();
    if (levelIndex == 2) dropSecondArmour();
    const int value = healthLevels[static_cast<size_t>(levelIndex)];
    if (levelBar != nullptr) {
        // One below the value: the bar counts as not full, so it shows.
        levelBar->setMaxHealth(value - 1, value);
        levelBar->setHealth(value, true);
    }
    if (levelEffect != nullptr) {
        levelEffect->stopAllActions();
        levelEffect->setVisible(true);
        if (auto* once = dynamic_cast<engine::FiniteTimeAction*>(
                levelEffect->createAnimateAction("lvlDown"))) {
            levelEffect->runAction(engine::Sequence::create(once, engine::Hide::create(), nullptr));
        } else {
            // With no finite animation there is no sequence whose Hide would end the effect, so it
            // is hidden here.
            levelEffect->setVisible(false);
        }
    }
}

void UnitRollerDozer::dropParts(const char* const* parts, size_t count, const char* effectName) {
    if (GVExoSkeletonNode* body = getExoSkeleton()) {
        for (size_t i = 0; i < count; ++i) body->multiplyPartAlpha(parts[i], 0.0f);
    }
    // The name has to change before playRunEffect(), which starts the child animation under it;
    // hiding the children first clears the effect that ran under the old name.
    runEffectName = effectName;
    hideChildObjects();
    playRunEffect();
}

void UnitRollerDozer::dropFirstArmour() {
    dropParts(kFirstArmour, std::size(kFirstArmour), "smoke");
}

void UnitRollerDozer::dropSecondArmour() {
    dropParts(kSecondArmour, std::size(kSecondArmour), "smokelvl1");
}

// Plays the death in two stages: the level effect's loop over the idling dozer, then the dozer's
// own "death" animation. The finale callback links them and, with or without that animation, leads
// to onDeathAnimationFinished().
void UnitRollerDozer::runAnimationDeath() {
    if (levelBar != nullptr) levelBar->setVisible(false);
    hideChildObjects();
    stopActions();
    runIdleAnimation();
    // The dozer's own death follows the effect's loop; the effect is a child
    // of the dozer, so its actions end with it.
    auto* finale = engine::CallFunc::create([this] {
        // Ends the idle animation started above, so that it does not run alongside the death
        // animation.
        stopActions();
        auto* death = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction("death"));
        if (death == nullptr) {
            onDeathAnimationFinished();
            return;
        }
        runAction(engine::Sequence::create(
            death, engine::CallFunc::create([this] { onDeathAnimationFinished(); }), nullptr));
    });
    if (levelEffect == nullptr) {
        runAction(finale);
        return;
    }
    std::vector<engine::FiniteTimeAction*> steps;
    // The loop plays twice, with a separate action created for each pass. If the animation is
    // missing, the sequence holds just the Hide and the finale, so the death still goes ahead.
    for (int i = 0; i < 2; ++i) {
        if (auto* loop = dynamic_cast<engine::FiniteTimeAction*>(
                levelEffect->createAnimateAction("deathLoop"))) {
            steps.push_back(loop);
        }
    }
    steps.push_back(engine::Hide::create());
    steps.push_back(finale);
    // A level-down effect may still be running, and its sequence ends in a Hide that would make
    // the death loop vanish midway.
    levelEffect->stopAllActions();
    levelEffect->setVisible(true);
    levelEffect->runAction(engine::Sequence::create(steps));
}
