#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVCommonObject;
class GVGameObject;
class GVTarget;

// The creator through which the factory builds class T from a record: T's
// own `create` with a copy of the record.
template <typename T>
GVCommonObject* createBasicInstance(engine::ValueMap record, engine::Vec2 position,
                                    GVTarget* target, GVGameObject* source) {
    return T::create(record, position, target, source);
}

// Builds stage objects from their records by type key: the record's "key"
// picks the class, a key the registry does not hold gives a plain
// `GVCommonObject`. The registry is filled once, on first use. The caller
// places the object in a layer.
class GVCommonObjectFactory {
public:
    // Answers the object autoreleased, or null when its `init` failed.
    using Creator =
        std::function<GVCommonObject*(engine::ValueMap, engine::Vec2, GVTarget*, GVGameObject*)>;

    static GVCommonObjectFactory* getInstance();

    GVCommonObject* createObject(const engine::ValueMap& record, const engine::Vec2& position,
                                 GVTarget* target, GVGameObject* source);

    // The registered keys and their creators, in key order.
    const std::map<std::string, Creator>& getCreators() const { return creators_; }

    // Tests plant probe classes under keys of their own; an empty creator
    // takes the key out again.
    void registerObject(const std::string& key, Creator creator);

private:
    GVCommonObjectFactory() = default;
    // Fills the registry with the game's kinds; defined above every folder
    // whose objects it names (game/gameplay/GVCommonObjectKinds).
    void registerCreators();

    std::map<std::string, Creator> creators_;
};
