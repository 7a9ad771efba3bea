/*
 * Turns a record into a stage object by looking up its "key" among registered creators, with a
 * plain GVCommonObject for keys that have none. The free functions below go through the one shared
 * factory; some also put the result on a layer. Creators only build and initialise, so placing the
 * object in the node tree is left to the caller.
 */
#include "game/objects/GVCommonObjectFactory.h"

#include "engine/2d/Node.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

GVCommonObjectFactory* GVCommonObjectFactory::getInstance() {
    static GVCommonObjectFactory* instance = [] {
        // The creators are registered before anyone can see the factory. `registerCreators` must
        // not call `getInstance`, because re-entering the initialisation of a local static is
        // undefined. The factory is never deleted.
        auto* factory = new GVCommonObjectFactory();
        factory->registerCreators();
        return factory;
    }();
    return instance;
}

GVCommonObject* GVCommonObjectFactory::createObject(const engine::ValueMap& record,
                                                    const engine::Vec2& position, GVTarget* target,
                                                    GVGameObject* source) {
    const engine::Value& key = engine::valueAt(record, "key");
    const std::string name = engine::isPresent(key) ? key.asString() : std::string();
    const auto creator = creators_.find(name);
    if (creator == creators_.end()) {
        return GVCommonObject::create(record, position, target, source);
    }
    return creator->second(record, position, target, source);
}

void GVCommonObjectFactory::registerObject(const std::string& key, Creator creator) {
    if (creator) {
        // Registering a key again replaces its creator, while an empty creator removes the key, so
        // its records fall back to the plain object.
        creators_[key] = std::move(creator);
    } else {
        creators_.erase(key);
    }
}

namespace {

GVGameObject* makeThroughFactory(const engine::ValueMap& record, const engine::Vec2& position,
                                 GVTarget* target, GVGameObject* source) {
    return GVCommonObjectFactory::getInstance()->createObject(record, position, target, source);
}

// The comma expression installs the function during static initialisation; the constant exists
// only to trigger that. The factory itself is not built until the first object is requested.
[[maybe_unused]] const bool kCommonObjectMakerInstalled = (installCommonObjectMaker(&makeThroughFactory), true);

}  // namespace

GVGameObject* makeCommonObject(const engine::ValueMap& record, const engine::Vec2& position,
                               GVTarget* target, GVGameObject* source, GVGameObject* caller) {
    GVCommonObject* object =
        GVCommonObjectFactory::getInstance()->createObject(record, position, target, source);
    // The caller is set once creation has finished, so code running inside `init` or `configure`
    // can't rely on it.
    if (object != nullptr) object->caller = caller;
    return object;
}

GVGameObject* GVUtils::spawnCommonObjectWithChance(const engine::ValueMap& definition,
                                                   const engine::Vec2& position, float chance) {
    // Written as a negated comparison so that a NaN chance spawns nothing.
    if (!(chance > GVUtils::randomUnit())) return nullptr;
    // The layer is looked up first because a created object may already have joined the scene's
    // list; without a layer, none is made.
    engine::Node* top = GVUtils::getLayerByName("top");
    if (top == nullptr) return nullptr;
    GVGameObject* object = makeCommonObject(definition, position, nullptr, nullptr);
    if (object != nullptr) top->addChild(object, 0);
    return object;
}

GVGameObject* spawnColorGradedObject(int z, const engine::ValueMap& definition, engine::Node* parent,
                                      const engine::Vec2& position, float rotation) {
    engine::ValueMap record = definition;
    record = GameSettings::getInstance()->resolveDefinition(record, 1);
    // Decided from the original definition but written after resolving, so it overrides any
    // "subtype" the resolved record carries. A definition with 3 "subtypes" gets subtype "1".
    if (engine::valueAt(definition, "subtypes").asInt() > 0) record["subtype"] = std::string("1");
    GVGameObject* object = makeCommonObject(record, position, nullptr, nullptr);
    if (object == nullptr) return nullptr;
    // Set after creation, so it replaces whatever angle `initRotation` chose from the record.
    object->setRotation(rotation);
    GVStage::gradeColours(object);
    engine::Node* layer = parent != nullptr ? parent : GVUtils::getLayerByName("top");
    if (layer == nullptr) return nullptr;
    layer->addChild(object, z);
    return object;
}
