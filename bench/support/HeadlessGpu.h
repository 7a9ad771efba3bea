#pragma once

namespace bench {

// Makes the headless device (llvmpipe unless GALLIUM_DRIVER says otherwise)
// and a layer of width x height pixels for the Metal backend, once for the
// whole program; false when there is no device. Later calls answer the
// first call's outcome.
bool startHeadlessGpu(int width, int height);

// The headless device as above, with the Director's renderer initialised on
// it, once for the whole program.
bool startHeadlessRenderer(int width, int height);

}  // namespace bench
