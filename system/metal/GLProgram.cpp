#include "system/metal/GLProgram.h"

#include <cstring>

#include "system/metal/DeviceCore.h"

namespace mtl::detail {

GLProgram::~GLProgram() {
    if (core && program) core->deleteLater(GLObjectKind::Program, program);
}

namespace {

float floatAt(const uint8_t* p) {
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

int32_t intAt(const uint8_t* p) {
    int32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

void GLProgram::uploadStage(const StageTable& table, const std::vector<uint8_t>& bytes) {
    std::vector<float> floats;
    std::vector<GLint> ints;
    for (const Slot& slot : table.uniforms) {
        const UniformDecl& u = slot.decl;
        // A uniform GL optimised away, or bytes too short to hold it.
        if (slot.location < 0 || u.end() > bytes.size()) continue;
        const uint8_t* p = bytes.data() + u.offset;
        const uint32_t stride = u.elementSize();
        const GLsizei count = u.count;
        if (u.matrixSize > 1) {
            if (u.matrixSize == 3) {
                // Three 16-byte columns become nine floats.
                floats.clear();
                for (int e = 0; e < count; ++e) {
                    for (int c = 0; c < 3; ++c) {
                        for (int r = 0; r < 3; ++r) {
                            floats.push_back(floatAt(p + e * stride + c * 16 + r * 4));
                        }
                    }
                }
                glUniformMatrix3fv(slot.location, count, GL_FALSE, floats.data());
            } else if (u.matrixSize == 2) {
                glUniformMatrix2fv(slot.location, count, GL_FALSE,
                                   reinterpret_cast<const float*>(p));
            } else {
                glUniformMatrix4fv(slot.location, count, GL_FALSE,
                                   reinterpret_cast<const float*>(p));
            }
            continue;
        }
        const int n = u.vectorSize;
        if (u.base == UniformBase::Float) {
            if (n == 3) {
                floats.clear();
                for (int e = 0; e < count; ++e) {
                    for (int c = 0; c < 3; ++c) floats.push_back(floatAt(p + e * stride + c * 4));
                }
                glUniform3fv(slot.location, count, floats.data());
                continue;
            }
            const float* data = reinterpret_cast<const float*>(p);
            if (n == 1) glUniform1fv(slot.location, count, data);
            if (n == 2) glUniform2fv(slot.location, count, data);
            if (n == 4) glUniform4fv(slot.location, count, data);
            continue;
        }
        ints.clear();
        for (int e = 0; e < count; ++e) {
            for (int c = 0; c < n; ++c) {
                if (u.base == UniformBase::Bool) {
                    ints.push_back(p[e * stride + c] != 0 ? 1 : 0);
                } else {
                    ints.push_back(intAt(p + e * stride + c * 4));
                }
            }
        }
        if (n == 1) glUniform1iv(slot.location, count, ints.data());
        if (n == 2) glUniform2iv(slot.location, count, ints.data());
        if (n == 3) glUniform3iv(slot.location, count, ints.data());
        if (n == 4) glUniform4iv(slot.location, count, ints.data());
    }
}

void GLProgram::uploadUniforms(const Bytes& vertex, const Bytes& fragment) {
    static const std::vector<uint8_t> kNone;
    const std::vector<uint8_t>& v = vertex ? *vertex : kNone;
    const std::vector<uint8_t>& f = fragment ? *fragment : kNone;
    if (uploaded_ && v == last_[kVertexStage] && f == last_[kFragmentStage]) return;
    uploadStage(stages[kVertexStage], v);
    uploadStage(stages[kFragmentStage], f);
    last_[kVertexStage] = v;
    last_[kFragmentStage] = f;
    uploaded_ = true;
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
        table.inputs = interface.inputs;
        for (const UniformDecl& u : interface.uniforms) {
            table.uniforms.push_back({glGetUniformLocation(program, u.name.c_str()), u});
        }
        // Each sampler reads the texture unit of its binding.
        for (const TextureDecl& t : interface.textures) {
            GLint location = glGetUniformLocation(program, t.name.c_str());
            if (location < 0) continue;
            std::vector<GLint> units;
            for (int i = 0; i < t.count; ++i)
                units.push_back(kTextureUnitBase[stage] + t.binding + i);
            glUniform1iv(location, t.count, units.data());
        }
    }
    glUseProgram(GLuint(previous));
    return result;
}

}  // namespace mtl::detail
