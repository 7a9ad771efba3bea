// The game object's body: how it is chosen from the object's animations
// record or file, and the animation requests that go through it.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/core/GVGameObject.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVAnimateByLayers.h"
#include "game/uikit/GVAnimateWithCallback.h"
#include "game/uikit/GVExoSkeletonAnimate.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

using engine::valueAt;

// A missing key and a key stored as NONE both count as no value, while a stored false or 0 does
// count. Callers can so tell "not given" from "given as false", which the default of true for
// "visible_by_default" depends on.
bool holdsValue(const ValueMap& map, const std::string& key) {
    return valueAt(map, key).getType() != Value::Type::NONE;
}

// The name a file entry is registered under on the object: the part after
// its last "_" ("goblin_walk" is "walk").
std::string shortName(const std::string& key) {
    // Only the last "_" cuts: "orc_attack_2" becomes "2", and a key without "_" is kept whole.
    // Different keys can therefore end up with the same short name.
    const size_t cut = key.rfind('_');
    return cut == std::string::npos ? key : key.substr(cut + 1);
}

// A plist map has no order of its own; walking it sorted by key makes the
// first entry, and the entry that wins a shared short name, the same on
// every run.
std::vector<std::string> sortedKeys(const ValueMap& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    // This is plain string order, so "orc_walk10" comes before "orc_walk2".
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The "items" vector of an animations record, each entry a map that holds
// every one of `required`; other entries are reported and left out.
std::vector<ValueMap> readItems(const ValueMap& animations, const char* first, const char* second) {
    // The items are copies in the order of the record. A record without a list gives an empty
    // result, and the callers then build a body with no animations instead of stopping.
    std::vector<ValueMap> items;
    const Value& list = valueAt(animations, "items");
    if (list.getType() != Value::Type::VECTOR) {
        engine::log("GVGameObject: animations record without an \"items\" list");
        return items;
    }
    for (const Value& entry : list.asValueVector()) {
        // The type test has to come first, because the two lookups read the entry as a map.
        if (entry.getType() != Value::Type::MAP || !holdsValue(entry.asValueMap(), first) ||
            !holdsValue(entry.asValueMap(), second)) {
            engine::log("GVGameObject: animation item without \"%s\" and \"%s\"; skipped", first,
                        second);
            continue;
        }
        items.push_back(entry.asValueMap());
    }
    return items;
}

}  // namespace

// The kind is set before anything else because initAnimations can return without choosing one, for
// instance when a file or a skeleton is not loaded. The object then carries on as a plain sprite.
void GVGameObject::setupAnimations() {
    // The object's own sprite is its body until a body is built from the
    // record's animations; derived classes that do not ask for it here
    // build their body later themselves.
    animationKind = KindSprite;
    if (!valueAt(data, "create_animations_on_init").asBool()) return;
    const Value& animations = valueAt(data, "animations");
    // Without an "animations" map an empty one is passed on. It ends in initFrameAnimations, so
    // the kind becomes KindFrames with nothing registered and the absent list is logged.
    initAnimations(animations.getType() == Value::Type::MAP ? animations.asValueMap() : ValueMap{});
}

// The order of the tests is their precedence: a record with both "animations_file" and
// "exoskeleton_key" is loaded from the file. A "without_animation" stored as false does not stop
// the search; the later tests still run.
void GVGameObject::initAnimations(const ValueMap& animations) {
    if (holdsValue(animations, "without_animation") &&
        valueAt(animations, "without_animation").asBool()) {
        animationKind = KindNone;
    } else if (holdsValue(animations, "animations_file")) {
        loadAnimationsFromData(valueAt(animations, "animations_file").asString());
    } else if (valueAt(animations, "has_layers").asBool()) {
        initLayeredAnimations(animations);
    } else if (holdsValue(animations, "exoskeleton_key")) {
        initExoSkeleton(valueAt(animations, "exoskeleton_key").asString());
    } else {
        initFrameAnimations(animations);
    }
}

// The type of the "animations" value picks the body: a vector means a skeleton, a map means frames
// or layers. Anything else is read as an empty map and gives KindFrames without animations. The
// file's record must already be in the GameSettings cache.
void GVGameObject::loadAnimationsFromData(const std::string& file) {
    const ValueMap& files = GameSettings::getInstance()->animationCache;
    const Value& record = valueAt(files, file);
    if (record.getType() != Value::Type::MAP) {
        engine::log("GVGameObject: animation file \"%s\" is not loaded; no body built",
                    file.c_str());
        return;
    }
    const ValueMap& fileRecord = record.asValueMap();
    const Value& animationsValue = valueAt(fileRecord, "animations");
    if (animationsValue.getType() == Value::Type::VECTOR) {
        // The kind is not set here, because initExoSkeleton sets it only once the skeleton node
        // exists.
        initExoSkeleton(GVUtils::skeletonKeyForFile(file));
        return;
    }
    const ValueMap& animations = animationsValue.getType() == Value::Type::MAP
                                     ? animationsValue.asValueMap()
                                     : engine::emptyValueMap;
    const std::vector<std::string> keys = sortedKeys(animations);
    // The written return type keeps the result a reference to the entry or to the shared empty
    // map. Without it the lambda would return a copy of the map on each call.
    const auto recordOf = [&animations](const std::string& key) -> const ValueMap& {
        const Value& entry = valueAt(animations, key);
        return entry.getType() == Value::Type::MAP ? entry.asValueMap() : engine::emptyValueMap;
    };

    // The first key in sorted order decides for the whole file. The test is for presence and not
    // for the number, so a range that starts at layer 0 still counts as layered. The check for
    // empty keys guards front().
    const bool layered = !keys.empty() && holdsValue(recordOf(keys.front()), "layerStart");
    if (!layered) {
        animationKind = KindFrames;
        engine::AnimationCache* cache = engine::AnimationCache::getInstance();
        for (const std::string& key : keys) {
            engine::Animation* animation = cache->getAnimation(key + animationSuffix);
            if (animation == nullptr) {
                engine::log("GVGameObject: animation \"%s\" of \"%s\" is not cached", key.c_str(),
                            file.c_str());
                // The short name stays unregistered for this key, so one bad entry does not cost
                // the object its other animations.
                continue;
            }
            // For a shared short name the later key wins: "goblin_walk" and "orc_walk" both give
            // "walk", and the second replaces the first. If "orc_walk" is not cached, the goblin
            // entry stays. The layered branch below keeps the first one instead.
            frameAnimations[shortName(key)].reset(animation);
        }
        return;
    }

    animationKind = KindLayered;
    layeredBody = GVNodeAnimatedByLayers::create();
    layeredBody->setCascadeOpacityEnabled(true);
    const Value& disabled = valueAt(fileRecord, "disabledTouchLayers");
    if (disabled.getType() == Value::Type::VECTOR) {
        // These are zero-based positions in the body's list of layer sprites; touchLiesOnBody
        // passes over the layers listed here.
        for (const Value& index : disabled.asValueVector())
            disabledTouchLayers.push_back(index.asInt());
    }
    std::vector<GVNodeAnimatedByLayers::LayerAnimations> sets;
    for (const std::string& key : keys) {
        const ValueMap& entry = recordOf(key);
        // A set is pushed for every key, even if its short name is already taken, so that a set's
        // number is its position in this vector.
        sets.push_back(GVUtils::getCachedAnimations(key + animationSuffix,
                                                    valueAt(entry, "layerStart").asInt(),
                                                    valueAt(entry, "layerEnd").asInt()));
        // The size is read after the push, hence the minus one: the third set sees a size of 3 and
        // gets index 2. emplace does not overwrite, so with "goblin_walk" at 0 and "orc_walk" at
        // 1, "walk" stays 0.
        layerAnimationIndex.emplace(shortName(key), static_cast<int32_t>(sets.size()) - 1);
    }
    // The sets go to the body in the order in which they were numbered. Reordering or filtering
    // them between the loop and this call would make the stored indexes point at other animations.
    layeredBody->initWithAnimations(sets, getAnchorPoint().x, getAnchorPoint().y);
    bodyContainer = engine::Node::create();
    bodyContainer->setCascadeOpacityEnabled(true);
    addChild(bodyContainer);
    bodyContainer->addChild(layeredBody);
}

// All items share the one range from "layers_init" to "layers_end", while a file gives each
// animation its own. Lookups add animationSuffix to the requested name, so an item's "key" must
// already carry it: with the suffix "_b", a request for "walk" looks for "walk_b".
void GVGameObject::initLayeredAnimations(const ValueMap& animations) {
    animationKind = KindLayered;
    layeredBody = GVNodeAnimatedByLayers::create();
    const int first = valueAt(animations, "layers_init").asInt();
    const int last = valueAt(animations, "layers_end").asInt();
    std::vector<GVNodeAnimatedByLayers::LayerAnimations> sets;
    for (const ValueMap& item : readItems(animations, "name", "key")) {
        sets.push_back(GVUtils::getCachedAnimations(valueAt(item, "name").asString(), first, last));
        // A repeated "key" keeps the set that was registered first.
        layerAnimationIndex.emplace(valueAt(item, "key").asString(),
                                    static_cast<int32_t>(sets.size()) - 1);
    }
    layeredBody->initWithAnimations(sets, getAnchorPoint().x, getAnchorPoint().y);
    bodyContainer = engine::Node::create();
    addChild(bodyContainer);
    bodyContainer->addChild(layeredBody);
}

// In each item "name" is the name in the animation cache and "key" is the name the object
// registers it under. For a repeated "key" the last cached item wins, because the assignment
// replaces the earlier one.
void GVGameObject::initFrameAnimations(const ValueMap& animations) {
    animationKind = KindFrames;
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    for (const ValueMap& item : readItems(animations, "key", "name")) {
        const std::string name = valueAt(item, "name").asString();
        engine::Animation* animation = cache->getAnimation(name);
        if (animation == nullptr) {
            engine::log("GVGameObject: animation \"%s\" is not cached", name.c_str());
            continue;
        }
        frameAnimations[valueAt(item, "key").asString()].reset(animation);
    }
}

// The suffix is added here, so callers pass the bare name. Passing a name that already has the
// suffix would add it twice and miss the entry.
engine::Animation* GVGameObject::getFrameAnimation(const std::string& name) const {
    const auto found = frameAnimations.find(name + animationSuffix);
    return found == frameAnimations.end() ? nullptr : found->second.get();
}

bool GVGameObject::hasAnimation(const std::string& name) const {
    const std::string full = name + animationSuffix;
    switch (animationKind) {
        case KindFrames:
            // This takes `name` and not `full`, since getFrameAnimation adds the suffix itself.
            return getFrameAnimation(name) != nullptr;
        case KindLayered:
            return layerAnimationIndex.count(full) != 0;
        case KindExoSkeleton:
            // A negative index means absent; index 0 is a valid first animation.
            return exoSkeleton && exoSkeleton->getData()->findAnimationIndex(full) >= 0;
        default:
            return false;
    }
}

namespace {

// An action playing one set of a layered body; null when the body lacks it.
engine::Action* playLayerSet(GVNodeAnimatedByLayers* body, int32_t setIndex,
                             const GVFrameCallbackMap* callbacks) {
    // The index comes from a map kept beside the body, so it is checked against the sets the body
    // holds now: with 3 sets, 0 to 2 pass and 3 gives null.
    if (setIndex < 0 || setIndex >= static_cast<int32_t>(body->getAnimations().size())) {
        return nullptr;
    }
    GVAnimateByLayers* action = GVAnimateByLayers::create();
    const bool made = callbacks ? action->initWithCallbacks(setIndex, body, *callbacks)
                                : action->initWithAnimationIndex(setIndex, body);
    // A failed init is reported as null, which callers handle like an animation the body lacks.
    return made ? action : nullptr;
}

// An action playing a skeletal animation; null when the skeleton lacks it.
engine::Action* playSkeleton(GVExoSkeletonNode* body, const std::string& animation,
                             bool randomStart, const GVFrameCallbackMap* callbacks) {
    if (body->getData() == nullptr || body->getData()->findAnimationIndex(animation) < 0) {
        return nullptr;
    }
    GVExoSkeletonAnimate* action = GVExoSkeletonAnimate::create();
    // randomStart counts only without callbacks; the callback form passes a fixed false.
    const bool made = callbacks ? action->initWithCallbacks(animation, body, *callbacks, false)
                                : action->initWithAnimation(animation, body, randomStart);
    return made ? action : nullptr;
}

}  // namespace

// Only makes the action; the caller has to run it. The result is null for an unknown name and for
// the kinds KindSprite and KindNone, so it must be checked before it is wrapped or run.
engine::Action* GVGameObject::createAnimateAction(const std::string& name) {
    const std::string full = name + animationSuffix;
    if (animationKind == KindExoSkeleton) return playSkeleton(exoSkeleton, full, false, nullptr);
    if (animationKind == KindFrames) {
        engine::Animation* animation = getFrameAnimation(name);
        return animation ? engine::Animate::create(animation) : nullptr;
    }
    if (animationKind == KindLayered) {
        const auto found = layerAnimationIndex.find(full);
        return found == layerAnimationIndex.end()
                   ? nullptr
                   : playLayerSet(layeredBody, found->second, nullptr);
    }
    return nullptr;
}

// Chooses by kind just as createAnimateAction does and is null for the same kinds and unknown
// names. A change to the lookup in one of them has to be repeated in the other and in
// createAnimateActionAtRandomFrame.
engine::Action* GVGameObject::createAnimateActionWithCallbacks(
    const std::string& name, const GVFrameCallbackMap& callbacks) {
    const std::string full = name + animationSuffix;
    if (animationKind == KindExoSkeleton) return playSkeleton(exoSkeleton, full, false, &callbacks);
    if (animationKind == KindFrames) {
        engine::Animation* animation = getFrameAnimation(name);
        return animation ? GVAnimateWithCallback::create(animation, callbacks) : nullptr;
    }
    if (animationKind == KindLayered) {
        const auto found = layerAnimationIndex.find(full);
        return found == layerAnimationIndex.end()
                   ? nullptr
                   : playLayerSet(layeredBody, found->second, &callbacks);
    }
    return nullptr;
}

// Nothing random is drawn here: frame and layered bodies use the offset the caller gives. A
// skeletal body ignores the offset and is asked for a random start instead.
engine::Action* GVGameObject::createAnimateActionAtRandomFrame(const std::string& name,
                                                               int32_t offset) {
    const std::string full = name + animationSuffix;
    if (animationKind == KindExoSkeleton) return playSkeleton(exoSkeleton, full, true, nullptr);
    if (animationKind == KindFrames) {
        engine::Animation* animation = getFrameAnimation(name);
        if (animation == nullptr) return nullptr;
        // The clone is requested again on each call, unlike the shifted layer sets below, which
        // are kept and reused.
        return engine::Animate::create(GVUtils::cloneAnimationFromFrame(animation, offset));
    }
    if (animationKind != KindLayered) return nullptr;
    const auto found = layerAnimationIndex.find(full);
    if (found == layerAnimationIndex.end()) return nullptr;
    // The body keeps every set it is given; one shifted copy per name and
    // offset is enough, since a repeated request would only grow the body.
    const auto key = std::make_pair(full, offset);
    auto shifted = shiftedSets_.find(key);
    if (shifted == shiftedSets_.end()) {
        const int32_t index = layeredBody->addShiftedAnimation(found->second, offset);
        // A failure is not remembered, so the next request with the same name and offset tries
        // again.
        if (index < 0) return nullptr;
        // emplace returns the new entry, so both paths go on with `shifted` at the set to play. If
        // "walk" with offset 4 was stored as set 5, the next such request reuses 5, while offset 7
        // adds another set.
        shifted = shiftedSets_.emplace(key, index).first;
        // Only the first shift of a name is registered this way: after offsets 4 and 7,
        // "walkShifted" still means the set for 4.
        layerAnimationIndex.emplace(full + "Shifted", index);
    }
    return playLayerSet(layeredBody, shifted->second, nullptr);
}

// For KindSprite and KindNone this does nothing and logs nothing.
void GVGameObject::showAnimationFrame(const std::string& name, int32_t frameIndex) {
    const std::string full = name + animationSuffix;
    if (animationKind == KindLayered) {
        const auto found = layerAnimationIndex.find(full);
        if (found == layerAnimationIndex.end()) {
            engine::log("GVGameObject: no layered animation \"%s\" to show", full.c_str());
            return;
        }
        // The frame comes first and the animation second, here and in the skeletal call. Both are
        // int32_t, so the compiler would not notice a swap.
        layeredBody->showFrame(frameIndex, found->second);
    } else if (animationKind == KindExoSkeleton) {
        const int32_t index = exoSkeleton->getData()->findAnimationIndex(full);
        if (index < 0) {
            engine::log("GVGameObject: no skeletal animation \"%s\" to show", full.c_str());
            return;
        }
        exoSkeleton->showFrame(frameIndex, index);
    } else if (animationKind == KindFrames) {
        engine::Animation* animation = getFrameAnimation(name);
        if (animation == nullptr) {
            engine::log("GVGameObject: no frame animation \"%s\" to show", full.c_str());
            return;
        }
        GVUtils::showAnimationFrame(this, animation, frameIndex);
    }
}

void GVGameObject::runChildAnimation(const std::string& id, const std::string& name, bool forever) {
    const auto found = childObjects.find(id);
    if (found == childObjects.end()) {
        engine::log("GVGameObject: no child object \"%s\" to animate", id.c_str());
        return;
    }
    GVGameObject* child = found->second;
    engine::Action* action = child->createAnimateAction(name);
    // The child is stopped and shown even if the action is null. A child that lacks the animation
    // therefore ends up visible and standing still, no longer playing its previous action.
    child->stopAllActions();
    child->setVisible(true);
    if (action == nullptr) return;
    if (forever) {
        // The cast is unchecked, so what createAnimateAction returns must be an ActionInterval for
        // every kind of body.
        action = engine::RepeatForever::create(static_cast<engine::ActionInterval*>(action));
    }
    child->runAction(action);
}

void GVGameObject::hideChildObjects() {
    // The children stay in the map, so runChildAnimation can find them by id and show them again.
    for (auto& entry : childObjects) {
        entry.second->stopAllActions();
        entry.second->setVisible(false);
    }
}

// Until the skeleton node exists no member but exoSkeleton is touched, so an early return leaves
// the kind as it was. The kind must be set before the hidden parts are handled further down,
// because maskBodyPart does nothing for other kinds.
void GVGameObject::initExoSkeleton(const std::string& key) {
    GVExoSkeletonDataAsset* asset = GVExoSkeletonDataCache::getInstance()->find(key);
    if (asset == nullptr) {
        engine::log("GVGameObject: no skeleton data cached under \"%s\"; no body built",
                    key.c_str());
        return;
    }
    GVExoSkeletonData* skeletonData = GVExoSkeletonData::create();
    skeletonData->initWithAsset(asset);
    exoSkeleton = GVExoSkeletonNode::create(skeletonData);
    if (exoSkeleton == nullptr) return;
    animationKind = KindExoSkeleton;
    bodyContainer = engine::Node::create();
    bodyContainer->setCascadeOpacityEnabled(true);
    addChild(bodyContainer);
    bodyContainer->addChild(exoSkeleton);

    const Value& points = valueAt(data, "attach_points");
    if (points.getType() == Value::Type::VECTOR) {
        for (const Value& entry : points.asValueVector()) {
            if (entry.getType() != Value::Type::MAP) continue;
            const ValueMap& record = entry.asValueMap();
            if (!holdsValue(record, "ap_name") || !holdsValue(record, "id")) {
                engine::log("GVGameObject: attach point without \"ap_name\" and \"id\"; skipped");
                continue;
            }
            const bool visible = holdsValue(record, "visible_by_default")
                                     ? valueAt(record, "visible_by_default").asBool()
                                     : true;
            const bool autoUpdate = holdsValue(record, "automaticaly_update")
                                        ? valueAt(record, "automaticaly_update").asBool()
                                        : true;
            GVExoSkeletonAttachPoint* point = GVExoSkeletonAttachPoint::create(
                exoSkeleton, valueAt(record, "ap_name").asString(), visible, autoUpdate);
            if (point == nullptr) continue;
            // A file takes precedence over a fixed frame. This step must come before
            // "run_anim_on_init", which looks its name up among the animations loaded here.
            if (holdsValue(record, "animation_file")) {
                point->loadAnimationsFromData(valueAt(record, "animation_file").asString());
            } else if (holdsValue(record, "fixed_frame")) {
                point->setSpriteFrame(valueAt(record, "fixed_frame").asString());
            }
            if (holdsValue(record, "run_anim_on_init")) {
                engine::Action* action =
                    point->createAnimateAction(valueAt(record, "run_anim_on_init").asString());
                // The null test comes first because the point may lack the named animation;
                // RepeatForever needs an action to wrap.
                if (action && valueAt(record, "loop").asBool()) {
                    action =
                        engine::RepeatForever::create(static_cast<engine::ActionInterval*>(action));
                }
                if (action) point->runAction(action);
            }
            // The point becomes a child of the skeleton node and not of this object, so "z" orders
            // it among the skeleton's children.
            exoSkeleton->addChild(point, valueAt(record, "z").asInt());
            // For a repeated "id" lookups keep finding the first point, since emplace does not
            // replace it.
            childObjects.emplace(valueAt(record, "id").asString(), point);
        }
    }
    const Value& hiddenParts = valueAt(data, "invisible_parts");
    if (hiddenParts.getType() == Value::Type::VECTOR) {
        for (const Value& part : hiddenParts.asValueVector()) maskBodyPart(part.asString());
    }
    const Value& hiddenPoints = valueAt(data, "invisible_attach_points");
    // This has to follow the creation of the attach points, because the ids are looked up in
    // childObjects. Stopping the point also ends an action begun by "run_anim_on_init".
    if (hiddenPoints.getType() == Value::Type::VECTOR) {
        for (const Value& id : hiddenPoints.asValueVector()) {
            const auto found = childObjects.find(id.asString());
            if (found == childObjects.end()) {
                engine::log("GVGameObject: no attach point \"%s\" to hide", id.asString().c_str());
                continue;
            }
            found->second->stopAllActions();
            found->second->setVisible(false);
        }
    }
}

void GVGameObject::maskBodyPart(const std::string& part) {
    if (animationKind == KindExoSkeleton && exoSkeleton) exoSkeleton->maskPart(part);
}

void GVGameObject::unmaskBodyPart(const std::string& part, bool alsoCreatedObjects) {
    if (animationKind != KindExoSkeleton || exoSkeleton == nullptr) return;
    exoSkeleton->unmaskPart(part);
    if (!alsoCreatedObjects) return;
    // Only the objects in this object's own list are reached, not those they created in turn.
    // Objects without a skeleton are passed over.
    for (GVGameObject* object : createdObjects) {
        if (GVExoSkeletonNode* body = object->getExoSkeleton()) body->unmaskPart(part);
    }
}

void GVGameObject::setMaskedPartsOpacity(float factor) {
    if (animationKind == KindExoSkeleton && exoSkeleton) exoSkeleton->setMaskedPartAlpha(factor);
}

void GVGameObject::setBodyFillValue(float value) {
    if (animationKind == KindExoSkeleton && exoSkeleton) exoSkeleton->setFillValue(value);
}

void GVGameObject::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
    // A skeletal body draws itself as a child; the object's own sprite stays
    // empty.
    if (animationKind == KindExoSkeleton) return;
    // Every other kind still draws the object's own sprite here, including a layered body, whose
    // layers hang below bodyContainer.
    engine::Sprite::draw(renderer, transform, flags);
}

engine::Action* GVGameObject::createAnimationSequence(const std::vector<std::string>& names,
                                                      const std::function<void()>& callback) {
    // A static_cast of a null pointer stays null, so the test in the loop does catch a missing
    // animation.
    std::vector<engine::FiniteTimeAction*> steps;
    for (const std::string& name : names) {
        // An animation the body lacks is skipped rather than ending the chain.
        if (auto* step = static_cast<engine::FiniteTimeAction*>(createAnimateAction(name))) {
            steps.push_back(step);
        }
    }
    // The callback is always the last step, even if no animation was found. For "rise" and "wave"
    // with "wave" missing, the steps are "rise" and the callback.
    steps.push_back(engine::CallFunc::create(callback));
    return engine::Sequence::create(steps);
}
