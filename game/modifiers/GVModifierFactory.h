#pragma once

#include <functional>
#include <new>
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "game/core/GVModifierCalls.h"

class GVGameObject;
class GVModifier;

// Builds a modifier for one description; the modifier is initialised and
// autoreleased, or null when its init refused.
using GVModifierCreator =
    std::function<GVModifier*(GVGameObject* target, engine::ValueMap description, GVGameObject* source)>;

// The modifier registry: decides, rule by rule, whether a description may act
// on a target, refreshes a modifier already there under the same "id" instead
// of stacking a second one, and builds and attaches the class named by the
// description's "key".
class GVModifierFactory {
public:
    // Flag of `applyModifiers`: skip the target rules (immunity, out of play,
    // death, bosses, type lists).
    static constexpr int kSkipTargetRules = kModifierSkipTargetRules;
    // The army value of a caller that has no army to compare.
    static constexpr int kNoArmy = kModifierNoArmy;

    static GVModifierFactory* getInstance();

    // One description map or a vector of them; a vector stops at the first
    // description that is refused outright (applyModifier answers false).
    void applyModifiers(GVGameObject* target, const engine::Value& modifiers, int level, int flags,
                        int army, GVGameObject* source);
    // False: refused, and the rest of a vector is not applied. True: applied,
    // refreshed, or skipped in a way that lets the rest go on.
    bool applyModifier(GVGameObject* target, engine::ValueMap description, int level, int flags,
                       int army, GVGameObject* source);
    bool checkTargetRules(GVGameObject* target, const engine::ValueMap& description) const;
    bool checkUnitConditions(GVGameObject* target, const engine::ValueMap& description) const;

    // Adds or replaces the creator of a key (the table fills the built-in
    // keys; tests add probes).
    void registerModifier(const std::string& key, GVModifierCreator creator);
    void unregisterModifier(const std::string& key);
    bool hasKey(const std::string& key) const { return creators_.count(key) != 0; }

private:
    GVModifierFactory() { initTable(); }
    void initTable();

    std::map<std::string, GVModifierCreator> creators_;
};

// The creator of every registered class: builds a T, runs its init with the
// target, a copy of the description and the source, and autoreleases it.
template <typename T>
GVModifier* createBasicInstance(GVGameObject* target, engine::ValueMap description,
                                GVGameObject* source) {
    T* modifier = new (std::nothrow) T();
    if (modifier == nullptr) return nullptr;
    if (!modifier->init(target, std::move(description), source)) {
        modifier->release();
        return nullptr;
    }
    modifier->autorelease();
    return modifier;
}
