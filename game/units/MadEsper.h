#pragma once

#include "engine/base/Value.h"
#include "game/units/GVUnit.h"

// The enemy with extra lives: while it has a life left, a death spends it
// instead. The unit is restored to full health, drops what it was doing and
// teleports to a node of a path listed in its record ("nodes_in_paths",
// each destination used once). With no life (or no destination) left it
// dies like any other unit.
class MadEsper : public GVUnit {
public:
    bool init(const engine::ValueMap& config, int level, const engine::Vec2& position) override;
    void die(bool animate, bool playDeathSound, bool bloodDecal, bool askSkills) override;
    // The teleport configuration for the next destination, with its
    // "destiny" written; empty when no destination is left.
    engine::ValueMap buildTeleportConfig();

    int getLives() const { return lives; }
    const engine::ValueMap& getNodesInPaths() const { return nodesInPaths; }

protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVOwnerTower* owner, int level);
    MadEsper() = default;

    int32_t lives = 0;
    engine::ValueMap teleportConfig;
    engine::ValueVector pathTargets;
    engine::ValueMap nodesInPaths;
};
