#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/CustomCommand.h"

namespace engine {

namespace backend {
class ProgramState;
}

// A node that collects solid vector shapes (filled convex polygons with
// optional outlines, rectangles, thick segments with round ends, hairlines)
// in its own coordinate space and draws them every frame with at most three
// custom commands: triangles, points and lines. Shapes stay until `clear`.
class DrawNode : public Node {
public:
    // The 20-byte vertex of every buffer. The texture coordinate carries the
    // antialiasing edge: the fragment is kept where its length is at most 1,
    // so solid areas use (0, 0) and rounded edges unit vectors.
    struct Vertex {
        Vec2 position;
        Color4B color;
        Vec2 texCoord;
    };

    static constexpr int INITIAL_TRIANGLE_CAPACITY = 512;
    static constexpr int INITIAL_POINT_CAPACITY = 64;
    static constexpr int INITIAL_LINE_CAPACITY = 256;

    // A new autoreleased draw node, or null when it cannot be made.
    static DrawNode* create(float defaultLineWidth = 2.0f);

    ~DrawNode() override;

    bool init() override;

    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A segment `radius` thick on each side with half-disc ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Fills the polygon as a fan from its first point (convex polygons only)
    // and, when the border is visible, outlines it `borderWidth` to either
    // side of its edges. Fewer than 2 points draw nothing.
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);

    // Empties every buffer (keeping its capacity) and restores the default
    // line width.
    void clear();

    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }

    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }

    // An isolated node ignores its parent's transform.
    void setIsolated(bool isolated) { isolated_ = isolated; }
    bool isIsolated() const { return isolated_; }

    int getTriangleCount() const { return triangleCount_; }
    int getTriangleCapacity() const { return triangleCapacity_; }
    int getLineCount() const { return lineCount_; }
    int getLineCapacity() const { return lineCapacity_; }
    const Vertex* getTriangleVertices() const { return triangleBuffer_; }
    const Vertex* getLineVertices() const { return lineBuffer_; }
    const CustomCommand& getTriangleCommand() const { return triangleCommand_; }
    const CustomCommand& getLineCommand() const { return lineCommand_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    explicit DrawNode(float defaultLineWidth);

private:
    // One vertex buffer with its GPU copy in the command.
    struct Buffer {
        int& capacity;
        int& count;
        Vertex*& vertices;
        CustomCommand& command;
        bool& dirty;
    };

    Buffer triangles() {
        return {triangleCapacity_, triangleCount_, triangleBuffer_, triangleCommand_,
                dirtyTriangles_};
    }
    Buffer points() {
        return {pointCapacity_, pointCount_, pointBuffer_, pointCommand_, dirtyPoints_};
    }
    Buffer lines() { return {lineCapacity_, lineCount_, lineBuffer_, lineCommand_, dirtyLines_}; }

    // Makes room for `n` more vertices; false (with a log line) when memory
    // runs out, the buffer then being unchanged.
    static bool ensureCapacity(Buffer buffer, int n);
    // Appends the vertices and uploads only them.
    static void append(Buffer buffer, const Vertex* vertices, int n);

    void setupBuffer();
    void queue(Renderer* renderer, CustomCommand& command, backend::ProgramState* state,
               const Mat4& transform);

    int triangleCapacity_ = 0;
    int triangleCount_ = 0;
    Vertex* triangleBuffer_ = nullptr;
    int pointCapacity_ = 0;
    int pointCount_ = 0;
    Vertex* pointBuffer_ = nullptr;
    int lineCapacity_ = 0;
    int lineCount_ = 0;
    Vertex* lineBuffer_ = nullptr;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    backend::ProgramState* triangleState_ = nullptr;
    backend::ProgramState* pointState_ = nullptr;
    backend::ProgramState* lineState_ = nullptr;
    CustomCommand triangleCommand_;
    CustomCommand pointCommand_;
    CustomCommand lineCommand_;
    bool dirtyTriangles_ = false;
    bool dirtyPoints_ = false;
    bool dirtyLines_ = false;
    bool isolated_ = false;
    float lineWidth_;
    float defaultLineWidth_;
};

static_assert(sizeof(DrawNode::Vertex) == 20, "draw-node vertices are 20 bytes");

}  // namespace engine
