#pragma once

// The art of the stage's announcements, pop-ups, info panel and quest
// banner: their sprite sheet, the badge's sheet and the skeletons of the
// polaroids, the tips and the badge. Loaded once, on first need; missing
// files leave the pieces to their fallbacks.
namespace notification_art {

void load();

}  // namespace notification_art
