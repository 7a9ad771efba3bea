#include "game/units/MadEsper.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnitTeleport.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// The node of lane 0 of a path, when the stage has it.
bool laneZeroNode(int path, int node, Vec2& out) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    std::shared_ptr<GVPath> found = layer ? layer->getPath(path) : nullptr;
    GVLanePtr nodes = found ? found->getLane(0) : nullptr;
    if (!nodes || node < 0 || node >= static_cast<int>(nodes->size())) return false;
    out = (*nodes)[static_cast<size_t>(node)];
    return true;
}

// A path index written as decimal text; false for anything else.
bool parsePathKey(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > 1 << 20) return false;
    out = static_cast<int>(value);
    return true;
}

// The destination used when the record's "path_targets" apply.
constexpr int kPathTargetsNode = 8;

}  // namespace

bool MadEsper::init(const ValueMap& config, int unitLevel, const Vec2& position) {
    if (!GVUnit::init(config, unitLevel, position)) return false;
    const Value& livesValue = data["lives"];
    const Value& teleport = data["teleport_config"];
    if (livesValue.getType() == Value::Type::NONE || teleport.getType() != Value::Type::MAP) {
        // Without both the unit cannot teleport; it dies as a plain unit.
        engine::log(
            "MadEsper: \"%s\" lacks \"lives\" or \"teleport_config\"; it has no extra lives",
            getName().c_str());
        lives = 0;
    } else {
        lives = livesValue.asInt();
        teleportConfig = teleport.asValueMap();
    }
    pathTargets = data["path_targets"].getType() == Value::Type::VECTOR
                      ? data["path_targets"].asValueVector()
                      : ValueVector{};
    nodesInPaths = data["nodes_in_paths"].getType() == Value::Type::MAP
                       ? data["nodes_in_paths"].asValueMap()
                       : ValueMap{};
    return true;
}

void MadEsper::die(bool animate, bool withDeathSound, bool bloodDecal, bool askSkills) {
    if (lives <= 0) {
        GVUnit::die(animate, withDeathSound, bloodDecal, askSkills);
        return;
    }
    lives -= 1;
    const ValueMap config = buildTeleportConfig();
    if (config.empty()) {
        // A record with fewer destinations than lives: the spare lives are
        // lost and the unit dies where it stands.
        engine::log("MadEsper: \"%s\" has no destination left; it dies", getName().c_str());
        lives = 0;
        GVUnit::die(animate, withDeathSound, bloodDecal, askSkills);
        return;
    }

    stopActions();
    cancelAllSkills(true);
    setHealth(getMaxHealth());
    updateHealthBars();
    clearQueuedSkills();
    releaseBlock();
    removeAllModifiers();
    // An instant kill marks the unit as dying before it asks for the death;
    // the unit lives on, so it must take hits again.
    setDying(false);
    GVStage* scene = GVStage::current();
    if (scene != nullptr && scene->getSelectedObject() == this) scene->setSelectedObject(nullptr);
    deselect();

    if (GVUnitTeleport* teleport = GVUnitTeleport::create(this, config)) {
        addChild(teleport);
    } else {
        engine::log("MadEsper: \"%s\" could not start its teleport", getName().c_str());
    }
}

ValueMap MadEsper::buildTeleportConfig() {
    Vec2 point;
    bool found = false;
    if (!pathTargets.empty() && lives <= static_cast<int>(pathTargets.size())) {
        found = laneZeroNode(0, kPathTargetsNode, point);
        if (!found) engine::log("MadEsper: path 0 has no node %d", kPathTargetsNode);
    } else {
        // Destinations are drawn at random and used once; an entry that names
        // no node of the stage is dropped and another is drawn.
        while (!found && !nodesInPaths.empty()) {
            const int r = GVUtils::randomInt(0, static_cast<int>(nodesInPaths.size()) - 1);
            auto entry = nodesInPaths.begin();
            std::advance(entry, r > 0 ? r : 0);
            int path = 0;
            const bool valid = parsePathKey(entry->first, path);
            const int node = entry->second.asInt();
            const std::string key = entry->first;
            nodesInPaths.erase(entry);
            if (valid && laneZeroNode(path, node, point)) {
                found = true;
            } else {
                engine::log("MadEsper: destination \"%s\" -> %d is not a node of the stage",
                            key.c_str(), node);
            }
        }
    }
    if (!found) return {};
    teleportConfig["destiny"] = ValueMap{{"x", Value(point.x)}, {"y", Value(point.y)}};
    return teleportConfig;
}
