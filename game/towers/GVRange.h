#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"

// A range drawn flat on the ground: an ellipse made of one quarter picture
// mirrored into the other three. Its kind ("range", "range_min", "rally",
// "red_color", "range_min_red") chooses the picture; showing it for a range
// scales it so that 275 points of range fill the picture's radius, with a
// short pop from 80 %.
class GVRange : public GVGameObject {
public:
    // Autoreleased; null when init fails.
    static GVRange* create(const std::string& kind);
    ~GVRange() override = default;

    virtual bool init(const std::string& kind);

    // Rebuilds the four quarters when the kind changes; the same kind again
    // keeps what is drawn.
    void setKind(const std::string& kind);
    const std::string& getKind() const { return kind; }
    // Shows the circle for a range of rangeX by rangeY points at `position`
    // in the decals layer (added there when it has no parent).
    void show(int rangeX, int rangeY, const std::string& kind, const engine::Vec2& position);
    // Takes the circle off the stage; it keeps its actions and kind.
    void hide();

protected:
    GVRange() = default;
    using GVGameObject::init;

    std::string kind;
};
