#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Value.h"

class GVGameObject;
class GVModifier;

// Builds modifiers from their descriptions by "key" and puts them on objects.
class GVModifierFactory {
public:
    // Makes a new, not yet initialised modifier (one reference, the caller's).
    using Creator = std::function<GVModifier*()>;

    static GVModifierFactory* getInstance();

    void registerModifier(const std::string& key, Creator creator);
    void unregisterModifier(const std::string& key);

    // Flags of `applyModifiers`.
    static constexpr int kSkipRuleCheck = 1;
    // The army value that skips the "target_army" check.
    static constexpr int kAnyArmy = 2;

    // Applies one description (a map) or each of a list of them to `target`,
    // stopping at the first refusal; answers false on a refusal. Each
    // modifier reads its values at `level`. Unless `flags` holds
    // kSkipRuleCheck, a key the target excludes is refused; unless `army` is
    // kAnyArmy, a description whose "target_army" differs from the target's
    // army is refused.
    bool applyModifiers(GVGameObject* target, const engine::Value& descriptions, int level,
                        int flags, int army, GVGameObject* source);

private:
    bool applyOne(GVGameObject* target, const engine::ValueMap& description, int level, int flags,
                  int army, GVGameObject* source);

    std::unordered_map<std::string, Creator> creators_;
};
