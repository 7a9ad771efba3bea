/*
 * Puts a C-style interface over the translator. A context holds the translator and the last log;
 * glslopt_optimize looks in the translation cache first, translates and stores on a miss, and
 * hands the result over in a shader object. The getters read that object, and the three descriptor
 * getters share one helper. Text they return from a shader points into it and ends with it.
 */
#include "system/glsl/GlslOptimizer.h"

#include <string>

#include "system/glsl/TranslationCache.h"
#include "system/glsl/Translator.h"

// Each glslopt_optimize call works on this one translator and log, so calls on the same context
// must not overlap.
struct glslopt_ctx {
    xlat::Translator translator;
    std::string lastLog;
};

// Owns its translation and keeps no link to the context, which is why it can outlive
// glslopt_cleanup.
struct glslopt_shader {
    xlat::Translation translation;
};

namespace {

// Fills only the outputs whose pointers are not null. The name is a pointer into the list, not a
// copy.
void describe(const std::vector<xlat::VariableDesc>& list, int index, const char** outName,
              glslopt_basic_type* outType, glslopt_precision* outPrec, int* outVecSize,
              int* outMatSize, int* outArraySize, int* outLocation) {
    // Static because the caller may keep a pointer to its name. In a list of three, index -1 or 3
    // gives an empty name, type Other, sizes of 0 and location -1, which cannot be taken for a
    // real offset of 0.
    static const xlat::VariableDesc none{"", xlat::BasicType::Other, xlat::Precision::High, 0, 0, 0,
                                         -1};
    const bool valid = index >= 0 && static_cast<size_t>(index) < list.size();
    const xlat::VariableDesc& desc = valid ? list[static_cast<size_t>(index)] : none;
    if (outName) *outName = desc.name.c_str();
    // The casts here and below carry the number over unchanged, so the xlat enums and the public
    // ones must keep the same numbering.
    if (outType) *outType = static_cast<glslopt_basic_type>(desc.type);
    if (outPrec) *outPrec = static_cast<glslopt_precision>(desc.precision);
    if (outVecSize) *outVecSize = desc.vectorSize;
    if (outMatSize) *outMatSize = desc.matrixSize;
    if (outArraySize) *outArraySize = desc.arraySize;
    if (outLocation) *outLocation = desc.location;
}

}  // namespace

glslopt_ctx* glslopt_initialize(glslopt_target target) {
    if (target != kGlslTargetMetal) return nullptr;
    return new glslopt_ctx;
}

void glslopt_cleanup(glslopt_ctx* ctx) {
    delete ctx;
}

glslopt_shader* glslopt_optimize(glslopt_ctx* ctx, glslopt_shader_type type,
                                 const char* shaderSource, unsigned /*options*/) {
    if (!ctx) return nullptr;
    if (!shaderSource) {
        // Replaces the log, so that glslopt_get_last_log tells of this call and not an earlier
        // one.
        ctx->lastLog = "ERROR: no shader source\n";
        return nullptr;
    }
    if (type != kGlslOptShaderVertex && type != kGlslOptShaderFragment) {
        ctx->lastLog =
            "ERROR: unknown shader type " + std::to_string(static_cast<int>(type)) + "\n";
        return nullptr;
    }
    const auto stage = type == kGlslOptShaderVertex ? xlat::Stage::Vertex : xlat::Stage::Fragment;
    // A hit returns before the translator runs. The stage is part of the lookup because the same
    // text can be asked for as either stage.
    if (auto cached = xlat::TranslationCache::load(stage, shaderSource, ctx->lastLog)) {
        return new glslopt_shader{std::move(*cached)};
    }
    auto translation = ctx->translator.translate(stage, shaderSource, ctx->lastLog);
    // Leaving before the store keeps failures out of the cache, so a source that fails is
    // translated again on each call.
    if (!translation) return nullptr;
    // Has to come before the next line, which moves the contents out of the translation.
    xlat::TranslationCache::store(stage, shaderSource, *translation, ctx->lastLog);
    return new glslopt_shader{std::move(*translation)};
}

void glslopt_set_cache_directory(const char* directory) {
    xlat::TranslationCache::setDirectory(directory ? directory : "");
}

const char* glslopt_get_last_log(glslopt_ctx* ctx) {
    return ctx ? ctx->lastLog.c_str() : "";
}

bool glslopt_get_status(glslopt_shader* shader) {
    // A failed translation never yields a shader object, so a non-null handle is the whole test.
    return shader != nullptr;
}

const char* glslopt_get_output(glslopt_shader* shader) {
    return shader ? shader->translation.output.c_str() : nullptr;
}

const char* glslopt_get_log(glslopt_shader* shader) {
    return shader ? shader->translation.log.c_str() : "";
}

void glslopt_shader_delete(glslopt_shader* shader) {
    delete shader;
}

int glslopt_shader_get_input_count(glslopt_shader* shader) {
    return shader ? static_cast<int>(shader->translation.inputs.size()) : 0;
}

void glslopt_shader_get_input_desc(glslopt_shader* shader, int index, const char** outName,
                                   glslopt_basic_type* outType, glslopt_precision* outPrec,
                                   int* outVecSize, int* outMatSize, int* outArraySize,
                                   int* outLocation) {
    // A named object lets the conditional below yield a reference. With a temporary in its place
    // the shader's list would be copied, and outName would point into a copy that is gone after
    // the call.
    static const std::vector<xlat::VariableDesc> empty;
    describe(shader ? shader->translation.inputs : empty, index, outName, outType, outPrec,
             outVecSize, outMatSize, outArraySize, outLocation);
}

int glslopt_shader_get_uniform_count(glslopt_shader* shader) {
    return shader ? static_cast<int>(shader->translation.uniforms.size()) : 0;
}

int glslopt_shader_get_uniform_total_size(glslopt_shader* shader) {
    return shader ? shader->translation.uniformTotalSize : 0;
}

void glslopt_shader_get_uniform_desc(glslopt_shader* shader, int index, const char** outName,
                                     glslopt_basic_type* outType, glslopt_precision* outPrec,
                                     int* outVecSize, int* outMatSize, int* outArraySize,
                                     int* outLocation) {
    static const std::vector<xlat::VariableDesc> empty;
    describe(shader ? shader->translation.uniforms : empty, index, outName, outType, outPrec,
             outVecSize, outMatSize, outArraySize, outLocation);
}

int glslopt_shader_get_texture_count(glslopt_shader* shader) {
    return shader ? static_cast<int>(shader->translation.textures.size()) : 0;
}

void glslopt_shader_get_texture_desc(glslopt_shader* shader, int index, const char** outName,
                                     glslopt_basic_type* outType, glslopt_precision* outPrec,
                                     int* outVecSize, int* outMatSize, int* outArraySize,
                                     int* outLocation) {
    static const std::vector<xlat::VariableDesc> empty;
    describe(shader ? shader->translation.textures : empty, index, outName, outType, outPrec,
             outVecSize, outMatSize, outArraySize, outLocation);
}
