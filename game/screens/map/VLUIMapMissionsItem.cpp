/*
 * Builds one mission card from its record and answers the taps on it. loadMission decides whether
 * the stage is open, hands over to one of two builders that fill the same button and label fields,
 * and then wires those buttons for focus. Taps on the mode icon and the medal share one tooltip,
 * and a flag remembers which of the two it explains. A tap on the play button ends in
 * launchMission, which packs the record into launch parameters and puts a loading layer over the
 * running scene. loadMission needs init to have run, and the touch and focus handlers tolerate
 * buttons that could not be created.
 */
#include "game/screens/map/VLUIMapMissionsItem.h"

#include <cmath>

#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/VLListViewOneTouch.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;

namespace {

// The largest 32-bit signed value, so no other child of the card can have a higher z-order than
// the tooltip.
constexpr int kTopZ = 2147483647;
constexpr int kLoadingLayerZ = 10;
const engine::Color3B kPlutoniumColour(140, 245, 85);
const engine::Color3B kLockedTextColour(166, 166, 166);
const engine::Size kTooltipSize(200, 0);

struct ModeRecord {
    const char* mode;
    const char* icon;
};
// The description key of a mode is "MISSION_MODE_DESC_" and the mode.
constexpr ModeRecord kModes[] = {
    {"HARD_MODE", "asst_missions_icon_hardcore"},       {"INVERTED_PATHS", "asst_missions_icon_invertedpaths"},
    {"FIXED_DECK", "asst_missions_icon_fixeddeck"},     {"ONLY_TOWERS", "asst_missions_icon_onlytowers"},
    {"ONLY_TACTICS", "asst_missions_icon_onlytactics"}, {"ONE_OF_BOTH", "asst_missions_icon_oneofboth"},
    {"ONE_TACTIC", "asst_missions_icon_onetactic"},     {"ONE_TOWER", "asst_missions_icon_onetower"},
};

// Matches the exact, upper-case name, so callers pass a mode that has been through upperCased. The
// result points into the static table and stays valid; null means the mode is unknown, and each
// caller has its own fallback for that.
const ModeRecord* findMode(const std::string& mode) {
    for (const ModeRecord& record : kModes) {
        if (mode == record.mode) return &record;
    }
    return nullptr;
}

// The highest medal bit of a result: 8, 4, 2 or 1; 0 for none.
int highestBit(int result) {
    // The order from high to low matters, as the first hit is returned: 5 is 4 + 1 and gives 4, 3
    // is 2 + 1 and gives 2.
    for (int bit : {8, 4, 2, 1}) {
        if ((result & bit) != 0) return bit;
    }
    return 0;
}

// Changes the ASCII letters a to z and leaves other bytes alone, so multi-byte UTF-8 characters
// survive. Accented letters need GVUtils::upperCaseAccentedLetters as well, as in setTooltipText.
std::string upperCased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string font() { return GVUtils::getFontPath("Freeroad Bold.ttf"); }

int descriptionSize() { return GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic ? 21 : 19; }

engine::Label* label(const std::string& text, int size, const engine::Color3B& colour, const Vec2& at,
                     const Vec2& anchor) {
    return GVUtils::createLabel(text, font(), size, colour, engine::Size::ZERO, at.x, at.y, anchor.x, anchor.y);
}

// A text button with an empty text, which leaves just the three frames to be seen.
GVButton* imageButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      GVUtils::TouchCallback callback, const Vec2& at) {
    return GVUtils::createTextButton(normal, pressed, disabled, "", font(), 1, engine::Color3B::WHITE, callback, at.x,
                                     at.y, "", -1, false);
}

// Tests in the node's own coordinates, so the card's place in the scrolled list is accounted for.
// The edges count as inside. A null node contains nothing, which lets onTouchEnded ask about a
// medal the card may not have.
bool contains(engine::Node* node, const Vec2& world) {
    if (node == nullptr) return false;
    const Vec2 local = node->convertToNodeSpace(world);
    const engine::Size size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace

VLUIMapMissionsItem* VLUIMapMissionsItem::create(VLUIMapMissions* owner) {
    return engine::initAndAutorelease(new VLUIMapMissionsItem(),
                                      [owner](VLUIMapMissionsItem* item) { return item->init(owner); });
}

// Gives back the reference that init took with retain. The listener is null when init stopped
// before creating it, and then there is nothing to undo.
VLUIMapMissionsItem::~VLUIMapMissionsItem() {
    if (touchListener_ == nullptr) return;
    getEventDispatcher()->removeEventListener(touchListener_);
    touchListener_->release();
}

bool VLUIMapMissionsItem::init(VLUIMapMissions* owner) {
    if (!engine::Sprite::init()) return false;
    owner_ = owner;
    // owner_ is a plain pointer and does not keep the menu alive; this handle is what scrollToSelf
    // asks before it uses that pointer.
    if (owner != nullptr) ownerHandle_ = owner->getWeakHandle();
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    // The card listens along with the list and its own buttons; swallowing the touch here would
    // keep it from listeners that come after this one.
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    // The destructor uses the pointer after the dispatcher may have dropped its own reference, so
    // the card holds one too.
    touchListener_->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    return true;
}

// ---- Names ----

std::string VLUIMapMissionsItem::getModeIconName(const std::string& mode, int result) {
    const ModeRecord* record = findMode(mode);
    // An unknown mode keeps the first mode's icon rather than a frame
    // nobody drew.
    const std::string base = record != nullptr ? record->icon : kModes[0].icon;
    // Any medal selects the second version of the icon: "HARD_MODE" with result 4 gives
    // "asst_missions_icon_hardcore_2.png", with result 0 "asst_missions_icon_hardcore.png".
    return base + (result > 0 ? "_2.png" : ".png");
}

std::string VLUIMapMissionsItem::getModeDescription(const std::string& mode) {
    return GVUtils::localize(findMode(mode) != nullptr ? "MISSION_MODE_DESC_" + mode : std::string());
}

std::string VLUIMapMissionsItem::getMedalFrame(int result) {
    // A mixed result shows its best medal: 6 is 4 + 2, so it gets the gold frame. The default
    // covers 1 and also 0, though loadAvailable asks for no medal at 0.
    switch (highestBit(result)) {
        case 8: return "asst_missions_medals_elite.png";
        case 4: return "asst_missions_medals_gold.png";
        case 2: return "asst_missions_medals_silver.png";
        default: return "asst_missions_medals_bronze.png";
    }
}

// The text follows the exact stored value: a mixed value (3, 5, ...) reads
// as bronze whatever its picture.
std::string VLUIMapMissionsItem::getMedalDescription(int result) {
    switch (result) {
        case 8: return GVUtils::localize("MISSION_BADGE_ELITE_DESC");
        case 4: return GVUtils::localize("MISSION_BADGE_GOLD_DESC");
        case 2: return GVUtils::localize("MISSION_BADGE_SILVER_DESC");
        default: return GVUtils::localize("MISSION_BADGE_BRONZE_DESC");
    }
}

// ---- The card ----

void VLUIMapMissionsItem::setBackground(const std::string& frame) {
    // Also settles the card's size, which onTouchEnded tests taps against. When the frame is
    // missing, the fixed 500 by 140 keeps the card from being an empty area that takes no taps.
    // Opacity cascades so that the card fades together with its children.
    backgroundFrame_ = frame;
    if (map_menu::hasFrame(frame)) {
        setSpriteFrame(frame);
    } else {
        engine::log("VLUIMapMissionsItem: no image \"%s\"", frame.c_str());
        setContentSize(engine::Size(500, 140));
    }
    setCascadeOpacityEnabled(true);
}

// The order is fixed by what the builders read: mission_, locked_ and mode_ have to be set first,
// because createModeButton and both load methods use them. finishButtons comes last, since it
// links whichever buttons were created.
void VLUIMapMissionsItem::loadMission(const ValueMap& record) {
    mission_ = record;
    const std::string world = valueAt(mission_, "world").asString();
    const int stage = valueAt(mission_, "stage").asInt();
    const ValueMap flag = GameWorlds::getInstance()->getStageFlag(world, stage);
    // A stage the world does not list cannot be played.
    locked_ = flag.empty() || GameCampaign::getInstance()->getStageStars(world, stage) < 1;
    // The mode table and the localization keys are in upper case, so a record may spell its mode
    // in either case.
    mode_ = upperCased(valueAt(mission_, "mode").asString());
    if (locked_) {
        loadLocked(flag);
    } else {
        loadAvailable(flag);
    }
    titleLabel_ = label(GVUtils::localize(valueAt(flag, "text_title").asString()), 18, engine::Color3B::BLACK,
                        Vec2(58, 110), Vec2(0, 0.5f));
    if (titleLabel_ != nullptr) addChild(titleLabel_);
    finishButtons();
}

// Shared by both kinds of card. A locked card passes empty names for the pressed and disabled
// pictures and thus has just its normal one, which loadLocked then turns grey. Returns null when
// no button could be made; the tooltip is then left out too.
GVButton* VLUIMapMissionsItem::createModeButton(int iconResult) {
    const std::string icon = getModeIconName(mode_, iconResult);
    GVButton* button = imageButton(
        icon, locked_ ? "" : icon, locked_ ? "" : icon,
        [this](engine::Ref* sender, int type) { onModeIconTouch(sender, TouchType(type)); }, Vec2(27, 114));
    if (button == nullptr) return nullptr;
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The icon is small, so its touch area is widened beyond the picture.
    button->setHitAreaPadding(50, 50);
    button->setName(locked_ ? "unavailable icon" : "available icon");
    addChild(button);
    return button;
}

// Needs modeButton_ to be on the card already, because its position is taken from the button. The
// style is copied into the card first, as setTooltipText later writes each new text into that
// copy.
void VLUIMapMissionsItem::createTooltip() {
    tooltipStyle_ = mapOf(valueAt(GameSettings::getInstance()->tooltipSettings, "tooltip_missions"));
    if (modeButton_ == nullptr) return;
    const engine::Size icon = modeButton_->getContentSize();
    // Goes from button to world to card coordinates, because the tooltip is a child of the card
    // and not of the button. For an unscaled icon 60 wide, centred at x 27, the point 90 from its
    // left edge lies at 27 - 30 + 90 = 87 on the card.
    const Vec2 at = convertToNodeSpace(modeButton_->convertToWorldSpace(Vec2(icon.width + 30, icon.height / 2 - 3)));
    tooltip_ = GVUITooltip::create("tutorial_power_tooltip", kTooltipSize, tooltipStyle_, 1, nullptr, false, at, 25, 8,
                                   Vec2(0, 0.5f), 0, Vec2::ZERO, 0);
    if (tooltip_ == nullptr) return;
    // Closing is left to this class and whoever calls hideTooltip. A tooltip that also hid itself
    // on an outside touch could be gone before the show methods check whether it was open, and the
    // second tap would open it again.
    tooltip_->setHideOnOutsideTouch(false);
    tooltip_->hide(false, nullptr);
    addChild(tooltip_, kTopZ);
}

// Everything here hangs on the stored result: with at least one medal bit the card gets the won
// background, the retry reward, the retry button and a medal. The flag is not needed, since the
// title is added by loadMission for both kinds of card.
void VLUIMapMissionsItem::loadAvailable(const ValueMap&) {
    GameChallenges* challenges = GameChallenges::getInstance();
    result_ = challenges->getChallengeResult(GameWorlds::getInstance()->getSelectedWorld(),
                                             valueAt(mission_, "id").asInt());
    const bool won = result_ >= 1;
    setBackground(won ? "asst_missions_bg2.png" : "asst_missions_bg.png");
    modeButton_ = createModeButton(result_);
    createTooltip();
    descriptionLabel_ = label(GVUtils::localize(mode_), descriptionSize(), engine::Color3B::WHITE, Vec2(52, 68),
                              Vec2(0, 0.5f));
    if (descriptionLabel_ != nullptr) addChild(descriptionLabel_);

    // A record's own amount wins, even when it is 0; the default applies just when the key is
    // absent.
    const int amount = engine::isPresent(mission_, "plutonium") ? valueAt(mission_, "plutonium").asInt()
                                                                 : challenges->getPlutoniumDefault();
    // The retry multiplier applies once any medal is won. The product is cut to a whole number,
    // not rounded: with a multiplier of 0.5 an amount of 25 becomes 12.5 and shows as 12.
    const float factor = won ? challenges->getRetryMultiplier() : 1.0f;
    rewardLabel_ = label(std::to_string(engine::truncateSaturating<int>(factor * static_cast<float>(amount))), 18, kPlutoniumColour,
                         Vec2(155, 27), Vec2(0.5f, 0.5f));
    if (rewardLabel_ != nullptr) addChild(rewardLabel_);

    const std::string button = won ? "asst_missions_button_2.png" : "asst_missions_button_basic.png";
    playButton_ = imageButton(
        button, button, button, [this](engine::Ref* sender, int type) { onPlayButtonTouch(sender, TouchType(type)); },
        Vec2(366, 23));
    if (playButton_ != nullptr) {
        // The list has to see touches that begin on the button, or it could not be dragged from
        // there. onPlayButtonTouch therefore has to tell a drag from a tap.
        playButton_->setSwallowTouches(false);
        playButton_->setCascadeOpacityEnabled(true);
        playButton_->setName("available play button");
        addChild(playButton_);
        playLabel_ = label(GVUtils::localize(won ? "BUTTON_RETRY" : "UI_INFO_PLAY"), 20, engine::Color3B::BLACK,
                           Vec2(140, 18), Vec2(0.5f, 0.5f));
        if (playLabel_ != nullptr) playButton_->addChild(playLabel_);
    }
    if (won) createMedal(result_);
}

// Stores the result as well, because showMedalTooltip takes its text from result_ and picture and
// text should come from the same value.
void VLUIMapMissionsItem::createMedal(int result) {
    result_ = result;
    const std::string frame = getMedalFrame(result);
    medalButton_ = imageButton(
        frame, frame, frame, [this](engine::Ref* sender, int type) { onMedalTouch(sender, TouchType(type)); },
        Vec2(457, 68));
    if (medalButton_ == nullptr) return;
    medalButton_->setSwallowTouches(false);
    medalButton_->setCascadeOpacityEnabled(true);
    addChild(medalButton_);
    if (engine::Sprite* marker = GVFocus::createFocusMarker(frame, medalButton_, engine::Size::ZERO, -1, 1.15f)) {
        medalButton_->setFocusSprite(marker);
        medalButton_->registerMouseListener(marker);
    }
}

// Fills the same fields as loadAvailable, but leaves rewardLabel_, playLabel_ and medalButton_
// null and result_ at 0, so users of those getters must expect null on a locked card.
void VLUIMapMissionsItem::loadLocked(const ValueMap& flag) {
    setBackground("asst_missions_bggray.png");
    const std::string lock = "asst_missions_button_3.png";
    playButton_ = imageButton(
        lock, lock, lock, [this](engine::Ref* sender, int type) { onLockButtonTouch(sender, TouchType(type)); },
        Vec2(366, 23));
    if (playButton_ != nullptr) {
        playButton_->setSwallowTouches(false);
        playButton_->setCascadeOpacityEnabled(true);
        // The button serves as a sign here: it is disabled, and its callback does nothing either.
        playButton_->setEnabled(false);
        playButton_->setName("unavailable lock button");
        addChild(playButton_);
    }
    // Result 0 picks the plain icon, whatever was won on the mission before.
    modeButton_ = createModeButton(0);
    createTooltip();
    if (modeButton_ != nullptr && modeButton_->getRendererNormal() != nullptr) {
        modeButton_->getRendererNormal()->setState(engine::ui::Scale9Sprite::GRAY);
    }

    // The flag is empty when the world does not list the stage, and the card then names stage 1.
    // The number is what the player sees and may differ from the record's "stage".
    const int stageNumber = engine::isPresent(flag, "stage_number") ? valueAt(flag, "stage_number").asInt() : 1;
    const std::string number = std::to_string(stageNumber);
    descriptionLabel_ = label(GVUtils::localize("UNLOCK_MISSION_AT_STAGE") + " " + number, descriptionSize(),
                              kLockedTextColour, Vec2(52, 68), Vec2(0, 0.5f));
    if (descriptionLabel_ != nullptr) {
        // A fixed box with shrinking keeps a long translation on the card: the text gets smaller
        // instead of running past 430 points.
        descriptionLabel_->setDimensions(430, 30);
        descriptionLabel_->setOverflow(engine::Label::Overflow::SHRINK);
        addChild(descriptionLabel_);
    }
    if (playButton_ == nullptr) return;
    const engine::Size size = playButton_->getContentSize();
    // The sprite is used without a null check below, so the frame's existence is settled first.
    if (map_menu::hasFrame("asst_missions_lock.png")) {
        engine::Sprite* padlock = engine::Sprite::createWithSpriteFrameName("asst_missions_lock.png");
        padlock->setPosition(size.width / 3, size.height / 2 + 4);
        playButton_->addChild(padlock);
    }
    if (engine::Label* stage = label(GVUtils::localize("UI_INFO_STAGE") + " " + number, 20, engine::Color3B::BLACK,
                                     Vec2(size.width / 2 + 18, size.height / 2), Vec2(0.5f, 0.5f))) {
        playButton_->addChild(stage);
    }
}

// Gives the buttons their hover glow, the scroll on focus and their neighbours for directional
// input. Each button is checked for null on its own, so one that is missing does not cost the
// others their wiring.
void VLUIMapMissionsItem::finishButtons() {
    const auto onFocus = [this](GVFocus*, bool gained) {
        if (gained) scrollToSelf();
    };
    if (playButton_ != nullptr) {
        if (engine::Sprite* glow = map_menu::hasFrame("asst_missions_button_hover.png")
                                       ? engine::Sprite::createWithSpriteFrameName("asst_missions_button_hover.png")
                                       : nullptr) {
            const engine::Size size = playButton_->getContentSize();
            glow->setPosition(size.width / 2 + 1.5f, size.height / 2 - 2);
            // The negative z-order puts the glow behind the button's face.
            playButton_->addChild(glow, -1);
            playButton_->setFocusSprite(glow);
            playButton_->registerMouseListener(glow);
        }
        playButton_->setOnFocusChanged(onFocus);
    }
    if (modeButton_ != nullptr) {
        if (engine::Sprite* glow = map_menu::hasFrame("asst_missions_icon_backglow.png")
                                       ? engine::Sprite::createWithSpriteFrameName("asst_missions_icon_backglow.png")
                                       : nullptr) {
            const engine::Size size = modeButton_->getContentSize();
            glow->setPosition(size.width / 2, size.height / 2);
            modeButton_->addChild(glow, -1);
            modeButton_->setFocusSprite(glow);
            modeButton_->registerMouseListener(glow);
        }
        modeButton_->setOnFocusChanged(onFocus);
    }
    // With a medal, right from the mode icon leads to the medal and down from there to the play
    // button, and the way back is set too. Without one, right from the mode icon goes straight to
    // the play button. Left from the play button leads to the mode icon in both cases, which is
    // why that link stands after the branch.
    if (medalButton_ != nullptr) {
        if (modeButton_ != nullptr) {
            modeButton_->setNeighbour(GVFocus::kRight, medalButton_);
            medalButton_->setNeighbour(GVFocus::kLeft, modeButton_);
        }
        if (playButton_ != nullptr) {
            medalButton_->setNeighbour(GVFocus::kDown, playButton_);
            playButton_->setNeighbour(GVFocus::kUp, medalButton_);
        }
    } else if (modeButton_ != nullptr && playButton_ != nullptr) {
        modeButton_->setNeighbour(GVFocus::kRight, playButton_);
    }
    if (playButton_ != nullptr && modeButton_ != nullptr) playButton_->setNeighbour(GVFocus::kLeft, modeButton_);
}

void VLUIMapMissionsItem::scrollToSelf() {
    // The handle has to be asked before isReady is called: owner_ keeps its old value when the
    // menu is destroyed, and a call through it would then touch freed memory.
    if (owner_ == nullptr || ownerHandle_.expired() || !owner_->isReady()) return;
    // Under a mouse, focus follows the pointer; scrolling then would move the rows away beneath
    // it.
    if (GVFocusController::getInstance()->getInputMode() == GVFocusController::kInputMouse) return;
    VLListViewOneTouch* list = owner_->getListView();
    // The list finds rows by widget, so the card must sit directly in its row. Before it is placed
    // there the cast gives null and nothing scrolls.
    auto* row = dynamic_cast<engine::ui::Widget*>(getParent());
    if (list == nullptr || row == nullptr) return;
    const int64_t index = list->getIndex(row);
    const size_t count = list->getItems().size();
    if (index < 0 || count == 0) return;
    // Rows near the top go to the view's top, rows near the end to its
    // bottom, the middle ones to its middle.
    const float x = std::pow(static_cast<float>(index) / static_cast<float>(count) * 2 - 1, 5.0f);
    const float ratio = 1 - (x + 1) / 2;
    list->scrollToItem(index, Vec2(0.5f, ratio), Vec2(0.5f, ratio));
}

// ---- Touches ----

bool VLUIMapMissionsItem::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// onTouchBegan accepts every touch, so the sorting happens here, by where the finger is lifted.
// The mode icon and the medal are left out because their own handlers call onTap_; calling it here
// too could close the tooltip they are about to toggle.
void VLUIMapMissionsItem::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch == nullptr || !contains(this, touch->getLocation())) return;
    if (contains(modeButton_, touch->getLocation()) || contains(medalButton_, touch->getLocation())) return;
    if (tooltip_ != nullptr && onTap_) onTap_();
}

void VLUIMapMissionsItem::onModeIconTouch(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) showModeTooltip();
}

void VLUIMapMissionsItem::onMedalTouch(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) showMedalTooltip();
}

// Deliberately empty: a tap on a locked stage has no effect.
void VLUIMapMissionsItem::onLockButtonTouch(engine::Ref*, TouchType) {}

void VLUIMapMissionsItem::onPlayButtonTouch(engine::Ref*, TouchType type) {
    if (playButton_ == nullptr) return;
    switch (type) {
        case TouchType::BEGAN:
        case TouchType::MOVED:
            map_menu::buttonTouchFeedback(playButton_, static_cast<int>(type), 1.0f);
            break;
        case TouchType::ENDED: {
            const int input = GVFocusController::getInstance()->getInputMode();
            const bool pointer = input == GVFocusController::kInputMouse || input == GVFocusController::kInputTouch;
            // The drag test makes sense just for input that has a position; other input modes
            // launch at once. A press at (100, 100) released at (100, 160) has moved 60 points,
            // more than kDragDistance, and is ignored. A move of exactly 50 still launches.
            if (pointer &&
                playButton_->getTouchBeganPosition().distance(playButton_->getTouchEndPosition()) > kDragDistance) {
                return;
            }
            launchMission();
            break;
        }
        default:
            break;
    }
}

// ---- Tooltips ----

void VLUIMapMissionsItem::hideTooltip() {
    if (tooltip_ != nullptr) tooltip_->hide(true, nullptr);
}

// Callers have checked tooltip_ for null; it is used here without a test. The anchor decides to
// which side the box extends: (0, 0.5) to the right of the mode icon, (1, 0.5) to the left of the
// medal.
void VLUIMapMissionsItem::setTooltipText(const std::string& text, const Vec2& at, const Vec2& target,
                                         const Vec2& anchor) {
    // main is a copy, so it has to be stored back into the style before setTexts reads it.
    ValueMap main = mapOf(valueAt(tooltipStyle_, "main_text"));
    main["text"] = GVUtils::upperCaseAccentedLetters(upperCased(text));
    tooltipStyle_["main_text"] = main;
    tooltip_->setPosition(at);
    tooltip_->setTexts(kTooltipSize, tooltipStyle_, 0, 0);
    tooltip_->setAnchorPoint(anchor);
    if (tooltip_->getBox() != nullptr) tooltip_->getBox()->setAnchorPoint(anchor);
    tooltip_->placeAt(target.x, target.y, 0);
}

void VLUIMapMissionsItem::showModeTooltip() {
    if (tooltip_ == nullptr || modeButton_ == nullptr) return;
    const engine::Size icon = modeButton_->getContentSize();
    const Vec2 at = convertToNodeSpace(modeButton_->convertToWorldSpace(Vec2(icon.width + 10, icon.height / 2 - 3)));
    setTooltipText(getModeDescription(mode_), at, Vec2(at.x - 30, at.y), Vec2(0, 0.5f));
    // Has to be read before onTap_ runs, because that callback may hide the tooltip. Read
    // afterwards, an open tooltip could look closed, and the second tap would reopen it.
    const bool open = tooltip_->isVisible() && showingModeTooltip_;
    if (onTap_) onTap_();
    if (!open) {
        tooltip_->show(true);
        showingModeTooltip_ = true;
    } else {
        tooltip_->hide(true, nullptr);
    }
}

// The mirror image of showModeTooltip: the box starts at the medal's left edge and extends to the
// left, over the card.
void VLUIMapMissionsItem::showMedalTooltip() {
    if (tooltip_ == nullptr || medalButton_ == nullptr) return;
    const engine::Size medal = medalButton_->getContentSize();
    const Vec2 at = convertToNodeSpace(medalButton_->convertToWorldSpace(Vec2(0, medal.height / 2 - 3)));
    setTooltipText(getMedalDescription(result_), at, Vec2(at.x + 30, at.y), Vec2(1, 0.5f));
    // One tooltip serves both buttons, so being visible is not enough. If it is open with the
    // mode's text, a tap on the medal counts as not open and switches to the medal's text; a
    // further tap on the medal closes it.
    const bool open = tooltip_->isVisible() && !showingModeTooltip_;
    if (onTap_) onTap_();
    if (!open) {
        tooltip_->show(true);
        showingModeTooltip_ = false;
    } else {
        tooltip_->hide(true, nullptr);
    }
}

// ---- The launch ----

ValueMap VLUIMapMissionsItem::buildLaunchMap(const ValueMap& record) {
    // Starts from a copy of the record's "data", and the keys set below replace entries of the
    // same name in it. The record itself is not changed, so the card can go on using it.
    ValueMap challenge = mapOf(valueAt(record, "data"));
    challenge["challenge_mode"] = valueAt(record, "mode").asString();
    challenge["challenge_id"] = valueAt(record, "id").asInt();
    challenge["challenge_energy"] = 0;
    // Optional values are passed on just when the record has them, so that an absent key does not
    // turn into a 0 in the launch data. The same goes for plutonium and xp.
    if (engine::isPresent(record, "lives")) challenge["challenge_lives"] = valueAt(record, "lives").asInt();
    if (engine::isPresent(record, "plutonium")) challenge["plutonium"] = valueAt(record, "plutonium").asInt();
    const ValueMap reward = mapOf(valueAt(record, "reward"));
    if (engine::isPresent(reward, "xp")) challenge["challenge_xp"] = valueAt(reward, "xp").asInt();
    return ValueMap{{"level", Value(valueAt(record, "stage").asInt())},
                    {"world", Value(valueAt(record, "world").asString())},
                    {"challenge_data", Value(challenge)},
                    {"openDoor", Value(true)}};
}

void VLUIMapMissionsItem::launchMission() {
    // The loading layer takes the map away; a second tap meanwhile would
    // start a second change.
    if (launched_) return;
    // Stays set for the rest of the card's life; nothing in this class clears it.
    launched_ = true;
    GameBoosters::getInstance()->clearActiveBoosters(true);
    GameCurrencies::getInstance()->rememberShownPlutonium();
    const ValueMap launch = buildLaunchMap(mission_);
    BridgeAnalytics::getInstance()->logLevelStart();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneMap, kSceneGameplay, launch, true, true);
    // The layer is added to the running scene and not to the card, so it is independent of the
    // card's clipping, opacity and place in the list.
    if (running != nullptr && loading != nullptr) running->addChild(loading, kLoadingLayerZ);
}
