/*
 * Manages the reference-counted vertex and index buffers of a draw command, along with the ranges
 * and callbacks that go with them. The create functions must run before the update functions,
 * which do nothing while there is no buffer. Copies share buffers through retained references, so
 * an upload through one copy is seen by the others.
 */
#include "engine/renderer/CustomCommand.h"

#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/Device.h"

namespace engine {

CustomCommand::CustomCommand() {
    type_ = Type::CUSTOM;
}

CustomCommand::~CustomCommand() {
    safeRelease(vertexBuffer_);
    safeRelease(indexBuffer_);
}

CustomCommand::CustomCommand(const CustomCommand& other) : RenderCommand(other) {
    *this = other;
}

CustomCommand& CustomCommand::operator=(const CustomCommand& other) {
    if (this == &other) return *this;
    // Retained before the old ones are released: if both commands share a buffer, releasing first
    // could destroy it while it is still needed.
    safeRetain(other.vertexBuffer_);
    safeRetain(other.indexBuffer_);
    safeRelease(vertexBuffer_);
    safeRelease(indexBuffer_);
    vertexBuffer_ = other.vertexBuffer_;
    indexBuffer_ = other.indexBuffer_;
    vertexDrawStart_ = other.vertexDrawStart_;
    vertexDrawCount_ = other.vertexDrawCount_;
    indexDrawOffset_ = other.indexDrawOffset_;
    indexDrawCount_ = other.indexDrawCount_;
    drawType_ = other.drawType_;
    primitiveType_ = other.primitiveType_;
    indexFormat_ = other.indexFormat_;
    lineWidth_ = other.lineWidth_;
    indexSize_ = other.indexSize_;
    vertexCapacity_ = other.vertexCapacity_;
    indexCapacity_ = other.indexCapacity_;
    beforeCallback_ = other.beforeCallback_;
    afterCallback_ = other.afterCallback_;
    return *this;
}

void CustomCommand::init(float globalOrder) {
    globalOrder_ = globalOrder;
}

void CustomCommand::init(float globalOrder, const BlendFunc& blendFunc) {
    globalOrder_ = globalOrder;
    // One factor pair serves colour and alpha alike; ALPHA_PREMULTIPLIED, for example, sets ONE
    // and ONE_MINUS_SRC_ALPHA for both.
    auto& blend = pipelineDescriptor_.blendDescriptor;
    blend.blendEnabled = true;
    blend.sourceRGBBlendFactor = blendFunc.src;
    blend.sourceAlphaBlendFactor = blendFunc.src;
    blend.destinationRGBBlendFactor = blendFunc.dst;
    blend.destinationAlphaBlendFactor = blendFunc.dst;
}

void CustomCommand::createVertexBuffer(size_t vertexSize, size_t capacity,
                                       backend::BufferUsage usage) {
    safeRelease(vertexBuffer_);
    vertexBuffer_ = nullptr;
    // Set even when no buffer can be made, so a capacity above zero does not prove that one
    // exists.
    vertexCapacity_ = capacity;
    vertexDrawCount_ = capacity;
    if (backend::Device* device = backend::Device::getInstance()) {
        vertexBuffer_ =
            device->newBuffer(vertexSize * capacity, backend::BufferType::VERTEX, usage);
    }
}

void CustomCommand::createIndexBuffer(backend::IndexFormat format, size_t capacity,
                                      backend::BufferUsage usage) {
    safeRelease(indexBuffer_);
    indexBuffer_ = nullptr;
    indexFormat_ = format;
    // Bytes per index, which also sizes the buffer: 6 indices take 24 bytes as U_INT and 12
    // otherwise.
    indexSize_ = format == backend::IndexFormat::U_INT ? 4 : 2;
    indexCapacity_ = capacity;
    indexDrawCount_ = capacity;
    if (backend::Device* device = backend::Device::getInstance()) {
        indexBuffer_ = device->newBuffer(capacity * indexSize_, backend::BufferType::INDEX, usage);
    }
}

void CustomCommand::updateVertexBuffer(const void* data, size_t length) {
    if (vertexBuffer_) vertexBuffer_->updateData(data, length);
}

// Here `offset` comes before `length`, and the rest of the buffer is not part of the upload.
void CustomCommand::updateVertexBuffer(const void* data, size_t offset, size_t length) {
    if (vertexBuffer_) vertexBuffer_->updateSubData(data, offset, length);
}

void CustomCommand::updateIndexBuffer(const void* data, size_t length) {
    if (indexBuffer_) indexBuffer_->updateData(data, length);
}

}  // namespace engine
