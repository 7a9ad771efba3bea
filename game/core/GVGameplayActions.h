#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"

class GVGameObject;

// The one pending player action of a stage (placing a rally point, dropping
// a power, moving a tower): its type, the object that started it and its
// parameters. A tap on the map hands the point to the owner, which says
// whether the action is done; a cancel tells the owner. Starting an action
// and ending it with notification post "gv_gameplay_action_changed" on the
// director's dispatcher.
//
// The owner is a weak handle: an owner that leaves play reads null, and the
// scene cancels its action as it goes.
class GVGameplayActions {
public:
    enum Type : int { None = 0, Rally = 1, Power = 2, Other = 3, TowerMove = 4 };

    static GVGameplayActions* getInstance();

    virtual ~GVGameplayActions() = default;
    virtual bool isDragging() const { return dragging_; }
    virtual void setDragging(bool dragging) { dragging_ = dragging; }

    // Cancels a pending action (telling its owner), then makes this one
    // pending.
    void startAction(int type, GVGameObject* owner, const engine::ValueMap& params);
    // Ends the pending action, telling its owner.
    void cancelAction(bool notify);
    // Hands a map tap (background node space) to the owner; true when the
    // owner took it, which ends the action.
    bool performActionAt(float x, float y);
    bool isOwner(const GVGameObject* object) const;
    void cancelIfOwner(GVGameObject* object);
    // Forgets the action without telling anyone.
    void clear();

    // While a tower ghost stands on the map, a tap there that finds no
    // pending action leaves the in-game menus open.
    void setKeepMenus(bool keep) { keepMenus_ = keep; }
    bool isKeepingMenus() const { return keepMenus_; }

    int getType() const { return type_; }
    GVGameObject* getOwner() const { return owner_.get(); }
    const engine::ValueMap& getParams() const { return params_; }


protected:
    GVGameplayActions() = default;

private:
    static void post();

    int type_ = None;
    GVWeak<GVGameObject> owner_;
    engine::ValueMap params_;
    bool dragging_ = false;
    bool keepMenus_ = false;
};
