#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/hud/GVNotificationTooltipBase.h"

class GVButton;
class GVGameObject;
class QMCoverLayer;

namespace engine {
class Node;
class Touch;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

// The pop-up of a gameplay tip: a panel holding the tip's looping skeletal
// animation with texts on its attach points, all read from the tip's
// "notification" record in "tooltip_settings.plist". Play is paused while
// it is up.
class NotificationTooltipTips : public GVNotificationTooltipBase {
public:
    // Null only when the node cannot be made (a tip without a record gets
    // an empty panel and a log line).
    static NotificationTooltipTips* create(const std::string& tipKey);

    bool initWithKey(const std::string& key) override;
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;
    void onCloseTouch(engine::Ref* sender, int type);

    engine::ui::Scale9Sprite* getContainer() const { return container_; }
    QMCoverLayer* getCover() const { return cover_; }
    GVButton* getCloseButton() const { return closeButton_; }
    GVGameObject* getAnimation() const { return animation_; }
    // The skeleton the animation was built from.
    const std::string& getAnimationFile() const { return animationFile_; }
    const std::vector<engine::Node*>& getAttachedNodes() const { return attachedNodes_; }

protected:
    NotificationTooltipTips() = default;

private:
    void addAttachment(const engine::ValueMap& entry);
    void show();
    void startLoop();

    GVButton* closeButton_ = nullptr;              // a child of the container
    QMCoverLayer* cover_ = nullptr;                // a child
    engine::ui::Scale9Sprite* container_ = nullptr;  // a child
    GVGameObject* animation_ = nullptr;            // a child of the container
    engine::ValueMap tipData_;
    std::vector<engine::Node*> attachedNodes_;     // not retained
    std::string animationFile_;
};
