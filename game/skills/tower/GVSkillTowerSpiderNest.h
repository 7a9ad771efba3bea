#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/tower/TowerSkillTimer.h"

class GVGameObject;

// The state of one egg place of the nest.
enum class SpiderNestEggStatus : int32_t {
    Empty = 0,    // never laid
    Hatched = 1,  // hatched, waiting to be laid again
    Laid = 2,     // laid or being laid; may hatch
};

// The spider nest ("spider_nest"): a mother spider lays up to three eggs
// beside the tower (egg 2 a second after the nest is built, eggs 0 and 1 at
// the level-ups to 2 and 3). When a target is found every laid egg hatches
// a baby spider that goes for it; "egg_refresh_cooldown" seconds later the
// mother comes back and lays the hatched eggs again.
class GVSkillTowerSpiderNest : public GVSkill {
public:
    static constexpr int kEggCount = 3;

    static GVSkillTowerSpiderNest* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillTowerSpiderNest() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override { return true; }
    bool isValidTarget(GVUnit* unit) override;
    void levelUp() override;
    void removeTarget(GVGameObject* object) override;

    void startNest();
    void playEggAnimation(int egg, const std::string& animation, SpiderNestEggStatus status);
    void tryToRespawnEggs();
    // A random laid egg; -1 when none is laid.
    int pickLaidEgg();
    void hatchEgg(int egg);

    GVGameObject* getMother() const { return mother; }
    GVGameObject* getEgg(int egg) const { return eggs.items().at(static_cast<size_t>(egg)); }
    SpiderNestEggStatus getEggStatus(int egg) const { return eggStates.at(static_cast<size_t>(egg)); }
    GVTarget* getEggTarget(int egg) const { return eggTargets.items().at(static_cast<size_t>(egg)); }
    bool isRespawning() const { return respawning; }
    bool isHatchLocked() const { return hatchLocked; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSpiderNest() = default;

    // Fields in declaration order.
    GVGameObject* mother = nullptr;  // a child of the owner
    GVRetainedList<GVGameObject> eggs;
    std::vector<SpiderNestEggStatus> eggStates;
    std::vector<engine::Vec2> spawnOffsets;
    std::vector<float> respawnDelays;
    GVRetainedList<GVTarget> eggTargets;
    float refreshCooldown = 0.0f;
    float timeSinceHatch = 0.0f;
    bool respawning = false;
    bool hatchLocked = false;
    // Runs the end of the hatch lock: on the tower, a cancel of its skills
    // (a move, a blocking modifier) would stop it, and the nest would stay
    // locked and never hatch again.
    TowerSkillTimer lockTimer;
};

// Sticky webs ("spider_nest_sticky_web"): every level-up places one web per
// "spawns_config" entry around the owner, each after its "delay" plus up to
// 0.3 s.
class GVSkillTowerSpiderNestStickyWeb : public GVSkill {
public:
    static GVSkillTowerSpiderNestStickyWeb* create(GVGameObject* owner, engine::ValueMap record);

    void levelUp() override;
    void spawnWeb(const engine::Vec2& offset, float scale);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSpiderNestStickyWeb() = default;
};
