/*
 * Keeps the uniform bytes and texture bindings of a program for drawing, and lets states with
 * equal values share one copy. A setter first compares the new value with the current one; only a
 * real change goes through ownContents, which gives the state a private copy if needed, and then
 * shareContents, which looks for an equal published value or publishes this one. Published
 * contents are never changed in place, which is what makes sharing them possible. After a few
 * changes a state stops looking for partners and keeps its private copy. Textures are held by
 * reference count through TextureInfo.
 */
#include "engine/renderer/backend/ProgramState.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#define XXH_INLINE_ALL
#include <xxhash.h>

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
    // Binding one texture replaces whatever was held, so a record that had several slots ends up
    // with exactly one.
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

namespace {

// The values published for sharing, by hash. Only weak references: a value
// lives as long as some state holds it.
struct PublishedContents {
    // Guards the table and purgeAt, which states on different threads share.
    std::mutex mutex;
    std::unordered_multimap<uint64_t, std::weak_ptr<ProgramState::Contents>> byHash;
    // Table size at which shareContents next sweeps out expired entries.
    size_t purgeAt = 1024;
};

PublishedContents& publishedContents() {
    // Never deleted, so states that change during static destruction still find a valid table and
    // mutex.
    static auto* published = new PublishedContents();
    return *published;
}

// The settings a state makes when it is set up (texture, matrix, a few
// uniforms) are the ones other states repeat; later writes are its own.
constexpr uint8_t kYoungWrites = 4;

}  // namespace

// Compares values only and ignores the published flag. Textures are equal when they are the same
// objects in the same slots, not when their pixels match. With equal map sizes, finding each entry
// of one map in the other is enough.
bool ProgramState::Contents::operator==(const Contents& other) const {
    const auto sameTextures = [](const TextureInfoMap& a, const TextureInfoMap& b) {
        if (a.size() != b.size()) return false;
        for (const auto& [location, info] : a) {
            const auto found = b.find(location);
            if (found == b.end() || found->second.slot != info.slot ||
                found->second.textures != info.textures) {
                return false;
            }
        }
        return true;
    };
    return vertexUniforms == other.vertexUniforms && fragmentUniforms == other.fragmentUniforms &&
           sameTextures(vertexTextures, other.vertexTextures) &&
           sameTextures(fragmentTextures, other.fragmentTextures);
}

uint64_t ProgramState::Contents::hash() const {
    // The buffer sizes go into the seeds, so the split between vertex and fragment bytes counts as
    // well as the bytes. Equal contents always hash alike; the reverse is not assumed, and
    // shareContents compares the values.
    uint64_t hash = XXH64(vertexUniforms.data(), vertexUniforms.size(), vertexUniforms.size());
    hash = XXH64(fragmentUniforms.data(), fragmentUniforms.size(), hash + fragmentUniforms.size());
    // Map order is unspecified, so textures combine order-independently.
    for (const TextureInfoMap* map : {&vertexTextures, &fragmentTextures}) {
        for (const auto& [location, info] : *map) {
            // The seed keeps the stages apart: location 0 starts from 0 in the vertex map and from
            // 2147483648 in the fragment map, so the same binding in the other stage gives another
            // hash.
            uint64_t entry = XXH64(info.slot.data(), info.slot.size() * sizeof(uint32_t),
                                   uint64_t(location) + (map == &vertexTextures ? 0 : 1u << 31));
            entry =
                XXH64(info.textures.data(), info.textures.size() * sizeof(TextureBackend*), entry);
            hash += entry;
        }
    }
    return hash;
}

ProgramState::ProgramState(Program* program)
    : program_(program),
      contents_(std::make_shared<Contents>()),
      vertexLayout_(std::make_shared<VertexLayout>()) {
    safeRetain(program_);
    if (program_) {
        // Buffers start zeroed and at their final size; writeUniform never grows them. Without a
        // program both stay empty.
        contents_->vertexUniforms.assign(program_->getUniformBufferSize(ShaderStage::VERTEX), 0);
        contents_->fragmentUniforms.assign(program_->getUniformBufferSize(ShaderStage::FRAGMENT),
                                           0);
    }
    // The program is not part of the contents, so even new states of different programs share one
    // value when their buffer sizes agree.
    shareContents();
}

ProgramState::~ProgramState() {
    safeRelease(program_);
}

ProgramState* ProgramState::clone() const {
    auto* copy = new ProgramState();
    copy->program_ = program_;
    safeRetain(copy->program_);
    // A copy of its own at once (the textures retained for it), as callers
    // of clone expect.
    copy->contents_ = std::make_shared<Contents>(*contents_);
    // The copied flag would be wrong, as the table refers to the original and not to this copy.
    copy->contents_->published = false;
    // The vertex layout, unlike the contents, is shared with the original and not copied.
    copy->vertexLayout_ = vertexLayout_;
    return copy;
}

// Gives contents that may be written in place and raises the version. Call it only once a real
// difference is known: each call counts as a change and may copy both buffers and retain the
// textures again.
ProgramState::Contents& ProgramState::ownContents() {
    ++contentsVersion_;
    // Published contents are copied even when this state is their only holder: they are filed
    // under the hash of their present value, and another state may pick them up through the table
    // at any moment.
    if (contents_->published || contents_.use_count() > 1) {
        auto own = std::make_shared<Contents>(*contents_);
        own->published = false;
        contents_ = std::move(own);
    }
    return *contents_;
}

void ProgramState::shareContents() {
    // Writes one to four still look for a partner; from the fifth on the state skips the hashing
    // and the lock. Contents already published have nothing left to do.
    if (changingWrites_ > kYoungWrites || contents_->published) return;
    const uint64_t hash = contents_->hash();
    // Must stay declared before the lock: locals are destroyed in reverse order, so the mutex is
    // free again when this one lets go.
    std::shared_ptr<Contents> dropped;
    PublishedContents& published = publishedContents();
    std::lock_guard lock(published.mutex);
    // Different values can have the same hash, hence a range of candidates and a full comparison
    // of each.
    auto [it, last] = published.byHash.equal_range(hash);
    while (it != last) {
        std::shared_ptr<Contents> candidate = it->second.lock();
        if (!candidate) {
            // Values a young state passed through die at once; their entries
            // go as they are met, so a chain holds only live values.
            it = published.byHash.erase(it);
            continue;
        }
        if (*candidate == *contents_) {
            // Released after the lock: it may hold the last reference to a texture.
            dropped = std::exchange(contents_, std::move(candidate));
            return;
        }
        ++it;
    }
    // From here on ownContents copies before any write. The flag is set under the lock, together
    // with the entry that makes the contents visible to other states.
    contents_->published = true;
    published.byHash.emplace(hash, contents_);
    // An expired entry can still hold the memory of its contents, since make_shared usually puts
    // object and counters in one block. Doubling the threshold keeps sweeps rare: 600 survivors
    // set the next one at 1200 entries, 100 survivors at 1024.
    if (published.byHash.size() >= published.purgeAt) {
        std::erase_if(published.byHash, [](const auto& entry) { return entry.second.expired(); });
        published.purgeAt = std::max<size_t>(1024, published.byHash.size() * 2);
    }
}

// Remembers the last uniform looked up per stage, which saves the program's lookup when the same
// one is written repeatedly. Needs a program; writeUniform checks that first. The cached pointer
// refers to the program's own record, which the state keeps alive by its reference.
const UniformInfo& ProgramState::uniformInfo(ShaderStage stage, int location) const {
    const int index = stage == ShaderStage::VERTEX ? 0 : 1;
    if (cachedInfo_[index] == nullptr || cachedLocation_[index] != location) {
        cachedInfo_[index] = &program_->getActiveUniformInfo(stage, location);
        cachedLocation_[index] = location;
    }
    return *cachedInfo_[index];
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
        // Each stage has its own buffer and its own offset for the same uniform. The two writes
        // are independent, so one call can count as two changes towards the sharing limit.
        case ShaderStage::VERTEX_AND_FRAGMENT:
            writeUniform(ShaderStage::VERTEX, uniformLocation.location[0], data, size);
            writeUniform(ShaderStage::FRAGMENT, uniformLocation.location[1], data, size);
            break;
    }
}

void ProgramState::writeUniform(ShaderStage stage, int location, const void* data, size_t size) {
    // A negative location means that the stage does not have the uniform; the write is then
    // ignored without a message.
    if (location < 0 || program_ == nullptr || data == nullptr) return;
    const auto bufferOf = [stage](Contents& contents) -> std::vector<char>& {
        return stage == ShaderStage::VERTEX ? contents.vertexUniforms : contents.fragmentUniforms;
    };
    const std::vector<char>& current = bufferOf(*contents_);
    if (size_t(location) >= current.size()) {
        log("ProgramState: uniform at byte %d is outside the %zu-byte %s buffer; not written",
            location, current.size(), stage == ShaderStage::VERTEX ? "vertex" : "fragment");
        return;
    }
    // Location is a byte offset, so this is what is left behind it. In a 64-byte buffer, 32 bytes
    // written at offset 48 find room for 16, and only those are stored.
    const size_t room = current.size() - size_t(location);

    const UniformInfo& info = uniformInfo(stage, location);
    const void* bytes = data;
    size_t length = size;
    std::vector<uint8_t> block;
    if (!info.needConvert) {
        if (size > room) {
            log("ProgramState: %zu uniform bytes at byte %d pass the end of the %zu-byte buffer; "
                "only %zu written",
                size, location, current.size(), room);
        }
        length = std::min(size, room);
    } else {
        // Zeroed first, so padding bytes have a fixed value; otherwise equal uniforms could differ
        // in the comparison below and in the hash.
        block.assign(info.size, 0);
        convertUniformData(info, data, size, block.data(), block.size());
        bytes = block.data();
        length = std::min(block.size(), room);
    }
    // Most writes repeat the value (the projection, every frame).
    if (std::memcmp(current.data() + location, bytes, length) == 0) return;
    // ownContents may replace contents_, so the reference taken in current must not be used after
    // this call. That is why the comparison comes before it.
    std::memcpy(bufferOf(ownContents()).data() + location, bytes, length);
    // Counts real changes only and stops at five, one past the sharing limit.
    if (changingWrites_ <= kYoungWrites) ++changingWrites_;
    shareContents();
}

// Spreads tightly packed groups of three components to groups of four, the layout of the uniform
// buffer. An unknown type leaves the destination as it was.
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
    // A float vec3 takes 12 bytes in and 16 out, so element 1 moves from byte 12 to byte 16. A 3 x
    // 3 float matrix takes 36 in and 48 out, a bvec3 3 in and 4 out.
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
    // A stage takes part if the location names it and has a binding index there. If neither does,
    // the check below is true and nothing changes.
    const bool vertex =
        uniformLocation.shaderStage != ShaderStage::FRAGMENT && uniformLocation.location[0] >= 0;
    const bool fragment =
        uniformLocation.shaderStage != ShaderStage::VERTEX && uniformLocation.location[1] >= 0;
    // True when the location already holds exactly this texture in this slot, so that a repeated
    // binding causes no copy and no new version.
    const auto bound = [&](const TextureInfoMap& infos, int location) {
        const auto found = infos.find(location);
        return found != infos.end() && found->second.slot.size() == 1 &&
               found->second.slot[0] == slot && found->second.textures.size() == 1 &&
               found->second.textures[0] == texture;
    };
    if ((!vertex || bound(contents_->vertexTextures, uniformLocation.location[0])) &&
        (!fragment || bound(contents_->fragmentTextures, uniformLocation.location[1]))) {
        return;
    }
    Contents& contents = ownContents();
    if (vertex) contents.vertexTextures[uniformLocation.location[0]].set(slot, texture);
    if (fragment) contents.fragmentTextures[uniformLocation.location[1]].set(slot, texture);
    // Both stages together count as one change, and the new value is shared only once both are
    // set; no half-updated binding is published.
    if (changingWrites_ <= kYoungWrites) ++changingWrites_;
    shareContents();
}

// Lends the bytes without copying them. The next setter call may swap or free them, so fetch the
// pointer again after a change. Other states may share the same bytes, and a write through the
// pointer would reach them too. An empty buffer gives null and size 0.
void ProgramState::getVertexUniformBuffer(char** buffer, size_t& size) const {
    size = contents_->vertexUniforms.size();
    *buffer = size ? const_cast<char*>(contents_->vertexUniforms.data()) : nullptr;
}

void ProgramState::getFragmentUniformBuffer(char** buffer, size_t& size) const {
    size = contents_->fragmentUniforms.size();
    *buffer = size ? const_cast<char*>(contents_->fragmentUniforms.data()) : nullptr;
}

}  // namespace engine::backend
