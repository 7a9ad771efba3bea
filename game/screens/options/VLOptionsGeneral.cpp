/*
 * Builds the options menu as one panel with a column of tabs, one tab and one layer per page, and
 * shows one layer at a time. The mode text ("main", "map" or "ingame") decides which buttons the
 * general page carries, who is told when the menu closes and whether this menu pushes its own
 * focus view. init settles the page list, builds tabs before pages and then shows page 0; later
 * page changes go through showPage, whether they start from touch, focus or keys. Settings go
 * straight to GameSave as the player changes them, and hide writes the configuration out while it
 * takes the menu down. The credits and language screens are followed through weak handles, so that
 * the back key closes the screen on top first.
 */
#include "game/screens/options/VLOptionsGeneral.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Layer.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/platform/Application.h"
#include "engine/text/Label.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameTutorial.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/screens/frontend/GVScene.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/UIMapDifficulty.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/options/UIMapOptionsCredits.h"
#include "game/screens/options/UIMapOptionsLanguage.h"
#include "game/screens/options/VLUIMenuBackground.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/AlertPresenter.h"
#include "game/screens/saves/SaveSlotWidgets.h"
#include "game/services/AlertController.h"
#include "game/services/ServiceAchievements.h"
#include "game/services/ServicesController.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVRadioButton.h"
#include "game/uikit/GVRetainedList.h"
#include "game/uikit/GVSlider.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Vec2;

namespace {

// Index in GameSave's language numbering; it moves captions and the quit question, whose Arabic
// text needs another height.
constexpr int kArabic = 14;
// The key constants are the engine's KeyCode values as plain integers, since onKeyPressed takes an
// int.
constexpr int kBackKey = 6;
constexpr int kPreviousPageKey = 22;
constexpr int kNextPageKey = 25;
constexpr const char* kTabSelected = "asst_settings_menu_button0008.png";

struct PageInfo {
    const char* name;
    const char* tab;
    const char* title;
};

// Looked up by name only, so the order of the rows has no effect on the order of the tabs;
// pageList decides that. Two pages may share a title key, as the two remote pages do.
constexpr PageInfo kPages[] = {
    {"options", "asst_settings_menu_button0001.png", "GENERAL_OPTIONS"},
    {"video_settings", "asst_settings_menu_button0003.png", "OPTIONS_PAGE_VIDEO"},
    {"gamepad_help", "asst_settings_menu_button0004.png", "OPTIONS_PAGE_HELP"},
    {"gamepad_options", "asst_settings_menu_button0009.png", "OPTIONS_PAGE_CONTROLS"},
    {"keyboard_shortcuts", "asst_settings_menu_button0006.png", "OPTIONS_PAGE_SHORTCUTS"},
    {"siri_remote_help", "asst_settings_menu_button0007.png", "OPTIONS_PAGE_SIRI_REMOTE"},
    {"siri_remote_options", "asst_settings_menu_button0005.png", "OPTIONS_PAGE_SIRI_REMOTE"},
};

// The result points into the constant table and stays valid for the whole run. An unknown name
// gives null, which tabImage and titleKey turn into an empty text.
const PageInfo* pageInfo(const std::string& name) {
    for (const PageInfo& page : kPages) {
        if (name == page.name) return &page;
    }
    return nullptr;
}

// Game Center's achievements service, when it is registered and the player
// is signed in; null otherwise.
ServiceAchievements* availableAchievements() {
    // The cast also yields null when no service is registered under the type, so one null test
    // covers both a missing service and one of another class. Callers ask again on each use,
    // because signing in or out changes the answer.
    auto* service = dynamic_cast<ServiceAchievements*>(
        ServicesController::getInstance()->getService(ServiceAchievements::kType));
    return service != nullptr && service->isAvailable() ? service : nullptr;
}

// The access point's corner of the screen, as the menus ask for it.
constexpr int kAccessPointLocation = 3;
constexpr int kRemotePlatform = 2;

// Read anew on each call, so labels built after a language change follow the new language.
bool isArabic() { return GameSave::getInstance()->getLanguage() == kArabic; }

// The number pageList expects. Classes 3 and 4 are tested first, so a device that also counts as a
// tablet still reports its own class; whatever matches none of the tests is 1.
int deviceClass() {
    if (GVPlatform::isDeviceClass3()) return 3;
    if (GVPlatform::isDeviceClass4()) return 4;
    return GVPlatform::isTablet() ? 2 : 1;
}

// Packs a colour the way the alert popup's configuration carries it: a nested map of three
// integers under "r", "g" and "b".
engine::Value colour(int r, int g, int b) {
    engine::ValueMap map;
    map["r"] = engine::Value(r);
    map["g"] = engine::Value(g);
    map["b"] = engine::Value(b);
    return engine::Value(map);
}

// Touches on the picture buttons: press, follow the finger, bounce and act.
void bindPress(GVButton* button, float baseScale, const std::string& sound, bool pressScale,
               std::function<void()> onClick) {
    // The button is captured as a bare pointer because the listener belongs to that very button.
    // baseScale has to be the button's resting scale, as each animation works from it.
    button->addTouchEventListener([button, baseScale, sound, pressScale, onClick](
                                      engine::Ref*, engine::ui::Widget::TouchEventType type) {
        switch (type) {
            case engine::ui::Widget::TouchEventType::BEGAN:
                if (pressScale) {
                    GVUtils::playPressScale(button, true, baseScale);
                } else {
                    GVUtils::playPressDown(button);
                }
                break;
            case engine::ui::Widget::TouchEventType::MOVED:
                GVUtils::scaleOnTouch(button, baseScale);
                break;
            case engine::ui::Widget::TouchEventType::ENDED:
                // The action comes after the animation and is the last thing done here: it may
                // close the menu or replace the scene, so nothing should touch the button once it
                // has run.
                GVUtils::playBounceAnimation(button, sound, baseScale);
                onClick();
                break;
            case engine::ui::Widget::TouchEventType::CANCELED:
                break;
        }
    });
    // A click that arrives through focus, from a pad, remote or keyboard, runs the same action
    // without the touch animations.
    button->setOnClick([onClick](GVFocus*) { onClick(); });
}

// One frame serves the normal, pressed and disabled states, so the picture does not flicker back
// to an old one on a press. Null is accepted because a page may not have the button, as with the
// cloud button during a stage.
void showFrames(GVButton* button, const std::string& image) {
    if (button == nullptr) return;
    button->loadTextures(image, image, image, engine::ui::Button::TextureSource::SPRITE_FRAME);
}

}  // namespace

// ---- Tables ----

std::vector<std::string> VLOptionsGeneral::pageList(int deviceClass, int platform,
                                                    bool controllerConnected,
                                                    bool onlyRemoteConnected,
                                                    [[maybe_unused]] const std::string& mode) {
    // "options" has to stay first: init opens page 0, and updateCloudSaveButton looks for its
    // button on the first layer. As an example, class 3 with a controller gives options,
    // gamepad_help, gamepad_options, keyboard_shortcuts.
    std::vector<std::string> pages = {"options"};
    const auto addGamepad = [&] {
        pages.push_back("gamepad_help");
        pages.push_back("gamepad_options");
    };
    if (deviceClass == 4) {
        // On this platform the remote pages are present in any case, and the gamepad pages join
        // them only when something besides the remote is connected. With the remote alone the list
        // is options, siri_remote_help, siri_remote_options.
        if (platform == 2) {
            if (controllerConnected && !onlyRemoteConnected) addGamepad();
            pages.push_back("siri_remote_help");
            pages.push_back("siri_remote_options");
        } else {
            addGamepad();
        }
    } else if (deviceClass == 3) {
        // The display page has nothing to set on a desktop (the window is
        // resized by hand), and an empty page could not even be closed: it
        // gets no tab.
        if (controllerConnected) addGamepad();
        pages.push_back("keyboard_shortcuts");
    } else if (controllerConnected) {
        addGamepad();
    }
    return pages;
}

// An unknown page gives an empty text rather than an error; createRadioButtons then makes no focus
// marker and addTabIcon adds no pictogram.
std::string VLOptionsGeneral::tabImage(const std::string& page) {
    const PageInfo* info = pageInfo(page);
    return info != nullptr ? info->tab : "";
}

// An empty key tells showPage to leave the panel's title as it is.
std::string VLOptionsGeneral::titleKey(const std::string& page) {
    const PageInfo* info = pageInfo(page);
    return info != nullptr ? info->title : "";
}

// Built once, on the first call, and returned by reference, so callers may keep references to its
// rows. The keys are the same mode names that the menu is opened with.
const std::map<std::string, std::vector<HelpCallout>>& VLOptionsGeneral::gamepadHelpTable() {
    static const auto table = [] {
        const auto rows = [](const std::string& prefix, std::vector<HelpCallout> extra) {
            // These four callouts appear in each mode with the same geometry and differ by the
            // prefix alone: "JOYSTICK_HELP_MAP_" yields "JOYSTICK_HELP_MAP_START" and so on. A new
            // mode therefore needs texts for START, BACK, A and B.
            std::vector<HelpCallout> list = {
                {prefix + "START", 1, 290, {{225, 144}, {225, 225}, {229, 245}}},
                {prefix + "BACK", 0, 290, {{191, 144}, {191, 225}, {186, 245}}},
                {prefix + "A", 1, 200, {{293, 128}, {378, 128}}},
                {prefix + "B", 1, 200, {{313, 146}, {359, 146}}},
            };
            list.insert(list.end(), extra.begin(), extra.end());
            return list;
        };
        // The shoulder buttons are pointed at in the same way on the map and in a stage, so their
        // geometry is written once without a text; the "main" table leaves them out.
        const HelpCallout rb = {"", 1, 250, {{286, 200}, {302, 216}}};
        const HelpCallout lb = {"", 0, 250, {{132, 200}, {116, 216}}};
        // The callout is taken by value, so filling in the key leaves the shared template
        // untouched for the next mode.
        const auto named = [](HelpCallout callout, const std::string& key) {
            callout.textKey = key;
            return callout;
        };
        std::map<std::string, std::vector<HelpCallout>> map;
        map["main"] = rows("JOYSTICK_HELP_SLOTS_",
                           {{"JOYSTICK_HELP_SLOTS_AXIS_LEFT", 0, 200, {{115, 148}, {70, 148}}}});
        map["map"] = rows("JOYSTICK_HELP_MAP_",
                          {{"JOYSTICK_HELP_MAP_AXIS_LEFT", 0, 200, {{115, 148}, {70, 148}}},
                           named(rb, "JOYSTICK_HELP_MAP_RB"), named(lb, "JOYSTICK_HELP_MAP_LB")});
        map["ingame"] = rows(
            "JOYSTICK_HELP_INGAME_",
            {{"JOYSTICK_HELP_INGAME_X", 1, 200, {{273, 146}, {283, 146}, {301, 164}, {343, 164}}},
             {"JOYSTICK_HELP_INGAME_Y", 1, 200, {{289, 175}, {296, 182}, {328, 182}}},
             named(rb, "JOYSTICK_HELP_INGAME_RB"),
             named(lb, "JOYSTICK_HELP_INGAME_LB"),
             {"JOYSTICK_HELP_INGAME_DPAD_LEFT", 0, 240, {{156, 100}, {136, 80}, {47, 80}}},
             {"JOYSTICK_HELP_INGAME_DPAD_UP", 0, 240, {{170, 114}, {58, 114}}},
             {"JOYSTICK_HELP_INGAME_DPAD_RIGHT", 1, 240, {{185, 100}, {185, 75}, {145, 35}, {145, 20}}},
             {"JOYSTICK_HELP_INGAME_DPAD_DOWN", 1, 240, {{170, 86}, {130, 46}, {130, -4}}},
             {"JOYSTICK_HELP_INGAME_AXIS_LEFT", 0, 200, {{115, 148}, {70, 148}}},
             {"JOYSTICK_HELP_INGAME_AXIS_LEFT_BUTTON", 0, 200, {{134, 148}, {100, 182}, {80, 182}}},
             {"JOYSTICK_HELP_INGAME_AXIS_RIGHT", 1, 200, {{266, 103}, {286, 83}, {363, 83}}}});
        return map;
    }();
    return table;
}

const std::map<std::string, std::vector<HelpCallout>>& VLOptionsGeneral::remoteHelpTable() {
    static const auto table = [] {
        // The play/pause rows add up: 0 gives the three common callouts, 1 adds PLAYPAUSE_1, and 2
        // adds both, five callouts in all.
        const auto rows = [](const std::string& prefix, int playPauseRows) {
            std::vector<HelpCallout> list = {
                {prefix + "TOUCHPAD_1", 0, 300, {{120, 270}, {78, 312}}},
                {prefix + "TOUCHPAD_2", 0, 300, {{145, 247}, {78, 247}}},
                {prefix + "MENU", 0, 300, {{110, 192}, {78, 192}}},
            };
            if (playPauseRows >= 1) list.push_back({prefix + "PLAYPAUSE_1", 0, 400, {{110, 157}, {78, 157}}});
            if (playPauseRows >= 2) list.push_back({prefix + "PLAYPAUSE_2", 0, 400, {{114, 146}, {79, 111}}});
            return list;
        };
        std::map<std::string, std::vector<HelpCallout>> map;
        map["main"] = rows("SIRI_REMOTE_HELP_SLOTS_", 0);
        map["map"] = rows("SIRI_REMOTE_HELP_MAP_", 1);
        map["ingame"] = rows("SIRI_REMOTE_HELP_INGAME_", 2);
        return map;
    }();
    return table;
}

const std::map<std::string, std::vector<ShortcutRow>>& VLOptionsGeneral::shortcutTable() {
    static const auto table = [] {
        // All four arrow keys go into a single row, since together they do one thing: what the
        // left stick does on a pad. Most rows borrow the joystick help's text keys, so rewording
        // one of those texts changes this page as well.
        const std::vector<std::string> arrows = {"ARROW_LEFT", "ARROW_UP", "ARROW_DOWN",
                                                 "ARROW_RIGHT"};
        std::map<std::string, std::vector<ShortcutRow>> map;
        map["main"] = {{arrows, "JOYSTICK_HELP_SLOTS_AXIS_LEFT"},
                       {{"RETURN"}, "JOYSTICK_HELP_SLOTS_A"},
                       {{"ESCAPE"}, "JOYSTICK_HELP_MAP_BACK"}};
        map["map"] = {{arrows, "JOYSTICK_HELP_MAP_AXIS_LEFT"},
                      {{"RETURN"}, "JOYSTICK_HELP_MAP_A"},
                      {{"ESCAPE"}, "JOYSTICK_HELP_MAP_B"}};
        map["ingame"] = {{arrows, "JOYSTICK_HELP_INGAME_AXIS_LEFT"},
                         {{"."}, "JOYSTICK_HELP_INGAME_AXIS_LEFT_BUTTON"},
                         {{"R"}, "JOYSTICK_HELP_INGAME_BACK"},
                         {{"E"}, "JOYSTICK_HELP_INGAME_Y"},
                         {{"W"}, "JOYSTICK_HELP_INGAME_X"},
                         {{"4"}, "JOYSTICK_HELP_INGAME_DPAD_DOWN"},
                         {{"3"}, "JOYSTICK_HELP_INGAME_DPAD_RIGHT"},
                         {{"2"}, "JOYSTICK_HELP_INGAME_DPAD_UP"},
                         {{"1"}, "JOYSTICK_HELP_INGAME_DPAD_LEFT"},
                         {{"TAB"}, "JOYSTICK_HELP_INGAME_TAB"},
                         {{"SPACE"}, "JOYSTICK_HELP_INGAME_SPACE"},
                         {{"RETURN"}, "JOYSTICK_HELP_INGAME_A"},
                         {{"ESCAPE"}, "JOYSTICK_HELP_INGAME_ESCAPE"}};
        return map;
    }();
    return table;
}

// Only the settings are assembled here; nothing is shown. showQuit changes a few entries
// afterwards when progress is unsaved, so the map is returned by value for the caller to edit.
engine::ValueMap VLOptionsGeneral::quitAlertConfig(int language) {
    engine::ValueMap config;
    config["text_color"] = colour(254, 221, 69);
    config["button_ok_color"] = colour(1, 1, 0);
    config["button_ok_color_outline"] = colour(255, 184, 130);
    config["button_ok_font_size"] = engine::Value(24);
    config["button_ok_font"] = engine::Value("Summer Blaster.otf");
    config["text_font"] = engine::Value("Freeroad Bold Italic.ttf");
    config["text_font_size"] = engine::Value(22);
    config["container_sprite"] = engine::Value("slot_alert_popup_without_slice.png");
    config["ok_sprite"] = engine::Value("slot_alert_button2.png");
    config["ok_sprite_hover"] = engine::Value("slot_alert_button2_hover.png");
    config["close_sprite"] = engine::Value("slot_alert_exit_button.png");
    config["close_sprite_hover"] = engine::Value("slot_alert_exit_button_hover.png");
    config["close_button_offset_x"] = engine::Value(-24);
    config["close_button_offset_y"] = engine::Value(-19);
    config["show_close"] = engine::Value(false);
    config["enable_cover_touch"] = engine::Value(true);
    config["text_width"] = engine::Value(440);
    // The Arabic text sits 30 units higher than the others, at 90 instead of 60. showQuit replaces
    // either value when it uses the larger box.
    config["text_position_y"] = engine::Value(language == kArabic ? 90 : 60);
    config["text_key"] = engine::Value("QUIT_CONFIRMATION");
    config["button_ok_text_key"] = engine::Value("UI_INGAME_PAUSE_CONFIRM_YES");
    config["button_no_text_key"] = engine::Value("UI_INGAME_PAUSE_CONFIRM_NO");
    config["button_no_sprite"] = engine::Value("slot_alert_button1.png");
    config["button_no_sprite_hover"] = engine::Value("slot_alert_button2_hover.png");
    config["button_no_color_outline"] = colour(253, 230, 95);
    config["force_confirm"] = engine::Value(false);
    return config;
}

std::string VLOptionsGeneral::restartChoice(const engine::ValueMap& challengeData,
                                            bool canOfferBoosters, int stageIndex) {
    // Zero stands for no challenge, which is also the outcome when the key is absent or holds a
    // type that is not handled below.
    int challenge = 0;
    const auto found = challengeData.find("challenge_id");
    if (found != challengeData.end()) {
        const engine::Value& value = found->second;
        if (value.getType() == engine::Value::Type::INTEGER ||
            value.getType() == engine::Value::Type::FLOAT ||
            value.getType() == engine::Value::Type::DOUBLE) {
            challenge = value.asInt();
        } else if (value.getType() == engine::Value::Type::STRING) {
            // A text that is not a number counts as no challenge.
            const std::string& text = value.asString();
            char* end = nullptr;
            const long parsed = std::strtol(text.c_str(), &end, 10);
            // strtol leaves end at the start of the text when it reads no digits, so "abc" keeps
            // 0. Digits followed by other characters still count: "7x" gives 7.
            if (end != text.c_str()) challenge = static_cast<int>(parsed);
        }
    }
    // Boosters are offered only when three things hold: no challenge, boosters available, and a
    // stage other than 1. Without a challenge and with boosters available, stage 3 gives
    // "boosters" and stage 1 gives "restart". A negative challenge number counts as a challenge
    // too.
    if (challenge != 0 || !canOfferBoosters || stageIndex == 1) return "restart";
    return "boosters";
}

// Looks at the direct children first and only then descends into each of them in turn, so a direct
// child wins over a deeper node of the same name. The root's own name is not compared, and a null
// root gives null.
engine::Node* VLOptionsGeneral::findChildByName(engine::Node* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (engine::Node* child = root->getChildByName(name)) return child;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findChildByName(child, name)) return found;
    }
    return nullptr;
}

// ---- Life ----

namespace {

// The stage's own sheets do not hold the options' art; the front-end scenes
// load it with their assets.
void loadArt() {
    // A missing sheet is logged and does not stop the menu: the button helpers report each button
    // they could not make, and the code that links buttons skips null ones.
    if (!loadSpriteSheet("asst_settings_9patch.png", "options.plist")) {
        engine::log("VLOptionsGeneral: the options sheet is missing");
    }
}

}  // namespace

// The opener is the node whose place the tabs take and which stays hidden while the menu is open;
// it may be null. The owner is held without being retained, so it must outlive the menu, which
// casts it to MainMenu on closing in "main".
VLOptionsGeneral* VLOptionsGeneral::create(engine::Node* opener, const std::string& mode,
                                           engine::Ref* owner) {
    return engine::initAndAutorelease(new VLOptionsGeneral(), [&](VLOptionsGeneral* menu) {
        return menu->init(opener, mode, owner);
    });
}

VLOptionsGeneral::~VLOptionsGeneral() {
    // The listener exists only when the map's general page was built. It points at the difficulty
    // button, so it must not stay registered after the menu and its pages are gone.
    if (difficultyListener_ != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            difficultyListener_);
    }
    // Balances the retain in init. The menu keeps the opener alive because hide still has to make
    // it visible again.
    if (opener_ != nullptr) opener_->release();
}

bool VLOptionsGeneral::init(engine::Node* opener, const std::string& mode, engine::Ref* owner) {
    // The base menu's own set-up is skipped: this menu never becomes the
    // scene's current menu, its own key listener handles the back key.
    if (!engine::Sprite::init()) return false;
    // The sheet has to be in before the first tab or button, since they are all created from
    // sprite frame names.
    loadArt();
    owner_ = owner;
    mode_ = mode;
    opener_ = opener;
    if (opener_ != nullptr) opener_->retain();
    GVFocusController* focus = GVFocusController::getInstance();
    // The list is taken once, from what is connected at this moment. Tabs, layers and page indexes
    // all follow its order, so it must not change while the menu is open.
    pageNames_ = pageList(deviceClass(), GVPlatform::getPlatformCode(),
                          focus->isGameControllerConnected(), focus->isOnlySiriRemoteConnected(),
                          mode_);

    const Size window = engine::Director::getInstance()->getWinSize();
    setPosition(Vec2(window.width / 2, window.height / 2));
    setScale(GVUtils::getWideScreenScale());
    setCascadeOpacityEnabled(true);

    coverLayer_ = QMCoverLayer::create(this);
    if (coverLayer_ == nullptr) return false;
    const Size cover = coverLayer_->getContentSize();
    // The menu's origin is the middle of the window, so the cover is moved back by half its size:
    // a cover of 1024 by 768 goes to (-512, -384). The negative order keeps it beneath the panel
    // and tabs.
    coverLayer_->setPosition(Vec2(-cover.width / 2, -cover.height / 2));
    addChild(coverLayer_, -2);
    fadeInCover(coverLayer_, 130);

    // Size and title are only starting values; showPage fits the panel to the page and sets its
    // title. The panel must exist before the pages, because they link their buttons to its close
    // button.
    menuBackground_ = VLUIMenuBackground::create(
        Size(100, 200), GVUtils::getLocalizedString("GENERAL_OPTIONS"), [this] { hide(); });
    if (menuBackground_ == nullptr) return false;
    addChild(menuBackground_);

    createRadioButtons();
    createPages();
    // Needs the tabs, the layers and the panel, so it follows all three. Building the pages has
    // also chosen firstFocusItem_, which animateIn hands to the focus controller.
    showPage(0);
    if (mode_ != "main") createAccessPointPlaceholder();

    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(static_cast<int>(code), event);
    };
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        // The press did the work; the screens below must not act on the
        // same stroke once more.
        if (static_cast<int>(code) == kBackKey && mode_ != "ingame") event->stopPropagation();
    };
    // With scene-graph priority, keys reach the nodes in front before those behind. This is what
    // lets stopPropagation keep a back key from the screens under the menu.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    animateIn();
    return true;
}

// Turns the tab's picture name into its pictogram's by swapping the prefix and keeping the rest:
// "asst_settings_menu_button0003.png" gives "asst_settings_menu_icon0003.png". A picture named
// otherwise, or one without a matching frame, leaves the tab without a pictogram.
void VLOptionsGeneral::addTabIcon(GVRadioButton* tab, const std::string& image) {
    // The chosen tab shows the chosen plate in place of its own picture;
    // the tab's pictogram, laid over either, says which page it is.
    const std::string prefix = "asst_settings_menu_button";
    if (image.rfind(prefix, 0) != 0) return;
    const std::string icon = "asst_settings_menu_icon" + image.substr(prefix.size());
    // The cache is asked first, so that a missing pictogram is an ordinary case and no sprite is
    // created from an unknown frame name.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(icon) == nullptr) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(icon);
    if (sprite == nullptr) return;
    const Size size = tab->getContentSize();
    sprite->setPosition(Vec2(size.width / 2, size.height / 2));
    tab->addChild(sprite, 1);
}

void VLOptionsGeneral::createRadioButtons() {
    const Vec2 origin = mode_ == "map" ? Vec2(1.5f, 2) : Vec2(0, 0);
    const float menuScale = getScale();
    for (size_t i = 0; i < pageNames_.size(); ++i) {
        const std::string image = tabImage(pageNames_[i]);
        GVRadioButton* button = GVRadioButton::create(
            image, kTabSelected, image, "", -1,
            static_cast<int>(engine::ui::Button::TextureSource::SPRITE_FRAME), "");
        if (button == nullptr) {
            engine::log("VLOptionsGeneral: no tab for the page \"%s\"", pageNames_[i].c_str());
            continue;
        }
        const int index = static_cast<int>(i);
        // Cancels the menu's own scale so that tabs keep their natural size on screen: in a menu
        // scaled by 0.8 a tab gets 1.25, and the product is 1.
        button->setScale(1 / menuScale);
        button->setTag(100 + index);
        button->setName(GVUtils::formatString("VLOptionsGeneral radio button %i", index));
        button->addTouchEventListener([this, button, index](engine::Ref*,
                                                            engine::ui::Widget::TouchEventType type) {
            switch (type) {
                case engine::ui::Widget::TouchEventType::BEGAN:
                    GVUtils::playPressScale(button, true, button->getScale());
                    break;
                case engine::ui::Widget::TouchEventType::MOVED:
                    GVUtils::scaleOnTouch(button, button->getScale());
                    break;
                case engine::ui::Widget::TouchEventType::ENDED:
                    // The bare getScale() is the menu's, not the button's. The bounce thus ends at
                    // the resting scale given above, and not at whatever scale the press animation
                    // had reached.
                    GVUtils::playBounceAnimation(button, "vl_sfx_confirmaction", 1 / getScale());
                    // The page is opened here explicitly, because the focus change that follows
                    // turns the page only in two of the input modes.
                    showPage(index);
                    GVFocus::changeFocus(nullptr, button);
                    break;
                case engine::ui::Widget::TouchEventType::CANCELED:
                    break;
            }
        });
        // Moving the focus onto a tab opens its page at once in input modes 1 and 3. In other
        // modes the page waits for a touch or a click, so a focus change alone does not turn it.
        button->setOnFocusChanged([this, index](GVFocus*, bool focused) {
            const int input = GVFocusController::getInstance()->getInputMode();
            if (focused && (input == 1 || input == 3)) showPage(index);
        });
        button->setOnClick([this, index](GVFocus*) { showPage(index); });
        addTabIcon(button, image);
        if (!image.empty()) {
            if (engine::Sprite* marker =
                    GVFocus::createFocusMarker(image, nullptr, Size::ZERO, 0, 1.13f)) {
                const Size size = button->getContentSize();
                marker->setPosition(Vec2(size.width / 2, size.height / 2));
                // Hidden until the tab gains focus or the mouse is over it; the marker is handed
                // to both mechanisms below.
                marker->setVisible(false);
                button->setFocusSprite(marker);
                button->registerMouseListener(marker);
            }
        }
        // Tabs are registered as focus roots of their own, apart from the view that animateIn
        // pushes. Each registration is undone in hide, before the tab leaves the tree.
        GVFocusController::getInstance()->addExtraRoot(button);
        pageButtons_.push_back(button);

        // The column starts where the opener stands and runs downwards, 8 units between tabs. On
        // the map, with tabs of 60 by 60, tab 2 has its centre at x = 1.5 + 30 = 31.5 and y = 2 +
        // 30 - 2 * 68 = -104 in the opener's space, which is then converted through screen space
        // into the menu's. Without an opener the point is taken as a screen position.
        const Size size = button->getContentSize();
        const Vec2 local(origin.x + size.width / 2,
                         origin.y + size.height / 2 - index * (size.height + 8));
        const Vec2 world = opener_ != nullptr ? opener_->convertToWorldSpace(local) : local;
        button->setPosition(convertToNodeSpace(world));
        button->setHitAreaPadding(10, 10);
        addChild(button);
    }
}

void VLOptionsGeneral::createAccessPointPlaceholder() {
    accessPointEnabled_ = true;
    // The access point floats in the screen's bottom trailing corner; its
    // stand-in sits there in the menu's own space.
    const Vec2 corner = convertToNodeSpace(
        GVUtils::getAnchoredPosition(GVUtils::kAnchorRight | GVUtils::kAnchorBottom, 30, 30));
    accessPointPlaceholder_ = GVUtils::createInvisibleButton(corner.x, corner.y);
    if (accessPointPlaceholder_ == nullptr) return;
    accessPointPlaceholder_->setOpacity(100);
    accessPointPlaceholder_->setVisible(false);
    accessPointPlaceholder_->setName("Game Center Access Point placeholder");
    accessPointPlaceholder_->setOnFocusChanged([this](GVFocus*, bool focused) {
        accessPointPlaceholder_->setOpacity(focused ? 255 : 50);
        ServiceAchievements* service = availableAchievements();
        // The focus is passed on only on the remote platform, whereas a click below triggers the
        // access point wherever it is supported. Both check the flag, so a menu that has given the
        // access point up no longer drives it.
        if (accessPointEnabled_ && service != nullptr && service->supportsAccessPoint() &&
            !service->isPresentingGameCenter() && GVPlatform::getPlatformCode() == kRemotePlatform) {
            service->setAccessPointFocus(focused);
        }
    });
    accessPointPlaceholder_->setOnClick([this](GVFocus*) {
        ServiceAchievements* service = availableAchievements();
        if (accessPointEnabled_ && service != nullptr && service->supportsAccessPoint() &&
            !service->isPresentingGameCenter()) {
            service->triggerAccessPoint();
        }
    });
    addChild(accessPointPlaceholder_);
    // The tabs were linked before the placeholder existed.
    updateRadioButtons(currentPage_);
}

// Both animateIn and setVisible come here, so an access point that is already showing is left
// alone.
void VLOptionsGeneral::showAccessPoint() {
    ServiceAchievements* service = availableAchievements();
    if (service != nullptr && !service->isAccessPointVisible()) {
        service->showAccessPoint(kAccessPointLocation);
    }
}

void VLOptionsGeneral::hideAccessPoint() {
    if (ServiceAchievements* service = availableAchievements()) service->hideAccessPoint();
}

void VLOptionsGeneral::releaseAccessPoint() {
    accessPointEnabled_ = false;
    if (accessPointPlaceholder_ == nullptr) return;
    accessPointPlaceholder_->setVisible(false);
    hideAccessPoint();
}

// Can be run again to rebuild the pages: the old layers and the slider list go first, so nothing
// is stacked twice. Each name gets exactly one layer, which keeps pageLayers_[i] in step with
// pageNames_[i], as showPage requires.
void VLOptionsGeneral::createPages() {
    for (engine::Layer* layer : pageLayers_) layer->removeFromParentAndCleanup(true);
    pageLayers_.clear();
    settingSliders_.clear();
    for (size_t i = 0; i < pageNames_.size(); ++i) {
        engine::Layer* layer = engine::Layer::create();
        // Lets the menu's fade in and fade out reach the widgets on the page.
        layer->setCascadeOpacityEnabled(true);
        createPage(pageNames_[i], layer, static_cast<int>(i));
        pageLayers_.push_back(layer);
        addChild(layer);
    }
}

void VLOptionsGeneral::createPage(const std::string& pageName, engine::Layer* layer, int index) {
    // Holds the page's index only while that page is being built and is -1 at other times. A name
    // without a branch leaves an empty layer, so the later indexes still match.
    buildingPage_ = index;
    if (pageName == "options") {
        createGeneralPage(layer);
    } else if (pageName == "gamepad_options") {
        createSettingsPage(layer, index, false);
    } else if (pageName == "siri_remote_options") {
        createSettingsPage(layer, index, true);
    } else if (pageName == "gamepad_help") {
        createHelpPage(layer, false);
    } else if (pageName == "siri_remote_help") {
        createHelpPage(layer, true);
    } else if (pageName == "keyboard_shortcuts") {
        createShortcutsPage(layer);
    }
    buildingPage_ = -1;
}

void VLOptionsGeneral::showPage(int index) {
    if (pageLayers_.empty()) return;
    // Out-of-range requests go to the nearest page: with three pages, 7 becomes 2 and -1 becomes
    // 0. The empty check above is needed because clamp requires its upper bound not to lie below
    // the lower one, and here it would be -1.
    index = std::clamp(index, 0, static_cast<int>(pageLayers_.size()) - 1);
    currentPage_ = index;
    for (engine::Layer* layer : pageLayers_) layer->setVisible(false);
    engine::Layer* page = pageLayers_[index];
    page->setVisible(true);
    updateRadioButtons(index);
    const std::string& name = pageNames_[index];
    const std::string key = titleKey(name);
    if (!key.empty()) menuBackground_->setTitle(GVUtils::getLocalizedString(key), true);
    // The panel takes the page's size before its width is read below. A panel 600 wide puts the
    // close button's marker at 65 - 300 = -235.
    menuBackground_->fitToSize(page->getContentSize());
    if (GVButton* close = menuBackground_->getCloseButton()) {
        close->setMarkerOffset(65 - menuBackground_->getContentSize().width / 2, 0);
        // The neighbours depend on the page, so the previous links are dropped before the close
        // button is joined to the tab now selected.
        close->clearNeighbours();
        if (index < static_cast<int>(pageButtons_.size())) {
            close->setNeighbour(GVFocus::kRight, pageButtons_[index]);
        }
    }
    const bool small = GVPlatform::isPhone() || GVPlatform::isTablet();
    // The bar is hidden in one case only: the general page during a stage on a phone or tablet. It
    // has to be set on every page change, as the next page may need it back.
    menuBackground_->setBarVisible(!(small && name == "options" && mode_ == "ingame"));
}

void VLOptionsGeneral::updateRadioButtons(int selected) {
    // The loop runs over a list of its own and not over pageButtons_, which hide empties; a
    // callback that closes the menu cannot pull the list from under it.
    const GVRetainedList<GVRadioButton> tabs(pageButtons_.items());
    for (size_t i = 0; i < tabs.size(); ++i) {
        tabs[i]->setSelected(static_cast<int>(i) == selected);
    }
    if (accessPointPlaceholder_ != nullptr && !tabs.empty()) {
        tabs.back()->setNeighbour(GVFocus::kDown, accessPointPlaceholder_);
        accessPointPlaceholder_->setNeighbour(GVFocus::kUp, tabs.back());
    }
}

void VLOptionsGeneral::animateIn() {
    menuBackground_->animateIn();
    // The fade starts from zero, so the opacity is set before the action runs; otherwise the
    // finished menu could flash up for a frame. The opener is hidden because the first tab stands
    // in its place.
    setOpacity(0);
    runAction(engine::EaseOut::create(engine::FadeIn::create(0.15f), 2));
    if (opener_ != nullptr) opener_->setVisible(false);
    if (mode_ != "main") {
        accessPointEnabled_ = true;
        if (accessPointPlaceholder_ != nullptr) accessPointPlaceholder_->setVisible(true);
        showAccessPoint();
    }
    GVFocusController* focus = GVFocusController::getInstance();
    // In "ingame" the stage pauses itself and pushes this menu under its
    // "pause" context when it opens it.
    if (mode_ != "ingame") {
        // Remembered in focusPushed_, so that hide pops the view only if this menu pushed it.
        // firstFocusItem_ was chosen while the pages were built and depends on the mode and
        // device.
        focus->pushView(this, firstFocusItem_, true);
        focusPushed_ = true;
    }
}

void VLOptionsGeneral::setVisible(bool visible) {
    GVUIMapMenu::setVisible(visible);
    // Back in view after a menu over it: the access point is this menu's again.
    if (!visible || mode_ == "main" || accessPointPlaceholder_ == nullptr) return;
    // Undoes what onDifficulty did before opening its room: it had released the access point and
    // switched the extra focus roots, the tabs, off.
    accessPointEnabled_ = true;
    accessPointPlaceholder_->setVisible(true);
    showAccessPoint();
    GVFocusController::getInstance()->setExtraRootsEnabled(true);
}

void VLOptionsGeneral::onExit() {
    // Covers the ways out that bypass hide, such as onQuitToMainMenu replacing the whole scene.
    // Without it the access point would stay on screen over the next scene.
    releaseAccessPoint();
    GVUIMapMenu::onExit();
}

void VLOptionsGeneral::hide() {
    // The close button, a touch on the cover and the back key can all arrive while the panel is
    // still moving out; only the first may pass, or the callbacks and the focus pop would run
    // twice.
    if (closing_) return;
    closing_ = true;
    if (mode_ != "main") releaseAccessPoint();
    if (mode_ == "main") {
        if (auto* menu = dynamic_cast<MainMenu*>(owner_)) {
            // The main menu forgets this menu only if it is still the one it holds, so a newer
            // options menu is not cleared by an old one closing.
            if (menu->getOptionsMenu() == this) menu->setOptionsMenu(nullptr);
        }
    } else if (mode_ == "map") {
        GameSave::getInstance()->save();
        // The event carries its data as an untyped pointer, so the cast fixes the type the pointer
        // has: a listener must read it back as GVUIMapMenu*, since another base could have a
        // different address.
        getEventDispatcher()->dispatchCustomEvent("vl_menu_closed",
                                                  static_cast<GVUIMapMenu*>(this));
    } else if (stageActions_.resume) {
        stageActions_.resume();
    }
    if (opener_ != nullptr) opener_->setVisible(true);
    GVFocusController* focus = GVFocusController::getInstance();
    // The tabs go at once, while the panel still animates. Each is unregistered before it is
    // removed, because removal may destroy it, and the list is cleared only after the loop.
    for (GVRadioButton* tab : pageButtons_) {
        focus->removeExtraRoot(tab);
        tab->removeFromParentAndCleanup(true);
    }
    pageButtons_.clear();
    // The menu leaves its parent through this callback and not at the end of hide; the steps below
    // still use its members.
    menuBackground_->animateOut([this] { removeSelf(); }, true);
    runAction(engine::FadeOut::create(0.15f));
    focus->saveNavigationSettings();
    // The configuration is written in every mode, and this is where volumes, mutes and similar
    // choices changed in the menu reach storage. The progress save above belongs to the map alone.
    GameSave::getInstance()->saveConfig();
    if (focusPushed_) {
        focusPushed_ = false;
        focus->popView(true);
    }
    // The player may have changed how they play: the lesson's prompt and
    // focus again, after the view under the options took the focus back.
    GameTutorial* lessons = GameTutorial::getInstance();
    if (mode_ == "ingame" && lessons->isActive()) lessons->refreshInputPrompt();
}

void VLOptionsGeneral::removeSelf() { removeFromParentAndCleanup(true); }

void VLOptionsGeneral::onCoverTouch(engine::Touch* touch) {
    if (touch == nullptr || closing_) return;
    // The touch is brought into the panel's own space, where the panel spans from zero to its
    // content size, so its position and scale need no further sums. The edge counts as inside: on
    // a panel 500 wide, x = 500 keeps the menu open and x = 501 closes it.
    const Vec2 point = menuBackground_->convertToNodeSpace(touch->getLocation());
    const Size size = menuBackground_->getContentSize();
    if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) return;
    hide();
}

void VLOptionsGeneral::onKeyPressed(int code, engine::Event* event) {
    if (closing_) return;
    if (code == kBackKey && mode_ != "ingame") {
        // The back key closes one layer per press: the credits if they are open, else the language
        // screen, else the menu itself. A screen that is gone reads as null through its weak
        // handle.
        if (UIMapOptionsCredits* credits = getCreditsMenu()) {
            credits->onCloseTouched(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        } else if (UIMapOptionsLanguage* language = getLanguageMenu()) {
            language->onClose();
        } else {
            hide();
        }
        // Stops the screens below from reacting to the same press. In "ingame" the key is not
        // handled here at all and travels on.
        if (event != nullptr) event->stopPropagation();
        return;
    }
    if (code != kNextPageKey && code != kPreviousPageKey) return;
    const int last = static_cast<int>(pageLayers_.size()) - 1;
    // Paging stops at the ends and does not wrap: on the last of three pages "next" stays at 2.
    // The inner max keeps the bounds in order when there are no pages.
    const int next = std::clamp(currentPage_ + (code == kNextPageKey ? 1 : -1), 0, std::max(last, 0));
    if (next < static_cast<int>(pageButtons_.size())) {
        // In the input modes where focus opens a page, this call has already shown it, and the
        // comparison below then avoids showing it a second time.
        GVFocus::changeFocus(nullptr, pageButtons_[next]);
    }
    // Touch input does not turn the page through the focus change.
    if (currentPage_ != next) showPage(next);
}

// ---- The general page ----

void VLOptionsGeneral::createGeneralPage(engine::Layer* layer) {
    // During a stage the general page is a different, shorter one without language, privacy, cloud
    // and credits buttons.
    if (mode_ == "ingame") {
        createInGamePage(layer);
        return;
    }
    float rowHeight = 56;
    if (mode_ == "map") {
        const std::string difficulty = GameDifficulty::getInstance()->getDifficultyName();
        // The difficulty's name is part of the text key, so each name needs its own text: a name
        // "EASY" would look for "UI_DIFFICULTY_ROOM_EASY".
        difficultyButton_ = addCommonButton(layer, Vec2(-140, 0), Vec2(0.5f, 0.5f),
                                            "UI_DIFFICULTY_ROOM_" + difficulty, "",
                                            [this] { onDifficulty(); });
        GVButton* difficultyButton = difficultyButton_;
        // Keeps the button's title right while the difficulty room is open above this menu. The
        // callback holds the button itself, not the menu, and the destructor removes the listener.
        difficultyListener_ = engine::EventListenerCustom::create(
            "on_difficulty_change", [difficultyButton](engine::EventCustom*) {
                difficultyButton->setTitleText(GVUtils::getLocalizedString(
                    "UI_DIFFICULTY_ROOM_" + GameDifficulty::getInstance()->getDifficultyName()));
            });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(difficultyListener_, this);
        GVButton* quit = addCommonButton(layer, Vec2(140, 0), Vec2(0.5f, 0.5f), "BUTTON_QUIT", "",
                                         [this] { onQuitToMainMenu(); });
        if (difficultyButton_ != nullptr && quit != nullptr) {
            difficultyButton_->setNeighbour(GVFocus::kRight, quit);
            quit->setNeighbour(GVFocus::kLeft, difficultyButton_);
        }
        if (quit != nullptr) {
            const Size size = quit->getContentSize();
            // Placed from the button's unscaled size: a quit button of 264 by 78 puts the label at
            // x = 269, y = -49, beside and below it.
            addVersionLabel(layer, size.width + 5, -size.height / 2 - 10);
        }
        // Raises the icon row by 80, from 56 to 136, to make room for the large buttons at height
        // 0. Everything above is positioned from this value.
        rowHeight = 136;
    } else if (mode_ == "main" && GVPlatform::isDeviceClass3()) {
        // Of the devices in "main", only class 3 gets a quit button.
        addCommonButton(layer, Vec2(0, 0), Vec2(0.5f, 0.5f), "BUTTON_QUIT", "",
                        [this] { showQuit(); });
        rowHeight = 136;
    }
    createCommonPart(layer, rowHeight);
}

void VLOptionsGeneral::createInGamePage(engine::Layer* layer) {
    const bool small = GVPlatform::isPhone() || GVPlatform::isTablet();
    const float rowY = small ? 40 : 26;
    GVButton* leave = addImageButton(layer, Vec2(-110, rowY), "settings_main_buttons_0001.png",
                                     "settings_main_buttons_0004.png", [this] { onExitStage(); },
                                     "", "", Size::ZERO);
    GVButton* restart = addImageButton(layer, Vec2(110, rowY), "settings_main_buttons_0002.png",
                                       "settings_main_buttons_0004.png",
                                       [this] { onRestartStage(); }, "", "", Size::ZERO);
    if (leave != nullptr && restart != nullptr) {
        leave->setNeighbour(GVFocus::kRight, restart);
        restart->setNeighbour(GVFocus::kLeft, leave);
    }
    if (restart != nullptr) {
        // Closes the chain for pad and keyboard: leave, restart, the close button, and from there
        // the current tab, which showPage links.
        restart->setNeighbour(GVFocus::kRight, menuBackground_->getCloseButton());
        firstFocusItem_ = restart;
    }
    GameSave* save = GameSave::getInstance();
    // Phones and tablets get two mute buttons where other devices get volume sliders. The pictures
    // must be the same pairs that toggleSound sets, or the first tap would change the style of the
    // button.
    if (small) {
        musicButton_ = addImageButton(
            layer, Vec2(-60, -73),
            save->isMusicMuted() ? "settings_sound_buttons_0003.png" : "settings_sound_buttons_0004.png",
            "settings_sound_buttons_0005.png", [this] { onToggleMusic(); }, "", "", Size::ZERO);
        sfxButton_ = addImageButton(
            layer, Vec2(60, -73),
            save->isFxMuted() ? "settings_sound_buttons_0001.png" : "settings_sound_buttons_0002.png",
            "settings_sound_buttons_0005.png", [this] { onToggleSfx(); }, "", "", Size::ZERO);
        layer->setContentSize(Size(350, 80));
        layer->setPosition(Vec2(0, -40));
        return;
    }
    // The slider callbacks write to GameSave directly and capture nothing, so they do not depend
    // on the menu. The value reaches storage when hide saves the configuration.
    addVolumeSlider(layer, Vec2(0, 132), "asst_settings_button_slider_options_ingame0003.png",
                    "asst_settings_button_slider_options_ingame0004.png", save->getFxVolume(),
                    [](float v) { GameSave::getInstance()->setFxVolume(v); });
    addVolumeSlider(layer, Vec2(0, 220), "asst_settings_button_slider_options_ingame0001.png",
                    "asst_settings_button_slider_options_ingame0002.png", save->getMusicVolume(),
                    [](float v) { GameSave::getInstance()->setMusicVolume(v); });
    layer->setContentSize(Size(500, 252));
    // A page is built upwards from 0 while the panel is centred on the menu's origin, so the layer
    // moves down by half its height: 252 gives -126, and 80 in the small layout gives -40.
    layer->setPosition(Vec2(0, -126));
}

void VLOptionsGeneral::createCommonPart(engine::Layer* layer, float rowHeight) {
    const bool small = GVPlatform::isPhone() || GVPlatform::isTablet();
    const std::string hover = "asst_settings_buttons_hover.png";
    // Describes a button before it is made, because the spacing depends on how many there are.
    // slot is the address of the member that receives the finished button.
    struct RowButton {
        GVButton** slot;
        std::string image;
        std::string nodeName;
        std::string caption;
        Size captionSize;
        std::function<void()> onClick;
    };
    std::vector<RowButton> row;
    if (!small) {
        row.push_back({&languageButton_, "settings_buttons_0003.png", "", "BUTTON_SETTINGS_LANGUAGE",
                       Size::ZERO, [this] { onLanguage(); }});
    }
    row.push_back({&privacyButton_, "settings_buttons_0011.png", "", "BUTTON_SETTINGS_PRIVACY",
                   Size(110, 0), [] {
                       // A desktop without a browser cannot show the page:
                       // the player is told where it is.
                       const std::string unopened = GVUtils::openPrivacyPolicy();
                       if (!unopened.empty()) {
                           AlertController::getInstance()->setNoticeAlert("PRIVACY_NOT_OPENED_MESSAGE", unopened);
                       }
                   }});
    // The node name is what updateCloudSaveButton searches for, and the two pictures are the pair
    // it switches between; all three have to change together.
    row.push_back({&cloudButton_,
                   GameSave::getInstance()->isCloudSaveEnabled() ? "settings_buttons_0005.png"
                                                                 : "settings_buttons_0014.png",
                   "cloudsave", "BUTTON_SETTINGS_CLOUD", Size(100, 0),
                   [this] { onToggleCloudSave(); }});
    row.push_back({&creditsButton_, "settings_buttons_0006.png", "", "BUTTON_SETTINGS_CREDITS",
                   Size(112, 0), [this] { onCredits(); }});
    const int count = static_cast<int>(row.size());
    // Spreads the row symmetrically about the middle. Four buttons give a step of 360 / 3 = 120
    // and positions -180, -60, 60, 180; three give 270 / 2 = 135 and -135, 0, 135. The row always
    // holds at least three, so the divisor is not zero.
    const int step = (90 * count) / (count - 1);
    for (int k = 0; k < count; ++k) {
        const RowButton& button = row[k];
        *button.slot = addImageButton(layer, Vec2(-45.0f * count + k * step, rowHeight),
                                      button.image, hover, button.onClick, button.nodeName,
                                      button.caption, button.captionSize);
    }
    float y = rowHeight + 90;
    GVSlider* fxSlider = nullptr;
    GameSave* save = GameSave::getInstance();
    if (small) {
        musicButton_ = addImageButton(
            layer, Vec2(-135, y),
            save->isMusicMuted() ? "settings_buttons_0012.png" : "settings_buttons_0001.png", hover,
            [this] { onToggleMusic(); }, "", "BUTTON_SETTINGS_MUSIC", Size::ZERO);
        sfxButton_ = addImageButton(
            layer, Vec2(0, y),
            save->isFxMuted() ? "settings_buttons_0013.png" : "settings_buttons_0002.png", hover,
            [this] { onToggleSfx(); }, "", "BUTTON_SETTINGS_SFX", Size::ZERO);
        // On small devices the row above left the language button out and it is made here instead,
        // so the member is filled once in either layout.
        languageButton_ = addImageButton(layer, Vec2(135, y), "settings_buttons_0003.png", hover,
                                         [this] { onLanguage(); }, "", "BUTTON_SETTINGS_LANGUAGE",
                                         Size::ZERO);
        y += 40;
        firstFocusItem_ = musicButton_;
    } else {
        fxSlider = addVolumeSlider(layer, Vec2(0, y),
                                   "asst_settings_button_slider_options_ingame0003.png",
                                   "asst_settings_button_slider_options_ingame0004.png",
                                   save->getFxVolume(),
                                   [](float v) { GameSave::getInstance()->setFxVolume(v); });
        GVSlider* musicSlider = addVolumeSlider(
            layer, Vec2(0, y + 88), "asst_settings_button_slider_options_ingame0001.png",
            "asst_settings_button_slider_options_ingame0002.png", save->getMusicVolume(),
            [](float v) { GameSave::getInstance()->setMusicVolume(v); });
        y += 120;
        // A failed slider leaves the first focus item unset here rather than pointing at nothing
        // useful.
        if (musicSlider != nullptr) firstFocusItem_ = musicSlider;
    }
    // Skips a missing button or target, so one failed picture costs a link and not the page.
    const auto link = [](GVButton* from, int direction, GVFocus* to) {
        if (from != nullptr && to != nullptr) from->setNeighbour(direction, to);
    };
    link(languageButton_, GVFocus::kRight, privacyButton_);
    link(privacyButton_, GVFocus::kLeft, languageButton_);
    link(privacyButton_, GVFocus::kRight, cloudButton_);
    link(cloudButton_, GVFocus::kLeft, privacyButton_);
    link(cloudButton_, GVFocus::kRight, creditsButton_);
    link(creditsButton_, GVFocus::kLeft, cloudButton_);
    if (fxSlider != nullptr) {
        // All the row's buttons lead up to the effects slider, the lower of the two. Small devices
        // have no slider, and these links are left out.
        for (GVButton* button : {languageButton_, privacyButton_, cloudButton_, creditsButton_}) {
            link(button, GVFocus::kUp, fxSlider);
        }
    }
    link(creditsButton_, GVFocus::kRight, menuBackground_->getCloseButton());
    // By now y is the page's full height. On a phone in "main" it is 56 + 90 + 40 = 186 and the
    // layer moves to -93; on a larger device on the map it is 136 + 90 + 120 = 346, giving -173.
    layer->setContentSize(Size(500, y));
    layer->setPosition(Vec2(0, -y / 2));
}

GVButton* VLOptionsGeneral::addImageButton(engine::Node* parent, const Vec2& position,
                                           const std::string& image, const std::string& focusImage,
                                           std::function<void()> onClick,
                                           const std::string& nodeName,
                                           const std::string& captionKey, const Size& captionSize) {
    GVButton* button = GVButton::create(image, image, image, focusImage, -1,
                                        engine::ui::Button::TextureSource::SPRITE_FRAME, true,
                                        Size::ZERO);
    // Returns null after logging, so callers must check the result before linking or using it.
    if (button == nullptr) {
        engine::log("VLOptionsGeneral: no button of \"%s\"", image.c_str());
        return nullptr;
    }
    parent->addChild(button);
    button->setPosition(position);
    button->setTitleAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!nodeName.empty()) button->setName(nodeName);
    bindPress(button, 1, "vl_sfx_confirmaction", false, std::move(onClick));
    // The caption hangs by its top edge from the button's lower edge, centred; Arabic sits 8 units
    // higher. A size such as 110 by 0 limits the width and leaves the height open, so long
    // translations wrap.
    if (!captionKey.empty()) {
        engine::Label* caption = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString(captionKey), GVUtils::getFontPath("Freeroad Regular.ttf"),
            17, engine::Color3B(255, 255, 255), captionSize, 1, 0,
            button->getContentSize().width / 2, isArabic() ? 8 : 0, 0.5f, 1);
        if (caption != nullptr) {
            caption->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
            button->addChild(caption);
        }
    }
    return button;
}

GVButton* VLOptionsGeneral::addCommonButton(engine::Node* parent, const Vec2& position,
                                            const Vec2& anchor, const std::string& titleKey,
                                            const std::string& captionKey,
                                            std::function<void()> onClick) {
    GVButton* button = GVButton::create(
        "asst_settings_common_button_0001.png", "asst_settings_common_button_0001.png",
        "asst_settings_common_button_0001.png", "asst_settings_common_button_0003.png", -1,
        engine::ui::Button::TextureSource::SPRITE_FRAME, true, Size(264, 78));
    if (button == nullptr) {
        engine::log("VLOptionsGeneral: no button titled \"%s\"", titleKey.c_str());
        return nullptr;
    }
    parent->addChild(button);
    // Only the middle-left and middle-right anchors move the button; any other leaves position as
    // its centre. With a width of 264 and the left anchor, a button asked for at x = 0 is centred
    // at 132.
    float shift = 0;
    if (anchor.equals(Vec2(0, 0.5f))) shift = button->getContentSize().width / 2;
    if (anchor.equals(Vec2(1, 0.5f))) shift = -button->getContentSize().width / 2;
    // Marks the part of the picture that may stretch, from 40 to 196 across and from 18 to 60 up;
    // the borders outside it keep their shape.
    button->setCapInsets(engine::Rect(40, 18, 156, 42));
    button->setScale9Enabled(true);
    button->setContentSize(Size(264, 78));
    button->setTitleText(GVUtils::getLocalizedString(titleKey));
    button->setTitleColor(engine::Color3B(0, 0, 0));
    button->setTitleFontName(GVUtils::getFontPath("Summer Blaster.otf"));
    button->setTitleFontSize(30);
    button->setTitleAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (engine::Label* title = button->getTitleRenderer()) {
        title->enableOutline(engine::Color4B(253, 230, 95, 255), 2);
    }
    button->setPosition(Vec2(position.x + shift, position.y));
    // The base scale has to equal the scale set at the end of this function, or the first touch
    // would leave the button at another size.
    bindPress(button, 0.82f, "generic_button", true, std::move(onClick));
    if (!captionKey.empty()) {
        std::string key = captionKey;
        // Text keys are upper case, so a key given in lower case still finds its text. The
        // unsigned char matters: toupper is undefined for negative values.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (engine::Label* caption = GVUtils::createLabelWithDimensions(
                GVUtils::getLocalizedString(key), GVUtils::getFontPath("Summer Blaster.otf"), 26,
                engine::Color3B(255, 252, 224), Size(240, 0), 1, 0, position.x + shift,
                position.y - 27, 0.5f, 1)) {
            // Added to the parent and not to the button, so it neither shrinks with the button's
            // 0.82 nor moves with its press animation; its position therefore repeats the shift.
            parent->addChild(caption);
        }
    }
    button->setScale(0.82f);
    return button;
}

void VLOptionsGeneral::addVersionLabel(engine::Node* parent, float x, float y) {
    engine::Application* app = engine::Application::getInstance();
    if (app == nullptr) return;
    std::string text = app->getVersion();
    // The build goes in brackets after the version, when the bundle has one.
    if (char* build = getBundleVersionString()) {
        if (build[0] != '\0') text += std::string(" (") + build + ")";
        std::free(build);
    }
    if (engine::Label* label = GVUtils::createLabel("", "fonts/Comic_Book.ttf", 15,
                                                    engine::Color3B(255, 255, 255), Size::ZERO, x,
                                                    y, 0.5f, 0)) {
        // A version number reads left to right in every language: laid out
        // right to left, Arabic showed "(1) 1.0.0".
        label->textDirection = 1;
        // The label was created empty so that the direction is already set when the text goes in.
        label->setString(text);
        parent->addChild(label);
    }
}

// ---- The general page's buttons ----

void VLOptionsGeneral::onExitStage() {
    // The stage may not have supplied an action, and calling an empty std::function throws. The
    // menu does not close itself here; that is left to the action.
    if (stageActions_.exitStage) stageActions_.exitStage();
}

void VLOptionsGeneral::onRestartStage() {
    if (stageActions_.restartStage) stageActions_.restartStage();
}

void VLOptionsGeneral::toggleSound(bool music) {
    GameSave* save = GameSave::getInstance();
    // The new state is the opposite of the stored one, worked out before it is written; the
    // picture below then shows the state after the switch.
    const bool muted = music ? !save->isMusicMuted() : !save->isFxMuted();
    if (music) {
        save->setMusicMuted(muted);
    } else {
        save->setFxMuted(muted);
    }
    // The in-stage page uses its own set of pictures, so the same switch needs four images. They
    // have to match the ones the pages choose when the buttons are created.
    const bool inGame = mode_ == "ingame";
    const char* image = nullptr;
    if (music) {
        image = inGame ? (muted ? "settings_sound_buttons_0003.png" : "settings_sound_buttons_0004.png")
                       : (muted ? "settings_buttons_0012.png" : "settings_buttons_0001.png");
    } else {
        image = inGame ? (muted ? "settings_sound_buttons_0001.png" : "settings_sound_buttons_0002.png")
                       : (muted ? "settings_buttons_0013.png" : "settings_buttons_0002.png");
    }
    showFrames(music ? musicButton_ : sfxButton_, image);
}

void VLOptionsGeneral::onToggleMusic() { toggleSound(true); }

void VLOptionsGeneral::onToggleSfx() { toggleSound(false); }

void VLOptionsGeneral::onDifficulty() {
    // The room opens over the map, on the HUD's menu stack, above this menu.
    MapScene* map = GVUtils::getMapScene();
    // Without a map HUD there is no menu stack to put the room on, and a closing menu must not
    // open another screen above itself.
    if (closing_ || map == nullptr || map->getMapLayerUI() == nullptr) return;
    if (mode_ != "main") releaseAccessPoint();
    if (UIMapDifficulty* difficulty = UIMapDifficulty::create()) {
        map->getMapLayerUI()->pushMenu(difficulty, 0);
        // Keeps the focus from reaching the tabs beneath the room; setVisible turns them on again
        // when this menu is back in view.
        GVFocusController::getInstance()->setExtraRootsEnabled(false);
    }
}

void VLOptionsGeneral::onQuitToMainMenu() {
    engine::ValueMap params;
    params["skip_splash"] = engine::Value(true);
    if (GVLoadingScene* loading = GVLoadingScene::create(2, 1, params)) {
        engine::Director::getInstance()->replaceScene(loading);
    }
}

void VLOptionsGeneral::onLanguage() {
    UIMapOptionsLanguage* language = UIMapOptionsLanguage::create(this);
    if (language == nullptr) return;
    // In "main" the screen is placed on the owner; in the other modes, or when the owner is not a
    // node, it goes on the running scene.
    auto* host = mode_ == "main" ? dynamic_cast<engine::Node*>(owner_) : nullptr;
    if (host == nullptr) host = engine::Director::getInstance()->getRunningScene();
    if (host != nullptr) host->addChild(language, 9);
}

void VLOptionsGeneral::onCredits() {
    UIMapOptionsCredits* credits = UIMapOptionsCredits::create(this);
    if (credits == nullptr) return;
    engine::Node* host = nullptr;
    if (mode_ == "main") {
        host = dynamic_cast<engine::Node*>(owner_);
    } else if (MapScene* map = GVUtils::getMapScene()) {
        // On the map the credits go on the HUD layer. Any case that finds no host falls back to
        // the running scene, and the highest possible order puts the screen above its siblings
        // there.
        host = map->getMapLayerUI();
    }
    if (host == nullptr) host = engine::Director::getInstance()->getRunningScene();
    if (host != nullptr) host->addChild(credits, INT_MAX);
}

void VLOptionsGeneral::onToggleCloudSave() {
    GameSave* save = GameSave::getInstance();
    save->setCloudSaveEnabled(!save->isCloudSaveEnabled());
    // The state is read back after it is set, so the picture shows what GameSave actually holds
    // and not merely what was asked for.
    updateCloudSaveButton(save->isCloudSaveEnabled());
}

void VLOptionsGeneral::updateCloudSaveButton(bool enabled) {
    if (pageLayers_.empty()) return;
    // The cloud button sits on the general page, which pageList puts first. During a stage that
    // page has no such button; the search gives null and showFrames does nothing.
    auto* button = dynamic_cast<GVButton*>(findChildByName(pageLayers_.front(), "cloudsave"));
    showFrames(button, enabled ? "settings_buttons_0005.png" : "settings_buttons_0014.png");
}

void VLOptionsGeneral::showQuit() {
    auto* host = dynamic_cast<engine::Node*>(owner_);
    // The prompt is placed on the owner, so without one that is a node there is nothing to show it
    // on and the game stays open.
    if (host == nullptr) return;
    GameSave* save = GameSave::getInstance();
    engine::ValueMap config = quitAlertConfig(save->getLanguage());
    // Mends a quit that loses progress the game could not save with no word:
    // the prompt says so, with the reason, before the player agrees.
    const std::string unsaved = save->getUnsavedProgressReason();
    if (!unsaved.empty()) {
        // The longer question and its reason take the save alerts' larger box.
        config["text_key"] = engine::Value("QUIT_CONFIRMATION_UNSAVED");
        config["container_sprite"] = engine::Value("slot_alert_popup_9slice.png");
        // Applied after the base settings, so the entries set here and in the next two lines take
        // the place of those from quitAlertConfig, including the Arabic text height.
        save_slot_ui::addAlertBox(config);
        config["text_height"] = engine::Value(120);
        config["text_position_y"] = engine::Value(136);
    }
    // Agreeing ends the application through the Director; refusing needs no action of its own, so
    // its callback is empty.
    UIAlertPopup* alert = UIAlertPopup::create(config, [] { engine::Director::getInstance()->end(); }, [] {});
    if (alert == nullptr) return;
    if (!unsaved.empty() && alert->getTextLabel() != nullptr) {
        // The configuration can carry only a text key, so the reason is joined to the translated
        // question once the popup exists. The box was already given room for it above.
        alert->getTextLabel()->setString(
            alert_presenter::withDetail(GVUtils::getLocalizedString("QUIT_CONFIRMATION_UNSAVED"), unsaved));
    }
    host->addChild(alert, 8);
}

// ---- Credits and language screens ----

namespace {

// The static cast relies on each handle being filled only by the setter for its own class. The
// lock ends on return and does not keep the menu alive, so the pointer is for immediate use and
// should not be stored.
template <typename Menu>
Menu* followed(const std::weak_ptr<GVUIMapMenu* const>& handle) {
    const auto menu = handle.lock();
    return menu ? static_cast<Menu*>(*menu) : nullptr;
}

// Null becomes an empty handle, whose lock fails; clearing a screen and a screen that has been
// destroyed thus look the same to the getters.
std::weak_ptr<GVUIMapMenu* const> handleOf(GVUIMapMenu* menu) {
    return menu != nullptr ? menu->getWeakHandle() : std::weak_ptr<GVUIMapMenu* const>();
}

}  // namespace

UIMapOptionsCredits* VLOptionsGeneral::getCreditsMenu() const {
    return followed<UIMapOptionsCredits>(creditsMenu_);
}

// Passing null marks the credits as closed, after which the back key goes to the next screen in
// line.
void VLOptionsGeneral::setCreditsMenu(UIMapOptionsCredits* menu) { creditsMenu_ = handleOf(menu); }

UIMapOptionsLanguage* VLOptionsGeneral::getLanguageMenu() const {
    return followed<UIMapOptionsLanguage>(languageMenu_);
}

// The language screen is created with this menu as its owner and is followed through this handle;
// while it is set, the back key closes that screen and leaves the options open.
void VLOptionsGeneral::setLanguageMenu(UIMapOptionsLanguage* menu) {
    languageMenu_ = handleOf(menu);
}
