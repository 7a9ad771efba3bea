/*
 * Builds the outro layer in one step: a failed init ends creation before the name, comic and
 * parameters are set.
 */
#include "game/meta/GVComicOutro.h"

#include "engine/base/InitAndAutorelease.h"

GVComicOutro* GVComicOutro::create(const engine::ValueMap& comic, const engine::ValueMap& params) {
    return engine::initAndAutorelease(new GVComicOutro(), [&](GVComicOutro* outro) {
        if (!outro->init()) return false;
        outro->setName("GVComicOutro");
        outro->comic_ = comic;
        outro->params_ = params;
        return true;
    });
}
