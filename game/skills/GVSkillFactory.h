#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Value.h"

class GVGameObject;
class GVSkill;

// Builds skills from their description. Each skill kind registers a creator
// under its "key"; a description whose key nobody registered builds nothing.
class GVSkillFactory {
public:
    // Makes a new, not yet initialised skill (one reference, the caller's).
    using Creator = std::function<GVSkill*()>;

    static GVSkillFactory* getInstance();

    void registerSkill(const std::string& key, Creator creator);
    void unregisterSkill(const std::string& key);

    // The skill of the description's "key", initialised for `owner` and
    // autoreleased; null for an unknown key or a failed init. A description
    // without "id" takes its "key" as id.
    GVSkill* create(GVGameObject* owner, const engine::ValueMap& description);

private:
    std::unordered_map<std::string, Creator> creators_;
};
