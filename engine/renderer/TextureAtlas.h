#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/TexturedQuad.h"

namespace engine {

class Texture2D;

// Quads that all sample one texture, in one contiguous array, with the
// matching 16-bit indices (quad i: 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1), so that
// an owner draws the first getTotalQuads() quads with one command. The atlas
// never grows by itself: owners resize it before they insert. An atlas holds
// at most 16384 quads, the most 16-bit indices can reach.
//
// Every operation stays inside the arrays: an index or count beyond the
// capacity (or the quads in use, for removal) is refused with a log line.
class TextureAtlas : public Ref {
public:
    TextureAtlas() = default;
    ~TextureAtlas() override;

    // Retains the texture and allocates `capacity` zeroed quads and their
    // indices; false (with no arrays and no texture) when memory runs out.
    bool initWithTexture(Texture2D* texture, size_t capacity);

    std::string getDescription() const;

    size_t getTotalQuads() const { return totalQuads_; }
    size_t getCapacity() const { return capacity_; }
    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    // The quads, for the owner to read or change in place.
    TexturedQuad* getQuads() { return quads_; }
    const uint16_t* getIndices() const { return indices_; }

    // Copies the quad into slot `index` and counts the quads up to it as in
    // use; slots between keep what they held.
    void updateQuad(const TexturedQuad& quad, size_t index);
    // Moves the quads from `index` on up by one slot and copies the quad in.
    void insertQuad(const TexturedQuad& quad, size_t index);
    // Moves the quads after `index` down by one slot.
    void removeQuadAtIndex(size_t index);
    void removeAllQuads() { totalQuads_ = 0; }
    // Counts `amount` more quads as in use; the owner has written them.
    void increaseTotalQuadsWith(size_t amount);
    // Reallocates both arrays for `capacity` quads; quads beyond it are
    // dropped. False (with no arrays, capacity 0) when memory runs out.
    bool resizeCapacity(size_t capacity);

private:
    void fillIndices();
    void freeArrays();

    uint16_t* indices_ = nullptr;
    size_t totalQuads_ = 0;
    size_t capacity_ = 0;
    Texture2D* texture_ = nullptr;
    TexturedQuad* quads_ = nullptr;
};

}  // namespace engine
