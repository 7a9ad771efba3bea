#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// The process's frames by name, loaded from sprite sheets: property lists
// that list the frames of one texture.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    // Releases the cache and every frame it holds.
    static void destroyInstance();

    ~SpriteFrameCache() override;

    // Loads a sheet; frames already cached under a name are kept. A sheet
    // whose texture cannot be loaded adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // Removes the cached frames the sheet names; aliases stay.
    void removeSpriteFramesFromFile(const std::string& plist);
    // The frame of the name or alias, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

private:
    SpriteFrameCache();
    void addSpriteFramesWithDictionary(ValueMap& dictionary, const std::string& texturePath,
                                       const std::string& plist);
    void addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture,
                                       const std::string& plist);
    // Builds the outline of a polygon frame from its integer lists.
    void initializePolygonInfo(const Size& textureSize, const Size& sourceSize,
                               ValueMap& frameDict, const std::string& name,
                               const std::string& plist, SpriteFrame* frame);

    std::unordered_map<std::string, Value> spriteFramesAliases_;
    std::unordered_map<std::string, SpriteFrame*> spriteFrames_;
};

}  // namespace engine
