#pragma once

// Until asset groups preload a stage's art, the stage's layers load the
// sprite sheets they draw from themselves: `sheet` (looked up as it is and
// in the sprite root) is loaded when it is found and its frame `probeFrame`
// is not in the frame cache yet.
void loadStageSheet(const char* probeFrame, const char* sheet);
