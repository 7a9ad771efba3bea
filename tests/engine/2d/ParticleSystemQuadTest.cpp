/*
 * Tests the quad emitter from the corners of a single quad up to pixels on a canvas. The usual
 * path is to build a pooled emitter, set its parameters, add particles by hand and call update(0),
 * which rebuilds the quads from the particle arrays without letting time pass; the test then reads
 * the quads or draws a frame. Particle values are overwritten after addParticles, because birth
 * fills them in. Tests that need textures or drawing run in GPU fixtures.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "RendererTestSupport.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Color4F;
using engine::ParticleSnow;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::Texture2D;
using engine::Vec2;

namespace {

// Clears the current autorelease pool when it goes out of scope. Declared first in a test, it is
// destroyed last, so pooled emitters stay valid for the whole body.
struct PoolDrain {
    ~PoolDrain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Returns an emitter whose one reference belongs to the pool, so callers must not release it. The
// life of 10 seconds keeps particles alive through the short updates used here. A failed init is
// reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
ParticleSystemQuad* makeEmitter(int total) {
    auto* system = new ParticleSystemQuad();
    EXPECT_TRUE(system->initWithTotalParticles(total));
    system->autorelease();
    system->setLife(10.0f);
    return system;
}

// Widens the channels to int, so that arrays compare with == and a failure prints numbers instead
// of characters.
std::array<int, 4> bytes(const Color4B& c) {
    return {c.r, c.g, c.b, c.a};
}
std::array<float, 4> floats(const Color4F& c) {
    return {c.r, c.g, c.b, c.a};
}

// Allows x and y a small error for the sine and cosine of a rotation; z has to be exactly 0.
void expectCorner(const engine::TexturedVertex& corner, float x, float y) {
    EXPECT_NEAR(corner.vertices.x, x, 1e-4f);
    EXPECT_NEAR(corner.vertices.y, y, 1e-4f);
    EXPECT_EQ(corner.vertices.z, 0.0f);
}

TEST(ParticleSystemQuadTest, TurnsQuadsAboutTheirCentre) {
    engine::TexturedQuad quad;
    ParticleSystemQuad::placeQuad(quad, Vec2(100, 50), 10.0f, 0.0f);
    // Half the size of 10 lies on each side of the centre: 100 - 5 = 95 and 50 - 5 = 45.
    expectCorner(quad.bl, 95, 45);
    expectCorner(quad.br, 105, 45);
    expectCorner(quad.tr, 105, 55);
    expectCorner(quad.tl, 95, 55);
    // Rotation is clockwise: the bottom-left corner goes to the top left.
    ParticleSystemQuad::placeQuad(quad, Vec2(100, 50), 10.0f, 90.0f);
    // From the centre, bottom left is (-5, -5). A clockwise quarter turn takes (x, y) to (y, -x),
    // which gives (-5, 5), so the corner lands on (95, 55).
    expectCorner(quad.bl, 95, 55);
    expectCorner(quad.tr, 105, 45);
}

TEST(ParticleSystemQuadTest, ColoursQuadsWithOrWithoutPremultiplying) {
    PoolDrain drain;
    std::srand(5);
    ParticleSystemQuad* system = makeEmitter(3);
    system->setStartColor(Color4F(1.0f, 0.5f, 0.0f, 0.5f));
    // The same colour at both ends means no change over the particle's life, so the bytes below
    // follow from this one colour.
    system->setEndColor(Color4F(1.0f, 0.5f, 0.0f, 0.5f));
    system->setStartSize(10.0f);
    system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    system->addParticles(1);
    // Replaces the position drawn at birth, so that the quad's centre is known.
    system->getParticleData().posx[0] = 100.0f;
    system->getParticleData().posy[0] = 50.0f;
    system->getParticleData().dirX[0] = 0.0f;
    system->getParticleData().dirY[0] = 0.0f;

    system->setOpacityModifyRGB(true);
    system->update(0.0f);
    const auto& quad = system->getQuads()[0];
    // The colour is multiplied by alpha, then scaled to 255 and cut off: red 1 * 0.5 * 255 = 127.5
    // gives 127, green 0.5 * 0.5 * 255 = 63.75 gives 63. Alpha itself is not multiplied again.
    EXPECT_EQ(bytes(quad.tl.colors), (std::array<int, 4>{127, 63, 0, 127}));
    EXPECT_EQ(bytes(quad.br.colors), (std::array<int, 4>{127, 63, 0, 127}));
    expectCorner(quad.bl, 95, 45);

    system->setOpacityModifyRGB(false);
    system->update(0.0f);
    // Without premultiplying, red stays 255 and green is 0.5 * 255, cut to 127; the alpha byte is
    // the same as before.
    EXPECT_EQ(bytes(system->getQuads()[0].bl.colors), (std::array<int, 4>{255, 127, 0, 127}));
}

TEST(ParticleSystemQuadTest, RelativeParticlesStayInTheParent) {
    PoolDrain drain;
    std::srand(5);
    ParticleSystemQuad* system = makeEmitter(2);
    system->setPositionType(ParticleSystem::PositionType::RELATIVE);
    system->setStartSize(4.0f);
    system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    // The position has to be set before the particle is born, because the shift is measured from
    // the emitter's place at birth.
    system->setPosition(Vec2(20, 30));
    system->addParticles(1);
    system->getParticleData().dirX[0] = 0.0f;
    system->getParticleData().dirY[0] = 0.0f;
    system->update(0.0f);
    // Taken by value: the next update writes new vertices into the same quads.
    const engine::Vec3 before = system->getQuads()[0].bl.vertices;
    system->setPosition(Vec2(30, 30));
    system->update(0.0f);
    const engine::Vec3 after = system->getQuads()[0].bl.vertices;
    // Quads are laid out in the emitter's own space. The emitter went from x = 20 to 30, so a
    // particle that keeps its place in the parent appears 10 further left.
    EXPECT_NEAR(after.x, before.x - 10.0f, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
}

TEST(ParticleSystemQuadTest, LaysSixIndicesPerParticle) {
    PoolDrain drain;
    ParticleSystemQuad* system = makeEmitter(3);
    // Each particle owns four vertices, starting at 4 * i, and two triangles that share the middle
    // two: 0, 1, 2 and 3, 2, 1 for the first, 4, 5, 6 and 7, 6, 5 for the second. The indices
    // cover the full capacity although no particle has been added.
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 2, 1,  4,  5,  6,
                                            7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_EQ(system->getIndices(), expected);
    EXPECT_EQ(system->getQuads().size(), 3u);
}

TEST(ParticleSystemQuadTest, ResizesItsStorage) {
    PoolDrain drain;
    std::srand(9);
    ParticleSystemQuad* system = makeEmitter(10);
    system->setLife(4.0f);

    // Smaller: the storage stays.
    system->setTotalParticles(6);
    EXPECT_EQ(system->getTotalParticles(), 6);
    EXPECT_EQ(system->getAllocatedParticles(), 10);
    // The rate is worked out anew as total / life: 6 / 4 = 1.5 here and 40 / 4 = 10 below.
    EXPECT_EQ(system->getEmissionRate(), 1.5f);

    // Larger: storage for the new count, and a fresh start.
    system->addParticles(5);
    system->setTotalParticles(40);
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_EQ(system->getAllocatedParticles(), 40);
    EXPECT_EQ(system->getParticleData().getMaxCount(), 40);
    EXPECT_EQ(system->getQuads().size(), 40u);
    EXPECT_EQ(system->getIndices().size(), 240u);
    EXPECT_EQ(system->getEmissionRate(), 10.0f);
    system->update(0.0f);
    // With a rate of 0 the next update adds no newborns, so a count of 0 shows that the five
    // earlier particles are gone.
    system->setEmissionRate(0.0f);
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

// A count the storage cannot take changes nothing at all: the particles,
// their arrays and the parameters stay as they were.
TEST(ParticleSystemQuadTest, AFailedEnlargementLeavesTheEmitterIntact) {
    PoolDrain drain;
    std::srand(9);
    ParticleSystemQuad* system = makeEmitter(10);
    // Differs from total / life, which is 10 / 10 = 1, so a rate worked out anew by the refused
    // call would show.
    system->setEmissionRate(3.0f);
    system->addParticles(6);
    // Kept to compare addresses afterwards: storage that was replaced would put the array
    // elsewhere.
    const float* lives = system->getParticleData().timeToLive;
    const float firstLife = lives[0];

    // The first count is one past the limit. The second is so large that four vertices per
    // particle make 2^32, more than a 32-bit int can hold.
    for (int count : {ParticleSystemQuad::kMaxParticles + 1, 1 << 30}) {
        SCOPED_TRACE(count);
        system->setTotalParticles(count);
        EXPECT_EQ(system->getTotalParticles(), 10);
        EXPECT_EQ(system->getAllocatedParticles(), 10);
        EXPECT_EQ(system->getParticleCount(), 6);
        EXPECT_EQ(system->getEmissionRate(), 3.0f);
        EXPECT_EQ(system->getParticleData().timeToLive, lives);
        EXPECT_EQ(lives[0], firstLife);
        EXPECT_EQ(system->getQuads().size(), 10u);
        EXPECT_EQ(system->getIndices().size(), 60u);
    }
    // It goes on emitting and moving within its storage.
    system->update(0.5f);
    EXPECT_LE(system->getParticleCount(), 10);
}

TEST(ParticleSystemQuadTest, DescribesItself) {
    PoolDrain drain;
    ParticleSystemQuad* system = makeEmitter(700);
    system->setTag(3);
    EXPECT_EQ(system->getDescription(), "<ParticleSystemQuad | Tag = 3, Total Particles = 700>");
}

// Textures and drawing need the GPU.
class ParticleSnowTest : public render_test::GpuTest {};

TEST_F(ParticleSnowTest, StartsAsASlowSnowfall) {
    PoolDrain drain;
    // The window has to be set up before the emitter is made, because the snow takes its position
    // from the window size.
    test::useWindow(engine::Size(480, 320), engine::Director::Projection::_2D);
    ParticleSnow* snow = ParticleSnow::createWithTotalParticles(300);
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->getTotalParticles(), 300);
    EXPECT_EQ(snow->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(snow->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(snow->getGravity(), Vec2(0, -1));
    EXPECT_EQ(snow->getSpeed(), 5.0f);
    EXPECT_EQ(snow->getSpeedVar(), 1.0f);
    EXPECT_EQ(snow->getRadialAccel(), 0.0f);
    EXPECT_EQ(snow->getRadialAccelVar(), 1.0f);
    EXPECT_EQ(snow->getTangentialAccel(), 0.0f);
    EXPECT_EQ(snow->getTangentialAccelVar(), 1.0f);
    // Half the width of 480, and 10 above the top edge at 320. The variance of 240 on either side
    // then spans the whole width.
    EXPECT_EQ(snow->getPosition(), Vec2(240, 330));
    EXPECT_EQ(snow->getPosVar(), Vec2(240, 0));
    EXPECT_EQ(snow->getLife(), 45.0f);
    EXPECT_EQ(snow->getLifeVar(), 15.0f);
    EXPECT_EQ(snow->getAngle(), -90.0f);
    EXPECT_EQ(snow->getAngleVar(), 5.0f);
    EXPECT_EQ(snow->getStartSize(), 10.0f);
    EXPECT_EQ(snow->getStartSizeVar(), 5.0f);
    EXPECT_EQ(snow->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    // Not total / life, which would be 300 / 45, or about 6.7.
    EXPECT_EQ(snow->getEmissionRate(), 10.0f);
    EXPECT_EQ(floats(snow->getStartColor()), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(floats(snow->getStartColorVar()), (std::array<float, 4>{0, 0, 0, 0}));
    // White with an end alpha of 0: the flakes fade out without changing hue.
    EXPECT_EQ(floats(snow->getEndColor()), (std::array<float, 4>{1, 1, 1, 0}));
    EXPECT_EQ(floats(snow->getEndColorVar()), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(snow->isActive());
    EXPECT_EQ(snow->getParticleCount(), 0);
    // The built-in texture, blended by whether its colours carry the alpha.
    Texture2D* dot = engine::getDefaultParticleTexture();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(snow->getTexture(), dot);
    // The expected blending is read from the texture itself, so the test holds whichever way the
    // image is decoded.
    EXPECT_EQ(snow->getBlendFunc(), dot->hasPremultipliedAlpha()
                                        ? BlendFunc::ALPHA_PREMULTIPLIED
                                        : BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(snow->isOpacityModifyRGB(), dot->hasPremultipliedAlpha());

    // Made with new and not handed to the pool, so the test releases it itself.
    auto* standard = new ParticleSnow();
    ASSERT_TRUE(standard->init());
    EXPECT_EQ(standard->getTotalParticles(), 700);
    standard->release();
}

// A refused count gives a null pointer, not an emitter with a smaller store. The two counts are
// one below zero and one past the limit.
TEST_F(ParticleSnowTest, RefusesCountsItCannotHold) {
    EXPECT_EQ(ParticleSnow::createWithTotalParticles(-1), nullptr);
    EXPECT_EQ(ParticleSnow::createWithTotalParticles(ParticleSystemQuad::kMaxParticles + 1),
              nullptr);
}

TEST_F(ParticleSnowTest, TheBuiltInTextureIsDecodedOnceAndAgainWhenDropped) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    Texture2D* first = engine::getDefaultParticleTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->getTextureForKey("/__firePngData"), first);
    EXPECT_EQ(first->getPixelsWide(), 32);
    EXPECT_EQ(first->getPixelsHigh(), 32);
    EXPECT_EQ(ParticleSystemQuad::getDefaultTexture(), first);

    // Keeps the first texture alive after the cache lets go of it. If it were freed, the second
    // could be allocated at the same address and the two pointers would compare equal.
    first->retain();
    cache->removeTextureForKey("/__firePngData");
    Texture2D* second = engine::getDefaultParticleTexture();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache->getTextureForKey("/__firePngData"), second);
    first->release();
}

// Emitters with textures, blend functions and quads drawn on the GPU.
class ParticleDrawTest : public render_test::GpuTest {
protected:
    // A size x size texture of opaque white (one reference, the caller's).
    static Texture2D* whiteTexture(int size, bool premultiplied) {
        // Four bytes per pixel, so 2 x 2 takes 16. Opaque white has the same bytes with and
        // without premultiplied alpha, so the flag is the one thing that differs between such
        // textures.
        return render_test::makeTexture(
            size, size, render_test::Bytes(size_t(size * size * 4), 255), premultiplied);
    }

    // As a fixture member it clears the pool after the test body has ended, when local canvases
    // are already gone.
    PoolDrain drain;
};

TEST_F(ParticleDrawTest, BlendsByTheTexturesAlpha) {
    Texture2D* premultiplied = whiteTexture(2, true);
    Texture2D* straight = whiteTexture(2, false);
    // One emitter's blending before a texture is set, and the blending and colour flag expected
    // after it.
    struct Case {
        const char* name;
        BlendFunc before;
        Texture2D* texture;
        BlendFunc after;
        bool modifiesRGB;
    };
    // Alpha blending follows the texture, in both directions. Additive blending is kept even with
    // a premultiplied texture, and the colours are then not premultiplied.
    const Case cases[] = {
        {"premultiplied", BlendFunc::ALPHA_PREMULTIPLIED, premultiplied,
         BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"straight", BlendFunc::ALPHA_PREMULTIPLIED, straight, BlendFunc::ALPHA_NON_PREMULTIPLIED,
         false},
        {"additive stays", BlendFunc::ADDITIVE, premultiplied, BlendFunc::ADDITIVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystemQuad* system = makeEmitter(1);
        // Starts as true, so that the cases expecting false show it being cleared.
        system->setOpacityModifyRGB(true);
        system->setBlendFunc(c.before);
        system->setTexture(c.texture);
        EXPECT_EQ(system->getBlendFunc(), c.after);
        EXPECT_EQ(system->isOpacityModifyRGB(), c.modifiesRGB);
        EXPECT_EQ(system->isBlendAdditive(), c.after == BlendFunc::ADDITIVE);
    }

    // Switching additive blending off picks the alpha blending the texture
    // needs; without a texture the premultiplied one.
    ParticleSystemQuad* system = makeEmitter(1);
    system->setBlendAdditive(true);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    system->setTexture(straight);
    // Setting the straight texture may already have changed the blending, as in the second case
    // above. Going through additive wipes that out, so the result comes from switching additive
    // off.
    system->setBlendAdditive(true);
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);

    premultiplied->release();
    straight->release();
}

TEST_F(ParticleDrawTest, MapsTheTextureOrAPartOfItOntoEveryQuad) {
    Texture2D* texture = whiteTexture(64, false);
    ParticleSystemQuad* system = makeEmitter(3);
    // Checks each quad in the store, with or without a particle: none is added in this test, so
    // the coordinates must be written for the whole capacity. v grows downwards, with t at the top
    // edge.
    const auto expectCoords = [&](float l, float t, float r, float b) {
        for (const engine::TexturedQuad& q : system->getQuads()) {
            EXPECT_EQ((std::array<float, 2>{q.tl.u, q.tl.v}), (std::array<float, 2>{l, t}));
            EXPECT_EQ((std::array<float, 2>{q.bl.u, q.bl.v}), (std::array<float, 2>{l, b}));
            EXPECT_EQ((std::array<float, 2>{q.tr.u, q.tr.v}), (std::array<float, 2>{r, t}));
            EXPECT_EQ((std::array<float, 2>{q.br.u, q.br.v}), (std::array<float, 2>{r, b}));
        }
    };
    system->setTexture(texture);
    EXPECT_EQ(system->getTexture(), texture);
    expectCoords(0, 0, 1, 1);
    system->setTextureWithRect(texture, engine::Rect(16, 0, 32, 16));
    // The rect in pixels divided by the texture's 64: left 16 / 64 = 0.25, right (16 + 32) / 64 =
    // 0.75, bottom 16 / 64 = 0.25.
    expectCoords(0.25f, 0, 0.75f, 0.25f);
    // Grown storage gets the whole texture again.
    system->setTotalParticles(8);
    ASSERT_EQ(system->getQuads().size(), 8u);
    expectCoords(0, 0, 1, 1);
    texture->release();
}

TEST_F(ParticleDrawTest, DrawsAParticleWhereItIsInItsColour) {
    Texture2D* texture = whiteTexture(4, false);
    std::srand(77);
    ParticleSystemQuad* system = makeEmitter(1);
    system->setTexture(texture);
    // The emitter keeps its own reference, so the caller's can go before the drawing.
    texture->release();
    system->setStartColor(Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    system->setEndColor(Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    system->setStartSize(6.0f);
    system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    // Puts the particle between 8 and 24 on each axis, so that the square and the probes up to 5
    // pixels away stay inside the 32 x 32 canvas.
    system->setPosVar(Vec2(8, 8));
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    system->setPosition(Vec2(16, 16));
    system->addParticles(1);
    system->update(0.0f);
    ASSERT_EQ(system->getParticleCount(), 1);
    // Where the seed put it, in the canvas.
    const int x = 16 + int(std::lround(system->getParticleData().posx[0]));
    const int y = 16 + int(std::lround(system->getParticleData().posy[0]));

    render_test::Canvas canvas(32, 32);
    const auto pixels = canvas.frame(system);
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    const render_test::Pixel orange{255, 127, 0, 255};
    const render_test::Pixel black{0, 0, 0, 255};
    // The square reaches 3 pixels from its centre: offsets of 2 and 1 fall inside it, offsets of 5
    // fall on the background.
    EXPECT_TRUE(render_test::near(canvas.at(pixels, x, y), orange));
    EXPECT_TRUE(render_test::near(canvas.at(pixels, x - 2, y + 1), orange));
    EXPECT_TRUE(render_test::near(canvas.at(pixels, x + 5, y), black));
    EXPECT_TRUE(render_test::near(canvas.at(pixels, x, y - 5), black));
}

TEST_F(ParticleDrawTest, QueuesNothingWithoutParticlesOrTexture) {
    Texture2D* texture = whiteTexture(4, false);
    render_test::Canvas canvas(8, 8);
    // Each pass lacks one thing: the first has a texture but no particles, the second a particle
    // but no texture.
    for (bool textured : {true, false}) {
        SCOPED_TRACE(textured);
        ParticleSystemQuad* system = makeEmitter(2);
        system->setStartSize(8.0f);
        if (textured) {
            system->setTexture(texture);
        } else {
            system->addParticles(1);
            system->update(0.0f);
        }
        canvas.frame(system);
        EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 0u);
    }
    texture->release();
}

}  // namespace
