/*
 * Builds atlases for bitmap fonts from a parsed configuration and the image it names.
 * Configurations are cached by file name and shared, so several fonts cut from one file parse it
 * once. Each font also retains its configuration, which lets purgeCache run while fonts are alive.
 * createAtlas turns the character table into letters, shifted by where the font's image lies
 * inside a larger page, and adds the texture last.
 */
#include "engine/text/FontFNT.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontTextures.h"
#include "engine/text/TextServices.h"

namespace engine {

namespace {

// Null until the first configuration is cached and again after a purge. Each entry owns one
// reference.
std::unique_ptr<std::unordered_map<std::string, BMFontConfiguration*>> configurationCache;

}  // namespace

BMFontConfiguration* FontFNT::getCachedConfiguration(const std::string& name) {
    if (!configurationCache) return nullptr;
    const auto found = configurationCache->find(name);
    return found == configurationCache->end() ? nullptr : found->second;
}

void FontFNT::cacheConfiguration(const std::string& name, BMFontConfiguration* configuration) {
    if (!configurationCache) {
        configurationCache =
            std::make_unique<std::unordered_map<std::string, BMFontConfiguration*>>();
    }
    // Retained before the old entry is released: if the same configuration is cached again under
    // its name, releasing first could destroy it.
    configuration->retain();
    const auto found = configurationCache->find(name);
    if (found != configurationCache->end()) {
        found->second->release();
        configurationCache->erase(found);
    }
    configurationCache->emplace(name, configuration);
}

void FontFNT::purgeCache() {
    if (!configurationCache) return;
    for (auto& [name, configuration] : *configurationCache) configuration->release();
    configurationCache.reset();
}

// A configuration that cannot be created is not remembered, so the next call tries the file again.
BMFontConfiguration* FontFNT::configurationFor(const std::string& fntFile) {
    BMFontConfiguration* configuration = getCachedConfiguration(fntFile);
    if (configuration) return configuration;
    configuration = BMFontConfiguration::create(fntFile);
    if (configuration) cacheConfiguration(fntFile, configuration);
    return configuration;
}

FontFNT* FontFNT::create(const std::string& fntFile, const Rect& imageRect, bool imageRotated) {
    BMFontConfiguration* configuration = configurationFor(fntFile);
    if (!configuration) return nullptr;
    auto* font = new FontFNT(configuration, imageRect, imageRotated);
    // Starting at the file's own size makes the line height factor in createAtlas 1 until another
    // size is set.
    font->setFontSize(static_cast<float>(configuration->getFontSize()));
    font->autorelease();
    return font;
}

FontFNT* FontFNT::create(const std::string& fntFile, const std::string& subTextureKey) {
    BMFontConfiguration* configuration = configurationFor(fntFile);
    if (!configuration) return nullptr;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(subTextureKey);
    if (!frame) return nullptr;
    // The other overload asks for the configuration again and finds it in the cache. The frame's
    // rectangle is passed in pixels, as the constructor expects.
    return create(fntFile, frame->getRectInPixels(), frame->isRotated());
}

FontFNT::FontFNT(BMFontConfiguration* configuration, const Rect& imageRect, bool imageRotated)
    : configuration_(configuration), imageRotated_(imageRotated) {
    configuration_->retain();
    const float scale = textServices::getContentScaleFactor();
    // At scale 2 a pixel rectangle at (100, 40) of 256 x 128 becomes (50, 20) of 128 x 64 points.
    imageRectInPoints_ = Rect(imageRect.origin.x / scale, imageRect.origin.y / scale,
                              imageRect.size.width / scale, imageRect.size.height / scale);
}

FontFNT::~FontFNT() {
    configuration_->release();
}

int FontFNT::getFileFontSize() const {
    return configuration_->getFontSize();
}

// Gives one adjustment per letter, stored at the second letter of its pair, so the first is always
// 0. With a single pair A, V of -2, "AVA" gives 0, -2, 0. Empty text gives null and a count of 0;
// a font without pairs gives zeros.
std::unique_ptr<int[]> FontFNT::getKerningsForText(const std::u32string& text,
                                                   int& outNumLetters) const {
    outNumLetters = static_cast<int>(text.size());
    if (text.empty()) return nullptr;
    auto kernings = std::make_unique<int[]>(text.size());
    const auto& pairs = configuration_->getKerning();
    if (pairs.empty()) return kernings;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto found = pairs.find(BMFontConfiguration::kerningKey(text[i], text[i + 1]));
        if (found != pairs.end()) kernings[i + 1] = found->second;
    }
    return kernings;
}

FontAtlas* FontFNT::createAtlas() {
    const auto& characters = configuration_->getCharacters();
    const auto* characterSet = configuration_->getCharacterSet();
    // Checked before the atlas is allocated, so these exits have nothing to release.
    if (characters.empty() || !characterSet || characterSet->empty() ||
        configuration_->getCommonHeight() == 0) {
        return nullptr;
    }

    auto* atlas = new FontAtlas(this);
    const float fileSize = static_cast<float>(configuration_->getFontSize());
    // Only the line height takes this factor: a common height of 20 in a size 16 font set to 32
    // gives 40. The letters below keep the file's measures.
    const float factor =
        std::fabs(fontSize_ - fileSize) < FLT_EPSILON ? 1.0f : fontSize_ / fileSize;
    atlas->setLineHeight(static_cast<float>(configuration_->getCommonHeight()) * factor);

    const float scale = textServices::getContentScaleFactor();
    const Rect& image = imageRectInPoints_;
    for (const auto& [id, character] : characters) {
        // Characters with ids of 65536 and above get no letter.
        if (id >= 65536) continue;
        const Rect rect(character.rect.origin.x / scale, character.rect.origin.y / scale,
                        character.rect.size.width / scale, character.rect.size.height / scale);
        LetterDefinition letter;
        // Offsets and the advance stay in pixels; only the rectangle is converted to points.
        letter.offsetX = character.xOffset;
        letter.offsetY = character.yOffset;
        letter.width = rect.size.width;
        letter.height = rect.size.height;
        letter.pageIndex = 0;
        letter.valid = true;
        letter.xAdvance = character.xAdvance;
        letter.rotated = imageRotated_;
        if (imageRotated_) {
            // In a turned image a letter's x runs down the page and its y runs from right to left.
            // For an image at (50, 20) of 128 x 64 and a letter at (10, 4) of 8 x 12, u is 50 + 64
            // - 4 - 12 = 98 and v is 20 + 10 = 30. Width and height stay those of the upright
            // letter.
            letter.u = image.origin.x + image.size.height - rect.origin.y - rect.size.height;
            letter.v = image.origin.y + rect.origin.x;
        } else {
            letter.u = image.origin.x + rect.origin.x;
            letter.v = image.origin.y + rect.origin.y;
        }
        atlas->addLetter(static_cast<char32_t>(id), letter);
    }

    Texture2D* texture = FontTextures::getInstance()->addImage(configuration_->getAtlasName());
    if (!texture) {
        // Gives up the reference from the atlas's creation, as the caller gets null and could not
        // release it.
        atlas->release();
        return nullptr;
    }
    atlas->addTexture(texture, 0);
    return atlas;
}

}  // namespace engine
