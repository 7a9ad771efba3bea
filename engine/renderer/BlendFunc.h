#pragma once

#include "engine/renderer/backend/Types.h"

namespace engine {

// The blend factors of textured drawing: source, then destination.
struct BlendFunc {
    backend::BlendFactor src = backend::BlendFactor::ONE;
    backend::BlendFactor dst = backend::BlendFactor::ZERO;

    // Opaque drawing; every new triangles command starts with it.
    static const BlendFunc DISABLE;
    // For textures whose colours are premultiplied by alpha.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // For textures whose colours are not premultiplied.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;

    bool operator==(const BlendFunc& other) const = default;
};

inline constexpr BlendFunc BlendFunc::DISABLE{backend::BlendFactor::ONE,
                                              backend::BlendFactor::ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{
    backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{
    backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{backend::BlendFactor::SRC_ALPHA,
                                               backend::BlendFactor::ONE};

}  // namespace engine
