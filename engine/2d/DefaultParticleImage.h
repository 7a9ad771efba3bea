#pragma once

namespace engine {

// The PNG file emitters draw with when they have no texture of their own:
// 32 x 32 RGBA pixels, white, with an alpha that falls from 240 at the centre
// to 0 at a radius of 15 pixels.
const unsigned char* getDefaultParticleImage();
int getDefaultParticleImageLength();

}  // namespace engine
