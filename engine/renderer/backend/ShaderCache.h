#pragma once

#include <string>

#include "engine/renderer/backend/Types.h"

namespace engine::backend {

class ShaderModule;

// Every shader module made in the run, by the hash of its source text, so
// that each distinct source is translated and compiled once. The key is the
// text alone: the same text asked for as a vertex and as a fragment source
// gives one module.
class ShaderCache {
public:
    // The module for the source, made by the device on the first request.
    // The cache keeps the reference; callers that hold the module retain it.
    // Null when there is no device.
    static ShaderModule* newVertexShaderModule(const std::string& source);
    static ShaderModule* newFragmentShaderModule(const std::string& source);

    // Releases every module and empties the cache.
    static void destroyInstance();

private:
    static ShaderModule* moduleFor(ShaderStage stage, const std::string& source);
};

}  // namespace engine::backend
