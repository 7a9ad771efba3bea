#include "engine/renderer/ProgramStates.h"

#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

ColoredTexturedVertexFormat texturedVertexFormat() {
    ColoredTexturedVertexFormat format;
    format.position = backend::VertexFormat::FLOAT3;
    format.positionOffset = offsetof(TexturedVertex, vertices);
    format.colorOffset = offsetof(TexturedVertex, colors);
    format.texCoordOffset = offsetof(TexturedVertex, u);
    format.stride = sizeof(TexturedVertex);
    return format;
}

void setColoredTexturedVertexLayout(backend::ProgramState* state,
                                    const ColoredTexturedVertexFormat& format) {
    if (state == nullptr || state->getProgram() == nullptr) return;
    backend::Program* program = state->getProgram();
    // A location of -1 (the program lacks the attribute) is skipped.
    const auto location = [program](backend::Attribute attribute) {
        return size_t(program->getAttributeLocation(attribute));
    };
    auto& layout = *state->getVertexLayout();
    layout.setAttribute("a_position", location(backend::Attribute::POSITION), format.position,
                        format.positionOffset, false);
    layout.setAttribute("a_color", location(backend::Attribute::COLOR),
                        backend::VertexFormat::UBYTE4, format.colorOffset, true);
    layout.setAttribute("a_texCoord", location(backend::Attribute::TEXCOORD),
                        backend::VertexFormat::FLOAT2, format.texCoordOffset, false);
    layout.setLayout(format.stride);
}

backend::ProgramState* newProgramStateFromSources(const std::string& vertexSource,
                                                  const std::string& fragmentSource) {
    backend::Device* device = backend::Device::getInstance();
    if (device == nullptr) return nullptr;
    backend::Program* program = device->newProgram(vertexSource, fragmentSource);
    if (program == nullptr) return nullptr;
    auto* state = new backend::ProgramState(program);
    // The state holds the program now.
    program->release();
    return state;
}

}  // namespace engine
