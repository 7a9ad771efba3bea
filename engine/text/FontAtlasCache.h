#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"

namespace engine {

class FontAtlas;
class Texture2D;
struct TrueTypeConfig;

// Shares one font atlas among all labels that use the same font with the
// same settings. Getters do not add a reference for their caller: a caller
// that keeps an atlas retains it and gives it back with releaseAtlas.
class FontAtlasCache {
public:
    FontAtlasCache() = delete;

    static FontAtlas* getTTFAtlas(const TrueTypeConfig& config);
    static FontAtlas* getBitmapFontAtlas(const std::string& fntFile);
    // `imageRect` is in pixels; atlases of one file are told apart by the
    // rectangle's position only.
    static FontAtlas* getBitmapFontAtlas(const std::string& fntFile, const Rect& imageRect,
                                         bool imageRotated);
    static FontAtlas* getBitmapFontAtlasInFrame(const std::string& fntFile,
                                                const std::string& subTextureKey);
    static FontAtlas* getCharMapAtlas(const std::string& plistFile);
    static FontAtlas* getCharMapAtlas(Texture2D* texture, int itemWidth, int itemHeight,
                                      int startCharMap);
    static FontAtlas* getCharMapAtlas(const std::string& imageFile, int itemWidth, int itemHeight,
                                      int startCharMap);

    // Gives back one reference; the entry goes when the cache held the last
    // one. False for null or an atlas the cache does not hold.
    static bool releaseAtlas(FontAtlas* atlas);
    // Drops every atlas; atlases still held elsewhere are reset for purge.
    static void purge();
    static void purgeAtlases() { purge(); }

    // The cached atlases by key.
    static const std::unordered_map<std::string, FontAtlas*>& getAtlases();
};

}  // namespace engine
