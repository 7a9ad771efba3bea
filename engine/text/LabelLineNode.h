#pragma once

#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

// The underline and strikethrough lines of a label, with the line-drawing
// calls of a draw node. It records the lines only; it is replaced by the
// engine's draw node as soon as that is available.
class LabelLineNode : public Node {
public:
    struct Line {
        Vec2 from;
        Vec2 to;
        Color4F color;
        float width = 0;
    };

    static LabelLineNode* create(float defaultLineWidth);

    void clear() {
        lines_.clear();
        lineWidth_ = defaultLineWidth_;
    }
    void setLineWidth(float width) { lineWidth_ = width; }
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
        lines_.push_back({from, to, color, lineWidth_});
    }
    const std::vector<Line>& getLines() const { return lines_; }

private:
    LabelLineNode() = default;

    float defaultLineWidth_ = 1;
    float lineWidth_ = 1;
    std::vector<Line> lines_;
};

inline LabelLineNode* LabelLineNode::create(float defaultLineWidth) {
    auto* node = new LabelLineNode();
    node->defaultLineWidth_ = node->lineWidth_ = defaultLineWidth;
    node->autorelease();
    return node;
}

}  // namespace engine
