#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/glsl/GlslType.h"

namespace xlat {

// A uniform placed in the stage's uniform buffer.
struct PlacedUniform {
    std::string name;    // as declared in the source
    std::string glName;  // its name in the translated text
    const GlslType* type = nullptr;
    int arraySize = 0;  // 0 for a non-array
    uint32_t offset = 0;
    uint32_t size = 0;  // bytes, all elements
    // A member of the std140 block; otherwise a plain global that the loader
    // fills from the block's raw words when the shader starts.
    bool inBlock = false;

    int count() const { return arraySize > 0 ? arraySize : 1; }
};

// Lays uniforms out one after another in the Metal-like layout (each at the
// next offset aligned for its type, arrays at the type's stride) and writes
// the GLSL that reads that exact layout from one std140 uniform block.
//
// std140 can express most of the layout directly; what it cannot (bools,
// mat2, arrays whose stride is not a multiple of 16) lies in the block as raw
// 32-bit words, and loader statements rebuild those values from the words.
class UniformLayout {
public:
    // The largest uniform buffer a stage may have: the uniform block size
    // limit of Mesa's drivers (GL guarantees only 16 KB; Metal's
    // setVertexBytes/setFragmentBytes take at most 4 KB).
    static constexpr uint32_t kMaxSize = 65536;

    // `wordPrefix` names the raw words ("xlat_vw" gives xlat_vw0, xlat_vw1, ...).
    explicit UniformLayout(std::string wordPrefix) : wordPrefix_(std::move(wordPrefix)) {}

    // Appends a uniform; call in declaration order.
    void add(std::string name, std::string glName, const GlslType& type, int arraySize);

    const std::vector<PlacedUniform>& uniforms() const { return uniforms_; }
    bool empty() const { return uniforms_.empty(); }
    // The buffer length: the end of the last uniform, rounded up to the
    // largest alignment; 0 without uniforms.
    uint32_t totalSize() const;
    // The size GL gives the block: its std140 extent rounded up to 16.
    uint32_t blockDataSize() const;

    // "layout(std140) uniform <blockName> { ... };" with one member per line.
    std::string blockDeclaration(std::string_view blockName) const;
    // One assignment per line for every uniform outside the block; empty
    // when all are in the block.
    std::string loaderStatements() const;

private:
    std::string word(uint32_t byteOffset) const;
    std::string component(const PlacedUniform& uniform, uint32_t byteOffset) const;

    std::string wordPrefix_;
    std::vector<PlacedUniform> uniforms_;
    uint32_t end_ = 0;
    uint32_t maxAlign_ = 1;
};

}  // namespace xlat
