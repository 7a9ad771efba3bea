#pragma once

#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"

class GVButton;
class GVStage;

namespace engine {
class Label;
class Node;
class Ref;
class Sprite;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

// The button in the bottom-right corner of a stage that calls the next wave
// before its countdown ends. It takes two taps: the first arms it and shows
// the call hint, the second calls the wave through the scene. When the player
// still has a tower to build or an affordable skill to buy, the first tap of
// a build phase only warns, so that three taps call the wave. It slides in
// during a build phase and out when a wave starts.
class ButtonNextWave : public GVGameObject {
public:
    static ButtonNextWave* create();
    bool init() override;

    // The button widget's touch callback (the widget's event type as int).
    void touch(engine::Ref* sender, int type);
    // Slides in when enabled and not sliding in already.
    void show();
    void hide();
    // Back to the unpressed look; `fromHide` is set at the end of a slide out.
    void reset(bool fromHide);
    // Whether `show` may slide the button in: the scene clears it while a
    // dialogue or a new card is on screen.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    GVButton* getButton() const { return button_; }

    bool isArmed() const { return armed_; }
    bool isShowing() const { return showing_; }
    bool isHiding() const { return hiding_; }
    const engine::Vec2& getShownPosition() const { return shownPosition_; }
    bool isWarned() const { return warned_; }
    engine::Node* getCallBubble() const;
    engine::Sprite* getNoBuildIcon() const { return noBuildIcon_; }
    engine::Sprite* getNoSkillsIcon() const { return noSkillsIcon_; }

protected:
    ButtonNextWave() = default;

private:
    void setWidgetActive(bool active);
    void setImages(const char* normal, const char* pressed);
    void firstTap(GVStage* scene);
    void showWarnings(bool skillsDone, bool buildDone);
    // A warning icon carrying its bubble, made transparent at `at`.
    engine::Sprite* makeWarning(const char* icon, const char* text, const engine::Vec2& at,
                                engine::ui::Scale9Sprite** bubble, engine::Label** label,
                                const engine::ui::Scale9Sprite* sizeLike);
    void hideWarning(engine::Sprite* icon, engine::ui::Scale9Sprite* bubble);

    engine::Vec2 shownPosition_;
    bool armed_ = false;
    bool showing_ = false;
    bool hiding_ = false;
    GVButton* button_ = nullptr;         // a child
    engine::ui::Scale9Sprite* callBubble_ = nullptr;  // a child
    engine::Label* callLabel_ = nullptr;              // in the call bubble
    engine::ui::Scale9Sprite* noBuildBubble_ = nullptr;   // on the no-build icon
    engine::Label* noBuildLabel_ = nullptr;
    engine::ui::Scale9Sprite* noSkillsBubble_ = nullptr;  // on the no-skills icon
    engine::Label* noSkillsLabel_ = nullptr;
    engine::Sprite* noBuildIcon_ = nullptr;   // a child
    engine::Sprite* noSkillsIcon_ = nullptr;  // a child
    bool touchEnabled_ = true;
    bool enabled_ = true;
    bool warned_ = false;
};
