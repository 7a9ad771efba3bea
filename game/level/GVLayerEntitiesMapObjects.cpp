// The tile map's objects on the stage, and the tower and path-finding grids
// finished from the holders and the paths.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/AStarGridGenerator.h"
#include "game/level/GVAStar.h"
#include "game/level/GVLayerEntities.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/TowerGrid.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// The top three bits of a gid are not part of the tile number, and two of them carry the flips
// read below. A gid of 0x80000005 is tile 5 flipped in x.
constexpr uint32_t kFlipX = 0x80000000u;
constexpr uint32_t kFlipY = 0x40000000u;
constexpr uint32_t kTileIdMask = 0x1fffffffu;
constexpr float kDegreesToRadians = 0.017453292f;

using engine::valueAt;

// A key stored with an empty value counts as absent too, because only the type is looked at.
bool has(const ValueMap& map, const char* key) {
    return valueAt(map, key).getType() != Value::Type::NONE;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The smallest rectangle around the four corners of (origin, size) turned
// by `radians` about `pivot`, in whole units.
void rotatedBounds(const Vec2& pivot, const Vec2& origin, const Vec2& size, float radians,
                   Vec2& outOrigin, Vec2& outSize) {
    const Vec2 corners[] = {origin, origin + Vec2(size.x, 0.0f), origin + Vec2(0.0f, size.y),
                            origin + size};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The first corner seeds all four bounds, so the zeros above never leak into a box that lies
    // away from the origin.
    for (int i = 0; i < 4; ++i) {
        const Vec2 turned = corners[i].rotateByAngle(pivot, radians);
        // Truncation goes toward zero: 3.7 becomes 3 and -3.7 becomes -3.
        const float x = std::trunc(turned.x);
        const float y = std::trunc(turned.y);
        if (i == 0 || x < minX) minX = x;
        if (i == 0 || y < minY) minY = y;
        if (i == 0 || x > maxX) maxX = x;
        if (i == 0 || y > maxY) maxY = y;
    }
    // The results are written only after all corners have been turned. placeMapObject passes the
    // same vector as `size` and `outSize`, so an earlier write would change the input.
    outOrigin = Vec2(minX, minY);
    outSize = Vec2(maxX - minX, maxY - minY);
}

}  // namespace

// The object's lower edge is taken at y + height, and the halves are integer divisions. With x
// 100, y 200, width 45 and height 30 the centre is (122, 245). Holders and placed props both go
// through here, so they stay aligned with each other.
Vec2 GVLayerEntities::getMapObjectCentre(const ValueMap& object) {
    const int x = valueAt(object, "x").asInt();
    const int y = valueAt(object, "y").asInt();
    const int width = valueAt(object, "width").asInt();
    const int height = valueAt(object, "height").asInt();
    return Vec2(static_cast<float>(x + width / 2), static_cast<float>(y + height + height / 2));
}

// Returns the length of the matching prefix, or 0 when the group belongs to none of the modes.
// With "hard" in the list, "mode_hard_entities" gives 10. The closing underscore keeps "hard" from
// matching a group named "mode_harder_entities".
int GVLayerEntities::matchModePrefix(const std::string& groupName) const {
    for (const Value& prop : modeProps_) {
        const std::string prefix = "mode_" + prop.asString() + "_";
        if (startsWith(groupName, prefix)) return static_cast<int>(prefix.size());
    }
    return 0;
}

// Nominal size that placeMapObject divides by to get an object's scale. A missing or unknown word
// falls back to 40 by 50, so the width is never zero.
engine::Size GVLayerEntities::getPropSize(const ValueMap& data) {
    const std::string size = valueAt(data, "prop_size").asString();
    if (size == "medium") return engine::Size(80.0f, 100.0f);
    if (size == "big") return engine::Size(160.0f, 220.0f);
    if (size == "very_big") return engine::Size(300.0f, 300.0f);
    return engine::Size(40.0f, 50.0f);
}

// Higher nodes sort first and so join their layer first. The comparison has to stay strict, as
// std::sort requires; nodes at equal height come out in no fixed order.
bool GVLayerEntities::compareByPositionY(const engine::Node* a, const engine::Node* b) {
    return a->getPositionY() > b->getPositionY();
}

// Has to run before buildTowerAndPathGrids, which reads the holderObjects_ filled here and expects
// the props' rectangles to be in the grids already.
void GVLayerEntities::placeMapObjects() {
    engine::TMXTiledMap* map = stageMap();
    if (map == nullptr) return;
    if (const engine::TMXObjectGroup* holders = map->getObjectGroup("holders")) {
        holderObjects_ = holders->objects;
    }
    GVStage* scene = GVStage::current();
    engine::Node* decals = scene != nullptr ? scene->getStageLayer("decals") : nullptr;
    engine::Node* topLayer = scene != nullptr ? scene->getStageLayer("top") : nullptr;

    // A copy that holds the groups while their objects are placed.
    const GVRetainedList<engine::TMXObjectGroup> groups(map->getObjectGroups());
    for (engine::TMXObjectGroup* group : groups) {
        std::string name = group->name;
        if (name == "holders") continue;
        if (name == "defensepoints" && hasDefensePointImage_) continue;
        if (startsWith(name, "mode_")) {
            // A mode group is dropped unless one of the active props matches. Once the prefix is
            // cut, the rest of the name chooses the layer as in a plain group: "mode_hard_top" is
            // treated as "top".
            const int prefix = matchModePrefix(name);
            if (prefix == 0) continue;
            name = name.substr(static_cast<size_t>(prefix));
        }
        const bool entities = startsWith(name, "entities");
        // The placed objects are held here until they join their layer.
        GVRetainedList<engine::Node> bottom;
        GVRetainedList<engine::Node> top;
        for (const Value& object : group->objects) {
            if (object.getType() != Value::Type::MAP) continue;
            placeMapObject(object.asValueMap(), name, entities, bottom, top);
        }
        // Sorting happens per group, so depth order holds within one group, while the groups
        // themselves follow their order in the map.
        addByDepth(bottom, decals);
        addByDepth(top, topLayer);
    }
}

// Without a layer the nodes get no parent here. The sort runs on a copy of the pointers, while the
// caller's list keeps the nodes retained until they are added.
void GVLayerEntities::addByDepth(const GVRetainedList<engine::Node>& nodes, engine::Node* layer) {
    if (layer == nullptr) return;
    std::vector<engine::Node*> order = nodes.items();
    std::sort(order.begin(), order.end(), compareByPositionY);
    for (engine::Node* node : order) layer->addChild(node);
}

void GVLayerEntities::placeMapObject(const ValueMap& object, const std::string& groupName,
                                     bool entitiesGroup, GVRetainedList<engine::Node>& bottom,
                                     GVRetainedList<engine::Node>& top) {
    // Position, scale and blocked area are all computed from these four values, so an object
    // lacking one is logged and skipped as a whole.
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!has(object, key)) {
            engine::log("Map group \"%s\": an object without \"%s\"; skipped", groupName.c_str(), key);
            return;
        }
    }
    const int width = valueAt(object, "width").asInt();
    const Vec2 centre = getMapObjectCentre(object);
    const uint32_t gid = valueAt(object, "gid").asUnsignedInt();
    // The flag bits must be masked off, or a flipped tile would be looked up under the wrong
    // number. `tile` below refers into this Value, which therefore has to live until the method
    // ends.
    const Value properties = stageMap()->getPropertiesForGID(static_cast<int>(gid & kTileIdMask));
    if (properties.getType() != Value::Type::MAP) return;
    const ValueMap& tile = properties.asValueMap();
    // Outside the entities groups a tile needs a sprite frame entry even when it also names an
    // object type.
    if (!entitiesGroup && !has(tile, "sprite_frame")) return;

    GVGameObject* placed = nullptr;
    if (has(tile, "object_type")) {
        ValueMap data{{"type", valueAt(tile, "object_type")}};
        data = GameSettings::getInstance()->resolveDefinition(data, 1);
        ValueMap extra;
        for (const auto& [key, value] : object) {
            // The 12 characters of "object_data_" are cut, so "object_data_health" on the map
            // object is merged into the definition as "health". This must happen before the object
            // is made from `data`.
            if (startsWith(key, "object_data_")) extra[key.substr(12)] = value;
        }
        if (!extra.empty()) data = GVUtils::mergeValueMaps(data, extra);
        placed = makeCommonObject(data, Vec2::ZERO, nullptr, nullptr);
        if (placed == nullptr) {
            engine::log("Map group \"%s\": no object of type \"%s\"; skipped", groupName.c_str(),
                        valueAt(tile, "object_type").asString().c_str());
            return;
        }
        // Only the width sets the scale, which applies to both axes: a "medium" prop drawn 120
        // wide gets 120 / 80 = 1.5.
        placed->setScale(static_cast<float>(width) / getPropSize(data).width);
    } else {
        const std::string frameName = valueAt(tile, "sprite_frame").asString();
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        if (frame == nullptr) {
            engine::log("Map group \"%s\": no sprite frame \"%s\"; object skipped",
                        groupName.c_str(), frameName.c_str());
            return;
        }
        placed = GVGameObject::create();
        if (placed == nullptr) return;
        placed->setSpriteFrame(frame);
        const float contentWidth = placed->getContentSize().width;
        // An empty frame would divide by zero, so its object keeps the scale it was created with.
        if (contentWidth > 0.0f) placed->setScale(static_cast<float>(width) / contentWidth);
        if (entitiesGroup) placed->setName(frameName);
    }
    placed->setPosition(centre);
    // Props are graded with the background's look-up table, like the tiles.
    if (!valueAt(tile, "ignore_grading").asBool()) {
        GVStage* scene = GVStage::current();
        engine::Sprite* lookUp = scene != nullptr ? scene->getBackgroundGradingSprite() : nullptr;
        if (engine::backend::ProgramState* state = GVUtils::createColorGradingState(lookUp)) {
            placed->setProgramState(state);
            // This drops the reference that came with the new state, after the object has been
            // given it.
            state->release();
        }
    }
    placed->setFlippedX((gid & kFlipX) != 0);
    placed->setFlippedY((gid & kFlipY) != 0);

    // When the level data supplies both grids there is nothing left to derive, so no prop blocks.
    // If either one is still to be built, the rectangle is needed.
    const bool blocks =
        valueAt(tile, "disable_tower_grid").asBool() && !(dataHasTowerGrid_ && !gridCellsEmpty_);
    const float scale = placed->getScale();
    // What the object shows of its content, not the whole (trimmed frames
    // and bodies leave margins that must not block).
    const engine::Rect visible =
        blocks ? GVUtils::getObjectBoundingRect(placed) : engine::Rect::ZERO;
    const Vec2 visibleOrigin = visible.origin * scale;
    const Vec2 contentSize(placed->getContentSize().width, placed->getContentSize().height);
    const Vec2 lowerLeft = centre - Vec2(static_cast<float>(width / 2),
                                         static_cast<float>(valueAt(object, "height").asInt() / 2));
    // The visible rectangle is in unscaled content units measured from the content's lower left
    // corner. With centre (200, 100), content 100 by 80, scale 0.5 and visible origin (10, 6), the
    // block starts at (180, 83).
    Vec2 blockOrigin = centre - contentSize * 0.5f * scale + visibleOrigin;
    Vec2 blockSize = Vec2(visible.size.width, visible.size.height) * scale;
    const float rotation = valueAt(object, "rotation").asFloat();
    if (rotation != 0.0f) {
        // rotateByAngle takes the angle with the opposite sign and in radians, while setRotation
        // below gets the map's degrees unchanged.
        const float radians = -rotation * kDegreesToRadians;
        if (blocks) {
            rotatedBounds(lowerLeft, lowerLeft + visibleOrigin, blockSize, radians, blockOrigin,
                          blockSize);
        }
        // The map turns an object about its lower left corner, so the centre has to swing along.
        // With that corner at (0, 0), centre (20, 10) and rotation 90, the centre lands at about
        // (10, -20).
        placed->setPosition(centre.rotateByAngle(lowerLeft, radians));
        placed->setRotation(rotation);
    }

    if (entitiesGroup) {
        // Entities join this layer at once, in map order, and skip the depth sort that the other
        // groups get.
        addChild(placed);
    } else {
        (startsWith(groupName, "top") ? top : bottom).push_back(placed);
    }
    if (blocks) {
        if (!dataHasTowerGrid_ && towerGrid_ != nullptr) towerGrid_->blockRect(blockOrigin, blockSize);
        if (gridCellsEmpty_ && gridGenerator_ != nullptr) {
            gridGenerator_->fillRect(blockOrigin, engine::Size(blockSize.x, blockSize.y), 0);
        }
    }
}

// Completes whichever grid the level data did not supply. Path nodes have opposite effects on the
// two: they block tower building but open cells for path finding.
void GVLayerEntities::buildTowerAndPathGrids() {
    if (dataHasTowerGrid_ && !gridCellsEmpty_) return;
    // A holder's place stays buildable even where a prop's rectangle
    // reached over it; the paths below still block through it.
    if (!dataHasTowerGrid_ && towerGrid_ != nullptr) {
        for (const Value& holder : holderObjects_) {
            if (holder.getType() != Value::Type::MAP) continue;
            towerGrid_->resetFootprint(getMapObjectCentre(holder.asValueMap()), false);
        }
    }
    for (int path = 0; path < getPathCount(); ++path) {
        const GVPath& current = *paths_[static_cast<size_t>(path)];
        // A path has to be active by now to leave its mark; activating it later does not touch the
        // grids.
        if (!current.isActive() || current.isSecondary()) continue;
        for (size_t lane = 0; lane < 3; ++lane) {
            const GVLanePtr points = current.getLane(lane);
            if (points == nullptr) continue;
            for (size_t k = 0; k < points->size(); ++k) {
                // Such a node is passed over for both grids: it neither blocks towers nor opens
                // cells.
                if (segments_.isTowerGridFree(path, static_cast<int>(k))) continue;
                if (!dataHasTowerGrid_ && towerGrid_ != nullptr) towerGrid_->blockAround((*points)[k]);
                if (gridCellsEmpty_ && gridGenerator_ != nullptr) {
                    gridGenerator_->openAround((*points)[k]);
                }
            }
        }
    }
    // Gaps can be judged only when all props, holders and paths are in, since each of them changes
    // which cells are free.
    if (!dataHasTowerGrid_ && towerGrid_ != nullptr) towerGrid_->closeNarrowGaps();
    if (gridCellsEmpty_ && gridGenerator_ != nullptr) {
        // The path finder is built from the generator's cells as they are at this moment, so the
        // clean-up has to come first.
        gridGenerator_->removeNarrowPassages();
        setAStar(GVAStar::create(gridGenerator_->toGridCells()));
    }
}
