#pragma once

#include "game/gameplay/GVComic.h"

// The comic before play: its first page comes 1.0 s after it is made, and
// after the last page it fades away to reveal the stage and starts the level.
class GVComicIntro : public GVComic {
public:
    // Null when the comic cannot be made.
    static GVComicIntro* create(const engine::ValueMap& comic);

    ~GVComicIntro() override = default;
    bool init() override;
    bool init(const engine::ValueMap& comic) override;
    void endComic() override;

protected:
    GVComicIntro() = default;
};
