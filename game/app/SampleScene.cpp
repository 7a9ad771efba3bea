/*
 * Builds the scene in one pass and leaves the motion to actions that repeat forever. The init step
 * first fills the shared sprite-frame cache and looks up a font file, because later steps find
 * frames by name and use that font path. Positions come from the boxes of the layout header, in
 * design points. A step that lacks its data returns early, so the scene comes up with a gap and
 * init still succeeds.
 */
#include "game/app/SampleScene.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "game/app/SampleLayout.h"
#include "game/uikit/GVExoSkeletonAnimate.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "system/coretext/Font.h"

namespace {

namespace layout = sample_layout;

// Drawing order: the background, then the floor and panels, then content.
constexpr int kBackgroundZ = -2;
constexpr int kPanelZ = -1;
constexpr int kFloorZ = 0;
constexpr int kContentZ = 1;

// Three rows of 32-point tiles reach 96 points, the value of layout::kFloorTop, where the ship's
// lane begins. Change these together, or floor and lane no longer meet.
constexpr float kTileSize = 32.0f;
constexpr int kFloorRows = 3;
constexpr float kPi = 3.14159265f;

// The system font the TrueType labels are drawn in.
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr float kLabelFontSize = 26.0f;

const engine::Color4B kLabelText{layout::kLabelTextColor.r, layout::kLabelTextColor.g,
                                 layout::kLabelTextColor.b, 255};

engine::Vec2 centreOf(const layout::Box& box) {
    return engine::Vec2(box.centreX(), box.centreY());
}

// Labels of the column stand at the left of their box, centred vertically.
void placeInColumn(engine::Node* label, const layout::Box& box) {
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(box.x + 8.0f, box.centreY());
}

// `count` points on a circle, anticlockwise from the right.
std::vector<engine::Vec2> circlePoints(const engine::Vec2& centre, float radius, int count) {
    std::vector<engine::Vec2> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Six points of radius 38, for example, stand 60 degrees apart, the first at (centre.x +
        // 38, centre.y) and the last at 300 degrees. The first point is not repeated at the end,
        // and a `count` of 0 gives an empty list.
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(centre.x + radius * std::cos(angle),
                            centre.y + radius * std::sin(angle));
    }
    return points;
}

}  // namespace

// Either failure, of the allocation or of init, comes back as null, and a half-built scene is
// deleted here. After autorelease the pool holds the creating reference, so a caller that keeps
// the scene must retain it.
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
    // The sheet comes first: the steps below ask the cache for its frames by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // Set before addTitle and addTrueTypeLabel, which both do nothing while this path is empty.
    trueTypeFont_ = findTrueTypeFontFile();
    addBackground();
    addFloor();
    addTitle();
    addTrueTypeLabel();
    addBitmapFontLabel();
    addSystemFontLabel();
    addMovingSprites();
    addFlippedSprites();
    addDrawNode();
    addProgressTimer();
    addClippingNode();
    addNineSliceSprite();
    addTileMap();
    addAnimatedSprite();
    addSkeleton();
    addSnow();
    return true;
}

engine::SpriteFrame* SampleScene::frameOf(const std::string& name) {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) engine::log("SampleScene: the sheet has no frame \"%s\"", name.c_str());
    return frame;
}

engine::Sprite* SampleScene::spriteOf(const char* frame) {
    engine::SpriteFrame* found = frameOf(frame);
    return found != nullptr ? engine::Sprite::createWithSpriteFrame(found) : nullptr;
}

std::string SampleScene::findTrueTypeFontFile() {
    // The named family is tried first, the system's default font second. Only the file path is
    // returned, so the size here does not bind the labels: the title uses the same file at 34
    // points.
    std::shared_ptr<ct::Font> font = ct::Font::fontWithName(kFontFamily, kLabelFontSize);
    if (!font) font = ct::Font::systemFontOfSize(kLabelFontSize);
    if (!font) {
        engine::log("SampleScene: no TrueType font found on the system");
        return "";
    }
    return font->filePath();
}

void SampleScene::addBackground() {
    const engine::Size size = getContentSize();
    if (auto* sky = engine::LayerGradient::create(engine::Color4B(28, 44, 92, 255),
                                                  engine::Color4B(10, 12, 30, 255))) {
        sky->setContentSize(size);
        addChild(sky, kBackgroundZ);
    }
    // Darker panels under the label column and each cell of the grid.
    const layout::Box panels[] = {layout::kLabelPanel,    layout::kDrawNodeCell,
                                  layout::kProgressCell,  layout::kClippingCell,
                                  layout::kNineSliceCell, layout::kTileMapCell,
                                  layout::kAnimationCell, layout::kSnowCell};
    for (const layout::Box& box : panels) {
        auto* panel =
            engine::LayerColor::create(engine::Color4B(0, 0, 16, 110), box.width, box.height);
        if (panel == nullptr) continue;
        panel->setPosition(box.x, box.y);
        addChild(panel, kPanelZ);
    }
}

void SampleScene::addFloor() {
    engine::SpriteFrame* tile = frameOf("tile.png");
    if (tile == nullptr) return;
    // The division rounds down and the extra column covers the remainder: a width of 1068 gives 33
    // + 1 = 34 columns, 1088 points, so no gap is left at the right edge.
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

void SampleScene::addTitle() {
    // Without a font file the banners are left out too, since they are placed only after the title
    // has been made.
    if (trueTypeFont_.empty()) return;
    engine::Label* title =
        engine::Label::createWithTTF("Velmora sample scene", trueTypeFont_, 34.0f);
    if (title == nullptr) return;
    title->enableOutline(engine::Color4B(40, 20, 0, 255), 2);
    title->enableShadow(engine::Color4B(0, 0, 0, 160), engine::Size(3, -3));
    title->setTextColor(engine::Color4B(255, 230, 150, 255));
    title->setPosition(centreOf(layout::kTitle));
    addChild(title, kContentZ);

    // A banner at each side of the title, the right one mirrored.
    const float bannerY = layout::kTitle.centreY();
    const float right = layout::kTitle.x + layout::kTitle.width;
    // Each banner is centred in the space beside the title box: at 284 / 2 = 142 and, for a width
    // of 1068, at (784 + 1068) / 2 = 926. Only the second exceeds the title's x of 284, which is
    // how the loop picks the one to mirror.
    const float sides[] = {layout::kTitle.x / 2, (right + getContentSize().width) / 2};
    for (float x : sides) {
        engine::Sprite* banner = spriteOf("banner.png");
        if (banner == nullptr) return;
        banner->setScale(2.5f);
        banner->setFlippedX(x > layout::kTitle.x);
        banner->setPosition(x, bannerY);
        addChild(banner, kContentZ);
    }
}

void SampleScene::addTrueTypeLabel() {
    if (trueTypeFont_.empty()) return;
    engine::Label* label =
        engine::Label::createWithTTF("TrueType label", trueTypeFont_, kLabelFontSize);
    if (label == nullptr) return;
    label->setTextColor(kLabelText);
    placeInColumn(label, layout::kTrueTypeLabel);
    addChild(label, kContentZ);
}

void SampleScene::addBitmapFontLabel() {
    engine::Label* label = engine::Label::create();
    if (label == nullptr) return;
    // If the font cannot be used, the label is dropped before it gets a text or joins the scene.
    if (!label->setBitmapFont(kBitmapFont, kLabelFontSize)) {
        engine::log("SampleScene: cannot use the bitmap font \"%s\"", kBitmapFont);
        return;
    }
    label->setString("Bitmap-font label");
    // The font's glyphs are white: the node's colour tints them.
    label->setColor(engine::Color3B(kLabelText.r, kLabelText.g, kLabelText.b));
    placeInColumn(label, layout::kBitmapFontLabel);
    addChild(label, kContentZ);
}

void SampleScene::addSystemFontLabel() {
    engine::Label* label = engine::Label::create();
    if (label == nullptr) return;
    // Takes the family name and not a file path, so this label does not depend on trueTypeFont_
    // and is made even when no font file was found.
    label->setSystemFontName(kFontFamily);
    label->setSystemFontSize(kLabelFontSize);
    label->setString("System-font label");
    label->setTextColor(kLabelText);
    placeInColumn(label, layout::kSystemFontLabel);
    addChild(label, kContentZ);
}

void SampleScene::addMovingSprites() {
    // A ship flying along its lane and back, turning round at each end.
    if (engine::Sprite* ship = spriteOf("ship.png")) {
        // At the lane's width of 1068 the ship flies from x 213.6 to 854.4, which keeps it between
        // the flags that addFlippedSprites sets at 106.8 and 961.2.
        const float span = layout::kShipLane.width * 0.6f;
        ship->setScale(1.5f);
        ship->setPosition(layout::kShipLane.width * 0.2f, layout::kShipLane.centreY());
        auto* there =
            engine::EaseInOut::create(engine::MoveBy::create(3.0f, engine::Vec2(span, 0.0f)), 2.0f);
        auto* back = engine::EaseInOut::create(
            engine::MoveBy::create(3.0f, engine::Vec2(-span, 0.0f)), 2.0f);
        // Two half turns and two opposite moves restore the ship's place and heading after 6.8
        // seconds, so repeating does not make it drift. The second turn is a clone because an
        // action object holds the progress of its own run and cannot stand twice in one sequence.
        auto* turn = engine::RotateBy::create(0.4f, 180.0f);
        ship->runAction(engine::RepeatForever::create(
            engine::Sequence::create(there, turn, back, turn->clone(), nullptr)));
        addChild(ship, kContentZ);
    }

    // Below the labels: a star that spins, a gem that pulses and a ring that
    // circles.
    const layout::Box& box = layout::kActionSprites;
    const float y = box.centreY();
    if (engine::Sprite* star = spriteOf("star.png")) {
        star->setPosition(box.x + box.width / 6, y);
        star->setScale(2.0f);
        star->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
        addChild(star, kContentZ);
    }
    if (engine::Sprite* gem = spriteOf("gem.png")) {
        gem->setPosition(box.centreX(), y);
        // The starting scale equals the one the sequence ends on, so no round begins with a jump.
        gem->setScale(1.6f);
        gem->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.8f, 2.2f), engine::ScaleTo::create(0.8f, 1.6f), nullptr)));
        addChild(gem, kContentZ);
    }
    if (engine::Sprite* ring = spriteOf("ring.png")) {
        const float r = 16.0f;
        // Starting 16 points above the middle line, the ring follows a diamond: (278, 291), (294,
        // 275), (278, 259), (262, 275) and back. The four moves add up to zero, which keeps the
        // path in place over endless repeats.
        ring->setPosition(box.x + box.width * 5 / 6, y + r);
        ring->setScale(1.6f);
        ring->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Vec2(r, -r)),
                                     engine::MoveBy::create(1.0f, engine::Vec2(-r, -r)),
                                     engine::MoveBy::create(1.0f, engine::Vec2(-r, r)),
                                     engine::MoveBy::create(1.0f, engine::Vec2(r, r)), nullptr)));
        addChild(ring, kContentZ);
    }
}

void SampleScene::addFlippedSprites() {
    const float y = layout::kFloorTop + 32.0f;
    engine::Sprite* flag = spriteOf("flag.png");
    engine::Sprite* mirrored = spriteOf("flag.png");
    // Both sprites are made before either is added, so the lane gets a pair of flags or none.
    if (flag == nullptr || mirrored == nullptr) return;
    flag->setScale(2.0f);
    mirrored->setScale(2.0f);
    mirrored->setFlippedX(true);
    flag->setPosition(layout::kShipLane.width * 0.1f, y);
    mirrored->setPosition(layout::kShipLane.width * 0.9f, y);
    addChild(flag, kContentZ);
    addChild(mirrored, kContentZ);
}

void SampleScene::addDrawNode() {
    engine::DrawNode* shapes = engine::DrawNode::create();
    if (shapes == nullptr) return;
    // The node itself stays at the origin, so its points are scene coordinates around the cell's
    // centre at (436.5, 446). Offsets beyond 84.5 across or 80 up or down would leave the cell.
    const engine::Vec2 c = centreOf(layout::kDrawNodeCell);
    // A hexagon with a light border.
    const std::vector<engine::Vec2> hexagon = circlePoints(engine::Vec2(c.x - 36, c.y + 22), 38, 6);
    shapes->drawPolygon(hexagon.data(), static_cast<int>(hexagon.size()),
                        engine::Color4F(0.2f, 0.6f, 0.7f, 1.0f), 2.0f,
                        engine::Color4F(0.9f, 0.95f, 1.0f, 1.0f));
    // A square and a thick segment with round ends.
    shapes->drawSolidRect(engine::Vec2(c.x + 14, c.y - 2), engine::Vec2(c.x + 70, c.y + 54),
                          engine::Color4F(0.95f, 0.55f, 0.1f, 1.0f));
    shapes->drawSegment(engine::Vec2(c.x - 62, c.y - 50), engine::Vec2(c.x + 62, c.y - 50), 6.0f,
                        engine::Color4F(0.4f, 0.85f, 0.3f, 1.0f));
    shapes->drawLine(engine::Vec2(c.x - 70, c.y - 30), engine::Vec2(c.x + 70, c.y - 30),
                     engine::Color4F(1.0f, 1.0f, 0.6f, 1.0f));
    addChild(shapes, kContentZ);
}

void SampleScene::addProgressTimer() {
    const engine::Vec2 c = centreOf(layout::kProgressCell);
    constexpr float kScale = 3.5f;
    // The whole disc, faint, shows what the timer is filling.
    if (engine::Sprite* track = spriteOf("disc.png")) {
        // Track and timer share scale and position so that they line up; the track is added first
        // and so lies underneath.
        track->setScale(kScale);
        track->setOpacity(60);
        track->setPosition(c);
        addChild(track, kContentZ);
    }
    engine::Sprite* disc = spriteOf("disc.png");
    if (disc == nullptr) return;
    engine::ProgressTimer* timer = engine::ProgressTimer::create(disc);
    if (timer == nullptr) return;
    timer->setType(engine::ProgressTimer::Type::RADIAL);
    timer->setScale(kScale);
    timer->setPosition(c);
    // Each run starts again from 0 percent and fills in 2.5 seconds, so the disc empties at once
    // between rounds.
    timer->runAction(
        engine::RepeatForever::create(engine::ProgressFromTo::create(2.5f, 0.0f, 100.0f)));
    addChild(timer, kContentZ);
}

void SampleScene::addClippingNode() {
    const engine::Vec2 c = centreOf(layout::kClippingCell);
    engine::ClippingNode* clip = engine::ClippingNode::create();
    engine::DrawNode* hole = engine::DrawNode::create();
    if (clip == nullptr || hole == nullptr) return;
    // The circle is drawn around the origin because the stencil moves with the clipping node,
    // whose position is the cell's centre. Its 48 corners are 7.5 degrees apart, close enough to
    // look round at radius 64.
    const std::vector<engine::Vec2> circle = circlePoints(engine::Vec2::ZERO, 64, 48);
    hole->drawPolygon(circle.data(), static_cast<int>(circle.size()), engine::Color4F(1, 1, 1, 1),
                      0.0f, engine::Color4F(0, 0, 0, 0));
    clip->setStencil(hole);
    clip->setPosition(c);

    // A square of floor tiles larger than the hole, turning slowly.
    engine::Node* tiles = engine::Node::create();
    if (tiles == nullptr) return;
    // Five tiles of 32 make a square of 160 points. Its half side of 80 exceeds the hole's radius
    // of 64, so the hole stays filled at each angle of the turn; with three tiles, a half side of
    // 48, the edges would show.
    constexpr int kTiles = 5;
    for (int row = 0; row < kTiles; ++row) {
        for (int column = 0; column < kTiles; ++column) {
            // Gems go where row and column add up to 0, 4 or 8. A missing picture returns before
            // `clip` is added, so the cell then shows no part of the effect.
            engine::Sprite* tile = spriteOf((row + column) % 4 == 0 ? "gem.png" : "tile.png");
            if (tile == nullptr) return;
            tile->setPosition((column - (kTiles - 1) / 2.0f) * kTileSize,
                              (row - (kTiles - 1) / 2.0f) * kTileSize);
            tiles->addChild(tile);
        }
    }
    tiles->runAction(engine::RepeatForever::create(engine::RotateBy::create(8.0f, 360.0f)));
    clip->addChild(tiles);
    addChild(clip, kContentZ);
}

void SampleScene::addNineSliceSprite() {
    engine::Sprite* panel = spriteOf("panel.png");
    if (panel == nullptr) return;
    // The 8-pixel frame of the 32-pixel picture keeps its width; the middle
    // stretches to the size asked for.
    panel->setCenterRectNormalized(engine::Rect(0.25f, 0.25f, 0.5f, 0.5f));
    // In a cell of 169 by 160 this gives a panel of 139 by 110, with 15 points free at each side
    // and 25 above and below.
    panel->setContentSize(
        engine::Size(layout::kNineSliceCell.width - 30, layout::kNineSliceCell.height - 50));
    panel->setPosition(centreOf(layout::kNineSliceCell));
    addChild(panel, kContentZ);
}

void SampleScene::addTileMap() {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(kTileMap);
    if (map == nullptr) {
        engine::log("SampleScene: cannot read the tile map \"%s\"", kTileMap);
        return;
    }
    map->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    map->setPosition(centreOf(layout::kTileMapCell));
    addChild(map, kContentZ);
}

void SampleScene::addAnimatedSprite() {
    constexpr int kSteps = 6;
    engine::Animation* animation = engine::Animation::create();
    if (animation == nullptr) return;
    for (int step = 1; step <= kSteps; ++step) {
        // Frame names count from 1, and one missing frame leaves out the whole coin. With all six,
        // a turn takes 6 * 0.1 = 0.6 seconds.
        engine::SpriteFrame* frame = frameOf("coin-" + std::to_string(step) + ".png");
        if (frame == nullptr) return;
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(0.1f);

    engine::Sprite* coin = spriteOf("coin-1.png");
    auto* turn = engine::Animate::create(animation);
    if (coin == nullptr || turn == nullptr) return;
    coin->setScale(3.5f);
    coin->setPosition(centreOf(layout::kAnimationCell));
    coin->runAction(engine::RepeatForever::create(turn));
    addChild(coin, kContentZ);
}

// The steps depend on each other: the file is read into a ValueMap, registered under a key and
// found again by the same key to fill the data object; the node is made from the data, and the
// animation is set up for that node. A failure returns before the figure joins the scene, though
// the cached frames stay.
void SampleScene::addSkeleton() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSkeletonSheet);
    const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(kSkeleton);
    if (root.empty()) {
        engine::log("SampleScene: no skeleton \"%s\"", kSkeleton);
        return;
    }
    const std::string key = GVExoSkeletonDataCache::keyForFileName(kSkeleton);
    GVUtils::registerExoSkeletonData(root, key);
    GVExoSkeletonData* data = GVExoSkeletonData::create();
    if (data == nullptr || !data->initWithAsset(GVExoSkeletonDataCache::getInstance()->find(key))) {
        return;
    }
    GVExoSkeletonNode* walker = GVExoSkeletonNode::create(data);
    GVExoSkeletonAnimate* walk = GVExoSkeletonAnimate::create();
    if (walker == nullptr || walk == nullptr) return;
    walk->initWithAnimation("walk", walker, false);
    // Beside the coin, standing on the cell's floor.
    const layout::Box& box = layout::kAnimationCell;
    walker->setScale(1.6f);
    // At x 664 and y 220 the figure stands about 50 points right of the coin's centre at 613.5.
    walker->setPosition(box.x + box.width - 34, box.y + 24);
    walker->runAction(engine::RepeatForever::create(walk));
    addChild(walker, kContentZ);
}

void SampleScene::addSnow() {
    // 300 is a ceiling: 40 flakes a second living at most 3.6 seconds make about 144 at a time, so
    // the rate or the life can roughly double before it limits the snow.
    engine::ParticleSnow* snow = engine::ParticleSnow::createWithTotalParticles(300);
    if (snow == nullptr) return;
    const layout::Box& box = layout::kSnowCell;
    // Flakes start along the top of the cell and fade out before they
    // reach its bottom.
    snow->setPosition(box.centreX(), box.y + box.height - 6);
    // Flakes start within 346 / 2 - 12 = 161 points of the centre at 879, from 718 to 1040, which
    // is 12 points inside the cell's sides.
    snow->setPosVar(engine::Vec2(box.width / 2 - 12, 0));
    // At the average speed and life a flake covers 40 * 3.2 = 128 of the 154 points down to the
    // cell's bottom, so raising one calls for lowering the other.
    snow->setSpeed(40.0f);
    snow->setSpeedVar(6.0f);
    snow->setLife(3.2f);
    snow->setLifeVar(0.4f);
    snow->setAngleVar(8.0f);
    snow->setStartSize(9.0f);
    snow->setStartSizeVar(4.0f);
    snow->setEmissionRate(40.0f);
    addChild(snow, kContentZ);
}
