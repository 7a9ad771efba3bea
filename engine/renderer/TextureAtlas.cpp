/*
 * Keeps a C array of quads and a parallel array of six indices per quad, both sized by capacity_.
 * Edits shift quads with memmove and adjust totalQuads_, while the indices depend on slot numbers
 * alone and are rewritten only when the arrays are allocated or resized. No operation leaves
 * totalQuads_ above capacity_, and the bounds checks rely on that.
 */
#include "engine/renderer/TextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

TextureAtlas::~TextureAtlas() {
    freeArrays();
    safeRelease(texture_);
}

bool TextureAtlas::initWithTexture(Texture2D* texture, size_t capacity) {
    totalQuads_ = 0;
    capacity_ = capacity;
    // Retaining first keeps the texture alive when the atlas already holds the same one as its
    // last owner.
    safeRetain(texture);
    safeRelease(texture_);
    texture_ = texture;

    freeArrays();
    quads_ = static_cast<TexturedQuad*>(std::calloc(capacity, sizeof(TexturedQuad)));
    indices_ = static_cast<uint16_t*>(std::calloc(capacity * 6, sizeof(uint16_t)));
    // calloc may return null for a zero size, so null arrays count as failure only for a capacity
    // above 0.
    if ((quads_ == nullptr || indices_ == nullptr) && capacity > 0) {
        freeArrays();
        capacity_ = 0;
        safeRelease(texture_);
        texture_ = nullptr;
        return false;
    }
    fillIndices();
    return true;
}

std::string TextureAtlas::getDescription() const {
    char text[64];
    std::snprintf(text, sizeof(text), "<TextureAtlas | totalQuads = %d>", int(totalQuads_));
    return text;
}

void TextureAtlas::setTexture(Texture2D* texture) {
    safeRetain(texture);
    safeRelease(texture_);
    texture_ = texture;
}

void TextureAtlas::updateQuad(const TexturedQuad& quad, size_t index) {
    if (index >= capacity_) {
        log("TextureAtlas: slot %zu is beyond the capacity %zu; the quad is not stored", index,
            capacity_);
        return;
    }
    quads_[index] = quad;
    // Storing into slot 5 with 2 quads in use raises the count to 6; storing below the count
    // leaves it alone.
    if (totalQuads_ < index + 1) totalQuads_ = index + 1;
}

void TextureAtlas::insertQuad(const TexturedQuad& quad, size_t index) {
    if (totalQuads_ >= capacity_ || index > totalQuads_) {
        log("TextureAtlas: cannot insert at %zu with %zu of %zu quads in use", index, totalQuads_,
            capacity_);
        return;
    }
    // Inserting at 1 with 3 quads in use moves quads 1 and 2 to slots 2 and 3; an index equal to
    // the count appends and moves nothing.
    if (index < totalQuads_) {
        std::memmove(quads_ + index + 1, quads_ + index,
                     (totalQuads_ - index) * sizeof(TexturedQuad));
    }
    ++totalQuads_;
    quads_[index] = quad;
}

void TextureAtlas::removeQuadAtIndex(size_t index) {
    if (index >= totalQuads_) {
        log("TextureAtlas: there is no quad %zu of %zu to remove", index, totalQuads_);
        return;
    }
    const size_t after = totalQuads_ - index - 1;
    if (after > 0) std::memmove(quads_ + index, quads_ + index + 1, after * sizeof(TexturedQuad));
    --totalQuads_;
}

void TextureAtlas::increaseTotalQuadsWith(size_t amount) {
    // The subtraction cannot wrap, because the count never exceeds the capacity; adding a huge
    // amount first could.
    if (amount > capacity_ - totalQuads_) {
        log("TextureAtlas: %zu more quads pass the capacity %zu; counted up to it", amount,
            capacity_);
        totalQuads_ = capacity_;
        return;
    }
    totalQuads_ += amount;
}

bool TextureAtlas::resizeCapacity(size_t capacity) {
    if (capacity == capacity_) return true;
    const size_t oldCapacity = capacity_;
    if (totalQuads_ > capacity) totalQuads_ = capacity;
    capacity_ = capacity;

    TexturedQuad* quads = nullptr;
    uint16_t* indices = nullptr;
    if (capacity > 0) {
        quads =
            quads_
                ? static_cast<TexturedQuad*>(std::realloc(quads_, capacity * sizeof(TexturedQuad)))
                : static_cast<TexturedQuad*>(std::calloc(capacity, sizeof(TexturedQuad)));
        // Each pointer is stored as soon as its reallocation succeeds, since the old block is then
        // gone. After a failure the member still holds the old block, so freeArrays below releases
        // the right one either way.
        if (quads) {
            quads_ = quads;
            // realloc leaves the added slots uninitialised.
            if (capacity > oldCapacity) {
                std::fill(quads_ + oldCapacity, quads_ + capacity, TexturedQuad{});
            }
        }
        indices =
            indices_
                ? static_cast<uint16_t*>(std::realloc(indices_, capacity * 6 * sizeof(uint16_t)))
                : static_cast<uint16_t*>(std::calloc(capacity * 6, sizeof(uint16_t)));
        if (indices) indices_ = indices;
    } else {
        freeArrays();
    }

    if (capacity > 0 && (quads == nullptr || indices == nullptr)) {
        freeArrays();
        totalQuads_ = 0;
        capacity_ = 0;
        return false;
    }
    fillIndices();
    return true;
}

void TextureAtlas::fillIndices() {
    if (indices_ == nullptr) return;
    for (size_t i = 0; i < capacity_; ++i) {
        uint16_t* six = indices_ + i * 6;
        // Slot 2 gets 8, 9, 10, 11, 10, 9: two triangles sharing the edge 9-10.
        const auto first = uint16_t(i * 4);
        six[0] = first;
        six[1] = uint16_t(first + 1);
        six[2] = uint16_t(first + 2);
        six[3] = uint16_t(first + 3);
        six[4] = uint16_t(first + 2);
        six[5] = uint16_t(first + 1);
    }
}

void TextureAtlas::freeArrays() {
    std::free(quads_);
    std::free(indices_);
    quads_ = nullptr;
    indices_ = nullptr;
}

}  // namespace engine
