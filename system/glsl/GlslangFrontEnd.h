#pragma once

#include <map>
#include <optional>
#include <string>

#include "system/glsl/Translation.h"

namespace xlat {

// What glslang found live in a shader, keyed by the names in the text it was
// given.
struct Reflection {
    // Live uniforms (samplers included) with their declared element count;
    // 0 for a non-array.
    std::map<std::string, int> uniforms;
    // Live stage inputs.
    std::map<std::string, int> inputs;
};

// The parts of glslang the translator uses: its preprocessor, and parsing,
// validation and reflection of GLSL 330 core text. The first front end
// initialises glslang for the rest of the process.
class GlslangFrontEnd {
public:
    GlslangFrontEnd();

    // Expands macros and conditionals and drops comments. The text must start
    // with its #version line. Returns false with the messages in `log`.
    bool preprocess(Stage stage, const std::string& text, std::string& output,
                    std::string& log) const;

    // Parses and links `text` as a one-stage program and reflects it. Returns
    // nothing when the text does not compile; errors and warnings go to `log`.
    std::optional<Reflection> reflect(Stage stage, const std::string& text, std::string& log) const;
};

}  // namespace xlat
