#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class Sprite;
namespace backend {
class ProgramState;
}

// Shows part of a sprite's image by a percentage: as a pie that grows
// clockwise from twelve o'clock around a midpoint (radial), or as a
// rectangle that grows from a midpoint along one or both axes (bar). It
// builds its own textured geometry from the sprite's quad and draws it with
// custom commands; the sprite itself is never drawn.
//
// Places in the sprite's rectangle are named by "alpha points": (0, 0) is
// its bottom-left corner, (1, 1) its top-right.
//
// Geometry exists only after the first percentage change: a new timer, or
// one whose type changed, draws nothing until then. Midpoint and bar change
// rate take effect at the next rebuild.
class ProgressTimer : public Node {
public:
    enum class Type : int32_t {
        RADIAL = 0,
        BAR = 1,
    };

    // One vertex of the geometry, as the vertex buffer holds it.
    struct Vertex {
        Vec2 position;
        Color4B color;
        Vec2 texCoord;
    };
    static_assert(sizeof(Vertex) == 20, "progress vertices are 20 bytes");

    // A new autoreleased timer showing `sprite` (which it retains).
    static ProgressTimer* create(Sprite* sprite);

    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    Type getType() const { return type_; }
    // Nothing is rebuilt until the next percentage change.
    void setType(Type type);
    float getPercentage() const { return percentage_; }
    // Clamped to 0..100; rebuilds the geometry when the value changes.
    void setPercentage(float percentage);
    Sprite* getSprite() const { return sprite_; }
    // Takes the sprite's content size; rebuilds existing geometry.
    void setSprite(Sprite* sprite);
    // Each component clamped to 0..1.
    void setMidpoint(const Vec2& point);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, how much of the bar's extent follows the percentage (1 all,
    // 0 none).
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    bool isReverseDirection() const { return reverseDirection_; }

    // The geometry of the last rebuild: a fan (radial, with indices), a
    // strip of four vertices (bar), or two strips of four (reverse bar).
    const std::vector<Vertex>& getVertices() const { return vertices_; }
    const std::vector<uint16_t>& getIndices() const { return indices_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

    // Colour and opacity are the sprite's.
    uint8_t getOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    // Gives every vertex the sprite's colour and opacity.
    void updateColor() override;

protected:
    ProgressTimer();

    void initProgramState(CustomCommand& command, backend::ProgramState*& state,
                          backend::UniformLocation& mvpLocation,
                          backend::UniformLocation& textureLocation,
                          CustomCommand::DrawType drawType);
    void updateProgress();
    void updateRadial();
    void updateBar();
    Vec2 textureCoordFromAlphaPoint(Vec2 alpha) const;
    Vec2 vertexFromAlphaPoint(const Vec2& alpha) const;
    Vertex vertexAt(const Vec2& alpha) const;
    Vec2 boundaryCorner(int index) const;
    void drawCommand(Renderer* renderer, CustomCommand& command, backend::ProgramState* state,
                     const backend::UniformLocation& mvpLocation,
                     const backend::UniformLocation& textureLocation, const Mat4& mvp);

    Type type_ = Type::RADIAL;
    Vec2 midpoint_;
    Vec2 barChangeRate_;
    float percentage_ = 0.0f;
    Sprite* sprite_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    // No operation changes it; subclasses may.
    bool reverseDirection_ = false;
    CustomCommand firstCommand_;
    CustomCommand secondCommand_;
    backend::ProgramState* firstProgramState_ = nullptr;
    backend::ProgramState* secondProgramState_ = nullptr;
    backend::UniformLocation firstMvpLocation_;
    backend::UniformLocation firstTextureLocation_;
    backend::UniformLocation secondMvpLocation_;
    backend::UniformLocation secondTextureLocation_;
};

}  // namespace engine
