#pragma once

#include <memory>
#include <string>
#include <vector>

#include "system/glsl/GlslOptimizer.h"

namespace shader_check {

// One reported input, uniform or texture.
struct Desc {
    std::string name;
    int type = 0;
    int precision = 0;
    int vectorSize = 0;
    int matrixSize = 0;
    int arraySize = 0;
    int location = 0;

    bool operator==(const Desc&) const = default;
};
void PrintTo(const Desc& desc, std::ostream* out);

std::vector<Desc> inputs(glslopt_shader* shader);
std::vector<Desc> uniforms(glslopt_shader* shader);
std::vector<Desc> textures(glslopt_shader* shader);
// The reported uniform or texture named `name`, or a desc with location -1.
Desc find(const std::vector<Desc>& list, const std::string& name);

struct ShaderDeleter {
    void operator()(glslopt_shader* shader) const { glslopt_shader_delete(shader); }
};
using ShaderPtr = std::unique_ptr<glslopt_shader, ShaderDeleter>;

// A Metal-target context for the length of a test.
class Translator {
public:
    Translator() : ctx_(glslopt_initialize(kGlslTargetMetal)) {}
    ~Translator() { glslopt_cleanup(ctx_); }
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    ShaderPtr vertex(const char* source) { return translate(kGlslOptShaderVertex, source); }
    ShaderPtr fragment(const char* source) { return translate(kGlslOptShaderFragment, source); }
    ShaderPtr translate(glslopt_shader_type type, const char* source) {
        return ShaderPtr(glslopt_optimize(ctx_, type, source, 0));
    }
    std::string lastLog() const { return glslopt_get_last_log(ctx_); }

private:
    glslopt_ctx* ctx_;
};

// Parses and links `text` with glslang as a GLSL 330 core shader of one
// stage. Returns the error log, empty when the text is valid.
std::string glsl330Errors(bool vertex, const std::string& text);

}  // namespace shader_check
