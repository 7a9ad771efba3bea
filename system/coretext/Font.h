#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ct {

namespace detail {
struct FaceData;
}

// A font at a size (UIFont / CTFont). Sizes are in points, and one point is
// one pixel of a bitmap context. Immutable; safe to use from any thread.
class Font {
public:
    // The font whose PostScript name, full name or family (its regular
    // style) is `name`, among the system's fonts and those registered with
    // registerFontFile. Null when there is none.
    static std::shared_ptr<Font> fontWithName(const std::string& name, double size);
    // The system's user-interface font: DejaVu Sans, or the sans-serif font
    // fontconfig picks when DejaVu is missing. Null only without any font.
    static std::shared_ptr<Font> systemFontOfSize(double size);
    // The font file, loaded directly; null when FreeType cannot read it.
    static std::shared_ptr<Font> fontWithFile(const std::string& path, double size);

    // The same face at another size.
    std::shared_ptr<Font> fontWithSize(double size) const;
    // The system's best font at this size for a character this font has no
    // glyph for; null when this font has the glyph or no font has it.
    std::shared_ptr<const Font> fontForCharacter(char32_t codePoint) const;

    double pointSize() const { return size_; }
    // Above the baseline, below it (positive) and between lines.
    double ascender() const;
    double descender() const;
    double leading() const;
    double lineHeight() const { return ascender() + descender() + leading(); }
    bool hasGlyph(char32_t codePoint) const;
    std::string postScriptName() const;
    const std::string& filePath() const;

    ~Font();
    Font(std::shared_ptr<detail::FaceData> face, double size);

    const detail::FaceData& face() const { return *face_; }

private:
    std::shared_ptr<detail::FaceData> face_;
    double size_;
};

// Makes the fonts of a file known by name (CTFontManagerRegisterFontsForURL).
// False when the file holds no font.
bool registerFontFile(const std::string& path);

}  // namespace ct
