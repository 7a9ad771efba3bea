#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "system/metal/Types.h"

// The interface of a translated shader, read from the "//@" comment lines the
// translator puts in front of its GLSL:
//
//   //@xlat stage=vertex entry=xlatMtlMain1
//   //@input a_position loc=0 type=float vec=4
//   //@uniform u_MVPMatrix type=float vec=4 mat=4 count=1 offset=0 size=64
//   //@texture u_texture binding=0 kind=2d
//   //@total 64

namespace mtl::detail {

class DeviceCore;

enum class UniformBase { Float, Int, Bool };

// One uniform of the stage's uniform block. Element sizes follow the block
// layout: vec3 takes 16 bytes, mat3 48 (three 16-byte columns), bool 1 byte
// per component; arrays are packed at the element size.
struct UniformDecl {
    std::string name;
    UniformBase base = UniformBase::Float;
    int vectorSize = 1;
    int matrixSize = 1;  // columns; > 1 only for square float matrices
    int count = 1;
    uint32_t offset = 0;

    uint32_t elementSize() const;
    uint32_t end() const { return offset + elementSize() * uint32_t(count); }
};

struct TextureDecl {
    std::string name;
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
    std::vector<InputDecl> inputs;
    std::vector<UniformDecl> uniforms;
    std::vector<TextureDecl> textures;
    uint32_t total = 0;  // bytes the uniform block needs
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
