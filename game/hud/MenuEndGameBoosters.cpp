/*
 * Builds a panel of booster buttons over a dimming cover, keeps the list of boosters the player
 * has switched on, and either restarts the stage with them or closes without using them. Item
 * callbacks drive the choice: a tap explains a booster, while activation and deactivation add and
 * remove its name in `selectedBoosters`. Nothing reaches GameBoosters until Play is released, so
 * closing the panel only has to drop the list. Opening pushes a focus view and turns the extra
 * focus roots off, and both ways out, `startWithBoosters` and `hide`, must undo this. An
 * "update_currencies" event refreshes the stock shown while the panel is open.
 */
#include "game/hud/MenuEndGameBoosters.h"

#include <algorithm>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/core/GVStage.h"
#include "game/hud/EndStageArt.h"
#include "game/hud/GameMenuPauseConfirm.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Values of the `type` argument the button handlers receive; any other value is ignored by them.
constexpr int kTouchBegan = 0;
constexpr int kTouchMoved = 1;
constexpr int kTouchEnded = 2;

// A missing key gives an empty string, so callers can read optional fields without checking first.
std::string textAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

// Where each booster sits in the panel's two-by-two grid.
bool gridPosition(const std::string& name, Vec2& at) {
    // Points are in the panel's own unscaled space, with y growing upwards: "power" and "lives" at
    // 198 form the upper row, "xp" and "resources" at 104 the lower one.
    static const std::pair<const char*, Vec2> kGrid[] = {
        {"xp", Vec2(90, 104)},
        {"resources", Vec2(184, 104)},
        {"power", Vec2(90, 198)},
        {"lives", Vec2(184, 198)},
    };
    for (const auto& [key, point] : kGrid) {
        if (name == key) {
            at = point;
            return true;
        }
    }
    // For an unlisted name `at` is left untouched, so the caller must test the result before using
    // the point.
    return false;
}

}  // namespace

// The callback is captured by reference and moved on into the menu, so the initialiser has to run
// once, before this call returns.
MenuEndGameBoosters* MenuEndGameBoosters::create(Callback onHide) {
    return engine::initAndAutorelease(new MenuEndGameBoosters(), [&](MenuEndGameBoosters* menu) {
        return menu->initWithCallback(std::move(onHide));
    });
}

MenuEndGameBoosters::~MenuEndGameBoosters() {
    // The listener's lambda holds a raw `this`, so it must not outlive the menu. The pointer is
    // still null when initialisation stopped before registering it.
    if (currenciesListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            currenciesListener);
    }
}

// Returns false when the base or either button fails. The play button is tested before the
// listener exists, the close button after, which is why the destructor checks the listener
// pointer.
bool MenuEndGameBoosters::initWithCallback(Callback callback) {
    if (!GVUIMapMenu::init()) return false;
    EndStageArt::loadSheet();
    setName("MenuEndGameBoosters");
    onHide = std::move(callback);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The node sits at the window centre, so children placed at (0, 0), such as the panel, are
    // centred too.
    setPosition(Vec2(window.width / 2, window.height / 2));

    panel = EndStageArt::sprite("briefing_boosters_container_02.png");
    addChild(panel);
    const engine::Size size = panel->getContentSize();
    const float W = size.width;
    const float H = size.height;
    engine::Sprite* left = EndStageArt::sprite("boosters_left_frame.png");
    left->setPosition(Vec2(23, H / 2 - 10));
    panel->addChild(left, -1);
    engine::Sprite* right = EndStageArt::sprite("boosters_left_frame.png");
    right->setFlippedX(true);
    right->setPosition(Vec2(W - 23, H / 2 - 10));
    panel->addChild(right, -1);

    // Screens over 7 inches get a slightly smaller panel: 0.9 * 1.2 = 1.08 against 1.2 on the
    // others. Buttons and items are children of the panel and scale with it.
    sizeFactor = GVUtils::getScreenDiagonalInches() > 7.0f ? 0.9f : 1.0f;
    panel->setScale(sizeFactor * 1.2f);

    playButton = GVUtils::createButtonAt(
        "play_button.png", "play_button.png", "play_button.png",
        [this](engine::Ref* sender, int type) { onPlayTouch(sender, type); },
        "card_info_equip_button_hover.png", 0, false, W / 2, 19);
    if (playButton == nullptr) return false;
    playButton->setCascadeOpacityEnabled(true);
    panel->addChild(playButton, 1);
    const engine::Size playSize = playButton->getContentSize();
    if (engine::Label* caption = GVUtils::createLabel(
            GVUtils::getLocalizedString("UI_BRIEFING_BUTTON_PLAY"),
            GVUtils::getFontPath("Summer Blaster.otf"), 23, engine::Color3B(30, 3, 3),
            engine::Size(0, 0), playSize.width / 2, playSize.height / 2, 0.5f, 0.5f)) {
        caption->enableOutline(engine::Color4B(255, 243, 191, 255), 2);
        playButton->addChild(caption);
    }

    GameBoosters* boosters = GameBoosters::getInstance();
    for (const auto& [name, definitionValue] : boosters->getTypes()) {
        if (definitionValue.getType() != Value::Type::MAP) continue;
        const ValueMap& definition = definitionValue.asValueMap();
        const auto price = definition.find("price");
        // Boosters without a price, or with a price of 0, get no button here.
        if (price == definition.end() || price->second.asInt() == 0) continue;
        // The text keys are built from the name: "xp" gives "UI_TOOLTIP_BOOSTER_XP_TITLE" and
        // "UI_BOOSTER_XP_DESC".
        const std::string upper = GVUtils::toUpperCase(name);
        ValueMap data{
            {"qty", Value(boosters->getBoosterQuantity(name, ""))},
            {"time", Value(boosters->getRemainingTimeText(name, ""))},
            {"name", Value(name)},
            {"title", Value("UI_TOOLTIP_BOOSTER_" + upper + "_TITLE")},
            {"tooltip_desc", Value("UI_TOOLTIP_BOOSTER_" + upper + "_DESC")},
            {"desc", Value("UI_BOOSTER_" + upper + "_DESC")},
        };
        // This map travels with the item; the callbacks later read "name", "title" and
        // "tooltip_desc" back from it through `getData`.
        UIButtonConfirm* item = UIButtonConfirm::create(
            textAt(definition, "icon"), textAt(definition, "actived_icon"),
            "briefing_booster_05.png", data,
            [this](UIButtonConfirm* tapped) { onBoosterTap(tapped); },
            [this](UIButtonConfirm* on) { onBoosterActivated(on); });
        if (item == nullptr) continue;
        item->setShowActiveMark(false);
        item->setOnDeactivate([this](UIButtonConfirm* off) { onBoosterDeactivated(off); });
        item->setCascadeOpacityEnabled(true);
        panel->addChild(item);
        boosterItems.push_back(item);
        // A non-empty remaining time text is what marks a booster as running on a timer.
        const bool running = !data["time"].asString().empty();
        if (running) {
            engine::Sprite* badge = EndStageArt::sprite("daily_rewards_infinito.png");
            badge->setAnchorPoint(Vec2(0.5f, 0.5f));
            badge->setScale(0.74f);
            badge->setPosition(Vec2(3, -6));
            item->addChild(badge, 4);
        }
        Vec2 at;
        if (gridPosition(name, at)) item->setPosition(at);
        // A stock that ran out and no timer: nothing to take along. A
        // booster never had (-1) is not greyed.
        if (!running && data["qty"].asInt() == 0) {
            item->setGreyed(true);
            if (item->getQtyLabel() != nullptr) item->getQtyLabel()->setVisible(false);
        }
    }

    const ValueMap& tooltips = GameSettings::getInstance()->tooltipSettings;
    const auto style = tooltips.find("tooltip_briefing_booster");
    if (style != tooltips.end() && style->second.getType() == Value::Type::MAP) {
        // This is the menu's own copy, because `showBoosterTooltip` writes texts into it and the
        // shared settings must stay unchanged.
        tooltipStyle = style->second.asValueMap();
    } else {
        engine::log("MenuEndGameBoosters: no \"tooltip_briefing_booster\" style; no booster tooltip");
    }
    if (!tooltipStyle.empty()) {
        tooltip = GVUITooltip::create("skill_info_tooltip_0001", engine::Size(200, 200), tooltipStyle, 1,
                                      nullptr, true, Vec2(0, 0), 25, 10, Vec2(0.5f, 0), 1,
                                      Vec2(0, -100), 0);
    }
    if (tooltip != nullptr) {
        // On a stage the tooltip lives in the GUI layer, outside this node. Hiding or removing the
        // menu therefore does not hide it, and `hide` and `cleanup` have to do so explicitly.
        if (auto* scene = dynamic_cast<GVStage*>(engine::Director::getInstance()->getRunningScene())) {
            scene->addToGuiLayer(tooltip, 10);
        } else {
            addChild(tooltip, 10);
        }
        tooltip->setVisible(false);
        tooltip->setCascadeOpacityEnabled(true);
    }

    title = GVUtils::createLabelWithShadow(
        GVUtils::getLocalizedString("UI_BIREFING_BOOSTERS_TITLE"),
        GVUtils::getFontPath("Summer Blaster Italic.otf"), 22, engine::Color3B(49, 32, 18),
        engine::Color3B(116, 79, 68), engine::Color4B(255, 243, 191, 255), engine::Size(180, 40),
        1, W / 2, H - 39, 1);
    if (title != nullptr) {
        title->setCascadeOpacityEnabled(true);
        panel->addChild(title, 1);
    }

    // The handle is kept so that the destructor can remove the listener.
    currenciesListener = GVUtils::addNodeEventListener(
        this, "update_currencies", [this](engine::EventCustom*) { refreshStock(); });

    closeButton = GVUtils::createButtonAt(
        "asst_close_btn.png", "asst_close_btn.png", "asst_close_btn.png",
        [this](engine::Ref* sender, int type) { onCloseTouch(sender, type); },
        "asst_close_btn_hover.png", 0, false, W - 27, H - 27);
    if (closeButton == nullptr) return false;
    closeButton->setBackgroundFitsSize(false);
    panel->addChild(closeButton, 1);

    cover = QMCoverLayer::create(this);
    if (cover != nullptr) {
        cover->setAnchorPoint(Vec2(0, 0));
        // Subtracting the menu's own position cancels the shift to the window centre: in a window
        // 1000 wide, x is half the content width minus 500. The negative z order keeps the cover
        // behind the panel.
        cover->setPosition(Vec2(getContentSize().width / 2 - getPositionX(),
                                getContentSize().height / 2 - getPositionY()));
        cover->setOpacity(200);
        addChild(cover, -1);
    }

    GVFocusController* focus = GVFocusController::getInstance();
    // Done last, once nothing can fail any more, so a failed initialisation leaves the focus stack
    // and the extra roots as they were.
    focus->pushViewWithContext(focus->getCurrentContext(), this, playButton, true);
    focus->setExtraRootsEnabled(false);
    return true;
}

// Returns null for a name without a button, for instance a booster skipped for having no price.
UIButtonConfirm* MenuEndGameBoosters::getBoosterItem(const std::string& name) const {
    for (UIButtonConfirm* item : boosterItems) {
        if (textAt(item->getData(), "name") == name) return item;
    }
    return nullptr;
}

// The action runs on release; press and move only change how the button looks.
void MenuEndGameBoosters::onPlayTouch(engine::Ref* /*sender*/, int type) {
    if (type == kTouchBegan) GVUtils::playPressDown(playButton);
    if (type == kTouchMoved) GVUtils::scaleOnTouch(playButton, 1.0f);
    if (type == kTouchEnded) startWithBoosters();
}

void MenuEndGameBoosters::onCloseTouch(engine::Ref* /*sender*/, int type) {
    if (type == kTouchBegan) GVUtils::playPressDown(closeButton);
    if (type == kTouchMoved) GVUtils::scaleOnTouch(closeButton, 1.0f);
    if (type == kTouchEnded) hide();
}

void MenuEndGameBoosters::onBoosterTap(UIButtonConfirm* item) {
    // No stock to take along, even on a running timer: the tap only closes
    // what was open.
    if (item->getQty() == 0) {
        for (UIButtonConfirm* other : boosterItems) {
            if (other->getState() == UIButtonConfirm::Armed) other->disarm();
        }
        hideTooltips(false);
        return;
    }
    // Only armed items are reset, so at most the tapped one stays armed, while boosters already
    // active remain switched on and several can be taken together.
    for (UIButtonConfirm* other : boosterItems) {
        if (other != item && other->getState() == UIButtonConfirm::Armed) other->disarm();
    }
    // The tooltip is not a child of the panel, so the item's place is converted to world space
    // first. The box goes 40 above the item and the arrow points at the item itself.
    const Vec2 at = panel->convertToWorldSpace(item->getPosition());
    showBoosterTooltip(textAt(item->getData(), "title"), textAt(item->getData(), "tooltip_desc"),
                       at.x, at.y + 40, at.x, at.y, 0.5f, 0);
}

// The 2 point shift to the left is undone by `onBoosterDeactivated`: an item at x 90 moves to 88
// and back. The two must stay in step or the item drifts with each toggle.
void MenuEndGameBoosters::onBoosterActivated(UIButtonConfirm* item) {
    if (tooltip != nullptr) tooltip->hide(true, nullptr);
    if (secondTooltip != nullptr) secondTooltip->hide(false, nullptr);
    selectedBoosters.push_back(textAt(item->getData(), "name"));
    item->setPositionX(item->getPositionX() - 2);
}

void MenuEndGameBoosters::showBoosterTooltip(const std::string& titleKey,
                                             const std::string& descriptionKey, float x, float y,
                                             float targetX, float targetY, float anchorX,
                                             float anchorY) {
    if (tooltip == nullptr) return;
    ValueMap texts;
    // Each pass copies the style record, replaces only its "text" and stores it back, so the other
    // style fields survive from one booster to the next. A missing or non-map record starts out
    // empty.
    for (const auto& [key, text] : {std::pair<const char*, const std::string*>{"title_text", &titleKey},
                                    {"main_text", &descriptionKey}}) {
        const auto found = tooltipStyle.find(key);
        ValueMap record = found != tooltipStyle.end() && found->second.getType() == Value::Type::MAP
                              ? found->second.asValueMap()
                              : ValueMap();
        record["text"] = *text;
        tooltipStyle[key] = record;
        texts[key] = record;
    }
    tooltip->setPosition(Vec2(x, y));
    tooltip->setTexts(engine::Size(150, 0), texts, 5, 20);
    tooltip->setAnchorPoint(Vec2(anchorX, anchorY));
    if (tooltip->getBox() != nullptr) tooltip->getBox()->setAnchorPoint(Vec2(anchorX, anchorY));
    tooltip->placeAt(targetX, targetY, -11);
    tooltip->show(true);
}

void MenuEndGameBoosters::hideTooltips(bool animated) {
    if (tooltip != nullptr) tooltip->hide(animated, nullptr);
    if (secondTooltip != nullptr) secondTooltip->hide(false, nullptr);
}

// Covers removal by a path other than `hide`; no animation is used, since the menu is being torn
// down.
void MenuEndGameBoosters::cleanup() {
    GVUIMapMenu::cleanup();
    hideTooltips(false);
}

void MenuEndGameBoosters::onBoosterDeactivated(UIButtonConfirm* item) {
    item->setPositionX(item->getPositionX() + 2);
    const auto found =
        std::find(selectedBoosters.begin(), selectedBoosters.end(), textAt(item->getData(), "name"));
    // Erasing keeps the order of the remaining names, which is the order they are activated in.
    if (found != selectedBoosters.end()) selectedBoosters.erase(found);
}

void MenuEndGameBoosters::refreshStock() {
    GameBoosters* boosters = GameBoosters::getInstance();
    for (UIButtonConfirm* item : boosterItems) {
        // Active items are skipped: disarming is meant for the others, and a switched-on booster
        // keeps its entry in `selectedBoosters`.
        if (item->getState() == UIButtonConfirm::Active) continue;
        item->disarm();
        item->updateQty(boosters->getBoosterQuantity(textAt(item->getData(), "name"), ""), false);
    }
}

void MenuEndGameBoosters::startWithBoosters() {
    GVFocusController* focus = GVFocusController::getInstance();
    focus->popViewAndRefocus(true);
    focus->setExtraRootsEnabled(true);
    GameBoosters* boosters = GameBoosters::getInstance();
    // Earlier active boosters are cleared before the new ones are set; the reverse order would
    // wipe the choice just made. With nothing selected, the stage restarts with none activated
    // here.
    boosters->clearActiveBoosters(false);
    for (const std::string& name : selectedBoosters) boosters->setActiveBooster(name, 1, "");
    boosters->clearFreeBoosters();
    // The finished attempt is logged before the new one starts, and both before the restart.
    // `onHide` does not run on this path.
    BridgeAnalytics::getInstance()->logLevelEnd("Restart");
    BridgeAnalytics::getInstance()->logLevelStart();
    GVStage* running =
        dynamic_cast<GVStage*>(engine::Director::getInstance()->getRunningScene());
    GameMenuPauseConfirm::restartStage(running);
}

void MenuEndGameBoosters::onCoverTouch(engine::Touch* touch) {
    if (touch != nullptr && panel != nullptr) {
        // Conversion to node space takes the panel's scale into account, so the point can be
        // compared with the unscaled content size. Touches on the edge count as inside, and a null
        // touch closes the panel.
        const Vec2 at = panel->convertToNodeSpace(touch->getLocation());
        const engine::Size size = panel->getContentSize();
        if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) return;
    }
    hide();
}

void MenuEndGameBoosters::hide() {
    // A second request, for example from `onHide` itself, ends here, so the callback runs only
    // once.
    if (hidden) return;
    hidden = true;
    // Keeps the menu alive through the callback and the removal from its parent, either of which
    // may drop the last other reference; the matching release is the final statement.
    retain();
    GVFocusController* focus = GVFocusController::getInstance();
    const auto& views = focus->getViews();
    // The focus view is popped only while this menu is on top, so a view opened above it is not
    // removed by mistake.
    if (!views.empty() && views.back() == this) focus->popViewAndRefocus(true);
    focus->setExtraRootsEnabled(true);
    if (onHide) onHide();
    for (UIButtonConfirm* item : boosterItems) item->fadeOut();
    hideTooltips(true);
    setVisible(false);
    // With clean-up: a panel taken off without it keeps its items' fades
    // paused in the action manager, which then holds the items forever.
    removeFromParent();
    release();
}
