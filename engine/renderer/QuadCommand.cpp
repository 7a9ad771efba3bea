/*
 * Presents an array of quads as indexed triangles and passes them to TrianglesCommand::init. The
 * index pattern does not depend on the quads, so commands share one static array that
 * reserveIndices grows on demand, and a command too large for it fills a private one through
 * ownIndices. A replaced shared array belongs to the command that replaced it and lives until that
 * command is destroyed.
 */
#include "engine/renderer/QuadCommand.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kFirstIndexCount = 2048;
constexpr int kMaxSharedIndexCount = 65536;

}  // namespace

unsigned short* QuadCommand::sharedIndices_ = nullptr;
// -1 means no array yet, which makes the first reservation ask for at least kFirstIndexCount.
int QuadCommand::sharedIndexCount_ = -1;

QuadCommand::QuadCommand() = default;

QuadCommand::~QuadCommand() {
    for (unsigned short* indices : ownedIndices_) delete[] indices;
}

// Quad 1 gets 4, 5, 6, 7, 6, 5: two triangles sharing the edge 5-6. A count of 2560 fills 426
// quads and leaves the last 4 entries unwritten.
void QuadCommand::fillIndices(unsigned short* indices, int count) {
    const int quads = count / 6;
    for (int k = 0; k < quads; ++k) {
        const auto base = static_cast<unsigned short>(k * 4);
        unsigned short* quad = indices + k * 6;
        quad[0] = base;
        quad[1] = static_cast<unsigned short>(base + 1);
        quad[2] = static_cast<unsigned short>(base + 2);
        quad[3] = static_cast<unsigned short>(base + 3);
        quad[4] = static_cast<unsigned short>(base + 2);
        quad[5] = static_cast<unsigned short>(base + 1);
    }
}

void QuadCommand::reserveIndices(int indicesCount) {
    int target = indicesCount;
    if (sharedIndexCount_ < 0) target = std::max(target, kFirstIndexCount);

    if (target > sharedIndexCount_) {
        // A quarter extra spares slightly larger commands another allocation: the smallest first
        // request becomes 2048 * 1.25 = 2560.
        const int length =
            std::min(static_cast<int>(static_cast<float>(target) * 1.25f), kMaxSharedIndexCount);
        // Earlier commands still point into the old array this frame.
        ownedIndices_.push_back(sharedIndices_);
        sharedIndices_ = new (std::nothrow) unsigned short[static_cast<size_t>(length)];
        if (sharedIndices_ == nullptr) {
            log("QuadCommand: no memory for %d quad indices", length);
            // Resetting both counts makes the next init try the allocation again.
            sharedIndexCount_ = -1;
            indexCapacity_ = -1;
            return;
        }
        sharedIndexCount_ = length;
        fillIndices(sharedIndices_, length);
        indexCapacity_ = length;
    } else {
        indexCapacity_ = target;
    }
}

unsigned short* QuadCommand::ownIndices(int quadCount) {
    const size_t count = static_cast<size_t>(quadCount) * 6;
    // Grows only: a smaller command uses the front of the same array.
    if (privateIndices_.size() < count) {
        privateIndices_.resize(count);
        fillIndices(privateIndices_.data(), static_cast<int>(count));
    }
    return privateIndices_.data();
}

void QuadCommand::init(float globalOrder, Texture2D* texture, const BlendFunc& blendType,
                       TexturedQuad* quads, int quadCount, const Mat4& modelViewTransform,
                       uint32_t flags) {
    if (quadCount < 0) quadCount = 0;
    if (quadCount > MAX_QUADS) {
        log("QuadCommand: %d quads are more than 16-bit indices reach; drawing the first %d",
            quadCount, MAX_QUADS);
        quadCount = MAX_QUADS;
    }
    const int indexCount = quadCount * 6;
    // Asking for more than the shared array can ever hold would grow it anew
    // on every initialisation.
    const int wanted = std::min(indexCount, kMaxSharedIndexCount);
    if (indexCapacity_ < wanted) reserveIndices(wanted);

    Triangles triangles;
    // Relies on a TexturedQuad being four TexturedVertex in a row.
    triangles.verts = reinterpret_cast<TexturedVertex*>(quads);
    triangles.vertCount = quadCount * 4;
    triangles.indexCount = indexCount;
    // The shared array stops at 65536 indices (10922 quads); larger commands
    // index with their own array rather than read past its end.
    if (sharedIndices_ != nullptr && indexCount <= sharedIndexCount_) {
        triangles.indices = sharedIndices_;
    } else if (sharedIndices_ != nullptr) {
        triangles.indices = ownIndices(quadCount);
    } else {
        triangles.indices = nullptr;
        triangles.indexCount = 0;
    }
    TrianglesCommand::init(globalOrder, texture, blendType, triangles, modelViewTransform, flags);
}

}  // namespace engine
