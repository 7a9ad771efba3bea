#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// What the shader reports about one uniform or texture. For a uniform,
// `location` and `bufferOffset` are its byte offset in the stage's uniform
// buffer; for a texture, `location` is its binding index.
struct UniformInfo {
    int32_t count = 0;
    int32_t location = -1;
    // The basic type: 0 float, 1 integer, 2 boolean.
    uint32_t type = 0;
    bool isArray = false;
    uint32_t size = 0;
    uint32_t bufferOffset = 0;
    bool isMatrix = false;
    // The caller's data must be re-laid for the buffer (three-component
    // vectors and 3 x 3 matrices).
    bool needConvert = false;
};

struct AttributeBindInfo {
    std::string attributeName;
    int32_t location = -1;
    int32_t size = 0;
    int32_t type = 0;
};

// A vertex and a fragment stage made from GLSL source texts, queried for
// where its uniforms and attributes live.
class Program : public Ref {
public:
    virtual UniformLocation getUniformLocation(const std::string& name) const = 0;
    virtual UniformLocation getUniformLocation(Uniform name) const = 0;
    virtual int getAttributeLocation(const std::string& name) const = 0;
    virtual int getAttributeLocation(Attribute name) const = 0;
    virtual int getMaxVertexLocation() const = 0;
    virtual int getMaxFragmentLocation() const = 0;
    virtual std::unordered_map<std::string, AttributeBindInfo> getActiveAttributes() const = 0;
    // Bytes of the stage's uniform buffer; 0 for any stage but VERTEX and
    // FRAGMENT.
    virtual size_t getUniformBufferSize(ShaderStage stage) const = 0;
    // The uniform at `location` of the stage (VERTEX, else FRAGMENT); a
    // zeroed record when there is none.
    virtual const UniformInfo& getActiveUniformInfo(ShaderStage stage, int location) = 0;
    virtual const std::unordered_map<std::string, UniformInfo>& getAllActiveUniformInfo(
        ShaderStage stage) const = 0;

    // The source texts, unchanged.
    const std::string& getVertexShaderSource() const { return vertexShader_; }
    const std::string& getFragmentShaderSource() const { return fragmentShader_; }

    // The built-in program id, or CUSTOM for programs made elsewhere; the
    // material id of batched draws includes it.
    void setProgramType(ProgramType type) { programType_ = type; }
    ProgramType getProgramType() const { return programType_; }

protected:
    Program(const std::string& vertexShader, const std::string& fragmentShader)
        : vertexShader_(vertexShader), fragmentShader_(fragmentShader) {}

    std::string vertexShader_;
    std::string fragmentShader_;
    ProgramType programType_ = ProgramType::CUSTOM;
};

}  // namespace engine::backend
