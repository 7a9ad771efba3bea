#include "game/towers/GVTower.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/modifiers/ModifierSilenceFinalBoss.h"
#include "game/skills/GVSkill.h"

using engine::Value;
using engine::ValueMap;

namespace {

// The art of a tower or holder: its "single_frame", else its "frame".
std::string frameNameOf(const ValueMap& data) {
    for (const char* key : {"single_frame", "frame"}) {
        const auto it = data.find(key);
        if (it != data.end() && it->second.getType() == Value::Type::STRING) {
            return it->second.asString();
        }
    }
    return {};
}

}  // namespace

GVTower* GVTower::create(const std::string& type, const ValueMap& data, int terrain, int army,
                         const engine::Vec2& position, const engine::Vec2& rally) {
    return engine::initAndAutorelease(new GVTower(), [&](GVTower* tower) {
        return tower->initTower(type, data, terrain, army, position, rally);
    });
}

bool GVTower::initTower(const std::string& type, const ValueMap& data, int terrain, int army,
                        const engine::Vec2& position, const engine::Vec2& rally) {
    ValueMap record = data;
    record["type"] = type;
    record["army_type"] = army;
    if (!initWithData(record, position)) return false;
    terrain_ = terrain;
    army_ = army;
    rally_ = rally;
    rangeCenter_ = position;
    readQuickMenu(data);
    const std::string frame = frameNameOf(data);
    if (!frame.empty()) {
        if (engine::SpriteFrame* art =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
            setSpriteFrame(art);
        } else {
            engine::log("Tower \"%s\": no sprite frame \"%s\"", type.c_str(), frame.c_str());
        }
    }
    return true;
}

engine::Vec2 GVTower::getQuickMenuOffset() const {
    const auto menu = data.find("quickmenu");
    if (menu != data.end() && menu->second.getType() == Value::Type::MAP) {
        const ValueMap& m = menu->second.asValueMap();
        const auto offset = m.find("offset");
        if (offset != m.end() && offset->second.getType() == Value::Type::MAP) {
            const ValueMap& o = offset->second.asValueMap();
            const auto x = o.find("x");
            const auto y = o.find("y");
            return engine::Vec2(x != o.end() ? x->second.asFloat() : 0.0f,
                                y != o.end() ? y->second.asFloat() : 0.0f);
        }
    }
    return engine::Vec2(0.0f, -5.0f);
}

void GVTower::runIdleAnimation() {
    stopAllActions();
    if (auto* idle = dynamic_cast<engine::ActionInterval*>(createAnimateAction("idle"))) {
        runAction(engine::RepeatForever::create(idle));
    }
}

bool GVTower::usePower() {
    if (finalBossSilence_ != nullptr) return finalBossSilence_->onTowerTouch();
    // Every modifier hears of the touch; the tower is selected only while it
    // can act and none of them refused.
    const bool allowed = notifyModifiersOfTouch();
    return canAct_ && allowed;
}

void GVTower::readQuickMenu(const ValueMap& data) {
    hasRallyAction_ = false;
    const auto menu = data.find("quickmenu");
    if (menu == data.end() || menu->second.getType() != Value::Type::MAP) return;
    const ValueMap& map = menu->second.asValueMap();
    const auto items = map.find("items");
    if (items == map.end() || items->second.getType() != Value::Type::VECTOR) return;
    for (const Value& item : items->second.asValueVector()) {
        if (item.getType() != Value::Type::MAP) continue;
        const auto action = item.asValueMap().find("action_type");
        if (action != item.asValueMap().end() && action->second.asString() == "move_rally") {
            hasRallyAction_ = true;
            return;
        }
    }
}

int GVTower::getAttackRange() const {
    GVSkill* attack = getAttackSkill();
    return attack != nullptr ? attack->getRange() : 0;
}

GVTowerFactory* GVTowerFactory::getInstance() {
    static GVTowerFactory factory;
    return &factory;
}

GVTower* GVTowerFactory::createTower(const std::string& type, const ValueMap& data, int terrain,
                                     int army, const engine::Vec2& position,
                                     const engine::Vec2& rally) {
    return GVTower::create(type, data, terrain, army, position, rally);
}
