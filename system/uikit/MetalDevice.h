#pragma once

#include "system/metal/Device.h"

namespace uik {

// The system's default GPU device, as MTLCreateSystemDefaultDevice gives it:
// on the window's OpenGL context when the host has a window, else headless.
// Null when neither can be had.
mtl::Ptr<mtl::Device> createSystemDefaultDevice();

}  // namespace uik
