/*
 * Turns one GLSL stage into a Metal function and records where its inputs sit. The constructor
 * does all the work through compile(): translate, reflect into the name and location tables,
 * resolve the built-in ids, then compile the Metal text. Failures are logged, not thrown, so a
 * caller learns of them from a null function. The getters afterwards read the tables, except
 * getActiveUniformInfo(), which may add to one.
 */
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

#include "engine/base/Log.h"
#include "system/foundation/Directories.h"
#include "system/glsl/GlslOptimizer.h"
#include "system/metal/Device.h"
#include "system/metal/Function.h"
#include "system/metal/Library.h"

namespace engine::backend {

namespace {

// The GLSL names of the built-in uniforms, by id; ids without a name never
// resolve.
constexpr const char* kUniformNames[] = {
    "u_MVPMatrix", "u_texture",   "u_texture1",   nullptr,
    nullptr,       "u_textColor", "u_effectType", "u_effectColor",
};

// Indexed by attribute id in compile(), so the order must follow the Attribute enum and there must
// be an entry for each id below ATTRIBUTE_MAX.
constexpr const char* kAttributeNames[] = {
    "a_position", "a_color", "a_texCoord", nullptr, nullptr, nullptr,
};

}  // namespace

ShaderModuleMTL::ShaderModuleMTL(mtl::Device* device, ShaderStage stage, const std::string& source)
    : ShaderModule(stage) {
    // The arrays have no initializers, and compile() returns early when translation fails; filling
    // them first makes each built-in lookup then answer -1.
    uniformLocations_.fill(-1);
    attributeLocations_.fill(-1);
    compile(device, source);
}

ShaderModuleMTL::~ShaderModuleMTL() = default;

std::string ShaderModuleMTL::translationCacheDirectory() {
    return fnd::cachesDirectory() + "/shader-cache";
}

void ShaderModuleMTL::compile(mtl::Device* device, const std::string& source) {
    // Translations are a cache: a later start reads them instead of parsing
    // the sources again, and they stay out of the player's data folder.
    static const bool cacheSet = [] {
        glslopt_set_cache_directory(translationCacheDirectory().c_str());
        return true;
    }();
    (void)cacheSet;
    // Context and shader are released by hand, so each return below has to clean up what exists by
    // then: the context alone when there is no shader, otherwise the shader and then the context.
    glslopt_ctx* context = glslopt_initialize(kGlslTargetMetal);
    const glslopt_shader_type type =
        stage_ == ShaderStage::VERTEX ? kGlslOptShaderVertex : kGlslOptShaderFragment;
    glslopt_shader* shader = glslopt_optimize(context, type, source.c_str(), 0);
    if (shader == nullptr) {
        log("Can not translate GLSL shader to metal shader:");
        log("%s", source.c_str());
        const char* reason = glslopt_get_last_log(context);
        if (reason != nullptr && *reason != '\0') log("%s", reason);
        glslopt_cleanup(context);
        return;
    }
    // This text belongs to the shader object. It is still compiled and logged further down, which
    // is why the shader is deleted last.
    const char* translated = glslopt_get_output(shader);
    if (!glslopt_get_status(shader) || translated == nullptr) {
        log("Can not get metal shader:");
        log("%s", source.c_str());
        glslopt_shader_delete(shader);
        glslopt_cleanup(context);
        return;
    }

    const char* name = nullptr;
    glslopt_basic_type basicType = kGlslTypeFloat;
    glslopt_precision precision = kGlslPrecHigh;
    int vectorSize = 0;
    int matrixSize = 0;
    int arraySize = 0;
    int location = 0;

    const int inputCount = glslopt_shader_get_input_count(shader);
    for (int i = 0; i < inputCount; ++i) {
        glslopt_shader_get_input_desc(shader, i, &name, &basicType, &precision, &vectorSize,
                                      &matrixSize, &arraySize, &location);
        AttributeBindInfo info;
        info.attributeName = name;
        info.location = location;
        attributeInfo_[name] = info;
    }

    const int uniformCount = glslopt_shader_get_uniform_count(shader);
    uniformBufferSize_ = glslopt_shader_get_uniform_total_size(shader);
    for (int i = 0; i < uniformCount; ++i) {
        glslopt_shader_get_uniform_desc(shader, i, &name, &basicType, &precision, &vectorSize,
                                        &matrixSize, &arraySize, &location);
        // A uniform's size is the distance to the next one's location, or to the end of the buffer
        // for the last, so padding is included. With uniforms at 0 and 64 in an 80-byte buffer the
        // sizes are 64 and 16. This relies on the translator listing uniforms by rising location.
        int nextLocation = uniformBufferSize_;
        if (i + 1 < uniformCount) {
            const char* nextName = nullptr;
            int ignored = 0;
            glslopt_basic_type nextType = kGlslTypeFloat;
            glslopt_precision nextPrecision = kGlslPrecHigh;
            glslopt_shader_get_uniform_desc(shader, i + 1, &nextName, &nextType, &nextPrecision,
                                            &ignored, &ignored, &ignored, &nextLocation);
        }
        UniformInfo info;
        info.count = arraySize > 1 ? arraySize : 1;
        info.location = location;
        info.bufferOffset = uint32_t(location);
        info.type = uint32_t(basicType);
        info.isArray = true;
        info.size = uint32_t(nextLocation - location);
        info.isMatrix = matrixSize > 1;
        // A three-component float vector fills 16 bytes in a Metal buffer but 12 when packed, so
        // such uniforms are marked; a 3 x 3 matrix has vectorSize 3 too and is marked as well.
        info.needConvert = vectorSize == 3;
        uniformInfos_[name] = info;
        activeUniformInfos_[location] = info;
        if (maxLocation_ < location) maxLocation_ = location + 1;
    }

    const int textureCount = glslopt_shader_get_texture_count(shader);
    for (int i = 0; i < textureCount; ++i) {
        glslopt_shader_get_texture_desc(shader, i, &name, &basicType, &precision, &vectorSize,
                                        &matrixSize, &arraySize, &location);
        UniformInfo info;
        info.count = arraySize;
        info.location = location;
        info.isArray = arraySize > 0;
        info.bufferOffset = 0;
        // Textures join the table by name but not activeUniformInfos_: their location is a binding
        // index, which could equal the buffer offset of a plain uniform and replace its record.
        uniformInfos_[name] = info;
    }

    // Runs after both loops above, since u_texture and u_texture1 are found among the textures and
    // the other names among the buffer uniforms. kUniformNames needs an entry for each id below
    // UNIFORM_MAX.
    for (size_t id = 0; id < uniformLocations_.size(); ++id) {
        if (kUniformNames[id] == nullptr) continue;
        const auto found = uniformInfos_.find(kUniformNames[id]);
        if (found != uniformInfos_.end()) uniformLocations_[id] = found->second.location;
    }
    for (size_t id = 0; id < attributeLocations_.size(); ++id) {
        if (kAttributeNames[id] == nullptr) continue;
        const auto found = attributeInfo_.find(kAttributeNames[id]);
        if (found != attributeInfo_.end()) attributeLocations_[id] = found->second.location;
    }

    std::string error;
    mtl::Ptr<mtl::Library> library =
        device ? device->newLibraryWithSource(translated, nullptr, &error) : nullptr;
    if (library) {
        // The name has to match the entry point in the translated text; otherwise no function is
        // found and the text is logged.
        const char* entry = stage_ == ShaderStage::VERTEX ? "xlatMtlMain1" : "xlatMtlMain2";
        mtlFunction_ = library->newFunctionWithName(entry);
        if (!mtlFunction_) {
            log("metal shader is ---------------");
            log("%s", translated);
        }
    } else {
        log("Can not compile metal shader: %s", error.c_str());
        log("%s", translated);
    }

    glslopt_shader_delete(shader);
    glslopt_cleanup(context);
}

int ShaderModuleMTL::getUniformLocation(const std::string& name) const {
    const auto found = uniformInfos_.find(name);
    return found != uniformInfos_.end() ? found->second.location : -1;
}

// Array read instead of a string hash. An id at or past the end, such as UNIFORM_MAX itself, gives
// -1.
int ShaderModuleMTL::getUniformLocation(Uniform name) const {
    const size_t id = size_t(name);
    return id < uniformLocations_.size() ? uniformLocations_[id] : -1;
}

int ShaderModuleMTL::getAttributeLocation(const std::string& name) const {
    const auto found = attributeInfo_.find(name);
    return found != attributeInfo_.end() ? found->second.location : -1;
}

int ShaderModuleMTL::getAttributeLocation(Attribute name) const {
    const size_t id = size_t(name);
    return id < attributeLocations_.size() ? attributeLocations_[id] : -1;
}

// The location must be the exact start of a uniform: with one uniform at 0 of 64 bytes, asking for
// 16 gives the zeroed record. The returned reference survives later insertions, because
// unordered_map does not move its elements when it grows.
const UniformInfo& ShaderModuleMTL::getActiveUniformInfo(int location) {
    // Inserts a zeroed record for a location without a uniform.
    return activeUniformInfos_
        .try_emplace(location, UniformInfo{0, 0, 0, false, 0, 0, false, false})
        .first->second;
}

}  // namespace engine::backend
