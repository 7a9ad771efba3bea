#include "engine/renderer/backend/ProgramState.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/Texture.h"

namespace engine::backend {

TextureInfo::TextureInfo(const TextureInfo& other) : slot(other.slot), textures(other.textures) {
    retainTextures();
}

TextureInfo& TextureInfo::operator=(const TextureInfo& other) {
    if (this != &other) {
        // Retain first: the two records may share textures.
        for (TextureBackend* texture : other.textures) safeRetain(texture);
        releaseTextures();
        slot = other.slot;
        textures = other.textures;
    }
    return *this;
}

TextureInfo::~TextureInfo() {
    releaseTextures();
}

void TextureInfo::set(uint32_t newSlot, TextureBackend* texture) {
    // Retain before releasing, so that binding the texture already held here
    // never lets it go.
    safeRetain(texture);
    releaseTextures();
    slot.assign(1, newSlot);
    textures.assign(1, texture);
}

void TextureInfo::retainTextures() {
    for (TextureBackend* texture : textures) safeRetain(texture);
}

void TextureInfo::releaseTextures() {
    for (TextureBackend* texture : textures) safeRelease(texture);
    textures.clear();
}

ProgramState::ProgramState(Program* program)
    : program_(program), vertexLayout_(std::make_shared<VertexLayout>()) {
    safeRetain(program_);
    if (program_) {
        vertexUniformBuffer_.assign(program_->getUniformBufferSize(ShaderStage::VERTEX), 0);
        fragmentUniformBuffer_.assign(program_->getUniformBufferSize(ShaderStage::FRAGMENT), 0);
    }
}

ProgramState::~ProgramState() {
    safeRelease(program_);
}

ProgramState* ProgramState::clone() const {
    auto* copy = new ProgramState();
    copy->program_ = program_;
    safeRetain(copy->program_);
    copy->vertexUniformBuffer_ = vertexUniformBuffer_;
    copy->fragmentUniformBuffer_ = fragmentUniformBuffer_;
    copy->vertexTextureInfos_ = vertexTextureInfos_;
    copy->fragmentTextureInfos_ = fragmentTextureInfos_;
    copy->vertexLayout_ = vertexLayout_;
    return copy;
}

UniformLocation ProgramState::getUniformLocation(const std::string& name) const {
    return program_ ? program_->getUniformLocation(name) : UniformLocation{};
}

UniformLocation ProgramState::getUniformLocation(Uniform name) const {
    return program_ ? program_->getUniformLocation(name) : UniformLocation{};
}

void ProgramState::setUniform(const UniformLocation& uniformLocation, const void* data,
                              size_t size) {
    switch (uniformLocation.shaderStage) {
        case ShaderStage::VERTEX:
            writeUniform(ShaderStage::VERTEX, uniformLocation.location[0], data, size);
            break;
        case ShaderStage::FRAGMENT:
            writeUniform(ShaderStage::FRAGMENT, uniformLocation.location[1], data, size);
            break;
        case ShaderStage::VERTEX_AND_FRAGMENT:
            writeUniform(ShaderStage::VERTEX, uniformLocation.location[0], data, size);
            writeUniform(ShaderStage::FRAGMENT, uniformLocation.location[1], data, size);
            break;
    }
}

void ProgramState::writeUniform(ShaderStage stage, int location, const void* data, size_t size) {
    if (location < 0 || program_ == nullptr || data == nullptr) return;
    std::vector<char>& buffer =
        stage == ShaderStage::VERTEX ? vertexUniformBuffer_ : fragmentUniformBuffer_;
    if (size_t(location) >= buffer.size()) {
        log("ProgramState: uniform at byte %d is outside the %zu-byte %s buffer; not written",
            location, buffer.size(), stage == ShaderStage::VERTEX ? "vertex" : "fragment");
        return;
    }
    const size_t room = buffer.size() - size_t(location);
    char* destination = buffer.data() + location;

    const UniformInfo& info = program_->getActiveUniformInfo(stage, location);
    if (!info.needConvert) {
        if (size > room) {
            log("ProgramState: %zu uniform bytes at byte %d pass the end of the %zu-byte buffer; "
                "only %zu written",
                size, location, buffer.size(), room);
        }
        std::memcpy(destination, data, std::min(size, room));
        return;
    }
    std::vector<uint8_t> block(info.size, 0);
    convertUniformData(info, data, size, block.data(), block.size());
    std::memcpy(destination, block.data(), std::min(block.size(), room));
}

void ProgramState::convertUniformData(const UniformInfo& info, const void* src, size_t srcSize,
                                      uint8_t* dst, size_t dstSize) {
    const auto* source = static_cast<const uint8_t*>(src);
    // Source and destination bytes of one element, by kind.
    size_t srcStride = 0;
    size_t dstStride = 0;
    size_t rows = 1;
    size_t componentSize = 4;
    switch (info.type) {
        case 0:  // float: a vec3, or a mat3 of three columns
            rows = info.isMatrix ? 3 : 1;
            break;
        case 1:  // int: an ivec3
            break;
        case 2:  // bool: a bvec3 of one byte per component
            componentSize = 1;
            break;
        default:
            return;
    }
    srcStride = 3 * componentSize * rows;
    dstStride = 4 * componentSize * rows;

    const size_t count = info.count > 0 ? size_t(info.count) : 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t from = srcStride * i;
        const size_t to = dstStride * i;
        // Whole elements only: a partial one would read past the caller's
        // data or write past the block.
        if (from + srcStride > srcSize || to + dstStride > dstSize) break;
        for (size_t row = 0; row < rows; ++row) {
            std::memcpy(dst + to + row * 4 * componentSize, source + from + row * 3 * componentSize,
                        3 * componentSize);
        }
    }
}

void ProgramState::setTexture(const UniformLocation& uniformLocation, uint32_t slot,
                              TextureBackend* texture) {
    const auto bind = [&](TextureInfoMap& infos, int location) {
        if (location >= 0) infos[location].set(slot, texture);
    };
    switch (uniformLocation.shaderStage) {
        case ShaderStage::VERTEX:
            bind(vertexTextureInfos_, uniformLocation.location[0]);
            break;
        case ShaderStage::FRAGMENT:
            bind(fragmentTextureInfos_, uniformLocation.location[1]);
            break;
        case ShaderStage::VERTEX_AND_FRAGMENT:
            bind(vertexTextureInfos_, uniformLocation.location[0]);
            bind(fragmentTextureInfos_, uniformLocation.location[1]);
            break;
    }
}

void ProgramState::getVertexUniformBuffer(char** buffer, size_t& size) const {
    size = vertexUniformBuffer_.size();
    *buffer = size ? const_cast<char*>(vertexUniformBuffer_.data()) : nullptr;
}

void ProgramState::getFragmentUniformBuffer(char** buffer, size_t& size) const {
    size = fragmentUniformBuffer_.size();
    *buffer = size ? const_cast<char*>(fragmentUniformBuffer_.data()) : nullptr;
}

}  // namespace engine::backend
