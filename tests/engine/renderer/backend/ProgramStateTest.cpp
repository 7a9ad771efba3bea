/*
 * Checks how a program state turns uniform values into the byte buffers of the vertex and fragment
 * stage, and how it shares values, textures and the vertex layout with other states. A fake
 * program supplies buffer sizes and uniform descriptions, and a fake texture does nothing but
 * count references and hold a descriptor, so no GPU is involved. Tests look a location up by name,
 * write through setUniform and read the raw stage buffer back at a byte offset. Two short tests at
 * the end cover the vertex layout and the bits per element of texture formats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"

using namespace engine::backend;

namespace {

// A program whose uniforms are given by the test: name -> (stage, info).
class FakeProgram : public Program {
public:
    FakeProgram(size_t vertexSize, size_t fragmentSize)
        : Program("", ""), vertexSize_(vertexSize), fragmentSize_(fragmentSize) {}

    // Stores the info under its name and its location, because lookups come in both ways. Two
    // uniforms of one stage with the same location would overwrite each other in the second map. A
    // uniform used by both stages is added once per stage, each time with that stage's own
    // location.
    void addUniform(const std::string& name, ShaderStage stage, UniformInfo info) {
        auto& infos = stage == ShaderStage::VERTEX ? vertexInfos_ : fragmentInfos_;
        auto& byLocation = stage == ShaderStage::VERTEX ? vertexByLocation_ : fragmentByLocation_;
        infos[name] = info;
        byLocation[info.location] = info;
    }

    UniformLocation getUniformLocation(const std::string& name) const override {
        UniformLocation location;
        const auto v = vertexInfos_.find(name);
        const auto f = fragmentInfos_.find(name);
        location.location[0] = v != vertexInfos_.end() ? v->second.location : -1;
        location.location[1] = f != fragmentInfos_.end() ? f->second.location : -1;
        // The missing stage decides: no vertex location means FRAGMENT, no fragment location means
        // VERTEX. A name unknown to both therefore also ends up as FRAGMENT, with -1 in both
        // places.
        location.shaderStage = location.location[0] == -1   ? ShaderStage::FRAGMENT
                               : location.location[1] == -1 ? ShaderStage::VERTEX
                                                            : ShaderStage::VERTEX_AND_FRAGMENT;
        return location;
    }
    UniformLocation getUniformLocation(Uniform) const override { return {}; }
    int getAttributeLocation(const std::string&) const override { return -1; }
    int getAttributeLocation(Attribute) const override { return -1; }
    int getMaxVertexLocation() const override { return -1; }
    int getMaxFragmentLocation() const override { return -1; }
    std::unordered_map<std::string, AttributeBindInfo> getActiveAttributes() const override {
        return {};
    }
    size_t getUniformBufferSize(ShaderStage stage) const override {
        return stage == ShaderStage::VERTEX ? vertexSize_ : fragmentSize_;
    }
    const UniformInfo& getActiveUniformInfo(ShaderStage stage, int location) override {
        auto& byLocation = stage == ShaderStage::VERTEX ? vertexByLocation_ : fragmentByLocation_;
        // An unknown location gets an all-zero entry, so there is always something to return a
        // reference to. References into an unordered_map survive later insertions, so earlier
        // results stay valid.
        return byLocation.try_emplace(location, UniformInfo{0, 0, 0, false, 0, 0, false, false})
            .first->second;
    }
    const std::unordered_map<std::string, UniformInfo>& getAllActiveUniformInfo(
        ShaderStage stage) const override {
        return stage == ShaderStage::VERTEX ? vertexInfos_ : fragmentInfos_;
    }

private:
    size_t vertexSize_;
    size_t fragmentSize_;
    std::unordered_map<std::string, UniformInfo> vertexInfos_;
    std::unordered_map<std::string, UniformInfo> fragmentInfos_;
    std::unordered_map<int, UniformInfo> vertexByLocation_;
    std::unordered_map<int, UniformInfo> fragmentByLocation_;
};

// The overrides are empty because the tests need only what the base class does: reference counting
// and keeping the descriptor.
class FakeTexture : public Texture2DBackend {
public:
    FakeTexture() : Texture2DBackend(TextureDescriptor{}) {}
    void updateSamplerDescriptor(const SamplerDescriptor&) override {}
    void getBytes(size_t, size_t, size_t, size_t, bool, BytesCallback) override {}
    void generateMipmaps() override {}
    void updateData(const uint8_t*, size_t, size_t, size_t) override {}
    void updateCompressedData(const uint8_t*, size_t, size_t, size_t, size_t) override {}
    void updateSubData(size_t, size_t, size_t, size_t, size_t, const uint8_t*) override {}
    void updateCompressedSubData(size_t, size_t, size_t, size_t, size_t, size_t,
                                 const uint8_t*) override {}
};

// Uses the location as the byte offset too, so a test can read a uniform back at the number it was
// declared with. `size` is the room taken in the buffer by all elements together, padding
// included: two 3x3 matrices are declared with count 2 and size 96.
UniformInfo uniform(int location, uint32_t size, int count = 1, uint32_t type = 0,
                    bool isMatrix = false, bool needConvert = false) {
    UniformInfo info;
    info.count = count;
    info.location = location;
    info.bufferOffset = uint32_t(location);
    info.type = type;
    info.isArray = true;
    info.size = size;
    info.isMatrix = isMatrix;
    info.needConvert = needConvert;
    return info;
}

// Copies `count` values of T starting `offset` bytes into the stage's buffer. There is no bounds
// check, so callers must keep offset + count * sizeof(T) within the 96 vertex or 144 fragment
// bytes of the fixture. memcpy avoids reading the char buffer through a pointer of another type.
template <class T>
std::vector<T> read(const ProgramState& state, ShaderStage stage, size_t offset, size_t count) {
    char* buffer = nullptr;
    size_t size = 0;
    if (stage == ShaderStage::VERTEX) {
        state.getVertexUniformBuffer(&buffer, size);
    } else {
        state.getFragmentUniformBuffer(&buffer, size);
    }
    std::vector<T> values(count);
    std::memcpy(values.data(), buffer + offset, count * sizeof(T));
    return values;
}

// Vertex buffer, 96 bytes: u_MVPMatrix at 0-63, u_bvec3 at 64-67, u_shared at 80-95. Fragment
// buffer, 144 bytes: u_vec3 at 0-15, u_ivec3 at 16-31, u_shared at 32-47, u_mat3 at 48-143. A new
// uniform has to keep clear of these ranges, or tests that expect zeros elsewhere will break.
class ProgramStateTest : public testing::Test {
protected:
    void SetUp() override {
        program = new FakeProgram(96, 144);
        program->addUniform("u_MVPMatrix", ShaderStage::VERTEX, uniform(0, 64, 1, 0, true));
        program->addUniform("u_shared", ShaderStage::VERTEX, uniform(80, 16));
        program->addUniform("u_shared", ShaderStage::FRAGMENT, uniform(32, 16));
        program->addUniform("u_vec3", ShaderStage::FRAGMENT, uniform(0, 16, 1, 0, false, true));
        program->addUniform("u_mat3", ShaderStage::FRAGMENT, uniform(48, 96, 2, 0, true, true));
        // The type is 1 for the int vector and 2 for the bool vector, while the float uniforms use
        // 0; the component size follows from it, 4 bytes against 1.
        program->addUniform("u_ivec3", ShaderStage::FRAGMENT, uniform(16, 16, 1, 1, false, true));
        program->addUniform("u_bvec3", ShaderStage::VERTEX, uniform(64, 4, 1, 2, false, true));
        state = new ProgramState(program);
    }
    void TearDown() override {
        state->release();
        program->release();
    }

    FakeProgram* program = nullptr;
    ProgramState* state = nullptr;
};

TEST_F(ProgramStateTest, MatrixAtVertexLocationZeroLeavesTheFragmentBufferAlone) {
    std::vector<float> matrix(16);
    for (int i = 0; i < 16; ++i) matrix[i] = float(i + 1);
    state->setUniform(state->getUniformLocation("u_MVPMatrix"), matrix.data(), 64);

    EXPECT_EQ(read<float>(*state, ShaderStage::VERTEX, 0, 16), matrix);
    // Location 0 is a real offset in both stages, since u_vec3 also lies at 0. A write that went
    // to the fragment stage by mistake would show up in these 32 floats.
    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 0, 32), std::vector<float>(32, 0.0f));
}

TEST_F(ProgramStateTest, UniformOfBothStagesLandsInBothBuffers) {
    // One location carries both offsets, 80 for the vertex and 32 for the fragment stage, so a
    // single setUniform call has to write the same 16 bytes at two different places.
    const UniformLocation location = state->getUniformLocation("u_shared");
    ASSERT_EQ(location.shaderStage, ShaderStage::VERTEX_AND_FRAGMENT);
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    state->setUniform(location, color, sizeof(color));

    EXPECT_EQ(read<float>(*state, ShaderStage::VERTEX, 80, 4),
              std::vector<float>(color, color + 4));
    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 32, 4),
              std::vector<float>(color, color + 4));
}

// The caller passes three tightly packed components and the buffer holds four, the last one zero.
// For floats and ints 12 bytes become 16; for bools 3 bytes become 4.
TEST_F(ProgramStateTest, ThreeComponentVectorsGetAPaddingComponent) {
    const float vec3[3] = {1.0f, 2.0f, 3.0f};
    state->setUniform(state->getUniformLocation("u_vec3"), vec3, sizeof(vec3));
    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 0, 4),
              (std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f}));

    const int32_t ivec3[3] = {-1, 7, 9};
    state->setUniform(state->getUniformLocation("u_ivec3"), ivec3, sizeof(ivec3));
    EXPECT_EQ(read<int32_t>(*state, ShaderStage::FRAGMENT, 16, 4),
              (std::vector<int32_t>{-1, 7, 9, 0}));

    const uint8_t bvec3[3] = {1, 0, 1};
    state->setUniform(state->getUniformLocation("u_bvec3"), bvec3, sizeof(bvec3));
    EXPECT_EQ(read<uint8_t>(*state, ShaderStage::VERTEX, 64, 4),
              (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST_F(ProgramStateTest, TwoThreeByThreeMatricesTakeNinetySixBytes) {
    std::vector<float> matrices(18);
    for (int i = 0; i < 18; ++i) matrices[i] = float(i + 1);
    // 72 bytes are two matrices of nine floats. Each group of three gets a fourth, zero float, so
    // one matrix grows from 36 to 48 bytes and both fill the declared 96.
    state->setUniform(state->getUniformLocation("u_mat3"), matrices.data(), 72);

    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 48, 24),
              (std::vector<float>{1,  2,  3,  0, 4,  5,  6,  0, 7,  8,  9,  0,
                                  10, 11, 12, 0, 13, 14, 15, 0, 16, 17, 18, 0}));
}

TEST_F(ProgramStateTest, ConversionTakesOnlyWholeElementsOfTheCallersData) {
    // Six floats hold one whole matrix and a part of the second: only the
    // first is read, and the second is written as zeros.
    std::vector<float> partial = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // The size passed is what counts, not the length of the vector: 40 bytes are ten floats. 40 /
    // 36 leaves one whole matrix, so the tenth value does not appear in the buffer.
    state->setUniform(state->getUniformLocation("u_mat3"), partial.data(), 40);

    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 48, 24),
              (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ProgramStateTest, WritesStopAtTheEndOfTheStageBuffer) {
    // u_shared lies at 80 of a 96-byte vertex buffer: 32 bytes would pass its
    // end, so only the 16 that fit are written.
    std::vector<float> values(8, 5.0f);
    UniformLocation location = state->getUniformLocation("u_shared");
    // Limits the write to the vertex stage; with both stages set, the fragment buffer, which has
    // room for all 32 bytes at offset 32, would be written too.
    location.shaderStage = ShaderStage::VERTEX;
    state->setUniform(location, values.data(), 32);
    EXPECT_EQ(read<float>(*state, ShaderStage::VERTEX, 80, 4), std::vector<float>(4, 5.0f));

    UniformLocation outside;
    // 96 is the size of the vertex buffer, so the offset lies just past its last byte and no room
    // is left.
    outside.location[0] = 96;
    state->setUniform(outside, values.data(), 4);  // nothing to write into
}

TEST_F(ProgramStateTest, MissingLocationsWriteNothing) {
    const UniformLocation missing = state->getUniformLocation("u_missing");
    EXPECT_EQ(missing.location[0], -1);
    EXPECT_EQ(missing.location[1], -1);
    EXPECT_EQ(missing.shaderStage, ShaderStage::FRAGMENT);
    const float value = 1.0f;
    state->setUniform(missing, &value, sizeof(value));
    // The stage is FRAGMENT but the location is -1. It must be skipped, not used as an offset, so
    // the buffer stays zero.
    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 0, 32), std::vector<float>(32, 0.0f));
}

TEST_F(ProgramStateTest, CloneCopiesBuffersButSharesTheVertexLayout) {
    const float first[4] = {1, 1, 1, 1};
    const UniformLocation location = state->getUniformLocation("u_shared");
    state->setUniform(location, first, sizeof(first));

    ProgramState* clone = state->clone();
    EXPECT_EQ(clone->getProgram(), program);
    const float second[4] = {2, 2, 2, 2};
    // The location found through the original works on the clone because both use the same
    // program. The original must keep its ones.
    clone->setUniform(location, second, sizeof(second));
    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 32, 4), std::vector<float>(4, 1.0f));
    EXPECT_EQ(read<float>(*clone, ShaderStage::FRAGMENT, 32, 4), std::vector<float>(4, 2.0f));

    // Set through the clone and seen through the original: there is one layout object, so changing
    // it for one state changes it for the other.
    clone->getVertexLayout()->setAttribute("a_position", 0, VertexFormat::FLOAT3, 0, false);
    EXPECT_EQ(state->getVertexLayout()->getAttributes().count("a_position"), 1u);
    clone->release();
}

TEST_F(ProgramStateTest, BindingATextureReleasesTheOneBoundBefore) {
    auto* a = new FakeTexture();
    auto* b = new FakeTexture();
    UniformLocation location;
    location.location[1] = 2;
    location.shaderStage = ShaderStage::FRAGMENT;

    // Two references from here on: the one from new and the one held by the state.
    state->setTexture(location, 0, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // Same location, other slot: the location holds one binding, so b replaces a and is not added
    // beside it.
    state->setTexture(location, 1, b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    const TextureInfo& info = state->getFragmentTextureInfos().at(2);
    EXPECT_EQ(info.textures, std::vector<TextureBackend*>{b});
    EXPECT_EQ(info.slot, std::vector<uint32_t>{1});

    // Binding the texture a location already holds keeps it alive.
    b->release();
    // The state now holds the only reference to b. Rebinding must not let go of the old texture
    // before taking the new one, since both are the same object and it would be destroyed in
    // between.
    state->setTexture(location, 1, b);
    EXPECT_EQ(b->getReferenceCount(), 1u);

    ProgramState* clone = state->clone();
    // The clone takes its own reference to the bound texture and gives it back when it is
    // released.
    EXPECT_EQ(b->getReferenceCount(), 2u);
    clone->release();
    EXPECT_EQ(b->getReferenceCount(), 1u);
    // The reference from new is the last one to a. b needs no release here, because the remaining
    // reference belongs to the state and goes with it.
    a->release();
}

TEST_F(ProgramStateTest, StatesShareValuesUntilOneWritesItsOwn) {
    ProgramState* other = new ProgramState(program);
    const auto ownsItsValues = [&] { return !state->sharesUniformsWith(*other); };
    EXPECT_FALSE(ownsItsValues()) << "fresh states of one program hold one copy";

    std::vector<float> matrix(16);
    for (int i = 0; i < 16; ++i) matrix[i] = float(i + 1);
    const UniformLocation mvp = state->getUniformLocation("u_MVPMatrix");
    state->setUniform(mvp, matrix.data(), 64);
    other->setUniform(mvp, matrix.data(), 64);
    // Sharing follows from equal contents, not from a common history: both states wrote the same
    // matrix separately and still end on one copy.
    EXPECT_FALSE(ownsItsValues()) << "equal writes keep the states on one copy";

    const UniformLocation shared = state->getUniformLocation("u_shared");
    const float ones[4] = {1, 1, 1, 1};
    state->setUniform(shared, ones, sizeof(ones));
    // Writing u_shared in one state must separate the two first. The other state keeps zeros in
    // both stages, and the matrix written before is still in its buffers.
    EXPECT_TRUE(ownsItsValues());
    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 32, 4), std::vector<float>(4, 1.0f));
    EXPECT_EQ(read<float>(*other, ShaderStage::FRAGMENT, 32, 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(read<float>(*other, ShaderStage::VERTEX, 80, 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(read<float>(*other, ShaderStage::VERTEX, 0, 16), matrix);

    auto* texture = new FakeTexture();
    UniformLocation sampler;
    sampler.location[1] = 2;
    sampler.shaderStage = ShaderStage::FRAGMENT;
    other->setTexture(sampler, 0, texture);
    // The texture bindings belong to the shared values as well, so a texture bound in one state
    // must not appear in the other.
    EXPECT_TRUE(state->getFragmentTextureInfos().empty());
    EXPECT_EQ(other->getFragmentTextureInfos().at(2).textures,
              std::vector<TextureBackend*>{texture});

    // Writing the same values again brings the two back onto one copy, which
    // holds the texture once.
    other->setUniform(shared, ones, sizeof(ones));
    state->setTexture(sampler, 0, texture);
    EXPECT_FALSE(ownsItsValues());
    // One reference from new and one from the common copy; two separate copies would make it 3.
    EXPECT_EQ(texture->getReferenceCount(), 2u);

    // A new state starts from zeros whatever the others hold, and the others
    // keep their values when one of them goes.
    ProgramState* fresh = new ProgramState(program);
    EXPECT_EQ(read<float>(*fresh, ShaderStage::VERTEX, 0, 24), std::vector<float>(24, 0.0f));
    EXPECT_TRUE(fresh->getFragmentTextureInfos().empty());
    fresh->release();
    // `state` uses the same copy as `other`, so releasing `other` must leave the values in place
    // for the reads that follow.
    other->release();
    EXPECT_EQ(read<float>(*state, ShaderStage::VERTEX, 0, 16), matrix);
    EXPECT_EQ(read<float>(*state, ShaderStage::FRAGMENT, 32, 4), std::vector<float>(4, 1.0f));
    texture->release();
}

TEST(VertexLayoutTest, AttributeWithoutAnIndexIsNotStored) {
    VertexLayout layout;
    // size_t(-1) stands for an attribute that was not found, such as -1 from getAttributeLocation
    // converted to size_t; it is dropped, which is why one entry is expected below.
    layout.setAttribute("a_color", size_t(-1), VertexFormat::UBYTE4, 12, true);
    layout.setAttribute("a_position", 0, VertexFormat::FLOAT3, 0, false);
    // A repeated name replaces the earlier entry completely: index, format and offset all come
    // from this second call.
    layout.setAttribute("a_position", 2, VertexFormat::FLOAT2, 4, false);
    layout.setLayout(24);

    ASSERT_EQ(layout.getAttributes().size(), 1u);
    const auto& position = layout.getAttributes().at("a_position");
    EXPECT_EQ(position.index, 2u);
    EXPECT_EQ(position.format, VertexFormat::FLOAT2);
    EXPECT_EQ(position.offset, 4u);
    EXPECT_EQ(layout.getStride(), 24u);
}

TEST(TextureBackendTest, BitsPerElementFollowTheFormat) {
    // Raw format numbers mapped to expected bits. Numbers without a size, among them -1 and 25 at
    // the two ends, have to give 0. The 2 and 4 show why the unit is bits: such elements take less
    // than a byte.
    const std::map<int, int> cases = {{0, 0},  {-1, 0}, {1, 32},  {3, 24},  {5, 8},
                                      {12, 2}, {14, 4}, {21, 16}, {24, 64}, {25, 0}};
    for (const auto& [code, bits] : cases) {
        TextureDescriptor descriptor;
        descriptor.textureFormat = PixelFormat(code);
        descriptor.width = 3;
        descriptor.height = 5;
        FakeTexture texture;
        // Size and format reach the texture through the update, not the constructor, so width,
        // height and bits must all be taken from the new descriptor.
        texture.updateTextureDescriptor(descriptor);
        EXPECT_EQ(texture.getBitsPerElement(), bits) << "format " << code;
        EXPECT_EQ(texture.getWidth(), 3u);
        EXPECT_EQ(texture.getHeight(), 5u);
    }
}

}  // namespace
