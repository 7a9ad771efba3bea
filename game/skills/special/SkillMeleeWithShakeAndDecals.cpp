/*
 * Adds a lift, a screen shake and ground decals to a melee attack. canStart() raises the attacker,
 * and execAction() shakes the running scene, spawns the decals and then lets the base class
 * strike. The height goes back to zero after the blow or on a cancel. Once spawned, a decal no
 * longer depends on the skill: its own actions show it, fade it and remove it.
 */
#include "game/skills/special/SkillMeleeWithShakeAndDecals.h"

#include <memory>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/GVPathSegment.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVExoSkeletonNode.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;

VELMORA_DEFINE_SKILL_CREATE(SkillMeleeWithShakeAndDecals)

namespace {

constexpr float kDecalOpacity = 0.6f;
// Used for the fade in and again for the fade out, so with the longest delay a decal lasts 0.3 +
// 0.5 + 0.5 = 1.3 seconds.
constexpr float kDecalFade = 0.5f;
constexpr float kDecalMaxDelay = 0.3f;

// Both ends belong to the segment: one from 10 to 20 covers nodes 10 and 20 as well. Segments of
// other paths are ignored.
bool isInPathSegment(const GVLayerEntities& layer, int path, int node) {
    for (const GVPathSegment& segment : layer.getPathSegmentController().getSegments()) {
        if (segment.getPath() == path && node >= segment.getStart() && node <= segment.getEnd()) return true;
    }
    return false;
}

}  // namespace

// More than a query: a passed check already lifts the owner, and only execAction() or
// cancelActiveCustom() puts it down again.
bool SkillMeleeWithShakeAndDecals::canStart() {
    if (!GVSkillUnitAnimationMelee::canStart()) return false;
    if (GVGameObject* self = getOwner()) self->setHeight(kAttackHeight);
    return true;
}

void SkillMeleeWithShakeAndDecals::execAction() {
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
        running->runAction(GVShake::create(kShakeDuration, kShakeStrength, 0.0f));
    }
    const Value& decal = get(data, "decal");
    if (GVLayerEntities* layer = GVLayerEntities::current(); layer != nullptr && skill_record::isMap(decal)) {
        const ValueMap description = decal.asValueMap();
        for (const Vec2& point : pickDecalPoints(*layer)) spawnDecal(description, point);
    }
    GVGameObject* self = getOwner();
    if (self != nullptr) self->retain();  // the blow may end the owner's fight and its hold
    GVSkillUnitAnimationMelee::execAction();
    // Works on the pointer taken before the blow, since getOwner() may no longer return it. The
    // height is reset before the release, which may destroy the object.
    if (self != nullptr) {
        self->setHeight(0.0f);
        self->release();
    }
}

void SkillMeleeWithShakeAndDecals::cancelActiveCustom() {
    GVSkillUnitAnimationMelee::cancelActiveCustom();
    if (GVGameObject* self = getOwner()) self->setHeight(0.0f);
}

// Tries nodes near multiples of the spacing on the first lane of each path. The multiple nearest
// the lane's end is left out: 200 nodes make 5 spans and 4 candidates, around nodes 40, 80, 120
// and 160. Each may shift by 15 either way, so two neighbours stay at least 40 - 30 = 10 nodes
// apart.
std::vector<Vec2> SkillMeleeWithShakeAndDecals::pickDecalPoints(const GVLayerEntities& layer) {
    std::vector<Vec2> points;
    for (int i = 0; i < layer.getPathCount(); ++i) {
        const std::shared_ptr<GVPath> path = layer.getPath(i);
        const GVLanePtr lane = path != nullptr ? path->getLane(0) : nullptr;
        if (lane == nullptr) continue;
        const int count = static_cast<int>(lane->size());
        if (count < kMinimumPathNodes) continue;
        const int spans = count / kDecalSpacing;
        const int candidates = spans > 2 ? spans - 1 : 1;
        for (int k = 1; k <= candidates; ++k) {
            const int index = kDecalSpacing * k + GVUtils::randomInt(-kDecalShift, kDecalShift);
            // With the present constants the index stays between 25 and count - 25; the test
            // matters once spacing, shift or minimum length change.
            if (index < 0 || index >= count) continue;
            // A rejected candidate is not drawn again, so a path may give fewer points or none.
            if (path->isInProtectiveZone(index) || isInPathSegment(layer, i, index)) continue;
            points.push_back((*lane)[static_cast<size_t>(index)]);
        }
    }
    return points;
}

void SkillMeleeWithShakeAndDecals::spawnDecal(const ValueMap& description, const Vec2& point) {
    GVGameObject* decal = GVGameObject::create();
    if (decal == nullptr) return;
    const std::string skeleton = special_skill::textAt(description, "exoskeleton_key");
    const Value& animations = get(description, "animations");
    // The skeleton wins when the description has both; "animations" is read as the fallback.
    if (!skeleton.empty()) {
        decal->initExoSkeleton(skeleton);
    } else if (skill_record::isMap(animations)) {
        decal->initAnimations(animations.asValueMap());
    }
    decal->setPosition(point + special_skill::pointAt(description, "center_offset"));
    // Hidden until its delay has passed; the Show in the first sequence reveals it.
    decal->setVisible(false);
    if (GVExoSkeletonNode* body = decal->getExoSkeleton()) body->setOpacityFactor(kDecalOpacity);
    decal->setScale(GVUtils::randomFloat(0.8f, 0.95f));
    // The layer named in the description comes first, then the stage's own decal handling. With
    // neither, the decal has no parent and its actions are not started.
    engine::Node* layer = GVUtils::getLayerByName(special_skill::textAt(description, "layer"));
    GVStage* scene = GVStage::current();
    if (layer != nullptr) {
        layer->addChild(decal);
    } else if (scene != nullptr) {
        scene->addDecal(decal);
    } else {
        return;
    }
    // Drawn once and used by both sequences, so the fade in begins at the moment the decal is
    // shown.
    const float delay = GVUtils::randomFloat(0.0f, kDecalMaxDelay);
    std::vector<engine::FiniteTimeAction*> show{engine::DelayTime::create(delay), engine::Show::create()};
    if (auto* run = dynamic_cast<engine::FiniteTimeAction*>(decal->createAnimateAction("run"))) {
        show.push_back(run);
    }
    show.push_back(engine::Hide::create());
    decal->runAction(engine::Sequence::create(show));
    // Runs beside the animation and decides the decal's lifetime: one second after the delay it is
    // removed, even if "run" would take longer.
    decal->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                              GVFadeIn::create(kDecalFade),
                                              GVFadeOut::create(kDecalFade),
                                              // Gone once faded: spent decals would pile up
                                              // on the layer with every blow.
                                              engine::RemoveSelf::create(), nullptr));
}
