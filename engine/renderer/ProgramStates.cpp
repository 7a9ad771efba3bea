/*
 * Creates program states and gives them vertex layouts for coloured, textured vertices.
 * setColoredTexturedVertexLayout lets states whose attribute locations and vertex format agree
 * share one layout object, held in a map that lasts as long as the process; layOut fills either
 * such an object or the state's current one.
 */
#include "engine/renderer/ProgramStates.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

// Offsets and stride come from the struct itself and follow a change of its members; the position
// type is written by hand and has to match `vertices`.
ColoredTexturedVertexFormat texturedVertexFormat() {
    ColoredTexturedVertexFormat format;
    format.position = backend::VertexFormat::FLOAT3;
    format.positionOffset = offsetof(TexturedVertex, vertices);
    format.colorOffset = offsetof(TexturedVertex, colors);
    format.texCoordOffset = offsetof(TexturedVertex, u);
    format.stride = sizeof(TexturedVertex);
    return format;
}

namespace {

void layOut(backend::VertexLayout& layout, backend::Program* program,
            const ColoredTexturedVertexFormat& format) {
    // A location of -1 (the program lacks the attribute) is skipped.
    const auto location = [program](backend::Attribute attribute) {
        return size_t(program->getAttributeLocation(attribute));
    };
    layout.setAttribute("a_position", location(backend::Attribute::POSITION), format.position,
                        format.positionOffset, false);
    // Normalised, so a colour byte of 255 reads as 1.0; the other two attributes are floats
    // already.
    layout.setAttribute("a_color", location(backend::Attribute::COLOR),
                        backend::VertexFormat::UBYTE4, format.colorOffset, true);
    layout.setAttribute("a_texCoord", location(backend::Attribute::TEXCOORD),
                        backend::VertexFormat::FLOAT2, format.texCoordOffset, false);
    layout.setLayout(format.stride);
}

}  // namespace

void setColoredTexturedVertexLayout(backend::ProgramState* state,
                                    const ColoredTexturedVertexFormat& format) {
    if (state == nullptr || state->getProgram() == nullptr) return;
    backend::Program* program = state->getProgram();
    // A state with a fresh layout of its own takes the one layout every such
    // state of the same attribute locations and format uses; a layout shared
    // with clones, or holding more, is laid out in place as before.
    using Key = std::tuple<int, int, int, int, size_t, size_t, size_t, size_t>;
    static std::map<Key, std::shared_ptr<backend::VertexLayout>> layouts;
    const Key key{program->getAttributeLocation(backend::Attribute::POSITION),
                  program->getAttributeLocation(backend::Attribute::COLOR),
                  program->getAttributeLocation(backend::Attribute::TEXCOORD),
                  int(format.position),
                  format.positionOffset,
                  format.colorOffset,
                  format.texCoordOffset,
                  format.stride};
    const std::shared_ptr<backend::VertexLayout>& current = state->getVertexLayout();
    auto found = layouts.find(key);
    // The state already has the shared layout for this key, so a second call with the same format
    // changes nothing.
    if (found != layouts.end() && found->second == current) return;
    // Only an untouched layout with a single holder may be replaced. With a clone holding it too,
    // the use count is 2, and a swap would leave the two states with different layouts.
    const bool fresh = current && current.use_count() == 1 && current->getAttributes().empty() &&
                       !current->isValid();
    if (!fresh) {
        layOut(*current, program, format);
        return;
    }
    if (found == layouts.end()) {
        auto layout = std::make_shared<backend::VertexLayout>();
        layOut(*layout, program, format);
        // The map keeps its own reference, so a layout in it outlives the states that use it.
        found = layouts.emplace(key, std::move(layout)).first;
    }
    state->setVertexLayout(found->second);
}

// Null also comes back when there is no device; in both cases the caller has nothing to release.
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
