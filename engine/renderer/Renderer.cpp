/*
 * Turns queued commands into draw calls on the command buffer. render sorts every queue and walks
 * queue 0, entering another queue where a group command names it. Triangles are merely remembered
 * and counted until flush, which transforms them into a shared buffer pair and draws neighbours of
 * equal material as one batch; the other drawn kinds flush first, so the order on screen holds.
 * State setters change descriptors that are read when a pass begins, not when a command is queued.
 * A frame runs beginFrame, render, endFrame, and endFrame rewinds the buffer pool and the owned
 * callback commands.
 */
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CaptureScreenCallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/FreedPages.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/GroupCommandManager.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/DepthStencilState.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/RenderPipeline.h"
#include "engine/renderer/backend/Texture.h"

namespace engine {

namespace {

// How long the allocator keeps freed pages (Renderer::init says why).
constexpr long kFreedPagesDelayMs = 100;

// How many commands ahead of the one queued are fetched: queueing one takes
// a few nanoseconds, a fetch from memory a hundred or more.
constexpr size_t kQueueAhead = 32;
// The bytes of a command that queueing reads: a triangles command's header,
// material id and triangles record.
constexpr size_t kQueuedBytes =
    sizeof(RenderCommand) + sizeof(uint64_t) + sizeof(TrianglesCommand::Triangles);

// The lines of a triangles command, which queueing and merging read: its
// header (type, batching, pipeline) and the counts, pointers and matrix
// after it. For a command of another kind, a hint that may miss.
void prefetchCommand(const RenderCommand* command) {
    // A prefetch cannot fault, so running past the end of a command smaller than TrianglesCommand
    // costs at most a useless fetch.
    const auto* bytes = reinterpret_cast<const char*>(command);
    for (size_t offset = 0; offset < sizeof(TrianglesCommand); offset += 64) {
        __builtin_prefetch(bytes + offset);
    }
    // A command need not start on a cache line boundary, so its last byte may lie in a line the
    // steps above missed: 100 bytes starting at byte 60 of a line are probed at 60 and 124, but
    // end at 159, one line further.
    __builtin_prefetch(bytes + sizeof(TrianglesCommand) - 1);
}

using backend::BufferType;
using backend::BufferUsage;
using backend::CompareFunction;
using backend::StencilOperation;

// True when the two values share at least one bit, so a combination of targets can be asked for
// each of its members.
bool hasFlag(RenderTargetFlag flags, RenderTargetFlag flag) {
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) != 0;
}

}  // namespace

// Sets up queue 0 as the root: it stays at the bottom of the group stack and is where render
// starts. The queue has to exist before currentQueue_ can point at it, and the batch array gets
// its full size here because flushTriangles writes entry 0 without a check.
Renderer::Renderer() {
    groupStack_.push_back(0);
    renderGroups_.emplace_back();
    currentQueue_ = &renderGroups_.front();
    queuedTriangleCommands_.reserve(BATCH_TRIAGCOMMAND_RESERVED_SIZE);
    triBatchesToDraw_.resize(static_cast<size_t>(triBatchesToDrawCapacity_));
    groupCommandManager_ = new GroupCommandManager(this);
    // Every draw needs a colour attachment until a render target says
    // otherwise.
    renderPassDescriptor_.needColorAttachment = true;
}

// Gives back the references obtained from the device and from addTriangleBuffers. Both buffer
// lists are walked in full, whichever pair is in use at the time.
Renderer::~Renderer() {
    safeRelease(groupCommandManager_);
    safeRelease(commandBuffer_);
    safeRelease(renderPipeline_);
    for (backend::Buffer* buffer : triangleBuffers_.vertexBuffers) buffer->release();
    for (backend::Buffer* buffer : triangleBuffers_.indexBuffers) buffer->release();
}

// Creates the GPU objects. Each step checks whether its object exists already, so another call
// fills in what is missing and leaves the rest alone. Without a device everything stays null,
// which the drawing methods test for before they touch the command buffer.
void Renderer::init() {
    backend::Device* device = backend::Device::getInstance();
    if (device == nullptr) {
        log("Renderer: there is no GPU device; frames draw nothing");
        return;
    }
    // The GL driver allocates and frees blocks of its own every frame, tens
    // of megabytes of them in a frame of a hundred thousand sprites; under
    // the allocator's ten-second delay the pages of those the next frame does
    // not reuse stay resident, about 40 % more memory a sprite. A tenth of a
    // second hands them back within a few frames, without the cost of giving
    // back each block as it is freed.
    setFreedPagesDelay(kFreedPagesDelayMs);
    // The first pair is put in use at once; if it can't be made, the pool stays empty and
    // queueTriangles drops every triangles command.
    if (triangleBuffers_.vertexBuffers.empty() && addTriangleBuffers()) {
        useTriangleBuffers(0);
    }
    if (commandBuffer_ == nullptr) commandBuffer_ = device->newCommandBuffer();
    if (renderPipeline_ == nullptr) renderPipeline_ = device->newRenderPipeline();
    if (commandBuffer_) commandBuffer_->setRenderPipeline(renderPipeline_);
}

void Renderer::beginFrame() {
    if (commandBuffer_) commandBuffer_->beginFrame();
}

// Rewinds to the first buffer pair but keeps all the pairs, so a scene of steady size creates
// buffers in its first frames and reuses them afterwards. The owned callback commands become free
// for reuse too, so the queues must have been drawn and cleared by now: they hold plain pointers
// to those commands.
void Renderer::endFrame() {
    if (commandBuffer_) commandBuffer_->endFrame();
    if (!triangleBuffers_.vertexBuffers.empty()) useTriangleBuffers(0);
    filledVertex_ = 0;
    filledIndex_ = 0;
    ownedCommandsInUse_ = 0;
}

// ---- Queueing ----

void Renderer::pushGroup(int renderQueueID) {
    if (renderQueueID < 0 || static_cast<size_t>(renderQueueID) >= renderGroups_.size()) {
        log("Renderer: there is no render queue %d; commands stay in the current one",
            renderQueueID);
        // The current queue is pushed once more so that the caller's matching popGroup removes
        // this entry and not the one below it.
        groupStack_.push_back(groupStack_.back());
        return;
    }
    groupStack_.push_back(renderQueueID);
    currentQueue_ = &renderGroups_[static_cast<size_t>(renderQueueID)];
}

void Renderer::popGroup() {
    // The bottom entry, queue 0, is never removed, so back() below always has an element and
    // currentQueue_ always has a target.
    if (groupStack_.size() <= 1) {
        log("Renderer: popGroup without a pushed group is ignored");
        return;
    }
    groupStack_.pop_back();
    currentQueue_ = &renderGroups_[static_cast<size_t>(groupStack_.back())];
}

// The id is the index of the new queue: queue 0 comes from the constructor, so the first call
// returns 1. Queues are never removed, so ids stay valid, and growing a deque at its end leaves
// currentQueue_ pointing at the same queue.
int Renderer::createRenderQueue() {
    renderGroups_.emplace_back();
    return static_cast<int>(renderGroups_.size()) - 1;
}

// Queues the clear as a callback, so it takes its place among the draws by global order instead of
// happening now. The arguments are captured by value because the call has returned long before the
// callback runs.
void Renderer::clear(uint32_t flags, const Color4F& color, float depth, uint32_t stencil,
                     float globalOrder) {
    CallbackCommand* command = nextOwnedCommand(globalOrder);
    command->func = [this, flags, color, depth, stencil] {
        runClear(flags, color, depth, stencil);
    };
    addCommand(command);
}

void Renderer::addCallback(float globalOrder, std::function<void()> func) {
    CallbackCommand* command = nextOwnedCommand(globalOrder);
    command->func = std::move(func);
    addCommand(command);
}

// Hands out callback commands from a pool that grows to the largest number used in one frame. The
// vector holds them by unique_ptr, so its growth moves the pointers and not the commands, and the
// addresses already queued stay good. A reused command still carries its earlier func until the
// caller sets a new one.
CallbackCommand* Renderer::nextOwnedCommand(float globalOrder) {
    if (ownedCommandsInUse_ == ownedCommands_.size()) {
        ownedCommands_.push_back(std::make_unique<CallbackCommand>());
    }
    CallbackCommand* command = ownedCommands_[ownedCommandsInUse_++].get();
    command->init(globalOrder);
    return command;
}

// Clears by beginning and ending a pass that draws nothing. It runs in drawing order, so the
// attachments are those of the render target set at that moment, not at the time clear was called.
// The descriptor is a local one: the clear leaves the renderer's own depth and stencil settings as
// they are.
void Renderer::runClear(uint32_t flags, const Color4F& color, float depth, uint32_t stencil) {
    if (commandBuffer_ == nullptr) return;
    backend::RenderPassDescriptor descriptor;
    descriptor.needColorAttachment = true;
    if (flags & static_cast<uint32_t>(ClearFlag::COLOR)) {
        descriptor.clearColorValue = color;
        descriptor.needClearColor = true;
        descriptor.colorAttachmentTexture = renderPassDescriptor_.colorAttachmentTexture;
    }
    if (flags & static_cast<uint32_t>(ClearFlag::DEPTH)) {
        descriptor.clearDepthValue = depth;
        descriptor.needClearDepth = true;
        descriptor.depthTestEnabled = true;
    }
    if (flags & static_cast<uint32_t>(ClearFlag::STENCIL)) {
        descriptor.clearStencilValue = static_cast<float>(stencil);
        descriptor.needClearStencil = true;
        descriptor.stencilTestEnabled = true;
    }
    // A pass with either attachment binds both, the missing one falling back
    // to the drawable-sized default; so a target with its own depth-stencil
    // texture passes it as both, or its sizes would not match.
    if (descriptor.depthTestEnabled || descriptor.stencilTestEnabled) {
        descriptor.depthAttachmentTexture = renderPassDescriptor_.depthAttachmentTexture;
        descriptor.stencilAttachmentTexture = renderPassDescriptor_.stencilAttachmentTexture;
    }
    commandBuffer_->beginRenderPass(descriptor);
    commandBuffer_->endRenderPass();
}

// ---- Drawing ----

void Renderer::render() {
    // All queues are sorted before the first draw, since group commands may enter them in whatever
    // order they turn up. A command pushed by a callback during drawing comes after this sort and
    // keeps its place of arrival.
    for (RenderQueue& queue : renderGroups_) queue.sort();
    drawRenderQueue(0);
    // The queues hold pointers to commands that nodes own and refill, so none may be left for the
    // next frame.
    for (RenderQueue& queue : renderGroups_) queue.clear();
    queuedTriangleCommands_.clear();
    queuedVertex_ = 0;
    queuedIndex_ = 0;
}

// Draws one group of a queue in order and leaves no triangles waiting at its end.
void Renderer::drawSubQueue(int renderQueueID, RenderQueue::Group group) {
    // The queue stays where it is (queues live in a deque), but its commands
    // are read through it each time: a callback may queue more commands
    // while the queue is drawn.
    const RenderQueue& queue = renderGroups_[static_cast<size_t>(renderQueueID)];
    // The size is read again in every round, so a command that a callback adds to this group is
    // still drawn in this loop.
    for (size_t i = 0; i < queue.getSubQueueSize(group); ++i) {
        const auto& commands = queue.getSubQueue(group);
        // The commands live in their nodes, out of the cache by now; the
        // ones a few places ahead are fetched while this one is handled.
        if (i + kQueueAhead < commands.size()) {
            // Queueing reads the type and the record of the arrays after
            // the header (the flush fetches the rest), in whatever lines the
            // owner's layout puts them.
            const auto* ahead = reinterpret_cast<const char*>(commands[i + kQueueAhead]);
            __builtin_prefetch(ahead + sizeof(void*));
            __builtin_prefetch(ahead + kQueuedBytes - 1);
        }
        RenderCommand* command = commands[i];
        // Triangles, by far the most common, are queued without the switch.
        if (command->getType() == RenderCommand::Type::TRIANGLES) {
            queueTriangles(static_cast<TrianglesCommand*>(command));
        } else {
            drawCommand(command);
        }
    }
    // The caller changes depth and culling state between groups. Triangles still waiting would be
    // drawn with the next group's state, so they go out now.
    flush();
}

// Draws the five groups of a queue in their fixed order. The groups at global order 0 that hold 3D
// commands run with depth testing and back-face culling, the others with the state the caller had
// set.
void Renderer::drawRenderQueue(int renderQueueID) {
    // The list of queues on the way down from queue 0. drawGroup looks a queue up in it, so that
    // two queues that contain each other can't recurse without end.
    queuesBeingDrawn_.push_back(renderQueueID);

    drawSubQueue(renderQueueID, RenderQueue::Group::NEGATIVE_Z);

    pushStateBlock();
    renderPassDescriptor_.depthTestEnabled = true;
    depthStencilDescriptor_.depthTestEnabled = true;
    depthStencilDescriptor_.depthWriteEnabled = true;
    cullMode_ = backend::CullMode::BACK;
    drawSubQueue(renderQueueID, RenderQueue::Group::OPAQUE_3D);
    // Transparent commands are tested against the opaque depths but write none of their own, so a
    // near one doesn't hide another behind it; their order comes from the sort by depth.
    depthStencilDescriptor_.depthWriteEnabled = false;
    drawSubQueue(renderQueueID, RenderQueue::Group::TRANSPARENT_3D);
    popStateBlock();

    drawSubQueue(renderQueueID, RenderQueue::Group::ZERO_Z);
    drawSubQueue(renderQueueID, RenderQueue::Group::POSITIVE_Z);

    queuesBeingDrawn_.pop_back();
}

// Keeps the drawing order between triangles, which wait in a batch, and everything that acts at
// once: each such kind flushes what came before it. A new kind that draws or changes state needs
// the same flush. Types without a case do nothing and don't break a batch.
void Renderer::drawCommand(RenderCommand* command) {
    switch (command->getType()) {
        case RenderCommand::Type::CUSTOM:
        case RenderCommand::Type::RESERVED_4:
            flush();
            drawCustomCommand(static_cast<CustomCommand*>(command));
            break;
        case RenderCommand::Type::GROUP:
            drawGroup(static_cast<GroupCommand*>(command));
            break;
        case RenderCommand::Type::TRIANGLES:
            queueTriangles(static_cast<TrianglesCommand*>(command));
            break;
        case RenderCommand::Type::CALLBACK:
            flush();
            static_cast<CallbackCommand*>(command)->execute();
            break;
        case RenderCommand::Type::CAPTURE_SCREEN: {
            // The triangles ahead of this command must be drawn before the capture is asked for,
            // or they would come after it.
            flush();
            auto* capture = static_cast<CaptureScreenCallbackCommand*>(command);
            if (commandBuffer_ && capture->func) commandBuffer_->captureScreen(capture->func);
            break;
        }
        default:
            break;
    }
}

// Draws another queue in the place of this command, as 2D: depth testing, depth writing and
// culling are off, and the caller's settings come back afterwards. The flush comes first because
// triangles queued so far belong to the outer state; drawRenderQueue flushes its own before the
// state is restored.
void Renderer::drawGroup(GroupCommand* command) {
    flush();
    const int id = command->getRenderQueueID();
    if (id <= 0 || static_cast<size_t>(id) >= renderGroups_.size() ||
        std::find(queuesBeingDrawn_.begin(), queuesBeingDrawn_.end(), id) !=
            queuesBeingDrawn_.end()) {
        // Queue 0 and the queues being drawn would draw themselves forever.
        log("Renderer: a group command of render queue %d inside that queue is skipped", id);
        return;
    }
    pushStateBlock();
    renderPassDescriptor_.depthTestEnabled = false;
    depthStencilDescriptor_.depthTestEnabled = false;
    depthStencilDescriptor_.depthWriteEnabled = false;
    cullMode_ = backend::CullMode::NONE;
    drawRenderQueue(id);
    popStateBlock();
}

// Reserves room for a command in the buffer pair in use; the vertices themselves are copied at the
// next flush. There are three outcomes: it fits, it fits an empty pair and so moves on to the next
// one, or it is larger than a whole pair and is cut into pieces. Commands without indices or
// without arrays are left out, and don't end a batch.
inline void Renderer::queueTriangles(TrianglesCommand* command) {
    const int vertexCount = command->getVertexCount();
    const int indexCount = command->getIndexCount();
    if (indexCount <= 0 || command->getVertices() == nullptr || command->getIndices() == nullptr) {
        return;
    }
    // The common case: the command fits the buffer pair in use.
    if (filledVertex_ + vertexCount <= VBO_SIZE && filledIndex_ + indexCount <= INDEX_VBO_SIZE &&
        !triangleBuffers_.vertexBuffers.empty()) {
        appendTriangles(command, vertexCount, indexCount);
        return;
    }
    // With no buffers at all there is nothing to write into, and the steps below would use a pair
    // that doesn't exist.
    if (triangleBuffers_.vertexBuffers.empty()) return;

    if (vertexCount > VBO_SIZE || indexCount > INDEX_VBO_SIZE) {
        drawOversizedTriangles(command);
        return;
    }
    // What is queued was counted against the old pair, so it must be drawn from there before the
    // pair changes. With room for 2 more vertices a quad doesn't fit: the batch goes out and the
    // quad becomes the first of the next pair.
    flush();
    if (!nextTriangleBuffers()) return;
    appendTriangles(command, vertexCount, indexCount);
}

// Two sets of counters grow together here. The filled ones last until the pair changes or the
// frame ends and say where free room starts; the queued ones return to zero at each flush and say
// how much is still to be copied. The command is kept by pointer, so it must stay unchanged until
// that flush.
inline void Renderer::appendTriangles(TrianglesCommand* command, int vertexCount,
                                      int indexCount) {
    queuedTriangleCommands_.push_back(command);
    filledVertex_ += vertexCount;
    filledIndex_ += indexCount;
    queuedVertex_ += vertexCount;
    queuedIndex_ += indexCount;
}

// Draws a command that exceeds a whole buffer pair as several pieces, each flushed by itself. A
// command with two full index buffers and 30 indices more becomes three pieces, the last with 30
// indices. Each piece copies the vertices again, since any of its indices may refer to any of
// them.
void Renderer::drawOversizedTriangles(TrianglesCommand* command) {
    flush();
    // 16-bit indices never reach past the first 65536 vertices, so every
    // piece takes those and as many whole triangles of indices as fit.
    const int vertexCount = std::min(command->getVertexCount(), VBO_SIZE);
    const int indexCount = command->getIndexCount();
    for (int start = 0; start < indexCount; start += INDEX_VBO_SIZE) {
        const int pieceIndices = std::min(INDEX_VBO_SIZE, indexCount - start);
        // The first piece may still fit behind what is already in the pair. Nothing is queued at
        // this point, so moving to the next pair loses no triangles; if there is none, the
        // remaining pieces are given up.
        if (filledVertex_ + vertexCount > VBO_SIZE ||
            filledIndex_ + pieceIndices > INDEX_VBO_SIZE) {
            if (!nextTriangleBuffers()) return;
        }
        // The copy brings along the matrix, material and pipeline state; only the counts and the
        // start of the indices are replaced, and the node's own command stays as it was.
        TrianglesCommand piece(*command);
        TrianglesCommand::Triangles triangles = command->getTriangles();
        triangles.vertCount = vertexCount;
        triangles.indices += start;
        triangles.indexCount = pieceIndices;
        piece.setTriangles(triangles);

        queuedTriangleCommands_.push_back(&piece);
        filledVertex_ += vertexCount;
        filledIndex_ += pieceIndices;
        queuedVertex_ += vertexCount;
        queuedIndex_ += pieceIndices;
        // The queue now points at a local object, so it has to be drawn and emptied before the
        // piece goes out of scope at the end of this round.
        flush();
    }
}

void Renderer::flush() {
    flushTriangles();
}

namespace {

// Copies `count` vertices to `to`, each position transformed by `mv` as
// Mat4::transformVector computes it with w = 1, colour and texture
// coordinates as they are. The four lanes of a vector register hold x, y, z
// (and a lane thrown away) of one position, each lane summed in the scalar
// order, so the results are the same to the bit.
inline __attribute__((always_inline)) void transformVertices(const Mat4& mv,
                                                              const TexturedVertex* from, int count,
                                                              TexturedVertex* to) {
    static_assert(sizeof(TexturedVertex) == 24 && offsetof(TexturedVertex, colors) == 12,
                  "a vertex is a position, then 12 bytes of colour and texture coordinates");
    // The matrix is stored by columns: m[0] to m[3] are what x is multiplied by, and m[12] to
    // m[14] are the translation. With the identity and a translation of 10, 20, 0 the position 1,
    // 2, 0 becomes 11, 22, 0.
    const float* m = mv.m;
#if defined(__SSE2__)
    const __m128 column0 = _mm_loadu_ps(m);
    const __m128 column1 = _mm_loadu_ps(m + 4);
    const __m128 column2 = _mm_loadu_ps(m + 8);
    const __m128 column3 = _mm_loadu_ps(m + 12);
    for (int i = 0; i < count; ++i) {
        const Vec3& p = from[i].vertices;
        const __m128 position =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, _mm_set1_ps(p.x)),
                                             _mm_mul_ps(column1, _mm_set1_ps(p.y))),
                                  _mm_mul_ps(column2, _mm_set1_ps(p.z))),
                       column3);
        // Source and target must not overlap: the 16-byte store below reaches 4 bytes into the
        // target's colour, which in place would destroy it before it is copied. It stays within
        // the 24 bytes of its own vertex, so the last one doesn't write past the end.
        auto* target = reinterpret_cast<unsigned char*>(to + i);
        const auto* source = reinterpret_cast<const unsigned char*>(from + i);
        // The fourth lane lands on the colour, which the copy after it
        // writes over.
        _mm_storeu_ps(reinterpret_cast<float*>(target), position);
        std::memcpy(target + 12, source + 12, 12);
    }
#else
    for (int i = 0; i < count; ++i) {
        const Vec3& p = from[i].vertices;
        to[i].vertices = Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                              m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                              m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
        to[i].colors = from[i].colors;
        to[i].u = from[i].u;
        to[i].v = from[i].v;
    }
#endif
}

// Copies `count` indices to `to`, each moved by `shift` (modulo 2^16, as the
// 16-bit sum wraps).
inline void shiftIndices(const unsigned short* from, int count, unsigned short shift,
                         unsigned short* to) {
#if defined(__SSE2__) && defined(__x86_64__)
    // A quad's six indices in one vector sum.
    if (count == 6) {
        // Six indices are 12 bytes, read as 8 and 4. A full 16-byte load could run past the end of
        // the source array, and a full store would write two indices beyond the ones this command
        // owns.
        uint64_t low = 0;
        uint32_t high = 0;
        std::memcpy(&low, from, sizeof(low));
        std::memcpy(&high, from + 4, sizeof(high));
        const __m128i sum = _mm_add_epi16(_mm_set_epi64x(int64_t(high), int64_t(low)),
                                          _mm_set1_epi16(static_cast<short>(shift)));
        // The low half holds indices 0 to 3; shifting the register right by 8 bytes brings indices
        // 4 and 5 down to where they can be taken out.
        low = uint64_t(_mm_cvtsi128_si64(sum));
        high = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(sum, 8)));
        std::memcpy(to, &low, sizeof(low));
        std::memcpy(to + 4, &high, sizeof(high));
        return;
    }
#endif
    for (int i = 0; i < count; ++i) to[i] = static_cast<unsigned short>(from[i] + shift);
}

// The first vertices (a quad's four) of a command.
void prefetchVertices(const TrianglesCommand* command) {
    // Four vertices are 96 bytes, which may touch three cache lines: starting at byte 40 of a
    // line, the probes fall on bytes 40, 104 and 135.
    const auto* bytes = reinterpret_cast<const char*>(command->getVertices());
    if (bytes == nullptr) return;
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 4 * sizeof(TexturedVertex) - 1);
}

}  // namespace

// Draws everything queued in two steps. The first walks the commands once, copying their
// transformed vertices and shifted indices one after another and noting where each batch starts;
// the second issues one draw call per batch from the finished buffers. The filled counters are
// left alone, so the next flush writes behind this one's data.
void Renderer::flushTriangles() {
    if (queuedTriangleCommands_.empty()) return;

    // The filled counters already include what is queued, so the difference is where earlier
    // flushes into this pair stopped: 440 vertices filled with 40 of them queued means writing
    // starts at vertex 400.
    const int vertexBase = filledVertex_ - queuedVertex_;
    const int indexBase = filledIndex_ - queuedIndex_;

    int batch = 0;
    // The first merging command adds to this entry's count instead of setting it, so what the
    // previous flush left there has to be wiped. Later entries are set when their batch opens.
    triBatchesToDraw_[0] = TriangleBatch{nullptr, 0, indexBase};
    uint32_t previousMaterialID = 0;
    bool previousMerges = false;
    bool first = true;

    // Vertices and indices go straight into the buffers they are drawn from,
    // unless a buffer keeps no memory of its own to write into.
    auto* mappedVertices = static_cast<TexturedVertex*>(
        vertexBuffer_->mapRange(sizeof(TexturedVertex) * size_t(vertexBase),
                                sizeof(TexturedVertex) * size_t(queuedVertex_)));
    auto* mappedIndices = static_cast<unsigned short*>(indexBuffer_->mapRange(
        sizeof(unsigned short) * size_t(indexBase), sizeof(unsigned short) * size_t(queuedIndex_)));
    // The fallback arrays are made on first need and kept. They have the size of a whole buffer,
    // which is enough because no more than one pair's worth can be queued.
    if (mappedVertices == nullptr && !verts_) verts_.reset(new TexturedVertex[VBO_SIZE]);
    if (mappedIndices == nullptr && !indices_) indices_.reset(new unsigned short[INDEX_VBO_SIZE]);
    TexturedVertex* vertexTarget = mappedVertices ? mappedVertices : verts_.get();
    unsigned short* indexTarget = mappedIndices ? mappedIndices : indices_.get();

    // Thousands of commands live in as many nodes, long out of the cache by
    // now: each is fetched a few commands ahead, its vertices a little later,
    // so that the loads overlap instead of stalling one after another.
    constexpr size_t kCommandsAhead = 12;
    // Smaller than kCommandsAhead on purpose: the address of the vertices is read from the
    // command, which should have arrived by then.
    constexpr size_t kVerticesAhead = 8;
    const size_t queuedCount = queuedTriangleCommands_.size();
    // The loop below fetches the command twelve places ahead, so it never fetches the first
    // twelve; they are started here.
    for (size_t i = 0; i < std::min(queuedCount, kCommandsAhead); ++i) {
        prefetchCommand(queuedTriangleCommands_[i]);
    }
    // The counters and the current batch are kept in locals: the stores
    // through the targets could otherwise alias them, and they would be
    // read back from memory for every command.
    int copiedVertex = 0;
    int copiedIndex = 0;
    TriangleBatch* current = triBatchesToDraw_.data();
    for (size_t queued = 0; queued < queuedCount; ++queued) {
        TrianglesCommand* command = queuedTriangleCommands_[queued];
        if (queued + kCommandsAhead < queuedCount) {
            prefetchCommand(queuedTriangleCommands_[queued + kCommandsAhead]);
        }
        if (queued + kVerticesAhead < queuedCount) {
            prefetchVertices(queuedTriangleCommands_[queued + kVerticesAhead]);
        }
        const int vertexCount = command->getVertexCount();
        const int indexCount = command->getIndexCount();

        // A quad, by far the most common command, gets its own unrolled copy.
        if (vertexCount == 4) {
            transformVertices(command->getMV(), command->getVertices(), 4,
                              vertexTarget + copiedVertex);
        } else {
            transformVertices(command->getMV(), command->getVertices(), vertexCount,
                              vertexTarget + copiedVertex);
        }
        // Indices count from the command's own first vertex, but all commands share one buffer, so
        // each index moves by the vertices ahead of it. For the second quad in an empty buffer the
        // shift is 4: 0, 1, 2, 3, 2, 1 become 4, 5, 6, 7, 6, 5.
        shiftIndices(command->getIndices(), indexCount,
                     static_cast<unsigned short>(vertexBase + copiedVertex),
                     indexTarget + copiedIndex);

        // These advance after both copies, since the shift needs the number of vertices before
        // this command.
        copiedIndex += indexCount;
        copiedVertex += vertexCount;

        const bool merges = !command->isSkipBatching();
        const uint32_t materialID = command->getMaterialID();
        // A command joins the current batch if it is the first of all or if its direct predecessor
        // also merges and has the same material. Commands with materials A, A, B, A thus give
        // three batches, as the drawing order must not change. One that skips batching opens its
        // own batch, and the command after it opens another because previousMerges is false.
        if (merges && (first || (previousMerges && materialID == previousMaterialID))) {
            current->indicesToDraw += indexCount;
            // The batch is drawn with the pipeline state of its last command; equal material ids
            // are what lets one command stand for the others.
            current->cmd = command;
        } else {
            if (!first) {
                TriangleBatch* next = current + 1;
                // Batches lie back to back in the index buffer. With quads of materials A, A, B
                // from index 0, the first batch has offset 0 and 12 indices, the second offset 12
                // and 6 indices.
                next->offset = current->offset + current->indicesToDraw;
                current = next;
                ++batch;
            }
            current->cmd = command;
            current->indicesToDraw = indexCount;
            // Only a new batch can reach the capacity.
            if (batch + 1 >= triBatchesToDrawCapacity_) {
                // Growing as soon as the last entry is taken keeps current + 1 valid for the next
                // new batch. With 4 entries, opening batch 3 meets 4 >= 4 and the array grows to
                // 5.
                triBatchesToDrawCapacity_ =
                    static_cast<int>(float(triBatchesToDrawCapacity_) * 1.4f);
                triBatchesToDraw_.resize(static_cast<size_t>(triBatchesToDrawCapacity_));
                // The resize may have moved the array, so the pointer is taken again from the
                // batch number.
                current = triBatchesToDraw_.data() + batch;
            }
        }
        previousMerges = merges;
        previousMaterialID = materialID;
        first = false;
    }

    // The fallback array is filled from its start, whereas in the buffer the same data belongs
    // behind what earlier flushes wrote, hence the offset.
    if (mappedVertices == nullptr) {
        vertexBuffer_->updateSubData(verts_.get(), sizeof(TexturedVertex) * size_t(vertexBase),
                                     sizeof(TexturedVertex) * size_t(copiedVertex));
    }
    if (mappedIndices == nullptr) {
        indexBuffer_->updateSubData(indices_.get(), sizeof(unsigned short) * size_t(indexBase),
                                    sizeof(unsigned short) * size_t(copiedIndex));
    }

    for (int i = 0; i <= batch; ++i) {
        const TriangleBatch& current = triBatchesToDraw_[size_t(i)];
        // Every batch gets a pass of its own, since the pipeline is set up from the command that
        // stands for the batch. The offset is counted in indices and becomes bytes for the draw
        // call.
        beginRenderPass(current.cmd);
        if (commandBuffer_) {
            commandBuffer_->setVertexBuffer(vertexBuffer_);
            commandBuffer_->setIndexBuffer(indexBuffer_);
            commandBuffer_->setProgramState(current.cmd->getPipelineDescriptor().programState);
            commandBuffer_->drawElements(
                backend::PrimitiveType::TRIANGLE, backend::IndexFormat::U_SHORT,
                size_t(current.indicesToDraw), sizeof(unsigned short) * size_t(current.offset));
            commandBuffer_->endRenderPass();
        }
        ++drawnBatches_;
        // This adds up indices, not distinct vertices: a quad counts as 6.
        drawnVertices_ += uint32_t(current.indicesToDraw);
    }

    // The pointers are dropped and the queued counters cleared together; if they disagreed, the
    // next flush would compute a wrong base.
    queuedTriangleCommands_.clear();
    queuedVertex_ = 0;
    queuedIndex_ = 0;
}

// Opens a pass and applies the renderer's whole current state to it: attachments, viewport,
// culling, winding, scissor, pipeline, depth and stencil. From the command it takes just the
// pipeline descriptor. The caller binds buffers and program state, draws, and must end the pass.
void Renderer::beginRenderPass(RenderCommand* command) {
    if (commandBuffer_ == nullptr) return;
    commandBuffer_->beginRenderPass(renderPassDescriptor_);
    commandBuffer_->setViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    commandBuffer_->setCullMode(cullMode_);
    commandBuffer_->setWinding(winding_);
    commandBuffer_->setScissorRect(scissorEnabled_, scissorRect_.x, scissorRect_.y,
                                   scissorRect_.width, scissorRect_.height);
    if (renderPipeline_) {
        renderPipeline_->update(command->getPipelineDescriptor(), renderPassDescriptor_);
    }
    // Stays null when the pass has neither test enabled, which tells the command buffer that no
    // depth-stencil state applies. The pass descriptor decides this, while the details come from
    // depthStencilDescriptor_.
    backend::DepthStencilState* depthStencilState = nullptr;
    if (renderPassDescriptor_.depthTestEnabled || renderPassDescriptor_.stencilTestEnabled) {
        if (backend::Device* device = backend::Device::getInstance()) {
            depthStencilState = device->createDepthStencilState(depthStencilDescriptor_);
        }
    }
    commandBuffer_->setDepthStencilState(depthStencilState);
    commandBuffer_->setRenderPipeline(renderPipeline_);
    commandBuffer_->setStencilReferenceValue(stencilReferenceValue_);
}

// Draws one command from its own buffers, outside the shared pair; drawCommand has flushed the
// triangles before it. Both callbacks run even if nothing can be drawn, so a pair that sets and
// restores state stays balanced.
void Renderer::drawCustomCommand(CustomCommand* command) {
    // This runs before the buffers are looked at and before the pass begins, so the callback can
    // still supply buffers or change renderer state for this draw.
    if (command->getBeforeCallback()) command->getBeforeCallback()();

    const bool indexed = command->getDrawType() == CustomCommand::DrawType::ELEMENT;
    // Without its buffers the draw would read whatever was bound before.
    const bool drawable = commandBuffer_ != nullptr && command->getVertexBuffer() != nullptr &&
                          (!indexed || command->getIndexBuffer() != nullptr);
    if (drawable) {
        beginRenderPass(command);
        commandBuffer_->setVertexBuffer(command->getVertexBuffer());
        commandBuffer_->setProgramState(command->getPipelineDescriptor().programState);
        commandBuffer_->setLineWidth(command->getLineWidth());
        size_t drawnCount = 0;
        if (indexed) {
            commandBuffer_->setIndexBuffer(command->getIndexBuffer());
            commandBuffer_->drawElements(command->getPrimitiveType(), command->getIndexFormat(),
                                         command->getIndexDrawCount(),
                                         command->getIndexDrawOffset());
            drawnCount = command->getIndexDrawCount();
        } else {
            commandBuffer_->drawArrays(command->getPrimitiveType(), command->getVertexDrawStart(),
                                       command->getVertexDrawCount());
            drawnCount = command->getVertexDrawCount();
        }
        ++drawnBatches_;
        drawnVertices_ += static_cast<uint32_t>(drawnCount);
        commandBuffer_->endRenderPass();
    }

    if (command->getAfterCallback()) command->getAfterCallback()();
}

// ---- Buffer pool ----

bool Renderer::addTriangleBuffers() {
    // Both buffers are created before either list grows, so the lists keep equal lengths and one
    // index names a matching pair. If the second buffer fails, the first is released and the pool
    // is as it was. The pair in use doesn't change here.
    backend::Device* device = backend::Device::getInstance();
    if (device == nullptr) return false;
    backend::Buffer* vertexBuffer = device->newBuffer(sizeof(TexturedVertex) * VBO_SIZE,
                                                      BufferType::VERTEX, BufferUsage::DYNAMIC);
    if (vertexBuffer == nullptr) return false;
    backend::Buffer* indexBuffer = device->newBuffer(sizeof(unsigned short) * INDEX_VBO_SIZE,
                                                     BufferType::INDEX, BufferUsage::DYNAMIC);
    if (indexBuffer == nullptr) {
        vertexBuffer->release();
        return false;
    }
    triangleBuffers_.vertexBuffers.push_back(vertexBuffer);
    triangleBuffers_.indexBuffers.push_back(indexBuffer);
    return true;
}

// Moves on to the following pair, creating it if the pool ends here. The caller must have flushed:
// the queued counters are set to zero, and commands still waiting would be written to the wrong
// buffers. On failure the old pair and its counters stay in place.
bool Renderer::nextTriangleBuffers() {
    const size_t next = triangleBuffers_.currentIndex + 1;
    if (next >= triangleBuffers_.vertexBuffers.size() && !addTriangleBuffers()) {
        log("Renderer: no buffers for more triangles this frame; the rest are not drawn");
        return false;
    }
    useTriangleBuffers(next);
    filledVertex_ = 0;
    filledIndex_ = 0;
    queuedVertex_ = 0;
    queuedIndex_ = 0;
    return true;
}

// The index must lie within the pool. The fill counters are not touched, so a caller that returns
// to a used pair has to reset them, as endFrame does.
void Renderer::useTriangleBuffers(size_t index) {
    triangleBuffers_.currentIndex = index;
    vertexBuffer_ = triangleBuffers_.vertexBuffers[index];
    indexBuffer_ = triangleBuffers_.indexBuffers[index];
}

// ---- State ----

void Renderer::pushStateBlock() {
    // Saves three settings: depth test, depth write and culling. Stencil, viewport, scissor and
    // render target are not part of the block, so a change to them inside it outlasts
    // popStateBlock. Every push needs its pop.
    stateStack_.push(SavedState{depthStencilDescriptor_.depthTestEnabled,
                                depthStencilDescriptor_.depthWriteEnabled, cullMode_});
}

void Renderer::popStateBlock() {
    // This refers to the entry on the stack and doesn't copy it, so the pop has to come after the
    // last use.
    const SavedState& state = stateStack_.top();
    renderPassDescriptor_.depthTestEnabled = state.depthTest;
    depthStencilDescriptor_.depthTestEnabled = state.depthTest;
    depthStencilDescriptor_.depthWriteEnabled = state.depthWrite;
    cullMode_ = state.cullMode;
    stateStack_.pop();
}

// The setting lives in two descriptors that beginRenderPass uses differently: the pass's flag
// decides whether a depth-stencil state is made at all, the other one is part of that state's
// contents. Both have to agree for the test to take effect.
void Renderer::setDepthTest(bool enabled) {
    depthStencilDescriptor_.depthTestEnabled = enabled;
    renderPassDescriptor_.depthTestEnabled = enabled;
}

// Kept in two descriptors for the same reason as the depth test.
void Renderer::setStencilTest(bool enabled) {
    depthStencilDescriptor_.stencilTestEnabled = enabled;
    renderPassDescriptor_.stencilTestEnabled = enabled;
}

// Both faces get the same function and mask, so the winding of a triangle makes no difference to
// the stencil test.
void Renderer::setStencilCompareFunction(CompareFunction function, uint32_t reference,
                                         uint32_t readMask) {
    for (backend::StencilDescriptor* face :
         {&depthStencilDescriptor_.frontFaceStencil, &depthStencilDescriptor_.backFaceStencil}) {
        face->stencilCompareFunction = function;
        face->readMask = readMask;
    }
    // The reference is not part of the depth-stencil descriptor; beginRenderPass hands it to the
    // command buffer separately.
    stencilReferenceValue_ = reference;
}

void Renderer::setStencilOperation(StencilOperation stencilFailure, StencilOperation depthFailure,
                                   StencilOperation pass) {
    for (backend::StencilDescriptor* face :
         {&depthStencilDescriptor_.frontFaceStencil, &depthStencilDescriptor_.backFaceStencil}) {
        face->stencilFailureOperation = stencilFailure;
        face->depthFailureOperation = depthFailure;
        face->depthStencilPassOperation = pass;
    }
}

void Renderer::setStencilWriteMask(uint32_t mask) {
    depthStencilDescriptor_.frontFaceStencil.writeMask = mask;
    depthStencilDescriptor_.backFaceStencil.writeMask = mask;
}

// The stencil getters read the front face alone, which is enough because the setters write the
// same values to both faces. A setter for a single face would make them incomplete.
StencilOperation Renderer::getStencilFailureOperation() const {
    return depthStencilDescriptor_.frontFaceStencil.stencilFailureOperation;
}

StencilOperation Renderer::getStencilPassDepthFailureOperation() const {
    return depthStencilDescriptor_.frontFaceStencil.depthFailureOperation;
}

StencilOperation Renderer::getStencilDepthPassOperation() const {
    return depthStencilDescriptor_.frontFaceStencil.depthStencilPassOperation;
}

CompareFunction Renderer::getStencilCompareFunction() const {
    return depthStencilDescriptor_.frontFaceStencil.stencilCompareFunction;
}

uint32_t Renderer::getStencilReadMask() const {
    return depthStencilDescriptor_.frontFaceStencil.readMask;
}

uint32_t Renderer::getStencilWriteMask() const {
    return depthStencilDescriptor_.frontFaceStencil.writeMask;
}

// Stored for the next pass that begins; a pass sets the viewport anew each time, so nothing is
// sent to the command buffer here.
void Renderer::setViewPort(int x, int y, unsigned int width, unsigned int height) {
    viewport_ = Viewport{x, y, width, height};
}

void Renderer::setScissorRect(float x, float y, float width, float height) {
    scissorRect_ = ScissorRect{x, y, width, height};
}

// Chooses what later passes draw into. A target whose flag is missing is cleared together with its
// texture, even if one was passed in, so nothing remains of the previous target. Triangles still
// queued would be drawn into the new target, since passes read the descriptor when they begin; a
// callback command is a fitting place for the call, as the flush before it has drawn them.
void Renderer::setRenderTarget(RenderTargetFlag flags, Texture2D* colorAttachment,
                               Texture2D* depthAttachment, Texture2D* stencilAttachment) {
    renderTargetFlag_ = flags;

    if (hasFlag(flags, RenderTargetFlag::COLOR)) {
        renderTargets_.color = colorAttachment;
        renderPassDescriptor_.needColorAttachment = true;
        renderPassDescriptor_.colorAttachmentTexture =
            colorAttachment ? colorAttachment->getBackendTexture() : nullptr;
    } else {
        renderTargets_.color = nullptr;
        renderPassDescriptor_.needColorAttachment = false;
        renderPassDescriptor_.colorAttachmentTexture = nullptr;
    }

    if (hasFlag(flags, RenderTargetFlag::DEPTH)) {
        renderTargets_.depth = depthAttachment;
        // The pass's test flags follow the target flags and replace what setDepthTest or
        // setStencilTest put there; the depth-stencil descriptor keeps its own flags.
        renderPassDescriptor_.depthTestEnabled = true;
        renderPassDescriptor_.depthAttachmentTexture =
            depthAttachment ? depthAttachment->getBackendTexture() : nullptr;
    } else {
        renderTargets_.depth = nullptr;
        renderPassDescriptor_.depthTestEnabled = false;
        renderPassDescriptor_.depthAttachmentTexture = nullptr;
    }

    if (hasFlag(flags, RenderTargetFlag::STENCIL)) {
        renderTargets_.stencil = stencilAttachment;
        renderPassDescriptor_.stencilTestEnabled = true;
        renderPassDescriptor_.stencilAttachmentTexture =
            stencilAttachment ? stencilAttachment->getBackendTexture() : nullptr;
    } else {
        renderTargets_.stencil = nullptr;
        renderPassDescriptor_.stencilTestEnabled = false;
        renderPassDescriptor_.stencilAttachmentTexture = nullptr;
    }
}

// Tells whether a node's rectangle may be seen, so that sprites off the screen need not be queued.
// Instead of intersecting two rectangles it widens the visible one by half the node's extent on
// every side and tests a single point, the node's centre. When there is no scene or another camera
// is visiting, the answer is true, so nothing is left out by mistake.
bool Renderer::checkVisibility(const Mat4& transform, const Size& size) {
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    const Camera* camera = Camera::getVisitingCamera();
    // Only the default camera's view is tested.
    if (scene == nullptr || camera == nullptr || camera != scene->getDefaultCamera()) return true;

    Rect visibleRect(director->getVisibleOrigin(), director->getVisibleSize());

    const float hw = size.width / 2.0f;
    const float hh = size.height / 2.0f;
    Vec3 center(hw, hh, 0.0f);
    transform.transformPoint(&center);
    const Vec2 onScreen = camera->projectGL(center);

    const float* m = transform.m;
    // Half the width of the upright box around the transformed rectangle. Two corners are enough,
    // as the other two are their mirror images and the absolute value covers them. For a 100 by
    // 100 square turned by 45 degrees the terms are about 35.4 each, so one corner gives 0 and the
    // other 70.7, which is the half width.
    const float halfWidth =
        std::max(std::fabs(hw * m[0] + hh * m[4]), std::fabs(hw * m[0] - hh * m[4]));
    const float halfHeight =
        std::max(std::fabs(hw * m[1] + hh * m[5]), std::fabs(hw * m[1] - hh * m[5]));

    // The origin moves by one half extent and the size grows by two, so both sides gain equally.
    // For a 960 wide view from 0 and a half width of 50, the range becomes -50 to 1010: a centre
    // at -40 still counts as visible, one at -60 doesn't.
    visibleRect.origin.x -= halfWidth;
    visibleRect.origin.y -= halfHeight;
    visibleRect.size.width += halfWidth * 2.0f;
    visibleRect.size.height += halfHeight * 2.0f;
    return visibleRect.containsPoint(onScreen);
}

}  // namespace engine
