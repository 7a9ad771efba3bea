#include "game/objects/GVCommonObjectFactory.h"

#include "game/objects/GVCommonObject.h"

GVCommonObjectFactory* GVCommonObjectFactory::getInstance() {
    static GVCommonObjectFactory instance;
    return &instance;
}

void GVCommonObjectFactory::registerObject(const std::string& key, Creator creator) {
    if (creator) {
        creators_[key] = std::move(creator);
    } else {
        creators_.erase(key);
    }
}

GVCommonObject* GVCommonObjectFactory::createObject(const engine::ValueMap& definition,
                                                    GVTarget* target, GVGameObject* source,
                                                    float x, float y) {
    const engine::Vec2 at(x, y);
    const auto key = definition.find("key");
    if (key != definition.end() && key->second.getType() == engine::Value::Type::STRING) {
        const auto creator = creators_.find(key->second.asString());
        if (creator != creators_.end()) return creator->second(definition, target, source, at);
    }
    return GVCommonObject::create(definition, target, source, at);
}
