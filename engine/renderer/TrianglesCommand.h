#pragma once

#include <cstdint>

#include "engine/base/Mat4.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"

namespace engine {

// Textured triangles out of the owner's arrays, drawn with a texture, the
// program of the pipeline descriptor's program state and a blend function.
// The renderer merges neighbouring triangles commands of equal material id
// (same texture, program kind and blending) into one draw, which then uses
// the program state of the last command of the run.
class TrianglesCommand : public RenderCommand {
public:
    // The arrays belong to the owner and must stay valid until the frame is
    // drawn.
    struct Triangles {
        TexturedVertex* verts = nullptr;
        unsigned short* indices = nullptr;
        int vertCount = 0;
        int indexCount = 0;
    };

    TrianglesCommand();

    // Takes the triangles (an index count that is not a multiple of 3 is cut
    // down to one), the transform the renderer applies to their positions,
    // and the material. The pipeline descriptor's program state must be set
    // first. A null texture draws with no texture bound.
    // Inline: every sprite of every frame refills its command.
    void init(float globalOrder, Texture2D* texture, const BlendFunc& blendType,
              const Triangles& triangles, const Mat4& modelViewTransform, uint32_t flags) {
        RenderCommand::init(globalOrder, modelViewTransform, flags);

        triangles_ = triangles;
        if (triangles_.indexCount < 0) triangles_.indexCount = 0;
        if (triangles_.vertCount < 0) triangles_.vertCount = 0;
        triangles_.indexCount -= triangles_.indexCount % 3;

        mv_ = modelViewTransform;

        const backend::ProgramState* state = pipelineDescriptor_.programState;
        const backend::Program* program = state ? state->getProgram() : nullptr;
        const uint64_t programType = program
                                         ? static_cast<uint64_t>(program->getProgramType())
                                         : static_cast<uint64_t>(backend::ProgramType::CUSTOM);
        backend::TextureBackend* backendTexture =
            texture ? texture->getBackendTexture() : nullptr;
        if (programType == programType_ && backendTexture == texture_ && blendType == blendType_) {
            return;
        }
        changeMaterial(programType, backendTexture, blendType);
    }

    uint32_t getMaterialID() const { return materialID_; }
    const Triangles& getTriangles() const { return triangles_; }
    const TexturedVertex* getVertices() const { return triangles_.verts; }
    const unsigned short* getIndices() const { return triangles_.indices; }
    int getVertexCount() const { return triangles_.vertCount; }
    int getIndexCount() const { return triangles_.indexCount; }
    // The transform applied to the positions when batching.
    const Mat4& getMV() const { return mv_; }
    const BlendFunc& getBlendType() const { return blendType_; }

protected:
    // Replaces the triangles and nothing else: the renderer draws pieces of
    // a command too large for its buffers through copies of it.
    void setTriangles(const Triangles& triangles) { triangles_ = triangles; }
    friend class Renderer;

    uint32_t materialID_ = 0;
    Triangles triangles_;
    Mat4 mv_;
    BlendFunc blendType_ = BlendFunc::DISABLE;
    uint64_t programType_ = 30;
    backend::TextureBackend* texture_ = nullptr;

private:
    // Stores the new material, turns blending on with it and recomputes the
    // material id unless the command skips batching.
    void changeMaterial(uint64_t programType, backend::TextureBackend* backendTexture,
                        const BlendFunc& blendType);
    void generateMaterialID();
};

}  // namespace engine
