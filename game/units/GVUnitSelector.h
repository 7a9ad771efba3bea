#pragma once

#include "engine/base/Value.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVWeak.h"

class GVUnit;

// The marker under a selected unit. It follows its unit after every
// simulation step (late update); the unit owns it.
class GVUnitSelector : public GVGameObject {
public:
    // The config's "file" names the sprite frame shown.
    static GVUnitSelector* create(const engine::ValueMap& config, GVUnit* unit);

    using GVGameObject::init;
    virtual bool init(const engine::ValueMap& config, GVUnit* unit);
    void lateUpdate(float dt) override;
    GVUnit* getUnit() const { return unit_.get(); }

protected:
    GVUnitSelector();

private:
    GVWeak<GVUnit> unit_;
};
