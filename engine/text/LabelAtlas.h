#pragma once

#include <string>

#include "engine/2d/AtlasNode.h"
#include "engine/2d/Protocols.h"

namespace engine {

class Texture2D;

// A single-line text drawn from a grid of equally sized character cells in
// one texture: the cell of a byte is its code minus the start character
// (modulo 256), counted row by row. One quad per byte, all in the atlas node's
// texture atlas, drawn with one command; no font, layout or atlas cache.
class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    // An empty label that draws nothing until it is initialised.
    static LabelAtlas* create();

    ~LabelAtlas() override;

    // Cells of itemWidth x itemHeight starting at `startCharMap`, with room
    // for the text; false when the atlas node cannot be initialised.
    bool initWithString(const std::string& text, Texture2D* texture, int itemWidth,
                        int itemHeight, int startCharMap);
    bool initWithText(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                      int startCharMap) {
        return initWithString(text, texture, itemWidth, itemHeight, startCharMap);
    }

    // Rewrites every quad; the content size follows the text.
    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }

    std::string getDescription() const override;

    // Vertex colours follow the node's displayed colour and opacity.
    void updateColor() override;
    // Lays the text's cells out as quads.
    void updateAtlasValues() override;

protected:
    LabelAtlas() = default;

    std::string text_;
    int mapStartChar_ = 0;
};

}  // namespace engine
