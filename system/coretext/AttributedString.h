#pragma once

#include <memory>
#include <string>

#include "system/coretext/Font.h"

namespace ct {

// CoreGraphics' geometry, in doubles.
struct CGPoint {
    double x = 0, y = 0;
};
struct CGSize {
    double width = 0, height = 0;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};

// Components from 0 to 1, not premultiplied.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

enum class TextAlignment { Left, Center, Right };

enum class LineBreakMode {
    WordWrapping = 0,  // break between words; a word wider than the line breaks anywhere
    CharWrapping = 1,
};

struct ParagraphStyle {
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    TextAlignment alignment = TextAlignment::Left;
};

// The attributes of a string (NSAttributedString's keys that this system
// uses): one set for the whole text.
struct TextAttributes {
    std::shared_ptr<Font> font;
    Color foregroundColor;
    ParagraphStyle paragraphStyle;
    // Percent of the font's size. Above 0 the glyphs are only outlined, with
    // lines of that width; 0 fills them.
    double strokeWidth = 0;
    Color strokeColor;
};

// UTF-8 text with its attributes. The text is taken to be valid UTF-8;
// invalid bytes show as replacement characters.
class AttributedString {
public:
    AttributedString(std::string text, TextAttributes attributes)
        : text_(std::move(text)), attributes_(std::move(attributes)) {}

    const std::string& string() const { return text_; }
    const TextAttributes& attributes() const { return attributes_; }
    // Replaces the font of every run.
    void setFont(std::shared_ptr<Font> font) { attributes_.font = std::move(font); }

private:
    std::string text_;
    TextAttributes attributes_;
};

// The size of the text laid out in lines no wider than `bounds.width`, and
// only the lines that fit in `bounds.height` (at least one), as
// boundingRectWithSize:options: with the line-fragment-origin option
// measures it. Not rounded.
CGSize boundingRectWithSize(const AttributedString& string, CGSize bounds);

// The size a framesetter suggests for the whole text within `constraints`
// (CTFramesetterSuggestFrameSizeWithConstraints).
CGSize suggestFrameSize(const AttributedString& string, CGSize constraints);

class BitmapContext;

// Draws the text inside the rectangle, laid out as boundingRectWithSize
// lays it out for the rectangle's size, each line aligned in the
// rectangle's width ([NSAttributedString drawInRect:]). The rectangle is in
// the context's user space with y running down, as in a UIKit drawing
// context; glyphs are drawn upright.
void drawAttributedString(BitmapContext& context, const AttributedString& string, CGRect rect);

}  // namespace ct
