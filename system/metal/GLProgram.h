#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/metal/ShaderInterface.h"

namespace mtl::detail {

class DeviceCore;

// A linked program and what each stage needs at a draw: its uniform block
// (binding and size) and its textures.
struct GLProgram {
    struct StageTable {
        bool present = false;
        std::optional<BlockDecl> block;  // size is at least GL's block data size
        std::vector<TextureDecl> textures;
        uint32_t total = 0;
    };

    DeviceCore* core = nullptr;
    GLuint program = 0;
    StageTable stages[2];

    GLProgram() = default;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;
    ~GLProgram();
};

// GL thread. Links the two compiled stages (fragment may be null), binds each
// stage's uniform block to its binding and each sampler to its texture unit;
// null with `error` set on failure.
std::shared_ptr<GLProgram> linkProgram(DeviceCore& core, const CompiledShader& vertex,
                                       const CompiledShader* fragment, std::string& error);

}  // namespace mtl::detail
