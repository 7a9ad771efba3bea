#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Label;
class Scene;
class RenderTexture;
namespace ui {
class Scale9Sprite;
}
namespace backend {
class ProgramState;
}
}  // namespace engine

class DialogueCoverLayer;
class DialogueHost;
class GVButton;

// The overlay that plays a scripted conversation: portraits slide in from
// the screen edges, a speech box pops up beside the speaker with the name on
// a plate, and the player advances line by line (a tap, or a short press of
// the confirm key) or skips the rest (the skip button, or a long press). One
// node, built on first use and added again to the running scene for every
// dialogue. In a stage play is paused while it runs.
class DialogueSystem : public GVUIMapMenu {
public:
    static DialogueSystem* getInstance();
    // Drops the instance (tests start each case from a new one).
    static void destroyInstance();

    // How a dialogue in a stage finds the stage: the finder is asked with
    // the running scene; without one (or when it finds none) a scene that
    // is itself a host is taken.
    using HostFinder = std::function<DialogueHost*(engine::Scene*)>;
    static void setHostFinder(HostFinder finder);

    // Plays `lines` (maps of "focus", "left_portrait", "right_portrait",
    // "left_y_adjust", "right_y_adjust", "speaker_name", "texts",
    // "not_resume_game"); `onEnd` runs once it has gone. In a stage
    // (`inGameplay`) the running scene is the stage. The first line waits
    // `delay` seconds.
    void startDialogue(const engine::ValueVector& lines, const bool& inGameplay,
                       std::function<void()> onEnd, float delay);

    // Ends the dialogue: exit animations, then the end step.
    void hide() override;
    // A touch on the cover ended / began: the hold count follows it while
    // nothing animates.
    void onCoverTouch(engine::Touch* touch) override;
    void onCoverTouchBegan();
    // The confirm key was released.
    void releaseKeyHold();
    // Called once per frame while a dialogue shows: a completed short press
    // advances a line, a long one skips.
    void updateHold(float dt);
    // Pushes the dialogue's focus view again.
    void refocus();

    // The value paired with the game's language among five (language,
    // value) pairs, else `fallback`.
    static int valueForLanguage(int fallback, int language1, int value1, int language2,
                                int value2, int language3, int value3, int language4,
                                int value4, int language5, int value5);

    // What a dialogue shows, for the screens and tests that look at it.
    bool isActive() const { return getParent() != nullptr && !hiding_; }
    bool isHiding() const { return hiding_; }
    bool isInGameplay() const { return inGameplay_; }
    bool isTouchMode() const { return touchMode_; }
    int getLineIndex() const { return lineIndex_; }
    const engine::ValueVector& getLines() const { return lines_; }
    DialogueCoverLayer* getCover() const { return cover_; }
    engine::Sprite* getLeftPortrait() const { return leftPortrait_; }
    engine::Sprite* getRightPortrait() const { return rightPortrait_; }
    engine::ui::Scale9Sprite* getContainer() const { return container_; }
    engine::Label* getTextLabel() const { return textLabel_; }
    engine::Label* getNameLabel() const { return nameLabel_; }
    engine::ui::Scale9Sprite* getSkipPanel() const { return skipPanel_; }
    engine::Label* getHintLabel() const { return hintLabel_; }
    GVButton* getSkipButton() const { return skipButton_; }
    GVButton* getAdvanceButton() const { return advanceButton_; }
    engine::RenderTexture* getHoldRing() const { return holdRing_; }
    float getHoldProgress() const { return holdProgress_; }
    float getHoldTime() const { return holdTime_; }
    int getKeyHolds() const { return keyHolds_; }
    int getTouchHolds() const { return touchHolds_; }

    static constexpr int kPortraitZ = 12;
    static constexpr int kSpeakingPortraitZ = 14;
    static constexpr int kContainerZ = 15;
    static constexpr int kSkipPanelZ = 16;
    static constexpr int kCoverOpacity = 204;

protected:
    DialogueSystem() = default;
    ~DialogueSystem() override;

private:
    // The scene went while a dialogue showed: nothing of it keeps the focus.
    void onExit() override;
    // Pops the dialogue's focus view and lets the focus go.
    void giveFocusBack();
    // The invisible button that holds the focus while a dialogue shows; left
    // in place it would take the confirm key of whatever comes next.
    void dropAdvanceButton();
    // Start-up pieces.
    void clearLeftovers();
    void resolveHero();
    void buildSkipPanel();
    void buildAdvanceButton();
    void attachToScene();
    void showCoverAndFirstLine();
    void installMapBindings();
    DialogueHost* host() const;

    // Line flow.
    void showNextLine();
    void preparePortraits();
    void showDialogueContainer();
    void showLineText();
    void onSkipButton();
    void endStep();
    std::string resolvePortrait(const std::string& name) const;
    void setHoldProgress(float progress);

    // Portraits: `speaks` is whether the side is the speaking one,
    // `finishing` whether the move ends the side's busy state.
    void setLeftPortrait(const std::string& name, bool speaks);
    void setRightPortrait(const std::string& name, bool speaks);
    void moveLeftPortrait(bool speaks, bool finishing);
    void moveRightPortrait(bool speaks, bool finishing);
    void hideLeftPortrait(std::string next, bool speaks);
    void hideRightPortrait(std::string next, bool speaks);
    void afterLeftSettled();
    void afterRightSettled();

    DialogueCoverLayer* cover_ = nullptr;
    engine::Sprite* leftPortrait_ = nullptr;
    engine::Sprite* rightPortrait_ = nullptr;
    std::string leftPortraitName_;
    std::string rightPortraitName_;
    int32_t leftYAdjust_ = 0;
    int32_t rightYAdjust_ = 0;
    engine::ui::Scale9Sprite* container_ = nullptr;
    engine::Label* textLabel_ = nullptr;
    engine::ValueVector lines_;
    int32_t lineIndex_ = -1;
    engine::ui::Scale9Sprite* titlePlate_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    std::function<void()> onEnd_;
    bool leftBusy_ = false;
    bool rightBusy_ = false;
    bool containerBusy_ = false;
    bool hiding_ = false;
    bool textPending_ = false;
    bool inGameplay_ = false;
    std::string heroDialogueImage_;
    std::string heroDisplayName_;
    std::string lastFocus_ = "left";
    std::string focus_;
    engine::RenderTexture* holdRing_ = nullptr;
    GVButton* skipButton_ = nullptr;
    engine::ui::Scale9Sprite* skipPanel_ = nullptr;
    engine::Label* hintLabel_ = nullptr;
    GVButton* advanceButton_ = nullptr;
    engine::Node* updater_ = nullptr;  // retained while it is the current one
    bool controllerConnected_ = false;
    bool touchMode_ = true;
    float holdProgress_ = 0.0f;
    engine::backend::ProgramState* ringProgramState_ = nullptr;
    float skipHoldTime_ = 1.0f;
    float tapThreshold_ = 0.3f;
    float holdTime_ = 0.0f;
    int32_t keyHolds_ = 0;
    int32_t touchHolds_ = 0;
    // A press seen since the last update: one let go within the same frame
    // (a quick click, a key stroke) never counts as held, yet is a tap.
    bool pressedSinceUpdate_ = false;
    bool newPortrait_ = false;
};
