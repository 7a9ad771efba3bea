// Line breaking, alignment, overflow handling and the letter quads of a
// label with a font atlas.

#include <fribidi.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontFNT.h"
#include "engine/text/Label.h"
#include "engine/text/TextServices.h"
#include "system/coretext/LineBreaks.h"

namespace engine {

namespace {

constexpr char32_t kNewline = U'\n';
// A backspace draws nothing: wrapLines lets the next drawn letter leave the pen where it is, so
// the letter after that one lands on top of it.
constexpr char32_t kBackspace = 8;
constexpr char32_t kCarriageReturn = 13;
constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kZeroWidthNoBreakSpace = 0xFEFF;
// Mirroring, reordering of non-spacing marks, Arabic presentation forms and
// ligatures, removal of bidi control characters.
constexpr FriBidiFlags kShapingFlags = 0x40303;

bool isBreakingSpace(char32_t c) {
    return StringUtils::isUnicodeSpace(c) && !StringUtils::isUnicodeNonBreaking(c);
}

// Whether a word ends before text[index]: at a newline, before and after a
// space that may break, and between letters of scripts written without spaces.
// Not after every CJK letter: Korean is spaced into words, and a closing or
// small mark must not begin a line.
bool endsWordBefore(const std::u32string& text, size_t index) {
    // Index 0 is answered before text[index - 1] is read. In "ab cd" a word ends before index 2
    // (the space) and again before index 3 (after the space), which gives the tokens "ab", " " and
    // "cd".
    const char32_t c = text[index];
    if (c == kNewline || index == 0) return c == kNewline;
    const char32_t before = text[index - 1];
    if (isBreakingSpace(c) || isBreakingSpace(before)) return true;
    return ct::mayBreakBetween(before, c);
}

// Arabic's combining marks, drawn over or under the letter before them.
bool isArabicMark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

enum class JoinSide { None, Previous, Next, Both };

// Which logical neighbours an Arabic letter is joined to, read from the
// presentation form shaping gave it (final, initial, medial) or the
// tatweel, which joins both; any other letter joins nothing.
JoinSide arabicJoins(char32_t c) {
    if (c == 0x0640) return JoinSide::Both;
    if (c < 0xFE80 || c > 0xFEFC) return JoinSide::None;
    // The forms each letter of the block has, in the block's order from
    // U+FE80 (hamza) to the lam-alef ligatures: isolated, final, then
    // initial and medial for the letters that join onwards.
    static constexpr int kForms[] = {1, 2, 2, 2, 2, 4, 2, 4, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2, 4, 4,
                                     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 4, 2, 2, 2, 2};
    // Walks the block one letter at a time until c falls within a letter's forms; the distance
    // from that letter's first form picks the shape. For U+FE91 the walk stops at first = U+FE8F,
    // which has four forms, and offset 2 is the initial form, joined to Next.
    char32_t first = 0xFE80;
    for (int forms : kForms) {
        if (c < first + static_cast<char32_t>(forms)) {
            static constexpr JoinSide kShapes[] = {JoinSide::None, JoinSide::Previous,
                                                   JoinSide::Next, JoinSide::Both};
            return kShapes[c - first];
        }
        first += static_cast<char32_t>(forms);
    }
    return JoinSide::None;
}

// A no-break space is measured and drawn as a space.
char32_t measuredAs(char32_t c) { return c == kNoBreakSpace ? U' ' : c; }

// An index outside the vector gives a zero value, so a letter whose line has no recorded width or
// offset is treated as having 0.
template <typename T>
T at(const std::vector<T>& values, int32_t index) {
    return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : T{};
}

}  // namespace

float Label::letterScale() const { return bitmapFontScale_; }

// The scale for drawing a quad, kept apart from bitmapFontScale_, which places and measures
// letters. A bitmap font of size 0 gives quads of scale 0, and a negative size draws them
// unscaled.
float Label::quadScale() const {
    if (fontKind_ != FontKind::BITMAP_FONT) return 1;
    if (std::fabs(bitmapFontSize_) < FLT_EPSILON) return 0;
    return bitmapFontSize_ > 0 ? bitmapFontScale_ : 1;
}

void Label::updateBitmapFontScale() {
    // Set to 1 first, so every early return leaves letters unscaled. With a bitmap font size of
    // 24, a content scale of 2 and a file made at 32, the result is 24 * 2 / 32 = 1.5.
    bitmapFontScale_ = 1;
    if (fontKind_ != FontKind::BITMAP_FONT || !fontAtlas_) return;
    auto* font = dynamic_cast<FontFNT*>(fontAtlas_->getFont());
    if (!font || font->getFileFontSize() == 0) return;
    bitmapFontScale_ = bitmapFontSize_ * textServices::getContentScaleFactor() /
                       static_cast<float>(font->getFileFontSize());
}

// Returns false only when writeLetterQuads stopped at a letter that sticks out sideways under
// SHRINK. The quads are then incomplete, and the letter sprites and colours have not been
// refreshed for this pass.
bool Label::layoutText() {
    if (!fontAtlas_ || codePoints_.empty()) {
        setContentSize(Size::ZERO);
        return true;
    }
    fontAtlas_->prepareLetters(codePoints_);

    // Starts at the number of batches already held, so a later layout adds batches only for pages
    // the atlas has gained since. Each batch is retained because pageBatches_ stores plain
    // pointers.
    for (int page = static_cast<int>(pageBatches_.size()); page < fontAtlas_->getPageCount();
         ++page) {
        Texture2D* texture = fontAtlas_->getTexture(page);
        SpriteBatchNode* batch =
            texture ? SpriteBatchNode::createWithTexture(texture, 29) : nullptr;
        if (!batch) continue;
        opacityModifiesColor_ = texture->hasPremultipliedAlpha();
        blendFunc_ = batch->getBlendFunc();
        batch->setAnchorPoint(Vec2(0, 1));
        batch->setPosition(Vec2::ZERO);
        batch->retain();
        pageBatches_.push_back(batch);
    }
    if (pageBatches_.empty()) return true;
    if (pageBatches_.size() == 1) pageBatches_[0]->reserveCapacity(codePoints_.size());
    quadWriter_->setBatchNode(pageBatches_[0]);

    // The order matters: wrapText sets the line widths, text height and content size,
    // computeLineOffsets turns them into offsets, and writeLetterQuads needs both. The height is
    // tested before any quad is written, the width only while writing them.
    wrapText();
    computeLineOffsets();

    if (overflow_ == Overflow::SHRINK && getRenderingFontSize() > 0 && overflowsVertically()) {
        shrinkToFit(&Label::overflowsVertically);
    }
    if (writeLetterQuads()) {
        refreshLetterSprites();
        updateColor();
        return true;
    }
    if (overflow_ == Overflow::SHRINK) shrinkToFit(&Label::overflowsHorizontally);
    return false;
}

void Label::wrapText() {
    letterCount_ = 0;
    textHeight_ = 0;
    // Emptied for every pass, trials of a shrink included: the horizontal
    // overflow test reads the widths of the pass just made.
    lineWidths_.clear();
    // Without a width limit no line can wrap, so there is no need to measure words and letters are
    // taken one at a time.
    if (maxLineWidth_ <= 0 || breakAnywhere_) {
        wrapLinesByLetter();
    } else {
        wrapLinesByWord();
    }
}

// Lays out codePoints_ token by token, with tokenLength saying how many code points from i belong
// together. The pen runs in pixels, while slot positions and line widths are divided by the
// content scale. Everything later steps need is left in the slots, lineWidths_, textHeight_, the
// content size and the clip bounds.
bool Label::wrapLines(int32_t (Label::*tokenLength)(const std::u32string&, int32_t, int32_t)) {
    const int32_t textLength = countLetters();
    const float csf = textServices::getContentScaleFactor();
    updateBitmapFontScale();
    const float scale = bitmapFontScale_;
    const float lineStep = lineHeight_ * scale + lineSpacing_ * csf;

    int32_t i = 0;
    int32_t line = 0;
    float penX = 0;
    float penY = 0;
    float letterRight = 0;
    float trailingSpace = 0;
    float highestY = 0;
    float lowestY = 0;
    bool advancing = true;
    LetterDefinition letter;

    while (i < textLength) {
        if (codePoints_[size_t(i)] == kNewline) {
            // A line ended by a newline keeps its trailing spaces.
            lineWidths_.push_back(letterRight);
            ++line;
            penY -= lineStep;
            recordPlaceholder(i, kNewline);
            ++i;
            penX = 0;
            letterRight = 0;
            continue;
        }

        const int32_t tokenLen = (this->*tokenLength)(codePoints_, i, textLength);
        // The state before the token, to return to if the token has to move to a new line. Slots
        // already written for it need no undoing, since the second attempt writes the same indexes
        // again.
        const float startPenX = penX;
        const float startRight = letterRight;
        const float startTrailing = trailingSpace;
        const float startHighest = highestY;
        const float startLowest = lowestY;
        bool brokeLine = false;

        for (int32_t k = 0; k < tokenLen; ++k) {
            const int32_t j = i + k;
            const char32_t c = codePoints_[size_t(j)];
            if (c == kBackspace) {
                recordPlaceholder(j, c);
                advancing = false;
                continue;
            }
            // Code points that draw nothing still get a slot, so that slot j always belongs to
            // codePoints_[j].
            if (c == kCarriageReturn) {
                recordPlaceholder(j, c);
                continue;
            }
            if (!fontAtlas_->getLetter(measuredAs(c), letter)) {
                recordPlaceholder(j, c);
                continue;
            }
            const float letterX = (penX + letter.offsetX * scale) / csf;
            // A token at the start of a line is never moved, however wide it is; otherwise it
            // would be retried for ever. Spaces may hang over the edge. With a limit of 100, a
            // letter at 95 that is 8 wide reaches 103 and sends its token to the next line.
            if (wrapEnabled_ && maxLineWidth_ > 0 && startPenX > 0 &&
                letterX + letter.width * scale > maxLineWidth_ &&
                !StringUtils::isUnicodeSpace(c) && advancing) {
                // The whole token moves to a new line.
                lineWidths_.push_back(startRight - startTrailing);
                ++line;
                penY -= lineStep;
                penX = 0;
                letterRight = 0;
                trailingSpace = 0;
                // The token's letters no longer stand on this line, so they must not widen the
                // vertical range that the clip bounds are taken from.
                highestY = startHighest;
                lowestY = startLowest;
                brokeLine = true;
                break;
            }
            const float letterY = (penY - letter.offsetY * scale) / csf;
            recordLetter(Vec2(letterX, letterY), c, j, line);
            if (advancing) {
                // The entry at j + 1 is the kerning between this letter and the next, so the last
                // letter has none. Only xAdvance is multiplied by the font scale; kerning and
                // letter spacing are added as they are.
                const float kern =
                    kernings_ && j + 1 < kerningCount_ && j < textLength - 1
                        ? static_cast<float>(kernings_[size_t(j) + 1])
                        : 0.0f;
                const float advance = kern + static_cast<float>(letter.xAdvance) * scale +
                                      spacingAfter(codePoints_, size_t(j), false);
                penX += advance;
                letterRight = penX / csf;
                // Sums a run of spaces and drops to 0 at any other letter. After "ab " with
                // advances 10, 10 and 5 at content scale 1, letterRight is 25 and trailingSpace 5,
                // so wrapping there records a width of 20.
                trailingSpace =
                    StringUtils::isUnicodeSpace(c) ? trailingSpace + advance / csf : 0.0f;
            }
            advancing = true;
            lowestY = std::min(lowestY, letterY - letter.height * scale);
            highestY = std::max(highestY, letterY);
        }
        // When the line broke, i stays put and the same token is laid out again from pen position
        // 0.
        if (!brokeLine) i += tokenLen;
    }

    float longestLine = 0;
    // A text of one line keeps its trailing spaces in its width, while the last of several lines
    // loses them. The longest line is never taken as less than 0.
    if (lineWidths_.empty()) {
        lineWidths_.push_back(letterRight);
        longestLine = letterRight;
    } else {
        lineWidths_.push_back(letterRight - trailingSpace);
        longestLine = std::max(0.0f, *std::max_element(lineWidths_.begin(), lineWidths_.end()));
    }

    lineCount_ = line + 1;
    // Spacing counts only between lines. With line height 20, scale 1, content scale 2, spacing 4
    // and three lines, this is 20 * 3 / 2 + 4 * 2 = 38, which matches two steps of 14 plus one
    // line of 10.
    textHeight_ = lineHeight_ * static_cast<float>(lineCount_) * scale / csf;
    if (line > 0) textHeight_ += lineSpacing_ * static_cast<float>(line);

    const float width = fixedWidth_ > 0 ? fixedWidth_ : longestLine;
    const float height = fixedHeight_ > 0 ? fixedHeight_ : textHeight_;
    setContentSize(Size(width, height));

    // The bounds give way to letters that rise above the first line or hang below the last, so
    // these are not cut. With a text height of 40 and a lowest point of -43, the lower bound
    // becomes -3.
    clipTopY_ = height + (highestY > 0 ? highestY : 0);
    clipBottomY_ = lowestY < -textHeight_ ? lowestY + textHeight_ : 0;
    return true;
}

float Label::spacingAfter(const std::u32string& text, size_t index, bool logicalOrder) const {
    if (additionalKerning_ == 0.0f || index >= text.size()) return additionalKerning_;
    // Letter spacing would pull joined Arabic letters apart and break the
    // joins they are drawn with: the space goes only where no join is,
    // after the last of a letter's marks.
    if (index + 1 < text.size() && isArabicMark(text[index + 1])) return 0.0f;
    // Steps back from the last mark to the letter that carries it, as the letter's own form tells
    // whether a join follows. An initial form joins its successor: it gets no space in logical
    // order, but the full space in visual order, where its predecessor comes next.
    size_t base = index;
    while (base > 0 && isArabicMark(text[base])) --base;
    const JoinSide joins = arabicJoins(text[base]);
    // The letter after this one is its logical successor in logical order,
    // and its predecessor in the visual order a right-to-left line is laid
    // out in.
    const JoinSide toFollowing = logicalOrder ? JoinSide::Next : JoinSide::Previous;
    return joins == toFollowing || joins == JoinSide::Both ? 0.0f : additionalKerning_;
}

// Has the signature wrapLines expects of a token measure. It passes false because codePoints_
// already stands in the order it is drawn in.
int32_t Label::wordLengthAt(const std::u32string& text, int32_t start, int32_t textLength) {
    return wordLength(text, start, textLength, false);
}

// Counts the code points from start that stay together on a line. A word too long for an empty
// line is cut where it stops fitting: with a limit of 50 and letters 20 wide that advance 20, the
// third would reach 60, so the answer is 2. It reads bitmapFontScale_, so updateBitmapFontScale
// must have run before.
int32_t Label::wordLength(const std::u32string& text, int32_t start, int32_t textLength,
                          bool logicalOrder) {
    const float csf = textServices::getContentScaleFactor();
    const float scale = bitmapFontScale_;
    int length = 0;
    int32_t count = 0;
    LetterDefinition letter;
    for (int32_t index = start; count < textLength - start; ++index) {
        const char32_t c = text[size_t(index)];
        // The first code point is tested only for being a newline or space itself; a break before
        // it is where the token starts anyway.
        if (count > 0 ? endsWordBefore(text, size_t(index)) : c == kNewline || isBreakingSpace(c)) {
            break;
        }
        if (!fontAtlas_->getLetter(measuredAs(c), letter)) break;
        if (maxLineWidth_ > 0 &&
            maxLineWidth_ < (static_cast<float>(length) + letter.offsetX * scale) / csf +
                                letter.width * scale) {
            break;
        }
        length = static_cast<int>(static_cast<float>(length) +
                                  static_cast<float>(letter.xAdvance) * scale +
                                  spacingAfter(text, size_t(index), logicalOrder));
        ++count;
    }
    // At least 1 for a space, a newline, a letter the atlas lacks or one wider than the line, so
    // that the callers' loops always move on.
    return count == 0 && textLength != 0 ? 1 : count;
}

void Label::recordLetter(const Vec2& position, char32_t codePoint, int32_t letterIndex,
                         int32_t lineIndex) {
    // The slots only grow here, so entries of a longer earlier text can remain at the end. Loops
    // over them therefore stop at letterCount_ as well.
    if (size_t(letterIndex) >= letterSlots_.size()) letterSlots_.resize(size_t(letterIndex) + 1);
    LetterSlot& slot = letterSlots_[size_t(letterIndex)];
    LetterDefinition letter;
    fontAtlas_->getLetter(measuredAs(codePoint), letter);
    slot.line = lineIndex;
    slot.codePoint = codePoint;
    slot.valid = letter.valid;
    slot.x = position.x;
    slot.y = position.y;
    // Stays -1 until writeLetterQuads gives the letter a quad, so a letter it skips keeps -1.
    slot.quadIndex = -1;
}

// Leaves the slot's line and position as an earlier pass set them, so valid must be checked before
// those are read.
void Label::recordPlaceholder(int32_t letterIndex, char32_t codePoint) {
    if (size_t(letterIndex) >= letterSlots_.size()) letterSlots_.resize(size_t(letterIndex) + 1);
    LetterSlot& slot = letterSlots_[size_t(letterIndex)];
    slot.codePoint = codePoint;
    slot.valid = false;
}

// Needs the widths and content size of the latest wrapText. In a label 200 wide, a line of 120
// starts at 40 when centred and at 80 when aligned right; a line wider than the label gets a
// negative offset.
void Label::computeLineOffsets() {
    lineOffsets_.clear();
    switch (hAlign_) {
        case TextHAlignment::LEFT:
            lineOffsets_.assign(size_t(std::max(0, lineCount_)), 0.0f);
            break;
        case TextHAlignment::CENTER:
            for (const float width : lineWidths_) {
                lineOffsets_.push_back((contentSize_.width - width) * 0.5f);
            }
            break;
        case TextHAlignment::RIGHT:
            for (const float width : lineWidths_) lineOffsets_.push_back(contentSize_.width - width);
            break;
    }
    // The height of the first line's top, from which slot.y counts downwards. For a label 100 high
    // and a text 40 high it is 100 at the top, 70 in the centre and 40 at the bottom.
    switch (vAlign_) {
        case TextVAlignment::TOP:
            verticalOffset_ = contentSize_.height;
            break;
        case TextVAlignment::CENTER:
            verticalOffset_ = (contentSize_.height + textHeight_) * 0.5f;
            break;
        case TextVAlignment::BOTTOM:
            verticalOffset_ = textHeight_;
            break;
    }
}

// Without a fixed height wrapLines makes the content as high as the text, so only a fixed height
// can overflow.
bool Label::overflowsVertically() { return textHeight_ > contentSize_.height; }

bool Label::overflowsHorizontally() {
    if (letterCount_ <= 0 || fixedWidth_ <= 0) return false;
    const float scale = bitmapFontScale_;
    for (int32_t i = 0; i < letterCount_ && size_t(i) < letterSlots_.size(); ++i) {
        const LetterSlot& slot = letterSlots_[size_t(i)];
        if (!slot.valid) continue;
        LetterDefinition letter;
        fontAtlas_->getLetter(slot.codePoint, letter);
        // A letter counts as outside once its centre passes the right edge, measured before the
        // line's alignment offset is added. With wrapping on, its line must also be wider than the
        // label.
        const float centreX = slot.x + letter.width * 0.5f * scale;
        if (centreX <= contentSize_.width) continue;
        if (!wrapEnabled_ || at(lineWidths_, slot.line) > contentSize_.width) return true;
    }
    return false;
}

// Lowers the font size in steps of 1 until the test passes. If 20 and 19 overflow and 18 fits,
// steps ends at 2 and applyFontSize gets 18. The test judges the latest layout, so the text must
// be laid out before the call.
void Label::shrinkToFit(bool (Label::*test)()) {
    const float size = getRenderingFontSize();
    const auto backup = fontAtlas_->getLetters();
    const float keptLineHeight = lineHeight_;

    // Each trial scales the shared atlas's letters for a moment and lays the
    // text out again; the atlas gets its letters back before anything else
    // can read them.
    const auto trial = [&](float trialSize) {
        fontAtlas_->setLetters(backup);
        // Each trial scales from the backup, not from the previous trial: 18 after 20 is a factor
        // of 0.9 on the original letters, and rounding does not add up.
        fontAtlas_->scaleLetters(trialSize / size);
        setLineHeight(keptLineHeight * trialSize / size);
        // The shaped text holds its line breaks as newlines, and these depend on the letter size,
        // so it has to be shaped again for each trial.
        if (getEffectiveTextDirection() == RIGHT_TO_LEFT) {
            std::u32string shaped;
            if (StringUtils::UTF8ToUTF32(shapeRightToLeft(text_), shaped)) {
                codePoints_ = std::move(shaped);
            }
        }
        wrapText();
        computeLineOffsets();
    };

    int steps = 0;
    const bool overflowing = (this->*test)();
    if (overflowing) {
        steps = 1;
        if (size - 1 > 0) {
            trial(size - 1);
            while ((this->*test)()) {
                ++steps;
                if (size - static_cast<float>(steps) <= 0) break;
                trial(size - static_cast<float>(steps));
            }
        }
    }
    // The trial values are put back before applyFontSize sets the real size. When the steps run
    // past the size, as 2.5 does after three, the difference is negative and no size is applied.
    setLineHeight(keptLineHeight);
    fontAtlas_->setLetters(backup);
    if (overflowing && size - static_cast<float>(steps) >= 0) {
        applyFontSize(size - static_cast<float>(steps));
    }
}

// Rebuilds the quads of every page from the slots. Returning false asks the caller to shrink the
// text and leaves only the quads written so far.
bool Label::writeLetterQuads() {
    for (SpriteBatchNode* batch : pageBatches_) batch->getTextureAtlas()->removeAllQuads();
    const float scale = bitmapFontScale_;
    const float writeScale = quadScale();

    for (int32_t i = 0; i < letterCount_ && size_t(i) < letterSlots_.size(); ++i) {
        LetterSlot& slot = letterSlots_[size_t(i)];
        if (!slot.valid) continue;
        LetterDefinition letter;
        fontAtlas_->getLetter(slot.codePoint, letter);

        quadWriterRect_ = Rect(letter.u, letter.v, letter.width, letter.height);
        float py = slot.y + verticalOffset_;
        if (fixedHeight_ > 0) {
            if (py > clipTopY_) {
                // Texture rows run downwards while y runs upwards, so cutting the top moves the
                // rectangle's origin down and lowers the letter's top by the same amount. At scale
                // 1, a top of 105 against a bound of 100 cuts 5 from both.
                const float cut = py - clipTopY_;
                quadWriterRect_.origin.y += cut;
                quadWriterRect_.size.height -= cut;
                py -= cut;
            }
            if (py - letter.height * scale < clipBottomY_) {
                // Keeps only the part above the lower bound: a letter 12 high with its top at 8
                // and the bound at 0 keeps 8. One wholly below gets height 0 and is skipped
                // further down.
                quadWriterRect_.size.height = py < clipBottomY_ ? 0 : py - clipBottomY_;
            }
        }
        const float lineOffset = at(lineOffsets_, slot.line);
        if (fixedWidth_ > 0) {
            const float centreX = slot.x + letter.width * scale * 0.5f + lineOffset;
            bool outside = centreX < 0 || centreX > contentSize_.width;
            if (wrapEnabled_) outside = outside && at(lineWidths_, slot.line) > contentSize_.width;
            if (outside) {
                if (overflow_ == Overflow::CLAMP) {
                    quadWriterRect_.size.width = 0;
                } else if (overflow_ == Overflow::SHRINK) {
                    // A letter narrower than the label can be brought inside by a smaller font, so
                    // the pass is given up. One at least as wide as the label is left out instead.
                    if (letter.width < contentSize_.width) return false;
                    quadWriterRect_.size.width = 0;
                }
            }
        }
        if (quadWriterRect_.size.width <= 0 || quadWriterRect_.size.height <= 0) continue;
        if (letter.pageIndex < 0 || size_t(letter.pageIndex) >= pageBatches_.size()) continue;

        SpriteBatchNode* batch = pageBatches_[size_t(letter.pageIndex)];
        // One sprite writes the quads of all letters, so its rectangle, position and scale are set
        // anew before each insertion. Appending at the current quad count makes that count the
        // letter's index.
        quadWriter_->setTextureRect(quadWriterRect_, letter.rotated, quadWriterRect_.size);
        quadWriter_->setPosition(Vec2(slot.x + lineOffset, py));
        quadWriter_->setScale(writeScale);
        const size_t index = batch->getTextureAtlas()->getTotalQuads();
        slot.quadIndex = static_cast<int32_t>(index);
        batch->insertQuadFromSprite(quadWriter_, index);
    }
    return true;
}

// Returns the text in drawing order, with a newline at each line break. Levels, joining and
// shaping are worked out on the whole text, lines are then measured in logical order, and only a
// finished line is reordered. Reordering first would put the end of the text on the first line.
std::string Label::shapeRightToLeft(const std::string& text) {
    const bool byWord = maxLineWidth_ > 0 && !breakAnywhere_;
    updateBitmapFontScale();
    const float scale = bitmapFontScale_;
    const float csf = textServices::getContentScaleFactor();

    std::u32string logical;
    // Text that is not UTF-8 comes back as it is, so that converting the
    // answer fails as well and the code points stay.
    if (!StringUtils::UTF8ToUTF32(text, logical)) return text;
    const auto n = static_cast<FriBidiStrIndex>(logical.size());
    if (n == 0) return std::string();

    std::vector<FriBidiChar> source(logical.begin(), logical.end());
    const size_t count = static_cast<size_t>(n);
    std::vector<FriBidiCharType> types(count);
    std::vector<FriBidiBracketType> brackets(count);
    std::vector<FriBidiLevel> levels(count);
    std::vector<FriBidiArabicProp> joining(count);
    fribidi_get_bidi_types(source.data(), n, types.data());
    fribidi_get_bracket_types(source.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    // FriBidi answers 0 on failure; the text is then returned unshaped.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0) {
        log("Label: cannot order the right-to-left text \"%s\"", text.c_str());
        return text;
    }
    fribidi_get_joining_types(source.data(), n, joining.data());
    fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
    std::vector<FriBidiChar> shapedChars = source;
    fribidi_shape(kShapingFlags, levels.data(), n, joining.data(), shapedChars.data());
    const std::u32string shaped(shapedChars.begin(), shapedChars.end());

    // Shaping swaps letters for presentation forms the atlas may not hold yet, and the widths
    // below are read from the atlas.
    fontAtlas_->prepareLetters(shaped);

    // Lines are reordered in place in this copy, while shaped stays in logical order for measuring
    // the lines that follow.
    std::vector<FriBidiChar> visual = shapedChars;
    std::vector<std::u32string> lines;
    const auto emit = [&](FriBidiStrIndex start, FriBidiStrIndex end) {
        if (end > start) {
            if (fribidi_reorder_line(kShapingFlags, types.data(), end - start, start, direction,
                                     levels.data(), visual.data(), nullptr) == 0) {
                log("Label: cannot reorder a right-to-left line");
            }
        }
        // An empty range still adds a line, so that blank lines between newlines are kept.
        lines.emplace_back(visual.begin() + start, visual.begin() + end);
    };

    const Font* font = fontAtlas_->getFont();
    FriBidiStrIndex lineStart = 0;
    float lineWidth = 0;
    FriBidiStrIndex i = 0;
    bool finished = false;
    while (i < n) {
        while (shaped[size_t(i)] == kNewline) {
            emit(lineStart, i);
            lineStart = i + 1;
            lineWidth = 0;
            i = lineStart;
            if (i >= n) {
                finished = true;
                break;
            }
        }
        if (finished) break;

        int32_t tokenLength = 1;
        if (byWord) tokenLength = wordLength(shaped, i, n, true);
        float tokenWidth = 0;
        bool brokeLine = false;
        LetterDefinition letter;
        for (int32_t k = 0; k < tokenLength; ++k) {
            const FriBidiStrIndex position = i + k;
            const char32_t c = shaped[size_t(position)];
            if (c == kBackspace || c == kCarriageReturn || c == kZeroWidthNoBreakSpace) continue;
            if (!fontAtlas_->getLetter(measuredAs(c), letter)) continue;
            float advance = (spacingAfter(shaped, size_t(position), true) +
                             static_cast<float>(letter.xAdvance) * scale) /
                            csf;
            if (position < n - 1 && font) {
                advance +=
                    static_cast<float>(font->getPairKerning(c, shaped[size_t(position) + 1])) /
                    csf;
            }
            // Breaks as soon as the width reaches the limit: with a limit of 100, a line of 80 and
            // a token of 20 make 100, and the token moves down. Requiring lineWidth > 0 keeps the
            // first token on its line, so the loop always advances.
            if (wrapEnabled_ && lineWidth > 0 && maxLineWidth_ > 0 &&
                lineWidth + tokenWidth + advance >= maxLineWidth_) {
                emit(lineStart, i);
                lineStart = i;
                lineWidth = 0;
                brokeLine = true;
                break;
            }
            tokenWidth += advance;
        }
        if (brokeLine) continue;
        lineWidth += tokenWidth;
        i += tokenLength;
    }
    if (!finished && lineWidth > 0) emit(lineStart, n);

    std::string result;
    for (size_t l = 0; l < lines.size(); ++l) {
        std::string utf8;
        StringUtils::UTF32ToUTF8(lines[l], utf8);
        result += utf8;
        if (l + 1 < lines.size()) result += '\n';
    }
    // Ligatures leave zero-width no-break spaces behind.
    const std::string bom = "\xEF\xBB\xBF";
    for (size_t found = result.find(bom); found != std::string::npos; found = result.find(bom)) {
        result.erase(found, bom.size());
    }
    return result;
}

}  // namespace engine
