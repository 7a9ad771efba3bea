#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One character of a bitmap font.
struct BMFontCharacter {
    uint32_t charId = 0;
    Rect rect;  // in the page image, pixels
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct BMFontPadding {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The contents of a bitmap-font description (.fnt), in its text or binary
// ("BMF") form: characters, kerning pairs, line height and page image.
class BMFontConfiguration : public Ref {
public:
    // Null when the file is missing, empty or starts with a zero byte.
    static BMFontConfiguration* create(const std::string& fntFile);

    BMFontConfiguration();
    ~BMFontConfiguration() override;

    // Reads the file; the ids of the characters read, or null when there was
    // nothing to read.
    virtual std::unique_ptr<std::set<uint32_t>> parseFile(const std::string& fntFile);
    virtual std::unique_ptr<std::set<uint32_t>> parseBinary(const unsigned char* data, size_t size,
                                                            const std::string& fntFile);

    static uint64_t kerningKey(uint32_t first, uint32_t second) {
        return (static_cast<uint64_t>(first) << 32) | second;
    }

    const std::map<uint32_t, BMFontCharacter>& getCharacters() const { return characters_; }
    int getCommonHeight() const { return commonHeight_; }
    const BMFontPadding& getPadding() const { return padding_; }
    const std::string& getAtlasName() const { return atlasName_; }
    const std::unordered_map<uint64_t, int32_t>& getKerning() const { return kerning_; }
    const std::set<uint32_t>* getCharacterSet() const { return characterSet_.get(); }
    int getFontSize() const { return fontSize_; }

private:
    std::unique_ptr<std::set<uint32_t>> parseText(const std::string& text,
                                                  const std::string& fntFile);
    void parseInfoLine(const char* line);
    void parseCommonLine(const char* line);
    void parsePageLine(const char* line, const std::string& fntFile);
    void parseCharLine(const char* line, std::set<uint32_t>& characterSet);
    void parseKerningLine(const char* line);
    void setAtlasName(const std::string& imageFile, const std::string& fntFile);

    std::map<uint32_t, BMFontCharacter> characters_;
    int32_t commonHeight_ = 0;
    BMFontPadding padding_;
    std::string atlasName_;
    std::unordered_map<uint64_t, int32_t> kerning_;
    std::unique_ptr<std::set<uint32_t>> characterSet_;
    int32_t fontSize_ = 0;
};

}  // namespace engine
