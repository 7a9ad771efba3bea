/*
 * Pairs a vertex and a fragment module and answers questions about their uniforms and attributes.
 * The constructor gets both modules from the shader cache and holds a reference to each until the
 * destructor. Uniform lookups ask both modules and merge the two answers in locationOf, while
 * attribute lookups ask the vertex module alone. A null module yields a neutral answer such as -1,
 * 0 or an empty map.
 */
#include "engine/renderer/backend/metal/ProgramMTL.h"

#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

namespace engine::backend {

namespace {

// Returned by reference, so it has to outlive the call that hands it out.
const std::unordered_map<std::string, UniformInfo> kNoUniforms;
UniformInfo zeroedInfo() {
    return UniformInfo{0, 0, 0, false, 0, 0, false, false};
}

}  // namespace

ProgramMTL::ProgramMTL(const std::string& vertexShader, const std::string& fragmentShader)
    : Program(vertexShader, fragmentShader) {
    vertexShaderModule_ =
        static_cast<ShaderModuleMTL*>(ShaderCache::newVertexShaderModule(vertexShader));
    // The define is added before the cache is asked, so the cache receives the prefixed text and
    // not the caller's.
    fragmentShaderModule_ = static_cast<ShaderModuleMTL*>(
        ShaderCache::newFragmentShaderModule("#define METAL\n" + fragmentShader));
    // These are the program's own references; the destructor gives back the same two.
    safeRetain(vertexShaderModule_);
    safeRetain(fragmentShaderModule_);
}

ProgramMTL::~ProgramMTL() {
    safeRelease(vertexShaderModule_);
    safeRelease(fragmentShaderModule_);
}

UniformLocation ProgramMTL::locationOf(int vertexLocation, int fragmentLocation) {
    UniformLocation uniform;
    uniform.location[0] = vertexLocation;
    uniform.location[1] = fragmentLocation;
    // Locations 2 and -1 give VERTEX, -1 and 0 give FRAGMENT, 2 and 0 give VERTEX_AND_FRAGMENT. A
    // name found in neither module also takes this first branch, so the stage alone does not show
    // that a uniform exists; the locations do.
    if (vertexLocation == -1) {
        uniform.shaderStage = ShaderStage::FRAGMENT;
    } else if (fragmentLocation == -1) {
        uniform.shaderStage = ShaderStage::VERTEX;
    } else {
        uniform.shaderStage = ShaderStage::VERTEX_AND_FRAGMENT;
    }
    return uniform;
}

UniformLocation ProgramMTL::getUniformLocation(const std::string& name) const {
    return locationOf(vertexShaderModule_ ? vertexShaderModule_->getUniformLocation(name) : -1,
                      fragmentShaderModule_ ? fragmentShaderModule_->getUniformLocation(name) : -1);
}

UniformLocation ProgramMTL::getUniformLocation(Uniform name) const {
    return locationOf(vertexShaderModule_ ? vertexShaderModule_->getUniformLocation(name) : -1,
                      fragmentShaderModule_ ? fragmentShaderModule_->getUniformLocation(name) : -1);
}

int ProgramMTL::getAttributeLocation(const std::string& name) const {
    return vertexShaderModule_ ? vertexShaderModule_->getAttributeLocation(name) : -1;
}

int ProgramMTL::getAttributeLocation(Attribute name) const {
    return vertexShaderModule_ ? vertexShaderModule_->getAttributeLocation(name) : -1;
}

int ProgramMTL::getMaxVertexLocation() const {
    return vertexShaderModule_ ? vertexShaderModule_->getMaxLocation() : -1;
}

int ProgramMTL::getMaxFragmentLocation() const {
    return fragmentShaderModule_ ? fragmentShaderModule_->getMaxLocation() : -1;
}

std::unordered_map<std::string, AttributeBindInfo> ProgramMTL::getActiveAttributes() const {
    if (vertexShaderModule_ == nullptr) return {};
    return vertexShaderModule_->getAttributeInfo();
}

size_t ProgramMTL::getUniformBufferSize(ShaderStage stage) const {
    // Sizes are kept per single stage: VERTEX_AND_FRAGMENT matches neither test and gives 0.
    const ShaderModuleMTL* module = nullptr;
    if (stage == ShaderStage::VERTEX) module = vertexShaderModule_;
    if (stage == ShaderStage::FRAGMENT) module = fragmentShaderModule_;
    return module ? size_t(module->getUniformBufferSize()) : 0;
}

const UniformInfo& ProgramMTL::getActiveUniformInfo(ShaderStage stage, int location) {
    // Every stage other than VERTEX reads the fragment module.
    ShaderModuleMTL* module =
        stage == ShaderStage::VERTEX ? vertexShaderModule_ : fragmentShaderModule_;
    if (module == nullptr) {
        // The result is a reference, so the zeroed record needs storage that survives the return.
        // One record per thread keeps the assignment below from racing with other threads.
        static thread_local UniformInfo none;
        none = zeroedInfo();
        return none;
    }
    return module->getActiveUniformInfo(location);
}

const std::unordered_map<std::string, UniformInfo>& ProgramMTL::getAllActiveUniformInfo(
    ShaderStage stage) const {
    const ShaderModuleMTL* module =
        stage == ShaderStage::VERTEX ? vertexShaderModule_ : fragmentShaderModule_;
    return module ? module->getAllActiveUniformInfo() : kNoUniforms;
}

}  // namespace engine::backend
