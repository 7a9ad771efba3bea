#include "game/modifiers/GVModifierFactory.h"

#include "engine/base/Log.h"
#include "game/gameplay/GVGameObject.h"
#include "game/modifiers/GVModifier.h"

using engine::Value;
using engine::ValueMap;

GVModifierFactory* GVModifierFactory::getInstance() {
    static GVModifierFactory instance;
    return &instance;
}

void GVModifierFactory::registerModifier(const std::string& key, Creator creator) {
    creators_[key] = std::move(creator);
}

void GVModifierFactory::unregisterModifier(const std::string& key) { creators_.erase(key); }

bool GVModifierFactory::applyModifiers(GVGameObject* target, const Value& descriptions, int level,
                                       int flags, int army, GVGameObject* source) {
    if (target == nullptr) return false;
    if (descriptions.getType() == Value::Type::MAP) {
        return applyOne(target, descriptions.asValueMap(), level, flags, army, source);
    }
    if (descriptions.getType() != Value::Type::VECTOR) {
        engine::log("GVModifierFactory: modifier descriptions are neither a map nor a list");
        return false;
    }
    for (const Value& description : descriptions.asValueVector()) {
        if (description.getType() != Value::Type::MAP) {
            engine::log("GVModifierFactory: a modifier description is not a map");
            return false;
        }
        if (!applyOne(target, description.asValueMap(), level, flags, army, source)) return false;
    }
    return true;
}

bool GVModifierFactory::applyOne(GVGameObject* target, const ValueMap& description, int level,
                                 int flags, int army, GVGameObject* source) {
    const auto keyEntry = description.find("key");
    const std::string key = keyEntry == description.end() ? "" : keyEntry->second.asString();
    if ((flags & kSkipRuleCheck) == 0 && !target->isKeyAllowed(key)) return false;
    const auto armyEntry = description.find("target_army");
    if (army != kAnyArmy && armyEntry != description.end() &&
        armyEntry->second.getType() != Value::Type::NONE &&
        armyEntry->second.asInt() != target->getArmyType()) {
        return false;
    }
    const auto creator = creators_.find(key);
    if (creator == creators_.end()) {
        engine::log("GVModifierFactory: no modifier of key \"%s\"", key.c_str());
        return false;
    }
    GVModifier* modifier = creator->second();
    if (modifier == nullptr) return false;
    ValueMap record = description;
    record["level"] = level;
    if (!modifier->init(record, source)) {
        modifier->release();
        return false;
    }
    modifier->applyTo(target);
    modifier->release();
    return true;
}
