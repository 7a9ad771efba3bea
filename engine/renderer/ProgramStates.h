#pragma once

#include <cstddef>
#include <string>

#include "engine/renderer/backend/Types.h"

namespace engine {

namespace backend {
class ProgramState;
}

// Where the position, colour and texture coordinate of one coloured,
// textured vertex lie. Colours are four bytes, read as normalised values;
// texture coordinates two floats.
struct ColoredTexturedVertexFormat {
    backend::VertexFormat position = backend::VertexFormat::FLOAT3;
    size_t positionOffset = 0;
    size_t colorOffset = 0;
    size_t texCoordOffset = 0;
    size_t stride = 0;
};

// The format of TexturedVertex (24 bytes).
ColoredTexturedVertexFormat texturedVertexFormat();

// The format of a flat vertex type whose members are a Vec2 `position`, a
// four-byte `color` and a Vec2 `texCoord`.
template <typename Vertex>
ColoredTexturedVertexFormat flatVertexFormat() {
    return {backend::VertexFormat::FLOAT2, offsetof(Vertex, position), offsetof(Vertex, color),
            offsetof(Vertex, texCoord), sizeof(Vertex)};
}

// Lays the state's vertex layout out for such vertices, giving each
// attribute the location its program reads it from; an attribute the
// program does not read is left out.
void setColoredTexturedVertexLayout(backend::ProgramState* state,
                                    const ColoredTexturedVertexFormat& format);

// A new program state (one reference, the caller's) of a program the device
// builds from the two sources, or null when they do not build.
backend::ProgramState* newProgramStateFromSources(const std::string& vertexSource,
                                                  const std::string& fragmentSource);

}  // namespace engine
