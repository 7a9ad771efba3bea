#pragma once

#include "BulletTestSupport.h"
#include "RendererTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace bullets_test {

// Flights driven by actions as well as by steps: each step runs the bullet's
// actions, then its update, as a frame of the game does.
class FlightTest : public BulletTest {
protected:
    // A bullet not yet parented joins the entities layer, where its actions
    // run.
    void fly(GVBullet* bullet, float seconds) {
        const float dt = GVGameplayScene::FIXED_STEP;
        bullet->retain();
        if (bullet->getParent() == nullptr && bullet->isInitialised()) layer->addChild(bullet);
        for (float t = 0.0f; t + dt / 2 < seconds && bullet->isInitialised(); t += dt) {
            bullet->getActionManager()->update(dt);
            if (bullet->isInitialised()) bullet->update(dt);
        }
        bullet->release();
    }

    // Gives the bullet a 4 x 4 white sprite, draws it alone and answers
    // whether the pixel under its position is lit.
    static bool drawsAtItsPosition(GVBullet* bullet) {
        engine::Texture2D* white = render_test::makeWhiteTexture();
        bullet->setTexture(white);
        bullet->setTextureRect(engine::Rect(0, 0, 4, 4));
        white->release();
        const engine::Vec2 saved = bullet->getPosition();
        bullet->setPosition(engine::Vec2(16, 16));
        render_test::Canvas canvas(32, 32);
        const render_test::Bytes pixels = canvas.frame(bullet);
        render_test::waitForGpu();
        render_test::renderer()->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr,
                                                 nullptr, nullptr);
        bullet->setPosition(saved);
        const render_test::Pixel lit = canvas.at(pixels, 16, 16);
        return lit[0] > 100 && lit[1] > 100 && lit[2] > 100;
    }
};

}  // namespace bullets_test
