/*
 * Breaks attributed text into lines of positioned glyphs, then either measures them or renders
 * them into a BitmapContext. Both paths go through layoutText and linesThatFit, so drawing breaks
 * and cuts text by the same rules as measuring. layoutText decodes the text, shapes each character
 * into a Cluster and hands whole paragraphs to breakParagraph. Shaping and rendering change the
 * size, glyph slot and transform of faces shared between Fonts, so the public entry points' work
 * runs with freetypeMutex() held, and the helpers rely on their callers for that lock.
 */
#include "system/coretext/TextLayout.h"

#include <cmath>
#include <map>

#include "system/coretext/BitmapContext.h"
#include "system/coretext/FaceData.h"
#include "system/coretext/LineBreaks.h"

#include FT_GLYPH_H
#include FT_STROKER_H

namespace ct {

namespace detail {

namespace {

// Decodes UTF-8; a byte that starts no valid sequence becomes U+FFFD.
std::u32string decodeUTF8(const std::string& text) {
    std::u32string result;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length, and its remaining bits start the code: E2 82
        // AC starts as 2, becomes 0x82 and ends as 0x20AC. A stray continuation byte gets length
        // 0.
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        char32_t code = length == 1   ? byte
                        : length == 2 ? (byte & 0x1F)
                        : length == 3 ? (byte & 0x0F)
                                      : (byte & 0x07);
        // Checked before the loop so that a sequence cut off by the end of the text is not read
        // past it.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            result.push_back(0xFFFD);
            // Moves on by one byte, not by the announced length, so the bytes after a bad lead are
            // examined afresh: E2 82 41 gives U+FFFD, U+FFFD and 'A'.
            ++i;
            continue;
        }
        result.push_back(code);
        i += static_cast<size_t>(length);
    }
    return result;
}

bool isHardBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

bool isBlank(char32_t c) {
    // Blanks may hang past the right edge and do not count in a line's width. A no-break space is
    // not among them and has to fit like a letter.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// One character with the font that supplies its glyph. `code` is kept for the line-breaking rules;
// `advance` is in points, without kerning.
struct Cluster {
    char32_t code = 0;
    std::shared_ptr<const Font> font;
    FT_UInt index = 0;
    double advance = 0;
};

class Shaper {
public:
    explicit Shaper(std::shared_ptr<const Font> font) : font_(std::move(font)) {}

    Cluster shape(char32_t code) {
        Cluster cluster;
        cluster.code = code;
        cluster.font = font_;
        // A tab borrows the glyph of a space, while cluster.code stays a tab, which isBlank still
        // recognizes.
        if (code == U'\t') code = U' ';
        FT_UInt index = FT_Get_Char_Index(font_->face().face, code);
        if (index == 0) {
            // Null answers are stored as well, so fontForCharacter is asked once per missing
            // character in a text.
            auto found = fallbacks_.find(code);
            if (found == fallbacks_.end()) {
                found = fallbacks_.emplace(code, font_->fontForCharacter(code)).first;
            }
            if (found->second) {
                cluster.font = found->second;
                index = FT_Get_Char_Index(found->second->face().face, code);
            }
        }
        // Index 0 remains when no fallback has the character; the font's missing-glyph shape is
        // then measured and drawn.
        cluster.index = index;
        const FaceData& face = cluster.font->face();
        // The face may still have the size of another Font that shares it. Advances come in 64ths
        // of a pixel, so 544 is 8.5; a glyph that fails to load keeps an advance of 0.
        face.setSize(cluster.font->pointSize());
        if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            cluster.advance = face.face->glyph->advance.x / 64.0;
        }
        return cluster;
    }

    // Kerning between two glyphs of the same face, in points.
    double kerning(const Cluster& left, const Cluster& right) const {
        // Different Font objects can still share a face, for instance two fallbacks loaded from
        // one file, so the faces are compared as well.
        if (left.font.get() != right.font.get() && &left.font->face() != &right.font->face()) {
            return 0;
        }
        const FT_Face face = left.font->face().face;
        if (!FT_HAS_KERNING(face)) return 0;
        FT_Vector delta{};
        if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_UNSCALED, &delta) != 0) {
            return 0;
        }
        // Unscaled kerning is in font units and does not depend on the size last set on the face:
        // -100 in an em of 1000 is -2 at size 20.
        return static_cast<double>(delta.x) * left.font->pointSize() / face->units_per_EM;
    }

private:
    std::shared_ptr<const Font> font_;
    std::map<char32_t, std::shared_ptr<const Font>> fallbacks_;
};

// Builds a line from the clusters in [begin, end). Positions run along the whole paragraph, so the
// first one is subtracted to start the line at 0. Trailing blanks keep their glyphs but not their
// width: three clusters of advance 10, the last a space, give three glyphs and a width of 20. A
// line of blanks has width 0.
Line makeLine(const std::vector<Cluster>& clusters, const std::vector<double>& positions,
              size_t begin, size_t end) {
    Line line;
    const double start = begin < positions.size() ? positions[begin] : 0;
    size_t visibleEnd = end;
    while (visibleEnd > begin && isBlank(clusters[visibleEnd - 1].code)) --visibleEnd;
    for (size_t i = begin; i < end; ++i) {
        line.glyphs.push_back(
            PlacedGlyph{clusters[i].font, clusters[i].index, positions[i] - start});
    }
    if (visibleEnd > begin) {
        line.width = positions[visibleEnd - 1] + clusters[visibleEnd - 1].advance - start;
    }
    return line;
}

void breakParagraph(const std::vector<Cluster>& clusters, double maxWidth, LineBreakMode mode,
                    Shaper& shaper, std::vector<Line>& lines) {
    // Pen positions along one unbroken line.
    std::vector<double> positions(clusters.size());
    double pen = 0;
    for (size_t i = 0; i < clusters.size(); ++i) {
        if (i > 0) pen += shaper.kerning(clusters[i - 1], clusters[i]);
        positions[i] = pen;
        pen += clusters[i].advance;
    }
    // An empty paragraph still yields a line, which gives the gap between two hard breaks its
    // height.
    if (clusters.empty()) {
        lines.push_back(Line{});
        return;
    }

    size_t lineStart = 0;
    // Takes as many clusters as fit, then cuts. With "ab cd", advances of 10 and a width of 45,
    // 'd' would end at 50; word wrapping goes back to the break after the space and gives "ab "
    // and "cd", while the other modes cut before 'd' and give "ab c" and "d".
    while (lineStart < clusters.size()) {
        const double start = positions[lineStart];
        size_t lastBreak = lineStart;  // a line may end before this index
        size_t i = lineStart;
        size_t end = clusters.size();
        for (; i < clusters.size(); ++i) {
            const Cluster& cluster = clusters[i];
            const bool blank = isBlank(cluster.code);
            const double right = positions[i] + cluster.advance - start;
            // Blanks may hang past the edge; anything else must fit.
            if (!blank && right > maxWidth && i > lineStart) {
                if (mode == LineBreakMode::WordWrapping && lastBreak > lineStart) {
                    end = lastBreak;
                } else {
                    end = i;
                }
                break;
            }
            // Recorded after the fit test, so a break that is remembered lies after clusters that
            // were accepted on this line.
            if (blank || cluster.code == U'-') lastBreak = i + 1;
            if (i + 1 < clusters.size() && mayBreakBetween(cluster.code, clusters[i + 1].code)) {
                lastBreak = i + 1;
            }
        }
        lines.push_back(makeLine(clusters, positions, lineStart, end));
        lineStart = end;
        // The blanks a line broke at do not start the next one.
        while (lineStart < clusters.size() && isBlank(clusters[lineStart].code)) {
            ++lineStart;
        }
    }
}

}  // namespace

TextLayout layoutText(const AttributedString& string, double maxWidth) {
    TextLayout layout;
    const std::shared_ptr<Font>& font = string.attributes().font;
    // Without a font there are no lines and the line height is 0; measure then returns an empty
    // size.
    if (!font) return layout;
    std::lock_guard lock(freetypeMutex());
    layout.ascender = font->ascender();
    layout.lineHeight = font->lineHeight();

    const std::u32string text = decodeUTF8(string.string());
    if (text.empty()) return layout;
    // One shaper serves all paragraphs, so they share its fallback fonts.
    Shaper shaper(font);
    std::vector<Cluster> paragraph;
    // Runs one step past the end to flush the last paragraph. Text that ends in a hard break
    // therefore gets a final empty line: "a\n" makes two lines.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isHardBreak(text[i])) {
            breakParagraph(paragraph, maxWidth, string.attributes().paragraphStyle.lineBreakMode,
                           shaper, layout.lines);
            paragraph.clear();
            // Skips the second half of a CR LF pair, which would otherwise add an empty line.
            if (i + 1 < text.size() && text[i] == U'\r' && text[i + 1] == U'\n') ++i;
            continue;
        }
        paragraph.push_back(shaper.shape(text[i]));
    }
    return layout;
}

size_t linesThatFit(const TextLayout& layout, double maxHeight) {
    // Rules out a division by zero, and by NaN too, which a plain `<= 0` test would let through.
    if (layout.lines.empty() || !(layout.lineHeight > 0)) return layout.lines.size();
    // A little slack keeps rounding from dropping a line that fits exactly.
    const double fitting = std::floor(maxHeight / layout.lineHeight + 1e-6);
    // With a line height of 24, a height of 50 holds 2 lines; a height of 10 gives 0 and is raised
    // to 1. Testing here also keeps negative values out of the cast.
    if (fitting < 1) return 1;
    return std::min(layout.lines.size(), static_cast<size_t>(fitting));
}

}  // namespace detail

namespace {

using detail::TextLayout;

CGSize measure(const AttributedString& string, CGSize bounds) {
    const TextLayout layout = detail::layoutText(string, bounds.width);
    const size_t count = detail::linesThatFit(layout, bounds.height);
    double width = 0;
    // Lines that do not fit the height do not widen the result.
    for (size_t i = 0; i < count; ++i) width = std::max(width, layout.lines[i].width);
    if (count == 0) return CGSize{};
    return CGSize{width, static_cast<double>(count) * layout.lineHeight};
}

// Renders one glyph at a pen position of the image (x right, y down, on the
// baseline) and hands its coverage to the context.
void drawGlyph(BitmapContext& context, const detail::PlacedGlyph& glyph, CGPoint pen,
               double strokeLineWidth, const Color& color) {
    const detail::FaceData& face = glyph.font->face();
    face.setSize(glyph.font->pointSize());
    // The pen splits into a whole pixel, used to place the bitmap, and a fraction, given to
    // FreeType in 64ths to shift the outline. A pen at (10.25, 20.75) gives pixel (10, 20) and a
    // delta of (16, -48).
    const double originX = std::floor(pen.x);
    const double originY = std::floor(pen.y);
    // FreeType's y runs up: the fraction below the pixel row moves it up.
    FT_Vector delta{static_cast<FT_Pos>(std::lround((pen.x - originX) * 64.0)),
                    static_cast<FT_Pos>(std::lround((originY - pen.y) * 64.0))};
    FT_Set_Transform(face.face, nullptr, &delta);
    const FT_Error loaded =
        FT_Load_Glyph(face.face, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    // The transform stays on the shared face until it is cleared, so this comes before the early
    // returns; a leftover delta would shift the next glyph loaded.
    FT_Set_Transform(face.face, nullptr, nullptr);
    if (loaded != 0 || face.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;

    if (strokeLineWidth > 0) {
        // The stroker works on a copy taken out of the slot, which this function owns and must
        // release.
        FT_Glyph outline = nullptr;
        if (FT_Get_Glyph(face.face->glyph, &outline) != 0) return;
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(detail::freetypeLibrary(), &stroker) == 0) {
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(strokeLineWidth * 32.0)),
                           FT_STROKER_LINECAP_BUTT, FT_STROKER_LINEJOIN_MITER_FIXED, 4 << 16);
            // The final 1 makes each call free the glyph it replaces. On failure `outline` still
            // refers to the earlier glyph, so the single FT_Done_Glyph below releases whichever
            // one remains. The cast to a bitmap glyph holds only after both calls succeed.
            if (FT_Glyph_Stroke(&outline, stroker, 1) == 0 &&
                FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(outline);
                context.drawCoverage(static_cast<long>(originX) + bitmap->left,
                                     static_cast<long>(originY) - bitmap->top,
                                     bitmap->bitmap.buffer, static_cast<int>(bitmap->bitmap.width),
                                     static_cast<int>(bitmap->bitmap.rows), bitmap->bitmap.pitch,
                                     color);
            }
            FT_Stroker_Done(stroker);
        }
        FT_Done_Glyph(outline);
        return;
    }

    if (FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_GlyphSlot slot = face.face->glyph;
    // `bitmap_top` counts up from the baseline while image rows count down, hence the subtraction:
    // origin row 20 and top 12 start at row 8. The buffer belongs to the slot and lasts until the
    // next glyph load, so it is used at once.
    context.drawCoverage(static_cast<long>(originX) + slot->bitmap_left,
                         static_cast<long>(originY) - slot->bitmap_top, slot->bitmap.buffer,
                         static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows),
                         slot->bitmap.pitch, color);
}

}  // namespace

CGSize boundingRectWithSize(const AttributedString& string, CGSize bounds) {
    return measure(string, bounds);
}

CGSize suggestFrameSize(const AttributedString& string, CGSize constraints) {
    return measure(string, constraints);
}

void drawAttributedString(BitmapContext& context, const AttributedString& string, CGRect rect) {
    const TextAttributes& attributes = string.attributes();
    if (!attributes.font) return;
    std::lock_guard lock(detail::freetypeMutex());
    // The rectangle's width comes from a rounded-up measure: a hair of slack
    // keeps the lines broken where the measure broke them.
    const TextLayout layout = detail::layoutText(string, rect.size.width + 1e-6);
    const size_t count = detail::linesThatFit(layout, rect.size.height);

    // A positive stroke width draws the outline alone, in the stroke color; otherwise the glyphs
    // are filled. The width is a percentage of the point size: 5 at size 20 is a line of 1.
    const bool stroke = attributes.strokeWidth > 0;
    const double strokeLineWidth =
        stroke ? attributes.strokeWidth / 100.0 * attributes.font->pointSize() : 0;
    const Color& color = stroke ? attributes.strokeColor : attributes.foregroundColor;

    for (size_t i = 0; i < count; ++i) {
        const detail::Line& line = layout.lines[i];
        double x = rect.origin.x;
        // line.width leaves out trailing blanks, so the visible text is what gets aligned. A line
        // of 60 in a rectangle of 100 moves by 20 when centered and by 40 when set right.
        switch (attributes.paragraphStyle.alignment) {
            case TextAlignment::Left:
                break;
            case TextAlignment::Center:
                x += (rect.size.width - line.width) * 0.5;
                break;
            case TextAlignment::Right:
                x += rect.size.width - line.width;
                break;
        }
        // Baselines grow in y from the rectangle's origin: ascender 18 and line height 24 put them
        // at 18 and 42. For lines to run down the image, the caller must have flipped user space
        // so that y points down.
        const double baseline =
            rect.origin.y + static_cast<double>(i) * layout.lineHeight + layout.ascender;
        for (const detail::PlacedGlyph& glyph : line.glyphs) {
            // Only the pen position goes through the context's transform; glyphs are rendered
            // upright at the font's point size whatever the scale.
            const CGPoint pen = context.userToImage(CGPoint{x + glyph.x, baseline});
            drawGlyph(context, glyph, pen, strokeLineWidth, color);
        }
    }
}

}  // namespace ct
