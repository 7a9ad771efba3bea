#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ShaderModule.h"
#include "system/metal/Object.h"

namespace mtl {
class Device;
class Function;
}  // namespace mtl

namespace engine::backend {

// One shader stage translated from GLSL, compiled by the Metal device and
// reflected: where each uniform lies in the stage's uniform buffer, where
// each texture binds and which input location each attribute has. The tables
// are filled whenever translation succeeds, even when compilation fails.
class ShaderModuleMTL : public ShaderModule {
public:
    ShaderModuleMTL(mtl::Device* device, ShaderStage stage, const std::string& source);
    ~ShaderModuleMTL() override;

    // Where GLSL translations are kept between runs: the user's cache folder
    // ($XDG_CACHE_HOME/velmora), not the data folder.
    static std::string translationCacheDirectory();

    // Null when translation or compilation failed.
    const mtl::Ptr<mtl::Function>& getMTLFunction() const { return mtlFunction_; }

    // -1 when the stage has no such uniform or texture.
    int getUniformLocation(const std::string& name) const;
    int getUniformLocation(Uniform name) const;
    // -1 when the stage has no such attribute.
    int getAttributeLocation(const std::string& name) const;
    int getAttributeLocation(Attribute name) const;

    int getMaxLocation() const { return maxLocation_; }
    int getUniformBufferSize() const { return uniformBufferSize_; }
    const std::unordered_map<std::string, UniformInfo>& getAllActiveUniformInfo() const {
        return uniformInfos_;
    }
    // The uniform at `location`; a zeroed record (added to the table) when
    // there is none.
    const UniformInfo& getActiveUniformInfo(int location);
    const std::unordered_map<std::string, AttributeBindInfo>& getAttributeInfo() const {
        return attributeInfo_;
    }

private:
    void compile(mtl::Device* device, const std::string& source);

    mtl::Ptr<mtl::Function> mtlFunction_;
    std::unordered_map<std::string, UniformInfo> uniformInfos_;
    std::unordered_map<int, UniformInfo> activeUniformInfos_;
    std::unordered_map<std::string, AttributeBindInfo> attributeInfo_;
    int maxLocation_ = -1;
    std::array<int, size_t(Uniform::UNIFORM_MAX)> uniformLocations_;
    std::array<int, size_t(Attribute::ATTRIBUTE_MAX)> attributeLocations_;
    int uniformBufferSize_ = 0;
};

}  // namespace engine::backend
