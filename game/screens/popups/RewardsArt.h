#pragma once

// The art of the rewards screens and the unlock announcement: the "rewards"
// sheet, the card faces of the "ingame-cards" sheet when no screen loaded
// them yet, and the chests', cards' and announcement's skeletons. Loaded
// once, when such a screen is built; what is missing is logged and the
// screens run without it.
namespace RewardsArt {

void load();
// Forgets the skeletons, whose pictures do not outlive the texture cache:
// for a purge of the textures.
void unload();

}  // namespace RewardsArt
