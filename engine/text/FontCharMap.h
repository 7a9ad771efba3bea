#pragma once

#include <string>

#include "engine/text/Font.h"

namespace engine {

class Texture2D;

// A font cut from an image of equal cells, one character per cell in code
// order from the first character, left to right and top to bottom.
class FontCharMap : public Font {
public:
    // From a property list with "textureFilename" (beside the list),
    // "itemWidth", "itemHeight" and "firstChar"; null when the image cannot
    // be loaded.
    static FontCharMap* create(const std::string& plistFile);
    static FontCharMap* create(const std::string& imageFile, int itemWidth, int itemHeight,
                               int startCharMap);
    static FontCharMap* create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // A new atlas on every call, with the image as page 0.
    FontAtlas* createAtlas() override;
    std::unique_ptr<int[]> getKerningsForText(const std::u32string& text,
                                              int& outNumLetters) const override;

    Texture2D* getTexture() const { return texture_; }

protected:
    FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

private:
    Texture2D* texture_;  // kept alive by the texture cache and the atlas
    int mapStartChar_;
    int itemWidth_;
    int itemHeight_;
};

}  // namespace engine
