#pragma once

#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Layout.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class GVMenuObject;
class GVUIMapMenu;
class UIMapAlertIcon;
class UIMapHeroRoom;

// One hero of the hero room's portrait strip: its small picture with the
// marks of the chosen and the equipped hero, a lock while the hero is
// locked, a red badge while it has skill points to spend and a clock while
// its respawn booster runs. A tap (not a scroll of the strip) chooses it.
class UIMapHeroRoomScrollPortrait : public engine::ui::Layout, public GVFocusW {
public:
    // A drag of the strip further than this between the touch's start and
    // end is a scroll, not a choice.
    static constexpr float kScrollTolerance = 30.0f;
    static constexpr const char* kSelectFrame = "Hero_room_select0001.png";
    static constexpr const char* kEquippedFrame = "Hero_room_select0002.png";

    static UIMapHeroRoomScrollPortrait* create(const std::string& heroKey, UIMapHeroRoom* room);
    ~UIMapHeroRoomScrollPortrait() override;

    bool init(const std::string& heroKey, UIMapHeroRoom* room);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool isSelectable() const override { return true; }
    void click() override { select(true); }

    const std::string& getHeroKey() const { return heroKey_; }
    // Tells the room, then shows the selection frame; with effects the
    // picture bounces and flashes.
    void select(bool withEffects);
    // Every portrait of the strip can be chosen; a kind of portrait that
    // cannot answers false.
    virtual bool isAvailable() const { return true; }
    void choose() { select(true); }
    void deselect();
    void setEquipped(bool equipped);
    // The badge follows whether the hero can spend skill points.
    void updateSkillAlert(float delay);
    void fadeOutBadges();
    // Drops the clock once the booster has run out.
    void updateBoosterClock(float dt);

    const std::string& getIconNewFrame() const { return iconNewFrame_; }
    void setIconNewFrame(const std::string& frame) { iconNewFrame_ = frame; }
    const std::string& getChooseSound() const { return chooseSound_; }
    void setChooseSound(const std::string& sound) { chooseSound_ = sound; }

    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getSelectionFrame() const { return selectionFrame_; }
    engine::Sprite* getEquippedFrame() const { return equippedFrame_; }
    engine::Sprite* getFlash() const { return flash_; }
    engine::Sprite* getLock() const { return lock_; }
    UIMapAlertIcon* getAlertBadge() const { return alertBadge_; }
    GVMenuObject* getClock() const { return clock_; }

private:
    UIMapHeroRoomScrollPortrait() = default;

    UIMapHeroRoom* room() const;
    bool hitsIcon(engine::Touch* touch) const;
    engine::Vec2 listPosition() const;
    void scrollIntoView();

    std::string heroKey_;
    engine::ValueMap heroData_;
    // The room owns the strip that holds this portrait.
    std::weak_ptr<GVUIMapMenu* const> room_;
    UIMapAlertIcon* alertBadge_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* selectionFrame_ = nullptr;
    engine::Sprite* equippedFrame_ = nullptr;
    engine::Sprite* flash_ = nullptr;
    engine::Sprite* lock_ = nullptr;
    engine::Vec2 touchStart_;
    std::string iconNewFrame_;
    std::string chooseSound_;
    GVMenuObject* clock_ = nullptr;
    GVMenuObject* clockFire_ = nullptr;
};
