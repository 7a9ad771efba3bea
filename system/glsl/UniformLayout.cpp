/*
 * Gives each uniform a byte offset as it is added, then writes GLSL that reads the buffer at those
 * offsets. add() settles whether std140 agrees with the placement, and the writers follow that
 * flag. The block declaration covers gaps and disagreeing uniforms with uint words, and the loader
 * statements rebuild values from those same words. Both name a word by its byte offset, so their
 * texts belong together.
 */
#include "system/glsl/UniformLayout.h"

namespace xlat {

namespace {

// Appends "[index]". Text is built by appending throughout: g++ 12 warns
// (wrongly, -Wrestrict) where a literal is prefixed to a temporary string.
void appendIndex(std::string& text, int index) {
    text += '[';
    text += std::to_string(index);
    text += ']';
}

// Works for any nonzero align: 13 to 16 gives 16, and 16 stays 16.
uint32_t roundUp(uint32_t value, uint32_t align) {
    return (value + align - 1) / align * align;
}

// Whether std140 puts the uniform at the same offsets as our layout, given
// that its offset is already aligned for its type.
bool fitsStd140(const GlslType& type, int arraySize) {
    // The loader reads bools as single bytes and mat2 as four adjacent floats, while std140 gives
    // a bool four bytes and pads each mat2 column to 16.
    if (type.basic == BasicType::Bool || type.matrixSize == 2) return false;
    if (arraySize > 0) return type.stride() % 16 == 0;
    return true;
}

// Bytes std140 gives the member: a lone three-component vector is 12 bytes,
// so a following scalar could sit in its fourth word (our layout never puts
// anything there, and the filler words keep the offsets exact).
uint32_t std140Size(const PlacedUniform& uniform) {
    if (uniform.arraySize == 0 && uniform.type->matrixSize == 1 && uniform.type->vectorSize == 3) {
        return 12;
    }
    return uniform.size;
}

}  // namespace

void UniformLayout::add(std::string name, std::string glName, const GlslType& type, int arraySize) {
    PlacedUniform placed;
    placed.name = std::move(name);
    placed.glName = std::move(glName);
    // Only the address is kept, so the type must outlive the layout.
    placed.type = &type;
    placed.arraySize = arraySize;
    placed.offset = roundUp(end_, type.align);
    placed.size = arraySize > 0 ? type.stride() * static_cast<uint32_t>(arraySize) : type.size;
    placed.inBlock = fitsStd140(type, arraySize);
    end_ = placed.offset + placed.size;
    if (type.align > maxAlign_) maxAlign_ = type.align;
    uniforms_.push_back(std::move(placed));
}

uint32_t UniformLayout::totalSize() const {
    return roundUp(end_, maxAlign_);
}

std::string UniformLayout::word(uint32_t byteOffset) const {
    return wordPrefix_ + std::to_string(byteOffset / 4);
}

std::string UniformLayout::component(const PlacedUniform& uniform, uint32_t byteOffset) const {
    const std::string w = word(byteOffset);
    switch (uniform.type->basic) {
        case BasicType::Float:
            return "uintBitsToFloat(" + w + ")";
        case BasicType::Int:
            return "int(" + w + ")";
        default: {
            // Bytes count from the low end of the word: a bool at byte 6 lies in word 1 and is
            // shifted right by 16. Any nonzero byte is true.
            const uint32_t shift = (byteOffset % 4) * 8;
            const std::string shifted =
                shift == 0 ? w : "(" + w + " >> " + std::to_string(shift) + "u)";
            return "((" + shifted + " & 255u) != 0u)";
        }
    }
}

std::string UniformLayout::blockDeclaration(std::string_view blockName) const {
    std::string text = "layout(std140) uniform " + std::string(blockName) + "\n{\n";
    uint32_t cursor = 0;
    auto fillTo = [&](uint32_t end) {
        for (; cursor < end; cursor += 4) {
            text += "    uint ";
            text += word(cursor);
            text += ";\n";
        }
    };
    for (const PlacedUniform& uniform : uniforms_) {
        if (uniform.inBlock) {
            fillTo(uniform.offset);
            text += "    " + std::string(uniform.type->name) + " " + uniform.glName;
            if (uniform.arraySize > 0) appendIndex(text, uniform.arraySize);
            text += ";\n";
            // After a vec3 at 0 the cursor is 12, so a next member at 16 first gets one filler
            // word. Without it std140 would put a float at 12.
            cursor = uniform.offset + std140Size(uniform);
        } else {
            // Small uniforms can share a word: for bools at bytes 0 and 1, the first emits word 0
            // and the second finds the cursor at 4 and adds nothing.
            fillTo(roundUp(uniform.offset + uniform.size, 4));
        }
    }
    text += "};\n";
    return text;
}

// Repeats the cursor steps of blockDeclaration() and must change along with them. Offsets only
// grow, so the last uniform decides the result.
uint32_t UniformLayout::blockDataSize() const {
    uint32_t cursor = 0;
    for (const PlacedUniform& uniform : uniforms_) {
        cursor = uniform.inBlock ? uniform.offset + std140Size(uniform)
                                 : roundUp(uniform.offset + uniform.size, 4);
    }
    return roundUp(cursor, 16);
}

std::string UniformLayout::loaderStatements() const {
    std::string text;
    for (const PlacedUniform& uniform : uniforms_) {
        if (uniform.inBlock) continue;
        const GlslType& type = *uniform.type;
        for (int e = 0; e < uniform.count(); ++e) {
            // For a float array at offset 8 with stride 4, elements 0, 1 and 2 read words 2, 3 and
            // 4.
            const uint32_t base = uniform.offset + static_cast<uint32_t>(e) * type.stride();
            std::string value;
            if (type.matrixSize == 2) {
                value = "mat2(";
                for (uint32_t c = 0; c < 4; ++c) {
                    if (c) value += ", ";
                    value += component(uniform, base + 4 * c);
                }
                value += ")";
            } else if (type.vectorSize == 1) {
                value = component(uniform, base);
            } else {
                value = std::string(type.name) + "(";
                for (int c = 0; c < type.vectorSize; ++c) {
                    const uint32_t at = base + static_cast<uint32_t>(c) * type.componentSize();
                    if (c) value += ", ";
                    value += component(uniform, at);
                }
                value += ")";
            }
            text += "    " + uniform.glName;
            if (uniform.arraySize > 0) appendIndex(text, e);
            text += " = " + value + ";\n";
        }
    }
    return text;
}

}  // namespace xlat
