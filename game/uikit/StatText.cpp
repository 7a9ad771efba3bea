/*
 * Turns raw stat values into the short texts and armour pips of a stat row. In format the key is
 * tested before the value's type, so a stat named there keeps its own unit or wording and other
 * keys fall back to a plain number or string. Armour takes another path: addRecordArmour puts it
 * into the same stat map, and addArmourPips and showArmourTier draw it, the second relying on the
 * child order made by the first.
 */
#include "game/uikit/StatText.h"

#include <cmath>
#include <cstdio>

#include "engine/2d/Sprite.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

namespace stat_text {

namespace {

std::string printed(const char* format, double value) {
    // snprintf cuts longer output to 63 characters instead of overrunning the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string damageText(const engine::Value& value, float factor) {
    if (value.getType() != engine::Value::Type::MAP) return GVUtils::getLocalizedString("NONE");
    const engine::ValueMap& range = value.asValueMap();
    // Scaling comes before rounding: 3 to 5 at factor 1.5 is 4.5 to 7.5, shown as "5-8".
    const long low = std::lround(engine::valueAt(range, "min").asFloat() * factor);
    const long high = std::lround(engine::valueAt(range, "max").asFloat() * factor);
    if (low != high) return std::to_string(low) + "-" + std::to_string(high);
    if (low == 0) return GVUtils::getLocalizedString("NONE");
    return std::to_string(low);
}

bool isArmour(const std::string& key) { return key == "armor_0" || key == "armor_1"; }

std::string format(const std::string& key, const engine::Value& value, float damageFactor) {
    if (isArmour(key)) return {};
    // Tested ahead of the empty-value check, so missing damage reads as the "NONE" text while
    // other missing stats give an empty string.
    if (key == "damage" || key == "damage_plague_hospital_dot") {
        return damageText(value, damageFactor);
    }
    if (value.getType() == engine::Value::Type::NONE) return {};
    if (key == "respawn") return printed("%.0fs", value.asFloat());
    // A multiplier is shown as its change in percent: 1.25 becomes 25 and 0.75 becomes -25.
    if (key == "factor") return GVUtils::floatToString((value.asFloat() - 1.0f) * 100.0f) + "%";
    if (key == "cooldown" || key == "card_cooldown") return GVUtils::floatToString(value.asFloat());
    if (key == "range" || key == "nodes") {
        return GVUtils::getLocalizedString(GVUtils::getRangeKey(value.asInt()));
    }
    switch (value.getType()) {
        case engine::Value::Type::INTEGER:
        case engine::Value::Type::UNSIGNED:
            return GVUtils::intToString(value.asInt());
        case engine::Value::Type::FLOAT:
        case engine::Value::Type::DOUBLE:
            return printed("%.0f", value.asDouble());
        default:
            return value.asString();
    }
}

const engine::Value* findDamage(const engine::ValueMap& stats) {
    for (const auto& [key, value] : stats) {
        // The pointer leads into `stats`, so it is valid only as long as that entry.
        if (GVUtils::contains(key, "damage")) return &value;
    }
    return nullptr;
}

void addRecordArmour(engine::ValueMap& stats, const engine::ValueMap& record) {
    const engine::Value& armour = engine::valueAt(record, "armor");
    if (!engine::isPresent(armour)) return;
    const char* key = engine::valueAt(record, "armor_type").asInt() != 0 ? "armor_1" : "armor_0";
    if (stats.count(key) == 0) stats[key] = GVUtils::getIntForLevel(1, armour);
}

void addArmourPips(engine::Node* icon, const std::string& pipFrame) {
    const float xs[] = {27.0f, 36.0f, 45.0f};
    for (float x : xs) {
        engine::Sprite* holder = engine::Sprite::createWithSpriteFrameName("gui_bottom_info_armor_0003.png");
        // An empty sprite stands in for a missing frame, so there are still three holders with one
        // pip each for showArmourTier to count.
        if (holder == nullptr) holder = engine::Sprite::create();
        holder->setPosition(x, 11.0f);
        engine::Sprite* pip = engine::Sprite::createWithSpriteFrameName(pipFrame);
        if (pip == nullptr) pip = engine::Sprite::create();
        pip->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        pip->setVisible(false);
        holder->addChild(pip);
        icon->addChild(holder);
    }
}

void showArmourTier(engine::Node* icon, int value) {
    const int tier = GVUtils::getStatTier(value);
    int index = 0;
    for (engine::Node* holder : icon->getChildren()) {
        // Tier 2 shows the pips of children 0 and 1 and hides that of child 2. Other children of
        // the icon would take an index too and shift the count.
        for (engine::Node* mark : holder->getChildren()) mark->setVisible(index < tier);
        ++index;
    }
}

}  // namespace stat_text
