#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVCommonObject;
class GVGameObject;
class GVTarget;

// Makes common objects by the "key" of their definition; a key nobody
// registered gives a plain `GVCommonObject`. The caller parents the object.
class GVCommonObjectFactory {
public:
    // Makes an autoreleased object, or null when it cannot be made.
    using Creator = std::function<GVCommonObject*(const engine::ValueMap&, GVTarget*,
                                                  GVGameObject*, const engine::Vec2&)>;

    static GVCommonObjectFactory* getInstance();

    // An empty creator takes the key out again.
    void registerObject(const std::string& key, Creator creator);
    GVCommonObject* createObject(const engine::ValueMap& definition, GVTarget* target,
                                 GVGameObject* source, float x, float y);

private:
    std::map<std::string, Creator> creators_;
};
