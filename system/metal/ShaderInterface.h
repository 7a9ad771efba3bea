#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/metal/Types.h"

// The interface of a translated shader, read from the "//@" comment lines the
// translator puts in front of its GLSL:
//
//   //@xlat stage=fragment entry=xlatMtlMain2
//   //@block xlat_FragmentUniforms binding=1 size=48
//   //@input v_color loc=0 type=float vec=4 mat=1 count=1
//   //@uniform u_color type=float vec=4 mat=1 count=1 offset=0 size=16
//   //@texture u_texture binding=0 type=2d vec=1 mat=1 count=1 glname=xlf_u_texture
//   //@total 48
//
// The stage's uniform bytes (buffer index 1) are the contents of the std140
// block named by //@block, bound at its uniform-buffer binding. //@uniform
// lines only describe them and are not needed here.

namespace mtl::detail {

class DeviceCore;

struct BlockDecl {
    std::string name;
    GLuint binding = 0;
    uint32_t size = 0;  // the block's data size; may exceed the total by padding
};

struct TextureDecl {
    std::string name;
    std::string glName;  // the sampler uniform in the GLSL text
    int binding = 0;
    int count = 1;
    bool cube = false;
};

struct InputDecl {
    std::string name;
    int location = 0;
};

struct ShaderInterface {
    FunctionType stage = FunctionType::Vertex;
    std::string entry;
    std::optional<BlockDecl> block;
    std::vector<InputDecl> inputs;  // vertex stage: attribute locations
    std::vector<TextureDecl> textures;
    uint32_t total = 0;  // uniform bytes a draw must provide
};

// False with `error` set when the header is missing or malformed.
bool parseShaderInterface(const std::string& source, ShaderInterface& out, std::string& error);

// A compiled GL shader object with its interface; shared by a library and its
// function. The GL object is deleted on the GL thread once the last owner goes.
struct CompiledShader {
    DeviceCore* core = nullptr;
    GLuint shader = 0;
    uint64_t id = 0;  // unique per compilation, keys the program cache
    ShaderInterface interface;

    CompiledShader() = default;
    CompiledShader(const CompiledShader&) = delete;
    CompiledShader& operator=(const CompiledShader&) = delete;
    ~CompiledShader();
};

}  // namespace mtl::detail
