#pragma once

#include <memory>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Label;
class Touch;
}  // namespace engine

class GVGameObject;
class GVUIMapMenu;
class QMCoverLayer;
class UIMapSelection;

// One world's card in the world selector: its picture and name, and the
// stars and missions won for an unlocked world, or a padlock and a hint for
// a locked one. The floating copy of a newly unlocked world's card waits
// half a second, then takes a tap anywhere to play the unlock ceremony,
// after which the world becomes current and the map is rebuilt for it.
class UIMapSelectionItem : public engine::Sprite, public GVFocusW {
public:
    static constexpr const char* kComingSoonKey = "coming_soon";
    static constexpr float kDragThreshold = 10;
    static constexpr float kGlideThreshold = 30;
    static constexpr float kCopyWait = 0.5f;
    static constexpr float kRebuildDelay = 2.0f;

    // A strip card; null (logged) when it cannot be made, or when the record
    // names a picture that does not exist.
    static UIMapSelectionItem* create(UIMapSelection* selection, const engine::ValueMap& config);
    // The floating copy of this card; null when it cannot be made.
    UIMapSelectionItem* createUnlockCopy();
    ~UIMapSelectionItem() override;

    bool initWithConfiguration(UIMapSelection* selection, const engine::ValueMap& config,
                               bool unlockCopy);

    bool isSelectable() const override;
    virtual void select();
    void click() override { select(); }
    // The ceremony of the floating copy.
    void unlock();

    const std::string& getKey() const { return key_; }
    bool isUnlocked() const { return unlocked; }
    bool isComingSoon() const { return comingSoon; }
    bool isUnlockCopy() const { return unlockCopy; }
    bool getCanTouch() const { return canTouch; }
    void setCanTouch(bool value) { canTouch = value; }
    engine::Sprite* getImage() const { return image; }
    engine::Sprite* getHeader() const { return header; }
    engine::Sprite* getInfoContainer() const { return infoContainer; }
    engine::Sprite* getLockSprite() const { return lockSprite_; }
    engine::Label* getNameLabel() const { return nameLabel_; }
    engine::Label* getHintLabel() const { return hintLabel_; }
    engine::Label* getStarsLabel() const { return starsLabel_; }
    engine::Label* getMissionsLabel() const { return missionsLabel_; }
    engine::Label* getTapLabel() const { return tapLabel; }
    GVGameObject* getLockObject() const { return lockObject; }
    GVGameObject* getUnlockFx() const { return unlockFx; }
    QMCoverLayer* getCopyCover() const { return cover; }
    // The owning selector; null once it is gone.
    UIMapSelection* getSelection() const;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

protected:
    UIMapSelectionItem() = default;

private:
    bool contains(engine::Touch* touch) const;
    engine::Vec2 inStrip(engine::Touch* touch) const;
    void addCounters();
    void addLockedContent();
    void startCopyWait();
    void addFocusMarker();
    // The rest of the ceremony once the parchment has burnt: the strip card
    // and the copy show the world.
    void onParchmentBurnt();
    void startWorld(bool markPending);

    bool canTouch = true;
    std::weak_ptr<GVUIMapMenu* const> selection;
    engine::ValueMap config;
    engine::Vec2 listStartPos;
    engine::Sprite* infoContainer = nullptr;
    engine::Sprite* unlockGlow = nullptr;
    engine::Sprite* image = nullptr;
    GVGameObject* lockObject = nullptr;
    GVGameObject* unlockFx = nullptr;
    float scaleAtTouch = 0;
    bool unlockCopy = false;
    bool unlocked = false;
    bool comingSoon = false;
    bool scrolled = false;
    engine::Vec2 touchStart;
    QMCoverLayer* cover = nullptr;
    engine::Sprite* header = nullptr;
    engine::Label* tapLabel = nullptr;

    std::string key_;
    engine::Sprite* lockSprite_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* hintLabel_ = nullptr;
    engine::Label* starsLabel_ = nullptr;
    engine::Label* missionsLabel_ = nullptr;
    GVGameObject* ceremony_[3] = {};
    bool unlocking_ = false;
};
