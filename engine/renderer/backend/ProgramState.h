#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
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
//
// The uniform bytes and texture bindings are a value that new states with
// equal values share (thousands of sprites of one sheet hold one copy): a
// write that changes nothing is dropped, and a write to a shared value copies
// it first, so every state still behaves as if it owned its own.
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

    // Whether the two states hold one copy of their uniforms and textures.
    bool sharesUniformsWith(const ProgramState& other) const {
        return contents_ == other.contents_;
    }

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

    const TextureInfoMap& getVertexTextureInfos() const { return contents_->vertexTextures; }
    const TextureInfoMap& getFragmentTextureInfos() const { return contents_->fragmentTextures; }
    std::unordered_map<UniformLocation, UniformCallback, UniformLocation>& getCallbackUniforms() {
        if (!callbackUniforms_) callbackUniforms_ = std::make_unique<CallbackUniforms>();
        return *callbackUniforms_;
    }
    // Whether any callback uniform is set, without making the table.
    bool hasCallbackUniforms() const { return callbackUniforms_ && !callbackUniforms_->empty(); }

    // Shared with clones.
    const std::shared_ptr<VertexLayout>& getVertexLayout() const { return vertexLayout_; }
    // Uses `layout` from now on; clones made earlier keep the one they share.
    void setVertexLayout(std::shared_ptr<VertexLayout> layout) {
        vertexLayout_ = std::move(layout);
    }

    // The value states share: uniform bytes and texture bindings of both stages.
    struct Contents {
        std::vector<char> vertexUniforms;
        std::vector<char> fragmentUniforms;
        TextureInfoMap vertexTextures;
        TextureInfoMap fragmentTextures;
        // Published for other states to adopt: written only through a copy.
        bool published = false;

        bool operator==(const Contents& other) const;
        uint64_t hash() const;
    };

    // Grows with every change to this state's uniforms or textures: a value
    // written at one version is still in place while the version holds.
    uint32_t getContentsVersion() const { return contentsVersion_; }
    // The first byte of what a node's draw reads every frame (the program and
    // the contents version), for a prefetch: they lie within 16 bytes of it.
    const void* drawnFields() const { return &program_; }

private:
    ProgramState() = default;

    void writeUniform(ShaderStage stage, int location, const void* data, size_t size);
    const UniformInfo& uniformInfo(ShaderStage stage, int location) const;
    // The contents, made this state's own before a write.
    Contents& ownContents();
    // After a write: adopts an equal published value, or publishes this one,
    // while the state is young (its first settings are the ones many states
    // have in common); older states keep writing their own copy in place.
    void shareContents();
    // Re-lays `count` elements of client data into `dst` (`dstSize` bytes).
    static void convertUniformData(const UniformInfo& info, const void* src, size_t srcSize,
                                   uint8_t* dst, size_t dstSize);

    using CallbackUniforms = std::unordered_map<UniformLocation, UniformCallback, UniformLocation>;

    // The program and the contents version are what a drawing node reads of
    // its state every frame: side by side, they share one cache line at any
    // start that operator new gives (drawnFields).
    Program* program_ = nullptr;
    uint32_t contentsVersion_ = 0;
    uint8_t changingWrites_ = 0;
    // Made at the first call of getCallbackUniforms: few states have any,
    // and a scene may hold one state for each of a hundred thousand sprites.
    std::unique_ptr<CallbackUniforms> callbackUniforms_;
    std::shared_ptr<Contents> contents_;
    std::shared_ptr<VertexLayout> vertexLayout_;
    // Uniform records are looked up once per location; the program, which
    // this state retains, keeps them in place.
    mutable int cachedLocation_[2] = {-1, -1};
    mutable const UniformInfo* cachedInfo_[2] = {nullptr, nullptr};
};

}  // namespace engine::backend
