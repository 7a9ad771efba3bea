#pragma once

#include <cstddef>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class CommandBuffer;
class Texture;

// Records copies and mipmap generation. Usable from any thread.
class BlitCommandEncoder : public Object {
public:
    explicit BlitCommandEncoder(Ptr<CommandBuffer> commandBuffer);
    ~BlitCommandEncoder() override;

    // Copies a region between textures of the same pixel format. A shared,
    // non-render-target 2D destination also gets the pixels in its CPU copy,
    // so getBytes can read them from any thread once the buffer completed.
    void copyFromTexture(const Ptr<Texture>& sourceTexture, std::size_t sourceSlice,
                         std::size_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                         const Ptr<Texture>& destinationTexture, std::size_t destinationSlice,
                         std::size_t destinationLevel, Origin destinationOrigin);
    void generateMipmapsForTexture(const Ptr<Texture>& texture);
    void endEncoding();

private:
    bool usable(const char* call);

    Ptr<CommandBuffer> commandBuffer_;
    bool ended_ = false;
};

}  // namespace mtl
