#pragma once

#include <string>

#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Action;
class Label;
class Sprite;
}  // namespace engine

// The banner that drops in at the top of a stage when an active quest
// reaches its target: background, burst, icon, title and the description
// filled with the counted thing's name and the target. Notices that arrive
// while one shows wait their turn. It moves down out of the info panel's
// way while the panel is shown.
class UIGameAchivements : public GVGameObject {
public:
    // What a completed quest tells the banner.
    struct Quest {
        std::string titleKey;
        std::string descriptionKey;
        std::string unitNameKey;
        int target = 0;
        std::string icon;  // a sprite frame name without ".png"
        bool active = true;
    };

    static constexpr const char* kNodeName = "UIGameAchivements";
    static constexpr int kZOrder = 10;

    static UIGameAchivements* create();
    ~UIGameAchivements() override;
    bool init() override;

    void showQuestCompleted(const Quest& quest);
    void shiftDown();
    void shiftBack();

    // The description with "%s" and "%d" replaced by the name and the
    // count, as text: anything else in it is left as written.
    static std::string fillDescription(const std::string& format, const std::string& name,
                                       int count);

    bool isShowing() const { return isShowing_; }
    size_t getQueueSize() const { return toastQueue_.size(); }
    GVGameObject* getBackground() const { return background_; }
    engine::Sprite* getContent() const { return content_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getTextLabel() const { return textLabel_; }
    engine::Sprite* getQuestIcon() const { return questIcon_; }
    engine::Vec2 getHomePosition() const { return homePosition_; }

private:
    UIGameAchivements() = default;
    void fill(const Quest& quest);
    void finishToast();

    GVRetainedList<engine::Action> toastQueue_;
    int queueIndex_ = 0;
    GVGameObject* background_ = nullptr;  // a child
    GVGameObject* burst_ = nullptr;       // a child of the background
    engine::Label* titleLabel_ = nullptr;
    engine::Label* textLabel_ = nullptr;
    engine::Sprite* questIcon_ = nullptr;
    engine::Sprite* content_ = nullptr;
    bool isShowing_ = false;
    engine::Vec2 homePosition_;
    float uiScale_ = 1.0f;
};
