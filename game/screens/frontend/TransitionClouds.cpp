/*
 * Builds the whole effect in init and starts every action there, so whoever creates the node only
 * has to add it to a parent. Clouds, backdrop and the node itself run on separate timers that are
 * not linked, which means their durations have to be kept in step by hand. The getters return
 * plain pointers to children, to be used only while the node exists.
 */
#include "game/screens/frontend/TransitionClouds.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"

using engine::Vec2;

namespace {

// One row of the table: the start point, the size, the signed horizontal travel, and the seconds
// that both travel and fade take. The fourth cloud goes from x 547 to 159 in 1.5 s.
struct Cloud {
    Vec2 position;
    float scale;
    float drift;
    float duration;
};

// Design points of the 1068 x 600 screen: the right three drift right, the
// left three left.
constexpr Cloud kClouds[] = {
    {{1033, 483}, 1.0f, 129, 1.366f},  {{847, 246}, 0.556f, 300, 1.233f}, {{999, 102}, 1.0f, 106, 1.3f},
    {{547, 316}, 0.744f, -388, 1.5f},  {{280, 155}, 1.0f, -172, 1.3f},   {{222, 503}, 1.0f, -168, 1.266f},
};

}  // namespace

TransitionClouds* TransitionClouds::create() { return engine::initAndAutorelease(new TransitionClouds()); }

bool TransitionClouds::init() {
    if (!engine::Sprite::init()) return false;
    // The loop is bounded by clouds_, so kClouds needs at least as many rows as that array has
    // slots.
    for (size_t i = 0; i < clouds_.size(); ++i) {
        const Cloud& cloud = kClouds[i];
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("anim_map_opening_cloud.png");
        if (sprite == nullptr) {
            engine::log("TransitionClouds: no frame \"anim_map_opening_cloud.png\"; an empty cloud stands in");
            sprite = engine::Sprite::create();
        }
        sprite->setPosition(cloud.position);
        sprite->setScale(cloud.scale);
        sprite->runAction(engine::Spawn::create(engine::MoveBy::create(cloud.duration, Vec2(cloud.drift, 0)),
                                                engine::FadeOut::create(cloud.duration), nullptr));
        addChild(sprite, 0);
        clouds_[i] = sprite;
    }
    backdrop_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 4096, 4096);
    backdrop_->setAnchorPoint(Vec2::ZERO);
    // Added after the clouds at the same order, so it is drawn over them. It is gone after 0.1 +
    // 0.333 s, while the clouds are still moving.
    addChild(backdrop_);
    backdrop_->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeOut::create(0.333f),
                                                  nullptr));
    // kLifetime equals the longest cloud duration, 1.5 s; a longer cloud would be cut off before
    // it had faded.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLifetime), engine::RemoveSelf::create(true),
                                       nullptr));
    return true;
}
