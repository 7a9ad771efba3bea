/*
 * Maps a string key to a shared font atlas and builds the atlas on the first request for that key.
 * A getter writes the settings that tell atlases apart into the key and passes it to findOrCreate
 * with a lambda that creates the matching font, which runs just on a miss. The map owns one
 * reference per entry, so a count of 1 means that nobody else holds the atlas. Releasing and
 * purging both rest on that count.
 */
#include "engine/text/FontAtlasCache.h"

#include <cstdio>
#include <functional>
#include <unordered_set>

#include "engine/platform/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontCharMap.h"
#include "engine/text/FontFNT.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/FontTextures.h"
#include "engine/text/TrueTypeConfig.h"

namespace engine {

namespace {

// Never destroyed: atlases and their fonts refer to each other, and a label
// may hold an atlas until the very end of the process.
std::unordered_map<std::string, FontAtlas*>& atlasCache =
    *new std::unordered_map<std::string, FontAtlas*>();
// Atlases whose purge listeners are being told, no longer in atlasCache.
std::unordered_set<FontAtlas*> purging;

constexpr size_t kPrefixSize = 255;

// Formats the numeric part of a key. The buffer takes 254 characters and the terminator, so file
// names are appended to the returned string and do not pass through it.
template <typename... Args>
std::string prefix(const char* format, Args... args) {
    char buffer[kPrefixSize];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Keys use the mapped name, so two names that map to the same file share one entry.
std::string lookedUp(const std::string& name) {
    return FileUtils::getInstance()->getMappedFilename(name);
}

// The cached atlas for `key`, or the one `makeFont` leads to, stored.
template <typename MakeFont>
FontAtlas* findOrCreate(const std::string& key, MakeFont makeFont) {
    const auto found = atlasCache.find(key);
    if (found != atlasCache.end()) return found->second;
    Font* font = makeFont();
    // A failure stores nothing, so the next request for the key tries again.
    if (!font) return nullptr;
    FontAtlas* atlas = font->createAtlas();
    if (!atlas) return nullptr;
    // The reference from the atlas's creation becomes the cache's own, so no retain is added here.
    atlasCache.emplace(key, atlas);
    return atlas;
}

}  // namespace

FontAtlas* FontAtlasCache::getTTFAtlas(const TrueTypeConfig& config) {
    // An outline of 1 or more turns the distance field off, in the key as well as in the font.
    // Size 24 with a distance field and no outline gives "df 24.00 0 " before the name; with
    // outline 2 it gives "24.00 2 ".
    const bool distanceField = config.distanceField && config.outlineSize < 1;
    const std::string name = lookedUp(config.fontFile);
    const std::string key = prefix(distanceField ? "df %.2f %d " : "%.2f %d ",
                                   static_cast<double>(config.fontSize), config.outlineSize) +
                            name;
    return findOrCreate(key, [&]() -> Font* {
        return FontFreeType::create(name, config.fontSize, config.glyphSet, config.customText,
                                    distanceField, static_cast<float>(config.outlineSize));
    });
}

FontAtlas* FontAtlasCache::getBitmapFontAtlas(const std::string& fntFile) {
    return getBitmapFontAtlas(fntFile, Rect::ZERO, false);
}

FontAtlas* FontAtlasCache::getBitmapFontAtlas(const std::string& fntFile, const Rect& imageRect,
                                              bool imageRotated) {
    const std::string name = lookedUp(fntFile);
    const std::string key = prefix("%.2f %.2f ", static_cast<double>(imageRect.origin.x),
                                   static_cast<double>(imageRect.origin.y)) +
                            name;
    return findOrCreate(key,
                        [&]() -> Font* { return FontFNT::create(name, imageRect, imageRotated); });
}

FontAtlas* FontAtlasCache::getBitmapFontAtlasInFrame(const std::string& fntFile,
                                                     const std::string& subTextureKey) {
    const std::string name = lookedUp(fntFile);
    // The frame's name takes the place of its position, so a hit needs no frame lookup.
    const std::string key = subTextureKey + " " + name;
    return findOrCreate(key, [&]() -> Font* { return FontFNT::create(name, subTextureKey); });
}

FontAtlas* FontAtlasCache::getCharMapAtlas(const std::string& plistFile) {
    return findOrCreate(plistFile, [&]() -> Font* { return FontCharMap::create(plistFile); });
}

FontAtlas* FontAtlasCache::getCharMapAtlas(Texture2D* texture, int itemWidth, int itemHeight,
                                           int startCharMap) {
    // A null texture is not asked for its backend; FontCharMap::create then answers null and
    // nothing is cached.
    const void* backend =
        texture ? FontTextures::getInstance()->getBackendTexture(texture) : nullptr;
    const std::string key =
        prefix("name:%p_%d_%d_%d", backend, itemWidth, itemHeight, startCharMap);
    return findOrCreate(key, [&]() -> Font* {
        return FontCharMap::create(texture, itemWidth, itemHeight, startCharMap);
    });
}

FontAtlas* FontAtlasCache::getCharMapAtlas(const std::string& imageFile, int itemWidth,
                                           int itemHeight, int startCharMap) {
    const std::string key = prefix("%d %d %d ", itemWidth, itemHeight, startCharMap) + imageFile;
    return findOrCreate(key, [&]() -> Font* {
        return FontCharMap::create(imageFile, itemWidth, itemHeight, startCharMap);
    });
}

bool FontAtlasCache::releaseAtlas(FontAtlas* atlas) {
    if (!atlas) return false;
    for (auto it = atlasCache.begin(); it != atlasCache.end(); ++it) {
        if (it->second != atlas) continue;
        // At a count of 1 the release below destroys the atlas, so its entry must go first or the
        // map would keep a dangling pointer. From 2 the count falls to 1 and the atlas stays
        // cached.
        if (atlas->getReferenceCount() == 1) atlasCache.erase(it);
        atlas->release();
        return true;
    }
    // A holder of an atlas being purged gives its reference back while it
    // hears of the purge.
    if (purging.count(atlas) != 0) {
        atlas->release();
        return true;
    }
    return false;
}

void FontAtlasCache::purge() {
    const auto atlases = atlasCache;
    // Emptied first, so that a listener asking again for its font gets a
    // new atlas, which then stays cached.
    atlasCache.clear();
    for (const auto& [key, atlas] : atlases) {
        // Read before the release, because at 1 the release destroys the atlas and it must not be
        // touched again. At 3, two references remain elsewhere and the atlas is reset for their
        // holders.
        const uint32_t count = atlas->getReferenceCount();
        atlas->release();
        if (count == 1) continue;
        // Marked while listeners run, so that releaseAtlas still accepts a reference to an atlas
        // the map no longer lists.
        purging.insert(atlas);
        atlas->resetForPurge();
        purging.erase(atlas);
    }
}

// This is the live map, not a copy: later getters, releases and purges change it.
const std::unordered_map<std::string, FontAtlas*>& FontAtlasCache::getAtlases() {
    return atlasCache;
}

}  // namespace engine
