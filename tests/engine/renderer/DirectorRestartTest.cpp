#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/Types.h"

namespace {

using engine::Director;
using engine::Mat4;
using engine::Sprite;

constexpr int kSize = 8;
constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

// Restarting the Director throws its shared caches away, the built-in
// programs among them; drawing must go on, both with sprites made before
// the restart and with new ones.
class DirectorRestartTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        target = render_test::makeRenderTarget(kSize, kSize);
        white = render_test::makeWhiteTexture();
        Director::getInstance()->pushMatrix(kProjection);
        setProjection();
    }
    void TearDown() override {
        Director::getInstance()->popMatrix(kProjection);
        white->release();
        target->release();
        GpuTest::TearDown();
    }

    // The restart resets the matrix stacks too.
    static void setProjection() {
        Mat4 projection;
        Mat4::createOrthographicOffCenter(0, kSize, 0, kSize, -1024, 1024, &projection);
        Director::getInstance()->loadMatrix(kProjection, projection);
    }

    // A white sprite over the whole target.
    Sprite* fullSprite() {
        Sprite* sprite = Sprite::createWithTexture(white);
        sprite->setScale(float(kSize));
        sprite->setPosition(kSize / 2.0f, kSize / 2.0f);
        return sprite;
    }

    render_test::Pixel centre(engine::Node* node) {
        engine::Renderer* r = render_test::renderer();
        r->beginFrame();
        r->setRenderTarget(engine::RenderTargetFlag::COLOR, target, nullptr, nullptr);
        r->setViewPort(0, 0, kSize, kSize);
        r->clear(uint32_t(engine::ClearFlag::COLOR), engine::Color4F(0, 0, 0, 1), 1.0f, 0,
                 -10000.0f);
        node->visit(r, Mat4::IDENTITY, engine::Node::FLAGS_TRANSFORM_DIRTY);
        r->render();
        r->endFrame();
        return render_test::pixelAt(render_test::readBack(target), kSize, kSize / 2, kSize / 2);
    }

    engine::Texture2D* target = nullptr;
    engine::Texture2D* white = nullptr;
};

TEST_F(DirectorRestartTest, SpritesDrawBeforeAndAfterTheProgramsAreRebuilt) {
    const render_test::Pixel kWhite{255, 255, 255, 255};
    Sprite* before = fullSprite();
    before->retain();
    ASSERT_TRUE(render_test::near(centre(before), kWhite));

    Director::getInstance()->restartDirector();
    setProjection();

    EXPECT_TRUE(render_test::near(centre(before), kWhite)) << "a sprite kept over the restart";
    EXPECT_NE(engine::backend::ProgramCache::getBuiltinProgram(
                  engine::backend::ProgramType::POSITION_TEXTURE_COLOR),
              nullptr);
    EXPECT_TRUE(render_test::near(centre(fullSprite()), kWhite)) << "a sprite made after it";
    before->release();
}

}  // namespace
