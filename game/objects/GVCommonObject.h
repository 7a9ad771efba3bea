#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/gameplay/GVGameObject.h"
#include "game/gameplay/GVWeak.h"

class GVTarget;

// A generic stage object made from a definition: an effect, a decal, a
// trap. It keeps the target record it was made for (retained), the object
// that made it (its source) and an owner beside it (a bullet's shooter on
// its decals). Source and owner are weak: either may leave play first.
class GVCommonObject : public GVGameObject {
public:
    static GVCommonObject* create(const engine::ValueMap& definition, GVTarget* target,
                                  GVGameObject* source, const engine::Vec2& position);
    ~GVCommonObject() override;

    virtual bool initWithDefinition(const engine::ValueMap& definition, GVTarget* target,
                                    GVGameObject* source, const engine::Vec2& position);

    GVTarget* getTarget() const { return target_; }
    GVGameObject* getSource() const { return source_.get(); }
    GVGameObject* getOwner() const { return owner_.get(); }
    void setOwner(GVGameObject* owner) { owner_ = owner; }

    void forgetObject(GVGameObject* object) override;

    // Starts the object's triggered action and returns how long it lasts in
    // seconds; plain objects have none.
    virtual float activate(const engine::ValueMap& config);
    // A named notification from whatever drives the object (a spawner
    // reporting "spawnFx" or "finalSpawnEnded"); plain objects ignore it.
    virtual void onEvent(const std::string& name);
    // Plays a sound description: every entry of its "sounds" list, or the
    // sound "id" after its "delay", or at once. An immediate sound marked
    // "loop" is kept and stopped when the object is cleaned up.
    void playSounds(const engine::ValueMap& sound);

    void cleanup() override;

protected:
    GVCommonObject() = default;
    // A definition with "single_frame" shows that picture; with
    // "remove_after" (seconds) the object fades and leaves by itself.
    void showMark(const engine::ValueMap& definition);

private:
    GVTarget* target_ = nullptr;
    GVWeak<GVGameObject> source_;
    GVWeak<GVGameObject> owner_;
    int loopingSoundId_ = -1;
};
