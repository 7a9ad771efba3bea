#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"

// The comic played when the player leaves a won stage: its pages come from
// the stage's comic entry; the stage's parameters travel with it to the
// screen that follows.
class GVComicOutro : public engine::Layer {
public:
    static GVComicOutro* create(const engine::ValueMap& comic, const engine::ValueMap& params);

    const engine::ValueMap& getComic() const { return comic_; }
    const engine::ValueMap& getParams() const { return params_; }

protected:
    GVComicOutro() = default;

private:
    engine::ValueMap comic_;
    engine::ValueMap params_;
};
