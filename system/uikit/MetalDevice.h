#pragma once

#include "system/metal/Device.h"

namespace uik {

// The system's default GPU device, as MTLCreateSystemDefaultDevice gives it:
// on the window's OpenGL context when the host has a window, else headless.
// The headless device is made once and shared for the life of the process.
// Null when neither can be had.
mtl::Ptr<mtl::Device> createSystemDefaultDevice();

}  // namespace uik
