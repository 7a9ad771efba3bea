/*
 * Shows the star and plutonium counters and the options gear on the map, and sells booster refills
 * through an alert. Other code changes the balance and then dispatches an event; the bar's
 * listeners answer by reading the new totals, setting the stars at once and rolling plutonium up
 * from the number on its label. That label therefore serves as the record of what the player has
 * seen, and its tag holds the id of the looping sound. A refill bought here takes the same path,
 * dispatching the update event after payment.
 */
#include "game/screens/popups/UIMapCurrencies.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameCurrencies.h"
#include "game/save/GameSave.h"
#include "game/screens/MapSounds.h"
#include "game/screens/MapTutorialLink.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/BriefingBoosters.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/uikit/CounterRoll.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// The gap between the two counters, used both when they are created and when they shift, so they
// keep their distance.
constexpr float kStarsToPlutonium = 135.0f;
constexpr float kMenuShift = 80.0f;
constexpr float kSoundFade = 0.1f;
// Marks a label's tag as holding no sound id.
constexpr int kNoSound = -1;

// A frame missing from the cache gives an empty sprite instead of null, so the builders can place
// and fill containers without checks.
engine::Sprite* spriteOf(const std::string& frame) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    return engine::Sprite::create();
}

engine::Label* counterLabel(const std::string& text, const engine::Color3B& color) {
    return GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Bold.ttf"), 18, color, engine::Size::ZERO, 0,
                                0, 0.5f, 0.5f);
}

// A label's text as the number it shows; 0 when it is not one.
int shownNumber(const engine::Label* label) {
    // The whole text must be a number: "120" gives 120, while an empty text or "12a" gives 0.
    const std::string text = label->getString();
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() || *end != '\0' ? 0 : static_cast<int>(value);
}

// An empty result means the currency has no loop, and labelAnimation then skips the loop, its fade
// and its closing sound.
std::string loopSoundOf(const std::string& currency) {
    if (currency == "gold") return "vl_sfx_addGoldRemake_LOOP";
    if (currency == "plutonium") return "vl_sfx_addPlutoniumRemake_LOOP";
    return "";
}

Value colour(int r, int g, int b) { return Value(ValueMap{{"r", Value(r)}, {"g", Value(g)}, {"b", Value(b)}}); }

// Null when no map scene is running, so callers have to check it.
MapLayerUI* runningHud() {
    MapScene* scene = GVUtils::getMapScene();
    return scene != nullptr ? scene->getMapLayerUI() : nullptr;
}

}  // namespace

UIMapCurrencies* UIMapCurrencies::create() {
    return engine::initAndAutorelease(new UIMapCurrencies(), [](UIMapCurrencies* bar) { return bar->init(); });
}

// The focus controller was given the gear as an extra root and must drop it before the button
// goes.
UIMapCurrencies::~UIMapCurrencies() {
    if (optionsButton != nullptr) GVFocusController::getInstance()->removeExtraRoot(optionsButton);
}

bool UIMapCurrencies::init() {
    if (!engine::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    const float left = GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft, 0, 0).x;
    // The left edge counts twice: moving it from 10 to 20 moves the bar from -490 to -470.
    basePosition = Vec2(2 * left - 510, 3);
    createStars();
    createPlutonium();
    createOptionsButton();

    auto* update = engine::EventListenerCustom::create(kUpdateEvent, [this](engine::EventCustom*) {
        updateCurrencies();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(update, this);
    // Stars are simply rewritten, without a roll or a sound.
    auto* stars = engine::EventListenerCustom::create(kStarsEvent, [this](engine::EventCustom*) {
        starsLabel->setString(std::to_string(GameCampaign::getInstance()->getTotalStars()));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(stars, this);
    return true;
}

void UIMapCurrencies::createStars() {
    starsContainer = spriteOf("map_gui_top_stars_container.png");
    starsContainer->setCascadeOpacityEnabled(true);
    starsContainer->setPosition(basePosition);
    addChild(starsContainer);
    engine::Sprite* star = spriteOf("map_gui_top_currencies_icons_0007.png");
    star->setAnchorPoint(Vec2::ZERO);
    star->setPosition(Vec2(0, 5));
    starsContainer->addChild(star);
    const engine::Size size = starsContainer->getContentSize();
    starsLabel = counterLabel(std::to_string(GameCampaign::getInstance()->getTotalStars()),
                              engine::Color3B(255, 217, 39));
    starsLabel->setPosition(Vec2(size.width / 2 + 10, size.height / 2));
    starsContainer->addChild(starsLabel, 1);
}

// The container and its labels are built even when plutonium stays hidden, because
// updateCurrencies, shiftForMenu and getPlutoniumTargetPosition use them without checking.
void UIMapCurrencies::createPlutonium() {
    GameCurrencies* currencies = GameCurrencies::getInstance();
    plutoniumContainer = spriteOf("map_gui_top_currencies_containers.png");
    plutoniumContainer->setCascadeOpacityEnabled(true);
    plutoniumContainer->setPosition(basePosition + Vec2(kStarsToPlutonium, 0));
    // Plutonium shows once the player has met it; decided for the bar's
    // whole life.
    plutoniumContainer->setVisible(GameCampaign::getInstance()->getStageStars("wasteland", 4) > 0 ||
                                   currencies->getPlutonium() > 0);
    addChild(plutoniumContainer);

    plutoniumIcon = spriteOf("map_gui_top_currencies_icons_0003.png");
    plutoniumIcon->setPosition(Vec2(17, 17));
    plutoniumContainer->addChild(plutoniumIcon, 1);
    // The flash icon and flash label lie over the normal ones at opacity 0 and are handed to
    // CounterRoll for the roll.
    plutoniumFlashIcon = spriteOf("map_gui_top_currencies_icons_0006.png");
    plutoniumFlashIcon->setFlippedX(true);
    plutoniumFlashIcon->setPosition(Vec2(17, 20));
    plutoniumFlashIcon->setOpacity(0);
    plutoniumContainer->addChild(plutoniumFlashIcon, 2);

    // After a stage the counter starts from the amount before it and rolls
    // up on the next update.
    const int remembered = currencies->takeShownPlutonium();
    // A value of -1 means no earlier amount was kept. With 40 kept and a balance of 55, the label
    // starts at 40 and the next update rolls it to 55.
    const std::string shown = std::to_string(remembered != -1 ? remembered : currencies->getPlutonium());
    const engine::Size size = plutoniumContainer->getContentSize();
    const Vec2 at(size.width / 2 + 5, size.height / 2);
    plutoniumLabel = counterLabel(shown, engine::Color3B(140, 245, 85));
    plutoniumLabel->enableOutline(engine::Color4B(17, 17, 6, 255), 2);
    plutoniumLabel->setPosition(at);
    // The tag must start as "no sound", or the first labelAnimation would take it for a sound id
    // and stop that sound.
    plutoniumLabel->setTag(kNoSound);
    plutoniumContainer->addChild(plutoniumLabel, 3);
    plutoniumFlashLabel = counterLabel(shown, engine::Color3B::WHITE);
    plutoniumFlashLabel->enableOutline(engine::Color4B::WHITE, 2);
    plutoniumFlashLabel->setPosition(at);
    plutoniumFlashLabel->setOpacity(0);
    plutoniumContainer->addChild(plutoniumFlashLabel, 4);
}

void UIMapCurrencies::createOptionsButton() {
    const std::string frame = "map_gui_top_settings_button.png";
    // The map's first focus: its marker, the gear's own shape grown into a
    // ring behind it, shows where the keys start. A hover frame as large as
    // the button would stay hidden behind it.
    optionsButton = GVUtils::createButtonAt(
        frame, frame, frame,
        [this](engine::Ref* sender, int type) { onOptionsButtonTouch(sender, static_cast<TouchType>(type)); },
        "asst_settings_button_hover.png", -1, true, 430, 3);
    // The bar works without the gear, which is why the other methods test optionsButton for null.
    if (optionsButton == nullptr) return;
    optionsButton->setHitAreaPadding(10, 10);
    optionsButton->setName(kOptionsButtonName);
    // Paired with the removal in the destructor.
    GVFocusController::getInstance()->addExtraRoot(optionsButton);
    addChild(optionsButton);
}

// The starting number is read from the label, not from a stored balance. If an update arrives
// while a roll from 40 to 55 shows 47, the next one starts from 47.
void UIMapCurrencies::updateCurrencies() {
    labelAnimation(plutoniumLabel, plutoniumIcon, plutoniumFlashLabel, plutoniumFlashIcon,
                   shownNumber(plutoniumLabel), GameCurrencies::getInstance()->getPlutonium(), "plutonium");
}

// Ends whatever roll is under way, then picks one of three outcomes: nothing for an equal amount,
// an immediate rewrite for a smaller one, a roll with sound for a larger one. The caller has to
// read `from` beforehand, as it is not read again here.
void UIMapCurrencies::labelAnimation(engine::Label* label, engine::Node* icon, engine::Label* flashLabel,
                                     engine::Node* flashIcon, int from, int to, const std::string& currency) {
    // A roll that has not finished still has its loop playing under this id; without the stop, a
    // second loop would play over it.
    if (label->getTag() != kNoSound) {
        map_sounds::stop(label->getTag());
        label->setTag(kNoSound);
    }
    const CounterRoll roll{label, icon, flashLabel, flashIcon};
    // Done before the early returns, so that even an unchanged or reduced amount settles the
    // earlier roll.
    roll.settle();
    if (to == from) return;
    // Spending is shown at once: 120 to 100 just writes 100.
    if (to < from) {
        label->setString(std::to_string(to));
        return;
    }

    // The flash label lies exactly over the normal one, so both must show the same digits when the
    // roll begins.
    flashLabel->setString(label->getString());
    const std::string loop = loopSoundOf(currency);
    // The id goes into the tag so that the next call can stop the loop. It also has to be there
    // before the fade action below, which is given the tag's value when it is created.
    if (!loop.empty()) label->setTag(map_sounds::play(loop));
    // Energy has no loop; its sound comes from this callback instead.
    std::vector<engine::FiniteTimeAction*> actions = roll.steps(from, to, [currency] {
        if (currency == "energy") map_sounds::play("vl_sfx_refillEnergy_counter");
    });
    if (!loop.empty()) {
        actions.push_back(GVActionSoundFadeOut::create(label->getTag(), kSoundFade));
        // Clearing the tag tells later calls that there is no loop left to stop. The closing sound
        // takes its name from the loop, with "-end" added.
        actions.push_back(engine::CallFunc::create([label, loop] {
            label->setTag(kNoSound);
            map_sounds::play(loop + "-end");
        }));
    }
    label->runAction(engine::Sequence::create(actions));
}

// Targets are worked out from basePosition, not from where the counters are now, so repeated calls
// cannot make them drift. Shifted, stars stand 80 and plutonium 215 to the right of the base.
void UIMapCurrencies::shiftForMenu(bool shifted) {
    const Vec2 stars = shifted ? basePosition + Vec2(kMenuShift, 0) : basePosition;
    const Vec2 plutonium = stars + Vec2(kStarsToPlutonium, 0);
    // An unfinished move is dropped first, or two moves would pull the same container to different
    // places.
    starsContainer->stopAllActions();
    plutoniumContainer->stopAllActions();
    // The shift takes 0.1 s at even speed, the way back 0.3 s with easing.
    if (shifted) {
        starsContainer->runAction(engine::MoveTo::create(0.1f, stars));
        plutoniumContainer->runAction(engine::MoveTo::create(0.1f, plutonium));
    } else {
        starsContainer->runAction(engine::EaseOut::create(engine::MoveTo::create(0.3f, stars), 2));
        plutoniumContainer->runAction(engine::EaseOut::create(engine::MoveTo::create(0.3f, plutonium), 2));
    }
}

// The label's position belongs to its container, so the container converts it. Taking 50 off lands
// near the icon: in a container 130 wide the label is at 70 and the target at 20, with the icon at
// 17. The result holds only for the moment of the call, as the container may be moving.
Vec2 UIMapCurrencies::getPlutoniumTargetPosition() const {
    return plutoniumContainer->convertToWorldSpace(plutoniumLabel->getPosition() - Vec2(50, 0));
}

GVFocus* UIMapCurrencies::getOptionsButtonFocus() const { return optionsButton; }

void UIMapCurrencies::setOptionsButtonEnabled(bool enabled) {
    if (optionsButton != nullptr) optionsButton->setEnabled(enabled);
}

// A tutorial step that takes every tap comes first and only moves its text on; during any other
// tutorial step the gear does not react at all.
void UIMapCurrencies::onOptionsButtonTouch(engine::Ref*, TouchType type) {
    if (MapTutorialLink::takesEveryTap()) {
        MapTutorialLink::nextTooltipText();
        return;
    }
    if (MapTutorialLink::isActive() || optionsButton == nullptr) return;
    switch (type) {
        case TouchType::BEGAN: GVUtils::playPressDown(optionsButton); break;
        case TouchType::MOVED: GVUtils::scaleOnTouch(optionsButton, 1); break;
        case TouchType::ENDED:
            // Without a HUD or an options menu nothing is pushed, yet the counters still return to
            // their base and the gear still bounces.
            if (MapLayerUI* hud = runningHud()) {
                if (VLOptionsGeneral* options = VLOptionsGeneral::create(optionsButton, "map", nullptr)) {
                    hud->pushMenu(options, 0);
                }
            }
            shiftForMenu(false);
            GVUtils::playClickBounce(optionsButton, "vl_sfx_togglebutton");
            break;
        case TouchType::CANCELED: break;
    }
}

// Opens the alert for one booster. Name and texts come from `item`, price and picture from the
// booster's configuration, and nothing is bought until OK runs the purchase callback.
void UIMapCurrencies::addRefillBoosterGoToShopAlert(GVUIMapMenu* menu, const ValueMap& item) {
    const std::string name = engine::valueAt(item, "name").asString();
    const ValueMap settings = GameBoosters::getInstance()->getBoosterConfig(name);
    const int price = engine::valueAt(settings, "price").asInt();
    // The OK button carries the price as its text, and "amount" is the constant that the purchase
    // adds, so what the alert offers and what is bought stay in step.
    const ValueMap config{
        {"title", Value(ValueMap{{"text", Value(engine::valueAt(item, "title").asString())},
                                 {"font", Value("Summer Blaster Italic.otf")},
                                 {"font_size", Value(24)},
                                 {"two_color", Value(true)}})},
        {"text_key", Value(engine::valueAt(item, "desc").asString())},
        {"text_position_y", Value(90)},
        {"text_position_x", Value(-3)},
        {"text_font", Value("Freeroad Bold Italic.ttf")},
        {"text_font_size", Value(17)},
        {"text_color", colour(254, 221, 69)},
        {"force_confirm", Value(false)},
        {"container_sprite", Value("briefing_Buyboosters_01.png")},
        {"close_sprite", Value("")},
        {"close_sprite_hover", Value("")},
        {"ok_sprite", Value("briefing_play_button.png")},
        {"close_button_offset_x", Value(-24)},
        {"close_button_offset_y", Value(-19)},
        {"button_ok_color", colour(190, 255, 89)},
        {"button_ok_color_outline", colour(0, 0, 0)},
        {"button_ok_outline_size", Value(3)},
        {"button_ok_font_size", Value(27)},
        {"button_ok_text_key", Value(std::to_string(price))},
        {"button_ok_position_y", Value(12)},
        {"button_ok_font", Value("Freeroad Bold.ttf")},
        {"button_ok_icon", Value("shop_crate_popup_icons0006.png")},
        {"button_ok_icon_offset_x", Value(-2)},
        {"button_ok_icon_offset_y", Value(4)},
        {"booster_image", Value(engine::valueAt(settings, "actived_icon").asString())},
        {"booster_image_offset_y", Value(210)},
        {"enable_cover_touch", Value(true)},
        {"amount", Value(kRefillAmount)},
        {"split_text_and_icon", Value(true)},
        {"text_width", Value(210)},
        {"text_height", Value(40)},
    };
    // The asking panel may close while the alert is open: it is held
    // weakly and left alone once gone.
    std::weak_ptr<GVUIMapMenu* const> asker =
        menu != nullptr ? menu->getWeakHandle() : std::weak_ptr<GVUIMapMenu* const>();
    // The callback runs after this method has returned, so name and price are captured by value.
    // The balance is checked when OK is pressed, not when the alert opens: at a price of 30, a
    // balance of 25 leads to the missions alert and changes nothing, while exactly 30 buys and
    // leaves 0.
    auto purchase = [asker, name, price] {
        if (GameCurrencies::getInstance()->getPlutonium() < price) {
            if (MapScene* map = GVUtils::getMapScene()) map->showGoToMissionsAlert();
            return;
        }
        // Boosters and payment are both booked before the event and the save, so the counter and
        // the saved game see the finished purchase.
        GameBoosters::getInstance()->addBoosterQuantity(name, kRefillAmount);
        GameCurrencies::getInstance()->addPlutonium(-price);
        // Reaches updateCurrencies in this bar, which writes the lower balance at once.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kUpdateEvent);
        GameSave::getInstance()->save();
        // The purchase stands even when the asking panel is gone. Equipping is only for a
        // BriefingBoosters panel; another kind of menu is left as it is.
        if (const auto held = asker.lock()) {
            if (auto* panel = dynamic_cast<BriefingBoosters*>(*held)) panel->equipBoosterByName(name);
        }
        map_sounds::play("vl_sfx_ui_booster_buy");
    };
    // The cancel callback is empty, so declining calls nothing here.
    UIAlertPopup* alert = UIAlertPopup::create(config, purchase, {});
    if (alert == nullptr) return;
    // The alert needs a parent to be shown and to remove itself from later; with no HUD running,
    // the bar takes that part.
    if (MapLayerUI* hud = runningHud()) {
        hud->addChild(alert);
    } else {
        addChild(alert);
    }
}
