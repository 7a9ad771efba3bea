/*
 * Gives a triangles command the material id that decides whether it can share a draw with its
 * neighbour. init() calls changeMaterial() when the program type, texture or blending differs from
 * what is stored; the new values then go into the pipeline descriptor and are hashed.
 */
#include "engine/renderer/TrianglesCommand.h"

#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"

namespace engine {

TrianglesCommand::TrianglesCommand() {
    type_ = Type::TRIANGLES;
}

void TrianglesCommand::changeMaterial(uint64_t programType,
                                      backend::TextureBackend* backendTexture,
                                      const BlendFunc& blendType) {
    programType_ = programType;
    texture_ = backendTexture;
    blendType_ = blendType;

    auto& blend = pipelineDescriptor_.blendDescriptor;
    blend.blendEnabled = true;
    blend.sourceRGBBlendFactor = blendType.src;
    blend.sourceAlphaBlendFactor = blendType.src;
    blend.destinationRGBBlendFactor = blendType.dst;
    blend.destinationAlphaBlendFactor = blendType.dst;

    // A command that skips batching keeps its former id, as the hash is left out.
    if (!skipBatching_) generateMaterialID();
}

void TrianglesCommand::generateMaterialID() {
    // Texture, program kind and blending, in the machine's byte order.
    struct {
        uint64_t texture;
        uint64_t programType;
        uint32_t src;
        uint32_t dst;
    } record;
    // Padding bytes would be hashed with indeterminate contents, and equal materials could then
    // get different ids.
    static_assert(sizeof(record) == 24, "the material record has no padding");
    // The texture counts by its address, not by its contents.
    record.texture = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(texture_));
    record.programType = programType_;
    record.src = static_cast<uint32_t>(blendType_.src);
    record.dst = static_cast<uint32_t>(blendType_.dst);
    materialID_ = XXH32(&record, sizeof(record), 0);
}

}  // namespace engine
