#include "system/glsl/GlslangFrontEnd.h"

#include <glslang/Include/Types.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

namespace xlat {

namespace {

constexpr int kVersion = 330;

EShLanguage toLanguage(Stage stage) {
    return stage == Stage::Vertex ? EShLangVertex : EShLangFragment;
}

void appendLog(std::string& log, const char* text) {
    if (text) log += text;
}

}  // namespace

GlslangFrontEnd::GlslangFrontEnd() {
    // glslang builds its tables of built-in functions on first use and drops
    // them when its last user finalises. Callers make a context per shader,
    // so one reference held for the rest of the process keeps each shader
    // from paying for the tables again (several times the cost of a
    // translation).
    [[maybe_unused]] static const bool initialised = glslang::InitializeProcess();
}

bool GlslangFrontEnd::preprocess(Stage stage, const std::string& text, std::string& output,
                                 std::string& log) const {
    glslang::TShader shader(toLanguage(stage));
    const char* strings[] = {text.c_str()};
    shader.setStrings(strings, 1);
    glslang::TShader::ForbidIncluder includer;
    const bool ok = shader.preprocess(GetDefaultResources(), kVersion, ECoreProfile, false, false,
                                      EShMsgDefault, &output, includer);
    appendLog(log, shader.getInfoLog());
    return ok;
}

std::optional<Reflection> GlslangFrontEnd::reflect(Stage stage, const std::string& text,
                                                   std::string& log) const {
    glslang::TShader shader(toLanguage(stage));
    const char* strings[] = {text.c_str()};
    shader.setStrings(strings, 1);
    const bool parsed =
        shader.parse(GetDefaultResources(), kVersion, ECoreProfile, false, false, EShMsgDefault);
    appendLog(log, shader.getInfoLog());
    if (!parsed) return std::nullopt;

    glslang::TProgram program;
    program.addShader(&shader);
    const bool linked = program.link(EShMsgDefault);
    appendLog(log, program.getInfoLog());
    // Without a vertex stage in the program, glslang reflects a fragment
    // shader's inputs only when asked for intermediate inputs.
    const int options =
        stage == Stage::Fragment ? EShReflectionIntermediateIO : EShReflectionDefault;
    if (!linked || !program.buildReflection(options)) return std::nullopt;

    // glslang reports an array's highest used index + 1 as its size; the
    // layout needs the declared length, which the type carries.
    auto declaredLength = [](const glslang::TObjectReflection& object) {
        const glslang::TType* type = object.getType();
        return type && type->isArray() ? type->getOuterArraySize() : 0;
    };
    Reflection reflection;
    for (int i = 0; i < program.getNumLiveUniformVariables(); ++i) {
        const glslang::TObjectReflection& uniform = program.getUniform(i);
        reflection.uniforms[uniform.name] = declaredLength(uniform);
    }
    for (int i = 0; i < program.getNumLiveAttributes(); ++i) {
        const glslang::TObjectReflection& input = program.getPipeInput(i);
        reflection.inputs[input.name] = declaredLength(input);
    }
    return reflection;
}

}  // namespace xlat
