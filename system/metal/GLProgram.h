#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "system/metal/Commands.h"
#include "system/metal/ShaderInterface.h"

namespace mtl::detail {

class DeviceCore;

// A linked program and, per stage, the table that turns the stage's uniform
// bytes into glUniform calls.
struct GLProgram {
    struct Slot {
        GLint location;
        UniformDecl decl;
    };
    struct StageTable {
        bool present = false;
        std::vector<Slot> uniforms;
        std::vector<TextureDecl> textures;
        std::vector<InputDecl> inputs;
        uint32_t total = 0;
    };

    DeviceCore* core = nullptr;
    GLuint program = 0;
    StageTable stages[2];

    GLProgram() = default;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;
    ~GLProgram();

    // GL thread, program in use. Skips the calls when both stages' bytes equal
    // the last upload (a uniform used by both stages is one GL uniform).
    void uploadUniforms(const Bytes& vertex, const Bytes& fragment);

private:
    void uploadStage(const StageTable& table, const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> last_[2];
    bool uploaded_ = false;
};

// GL thread. Links the two compiled stages (fragment may be null); null with
// `error` set on failure.
std::shared_ptr<GLProgram> linkProgram(DeviceCore& core, const CompiledShader& vertex,
                                       const CompiledShader* fragment, std::string& error);

}  // namespace mtl::detail
