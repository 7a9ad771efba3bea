#include "game/modifiers/GVModifierShield.h"

#include <cmath>
#include <utility>

namespace {

const engine::Value& entry(const engine::ValueMap& map, const char* key) {
    static const engine::Value none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

}  // namespace

bool GVModifierShield::init(GVGameObject* target, engine::ValueMap description,
                            GVGameObject* source) {
    const engine::ValueMap data = description;
    if (!GVModifier::init(target, std::move(description), source)) return false;
    hitsShield_ = entry(data, "shield_type").asString() == "hits";
    points_ = entry(data, "points").asFloat();
    hitsLeft_ = entry(data, "hits").asInt();
    return true;
}

int GVModifierShield::absorbDamage(int damage, float penetration) {
    if (hitsShield_) {
        if (hitsLeft_ <= 0) return damage;
        if (--hitsLeft_ == 0) remove();
        return 0;
    }
    const float taken = (1.0f - penetration) * static_cast<float>(damage);
    const float through = static_cast<float>(damage) - taken;
    points_ -= taken;
    if (points_ >= 1.0f) return static_cast<int>(std::lround(through));
    // Broken: what the points could not hold goes through too.
    const float overflow = points_ < 0.0f ? -points_ : 0.0f;
    points_ = 0.0f;
    remove();
    return static_cast<int>(std::lround(through + overflow));
}
