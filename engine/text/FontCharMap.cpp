/*
 * Turns an image of equal cells into a font whose letters are all known in advance. The create
 * overloads load or take the texture and end in the same constructor; createAtlas then walks the
 * grid once, adds a letter per cell and hands the image over as page 0, so nothing is rendered
 * later.
 */
#include "engine/text/FontCharMap.h"

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontTextures.h"
#include "engine/text/TextServices.h"

namespace engine {

FontCharMap* FontCharMap::create(const std::string& plistFile) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plistFile);
    const auto slash = fullPath.find_last_of('/');
    // The image name is relative to the list: for "fonts/digits.plist" the directory is "fonts/".
    const std::string directory =
        slash == std::string::npos ? std::string("/") : fullPath.substr(0, slash) + "/";
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    const std::string imagePath = directory + dict["textureFilename"].asString();
    Texture2D* texture = FontTextures::getInstance()->addImage(imagePath);
    if (!texture) return nullptr;
    auto* font = new FontCharMap(texture, dict["itemWidth"].asInt(), dict["itemHeight"].asInt(),
                                 dict["firstChar"].asInt());
    font->autorelease();
    return font;
}

FontCharMap* FontCharMap::create(const std::string& imageFile, int itemWidth, int itemHeight,
                                 int startCharMap) {
    Texture2D* texture = FontTextures::getInstance()->addImage(imageFile);
    if (!texture) return nullptr;
    return create(texture, itemWidth, itemHeight, startCharMap);
}

FontCharMap* FontCharMap::create(Texture2D* texture, int itemWidth, int itemHeight,
                                 int startCharMap) {
    if (!texture) return nullptr;
    auto* font = new FontCharMap(texture, itemWidth, itemHeight, startCharMap);
    font->autorelease();
    return font;
}

FontCharMap::FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
    : texture_(texture),
      mapStartChar_(startCharMap),
      itemWidth_(itemWidth),
      itemHeight_(itemHeight) {}

// A grid has no pair adjustments, so the answer is null and the count is left as the caller set
// it.
std::unique_ptr<int[]> FontCharMap::getKerningsForText(const std::u32string&, int&) const {
    return nullptr;
}

FontAtlas* FontCharMap::createAtlas() {
    auto* atlas = new FontAtlas(this);
    const Size size = FontTextures::getInstance()->getContentSizeInPixels(texture_);
    const float scale = textServices::getContentScaleFactor();

    // Cells of no size have no letters.
    const bool usable = itemWidth_ > 0 && itemHeight_ > 0;
    // Truncation drops partial cells at the right and bottom edges. A 130 x 64 image with 16 x 16
    // cells gives 8 columns and 4 rows.
    const int rows = usable ? static_cast<int>(size.height / itemHeight_) : 0;
    const int columns = usable ? static_cast<int>(size.width / itemWidth_) : 0;
    atlas->setLineHeight(static_cast<float>(itemHeight_));

    LetterDefinition letter;
    letter.offsetX = 0;
    letter.offsetY = 0;
    letter.pageIndex = 0;
    letter.valid = true;
    letter.width = itemWidth_ / scale;
    letter.height = itemHeight_ / scale;
    // The advance stays in pixels while the rectangle is in points: at scale 2 a 16 pixel cell is
    // 8 points wide and still advances 16.
    letter.xAdvance = itemWidth_;
    letter.rotated = false;

    // Codes are computed in 64 bits so that a first character near the top
    // of the range cannot wrap around.
    int64_t character = mapStartChar_;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            letter.u = static_cast<float>(itemWidth_ * column) / scale;
            letter.v = static_cast<float>(itemHeight_ * row) / scale;
            // With 8 columns and first character 32, row 1, column 2 is 32 + 8 + 2 = 42. A cell
            // whose code is out of range gets no letter but still uses up its code, so the cells
            // after it keep theirs.
            const int64_t code = character + column;
            if (code >= 0 && code <= 0x7FFFFFFF)
                atlas->addLetter(static_cast<char32_t>(code), letter);
        }
        character += columns;
    }

    // The page is added even when the grid gave no letters, so the atlas is never null.
    atlas->addTexture(texture_, 0);
    return atlas;
}

}  // namespace engine
