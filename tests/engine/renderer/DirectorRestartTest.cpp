#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/Types.h"

namespace {

using engine::Director;
using engine::Sprite;

// Restarting the Director throws its shared caches away, the built-in
// programs among them; drawing must go on, both with sprites made before
// the restart and with new ones.
class DirectorRestartTest : public render_test::CanvasTest {
protected:
    static constexpr int kSize = 8;

    DirectorRestartTest() : CanvasTest(kSize) {}

    void SetUp() override {
        CanvasTest::SetUp();
        white = render_test::makeWhiteTexture();
    }
    void TearDown() override {
        white->release();
        CanvasTest::TearDown();
    }

    // A white sprite over the whole target.
    Sprite* fullSprite() {
        Sprite* sprite = Sprite::createWithTexture(white);
        sprite->setScale(float(kSize));
        sprite->setPosition(kSize / 2.0f, kSize / 2.0f);
        return sprite;
    }

    render_test::Pixel centre(engine::Node* node) {
        return render_test::pixelAt(frame(node), kSize, kSize / 2, kSize / 2);
    }

    engine::Texture2D* white = nullptr;
};

TEST_F(DirectorRestartTest, SpritesDrawBeforeAndAfterTheProgramsAreRebuilt) {
    const render_test::Pixel kWhite{255, 255, 255, 255};
    Sprite* before = fullSprite();
    before->retain();
    ASSERT_TRUE(render_test::near(centre(before), kWhite));

    Director::getInstance()->restartDirector();
    // The restart empties the matrix stacks too.
    canvas->loadProjection();

    EXPECT_TRUE(render_test::near(centre(before), kWhite)) << "a sprite kept over the restart";
    EXPECT_NE(engine::backend::ProgramCache::getBuiltinProgram(
                  engine::backend::ProgramType::POSITION_TEXTURE_COLOR),
              nullptr);
    EXPECT_TRUE(render_test::near(centre(fullSprite()), kWhite)) << "a sprite made after it";
    before->release();
}

}  // namespace
