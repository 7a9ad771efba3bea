#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/glsl/GlslangFrontEnd.h"
#include "system/glsl/Translation.h"

namespace xlat {

// Translates GLSL ES 1.0-style shaders into GLSL 330 core for the mini-Metal
// device and reflects them:
// 1. the source is preprocessed by glslang as GLSL 330 (GL_ES is not
//    defined, METAL is whatever the source defines);
// 2. the token rewrite of SourceRewriter turns it into GLSL 330;
// 3. glslang parses, validates and reflects the result, which tells which
//    inputs, uniforms and samplers are live;
// 4. live uniforms are laid out (UniformLayout) and moved into the stage's
//    uniform block, vertex inputs get explicit locations, and the text is
//    wrapped with a header that mini-Metal reads.
class Translator {
public:
    // Nothing when the source does not translate; `log` then says why.
    // Otherwise `log` holds the warnings, if any.
    std::optional<Translation> translate(Stage stage, std::string_view source,
                                         std::string& log) const;

    static std::string blockName(Stage stage);

private:
    GlslangFrontEnd frontEnd_;
};

}  // namespace xlat
