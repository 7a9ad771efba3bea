#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/ValueLookup.h"
#include "engine/base/Vec2.h"

// The art of the stage's announcements, pop-ups, info panel and quest
// banner: their sprite sheet, the badge's sheet and the skeletons of the
// polaroids, the tips and the badge. Loaded once, on first need; missing
// files leave the pieces to their fallbacks.
namespace notification_art {

void load();

}  // namespace notification_art

// Reads of the panels' settings records: a missing or mistyped entry reads
// as empty (a point as the origin).
namespace notification_settings {

inline const engine::ValueMap& mapAt(const engine::ValueMap& map, const std::string& key) {
    return engine::mapOf(engine::valueAt(map, key));
}

inline const engine::ValueVector& vectorAt(const engine::ValueMap& map, const std::string& key) {
    return engine::vectorOf(engine::valueAt(map, key));
}

inline engine::Vec2 pointAt(const engine::ValueMap& map, const std::string& key) {
    const engine::ValueMap& point = mapAt(map, key);
    return engine::Vec2(engine::valueAt(point, "x").asFloat(), engine::valueAt(point, "y").asFloat());
}

}  // namespace notification_settings
