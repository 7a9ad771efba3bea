#pragma once

#include <string>
#include <unordered_map>

#include "engine/renderer/backend/Program.h"

namespace engine::backend {

class ShaderModuleMTL;

// A program on Metal: the vertex and fragment modules of its two source
// texts, shared through the shader cache. Fragment texts get "#define METAL"
// in front.
class ProgramMTL : public Program {
public:
    ProgramMTL(const std::string& vertexShader, const std::string& fragmentShader);
    ~ProgramMTL() override;

    UniformLocation getUniformLocation(const std::string& name) const override;
    UniformLocation getUniformLocation(Uniform name) const override;
    int getAttributeLocation(const std::string& name) const override;
    int getAttributeLocation(Attribute name) const override;
    int getMaxVertexLocation() const override;
    int getMaxFragmentLocation() const override;
    std::unordered_map<std::string, AttributeBindInfo> getActiveAttributes() const override;
    size_t getUniformBufferSize(ShaderStage stage) const override;
    const UniformInfo& getActiveUniformInfo(ShaderStage stage, int location) override;
    const std::unordered_map<std::string, UniformInfo>& getAllActiveUniformInfo(
        ShaderStage stage) const override;

    // The two modules; null only when there is no device.
    ShaderModuleMTL* getVertexShader() const { return vertexShaderModule_; }
    ShaderModuleMTL* getFragmentShader() const { return fragmentShaderModule_; }

private:
    static UniformLocation locationOf(int vertexLocation, int fragmentLocation);

    ShaderModuleMTL* vertexShaderModule_ = nullptr;
    ShaderModuleMTL* fragmentShaderModule_ = nullptr;
};

}  // namespace engine::backend
