#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine::backend {

class Program;
struct UniformInfo;
class TextureBackend;

// The textures bound at one location: their slots and the textures, each
// texture holding one reference for the record.
struct TextureInfo {
    TextureInfo() = default;
    TextureInfo(const TextureInfo& other);
    TextureInfo& operator=(const TextureInfo& other);
    ~TextureInfo();

    // Drops every texture and keeps only `texture` (retained) in `slot`.
    void set(uint32_t slot, TextureBackend* texture);

    std::vector<uint32_t> slot;
    std::vector<TextureBackend*> textures;

private:
    void retainTextures();
    void releaseTextures();
};

// Everything a draw needs besides its geometry: the program, the bytes of the
// vertex-stage and fragment-stage uniform buffers, the textures bound per
// stage and the vertex layout. Uniforms are placed by byte offset; the buffers
// are uploaded as they are when the draw is issued.
class ProgramState : public Ref {
public:
    using UniformCallback = std::function<void(ProgramState*, const UniformLocation&)>;
    using TextureInfoMap = std::unordered_map<int, TextureInfo>;

    // Retains the program and sizes both uniform buffers from it, zero-filled.
    explicit ProgramState(Program* program);
    ~ProgramState() override;

    // A new state (one reference, the caller's) with the same program, copies
    // of the uniform buffers and texture bindings, and the same vertex layout
    // object. Callback uniforms are not copied.
    ProgramState* clone() const;

    Program* getProgram() const { return program_; }
    UniformLocation getUniformLocation(const std::string& name) const;
    UniformLocation getUniformLocation(Uniform name) const;

    // Writes `size` bytes for the uniform into each stage buffer that has it.
    // Three-component vectors and 3 x 3 matrices are re-laid with a padding
    // component per vector or column. A write never passes the end of a
    // stage buffer.
    void setUniform(const UniformLocation& uniformLocation, const void* data, size_t size);
    // Binds `texture` (retained) at the location of each stage that has it,
    // dropping whatever was bound there.
    void setTexture(const UniformLocation& uniformLocation, uint32_t slot, TextureBackend* texture);

    // The stage buffer and its size; null when the stage has no uniforms.
    void getVertexUniformBuffer(char** buffer, size_t& size) const;
    void getFragmentUniformBuffer(char** buffer, size_t& size) const;

    const TextureInfoMap& getVertexTextureInfos() const { return vertexTextureInfos_; }
    const TextureInfoMap& getFragmentTextureInfos() const { return fragmentTextureInfos_; }
    std::unordered_map<UniformLocation, UniformCallback, UniformLocation>& getCallbackUniforms() {
        return callbackUniforms_;
    }

    // Shared with clones.
    const std::shared_ptr<VertexLayout>& getVertexLayout() const { return vertexLayout_; }

private:
    ProgramState() = default;

    void writeUniform(ShaderStage stage, int location, const void* data, size_t size);
    // Re-lays `count` elements of client data into `dst` (`dstSize` bytes).
    static void convertUniformData(const UniformInfo& info, const void* src, size_t srcSize,
                                   uint8_t* dst, size_t dstSize);

    Program* program_ = nullptr;
    std::unordered_map<UniformLocation, UniformCallback, UniformLocation> callbackUniforms_;
    std::vector<char> vertexUniformBuffer_;
    std::vector<char> fragmentUniformBuffer_;
    TextureInfoMap vertexTextureInfos_;
    TextureInfoMap fragmentTextureInfos_;
    std::shared_ptr<VertexLayout> vertexLayout_;
};

}  // namespace engine::backend
