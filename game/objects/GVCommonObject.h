#pragma once

#include <new>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVWeak.h"
#include "game/level/GVSpawnerOwner.h"

class GVTarget;

// The base of every stage object the common-object factory builds from a
// record: effects, decals, traps, spawners, portals. It reads the look keys
// every such object shares (flips, rotation, scale, opacity), its level,
// starts its sounds, and keeps the target record (retained) and the objects
// it was made for: `source` (who asked for it) and `caller` (who is credited
// with its effect). Both are weak: either may leave play first.
//
// Unless its record marks it as a "map_prop", the object joins the gameplay
// scene's object list at `init` and leaves it at clean-up, so it is told when
// other objects leave play.
class GVCommonObject : public GVGameObject, public GVSpawnerOwner {
public:
    static GVCommonObject* create(engine::ValueMap record, const engine::Vec2& position,
                                  GVTarget* target, GVGameObject* source);
    ~GVCommonObject() override;

    using GVGameObject::init;
    // Every subclass calls this first and stops with false when it fails.
    virtual bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                      GVGameObject* source);
    // Starts the object's triggered action and returns how long it lasts in
    // seconds; plain objects have none.
    float activate(engine::ValueMap config) override;
    // A named notification from the spawner linked to the object ("spawnFx"
    // after a spawn, "finalSpawnEnded"); plain objects ignore it.
    void onSpawnerEvent(const std::string& name) override;
    // Announces the destroy name (if any) through "destroy_object", then
    // leaves the stage with clean-up.
    virtual void destroy();
    virtual GVTarget* getTarget() const { return target; }
    virtual void setTarget(GVTarget* record);
    virtual std::string getEventDestroyName() const { return eventDestroyName; }
    virtual void setEventDestroyName(const std::string& name) { eventDestroyName = name; }

    void setLevel(int value) { level = value; }
    // Plays a sound description: every entry of its "sounds" list, or the
    // sound "id" after its "delay", or at once. Only the last immediate sound
    // marked "loop" is kept in `loopingSoundId`; every looping sound started
    // is stopped at clean-up all the same.
    void playSounds(const engine::ValueMap& sound);
    void stopLoopingSound();
    // Whether the object sits in the gameplay scene's object list.
    bool isInObjectList() const { return inObjectList_; }

    void cleanup() override;
    void forgetObject(GVGameObject* object) override;

    // Read directly by subclasses and creators; `level` is written through
    // `setLevel`.
    int level = 1;
    GVWeak<GVGameObject> source;
    GVWeak<GVGameObject> caller;

    // The two-phase creation every common object shares: construct, `init`
    // with a copy of the record, then answer the object autoreleased; when
    // `init` refuses, the object leaves the scene's list and is deleted.
    template <typename T>
    static T* createInstance(const engine::ValueMap& record, const engine::Vec2& position,
                             GVTarget* target, GVGameObject* source);

protected:
    GVCommonObject() = default;
    void initRotation();

    int loopingSoundId = -1;

private:
    void leaveObjectList();
    void stopStartedLoops();

    GVTarget* target = nullptr;  // retained
    std::string eventDestroyName;
    // The running gameplay scene's list holds a reference to the object.
    bool inObjectList_ = false;
    // Every looping sound started, so that one overwritten in
    // `loopingSoundId` is still stopped at clean-up.
    std::vector<int> startedLoops_;
};

template <typename T>
T* GVCommonObject::createInstance(const engine::ValueMap& record, const engine::Vec2& position,
                                  GVTarget* target, GVGameObject* source) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!object->init(record, position, target, source)) {
        static_cast<GVCommonObject*>(object)->leaveObjectList();
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
