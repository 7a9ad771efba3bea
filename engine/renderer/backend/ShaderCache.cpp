/*
 * Hands out shader modules from one process-wide table keyed by source hash. Both public getters
 * go through one lookup, which asks the device for a module only on a miss; the table then holds
 * the reference that teardown releases.
 */
#include "engine/renderer/backend/ShaderCache.h"

#include <cstddef>
#include <functional>
#include <unordered_map>

#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/ShaderModule.h"

namespace engine::backend {

namespace {

// Never destroyed: the modules live to the end of the run.
std::unordered_map<size_t, ShaderModule*>& cachedModules() {
    static auto* modules = new std::unordered_map<size_t, ShaderModule*>();
    return *modules;
}

}  // namespace

ShaderModule* ShaderCache::moduleFor(ShaderStage stage, const std::string& source) {
    const size_t key = std::hash<std::string>()(source);
    auto& modules = cachedModules();
    const auto found = modules.find(key);
    if (found != modules.end()) return found->second;

    // Neither failure below is stored, so a later request for the same source tries again.
    Device* device = Device::getInstance();
    if (device == nullptr) return nullptr;
    ShaderModule* module = device->newShaderModule(stage, source);
    if (module == nullptr) return nullptr;
    module->hashValue_ = key;
    modules.emplace(key, module);
    return module;
}

ShaderModule* ShaderCache::newVertexShaderModule(const std::string& source) {
    return moduleFor(ShaderStage::VERTEX, source);
}

ShaderModule* ShaderCache::newFragmentShaderModule(const std::string& source) {
    return moduleFor(ShaderStage::FRAGMENT, source);
}

void ShaderCache::destroyInstance() {
    // The table is emptied before the releases, so it never holds a pointer to a released module.
    // A moved-from map has unspecified contents, hence the clear().
    auto modules = std::move(cachedModules());
    cachedModules().clear();
    for (auto& entry : modules) entry.second->release();
}

}  // namespace engine::backend
