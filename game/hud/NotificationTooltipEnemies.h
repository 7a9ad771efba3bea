#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/hud/GVNotificationTooltipBase.h"

class GVButton;
class GVGameObject;
class QMCoverLayer;

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

// The card that introduces an enemy type: its polaroid, name, two
// descriptions, up to two stat rows and a close button over a dark cover.
// Play is paused while it is up.
class NotificationTooltipEnemies : public GVNotificationTooltipBase {
public:
    // Null only when the node cannot be made. The caller adds it to the
    // HUD, records it as the stage's open pop-up and sets the controller's
    // pop-up flag.
    static NotificationTooltipEnemies* create(const std::string& enemyKey);

    bool initWithKey(const std::string& key) override;
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;
    void onCloseTouch(engine::Ref* sender, int type);
    // Writes one stat row: its text, and the pips of an armour row.
    void setStatValue(engine::Label* label, const std::string& key, const engine::Value& value,
                      engine::Sprite* icon);

    engine::Sprite* getContainer() const { return container_; }
    QMCoverLayer* getCover() const { return cover_; }
    GVButton* getCloseButton() const { return closeButton_; }
    engine::Label* getStatLabel(int row) const { return statLabels_[row]; }
    engine::Sprite* getStatIcon(int row) const { return statIcons_[row]; }
    engine::Label* getNameLabel() const { return nameLabel_; }

    static constexpr int kMaxRows = 2;

protected:
    NotificationTooltipEnemies() = default;

private:
    void show();
    // Called once the pop-in has settled.
    void onShown();
    void buildTexts(const std::string& key, const engine::ValueMap& info);
    void buildStatRows(const std::string& key, const engine::ValueMap& info);

    engine::Sprite* container_ = nullptr;  // a child
    GVButton* closeButton_ = nullptr;      // a child of the container
    QMCoverLayer* cover_ = nullptr;        // a child
    GVGameObject* polaroid_ = nullptr;     // a child of the container
    engine::Label* nameLabel_ = nullptr;
    engine::Label* statLabels_[kMaxRows] = {nullptr, nullptr};
    engine::Sprite* statIcons_[kMaxRows] = {nullptr, nullptr};
};
