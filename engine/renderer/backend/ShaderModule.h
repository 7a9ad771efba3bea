#pragma once

#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// One compiled shader stage. The backend's subclass translates, compiles and
// reflects the source.
class ShaderModule : public Ref {
public:
    ShaderStage getShaderStage() const { return stage_; }
    // The hash of the source text, set by the shader cache; 0 until then.
    size_t getHashValue() const { return hashValue_; }

protected:
    explicit ShaderModule(ShaderStage stage) : stage_(stage) {}

    friend class ShaderCache;

    ShaderStage stage_;
    size_t hashValue_ = 0;
};

}  // namespace engine::backend
