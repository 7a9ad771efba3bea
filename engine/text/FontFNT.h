#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/text/Font.h"

namespace engine {

class BMFontConfiguration;

// A bitmap font: a parsed .fnt description whose letters lie in one page
// image, or in a rectangle of a larger image such as a sprite frame.
class FontFNT : public Font {
public:
    // The configuration of `fntFile` comes from the shared cache (parsed on
    // first use); null when it cannot be read. `imageRect` is in pixels.
    static FontFNT* create(const std::string& fntFile, const Rect& imageRect = Rect::ZERO,
                           bool imageRotated = false);
    // The image rectangle is that of the named sprite frame; null when there
    // is no such frame.
    static FontFNT* create(const std::string& fntFile, const std::string& subTextureKey);

    // Shares `configuration` under `name`, replacing what was there.
    static void cacheConfiguration(const std::string& name, BMFontConfiguration* configuration);
    static BMFontConfiguration* getCachedConfiguration(const std::string& name);
    static void purgeCache();
    static void purgeConfigurationCache() { purgeCache(); }

    // A new atlas on every call: page 0 is the page image. Null when the
    // description has no characters or line height, or the image is missing.
    FontAtlas* createAtlas() override;
    std::unique_ptr<int[]> getKerningsForText(const std::u32string& text,
                                              int& outNumLetters) const override;

    int getFileFontSize() const;
    float getFontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    BMFontConfiguration* getConfiguration() const { return configuration_; }
    const Rect& getImageRect() const { return imageRectInPoints_; }
    bool isImageRotated() const { return imageRotated_; }

protected:
    FontFNT(BMFontConfiguration* configuration, const Rect& imageRect, bool imageRotated);
    ~FontFNT() override;

private:
    static BMFontConfiguration* configurationFor(const std::string& fntFile);

    BMFontConfiguration* configuration_;
    Rect imageRectInPoints_;
    bool imageRotated_;
    float fontSize_ = 0;
};

}  // namespace engine
