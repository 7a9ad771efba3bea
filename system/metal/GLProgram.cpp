/*
 * Links compiled shader stages into a GL program and gathers the per-stage tables that draws are
 * checked against. Block bindings and sampler units are fixed once at link time. The result is
 * shared, and its destructor passes the GL name back to the core.
 */
#include "system/metal/GLProgram.h"

#include <algorithm>
#include <cstring>

#include "system/metal/Commands.h"
#include "system/metal/DeviceCore.h"

namespace mtl::detail {

// Makes no GL call itself but queues the name on the core, which is held by raw pointer and must
// therefore outlive the program.
GLProgram::~GLProgram() {
    if (core && program) core->deleteLater(GLObjectKind::Program, program);
}

std::shared_ptr<GLProgram> linkProgram(DeviceCore& core, const CompiledShader& vertex,
                                       const CompiledShader* fragment, std::string& error) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex.shader);
    if (fragment) glAttachShader(program, fragment->shader);
    glLinkProgram(program);
    glDetachShader(program, vertex.shader);
    if (fragment) glDetachShader(program, fragment->shader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminator and is 0 without a log, so at least one byte
        // is kept and the terminator is trimmed afterwards: a length of 4 leaves 3 characters.
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        error = "program link failed: " + log;
        glDeleteProgram(program);
        return nullptr;
    }

    auto result = std::make_shared<GLProgram>();
    result->core = &core;
    result->program = program;
    // glUniform1iv writes to the current program, so this one is made current for the loop and the
    // caller's is put back at the end.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program);
    const CompiledShader* shaders[2] = {&vertex, fragment};
    for (int stage = 0; stage < 2; ++stage) {
        if (!shaders[stage]) continue;
        const ShaderInterface& interface = shaders[stage]->interface;
        GLProgram::StageTable& table = result->stages[stage];
        table.present = true;
        table.total = interface.total;
        table.textures = interface.textures;
        if (interface.block) {
            BlockDecl block = *interface.block;
            const GLuint index = glGetUniformBlockIndex(program, block.name.c_str());
            if (index != GL_INVALID_INDEX) {
                glUniformBlockBinding(program, index, block.binding);
                GLint dataSize = 0;
                glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &dataSize);
                // GL may pad the block beyond its declared size: 20 declared and 32 reported gives
                // 32.
                block.size = std::max(block.size, uint32_t(dataSize));
                table.block = block;
            }
        }
        // Each sampler reads the texture unit of its binding.
        for (const TextureDecl& t : interface.textures) {
            const GLint location = glGetUniformLocation(program, t.glName.c_str());
            // The linker drops unused samplers, which then have no location to set.
            if (location < 0) continue;
            std::vector<GLint> units;
            for (int i = 0; i < t.count; ++i) {
                // An array takes consecutive units: binding 2 with count 3 gives base + 2, + 3 and
                // + 4.
                units.push_back(kTextureUnitBase[stage] + t.binding + i);
            }
            glUniform1iv(location, t.count, units.data());
        }
    }
    glUseProgram(GLuint(previous));
    return result;
}

}  // namespace mtl::detail
