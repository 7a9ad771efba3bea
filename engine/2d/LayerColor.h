#pragma once

#include <cstdint>

#include "engine/2d/Layer.h"
#include "engine/2d/Protocols.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

// A layer that fills its rectangle with one colour, drawn with a command of
// its own: the four corners are transformed on the CPU every frame and the
// shader applies only the projection.
class LayerColor : public Layer, public BlendProtocol {
public:
    // Transparent black over the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color, float width, float height);
    // Window-sized.
    static LayerColor* create(const Color4B& color);

    ~LayerColor() override;

    // Moves the right and top corners; the bottom-left one stays at the origin.
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    bool init() override;
    // Rewrites the vertex colours from the displayed colour and opacity.
    void updateColor() override;

    const BlendFunc& getBlendFunc() const override { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blendFunc) override { blendFunc_ = blendFunc; }

    // The layer draws with whatever state it is given, so the command follows
    // it and gets the layer's vertex layout.
    void setProgramState(backend::ProgramState* programState) override;

    // Blends with (source alpha, one minus source alpha).
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);

protected:
    // Position and colour, as the position-colour program reads them.
    struct Vertex {
        Vec3 position;
        Color4F color;
    };
    static_assert(sizeof(Vertex) == 28, "the vertex layout assumes 28-byte vertices");

    enum Corner { BOTTOM_LEFT = 0, BOTTOM_RIGHT = 1, TOP_LEFT = 2, TOP_RIGHT = 3 };

    LayerColor();

    BlendFunc blendFunc_{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    Vec2 corners_[4];
    CustomCommand customCommand_;
    Vertex vertices_[4]{};
    backend::UniformLocation mvpMatrixLocation_;

private:
    void bindProgramState();
};

}  // namespace engine
