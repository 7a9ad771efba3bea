#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer/TrianglesCommand.h"

namespace engine {

// Triangles made of quads (two triangles each: vertices 0, 1, 2 and 3, 2,
// 1). All quad commands share one index array, grown on demand with 25 %
// headroom up to 65536 indices; a command that outgrows the shared array
// takes over the array it replaces and frees it when destroyed, so the
// indices earlier commands point at stay valid for the frame.
class QuadCommand : public TrianglesCommand {
public:
    // The most quads one command can draw: 16-bit indices reach 65536
    // vertices.
    static constexpr int MAX_QUADS = 16384;

    QuadCommand();
    ~QuadCommand() override;
    QuadCommand(const QuadCommand&) = delete;
    QuadCommand& operator=(const QuadCommand&) = delete;

    // Draws `quadCount` quads of the array. More quads than the shared index
    // array holds get indices of the command's own; more than MAX_QUADS are
    // cut down to MAX_QUADS with a log line.
    void init(float globalOrder, Texture2D* texture, const BlendFunc& blendType,
              TexturedQuad* quads, int quadCount, const Mat4& modelViewTransform, uint32_t flags);

    // The shared array and its length in indices (-1 before the first use).
    static const unsigned short* getSharedIndices() { return sharedIndices_; }
    static int getSharedIndexCount() { return sharedIndexCount_; }

private:
    // Makes the shared array hold at least `indicesCount` indices.
    void reserveIndices(int indicesCount);
    // The command's own indices for quad counts beyond the shared array.
    unsigned short* ownIndices(int quadCount);
    static void fillIndices(unsigned short* indices, int count);

    int indexCapacity_ = -1;
    // Shared arrays this command replaced; freed with the command.
    std::vector<unsigned short*> ownedIndices_;
    // Indices for more quads than the shared array holds.
    std::vector<unsigned short> privateIndices_;

    static unsigned short* sharedIndices_;
    static int sharedIndexCount_;
};

}  // namespace engine
