#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVWeak.h"

namespace engine {
class Sprite;
}
class GVTower;
class MoveTowerButton;
class PowerUpButton;
class SellTowerButton;
class SellTowerPopUp;

// The menu around a selected tower: a faint circle, the sell button with
// its refund pop-up, the move button and up to two oil power-ups. It lives
// in the map (it pans and zooms with it); the gameplay scene opens it for a
// tower and closes it. Selling, moving and raising a skill are the tower's
// work: the menu lays its buttons out and hands their clicks on.
class VLTowerMenu : public GVGameObject {
public:
    // Autoreleased and closed; null when it cannot be made.
    static VLTowerMenu* create();
    ~VLTowerMenu() override;
    bool init() override;

    // Opens the menu for `tower` at the map point (x, y). A mercenaries
    // tower (its own recruit buttons) gets no menu.
    void showForTower(GVTower* tower, float x, float y);
    void show();
    // Closes the menu; nothing when it is closed.
    void hide();
    bool isShown() const { return shown_; }
    // Where the tutorial points: the left power-up button, or the right one
    // when the left is missing or a locked slot.
    engine::Vec2 getPowerUpButtonWorldPosition() const;
    // Keeps the power-up buttons on screen near its edges.
    void lateUpdate(float dt) override;
    // The menu's tower leaving play closes the menu.
    void forgetObject(GVGameObject* object) override;
    void cleanup() override;

    // The buttons' callbacks.
    void onSellArmed();
    void onSellConfirmed();
    void onSellDisarmed();
    void onMove();
    bool onPowerUpTapped(const std::string& keyBase, int level, int maxLevel,
                         PowerUpButton* button, bool wasSelected);

    // Null once the tower has left play.
    GVTower* getTower() const;
    const engine::Vec2& getAnchor() const { return anchor_; }
    int getBorderDistance() const { return borderDistance_; }
    engine::Sprite* getCircle() const { return circle_; }
    SellTowerButton* getSellButton() const { return sellButton_; }
    MoveTowerButton* getMoveButton() const { return moveButton_; }
    PowerUpButton* getRightPowerUp() const { return rightPowerUp_; }
    PowerUpButton* getLeftPowerUp() const { return leftPowerUp_; }
    SellTowerPopUp* getSellPopUp() const { return sellPopUp_; }

protected:
    VLTowerMenu() = default;

private:
    bool isMoveOffered() const;
    PowerUpButton* otherPowerUp(PowerUpButton* button) const;
    void removePowerUps();
    void showPowerUp(PowerUpButton* button, const engine::Vec2& at);

    GVWeak<GVTower> tower_;
    engine::Vec2 anchor_;
    bool shown_ = false;
    int32_t borderDistance_ = 0;
    engine::Sprite* circle_ = nullptr;              // a child
    SellTowerButton* sellButton_ = nullptr;         // a child
    MoveTowerButton* moveButton_ = nullptr;         // a child
    PowerUpButton* rightPowerUp_ = nullptr;         // a child
    PowerUpButton* leftPowerUp_ = nullptr;          // a child
    SellTowerPopUp* sellPopUp_ = nullptr;           // a child
};
