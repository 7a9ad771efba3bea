/*
 * Gathers what the optimizer reports about a translated shader into lists that tests can search
 * and print, and separately compiles shader text with glslang to see whether it is valid. The list
 * functions share one loop and pass it a count and a matching describe call.
 */
#include "tests/system/glsl/ShaderCheck.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <ostream>

namespace shader_check {

void PrintTo(const Desc& d, std::ostream* out) {
    *out << "{" << d.name << " type " << d.type << " prec " << d.precision << " vec "
         << d.vectorSize << " mat " << d.matrixSize << " count " << d.arraySize << " loc "
         << d.location << "}";
}

namespace {

using DescFunction = void (*)(glslopt_shader*, int, const char**, glslopt_basic_type*,
                              glslopt_precision*, int*, int*, int*, int*);

// Each describe call has to set name, type and precision, which are read straight after it. A
// count of 0 gives an empty list.
std::vector<Desc> collect(glslopt_shader* shader, int count, DescFunction describe) {
    std::vector<Desc> list;
    for (int i = 0; i < count; ++i) {
        const char* name = nullptr;
        glslopt_basic_type type;
        glslopt_precision precision;
        Desc desc;
        describe(shader, i, &name, &type, &precision, &desc.vectorSize, &desc.matrixSize,
                 &desc.arraySize, &desc.location);
        desc.name = name;
        desc.type = type;
        desc.precision = precision;
        list.push_back(desc);
    }
    return list;
}

}  // namespace

std::vector<Desc> inputs(glslopt_shader* shader) {
    return collect(shader, glslopt_shader_get_input_count(shader), glslopt_shader_get_input_desc);
}

std::vector<Desc> uniforms(glslopt_shader* shader) {
    return collect(shader, glslopt_shader_get_uniform_count(shader),
                   glslopt_shader_get_uniform_desc);
}

std::vector<Desc> textures(glslopt_shader* shader) {
    return collect(shader, glslopt_shader_get_texture_count(shader),
                   glslopt_shader_get_texture_desc);
}

// The first match wins if a name repeats; on a miss the name is empty.
Desc find(const std::vector<Desc>& list, const std::string& name) {
    for (const Desc& desc : list) {
        if (desc.name == name) return desc;
    }
    Desc missing;
    missing.location = -1;
    return missing;
}

std::string glsl330Errors(bool vertex, const std::string& text) {
    glslang::InitializeProcess();
    // Lives outside the block below, which destroys the shader and program before glslang is
    // finalized; getInfoLog returns a pointer into those objects, so its text is copied here.
    std::string log;
    {
        glslang::TShader shader(vertex ? EShLangVertex : EShLangFragment);
        const char* strings[] = {text.c_str()};
        shader.setStrings(strings, 1);
        // 330 core is the default for text without a #version line; it is not forced on text that
        // has one.
        if (!shader.parse(GetDefaultResources(), 330, ECoreProfile, false, false, EShMsgDefault)) {
            log = shader.getInfoLog();
        } else {
            // Declared after the shader so that it is destroyed first, as glslang requires.
            glslang::TProgram program;
            program.addShader(&shader);
            if (!program.link(EShMsgDefault)) log = program.getInfoLog();
        }
    }
    glslang::FinalizeProcess();
    return log;
}

}  // namespace shader_check
