#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// A passive cast slot that the stage's spawner controller knows: it never
// starts by itself; when started from outside, its action hands the stored
// data to the stored callback (nothing when no callback has been set).
class GVSkillUnitAnimationRunSpawner : public GVSkillUnitAnimation {
public:
    using SpawnCallback = std::function<void(engine::ValueMap)>;

    static GVSkillUnitAnimationRunSpawner* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // Never: only an outside start runs it.
    bool canStart() override { return false; }
    void execAction() override;

    virtual std::string getSpawnerKey() { return spawnerKey; }
    virtual void setSpawnerKey(std::string key) { spawnerKey = std::move(key); }
    void setSpawnCallback(SpawnCallback callback) { spawnCallback = std::move(callback); }
    void setSpawnData(engine::ValueMap values) { spawnData = std::move(values); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationRunSpawner() = default;

    SpawnCallback spawnCallback;
    engine::ValueMap spawnData;
    std::string spawnerKey;
};
