/*
 * Shows a campaign stage before it is played and takes the player either into that stage or back
 * to the screen behind. init() reads the stage's record once, builds the panel from it, then adds
 * the boosters and starts the come-in, so the parts exist before anything measures or animates
 * them. Touches lead to one of two exits: hide(), which plays the panel out and removes it, or
 * playLaunchAnim(), which brings up the loading layer. A launch is refused once `closing` or
 * `launching_` is set, and an ad's reward event takes the same launch path as the play button.
 * While a lesson runs, taps that would close the briefing go to lessonTap() instead.
 */
#include "game/screens/popups/UIMapStageBriefing.h"

#include <memory>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/Bridges.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/popups/BriefingBoosters.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::Color4B;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// The value GameSave::getLanguage() is compared with to give the description its Arabic alignment
// and line spacing.
constexpr int kArabic = 14;
// Order of the loading layer among the children of the running scene, to which launchStage() adds
// it.
constexpr int kLoadingLayerZ = 10;
// How long the briefing takes to come in after its delay: its growth and,
// with boosters, the slide that makes room for them.
constexpr float kComeInTime = 0.35f;
// The panel's come-in: it grows to its resting scale and, with boosters,
// slides left, overshoots and settles.
constexpr float kRestingScale = 1.144f;
// The three moves add up to -95 + 6 - 3 = -92, the panel's final shift when boosters are shown.
// playBriefingAnim() plays them and restingPlayPoint() uses their sum, so a further move has to be
// added in both places.
constexpr float kBoosterSlide = -95.0f;
constexpr float kBoosterOvershoot = 6.0f;
constexpr float kBoosterSettle = -3.0f;
constexpr const char* kNormal = "UI_BRIEFING_DIFFICULTY_TYPE_NORMAL";
const Color3B kTitleColour(49, 32, 18);
const Color3B kTitleShadow(116, 79, 68);
const Color4B kTitleOutline(255, 243, 191, 255);

// Stays silent when the sound engine has not been created yet; asking for a sound does not create
// it.
void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->playSound(name);
}

// Null when no map scene is found, as when the briefing stands over another screen, so callers
// check the result before using it.
MapLayerUI* runningHud() {
    MapScene* scene = GVUtils::getMapScene();
    return scene != nullptr ? scene->getMapLayerUI() : nullptr;
}

engine::Sprite* spriteOrEmpty(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) return sprite;
    engine::log("UIMapStageBriefing: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

// One frame serves as all three leading button images, so only the hover image differs. Callers
// check the result for null before using it.
GVButton* imageButton(const std::string& frame, const std::string& hover, int hoverZ, bool markerFromNormal) {
    return GVButton::create(frame, frame, frame, hover, hoverZ, engine::ui::Button::TextureSource::SPRITE_FRAME,
                            markerFromNormal, engine::Size::ZERO);
}

// A map of a settings record, empty when the key is missing or no map.
ValueMap mapAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::MAP ? found->second.asValueMap()
                                                                              : ValueMap();
}

// A missing key counts as 0, which lets createRewards() add up optional amounts without testing
// for each one.
int intAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

// Builds a stage's file name: world "swamp", stage 3 and "_data.plist" give
// "swamp_level3_data.plist". The number is the stage index, not the one shown on the badge.
std::string levelFile(const std::string& world, int stage, const char* suffix) {
    return world + "_level" + std::to_string(stage) + suffix;
}

// Press feedback shared by the briefing's buttons: down on press, following
// the finger while it moves.
void pressFeedback(GVButton* button, TouchType type) {
    if (type == TouchType::BEGAN) GVUtils::playPressDown(button);
    if (type == TouchType::MOVED) GVUtils::scaleOnTouch(button, 1.0f);
}

}  // namespace

// Each level is also the index of the last lit skull in createDifficulty(), so the values have to
// stay within 0 to 4. The normal row must remain, because getDifficultyLevel() falls back on it
// with at(), which throws when the key is absent.
UIMapStageBriefing::UIMapStageBriefing()
    : difficultyLevels{{"UI_BRIEFING_DIFFICULTY_TYPE_TUTORIAL", 0},
                       {"UI_BRIEFING_DIFFICULTY_TYPE_EASY", 1},
                       {kNormal, 2},
                       {"UI_BRIEFING_DIFFICULTY_TYPE_HARD", 3},
                       {"UI_BRIEFING_DIFFICULTY_TYPE_BRUTAL", 4}} {}

UIMapStageBriefing* UIMapStageBriefing::create(int stage, bool special) {
    return engine::initAndAutorelease(new UIMapStageBriefing(),
                                      [&](UIMapStageBriefing* briefing) { return briefing->init(stage, special); });
}

// The ad callbacks capture `this`, so they are taken off the dispatcher before the object goes. A
// listener that was not registered is still null here and is skipped.
UIMapStageBriefing::~UIMapStageBriefing() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener : {adRewardListener, adErrorListener, adClosedListener}) {
        if (listener != nullptr) dispatcher->removeEventListener(listener);
    }
}

// The map on screen decides the world; the selected world is used only when there is no map scene.
// Lookups of records, stars, rewards and files go through this key, so they agree with each other.
std::string UIMapStageBriefing::worldKey() const {
    if (MapScene* map = GVUtils::getMapScene()) return map->getMapKey();
    return GameWorlds::getInstance()->getSelectedWorld();
}

bool UIMapStageBriefing::init(int stageIndex, bool special) {
    if (!GVUIMapMenu::init()) return false;
    // Tells the HUD that a briefing is up; hide() takes this back.
    if (MapLayerUI* hud = runningHud()) hud->setStageBriefingOpen(true);

    stage = stageIndex;
    // Kept as a member because the polaroid and its flag read it again after the header and the
    // difficulty. `stage` has to be set first, as it is the key of the lookup here and in the
    // later builders.
    record_ = GameWorlds::getInstance()->getStageFlag(worldKey(), stage);
    // An unknown stage is only logged and the panel is still built: the difficulty falls back to
    // normal, the badge to the stage index, and the polaroid shows no map.
    if (record_.empty()) {
        engine::log("UIMapStageBriefing: the world \"%s\" has no stage %d", worldKey().c_str(), stage);
    }
    // The number printed on the badge may differ from the index. A record at index 12 with
    // "stage_number" 10 shows 10, while files, stars, rewards and the launch go on using 12.
    stageNumber = record_.count("stage_number") ? record_.at("stage_number").asInt() : stage;

    // The whole menu is scaled by `s`, so window coordinates given to its direct children are
    // divided by it. With a window 960 wide and s = 1.2, the panel's x is 960 / 2 / 1.2 = 400,
    // which scales back to 480. Children of the container use plain panel coordinates instead.
    const float s = GVUtils::getWideScreenScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setScale(s);
    setCascadeOpacityEnabled(true);

    container = spriteOrEmpty("briefing_container_full_01.png");
    container->setPosition(window.width / 2 / s, (window.height / 2 - 15) / s);
    // In force only while init() builds the menu: createStageTooltips() converts positions through
    // the container at this scale, and playBriefingAnim() then sets its own starting scale.
    container->setScale(1.1f);
    // The come-in, hide() and the launch fade the container alone; cascading is what carries that
    // opacity to its children.
    container->setCascadeOpacityEnabled(true);
    addChild(container);

    createHeader(record_, special);

    const bool arabic = GameSave::getInstance()->getLanguage() == kArabic;
    const std::string bold = GVUtils::getFontPath("Freeroad Bold.ttf");
    descriptionLabel = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString(record_.count("text_description") ? record_.at("text_description").asString() : ""),
        bold, 15, Color3B::WHITE, engine::Size(255, 110), arabic ? 2 : 0, 0, 215, 222, 0, 0.5f);
    if (descriptionLabel != nullptr) {
        descriptionLabel->setLineSpacing(arabic ? GVUtils::getArabicLabelOffset(descriptionLabel) : 3.0f);
        // Long translations are shrunk to fit the 255 by 110 box instead of running over the
        // headings below.
        descriptionLabel->setOverflow(engine::Label::Overflow::SHRINK);
        container->addChild(descriptionLabel);
    }
    difficultyTitle = GVUtils::createLabel(GVUtils::localize("UI_BRIEFING_DIFFICULTY_TITLE"), bold, 16,
                                           Color3B::WHITE, engine::Size(0, 0), 215, 148, 0, 0.5f);
    rewardsTitle = GVUtils::createLabel(GVUtils::localize("UI_BRIEFING_REWARDS_TITLE"), bold, 16, Color3B::WHITE,
                                        engine::Size(0, 0), 215, 96, 0, 0.5f);
    for (engine::Label* heading : {difficultyTitle, rewardsTitle}) {
        if (heading != nullptr) container->addChild(heading);
    }
    createDifficulty(record_);

    topGradient = spriteOrEmpty("deck_border_gradient_top.png");
    topGradient->setAnchorPoint(Vec2(0.5f, 1));
    // Guards the division against the empty sprite of spriteOrEmpty(). The stretch makes the strip
    // span the window: a window 960 wide, s = 1.2 and an image 8 wide give 960 / 1.2 / 8 = 100.
    if (topGradient->getContentSize().width > 0) {
        topGradient->setScaleX(window.width / s / topGradient->getContentSize().width);
    }
    topGradient->setPosition(window.width / 2 / s + 1, window.height / s + 1);
    addChild(topGradient);

    // The buttons come before createStageTooltips(), which places its tooltips beside the
    // indicator buttons and reveals them, and before the boosters lesson, which needs the play
    // button's position.
    createButtons();
    createRewards();
    createPolaroid();
    createStageTooltips();

    // Only the reward event starts the stage. The error and closed events just take down the map's
    // ad alert.
    listenForAd(adRewardListener, kAdRewardEvent, true);
    listenForAd(adErrorListener, kAdErrorEvent, false);
    listenForAd(adClosedListener, kAdClosedEvent, false);

    cover = QMCoverLayer::create(this);
    if (cover != nullptr) {
        cover->setPosition(getContentSize().width / 2 - getPositionX(), getContentSize().height / 2 - getPositionY());
        cover->setAnchorPoint(Vec2::ZERO);
        // Cancels the menu's own scale: with s = 1.25 the cover gets 0.8, and 0.8 * 1.25 = 1. At
        // order -1 it is drawn behind the panel.
        cover->setScale(1.0f / s);
        addChild(cover, -1);
    }

    // Boosters are due from stage 5, or earlier once their tooltip has been
    // seen; never on the first stage of the first world.
    const bool tooltipSeen = GameSave::getInstance()->getTutorialMapTooltipBoosters();
    // Stage 3 is due only with the tooltip seen, and stage 5 is due without it. Wasteland stage 1
    // is not due even with it, while stage 1 of another world then is.
    const bool due = (stage >= 5 || tooltipSeen) && !(worldKey() == "wasteland" && stage == 1);
    if (due) {
        // The first panel before its tooltip was seen teaches the boosters,
        // unless another lesson runs.
        DeckTutorial* lesson = DeckTutorial::getInstance();
        // The lesson is given the play button's point when it starts, so without that button it is
        // not started.
        if (!lesson->isActive() && !tooltipSeen && playButton != nullptr) {
            const Vec2 play = restingPlayPoint();
            lesson->startBoosterTutorial(play.x, play.y);
        }
        boosters = BriefingBoosters::create(this);
        if (boosters != nullptr) {
            const engine::Size size = container->getContentSize();
            // The boosters are a child of the container, 40 to the right of its edge and drawn
            // behind it, so they slide, scale and fade along with the panel.
            boosters->setPosition(size.width + 40, size.height / 2);
            container->addChild(boosters, -1);
        }
    }

    fadeInCoverDefault(topGradient);
    if (backButton != nullptr) slideInFromTop(backButton);
    if (cover != nullptr) fadeInCover(cover, 204);
    // Has to follow the creation of the boosters: the panel slides to make room only if `boosters`
    // is set by now.
    playBriefingAnim();

    // Gives this menu the focus, with the play button as its starting item. hide() pops the view
    // again, so the two calls have to stay paired.
    GVFocusController::getInstance()->pushView(this, playButton, true);
    // A map lesson that led here goes on to the play button, once the
    // briefing has come in and the button stands where it stays.
    if (DeckTutorial::getInstance()->isActive() && playButton != nullptr) {
        // The longest come-in takes 0.15 + 0.066 + 0.09 = 0.306 s after `inDelay`, so waiting 0.35
        // s finds the button at rest. If the slide is made longer, kComeInTime has to grow with
        // it, or the lesson gets a point on the way.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(inDelay + kComeInTime), engine::CallFunc::create([this] {
                // The briefing may have been closed or launched during the wait, and the lesson
                // should not then point at a button that is leaving.
                if (closing || launching_) return;
                const engine::Size size = playButton->getContentSize();
                DeckTutorial::getInstance()->onStageBriefingOpened(
                    playButton->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
            }),
            nullptr));
    }
    return true;
}

void UIMapStageBriefing::createHeader(const ValueMap& record, bool special) {
    engine::Sprite* header = spriteOrEmpty("card_info_container_header_big.png");
    header->setPosition(260, 308);
    header->setCascadeOpacityEnabled(true);
    container->addChild(header);
    const engine::Size headerSize = header->getContentSize();
    // The stretchable middle of both boxes. The parts outside it keep their size when a box is
    // resized, so the title box's ends are not distorted when it is set to 404 wide.
    const engine::Rect insets(54, 1, 5, 49);
    const std::string font = GVUtils::getFontPath("Summer Blaster Italic.otf");

    // An image that cannot be loaded is replaced by a plain box, so the title and the badge's
    // number still have a parent.
    auto* titleBox = engine::ui::Scale9Sprite::createWithSpriteFrameName("card_info_title_box.png", insets);
    if (titleBox == nullptr) titleBox = engine::ui::Scale9Sprite::create();
    titleBox->setContentSize(engine::Size(404, 50));
    titleBox->setPosition(headerSize.width / 2, headerSize.height - 7);
    header->addChild(titleBox, 1);
    const std::string title =
        GVUtils::getLocalizedString(record.count("text_title") ? record.at("text_title").asString() : "");
    if (engine::Label* label = GVUtils::createLabelWithShadow(title, font, 22, kTitleColour, kTitleShadow,
                                                              kTitleOutline, engine::Size(0, 0), 1, 202, 25, 1)) {
        titleBox->addChild(label);
    }

    auto* badge = engine::ui::Scale9Sprite::createWithSpriteFrameName("briefing_stage_number_01.png", insets);
    if (badge == nullptr) badge = engine::ui::Scale9Sprite::create();
    // Measured from the title box, whose size must therefore be set first. With a header 520 wide
    // the badge lands at 260 - 202 - 20 = 38.
    badge->setPosition(headerSize.width / 2 - titleBox->getContentSize().width / 2 - 20, headerSize.height - 7);
    header->addChild(badge, 1);
    const engine::Size badgeSize = badge->getContentSize();
    stageNumberLabel_ = GVUtils::createLabelWithShadow(GVUtils::intToString(stageNumber), font, 24, kTitleColour,
                                                       kTitleShadow, kTitleOutline, engine::Size(104, 60), 1,
                                                       badgeSize.width / 2 - 10, badgeSize.height / 2, 1);
    if (stageNumberLabel_ != nullptr) badge->addChild(stageNumberLabel_);
    // A special stage keeps its badge and number but goes without the wheel.
    if (!special) {
        engine::Sprite* wheel = spriteOrEmpty("briefing_wheel.png");
        wheel->setPosition(25, 35);
        badge->addChild(wheel);
    }
}

// Takes the difficulty key of a stage's record. An unknown one is logged and treated as normal,
// level 2, so the result stays within the table's 0 to 4.
int UIMapStageBriefing::getDifficultyLevel(const std::string& key) const {
    const auto found = difficultyLevels.find(key);
    if (found != difficultyLevels.end()) return found->second;
    engine::log("UIMapStageBriefing: unknown difficulty \"%s\"; shown as normal", key.c_str());
    return difficultyLevels.at(kNormal);
}

void UIMapStageBriefing::createDifficulty(const ValueMap& record) {
    // A record without a difficulty counts as normal and is not logged, unlike a key the table
    // does not know.
    const std::string key = record.count("difficulty") ? record.at("difficulty").asString() : kNormal;
    const int level = getDifficultyLevel(key);
    for (int i = 0; i < 5; ++i) {
        // Skulls up to and including the level are lit. Level 2 lights skulls 0, 1 and 2 and
        // leaves 3 and 4 on the unlit frame; level 0 still lights one. At level 4 no skull is
        // unlit, and all five take the third frame.
        const char* frame = level < i   ? "briefing_difficulty_skulls_0002.png"
                            : level == 4 ? "briefing_difficulty_skulls_0003.png"
                                         : "briefing_difficulty_skulls_0001.png";
        skulls_[i] = spriteOrEmpty(frame);
        // The frame's name is kept as the node's name, so the state shown can be read back from
        // the sprite. The polaroid's flag and stars do the same.
        skulls_[i]->setName(frame);
        skulls_[i]->setAnchorPoint(Vec2(0.5f, 0.5f));
        skulls_[i]->setPosition(224.0f + 25.0f * float(i), 128);
        container->addChild(skulls_[i]);
    }
}

void UIMapStageBriefing::createButtons() {
    const float s = GVUtils::getWideScreenScale();
    const engine::Size size = container->getContentSize();

    // This helper reports touches as plain integers, hence the cast to TouchType. The other
    // buttons use addTouchEventListener(), which passes the enum itself.
    playButton = GVUtils::createTextButton(
        "briefing_play_button.png", "briefing_play_button.png", "briefing_play_button.png", "UI_BRIEFING_BUTTON_PLAY",
        GVUtils::getFontPath("Summer Blaster.otf"), 20, Color3B(30, 3, 3),
        [this](engine::Ref* sender, int type) { onPlayTouch(sender, TouchType(type)); }, size.width / 2 + 95, 6,
        "card_info_equip_button_hover.png", -1, true);
    if (playButton != nullptr) {
        if (engine::Label* title = playButton->getTitleRenderer()) title->enableOutline(kTitleOutline, 2);
        playButton->setCascadeOpacityEnabled(true);
        container->addChild(playButton);
    }

    backButton = imageButton("menues_back_button.png", "menues_back_button_hover.png", -1, true);
    if (backButton != nullptr) {
        // The back button hangs on the scaled menu, so its window position is divided by `s`. The
        // close button below is a child of the panel and takes panel coordinates.
        backButton->setPosition(
            GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorTop, 38, 28) / s);
        backButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onCloseTouch(sender, type); });
        addChild(backButton);
    }

    closeButton = imageButton("asst_close_btn.png", "asst_close_btn_hover.png", 1, false);
    if (closeButton != nullptr) {
        closeButton->setBackgroundFitsSize(false);
        closeButton->setPosition(490, 322);
        closeButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onCloseTouch(sender, type); });
        container->addChild(closeButton);
    }

    const std::string weatherIcon = getWeatherIcon(worldKey());
    // An empty icon name makes no button. `weatherButton` then stays null, and
    // createStageTooltips() does not set up a weather tooltip.
    if (!weatherIcon.empty()) weatherButton = imageButton(weatherIcon, "asst_settings_buttons_hover.png", -1, true);
    if (weatherButton != nullptr) {
        weatherButton->setPosition(450, 140);
        weatherButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onWeatherTouch(sender, type); });
        // Hidden until createIndicatorTooltip() has a tooltip for it, so the player does not see
        // an indicator with nothing to explain.
        weatherButton->setVisible(false);
        container->addChild(weatherButton);
    }
    extraWavesButton = imageButton("briefing_weather_0004.png", "asst_settings_buttons_hover.png", -1, true);
    if (extraWavesButton != nullptr) {
        extraWavesButton->setPosition(450, 140);
        extraWavesButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onExtraWavesTouch(sender, type); });
        // Revealed in the same way as the weather button, for stages with enough waves.
        extraWavesButton->setVisible(false);
        container->addChild(extraWavesButton);
    }
}

void UIMapStageBriefing::createRewards() {
    const ValueMap rewards = GameCampaign::getInstance()->getStageRewardsPreview(worldKey(), stage);
    const int plutonium = intAt(rewards, "plutonium");
    // Both kinds of experience are shown as one number: 40 "xp" and 10 "extra_xp" read 50.
    const int xp = intAt(rewards, "xp") + intAt(rewards, "extra_xp");
    xpIcon = spriteOrEmpty("briefing_container_rewards_icons_0002.png");
    xpIcon->setPosition(228, 71);
    plutoniumIcon = spriteOrEmpty("briefing_container_rewards_icons_0004.png");
    plutoniumIcon->setPosition(313, 69);
    container->addChild(xpIcon);
    container->addChild(plutoniumIcon);
    const std::string font = GVUtils::getFontPath("Freeroad Bold.ttf");
    xpLabel = GVUtils::createLabel(GVUtils::intToString(xp), font, 18, Color3B(95, 197, 255), engine::Size(0, 0), 248,
                                   69, 0, 0.5f);
    plutoniumLabel = GVUtils::createLabel(GVUtils::intToString(plutonium), font, 18, Color3B(140, 245, 85),
                                          engine::Size(0, 0), 333, 69, 0, 0.5f);
    if (xpLabel != nullptr) container->addChild(xpLabel);
    if (plutoniumLabel != nullptr) container->addChild(plutoniumLabel);
    // A stage that gives no plutonium shows neither the icon nor a zero. The experience stays
    // visible even at 0.
    if (plutonium == 0) {
        plutoniumIcon->setVisible(false);
        if (plutoniumLabel != nullptr) plutoniumLabel->setVisible(false);
    }
}

// The first match wins: earned stars, then the boss stage, then a stage that unlocks levels, then
// the plain flag. A boss stage won with two stars therefore shows "map_flag_0003.png" and not the
// boss flag.
std::string UIMapStageBriefing::getFlagSpriteName() const {
    switch (GameCampaign::getInstance()->getStageStars(worldKey(), stage)) {
        case 1: return "map_flag_0002.png";
        case 2: return "map_flag_0003.png";
        case 3: return "map_flag_0004.png";
        default: break;
    }
    // The map knows its boss stage; without it (a briefing over another
    // screen) the world's record tells.
    int boss = -1;
    if (MapScene* map = GVUtils::getMapScene()) {
        boss = map->getBossStage();
    } else {
        const ValueMap world = GameWorlds::getInstance()->getSelectedWorldData();
        if (world.count("boss_stage")) boss = world.at("boss_stage").asInt();
    }
    if (stage == boss) return "map_flag_0006.png";
    if (record_.count("unlock_levels")) return "map_flag_0001.png";
    return "map_flag_0007.png";
}

// A star count outside 1 to 3, as before the first win, gets the first image.
std::string UIMapStageBriefing::getStarsSpriteName() const {
    switch (GameCampaign::getInstance()->getStageStars(worldKey(), stage)) {
        case 1: return "briefing_stars_0002.png";
        case 2: return "briefing_stars_0003.png";
        case 3: return "briefing_stars_0004.png";
        default: return "briefing_stars_0001.png";
    }
}

void UIMapStageBriefing::createPolaroid() {
    polaroidFrame = spriteOrEmpty("briefing_polaroid_frame.png");
    polaroidFrame->setPosition(95, 166);
    container->addChild(polaroidFrame);
    engine::Sprite* cornerBack = spriteOrEmpty("briefing_deco_corner_back.png");
    cornerBack->setPosition(5, 260);
    container->addChild(cornerBack, -2);
    engine::Sprite* cornerTop = spriteOrEmpty("briefing_deco_corner_top.png");
    cornerTop->setPosition(5, 262);
    container->addChild(cornerTop);

    // Without a position there is no place on the map to show.
    const ValueMap position = mapAt(record_, "position");
    if (position.count("x") && position.count("y")) {
        const Vec2 at = GVUtils::vec2FromValueMap(position);
        // The picture is cut 20 above the stage's position, and the flag is later set 20 below the
        // picture's middle. The two offsets belong together: changing one alone moves the flag off
        // its spot on the map.
        snapshot_ = GVUtils::createSpriteFromScreenRect("map.png", at.x, at.y + 20, 394, 420);
    } else {
        engine::log("UIMapStageBriefing: stage %d has no \"position\"; the polaroid shows no map", stage);
    }
    // Skipped when the record has no position or the cut gave no sprite. The flag is left out with
    // the picture, but the frame, the band and the stars are still built.
    if (snapshot_ != nullptr) {
        snapshot_->setPosition(120, 124);
        snapshot_->setCascadeOpacityEnabled(true);
        // Behind the frame, so that the frame's border covers the edges of the picture.
        polaroidFrame->addChild(snapshot_, -1);
        const engine::Size size = snapshot_->getContentSize();
        flagSprite_ = spriteOrEmpty(getFlagSpriteName());
        flagSprite_->setName(getFlagSpriteName());
        flagSprite_->setPosition(size.width / 2, size.height / 2 - 20);
        snapshot_->addChild(flagSprite_);
        engine::Sprite* base = spriteOrEmpty("map_flag_0005.png");
        base->setAnchorPoint(Vec2::ZERO);
        flagSprite_->addChild(base, -1);
    }

    engine::Sprite* band = spriteOrEmpty("briefing_polaroid_frame_02.png");
    const engine::Size frameSize = polaroidFrame->getContentSize();
    band->setAnchorPoint(Vec2(0.5f, 1));
    band->setPosition(frameSize.width / 2, frameSize.height - 20);
    polaroidFrame->addChild(band);
    starsSprite = spriteOrEmpty(getStarsSpriteName());
    starsSprite->setName(getStarsSpriteName());
    starsSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    starsSprite->setPosition(band->getContentSize().width / 2, band->getContentSize().height / 2);
    band->addChild(starsSprite);
}

// Makes the hidden tooltip of an indicator button and, only once that has worked, shows the
// button. On failure it returns null and the button stays hidden. The caller keeps the result in
// `stageTooltip`, which onIndicatorTouch() opens and closes.
GVUITooltip* UIMapStageBriefing::createIndicatorTooltip(const std::string& styleKey, GVButton* indicator,
                                                        float shift) {
    const ValueMap style = mapAt(GameSettings::getInstance()->tooltipSettings, styleKey.c_str());
    // A missing style is only logged; the tooltip is then created from an empty map.
    if (style.empty()) engine::log("UIMapStageBriefing: no tooltip style \"%s\"", styleKey.c_str());
    // The button's position is in panel coordinates, but the tooltip is a child of the menu, so
    // the point goes through world space into the menu's own.
    const Vec2 p = convertToNodeSpace(container->convertToWorldSpace(indicator->getPosition()));
    GVUITooltip* tooltip =
        GVUITooltip::create("tutorial_power_tooltip", engine::Size(200, 130), style, 0, nullptr, true,
                            Vec2(p.x + 140 + shift, p.y), 20, 20, Vec2(0.5f, 0.5f), 5, Vec2::ZERO, 0);
    if (tooltip == nullptr) return nullptr;
    tooltip->setVisible(false);
    addChild(tooltip);
    indicator->setVisible(true);
    return tooltip;
}

// Decides from the stage's own files which indicators to show: a weather controller among the
// objects of its data file, or four or more waves in its campaign file. A missing key, or a value
// that is not a list, shows nothing.
void UIMapStageBriefing::createStageTooltips() {
    const std::string world = worldKey();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const ValueMap data = files->getValueMapFromFile(levelFile(world, stage, "_data.plist"));
    const std::string weatherType = getWeatherControllerKey(world);
    bool weather = false;
    const auto objects = data.find("objects");
    if (!weatherType.empty() && objects != data.end() && objects->second.getType() == Value::Type::VECTOR) {
        for (const Value& object : objects->second.asValueVector()) {
            // Entries that are not maps are passed over, since asking them for a "type" makes no
            // sense.
            if (object.getType() != Value::Type::MAP) continue;
            const auto type = object.asValueMap().find("type");
            // One matching object is enough: the flag is only ever raised, so later objects of
            // other types do not undo it.
            if (type != object.asValueMap().end() && type->second.asString() == weatherType) weather = true;
        }
    }
    // The tooltips hang on the menu and do not follow the panel's slide of -92, so they are placed
    // 90 further left here. The test is separate from `due` in init(), so a change to when
    // boosters appear needs a look at this line too.
    const float shift =
        GameCampaign::getInstance()->getStageStars("wasteland", 4) >= 1 && stage != 1 ? -90.0f : 0.0f;
    if (weather && weatherButton != nullptr) {
        stageTooltip = createIndicatorTooltip(getWeatherTooltipKey(world), weatherButton, shift);
    }
    const ValueMap campaign = files->getValueMapFromFile(levelFile(world, stage, "_campaign.plist"));
    const auto waves = campaign.find("waves");
    // The type is tested before the list is read, and the order of these tests has to stay. Three
    // waves show nothing; four show the indicator.
    if (waves != campaign.end() && waves->second.getType() == Value::Type::VECTOR &&
        waves->second.asValueVector().size() >= 4 && extraWavesButton != nullptr) {
        stageTooltip = createIndicatorTooltip("tooltip_briefing_extra_waves", extraWavesButton, shift);
    }
}

// `listener` refers to one of the three ad fields. It is filled in only after registration, so the
// destructor finds either null or a listener the dispatcher knows.
void UIMapStageBriefing::listenForAd(engine::EventListenerCustom*& listener, const char* event, bool launches) {
    auto* created = engine::EventListenerCustom::create(event, [this, launches](engine::EventCustom*) {
        // The event may come from the advertiser's thread: the work runs on
        // the main thread, and only while the briefing is still there.
        std::weak_ptr<GVUIMapMenu* const> self = getWeakHandle();
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([self, launches] {
            // Gone: destroyed, or taken off the screen.
            const auto alive = self.lock();
            if (alive == nullptr || !(*alive)->isRunning()) return;
            if (MapScene* map = GVUtils::getMapScene()) map->removeAdAlert();
            // The handle is typed as the base menu but was taken from this briefing, so the
            // downcast holds. If a launch or a close is already under way, playLaunchAnim()
            // returns without doing anything.
            if (launches) static_cast<UIMapStageBriefing*>(*alive)->playLaunchAnim(true);
        });
    });
    if (created == nullptr) return;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(created, this);
    listener = created;
}

// This lookup and the two below go together: a world with weather needs its icon, the object type
// that reveals it and the style of its tooltip. With only some of them the indicator is not set up
// properly.
std::string UIMapStageBriefing::getWeatherIcon(const std::string& world) {
    if (world == "swamp") return "briefing_weather_0001.png";
    if (world == "wasteland") return "briefing_weather_0002.png";
    return "";
}

std::string UIMapStageBriefing::getWeatherControllerKey(const std::string& world) {
    if (world == "swamp") return "toxic_rain_controller";
    if (world == "wasteland") return "sand_storm_controller";
    return "";
}

std::string UIMapStageBriefing::getWeatherTooltipKey(const std::string& world) {
    if (world == "swamp") return "tooltip_briefing_swamp_rain";
    if (world == "wasteland") return "tooltip_briefing_wasteland_storm";
    return "";
}

void UIMapStageBriefing::playBriefingAnim() {
    container->setOpacity(0);
    // The panel starts small and transparent, waits for `inDelay`, then grows to its resting
    // scale. Its position is left alone here, since the slide runs as a separate action beside
    // this one.
    container->setScale(0.983f);
    container->runAction(engine::Sequence::create(
        engine::DelayTime::create(inDelay),
        engine::Spawn::create(engine::FadeIn::create(0.05f), engine::ScaleTo::create(0.1f, kRestingScale), nullptr),
        nullptr));
    if (boosters == nullptr) return;
    BriefingBoosters* panel = boosters;
    // Runs alongside the growth after the same delay: 95 to the left, 6 back, then 3 left again.
    // MoveBy works from wherever the panel stands, so the final x is the starting x minus 92.
    container->runAction(engine::Sequence::create(
        engine::DelayTime::create(inDelay),
        engine::Spawn::create(
            engine::EaseQuadraticActionOut::create(engine::MoveBy::create(0.15f, Vec2(kBoosterSlide, 0))),
            engine::CallFunc::create([panel] { panel->playAppearAnim(); }), nullptr),
        engine::MoveBy::create(0.066f, Vec2(kBoosterOvershoot, 0)),
        engine::MoveBy::create(0.09f, Vec2(kBoosterSettle, 0)), nullptr));
}

// Moves the panel to its resting place, measures the play button there and puts the panel back
// before anything is drawn. It has to be called before the slide begins, with a play button
// present. From x = 400 it measures at 400 - 92 = 308; after the slide it would count the 92
// twice.
Vec2 UIMapStageBriefing::restingPlayPoint() const {
    // The lesson keeps this point long after the come-in, so it is taken
    // where the panel will rest, not where it starts.
    const Vec2 startPosition = container->getPosition();
    const float startScale = container->getScale();
    container->setPosition(startPosition + Vec2(kBoosterSlide + kBoosterOvershoot + kBoosterSettle, 0));
    container->setScale(kRestingScale);
    const engine::Size size = playButton->getContentSize();
    const Vec2 point = playButton->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    container->setPosition(startPosition);
    container->setScale(startScale);
    return point;
}

void UIMapStageBriefing::focusPlayButton() {
    if (playButton != nullptr) playButton->focus();
}

// ---- Touches ----

void UIMapStageBriefing::onIndicatorTouch(GVButton* button, TouchType type) {
    // A lesson keeps the player on its own items.
    if (button == nullptr || DeckTutorial::getInstance()->isActive()) return;
    // Every phase of the touch gets its feedback, but only the release opens or closes the
    // tooltip.
    pressFeedback(button, type);
    if (type != TouchType::ENDED) return;
    if (stageTooltip != nullptr) {
        if (stageTooltip->isVisible()) {
            stageTooltip->setVisible(false);
        } else {
            // Ends a fade or growth left from an earlier opening, which would otherwise compete
            // with the one started below.
            stageTooltip->stopAllActions();
            stageTooltip->setVisible(true);
            stageTooltip->setScale(0.75f);
            stageTooltip->setOpacity(0);
            stageTooltip->runAction(engine::Spawn::create(
                engine::FadeIn::create(0.1f), engine::EaseIn::create(engine::ScaleTo::create(0.1f, 1.0f), 2.0f),
                nullptr));
            // Opening the stage tooltip puts away the boosters' own tooltips and disarms the
            // boosters, so two explanations do not stand side by side. Closing it does not bring
            // them back.
            if (boosters != nullptr) {
                if (GVUITooltip* tooltip = boosters->getTooltip()) tooltip->hide(true, nullptr);
                boosters->disarmAll();
                if (GVUITooltip* lesson = boosters->getTutorialTooltip()) lesson->hide(false, nullptr);
            }
        }
    }
    GVUtils::playClickBounce(button, "generic_button");
}

void UIMapStageBriefing::onWeatherTouch(engine::Ref*, TouchType type) { onIndicatorTouch(weatherButton, type); }

void UIMapStageBriefing::onExtraWavesTouch(engine::Ref*, TouchType type) {
    onIndicatorTouch(extraWavesButton, type);
}

// Serves both the back and the close button, so the one to animate is taken from the sender. Under
// a lesson neither closes the briefing: the press gets no feedback and only the release counts, as
// a lesson tap.
void UIMapStageBriefing::onCloseTouch(engine::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<GVButton*>(sender);
    if (button == nullptr) return;
    if (DeckTutorial::getInstance()->isActive()) {
        if (type == TouchType::ENDED) lessonTap();
        return;
    }
    switch (type) {
        case TouchType::BEGAN:
            button->stopAllActions();
            button->runAction(engine::ScaleTo::create(0.025f, 0.95f));
            break;
        case TouchType::MOVED: GVUtils::scaleOnTouch(button, 1.0f); break;
        case TouchType::ENDED:
            GVUtils::playClickBounce(button, "");
            playSound("vl_sfx_back-closebutton");
            hide();
            break;
        case TouchType::CANCELED: break;
    }
}

void UIMapStageBriefing::onCoverTouch(engine::Touch* touch) {
    // Both launch checks are needed: onPlayTouch() disables the play button, while a launch from
    // an ad only sets `launching_`.
    if (touch == nullptr || playButton == nullptr || !playButton->isEnabled() || launching_) return;
    if (DeckTutorial::getInstance()->isActive()) {
        lessonTap();
        return;
    }
    // The rectangle is in the panel's own coordinates, and the touch is converted into them, so
    // the test holds while the panel is scaled or has slid aside. A tap on the panel itself does
    // not close the briefing.
    const engine::Rect panel(Vec2::ZERO, container->getContentSize());
    if (panel.containsPoint(container->convertToNodeSpace(touch->getLocation()))) return;
    if (boosters != nullptr) {
        engine::Sprite* own = boosters->getContainer();
        if (panel.containsPoint(own->convertToNodeSpace(touch->getLocation()))) return;
        // hide() removes the menu only at the end of its animation, so `boosters` can still be
        // used on the next line. That call is needed to play out the booster panel.
        hide();
        boosters->hide();
        return;
    }
    hide();
}

// The common end of taps on the play button, the close buttons and the cover that a lesson holds
// back. In other lessons, or at other steps, the tap has no effect.
void UIMapStageBriefing::lessonTap() {
    // Under a lesson the briefing stays open; the boosters lesson's first
    // bubble turns its page on any tap.
    const DeckTutorial* lesson = DeckTutorial::getInstance();
    if (lesson->isBoosterTutorial() && lesson->isWaitingCardEquipAndUpgrade()) {
        DeckTutorial::getInstance()->nextTooltipText();
    }
}

void UIMapStageBriefing::hideBoosterTooltips() {
    if (boosters == nullptr) return;
    for (GVUITooltip* tooltip : {boosters->getTooltip(), boosters->getTutorialTooltip()}) {
        if (tooltip != nullptr) tooltip->hide(false, nullptr);
    }
}

// Plays the panel out and removes the menu when the animation is done; further calls return at
// once. Until then the object is still alive and `closing` tells the rest of the code that it is
// leaving.
void UIMapStageBriefing::hide() {
    if (closing) return;
    GameBoosters::getInstance()->clearActiveBoosters(true);
    GVFocusController::getInstance()->popView(true);
    // Stops a come-in that is still running, whose growth and slide would work against the closing
    // animation.
    container->stopAllActions();
    // The panel needs 0.1 + 0.133 = 0.233 s, and the cover and the back button take the same in
    // total. The menu is removed at the end of this sequence, so a longer fade on either of them
    // would be cut off.
    container->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.13f),
        engine::Spawn::create(engine::FadeOut::create(0.133f), engine::ScaleTo::create(0.133f, 0.75f), nullptr),
        engine::CallFunc::create([this] {
            // Removed from inside its own panel's action: it lives to the
            // frame's end.
            retain();
            removeFromParentAndCleanup(true);
            autorelease();
        }),
        nullptr));
    if (cover != nullptr) {
        cover->runAction(engine::Sequence::create(engine::DelayTime::create(0.133f), engine::FadeOut::create(0.1f),
                                                  nullptr));
    }
    if (backButton != nullptr) {
        backButton->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                       engine::FadeOut::create(0.133f), nullptr));
    }
    // The menu is passed as GVUIMapMenu* because event data travels as a void pointer: a listener
    // has to cast back to exactly that type.
    getEventDispatcher()->dispatchCustomEvent(kMenuClosedEvent, static_cast<GVUIMapMenu*>(this));
    // From here on a second hide(), a play tap and an ad's launch are all turned away.
    closing = true;
    if (MapLayerUI* hud = runningHud()) hud->setStageBriefingOpen(false);
    hideBoosterTooltips();
}

// ---- The launch ----

void UIMapStageBriefing::onPlayTouch(engine::Ref*, TouchType type) {
    // A tap during a launch or a close is ignored, so the stage sound, the lesson's step and the
    // launch happen once.
    if (playButton == nullptr || launching_ || closing) return;
    DeckTutorial* lesson = DeckTutorial::getInstance();
    // A running lesson lets the stage start only from its play step: a
    // launch in mid-lesson would leave it waiting on the next map.
    if (lesson->isActive() && !lesson->isWaitingPlay()) {
        if (type == TouchType::ENDED) lessonTap();
        return;
    }
    pressFeedback(playButton, type);
    if (type != TouchType::ENDED) return;
    playSound("vl_sfx_stagestart");
    // This only queues the launch. launchStage() is the first step of an action, so the lines
    // below, with the lesson's onStagePlay(), are done before the loading layer is created.
    playLaunchAnim(false);
    playButton->setEnabled(false);
    hideBoosterTooltips();
    if (lesson->isActive()) lesson->onStagePlay();
    GVUtils::playClickBounce(playButton, "generic_button");
}

void UIMapStageBriefing::playLaunchAnim(bool /*viaAd*/) {
    // One launch per briefing, whether a play tap or a rewarded video asks
    // first.
    if (launching_ || closing) return;
    // Set before anything else, so a tap and an ad reward arriving close together still log and
    // launch the level once.
    launching_ = true;
    BridgeAnalytics::getInstance()->logLevelStart();
    if (MapLayerUI* hud = runningHud()) {
        if (UIMapCurrencies* bar = hud->getCurrenciesBar()) {
            // The currency bar belongs to the HUD, but the panel's action drives its fade, so it
            // stops if the panel's actions are stopped.
            container->runAction(engine::TargetedAction::create(bar, engine::FadeOut::create(0.3f)));
        }
    }
    // Sequence::create() reads its arguments up to the first nullptr, so a missing cover is
    // replaced by a delay of no length and not by a null.
    engine::FiniteTimeAction* coverFade = cover != nullptr
                                              ? static_cast<engine::FiniteTimeAction*>(engine::TargetedAction::create(
                                                    cover, engine::FadeIn::create(0.166f)))
                                              : engine::DelayTime::create(0);
    // The stage is launched first and the panel leaves afterwards: a hold of 0.4 s, 0.166 s of
    // fading and shrinking, then 0.166 s for the cover to become opaque, 0.732 s in all.
    container->runAction(engine::Sequence::create(
        engine::CallFunc::create([this] { launchStage(); }), engine::DelayTime::create(0.4f),
        engine::Spawn::create(engine::FadeOut::create(0.166f), engine::ScaleTo::create(0.166f, 0.919f), nullptr),
        coverFade, nullptr));
    if (backButton != nullptr) backButton->runAction(engine::FadeOut::create(0.166f));
}

// The parameters handed to the loading layer and to listeners of the launch event. "level" is the
// stage index, not the badge's number: stage 3 of the swamp gives "level" 3 and "world" "swamp".
ValueMap UIMapStageBriefing::getLaunchMap() const {
    return ValueMap{{"level", Value(stage)},
                    {"world", Value(worldKey())},
                    {"bot", Value(false)},
                    {"challenge_data", Value(ValueMap{{"challenge_mode", Value(std::string())}})},
                    {"openDoor", Value(true)}};
}

void UIMapStageBriefing::launchStage() {
    GameCurrencies::getInstance()->rememberShownPlutonium();
    ValueMap launch = getLaunchMap();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneMap, kSceneGameplay, launch, true, true);
    // Added to the running scene and not to this menu, so the panel's fade and the menu's scale do
    // not affect it. Without a scene or a layer this step is skipped, but the event below is still
    // sent.
    if (running != nullptr && loading != nullptr) running->addChild(loading, kLoadingLayerZ);
    // Listeners get a pointer to the local map, which is valid only during this call; one that
    // needs the parameters later has to copy them.
    getEventDispatcher()->dispatchCustomEvent(kLaunchedEvent, &launch);
}
