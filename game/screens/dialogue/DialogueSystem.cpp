/*
 * Plays a scripted conversation over a stage or the map: startDialogue resets the state and builds
 * the controls, showNextLine steps through the lines, and hide animates everything out before
 * endStep resumes the stage and runs the end callback. A line moves its portraits first, then
 * opens the box, then shows the text; the three busy flags and textPending_ pass control between
 * the animation callbacks. Presses on the cover or the advance button raise hold counters, which
 * updateHold, called each frame by the updater node, turns into a tap or a skip. One instance is
 * reused, so startDialogue clears what an earlier run left.
 */
#include "game/screens/dialogue/DialogueSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"
#include "game/screens/dialogue/DialogueCoverLayer.h"
#include "game/screens/dialogue/DialogueHost.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Holds the reference from its creation until destroyInstance releases it, so leaving a scene does
// not delete the node.
DialogueSystem* instance = nullptr;

// A function-local static is constructed on first use, so a finder can be set even during static
// initialisation.
DialogueSystem::HostFinder& hostFinder() {
    static DialogueSystem::HostFinder finder;
    return finder;
}

constexpr const char* kContext = "dialogue";
// Tint per colour channel: 255 leaves the speaker's portrait as drawn, 150 darkens the silent one
// to about 59 percent.
constexpr float kSpeakingTint = 255;
constexpr float kSilentTint = 150;

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

std::string stringAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::STRING
               ? found->second.asString()
               : std::string();
}

int intAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second.asInt() : 0;
}

bool boolAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.asBool();
}

// An index outside the list or an entry that is not a map gives the empty map, so later lookups
// fall to their defaults. The reference points into `lines` and holds only while that list is
// unchanged.
const ValueMap& lineAt(const engine::ValueVector& lines, int index) {
    if (index < 0 || index >= static_cast<int>(lines.size())) return emptyMap();
    const Value& line = lines[static_cast<size_t>(index)];
    return line.getType() == Value::Type::MAP ? line.asValueMap() : emptyMap();
}

engine::FiniteTimeAction* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

// The dialogue's per-frame call on a scene that has no late-update pass of
// its own (the map): a node scheduled every frame while it is in the scene.
class DialogueTicker : public engine::Node {
public:
    // Returned autoreleased, which is why startDialogue retains it.
    static DialogueTicker* create() {
        auto* ticker = new DialogueTicker();
        if (!ticker->init()) {
            delete ticker;
            return nullptr;
        }
        ticker->setName("DialogueTicker");
        ticker->scheduleUpdate();
        ticker->autorelease();
        return ticker;
    }
    void update(float dt) override { DialogueSystem::getInstance()->updateHold(dt); }
};

}  // namespace

DialogueSystem* DialogueSystem::getInstance() {
    if (instance == nullptr) {
        instance = new DialogueSystem();
        instance->init();
        instance->setName("DialogueSystem");
    }
    return instance;
}

// Clears `instance` before the teardown, so code reached from it cannot get the dying object back.
// The creation reference goes last, and an end callback still waiting is not run.
void DialogueSystem::destroyInstance() {
    if (instance == nullptr) return;
    DialogueSystem* dying = instance;
    instance = nullptr;
    dying->stopAllActions();
    if (dying->getParent() != nullptr) dying->removeFromParent();
    dying->release();
}

// A ticker left in the scene would go on calling getInstance every frame, which would create a new
// system, so the updater is taken out as well as released.
DialogueSystem::~DialogueSystem() {
    if (updater_ != nullptr) {
        updater_->removeFromParent();
        updater_->release();
    }
    if (ringProgramState_ != nullptr) ringProgramState_->release();
}

// Returns the value of the first pair whose language is the current one, else the fallback. In
// buildSkipPanel's call the fallback is 14; language 11 gives 15, and 10, 12, 13 and 14 give 16.
int DialogueSystem::valueForLanguage(int fallback, int language1, int value1, int language2,
                                     int value2, int language3, int value3, int language4,
                                     int value4, int language5, int value5) {
    const int language = GameSave::getInstance()->getLanguage();
    const std::pair<int, int> pairs[] = {{language1, value1},
                                         {language2, value2},
                                         {language3, value3},
                                         {language4, value4},
                                         {language5, value5}};
    for (const auto& [lang, value] : pairs) {
        if (lang == language) return value;
    }
    return fallback;
}

void DialogueSystem::setHostFinder(HostFinder finder) { hostFinder() = std::move(finder); }

// Looked up on each call and not kept, since the running scene can change during a dialogue. The
// finder is asked first and the cast is the fallback. Callers must handle null, which means no
// gameplay or a scene without a host.
DialogueHost* DialogueSystem::host() const {
    if (!inGameplay_) return nullptr;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (hostFinder()) {
        if (DialogueHost* found = hostFinder()(scene)) return found;
    }
    return dynamic_cast<DialogueHost*>(scene);
}

// ---- Starting ----

void DialogueSystem::startDialogue(const engine::ValueVector& lines, const bool& inGameplay,
                                   std::function<void()> onEnd, float delay) {
    // A dialogue still showing gives its focus view back first.
    if (getParent() != nullptr && !hiding_) giveFocusBack();
    hiding_ = false;
    lines_ = lines;
    lineIndex_ = -1;
    onEnd_ = std::move(onEnd);
    // Must be set before resolveHero and host, which both choose by it.
    inGameplay_ = inGameplay;
    // A dialogue that was still on screen (or still hiding) gives way: its
    // pending steps, and its end, never come.
    stopAllActions();
    // This can run onExit, which finds advanceButton_ already null because the focus was given
    // back above or in hide, and so leaves the focus controller alone.
    if (getParent() != nullptr) removeFromParent();

    resolveHero();
    DialogueHost* stage = host();
    if (stage != nullptr) stage->setInDialogue(true);

    clearLeftovers();
    if (stage != nullptr) stage->closeMenusForDialogue();

    // An updater of a replaced dialogue has to go first: two in the scene would call updateHold
    // twice a frame and double the hold time.
    if (updater_ != nullptr) {
        updater_->removeFromParent();
        updater_->release();
        updater_ = nullptr;
    }
    updater_ = stage != nullptr ? stage->createDialogueUpdater() : DialogueTicker::create();
    if (updater_ != nullptr) {
        // Keeps the pointer valid even when the scene is torn down first, so the later
        // removeFromParent and release act on a live node.
        updater_->retain();
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
            scene->addChild(updater_);
        }
    }

    // Read once per dialogue: it decides between the skip button and the hold ring, and a
    // controller connected later does not change the panel already built.
    controllerConnected_ = GVFocusController::getInstance()->isGameControllerConnected();
    touchMode_ = !controllerConnected_;
    holdTime_ = 0.0f;
    // Starting from zero keeps a key still held from before out of this dialogue; its release
    // finds 0 and is ignored.
    keyHolds_ = 0;
    touchHolds_ = 0;
    pressedSinceUpdate_ = false;
    newPortrait_ = false;
    leftBusy_ = rightBusy_ = containerBusy_ = textPending_ = false;

    buildSkipPanel();
    buildAdvanceButton();
    if (!inGameplay_) installMapBindings();

    // Without a delay the stage is paused before this node joins its HUD, so the pause does not
    // reach the node and nothing has to be resumed as in the delayed path.
    if (delay == 0.0f) {
        if (stage != nullptr) stage->pauseForDialogue();
        attachToScene();
        refocus();
        showCoverAndFirstLine();
        return;
    }
    attachToScene();
    refocus();
    // The stage pauses at 0.6 seconds and the first line comes at `delay`: a delay of 1.0 waits
    // 0.6, pauses, then waits 0.4. With 0.3 the second wait is clamped to 0, so the line follows
    // the pause at 0.6.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.6f), call([this] {
            if (DialogueHost* paused = host()) {
                paused->pauseForDialogue();
                // Pausing the HUD pauses this node with it; the dialogue
                // itself goes on.
                GVUtils::resumeRecursive(this);
            }
        }),
        engine::DelayTime::create(std::max(delay - 0.6f, 0.0f)),
        call([this] { showCoverAndFirstLine(); })));
}

// Fetches the image and name that lines ask for as "equipped_hero", from the stage in gameplay and
// from the card manager on the map. Gameplay without a host leaves both empty, and such a portrait
// is then left out.
void DialogueSystem::resolveHero() {
    heroDialogueImage_.clear();
    heroDisplayName_.clear();
    std::string card;
    if (DialogueHost* stage = host()) {
        card = stage->getDialogueHeroCard();
    } else if (!inGameplay_) {
        card = CardManager::getInstance()->getEquippedHero();
    }
    if (card.empty()) return;
    const ValueMap& data = CardManager::getInstance()->getCardData(card);
    heroDialogueImage_ = stringAt(data, "dialogue_image");
    const auto info = data.find("info");
    if (info != data.end() && info->second.getType() == Value::Type::MAP) {
        heroDisplayName_ = stringAt(info->second.asValueMap(), "display_name");
    }
}

// Later code tests these pointers for null to learn whether a part exists, so each one is cleared
// together with its node.
void DialogueSystem::clearLeftovers() {
    for (engine::Node* node : {static_cast<engine::Node*>(cover_),
                               static_cast<engine::Node*>(leftPortrait_),
                               static_cast<engine::Node*>(rightPortrait_),
                               static_cast<engine::Node*>(container_)}) {
        if (node != nullptr) node->removeFromParent();
    }
    cover_ = nullptr;
    leftPortrait_ = rightPortrait_ = nullptr;
    leftPortraitName_.clear();
    rightPortraitName_.clear();
    container_ = nullptr;
    textLabel_ = nullptr;
    titlePlate_ = nullptr;
    nameLabel_ = nullptr;
    // Portraits of an earlier dialogue that were still sliding out.
    removeAllChildren();
    skipPanel_ = nullptr;
    holdRing_ = nullptr;
    skipButton_ = nullptr;
    hintLabel_ = nullptr;
    advanceButton_ = nullptr;
    lastFocus_ = "left";
}

// Builds a skip button in touch mode, else a ring that shows how long a key has been held. The
// parts are first placed by the panel's own size, then moved if a long hint widens it. updateHold
// tells the modes apart by holdRing_, so it must stay null when there is no ring.
void DialogueSystem::buildSkipPanel() {
    if (skipPanel_ != nullptr) skipPanel_->removeFromParent();
    skipPanel_ = nullptr;
    holdRing_ = nullptr;
    skipButton_ = nullptr;
    hintLabel_ = nullptr;
    if (ringProgramState_ != nullptr) {
        ringProgramState_->release();
        ringProgramState_ = nullptr;
    }
    holdProgress_ = 0.0f;

    skipPanel_ = engine::ui::Scale9Sprite::createWithSpriteFrameName(
        "Dialogue_Skip_back01.png", engine::Rect(40, 40, 40, 40));
    if (skipPanel_ == nullptr) {
        engine::log("DialogueSystem: no \"Dialogue_Skip_back01.png\"; the skip panel is empty");
        skipPanel_ = engine::ui::Scale9Sprite::create();
        // The layout below is worked out from the panel's size, so an empty panel is given one.
        skipPanel_->setContentSize(engine::Size(120, 50));
    }
    skipPanel_->setPosition(GVUtils::getAnchoredPosition(2 | 8, 20, 20));
    // Anchored at its top right corner, the panel grows to the left when the hint widens it.
    skipPanel_->setAnchorPoint(Vec2(1, 1));
    // Without the cascade the fades would not reach the button, the ring and the hint.
    skipPanel_->setCascadeOpacityEnabled(true);
    addChild(skipPanel_, kSkipPanelZ);
    skipPanel_->setOpacity(0);
    skipPanel_->runAction(engine::EaseIn::create(engine::FadeIn::create(1.0f), 2.5f));

    const engine::Size panel = skipPanel_->getContentSize();
    // Fits the ring's 40 by 40 texture; touch mode replaces it with the button's width, or with 0
    // when the button could not be made.
    float buttonWidth = 40.0f;
    if (touchMode_) {
        skipButton_ = GVUtils::createButtonAt(
            "Dialogue_Skip_buttom.png", "Dialogue_Skip_buttom.png", "Dialogue_Skip_buttom.png",
            [this](engine::Ref*, int event) {
                if (event == 2) onSkipButton();
            },
            "", 0, false, panel.width, 0);
        if (skipButton_ != nullptr) {
            skipButton_->setAnchorPoint(Vec2(1, 0));
            skipPanel_->addChild(skipButton_);
            buttonWidth = skipButton_->getContentSize().width;
        } else {
            buttonWidth = 0.0f;
        }
    } else {
        holdRing_ = engine::RenderTexture::create(40, 40, engine::backend::PixelFormat::RGBA8888);
        if (holdRing_ != nullptr) {
            holdRing_->clear(0.98f, 0.86f, 0.38f, 1.0f);
            holdRing_->setPosition(Vec2(panel.width - 24, 24));
            holdRing_->setAnchorPoint(Vec2(1, 0));
            holdRing_->setOpacity(255);
            skipPanel_->addChild(holdRing_);
            ringProgramState_ = GVUtils::createProgramStateFromFile("shaders/radialFill.frag");
            if (ringProgramState_ != nullptr && holdRing_->getSprite() != nullptr) {
                holdRing_->getSprite()->setProgramState(ringProgramState_);
                // Called once the program state is in place, because setHoldProgress writes
                // u_percentage only when there is one.
                setHoldProgress(0.0f);
                const float opacity = 1.0f;
                const float backOpacity = 0.3f;
                ringProgramState_->setUniform(ringProgramState_->getUniformLocation("u_opacity"),
                                              &opacity, sizeof(float));
                ringProgramState_->setUniform(
                    ringProgramState_->getUniformLocation("u_backOpacity"), &backOpacity,
                    sizeof(float));
            }
        }
    }

    const bool arabic = GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic;
    const int hintSize = valueForLanguage(14, 14, 16, 13, 16, 12, 16, 11, 15, 10, 16);
    hintLabel_ = GVUtils::createLabelWithDimensions(
        GVUtils::localize(touchMode_ ? "UI_SKIP_DIALOGUE_HINT" : "UI_SKIP_HOLD_DIALOGUE_HINT"),
        GVUtils::getFontPath("Summer Blaster.otf"), hintSize,
        arabic ? engine::Color3B(137, 137, 137) : engine::Color3B::WHITE,
        engine::Size(0, 0.9f * panel.height), 1, 1, 0, 0, 0.5f, 0);
    hintLabel_->setOpacity(arabic ? 255 : 127);
    skipPanel_->addChild(hintLabel_);

    // With the ring, a hint 100 wide needs 20 + 40 + 100 = 160: a panel 120 wide is widened to
    // that and the ring moves to x = 136. A panel that is wide enough keeps its size.
    const float need =
        (touchMode_ ? 15.0f : 20.0f) + buttonWidth + hintLabel_->getContentSize().width;
    if (panel.width < need) {
        skipPanel_->setContentSize(engine::Size(need, panel.height));
        if (skipButton_ != nullptr) skipButton_->setPositionX(need);
        if (holdRing_ != nullptr) holdRing_->setPositionX(need - 24);
        hintLabel_->setDimensions(0, 0.9f * panel.height);
    }
    // Centres the hint in the room left of the button: a panel of 160 with a button width of 40
    // puts it at x = 60.
    hintLabel_->setPosition(Vec2((skipPanel_->getContentSize().width - buttonWidth) / 2, 0));
    hintLabel_->setAnchorPoint(Vec2(0.5f, 0));
}

// The button takes key and controller clicks for the whole dialogue. As the only allowed focus
// item it keeps them from controls under the overlay; if it cannot be made, the restriction is not
// switched on.
void DialogueSystem::buildAdvanceButton() {
    GVFocusController* focus = GVFocusController::getInstance();
    focus->clearAllowedItems();
    advanceButton_ = GVUtils::createInvisibleButton(6000, 0);
    if (advanceButton_ == nullptr) return;
    addChild(advanceButton_);
    advanceButton_->setOnClick([this](GVFocus*) {
        // A press during an animation is dropped, not queued, so a line cannot be tapped away
        // before its text is up.
        if (leftBusy_ || rightBusy_ || containerBusy_ || hiding_) return;
        ++keyHolds_;
        pressedSinceUpdate_ = true;
    });
    focus->addAllowedItem(advanceButton_);
    focus->setRestrictToAllowedItems(true);
}

void DialogueSystem::installMapBindings() {
    // The map has no table of its own for the dialogue: a press clicks the
    // advance button, and the release lets go of the hold as in a stage, so
    // one press does not count as a hold that ends in a skip.
    GVFocusController* focus = GVFocusController::getInstance();
    GVFocusController::InputBindingMap press = focus->getPressBindings();
    GVFocusController::InputBindingMap release = focus->getReleaseBindings();
    // Rows already present in both tables are left alone, so a second map dialogue adds nothing.
    // If either is missing, both are written.
    if (press.count(kContext) != 0 && release.count(kContext) != 0) return;
    const auto rows = [](std::function<void(GVFocusController::InputContext)> action) {
        std::vector<GVFocusController::InputBinding> out;
        // Return, enter, space, escape and the controller's A and B.
        for (int32_t code : {10, 164, 59, 6, 1004, 1005}) {
            GVFocusController::InputBinding binding;
            binding.code = code;
            binding.action = action;
            out.push_back(binding);
        }
        return out;
    };
    press[kContext] =
        rows([](GVFocusController::InputContext) { GVFocusController::getInstance()->clickFocused(); });
    release[kContext] =
        rows([](GVFocusController::InputContext) { DialogueSystem::getInstance()->releaseKeyHold(); });
    focus->setPressBindings(press);
    focus->setReleaseBindings(release);
}

// With neither a host nor a running scene the overlay stays without a parent, a case that hide
// meets with its isRunning test.
void DialogueSystem::attachToScene() {
    if (DialogueHost* stage = host()) {
        stage->addDialogueNode(this, 2);
    } else if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->addChild(this, 2);
    }
}

// Undoes buildAdvanceButton and refocus. The view goes before the button, because removeView is
// given advanceButton_ and dropAdvanceButton clears it.
void DialogueSystem::giveFocusBack() {
    GVFocusController* focus = GVFocusController::getInstance();
    focus->clearAllowedItems();
    focus->setRestrictToAllowedItems(false);
    // Mended: the dialogue takes out its own view, not the top one, so a screen that took the focus meanwhile keeps it.
    focus->removeView(this, advanceButton_, true);
    dropAdvanceButton();
}

void DialogueSystem::dropAdvanceButton() {
    if (advanceButton_ == nullptr) return;
    GVButton* button = advanceButton_;
    advanceButton_ = nullptr;
    button->removeFromParent();
}

// Covers a scene that goes away under a running dialogue. After giveFocusBack the button is null
// and nothing is left to do here.
void DialogueSystem::onExit() {
    GVUIMapMenu::onExit();
    if (hiding_ || advanceButton_ == nullptr) return;
    // Its focus view went with the scene's; only the restriction to the
    // advance button and the button itself are left.
    GVFocusController* focus = GVFocusController::getInstance();
    focus->clearAllowedItems();
    focus->setRestrictToAllowedItems(false);
    dropAdvanceButton();
}

void DialogueSystem::refocus() {
    GVFocusController::getInstance()->pushViewWithContext(kContext, this, advanceButton_, true);
}

void DialogueSystem::showCoverAndFirstLine() {
    cover_ = DialogueCoverLayer::create(this);
    if (cover_ != nullptr) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        const engine::Size size = cover_->getContentSize();
        // Half the difference centres a cover of any size: one 1200 wide in a window of 1000 goes
        // to x = -100.
        cover_->setPosition((window.width - size.width) / 2, (window.height - size.height) / 2);
        addChild(cover_, 0);
        fadeInCover(cover_, kCoverOpacity);
    }
    showNextLine();
}

// ---- Lines ----

void DialogueSystem::showNextLine() {
    // Passing the last line ends the dialogue, so an empty list goes straight to hide. The old
    // text fades and removes itself, while the pointer is cleared at once for the next label.
    ++lineIndex_;
    if (textLabel_ != nullptr) {
        textLabel_->runAction(
            engine::Sequence::create(engine::FadeTo::create(0.1f, 0), engine::RemoveSelf::create()));
        textLabel_ = nullptr;
    }
    if (lineIndex_ >= static_cast<int>(lines_.size())) {
        hide();
        return;
    }
    preparePortraits();
    // Both sides can settle within preparePortraits, for instance when neither has a portrait; no
    // callback is then left to show the text. Raising textPending_ only now keeps a side that
    // settles early from opening the box too soon.
    if (leftBusy_ || rightBusy_ || containerBusy_) {
        textPending_ = true;
    } else {
        showLineText();
    }
    // A new portrait plays its own sound in portraitMove, so the line sound is left out when the
    // flag is up.
    if (newPortrait_) {
        newPortrait_ = false;
    } else {
        GVSoundHooks::play("vl_sfx_dialogueLinePass");
    }
}

// Returns a frame name known to exist, or an empty string, which the callers take as no portrait
// on that side.
std::string DialogueSystem::resolvePortrait(const std::string& name) const {
    const std::string frame = name == "equipped_hero" ? heroDialogueImage_ : name;
    if (frame.empty()) return frame;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) == nullptr) {
        engine::log("DialogueSystem: no portrait \"%s\"", frame.c_str());
        return std::string();
    }
    return frame;
}

// Compares the wanted portraits with those on screen: the same one only moves and changes tint, a
// different one is swapped, and an empty name sends the old one out. The y adjustments are read
// first because the move targets use them.
void DialogueSystem::preparePortraits() {
    const ValueMap line = lineAt(lines_, lineIndex_);
    focus_ = stringAt(line, "focus");
    leftYAdjust_ = intAt(line, "left_y_adjust");
    rightYAdjust_ = intAt(line, "right_y_adjust");
    const std::string left = resolvePortrait(stringAt(line, "left_portrait"));
    const std::string right = resolvePortrait(stringAt(line, "right_portrait"));

    if (container_ != nullptr) {
        const bool leftSpeaks = focus_ == "left";
        // The box's place depends on the speaking side and its portrait, so it shrinks away only
        // when one of them changes. Any focus other than "left" counts as right.
        const std::string& speaking = leftSpeaks ? left : right;
        const std::string& shown = leftSpeaks ? leftPortraitName_ : rightPortraitName_;
        if (focus_ != lastFocus_ || speaking != shown) {
            container_->runAction(engine::Spawn::create(engine::FadeOut::create(0.1f),
                                                        engine::ScaleTo::create(0.1f, 0.0f)));
        }
    }
    // Raised before the moves, since a side with nothing to animate lowers its flag within the
    // call; raised afterwards, it would stay up and block every tap.
    leftBusy_ = true;
    rightBusy_ = true;
    if (left == leftPortraitName_ && leftPortrait_ != nullptr) {
        moveLeftPortrait(focus_ == "left", true);
    } else {
        setLeftPortrait(left, focus_ == "left");
    }
    if (right == rightPortraitName_ && rightPortrait_ != nullptr) {
        moveRightPortrait(focus_ == "right", true);
    } else {
        setRightPortrait(right, focus_ == "right");
    }
}

// ---- Portraits ----

void DialogueSystem::afterLeftSettled() {
    // Whichever side settles last opens the box. If the left is done while the right is still
    // being swapped, rightBusy_ holds the box back until afterRightSettled.
    leftBusy_ = false;
    if (!rightBusy_ && textPending_) showDialogueContainer();
}

void DialogueSystem::afterRightSettled() {
    rightBusy_ = false;
    if (!leftBusy_ && textPending_) showDialogueContainer();
}

// A portrait already there goes out first, and hideLeftPortrait calls back here with the same name
// once it is gone. The second pass finds the slot empty and builds the new one, so a swap takes
// 0.4 seconds out and 0.3 in.
void DialogueSystem::setLeftPortrait(const std::string& name, bool speaks) {
    if (leftPortrait_ != nullptr) {
        hideLeftPortrait(name, speaks);
        return;
    }
    engine::Sprite* portrait = name.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(name);
    if (portrait == nullptr) {
        leftPortraitName_.clear();
        leftBusy_ = false;
        if (!rightBusy_ && !containerBusy_ && textPending_) showLineText();
        return;
    }
    leftPortrait_ = portrait;
    leftPortraitName_ = name;
    newPortrait_ = true;
    portrait->setScale(1.0f);
    portrait->setAnchorPoint(Vec2(0, 0));
    // Starts just outside the left edge: a portrait 400 wide begins at x = -400 and slides in from
    // there.
    portrait->setPosition(Vec2(-portrait->getContentSize().width, static_cast<float>(leftYAdjust_)));
    addChild(portrait, speaks ? kSpeakingPortraitZ : kPortraitZ);
    moveLeftPortrait(speaks, true);
}

void DialogueSystem::setRightPortrait(const std::string& name, bool speaks) {
    if (rightPortrait_ != nullptr) {
        hideRightPortrait(name, speaks);
        return;
    }
    engine::Sprite* portrait = name.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(name);
    if (portrait == nullptr) {
        rightPortraitName_.clear();
        rightBusy_ = false;
        if (!leftBusy_ && !containerBusy_ && textPending_) showLineText();
        return;
    }
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    rightPortrait_ = portrait;
    rightPortraitName_ = name;
    newPortrait_ = true;
    portrait->setScale(1.0f);
    portrait->setAnchorPoint(Vec2(1, 0));
    portrait->setFlippedX(true);
    // The anchor is the bottom right corner, so in a window of 1000 a portrait 400 wide starts at
    // x = 1400, its left edge just off screen.
    portrait->setPosition(Vec2(winWidth + portrait->getContentSize().width,
                               static_cast<float>(rightYAdjust_)));
    addChild(portrait, speaks ? kSpeakingPortraitZ : kPortraitZ);
    moveRightPortrait(speaks, true);
}

namespace {

// `appear` is copied into the callback, so showNextLine can lower newPortrait_ before the action
// runs without losing the sound.
engine::FiniteTimeAction* portraitMove(const Vec2& target, bool speaks, bool appear) {
    const uint8_t tint = static_cast<uint8_t>(speaks ? kSpeakingTint : kSilentTint);
    return engine::Spawn::create(engine::MoveTo::create(0.3f, target),
                                 engine::TintTo::create(0.3f, tint, tint, tint), call([appear] {
                                     if (appear) GVSoundHooks::play("vl_sfx_dialogueAppear");
                                 }));
}

}  // namespace

void DialogueSystem::moveLeftPortrait(bool speaks, bool finishing) {
    if (leftPortrait_ == nullptr) {
        if (finishing) afterLeftSettled();
        return;
    }
    leftPortrait_->setLocalZOrder(speaks ? kSpeakingPortraitZ : kPortraitZ);
    const Vec2 target(speaks ? 0.0f : -30.0f, static_cast<float>(leftYAdjust_));
    // Already in place, so no action is run. The tint needs no test of its own: a change between
    // speaking and silent shifts the target by 30 and so leads to a move.
    if (leftPortrait_->getPosition().distance(target) < 0.01f) {
        afterLeftSettled();
        return;
    }
    engine::Sprite* portrait = leftPortrait_;
    portrait->runAction(engine::Sequence::create(
        portraitMove(target, speaks, newPortrait_), call([this, portrait, target, finishing] {
            portrait->setPosition(target);
            if (finishing) afterLeftSettled();
        })));
}

void DialogueSystem::moveRightPortrait(bool speaks, bool finishing) {
    if (rightPortrait_ == nullptr) {
        if (finishing) afterRightSettled();
        return;
    }
    rightPortrait_->setLocalZOrder(speaks ? kSpeakingPortraitZ : kPortraitZ);
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    // A silent portrait stands 30 further off screen: in a window of 1000 the right edge goes to
    // 1000 for a speaker and to 1030 otherwise.
    const Vec2 target(speaks ? winWidth : winWidth + 30.0f, static_cast<float>(rightYAdjust_));
    engine::Sprite* portrait = rightPortrait_;
    portrait->runAction(engine::Sequence::create(
        portraitMove(target, speaks, newPortrait_), call([this, portrait, target, finishing] {
            // Moves land on their target exactly: the next line compares
            // positions with it.
            portrait->setPosition(target);
            if (finishing) afterRightSettled();
        })));
}

// Clears the slot at once, so the callback's setLeftPortrait finds it free; the outgoing sprite
// remains only as a child until that callback removes it. Stopping its actions first keeps an
// unfinished slide from reporting the side as settled.
void DialogueSystem::hideLeftPortrait(std::string next, bool speaks) {
    engine::Sprite* portrait = leftPortrait_;
    if (portrait == nullptr) return;
    leftPortrait_ = nullptr;
    leftPortraitName_.clear();
    portrait->stopAllActions();
    const float x = portrait->getPositionX();
    const float y = static_cast<float>(leftYAdjust_);
    const float width = portrait->getContentSize().width;
    // A small step inwards, then out: a portrait 400 wide at x = 0 goes to 20 and then to 20 - 160
    // = -140. It need not leave the screen, as the fade ends at the same 0.4 seconds.
    portrait->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::FadeOut::create(0.4f),
            engine::Sequence::create(
                engine::EaseOut::create(engine::MoveTo::create(0.1333f, Vec2(x + 20, y)), 2.0f),
                engine::EaseIn::create(engine::MoveTo::create(0.2667f, Vec2(20 - 0.4f * width, y)),
                                       2.0f))),
        call([this, portrait, next = std::move(next), speaks] {
            const std::string name = next;
            const bool side = speaks;
            portrait->removeFromParent();
            // hide can come in the middle of a swap, when this callback still carries the next
            // portrait's name; the test keeps that portrait from sliding in.
            if (!hiding_) setLeftPortrait(name, side);
        })));
}

// Mirrors hideLeftPortrait: in a window of 1000 a portrait 400 wide steps from 1000 to 980 and
// leaves towards 1180.
void DialogueSystem::hideRightPortrait(std::string next, bool speaks) {
    engine::Sprite* portrait = rightPortrait_;
    if (portrait == nullptr) return;
    rightPortrait_ = nullptr;
    rightPortraitName_.clear();
    portrait->stopAllActions();
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    const float x = portrait->getPositionX();
    const float y = static_cast<float>(rightYAdjust_);
    const float width = portrait->getContentSize().width;
    portrait->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::FadeOut::create(0.4f),
            engine::Sequence::create(
                engine::EaseOut::create(engine::MoveTo::create(0.1333f, Vec2(x - 20, y)), 2.0f),
                engine::EaseIn::create(
                    engine::MoveTo::create(0.2667f, Vec2(winWidth + 0.4f * width + 20, y)), 2.0f))),
        call([this, portrait, next = std::move(next), speaks] {
            const std::string name = next;
            const bool side = speaks;
            portrait->removeFromParent();
            if (!hiding_) setRightPortrait(name, side);
        })));
}

// ---- The box and its text ----

void DialogueSystem::showDialogueContainer() {
    // Builds the box afresh from the current line. The old text and name labels are its children
    // and go with it, hence the cleared pointers.
    if (container_ != nullptr) container_->removeFromParent();
    container_ = nullptr;
    textLabel_ = nullptr;
    titlePlate_ = nullptr;
    nameLabel_ = nullptr;
    // preparePortraits compares the next line's side with this one to decide whether the box must
    // shrink away.
    lastFocus_ = focus_;
    const ValueMap line = lineAt(lines_, lineIndex_);
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    container_ = engine::ui::Scale9Sprite::createWithSpriteFrameName(
        "dialogue_power_tooltip.png", engine::Rect(25, 55, 4, 4));
    if (container_ == nullptr) {
        engine::log("DialogueSystem: no \"dialogue_power_tooltip.png\"; the box is empty");
        container_ = engine::ui::Scale9Sprite::create();
    }
    container_->setContentSize(engine::Size(0.68f * window.width, 0.3f * window.height));
    container_->setCascadeOpacityEnabled(true);
    titlePlate_ = engine::ui::Scale9Sprite::createWithSpriteFrameName(
        "Dialogue_power_Title.png", engine::Rect(80, 50, 4, 4));
    if (titlePlate_ == nullptr) titlePlate_ = engine::ui::Scale9Sprite::create();
    titlePlate_->setCascadeOpacityEnabled(true);
    container_->addChild(titlePlate_);

    std::string speaker = stringAt(line, "speaker_name");
    if (speaker == "equipped_hero") speaker = heroDisplayName_;
    const std::string name =
        speaker.empty() ? std::string()
                        : GVUtils::upperCaseAccentedLetters(GVUtils::toUpperCase(GVUtils::localize(speaker)));
    nameLabel_ = GVUtils::createLabel(name, GVUtils::getFontPath("Summer Blaster.otf"), 22,
                                      engine::Color3B(30, 3, 3), engine::Size(0, 0), 0, 0, 0.5f,
                                      0.5f);
    nameLabel_->setOverflow(engine::Label::Overflow::NONE);
    const float nameWidth = nameLabel_->getContentSize().width;
    // The limits are tested with 70 added, while the plain case adds 80: a name 60 wide gives 150,
    // one of 100 gives 180 and one of 320 gives 370. An empty name gets the plate of 150.
    const float plateWidth = nameWidth + 70 > 370 ? 370 : (nameWidth + 70 < 150 ? 150 : nameWidth + 80);
    titlePlate_->setContentSize(engine::Size(plateWidth, 40));
    nameLabel_->setPosition(Vec2(plateWidth / 2, 20));
    titlePlate_->addChild(nameLabel_);

    // In a window 600 high the box is 180 high and h is 20, so its centre sits at 90 + 20 = 110
    // and its lower edge 20 above the bottom.
    const float boxHeight = container_->getContentSize().height;
    const float h = window.height / 30;
    // The box hangs beside the speaker's portrait; a speaking side without
    // a portrait puts it at a fixed spot on that side.
    const float boxY = boxHeight / 2 + h;
    if (focus_ == "left") {
        Vec2 at(40, boxY);
        if (leftPortrait_ != nullptr) {
            // Worked out in the portrait's own space, so the y adjustment that shifts the portrait
            // is taken off to keep the box at boxY. A portrait 400 wide at x = 0 puts the box's
            // left edge at 130.
            const Vec2 inPortrait(leftPortrait_->getContentSize().width - 270, boxY - leftYAdjust_);
            at = convertToNodeSpace(leftPortrait_->convertToWorldSpace(inPortrait));
        }
        container_->setPosition(at);
        // With the anchor on the speaker's side the box also grows out from there.
        container_->setAnchorPoint(Vec2(0, 0.5f));
        titlePlate_->setPosition(Vec2(45, boxHeight - 7));
        titlePlate_->setAnchorPoint(Vec2(0, 0.5f));
    } else {
        Vec2 at(window.width - 40, boxY);
        if (rightPortrait_ != nullptr) {
            // Flipping mirrors the art but not the node's space, so 270 counts from the portrait's
            // left edge. One 400 wide with its right edge at 1000 puts the box's right edge at 600
            // + 270 = 870.
            at = convertToNodeSpace(
                rightPortrait_->convertToWorldSpace(Vec2(270, boxY - rightYAdjust_)));
        }
        container_->setPosition(at);
        container_->setAnchorPoint(Vec2(1, 0.5f));
        titlePlate_->setPosition(Vec2(container_->getContentSize().width - 45, boxHeight - 7));
        titlePlate_->setAnchorPoint(Vec2(1, 0.5f));
    }

    addChild(container_, kContainerZ);
    container_->setScale(0.0f);
    container_->setOpacity(0);
    containerBusy_ = true;
    // The callback comes after 0.2 seconds, so taps count again and the text starts to fade in
    // while the last scaling step still runs.
    container_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.1f, 1.05f)),
        engine::ScaleTo::create(0.1f, 0.9f), call([this] {
            containerBusy_ = false;
            if (textPending_) showLineText();
        }),
        engine::ScaleTo::create(0.1f, 1.0f)));
}

void DialogueSystem::showLineText() {
    if (container_ == nullptr) {
        showDialogueContainer();
        return;
    }
    const ValueMap line = lineAt(lines_, lineIndex_);
    std::string text;
    const auto texts = line.find("texts");
    if (texts != line.end() && texts->second.getType() == Value::Type::VECTOR) {
        // Each entry is a localisation key and gets a line of its own; a missing list leaves the
        // text empty.
        for (const Value& key : texts->second.asValueVector()) {
            text += GVUtils::getLocalizedString(key.asString()) + "\n";
        }
    }
    const bool arabic = GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic;
    const engine::Size box = container_->getContentSize();
    textLabel_ = GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Regular.ttf"), 19,
                                      engine::Color3B::WHITE,
                                      engine::Size(box.width - 85, box.height - 60), 43,
                                      box.height - (arabic ? 35 : 40), 0, 1);
    // Text too long for its room is made smaller instead of being cut: a box of 680 by 180 leaves
    // 595 by 120.
    textLabel_->setOverflow(engine::Label::Overflow::SHRINK);
    textLabel_->setAlignment(arabic ? engine::TextHAlignment::RIGHT : engine::TextHAlignment::LEFT,
                             engine::TextVAlignment::CENTER);
    textLabel_->setLineSpacing(arabic ? GVUtils::getArabicLabelOffset(textLabel_) : 3.0f);
    container_->addChild(textLabel_);
    textLabel_->setOpacity(0);
    textLabel_->runAction(engine::Spawn::create(engine::FadeIn::create(0.334f),
                                                engine::MoveBy::create(0.17f, Vec2(0, 5))));
    // Lowered once the label exists, so a callback that comes later does not add a second one.
    textPending_ = false;
}

// ---- Input ----

void DialogueSystem::onCoverTouchBegan() {
    // Each accepted touch adds one, which onCoverTouch takes off again, so with two fingers down
    // one call still leaves a hold.
    if (leftBusy_ || rightBusy_ || containerBusy_ || hiding_) return;
    ++touchHolds_;
    // Kept apart from the count, so a touch that begins and ends between two updates still reaches
    // updateHold as a tap.
    pressedSinceUpdate_ = true;
}

void DialogueSystem::onCoverTouch(engine::Touch* /*touch*/) {
    if (leftBusy_ || rightBusy_ || containerBusy_ || hiding_) return;
    if (touchHolds_ > 0) --touchHolds_;
}

// A release whose press was not counted, for example because a portrait was moving, finds 0 and
// changes nothing.
void DialogueSystem::releaseKeyHold() {
    if (keyHolds_ > 0) --keyHolds_;
}

// Progress runs from 0 to 1 and goes both to the ring's size, where 0.5 gives a scale of 1.05, and
// to the shader. Touch mode has neither part, hence the two tests.
void DialogueSystem::setHoldProgress(float progress) {
    holdProgress_ = progress;
    if (holdRing_ != nullptr) holdRing_->setScale(1.0f + 0.1f * progress);
    if (ringProgramState_ != nullptr) {
        ringProgramState_->setUniform(ringProgramState_->getUniformLocation("u_percentage"),
                                      &progress, sizeof(float));
    }
}

// While something is held the time adds up: past tapThreshold_ the ring fills, and at
// skipHoldTime_ the dialogue is skipped. Letting go before the threshold is a tap and brings the
// next line.
void DialogueSystem::updateHold(float dt) {
    if (hiding_) return;
    const bool tapped = pressedSinceUpdate_;
    pressedSinceUpdate_ = false;
    if (keyHolds_ > 0 || touchHolds_ >= 1) {
        holdTime_ += dt;
        // Without a ring a hold never skips; it only gathers time, and letting go counts as a tap
        // however long it lasted.
        if (holdRing_ == nullptr) return;
        float p = holdProgress_;
        if (holdTime_ < tapThreshold_) {
            // Progress left from an earlier hold shrinks by about 3 percent a frame, 0.5 to 0.485,
            // and drops to 0 once a step is below 0.001, as it is from 0.03.
            p = p - p / 1.03f < 0.001f ? 0.0f : p / 1.03f;
        } else {
            // A quarter of a sine wave over the time from threshold to skip: a third of the way
            // gives 0.5 and the end gives 1, so the ring fills quickly at first. skipHoldTime_
            // must stay above tapThreshold_.
            p = std::sin((holdTime_ - tapThreshold_) / (skipHoldTime_ - tapThreshold_) * 3.141592f *
                         0.5f);
        }
        setHoldProgress(p);
        if (holdTime_ >= skipHoldTime_) {
            holdTime_ = 0.0f;
            keyHolds_ = 0;
            touchHolds_ = 0;
            hide();
        }
        return;
    }
    if (holdRing_ != nullptr) {
        const float p = holdProgress_;
        // After letting go the ring runs back faster, from 0.5 to about 0.455 in one frame, and
        // from 0.05 straight to 0 because that step is below 0.005.
        setHoldProgress(p - p / 1.1f < 0.005f ? 0.0f : p / 1.1f);
    }
    // With a ring, a hold let go between the threshold and the skip time does nothing more.
    // `tapped` lets through a press that added no time.
    if ((holdTime_ > 0.0f || tapped) && (holdTime_ < tapThreshold_ || holdRing_ == nullptr)) showNextLine();
    holdTime_ = 0.0f;
}

void DialogueSystem::onSkipButton() {
    // Keeps further presses from replaying the bounce and its sound while the panel fades.
    if (hiding_) return;
    if (skipButton_ != nullptr) {
        GVUtils::playBounceAnimation(skipButton_, "vl_sfx_back-closebutton", 1.0f);
    }
    hide();
}

// ---- Ending ----

void DialogueSystem::hide() {
    // Runs once per dialogue, until startDialogue lowers the flag again. It goes up before
    // anything else because the input handlers and the portrait callbacks test it.
    if (hiding_) return;
    hiding_ = true;
    if (holdRing_ != nullptr) holdRing_->setVisible(false);
    if (skipPanel_ != nullptr) skipPanel_->runAction(engine::FadeOut::create(0.1333f));

    // Focus and updater go at the start of the fade, so no press is counted while the parts move
    // out.
    giveFocusBack();
    if (updater_ != nullptr) {
        updater_->removeFromParent();
        updater_->release();
        updater_ = nullptr;
    }

    if (container_ != nullptr) {
        engine::ui::Scale9Sprite* box = container_;
        // The skip button works while the box is still popping in; stopping that also drops the
        // callback that would add text to a box on its way out.
        box->stopAllActions();
        const Vec2 at = box->getPosition();
        // Rises by 20 and then drops out of view: a box 180 high ends with its centre at -180 and
        // its top edge at -90.
        box->runAction(engine::Spawn::create(
            engine::FadeOut::create(0.4f),
            engine::Sequence::create(
                engine::EaseOut::create(engine::MoveTo::create(0.1333f, Vec2(at.x, at.y + 20)), 2.0f),
                engine::EaseIn::create(
                    engine::MoveTo::create(0.2667f, Vec2(at.x, -box->getContentSize().height)),
                    2.0f))));
        container_ = nullptr;
        textLabel_ = nullptr;
        titlePlate_ = nullptr;
        nameLabel_ = nullptr;
    }
    hideLeftPortrait("", false);
    hideRightPortrait("", false);
    if (cover_ != nullptr) {
        cover_->stopAllActions();
        cover_->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.4f), engine::RemoveSelf::create()));
        cover_ = nullptr;
    }
    // Actions do not advance on a node that is not running, so the delayed step below would never
    // come; the end step is taken at once and the end callback still runs.
    if (!isRunning()) {
        // Nowhere on screen (its scene went): nothing is left to animate.
        if (getParent() != nullptr) removeFromParent();
        endStep();
        return;
    }
    // Waits as long as the box, portrait and cover animations last, 0.4 seconds, so they finish
    // before the node leaves.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), call([this] {
        // The node leaves before the end step: a dialogue that the end
        // callback starts is not taken down with this one.
        retain();
        stopAllActions();
        removeFromParent();
        endStep();
        // Gives back the reference taken above, which keeps this object alive through endStep even
        // if the end callback calls destroyInstance.
        release();
    })));
}

// The last line decides whether play resumes: "not_resume_game" leaves the stage paused, but it is
// still told that the dialogue is over. An empty list resumes play.
void DialogueSystem::endStep() {
    DialogueHost* stage = host();
    if (stage != nullptr) {
        const ValueMap& last = lines_.empty() ? emptyMap() : lineAt(lines_, static_cast<int>(lines_.size()) - 1);
        if (!boolAt(last, "not_resume_game")) {
            stage->resumeAfterDialogue();
            stage->onDialogueResumed();
        }
        stage->setInDialogue(false);
    }
    // Emptied before the call because the callback may start another dialogue, which sets onEnd_
    // anew; clearing it afterwards would wipe that one. Nothing here may touch the dialogue's
    // state after the call.
    std::function<void()> done = std::move(onEnd_);
    onEnd_ = nullptr;
    if (done) done();
}
