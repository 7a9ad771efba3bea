/*
 * Shakes a node around wherever its other movement puts it, by remembering the last offset
 * applied. create sets the strengths and starts the vibration, update swaps the old offset for a
 * new one, and stop removes what remains.
 */
#include "game/uikit/GVShake.h"

#include <new>

#include "engine/2d/Node.h"
#include "game/uikit/GVUtils.h"
#include "system/audiotoolbox/SystemSound.h"

GVShake* GVShake::create(float duration, float strengthX, float strengthY) {
    auto* shake = new (std::nothrow) GVShake();
    if (shake == nullptr) return nullptr;
    if (shake->initWithDuration(duration)) {
        shake->strengthX_ = strengthX;
        shake->strengthY_ = strengthY;
        at::AudioServicesPlaySystemSound(kVibrateSound);
    }
    shake->autorelease();
    return shake;
}

// Goes through create, so cloning vibrates the device as well.
GVShake* GVShake::clone() const { return create(duration_, strengthX_, strengthY_); }

void GVShake::update(float /*time*/) {
    // Two draws of the shared stream as fractions of 2^31, x first.
    const float r1 = float(GVUtils::drawRandom()) / 2147483648.0f;
    const float r2 = float(GVUtils::drawRandom()) / 2147483648.0f;
    // Maps a fraction from 0 to 1 onto -strength to +strength: with strength 10, 0.75 gives 15 -
    // 10 = 5.
    const float offsetX = r1 * 2.0f * strengthX_ - strengthX_;
    const float offsetY = r2 * 2.0f * strengthY_ - strengthY_;
    if (target_ != nullptr) {
        const engine::Vec2& p = target_->getPosition();
        target_->setPosition(engine::Vec2(p.x - lastOffsetX_ + offsetX,
                                          p.y - lastOffsetY_ + offsetY));
    }
    // Remembered for the next update or stop, which must subtract exactly this amount.
    lastOffsetX_ = offsetX;
    lastOffsetY_ = offsetY;
}

void GVShake::stop() {
    if (target_ != nullptr) {
        const engine::Vec2& p = target_->getPosition();
        target_->setPosition(engine::Vec2(p.x - lastOffsetX_, p.y - lastOffsetY_));
    }
    at::AudioServicesDisposeSystemSoundID(kVibrateSound);
    engine::ActionInterval::stop();
}
