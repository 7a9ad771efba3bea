#include "game/app/SampleScene.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"

namespace {

// Drawing order: the floor under everything else.
constexpr int kFloorZ = 0;
constexpr int kSpriteZ = 1;

constexpr float kTileSize = 32.0f;
constexpr int kFloorRows = 3;

}  // namespace

SampleScene* SampleScene::create() {
    auto* scene = new (std::nothrow) SampleScene();
    if (scene == nullptr) return nullptr;
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool SampleScene::init() {
    if (!Scene::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    addFloor();
    addMovingSprites();
    addFlippedSprites();
    return true;
}

engine::Sprite* SampleScene::spriteOf(const char* frame) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) == nullptr) {
        engine::log("SampleScene: the sheet has no frame \"%s\"", frame);
        return nullptr;
    }
    return engine::Sprite::createWithSpriteFrameName(frame);
}

void SampleScene::addFloor() {
    engine::SpriteFrame* tile =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tile.png");
    if (tile == nullptr) {
        engine::log("SampleScene: the sheet has no frame \"tile.png\"");
        return;
    }
    const int columns = static_cast<int>(getContentSize().width / kTileSize) + 1;
    engine::SpriteBatchNode* floor =
        engine::SpriteBatchNode::createWithTexture(tile->getTexture(), columns * kFloorRows);
    if (floor == nullptr) return;
    for (int row = 0; row < kFloorRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(tile);
            if (sprite == nullptr) continue;
            sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            sprite->setPosition(column * kTileSize, row * kTileSize);
            floor->addChild(sprite);
        }
    }
    addChild(floor, kFloorZ);
}

void SampleScene::addMovingSprites() {
    const engine::Size size = getContentSize();
    const float floorTop = kFloorRows * kTileSize;

    // A ship flying across and back, turning round at each end.
    if (engine::Sprite* ship = spriteOf("ship.png")) {
        const float span = size.width * 0.6f;
        ship->setScale(1.5f);
        ship->setPosition(size.width * 0.2f, floorTop + 60.0f);
        auto* there = engine::EaseInOut::create(
            engine::MoveBy::create(3.0f, engine::Vec2(span, 0.0f)), 2.0f);
        auto* back = engine::EaseInOut::create(
            engine::MoveBy::create(3.0f, engine::Vec2(-span, 0.0f)), 2.0f);
        auto* turn = engine::RotateBy::create(0.4f, 180.0f);
        ship->runAction(engine::RepeatForever::create(
            engine::Sequence::create(there, turn, back, turn->clone(), nullptr)));
        addChild(ship, kSpriteZ);
    }

    // A star that spins, a gem that pulses and a ring that circles.
    if (engine::Sprite* star = spriteOf("star.png")) {
        star->setPosition(size.width * 0.25f, size.height * 0.65f);
        star->setScale(2.0f);
        star->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
        addChild(star, kSpriteZ);
    }
    if (engine::Sprite* gem = spriteOf("gem.png")) {
        gem->setPosition(size.width * 0.5f, size.height * 0.65f);
        gem->setScale(2.0f);
        gem->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.8f, 2.6f), engine::ScaleTo::create(0.8f, 2.0f), nullptr)));
        addChild(gem, kSpriteZ);
    }
    if (engine::Sprite* ring = spriteOf("ring.png")) {
        ring->setPosition(size.width * 0.75f, size.height * 0.65f);
        ring->setScale(2.0f);
        const float r = 60.0f;
        ring->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(1.0f, engine::Vec2(r, -r)),
            engine::MoveBy::create(1.0f, engine::Vec2(-r, -r)),
            engine::MoveBy::create(1.0f, engine::Vec2(-r, r)),
            engine::MoveBy::create(1.0f, engine::Vec2(r, r)), nullptr)));
        addChild(ring, kSpriteZ);
    }

    // The banner is stored turned in the sheet; it shows upright.
    if (engine::Sprite* banner = spriteOf("banner.png")) {
        banner->setPosition(size.width * 0.5f, size.height - 40.0f);
        banner->setScale(3.0f);
        addChild(banner, kSpriteZ);
    }
}

void SampleScene::addFlippedSprites() {
    const engine::Size size = getContentSize();
    const float y = kFloorRows * kTileSize + 32.0f;
    engine::Sprite* flag = spriteOf("flag.png");
    engine::Sprite* mirrored = spriteOf("flag.png");
    if (flag == nullptr || mirrored == nullptr) return;
    flag->setScale(2.0f);
    mirrored->setScale(2.0f);
    mirrored->setFlippedX(true);
    flag->setPosition(size.width * 0.1f, y);
    mirrored->setPosition(size.width * 0.9f, y);
    addChild(flag, kSpriteZ);
    addChild(mirrored, kSpriteZ);
}
