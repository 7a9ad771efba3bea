#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/gameplay/GVWeak.h"

class GVGameObject;

// The one pending player action of a stage (placing a rally point, dropping
// a power, moving a tower): who started it and what it is. A tap on the map
// hands the point to its owner; a cancel tells the owner. Starting and
// ending an action posts "gv_gameplay_action_changed" on the director's
// dispatcher.
class GVGameplayActions {
public:
    enum Type : int { None = 0, Rally = 1, Power = 2, Other = 3, TowerMove = 4 };

    static GVGameplayActions* getInstance();

    void start(int type, GVGameObject* owner, const engine::ValueMap& params);
    int getType() const { return type_; }
    GVGameObject* getOwner() const { return owner_.get(); }
    // Hands a map tap to the owner; true when it took it (the action ends).
    bool performAt(const engine::Vec2& point);
    // Ends the action and tells its owner.
    void cancel();
    // `cancel` when `object` owns the action (or the owner has already left
    // the game).
    void cancelIfOwner(GVGameObject* object);
    // Forgets the action without telling anyone.
    void clear();

private:
    void post();

    int type_ = None;
    GVWeak<GVGameObject> owner_;
    engine::ValueMap params_;
};
