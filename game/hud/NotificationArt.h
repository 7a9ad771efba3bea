#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/ValueLookup.h"
#include "engine/base/Vec2.h"

// The art of the stage's announcements, pop-ups, info panel and quest
// banner, each piece loaded once, when it is first needed (the polaroids'
// and the badge's sheets are large, and many stages never show them);
// missing files leave the pieces to their fallbacks.
namespace notification_art {

// The pop-ups' and the quest banner's sheet, and the tips' and the
// banner's skeletons.
void load();
// load(), and the encyclopedia's sheet with the enemies' polaroids.
void loadPolaroids();
// load(), and the map's sheet with the announcement button's badge.
void loadBadge();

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
