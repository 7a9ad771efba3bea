#pragma once

#include "engine/base/Geometry.h"

// The screen sizes the game is drawn for. Every screen lays itself out in
// the design size; the three sprite-folder records describe the art sets.
// Each unit that includes this gets its own copy.

struct GVResolutionResource {
    engine::Size size;
    char directory[100];
};

static const engine::Size gvDesignResolutionSize(1068.0f, 600.0f);
static const GVResolutionResource gvSmallResolutionResource{{1024.0f, 768.0f}, "GV4/Sprites/SD/"};
static const GVResolutionResource gvMediumResolutionResource{{1024.0f, 768.0f}, "GV4/Sprites/SD/"};
static const GVResolutionResource gvLargeResolutionResource{{2048.0f, 1536.0f}, "GV4/Sprites/HD/"};
