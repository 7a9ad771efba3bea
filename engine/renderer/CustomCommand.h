#pragma once

#include <cstddef>
#include <functional>

#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/RenderCommand.h"

namespace engine {

namespace backend {
class Buffer;
}

// A draw out of the command's own vertex and index buffers, which it keeps
// across frames; the owner uploads new data through the update operations
// and sets what to draw. The renderer calls the before and after functions
// right around the draw.
class CustomCommand : public RenderCommand {
public:
    enum class DrawType : uint32_t {
        ARRAY = 0,
        ELEMENT = 1,
    };

    using CallBackFunc = std::function<void()>;

    CustomCommand();
    ~CustomCommand() override;
    CustomCommand(const CustomCommand& other);
    // Copies everything but the base record; the buffers are shared.
    CustomCommand& operator=(const CustomCommand& other);

    // Stores the global order only.
    void init(float globalOrder);
    // Also turns blending on with the function's factors for colour and
    // alpha.
    void init(float globalOrder, const BlendFunc& blendFunc);

    // Replaces the vertex buffer with one of vertexSize x capacity bytes and
    // draws the whole capacity. A buffer the device cannot make is null.
    void createVertexBuffer(size_t vertexSize, size_t capacity, backend::BufferUsage usage);
    // Replaces the index buffer with one of `capacity` indices of the format.
    void createIndexBuffer(backend::IndexFormat format, size_t capacity,
                           backend::BufferUsage usage);

    void updateVertexBuffer(const void* data, size_t length);
    void updateVertexBuffer(const void* data, size_t offset, size_t length);
    void updateIndexBuffer(const void* data, size_t length);

    backend::Buffer* getVertexBuffer() const { return vertexBuffer_; }
    backend::Buffer* getIndexBuffer() const { return indexBuffer_; }

    void setVertexDrawInfo(size_t start, size_t count) {
        vertexDrawStart_ = start;
        vertexDrawCount_ = count;
    }
    size_t getVertexDrawStart() const { return vertexDrawStart_; }
    size_t getVertexDrawCount() const { return vertexDrawCount_; }
    // `offset` is in bytes.
    void setIndexDrawInfo(size_t offset, size_t count) {
        indexDrawOffset_ = offset;
        indexDrawCount_ = count;
    }
    size_t getIndexDrawOffset() const { return indexDrawOffset_; }
    size_t getIndexDrawCount() const { return indexDrawCount_; }

    void setDrawType(DrawType drawType) { drawType_ = drawType; }
    DrawType getDrawType() const { return drawType_; }
    void setPrimitiveType(backend::PrimitiveType primitiveType) { primitiveType_ = primitiveType; }
    backend::PrimitiveType getPrimitiveType() const { return primitiveType_; }
    backend::IndexFormat getIndexFormat() const { return indexFormat_; }
    void setLineWidth(float lineWidth) { lineWidth_ = lineWidth; }
    float getLineWidth() const { return lineWidth_; }
    size_t getIndexSize() const { return indexSize_; }
    size_t getVertexCapacity() const { return vertexCapacity_; }
    size_t getIndexCapacity() const { return indexCapacity_; }

    void setBeforeCallback(const CallBackFunc& callback) { beforeCallback_ = callback; }
    void setAfterCallback(const CallBackFunc& callback) { afterCallback_ = callback; }
    const CallBackFunc& getBeforeCallback() const { return beforeCallback_; }
    const CallBackFunc& getAfterCallback() const { return afterCallback_; }

private:
    backend::Buffer* vertexBuffer_ = nullptr;
    backend::Buffer* indexBuffer_ = nullptr;
    size_t vertexDrawStart_ = 0;
    size_t vertexDrawCount_ = 0;
    size_t indexDrawOffset_ = 0;
    size_t indexDrawCount_ = 0;
    DrawType drawType_ = DrawType::ELEMENT;
    backend::PrimitiveType primitiveType_ = backend::PrimitiveType::TRIANGLE;
    backend::IndexFormat indexFormat_ = backend::IndexFormat::U_SHORT;
    float lineWidth_ = 0.0f;
    size_t indexSize_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;
    CallBackFunc beforeCallback_;
    CallBackFunc afterCallback_;
};

}  // namespace engine
