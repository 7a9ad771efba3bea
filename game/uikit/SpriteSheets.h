#pragma once

#include <string>

// Loads the sprite sheet `sheet` (a frames plist, looked up as it is and in
// the sprite root) unless its frame `probeFrame` is in the frame cache
// already: the stage's layers and the screens that draw from a sheet no
// asset group preloads call it before they make their sprites. Whether the
// frames are there afterwards (false: no such sheet on the search paths).
bool loadSpriteSheet(const char* probeFrame, const std::string& sheet);
