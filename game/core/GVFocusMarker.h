#pragma once

#include <cstdint>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVWeak.h"

// The highlight under the object that has the keyboard or controller focus:
// up to two plain sprites, one in the decals layer (under everything on the
// ground) and one in the entities layer (among units and towers), moved with
// the followed object after every frame.
class GVFocusMarker : public GVGameObject {
public:
    // A marker for `object` from its data ("decal", "entity",
    // "position_offset"); autoreleased, or null when refused. The caller
    // adds the marker itself to the scene.
    static GVFocusMarker* create(const engine::ValueMap& data, GVGameObject* object);

    ~GVFocusMarker() override;

    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setOpacity(uint8_t opacity) override;
    void lateUpdate(float dt) override;
    bool initMarker(engine::ValueMap data);
    // Takes both sprites off the map for good (the marker's object goes).
    void removeSprites();
    void setTarget(GVGameObject* object) { followedObject = object; }

    // The decal sprite when there is one, else the entity sprite.
    GVGameObject* getMarkerNode() const { return decal != nullptr ? decal : entity; }
    GVGameObject* getDecal() const { return decal; }
    GVGameObject* getEntity() const { return entity; }

protected:
    GVFocusMarker() = default;

    GVWeak<GVGameObject> followedObject;
    GVGameObject* decal = nullptr;   // retained
    GVGameObject* entity = nullptr;  // retained
    engine::Vec2 offset;
};
