/*
 * Builds the buttons, badges, counters and currencies bar laid over the campaign map, and keeps
 * the stack of menus opened from them. A touch or a focus press first passes the lesson check;
 * `openMenu` then creates the menu, and `pushMenu` slides the HUD away and stacks it. A closing
 * menu reports by event, and `onMenuClosed` uncovers the menu below or, when none is left, brings
 * the HUD back through `showUnlockTooltips`. `buttons_` is indexed by `ButtonId`, and a button
 * whose image is missing leaves a null entry. First-time tooltips hang on the buttons as children
 * and stay due until their flag in the save is set.
 */
#include "game/screens/map/MapLayerUI.h"

#include <algorithm>
#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/MetaClock.h"
#include "game/meta/QuestSystem.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenu.h"
#include "game/screens/frontend/GVScene.h"
#include "game/screens/frontend/MapNewCardNotification.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/UIMapDailyGift.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/screens/map/UIMapQuests.h"
#include "game/screens/map/UIMapSelection.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/RateMeDialogPopup.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/popups/UIMapAlertIcon.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "game/screens/popups/UIMapUpdateGamePopup.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::Vec2;

namespace {

constexpr const char* kFirstWorld = "wasteland";
// Compared with the engine's `KeyCode` cast to int in the key listener that `init` sets up.
constexpr int kEscape = 6;
constexpr int kTurkish = 7;
constexpr int kArabic = 14;
constexpr float kBadgeDelay = 1.0f;
constexpr float kHideDuration = 0.2f;
constexpr float kShowDuration = 0.5f;
constexpr float kEaseRate = 3.0f;
constexpr float kBarHiddenRise = 100.0f;
const engine::Color3B kTitleColour(255, 217, 39);

// Both ends count, so the range takes in `kArabic` (14). The counters use it to pick a smaller
// font and shift the text by a unit or two.
bool inAsianOrArabic(int language) { return language >= 10 && language <= 14; }

// While a map lesson runs, only the buttons it points at, or leaves free,
// answer: a menu opened under the lesson would hide what it points at.
bool refusedByLesson(MapLayerUI::ButtonId id) {
    // True means the tap is refused. Touches ask this in `onButton` and focus presses in the
    // button's click handler, so a new way to open a menu has to ask it too.
    const DeckTutorial* lesson = DeckTutorial::getInstance();
    if (!lesson->isActive()) return false;
    const int step = lesson->getStep();
    switch (id) {
        case MapLayerUI::Maps: return !lesson->isWaitingMapsButton();
        case MapLayerUI::HeroRoom: return !lesson->isHeroRoomTutorial() || lesson->isWaitingDelay();
        case MapLayerUI::Deck:
            // These are the steps that refuse the deck; at the other steps it answers, unless the
            // lesson is the hero room's.
            return step == 1 || step == 14 || step == 15 || step == 28 || lesson->isHeroRoomTutorial();
        // Missions, quests, daily gifts and the encyclopedia end up here and stay shut for the
        // whole lesson.
        default: return true;
    }
}

// The save's already-shown flag of each button's first-time tooltip; the
// deck has none.
struct TooltipFlag {
    bool (GameSave::*get)() const;
    void (GameSave::*set)(bool);
    const char* textKey;
};

// Null means the button has no first-time tooltip, which `isTooltipShown` reads as already shown.
const TooltipFlag* tooltipFlag(MapLayerUI::ButtonId id) {
    // The button's id is the index, so the rows must stand in the order of the `ButtonId` values,
    // and the empty row keeps the deck's place. A new button needs a row at its own index.
    static const TooltipFlag flags[] = {
        {&GameSave::getTutorialMapTooltipMap, &GameSave::setTutorialMapTooltipMap, "UI_TOOLTIP_MAPS"},
        {&GameSave::getTutorialMapTooltipMission, &GameSave::setTutorialMapTooltipMission,
         "UI_TOOLTIP_MISSIONS"},
        {&GameSave::getTutorialMapTooltipQuest, &GameSave::setTutorialMapTooltipQuest,
         "UI_TOOLTIP_QUESTS"},
        {&GameSave::getTutorialMapTooltipDaily, &GameSave::setTutorialMapTooltipDaily,
         "UI_TOOLTIP_DAILY_GIFT"},
        {&GameSave::getTutorialMapTooltipHeroRoom, &GameSave::setTutorialMapTooltipHeroRoom,
         "UI_TOOLTIP_HERO_ROOM"},
        {nullptr, nullptr, nullptr},
        {&GameSave::getTutorialMapTooltipEncyclopedia, &GameSave::setTutorialMapTooltipEncyclopedia,
         "UI_TOOLTIP_ENCYCLOPEDIA"},
    };
    return flags[id].get != nullptr ? &flags[id] : nullptr;
}

// Easing in starts slowly and suits the groups as they leave; easing out slows towards the end and
// suits them as they come back. Each call makes a new action, as one action can drive only one
// node.
engine::ActionInterval* easedMove(float duration, const Vec2& to, bool easeOut) {
    engine::ActionInterval* move = engine::MoveTo::create(duration, to);
    return easeOut ? static_cast<engine::ActionInterval*>(engine::EaseOut::create(move, kEaseRate))
                   : static_cast<engine::ActionInterval*>(engine::EaseIn::create(move, kEaseRate));
}

// The notch is tested first, so a screen that is both notched and ultra wide gets 170 and not 220.
float hiddenSideOffset() {
    if (GVUtils::isNotchedScreen()) return 170;
    return GVUtils::isUltraWideScreen() ? 220 : 120;
}

}  // namespace

MapLayerUI* MapLayerUI::create() {
    return engine::initAndAutorelease(new MapLayerUI(), [](MapLayerUI* hud) { return hud->init(); });
}

// Does nothing when `onExit` has already run, because the listener pointers are null by then.
MapLayerUI::~MapLayerUI() { removeCustomListeners(); }

// The events are the whole game's: a HUD listens only while it is on the
// running scene, so a map being left never answers for the next one.
void MapLayerUI::onEnter() {
    engine::Layer::onEnter();
    // This one pointer stands for all four listeners: they are added and removed together. Without
    // the check a second `onEnter` would add them again, and the first set could no longer be
    // removed.
    if (refreshAlertsListener_ != nullptr) return;
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    hideTooltipsListener_ =
        dispatcher->addCustomEventListener("debug_hide_tutorial_tooltips", [this](engine::EventCustom*) {
            for (ButtonId id : {Maps, Deck, Encyclopedia, Quests, Missions, DailyGifts}) hideTooltips(id);
        });
    refreshAlertsListener_ = dispatcher->addCustomEventListener(
        kRefreshAlertsEvent, [this](engine::EventCustom*) { refreshAlerts(); });
    changeHeroListener_ = dispatcher->addCustomEventListener(UIMapHeroRoom::kChangeHeroEvent,
                                                             [this](engine::EventCustom*) { onHeroChanged(); });
    // The sender must pass a `GVUIMapMenu*` as the user data. The cast from `void*` is unchecked,
    // and as the menu class has two bases, a pointer to one of those could hold another address.
    menuClosedListener_ = dispatcher->addCustomEventListener(kMenuClosedEvent, [this](engine::EventCustom* event) {
        onMenuClosed(static_cast<GVUIMapMenu*>(event->getUserData()));
    });
}

void MapLayerUI::onExit() {
    removeCustomListeners();
    engine::Layer::onExit();
}

void MapLayerUI::removeCustomListeners() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The list holds the addresses of the members so that the loop can also clear them. A cleared
    // member makes a second call harmless and lets `onEnter` register again.
    for (engine::EventListenerCustom** listener :
         {&refreshAlertsListener_, &menuClosedListener_, &hideTooltipsListener_, &changeHeroListener_}) {
        if (*listener != nullptr) dispatcher->removeEventListener(*listener);
        *listener = nullptr;
    }
}

float MapLayerUI::getBottomOffset() {
    return GVUtils::isNotchedScreen() || GVUtils::isUltraWideScreen() ? 47.0f : 68.0f;
}

// Frame numbers follow the order of the list, from 12 up: "card_marne" is at index 2 and gives
// "map_gui_icons_0014.png". The tenth hero reaches 21, and a card not in the list, or an empty
// one, gets 22. A hero added in the middle would shift the icons of those after it.
std::string MapLayerUI::getHeroIconFrame(const std::string& heroCard) {
    static const char* const heroes[] = {"card_epic_mad_marc", "card_viper",        "card_marne",
                                         "card_chainer",       "card_steampunk_joe", "card_dallas",
                                         "card_lena",          "card_aster",        "card_mech_oleg",
                                         "card_bladerat_hero"};
    int number = 22;
    for (int i = 0; i < 10; ++i) {
        if (heroCard == heroes[i]) number = 12 + i;
    }
    return "map_gui_icons_00" + std::to_string(number) + ".png";
}

// The order matters: the groups must exist before the buttons are put in them, the buttons before
// their badges, and the badges before `refreshAlerts` sets them. The layout comes last because it
// hides and moves finished buttons.
bool MapLayerUI::init() {
    if (!engine::Layer::init()) return false;
    stageBriefingOpen_ = false;
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* bottom = engine::Sprite::createWithSpriteFrameName("map_gui_bottom_gradient.png")) {
        bottom->setAnchorPoint(Vec2::ZERO);
        // Stretches the gradient to the window's width: an image 100 wide in a window 1200 wide is
        // scaled by 12. The height is left alone.
        bottom->setScaleX(design.width / bottom->getContentSize().width);
        addChild(bottom);
    }
    if (engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("map_gui_top_gradient.png")) {
        top->setAnchorPoint(Vec2(0, 1));
        top->setPosition(Vec2(0, design.height));
        top->setScaleX(design.width / top->getContentSize().width);
        addChild(top);
    }

    // Kept as the bar's resting place: the bar is lifted from it and eased back to it, and other
    // code asks for it while the bar may be elsewhere.
    currenciesBarPosition_ =
        GVUtils::getAnchoredPosition(GVUtils::kAnchorRight | GVUtils::kAnchorTop, 480, 35);
    currenciesBar_ = UIMapCurrencies::create();
    if (currenciesBar_ != nullptr) {
        currenciesBar_->setPosition(currenciesBarPosition_);
        addChild(currenciesBar_, 10);
    }

    // The groups stand at (0, 0) and their buttons carry window positions. So a group at zero is
    // shown, a group at an offset is hidden, and a slide need not know where the single buttons
    // are.
    bottomGroup_ = engine::Node::create();
    leftGroup_ = engine::Node::create();
    rightGroup_ = engine::Node::create();
    addChild(bottomGroup_);
    addChild(leftGroup_);
    addChild(rightGroup_);
    createBottomButtons();
    createBadgesAndNotifications();
    // Events reach the HUD only after `onEnter`, so the first state of the badges is set here.
    refreshAlerts();

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (static_cast<int>(code) == kEscape) onBackKey();
    };
    // This listener is tied to the node itself, which is why `removeCustomListeners` does not deal
    // with it.
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    applyInitialLayout();
    return true;
}

// Makes one button, puts it into its group and files it in `buttons_`. When the image is missing
// the entry stays null and the rest of the HUD is still built.
GVButton* MapLayerUI::createBottomButton(ButtonId id, const std::string& titleKey,
                                         const std::string& icon, const std::string& hoverNumber,
                                         engine::Node* group, const Vec2& position) {
    const int language = GameSave::getInstance()->getLanguage();
    const std::string hover = id == DailyGifts ? icon : "map_gui_icons_hover_" + hoverNumber + ".png";
    // The three equal icons are the button's state images. Touches arrive through this callback
    // with their event type, while focus presses come through `setOnClick` below.
    GVButton* button = GVUtils::createTextButtonWithCallback(
        icon, icon, icon, titleKey, GVUtils::getFontPath("Freeroad Bold.ttf"),
        language == kTurkish ? 15 : 20, kTitleColour,
        [this, id](engine::Ref*, int type) { onButton(id, type); }, position.x, position.y, 0, 0,
        engine::Color4B::BLACK, hover, -1);
    if (button == nullptr) {
        engine::log("MapLayerUI: the button \"%s\" has no image \"%s\"", titleKey.c_str(), icon.c_str());
        return nullptr;
    }
    if (engine::Label* title = button->getTitleRenderer()) {
        title->setAnchorPoint(Vec2(0.5f, 1.0f));
        // The title's place across the button: 56 as a rule, 53 for the daily gifts, and in Arabic
        // 66, or 63 for the daily gifts.
        float x = 56;
        if (language == kArabic) {
            x += id == DailyGifts ? 7 : 10;
        } else if (id == DailyGifts) {
            x -= 3;
        }
        title->setPosition(Vec2(x, 21));
        title->setDimensions(id == Encyclopedia ? 120 : 100, language == kArabic ? 50 : 30);
        // A long translation is made smaller to fit the box set above, instead of running into the
        // next button.
        title->setOverflow(engine::Label::Overflow::SHRINK);
    }
    if (id != DailyGifts) {
        if (engine::Sprite* shadow =
                engine::Sprite::createWithSpriteFrameName("map_gui_icons_shadow_" + hoverNumber + ".png")) {
            const engine::Size size = button->getContentSize();
            shadow->setPosition(Vec2(size.width / 2, size.height / 2));
            button->addChild(shadow, -2);
        }
    }
    // A focus press opens the menu without the press animations. It does not go through
    // `onButton`, so it must ask the lesson itself.
    button->setOnClick([this, id](GVFocus*) {
        if (!refusedByLesson(id)) openMenu(id);
    });
    group->addChild(button);
    buttons_[id] = button;
    return button;
}

void MapLayerUI::createBottomButtons() {
    using U = GVUtils;
    const float b = getBottomOffset();
    createBottomButton(Maps, "BUTTON_MAP_MAPS", "map_gui_icons_0003.png", "0003", bottomGroup_,
                       U::getAnchoredPosition(U::kAnchorLeft | U::kAnchorBottom, 52, b));
    createBottomButton(Missions, "BUTTON_MAP_MISSIONS", "map_gui_icons_0004.png", "0004", leftGroup_,
                       U::getAnchoredPosition(U::kAnchorLeft | U::kAnchorTop, 52, 190));
    createBottomButton(Quests, "BUTTON_MAP_QUESTS", "map_gui_icons_0005.png", "0005", leftGroup_,
                       U::getAnchoredPosition(U::kAnchorLeft | U::kAnchorTop, 52, 100));
    createBottomButton(DailyGifts, "BUTTON_MAP_DAILY_GIFTS", "map_gui_icons_0002.png", "0002",
                       rightGroup_, U::getAnchoredPosition(U::kAnchorRight | U::kAnchorTop, 60, 100));
    // Places are worked out for a row of three; the deck takes the first and the hero room the
    // second. They are provisional: once the deck is visible, `applyInitialLayout` moves it, and
    // the hero room with it when that is visible too.
    const std::vector<int> row = U::getCenteredPositions(kDeckCentre, 3, kButtonSpacing);
    createBottomButton(HeroRoom, "BUTTON_MAP_HEROS",
                       getHeroIconFrame(CardManager::getInstance()->getEquippedHero()), "0012",
                       bottomGroup_, U::getAnchoredPosition(U::kAnchorBottom, float(row[1]), b));
    createBottomButton(Deck, "BUTTON_MAP_DECK", "map_gui_icons_0001.png", "0001", bottomGroup_,
                       U::getAnchoredPosition(U::kAnchorBottom, float(row[0]), b));
    createBottomButton(Encyclopedia, "BUTTON_MAP_ENCYCLOPEDIA", "map_gui_icons_0009.png", "0009",
                       bottomGroup_, U::getAnchoredPosition(U::kAnchorRight | U::kAnchorBottom, 60, b));

    if (GVButton* missions = buttons_[Missions]) addMissionsCounter(missions);
    if (GVButton* daily = buttons_[DailyGifts]) {
        const int language = GameSave::getInstance()->getLanguage();
        // The countdown hangs on the button itself when the clock image is missing, and on the
        // clock otherwise. `holder`, `at` and `scale` are set together for whichever it is.
        engine::Node* holder = daily;
        Vec2 at(daily->getContentSize().width / 2, 0);
        float scale = 1;
        if (engine::Sprite* clock = engine::Sprite::createWithSpriteFrameName("reloj_gif_map.png")) {
            clock->setAnchorPoint(Vec2(0, 0.5f));
            clock->setPosition(Vec2(10, 26));
            clock->setScale(0.85f);
            daily->addChild(clock);
            holder = clock;
            scale = 0.85f;
            if (GVMenuObject* hands = GVMenuObject::createWithSkeleton("daily_gift_reloj")) {
                hands->setPosition(Vec2(21, 19));
                hands->setScale(0.59f);
                clock->addChild(hands);
                hands->playAnimation("run", true);
            }
            const engine::Size size = clock->getContentSize();
            // Measured inside the clock, right of its hands: a clock 100 wide puts the centre of
            // the text at 75 - 11 = 64.
            at = Vec2(0.75f * size.width - 11, size.height / 2 - (inAsianOrArabic(language) ? 2 : 4));
        }
        dailyGiftCountdownLabel_ = GVUtils::createLabel(
            DailyGiftSystem::getInstance()->getResetCountdownText(false),
            GVUtils::getFontPath("Freeroad Bold.ttf"), inAsianOrArabic(language) ? 11 : 13,
            engine::Color3B::WHITE, engine::Size(0, 0), at.x, at.y, 0.5f, 0.5f);
        if (dailyGiftCountdownLabel_ != nullptr) {
            // Undoes the clock's own scale, which its children inherit: 1 / 0.85 is about 1.18,
            // and 1.18 times 0.85 gives the text its plain size again.
            dailyGiftCountdownLabel_->setScale(1.0f / scale);
            holder->addChild(dailyGiftCountdownLabel_, 1);
        }
    }
    // Must be set before the timer starts, as the first tick compares the clock with it.
    nextDailyReset_ = DailyGiftSystem::getNextResetTime(MetaClock::now());
    schedule([this](float dt) { dailyGiftLabelUpdate(dt); }, 1.0f, kDailyScheduler);

    // A link works in one direction only, so each pair of neighbours below is given twice, once
    // from either side. A missing target is passed on as null.
    auto link = [this](ButtonId from, int direction, ButtonId to) {
        if (buttons_[from] != nullptr) buttons_[from]->setNeighbour(direction, buttons_[to]);
    };
    link(Maps, GVFocus::kRight, Deck);
    link(Maps, GVFocus::kUp, Missions);
    link(Deck, GVFocus::kLeft, Maps);
    link(Deck, GVFocus::kRight, HeroRoom);
    link(HeroRoom, GVFocus::kLeft, Deck);
    link(HeroRoom, GVFocus::kRight, Encyclopedia);
    link(Encyclopedia, GVFocus::kLeft, HeroRoom);
    link(Encyclopedia, GVFocus::kUp, DailyGifts);
    link(Missions, GVFocus::kUp, Quests);
    link(Missions, GVFocus::kDown, Maps);
    link(Quests, GVFocus::kDown, Missions);
    link(DailyGifts, GVFocus::kDown, Encyclopedia);
}

// Hangs a bar with an icon and a "won/all" count on the missions button. Without the bar's image
// there is no count, and `missionsCountLabel_` is not set here; without the icon the number moves
// to the middle of the bar.
void MapLayerUI::addMissionsCounter(GVButton* missions) {
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("map_gui_icons_bar.png");
    if (bar == nullptr) return;
    bar->setAnchorPoint(Vec2(0.5f, 0));
    bar->setPosition(Vec2(missions->getContentSize().width / 2, 17));
    missions->addChild(bar);
    const engine::Size barSize = bar->getContentSize();
    float iconWidth = 0;
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("map_gui_mission_icon.png")) {
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(Vec2(-3, barSize.height / 2));
        bar->addChild(icon);
        iconWidth = icon->getContentSize().width;
    }
    // The number sits in the part of the bar the icon leaves free.
    const bool compact = inAsianOrArabic(GameSave::getInstance()->getLanguage());
    // Half of the icon's width is taken as covered. With a bar 80 wide and an icon 20 wide the
    // centre lies at 10 + (80 - 10) / 2 - 2 = 43; with no icon it is 40 - 2 = 38.
    engine::Label* count = GVUtils::createLabel(
        "0/0", GVUtils::getFontPath("Freeroad Bold.ttf"), compact ? 14 : 15, engine::Color3B::WHITE,
        engine::Size(0, 0), iconWidth / 2 + (barSize.width - iconWidth / 2) / 2 - 2,
        barSize.height / 2 - 1 + (compact ? 1 : 0), 0.5f, 0.5f);
    if (count == nullptr) return;
    bar->addChild(count);
    missionsCountLabel_ = count;
    // The map scene names its world once the HUD stands in it.
    count->runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                              engine::CallFunc::create([this] { updateMissionsCount(); }),
                                              nullptr));
}

// Climbs from the HUD's parent to the nearest `MapScene` to learn which world to count. Outside a
// map scene the label keeps the text it has, "0/0" at first.
void MapLayerUI::updateMissionsCount() {
    if (missionsCountLabel_ == nullptr) return;
    MapScene* map = nullptr;
    for (engine::Node* node = getParent(); node != nullptr && map == nullptr; node = node->getParent()) {
        map = dynamic_cast<MapScene*>(node);
    }
    if (map == nullptr) return;
    const std::string world = map->getMapKey();
    GameChallenges* challenges = GameChallenges::getInstance();
    missionsCountLabel_->setString(std::to_string(challenges->countWonMissions(world)) + "/" +
                                   std::to_string(challenges->getWorldMissions(world).size()));
}

// Gives all three state images the new hero's icon, then the focus sprite as well, which is a
// sprite of its own.
void MapLayerUI::onHeroChanged() {
    GVButton* button = buttons_[HeroRoom];
    if (button == nullptr) return;
    const std::string icon = getHeroIconFrame(CardManager::getInstance()->getEquippedHero());
    button->loadTextures(icon, icon, icon, engine::ui::Button::TextureSource::SPRITE_FRAME);
    if (engine::Sprite* marker = button->getFocusSprite()) marker->setSpriteFrame(icon);
}

// Badges and notifications are children of their buttons, so they move, hide and show with them. A
// missing button, or a badge that cannot be made, leaves a null pointer, which the code that uses
// them has to test. The z orders 5 and 6 keep a notification above a badge, and tooltips go above
// both at 10.
void MapLayerUI::createBadgesAndNotifications() {
    auto badge = [this](ButtonId id, const Vec2& at) -> UIMapAlertIcon* {
        if (buttons_[id] == nullptr) return nullptr;
        UIMapAlertIcon* icon = UIMapAlertIcon::create(true, false);
        if (icon == nullptr) return nullptr;
        icon->setPosition(at);
        buttons_[id]->addChild(icon, 5);
        return icon;
    };
    questsBadge_ = badge(Quests, Vec2(90, 80));
    dailyGiftBadge_ = badge(DailyGifts, Vec2(19, 70));
    deckBadge_ = badge(Deck, Vec2(95, 86));
    heroRoomBadge_ = badge(HeroRoom, Vec2(95, 86));
    mapsBadge_ = badge(Maps, Vec2(95, 86));
    auto notification = [this](ButtonId id, bool hero) -> MapNewCardNotification* {
        if (buttons_[id] == nullptr) return nullptr;
        MapNewCardNotification* note = MapNewCardNotification::create(hero);
        if (note == nullptr) return nullptr;
        note->setPosition(Vec2(90, 171));
        buttons_[id]->addChild(note, 6);
        return note;
    };
    deckNewCardNotification_ = notification(Deck, false);
    heroNewCardNotification_ = notification(HeroRoom, true);
}

// Missions and the encyclopedia have no badge and give null, as does a badge that could not be
// made.
UIMapAlertIcon* MapLayerUI::getBadge(ButtonId id) const {
    switch (id) {
        case Quests: return questsBadge_;
        case DailyGifts: return dailyGiftBadge_;
        case Deck: return deckBadge_;
        case HeroRoom: return heroRoomBadge_;
        case Maps: return mapsBadge_;
        default: return nullptr;
    }
}

bool MapLayerUI::isButtonVisible(ButtonId id) const {
    return buttons_[id] != nullptr && buttons_[id]->isVisible();
}

// Hides what the player has not reached yet, by the stages completed in the first world. With 2
// stages the deck shows and the hero room does not; with 3 both show, but the encyclopedia, quests
// and maps wait for a fourth stage or a new world; missions need 6. The daily gifts take their
// limit from their own system.
void MapLayerUI::applyInitialLayout() {
    const int n = GameCampaign::getInstance()->getCompletedStages(kFirstWorld);
    auto hide = [this](ButtonId id) {
        if (buttons_[id] != nullptr) buttons_[id]->setVisible(false);
    };
    if (n <= 1) hide(Deck);
    if (n <= 2) hide(HeroRoom);
    if (n <= 3 && GameWorlds::getInstance()->getNewWorld().empty()) {
        hide(Encyclopedia);
        hide(Quests);
        hide(Maps);
    }
    if (n <= 5) hide(Missions);
    if (n < DailyGiftSystem::getInstance()->getUnlockStage()) hide(DailyGifts);
    // These tooltips are tried as soon as the HUD is built; those of the other buttons wait for
    // `showDueTooltips`. The test for visibility comes after the hiding above, so a locked button
    // gets none.
    for (ButtonId id : {Quests, Missions, Maps}) {
        if (!isTooltipShown(id) && isButtonVisible(id)) showFirstTimeTooltip(id);
    }
    if (isButtonVisible(Deck)) {
        if (isButtonVisible(HeroRoom)) {
            layoutDeckAndHeroRoom();
        } else {
            layoutDeckOnly();
        }
    }
}

// With the hero room still locked, the deck stands alone in the middle of the row.
void MapLayerUI::layoutDeckOnly() {
    if (buttons_[Deck] != nullptr) buttons_[Deck]->setPosition(Vec2(kDeckCentre, getBottomOffset()));
    if (buttons_[Encyclopedia] != nullptr) buttons_[Encyclopedia]->setVisible(false);
    if (buttons_[HeroRoom] != nullptr) buttons_[HeroRoom]->setVisible(false);
}

// Centres the two buttons as a pair about `kDeckCentre`, replacing the places from the row of
// three they were created with.
void MapLayerUI::layoutDeckAndHeroRoom() {
    const std::vector<int> pair = GVUtils::getCenteredPositions(kDeckCentre, 2, kButtonSpacing);
    if (buttons_[Deck] != nullptr) buttons_[Deck]->setPosition(Vec2(pair[0], getBottomOffset()));
    if (buttons_[HeroRoom] != nullptr) {
        buttons_[HeroRoom]->setPosition(Vec2(pair[1], getBottomOffset()));
        buttons_[HeroRoom]->setVisible(true);
    }
}

// Asks each system afresh, so it can run at any time and any number of times. The maps badge has
// no condition of its own: `highlightMapsButton` turns it on, and the next refresh turns it off.
void MapLayerUI::refreshAlerts() {
    auto set = [](UIMapAlertIcon* badge, bool show) {
        if (badge != nullptr) badge->setAlertVisible(show, kBadgeDelay);
    };
    CardManager* cards = CardManager::getInstance();
    set(questsBadge_, QuestSystem::getInstance()->hasClaimableQuest());
    set(deckBadge_, cards->canAnyCardUpgradeSkill());
    set(heroRoomBadge_, cards->canAnyHeroUpgradeSkill());
    set(dailyGiftBadge_, DailyGiftSystem::getInstance()->isAnyGiftUnlocked());
    set(mapsBadge_, false);
}

// Runs once a second. It renews the countdown text, and when the reset time has passed it moves
// that time on before asking for a refresh, so one reset gives one refresh.
void MapLayerUI::dailyGiftLabelUpdate(float /*dt*/) {
    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    if (dailyGiftCountdownLabel_ != nullptr) {
        dailyGiftCountdownLabel_->setString(gifts->getResetCountdownText(false));
    }
    const int64_t now = MetaClock::now();
    // The next reset is worked out from the present time and not by adding a day, so a game that
    // slept through several resets catches up in a single tick.
    if (now < nextDailyReset_) return;
    // A new day: whatever the label read when the tick came (a late tick
    // skips "0s"), the new day's gift shows its badge.
    nextDailyReset_ = DailyGiftSystem::getNextResetTime(now);
    // The refresh goes out as an event a moment later, so other listeners to it hear of the new
    // day too.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f / 15), engine::CallFunc::create([this] {
            getEventDispatcher()->dispatchCustomEvent(kRefreshAlertsEvent);
        }),
        nullptr));
}

// Follows one touch on a button: pressed down, moved, released. Only the release opens the menu; a
// cancelled touch falls to the default case and does nothing.
void MapLayerUI::onButton(ButtonId id, int touchType) {
    if (refusedByLesson(id)) return;
    GVButton* button = buttons_[id];
    switch (static_cast<engine::ui::Widget::TouchEventType>(touchType)) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            GVUtils::playPressDown(button);
            break;
        case engine::ui::Widget::TouchEventType::MOVED:
            GVUtils::scaleOnTouch(button, 1.0f);
            break;
        case engine::ui::Widget::TouchEventType::ENDED:
            openMenu(id);
            // The bounce runs on the button while the slide started by `openMenu` runs on its
            // group, so neither stops the other.
            GVUtils::playClickBounce(button, "vl_sfx_togglebutton");
            break;
        default:
            break;
    }
}

// Settles the lesson and the tooltips first, then creates the menu and pushes it. A menu that
// cannot be created leaves the HUD in place.
void MapLayerUI::openMenu(ButtonId id) {
    // The world selector's lesson ends on this tap, and the selector opens.
    if (id == Maps) DeckTutorial::getInstance()->onMapsButton();
    // A tooltip not shown yet may still come later.
    if (id == Encyclopedia && hideTooltips(Encyclopedia)) setTooltipShown(Encyclopedia);
    // Has to come before `pushMenu`, because `hideHud` hides tooltips without marking them as
    // shown. For the deck that is the outcome wanted here: the other buttons' tooltips are hidden
    // but stay due, and can return once the deck is closed.
    if (id != Deck) dismissUnlockTooltips();
    GVUIMapMenu* menu = nullptr;
    switch (id) {
        case Maps: menu = UIMapSelection::create(); break;
        case Missions: menu = VLUIMapMissions::create(); break;
        case Quests:
            announceAllSkillsMaxed();
            menu = UIMapQuests::create();
            break;
        case DailyGifts: menu = UIMapDailyGift::create(); break;
        case HeroRoom: menu = UIMapHeroRoom::create(); break;
        case Deck: menu = VLUIMapDeckBuilder::create(); break;
        case Encyclopedia: menu = UIMapEncyclopediaMenu::create(); break;
        default: break;
    }
    if (menu != nullptr) pushMenu(menu, 0);
}

// The quests that ask for every skill learnt may be done already: tell
// them before their menu opens.
void MapLayerUI::announceAllSkillsMaxed() {
    if (!CardManager::getInstance()->areAllCardsSkillsMaxed()) return;
    int all = 1;
    // The event carries the address of a local variable, so a listener must read the value during
    // the call and not keep the pointer.
    getEventDispatcher()->dispatchCustomEvent(kAllSkillsMaxedEvent, &all);
}

// ---- The menu stack ----

void MapLayerUI::pushMenu(GVUIMapMenu* menu, int z) {
    if (menu == nullptr) return;
    hideHud();
    if (z != 0) {
        addChild(menu, z);
    } else {
        addChild(menu);
    }
    // The former top is hidden before the new menu is added to the stack; the other way round,
    // `back()` would be the new menu.
    if (!menuStack_.empty()) menuStack_.back()->setVisible(false);
    menuStack_.push_back(menu);
    if (currenciesBar_ != nullptr) currenciesBar_->shiftForMenu(true);
}

// The menu is removed wherever it stands in the stack, and one that is not in it changes nothing
// there. With A under B, closing B shows A again and the HUD stays away; closing A then empties
// the stack and the HUD returns.
void MapLayerUI::onMenuClosed(GVUIMapMenu* menu) {
    menuStack_.erase(std::remove(menuStack_.begin(), menuStack_.end(), menu), menuStack_.end());
    if (!menuStack_.empty()) {
        menuStack_.back()->setVisible(true);
        if (currenciesBar_ != nullptr) currenciesBar_->shiftForMenu(true);
        return;
    }
    // Works for one closing only. It holds back the whole return of the HUD, not just the
    // tooltips: the groups stay off the screen and the buttons disabled until `showUnlockTooltips`
    // is called.
    if (suppressTooltipsOnce_) {
        suppressTooltipsOnce_ = false;
        return;
    }
    showUnlockTooltips(true);
}

// Closes the scene's current menu if there is one, else the top of the stack; with neither, it
// opens the options. The menu does the closing in its own `hide`, so the stack changes only when
// its event arrives.
void MapLayerUI::closeTopMenu(bool suppress) {
    // Written on each call, so a plain close also clears a request left over from an earlier one.
    suppressTooltipsOnce_ = suppress;
    GVScene* scene = GVScene::getRunning();
    if (scene != nullptr && scene->getCurrentMenu() != nullptr) {
        scene->getCurrentMenu()->hide();
    } else if (menuStack_.empty()) {
        GVButton* settings = currenciesBar_ != nullptr ? currenciesBar_->getOptionsButton() : nullptr;
        if (VLOptionsGeneral* options = VLOptionsGeneral::create(settings, "map", nullptr)) {
            pushMenu(options, 0);
        }
        // `pushMenu` has just shifted the bar for a menu; this puts it back for the options, and
        // so must come after it.
        if (currenciesBar_ != nullptr) currenciesBar_->shiftForMenu(false);
    } else {
        menuStack_.back()->hide();
    }
}

void MapLayerUI::onBackKey() {
    const std::string context = GVFocusController::getInstance()->getCurrentContext();
    // In these two focus contexts the key does nothing; "new_map" is the one `pushNewMapFocus`
    // enters.
    if (context == "map_newcard" || context == "new_map") return;
    // During a map lesson nothing may be closed under the lesson: the key
    // asks whether to quit instead, and a second press takes the question
    // back.
    if (DeckTutorial::getInstance()->isActive()) {
        GVScene* scene = GVScene::getRunning();
        // The cast gives null both when there is no current menu and when that menu is not an
        // alert. Either way the question is then put up.
        auto* alert = scene != nullptr ? dynamic_cast<UIAlertPopup*>(scene->getCurrentMenu()) : nullptr;
        if (alert != nullptr && alert->isExitAlert()) {
            alert->hide();
        } else if (MapScene* map = GVUtils::getMapScene()) {
            map->addExitAlert();
        }
        return;
    }
    closeTopMenu(false);
}

// ---- Hiding and showing ----

void MapLayerUI::hideHud() {
    // Also keeps `showDueTooltips` from putting tooltips on buttons that are off the screen.
    hudShown_ = false;
    const float side = hiddenSideOffset();
    const std::pair<engine::Node*, Vec2> moves[] = {
        {bottomGroup_, Vec2(0, -120)}, {leftGroup_, Vec2(-side, 0)}, {rightGroup_, Vec2(side, 0)}};
    for (const auto& [group, to] : moves) {
        group->stopAllActions();
        group->runAction(easedMove(kHideDuration, to, false));
    }
    for (ButtonId id : {Encyclopedia, Deck, Quests, Missions, Maps, DailyGifts, HeroRoom}) {
        if (!isButtonVisible(id)) continue;
        hideTooltips(id);
        buttons_[id]->setEnabled(false);
    }
    if (deckNewCardNotification_ != nullptr) deckNewCardNotification_->hide();
    if (heroNewCardNotification_ != nullptr) heroNewCardNotification_->hide();
}

// Puts the groups straight where `hideHud` would slide them, without the motion. It leaves the
// buttons' enabled state alone, and it can lift the currencies bar out of sight as well, which
// `hideHud` does not do.
void MapLayerUI::hideHudImmediately(bool includeCurrenciesBar) {
    hudShown_ = false;
    const float side = hiddenSideOffset();
    // A slide still running would carry a group on from its new place, so it is stopped first.
    for (engine::Node* group : {bottomGroup_, leftGroup_, rightGroup_}) group->stopAllActions();
    bottomGroup_->setPosition(Vec2(0, -120));
    leftGroup_->setPosition(Vec2(-side, 0));
    rightGroup_->setPosition(Vec2(side, 0));
    if (includeCurrenciesBar && currenciesBar_ != nullptr) {
        currenciesBar_->stopAllActions();
        currenciesBar_->setPosition(currenciesBarPosition_ + Vec2(0, kBarHiddenRise));
    }
    for (ButtonId id : {Encyclopedia, Deck, Quests, Missions, Maps}) {
        if (isButtonVisible(id)) hideTooltips(id);
    }
    if (deckNewCardNotification_ != nullptr) deckNewCardNotification_->hide();
    if (heroNewCardNotification_ != nullptr) heroNewCardNotification_->hide();
}

// Brings back the whole HUD, not only the tooltips: groups, buttons, flags, notifications and, if
// asked, the currencies bar. A bar lifted by `hideHudImmediately` stays up unless
// `moveCurrenciesBar` is true.
void MapLayerUI::showUnlockTooltips(bool moveCurrenciesBar) {
    // Must be set before `showDueTooltips` below, which returns at once while the HUD counts as
    // hidden.
    hudShown_ = true;
    for (engine::Node* group : {bottomGroup_, leftGroup_, rightGroup_}) {
        group->stopAllActions();
        group->runAction(easedMove(kShowDuration, Vec2::ZERO, true));
    }
    for (GVButton* button : buttons_) {
        if (button != nullptr) button->setEnabled(true);
    }
    getEventDispatcher()->dispatchCustomEvent(kEnableFlagsEvent);
    if (moveCurrenciesBar && currenciesBar_ != nullptr) {
        currenciesBar_->stopAllActions();
        currenciesBar_->runAction(easedMove(kShowDuration, currenciesBarPosition_, true));
    }
    showDueTooltips();
    const DeckTutorial* lesson = DeckTutorial::getInstance();
    const CardManager* cards = CardManager::getInstance();
    // A running lesson keeps the notifications as they are, unless nothing is new.
    const std::pair<MapNewCardNotification*, bool> notifications[] = {{deckNewCardNotification_, false},
                                                                      {heroNewCardNotification_, true}};
    for (const auto& [notification, heroes] : notifications) {
        if (notification == nullptr) continue;
        if (!cards->hasNewCards(heroes)) {
            notification->hide();
        } else if (!lesson->isActive()) {
            notification->show();
        }
    }
    if (currenciesBar_ != nullptr) currenciesBar_->shiftForMenu(false);
}

// Puts a screen above everything else on the HUD and registers it, so first-time tooltips wait
// while it stands. For a screen that has been added elsewhere, `registerCoverScreen` alone is
// enough.
void MapLayerUI::addCoverScreen(GVUIMapMenu* screen) {
    if (screen == nullptr) return;
    addChild(screen, INT_MAX);
    registerCoverScreen(screen);
}

void MapLayerUI::registerCoverScreen(GVUIMapMenu* screen) {
    if (screen == nullptr) return;
    hideFirstTimeTooltips();
    // A weak handle neither keeps the screen alive nor dangles when it goes, so screens need not
    // be unregistered.
    coverScreens_.push_back(screen->getWeakHandle());
}

// Puts up each first-time tooltip whose flag is still unset, provided the HUD is shown, no cover
// screen stands, no lesson runs and the button is visible. Any of these only postpones a tooltip;
// it is tried again at the next call.
void MapLayerUI::showDueTooltips() {
    if (!hudShown_) return;
    // Mended: under a cover screen's shade these stood grey; the screen's leaving shows them.
    std::erase_if(coverScreens_, [](const std::weak_ptr<GVUIMapMenu* const>& handle) {
        const auto cover = handle.lock();
        // A screen counts as gone when it has been destroyed, and also when it has been taken off
        // its parent but is still held by someone.
        return !cover || (*cover)->getParent() == nullptr;
    });
    if (!coverScreens_.empty()) return;
    const GameSave* save = GameSave::getInstance();
    const DeckTutorial* lesson = DeckTutorial::getInstance();
    for (ButtonId id : {HeroRoom, Encyclopedia, DailyGifts, Quests, Missions, Maps}) {
        // Mended: under a running lesson these stood shaded beside the lesson's own bubble; they wait for its end.
        if (lesson->isActive()) break;
        if (isTooltipShown(id) || !isButtonVisible(id)) continue;
        // The skill-upgrade lesson points at the hero room itself.
        if (id == HeroRoom && lesson->isActive() && lesson->getKind() == DeckTutorial::SkillUpgrade) continue;
        // The encyclopedia's tooltip also waits until the save says the deck upgrade lesson has
        // been seen.
        if (id == Encyclopedia && !save->getTutorialDeckUpgradeViewed()) continue;
        showFirstTimeTooltip(id);
    }
}

// Gives the bar's resting place, so the answer is the same while the bar is lifted or sliding.
Vec2 MapLayerUI::getCurrenciesBarWorldPosition() const { return convertToWorldSpace(currenciesBarPosition_); }

void MapLayerUI::showCurrenciesBar() {
    if (currenciesBar_ != nullptr) currenciesBar_->setVisible(true);
}

void MapLayerUI::hideCurrenciesBar() {
    if (currenciesBar_ != nullptr) currenciesBar_->setVisible(false);
}

// The button's parent is its group, so the answer follows the group's slide: with the HUD at the
// world's origin and the bottom group hidden, a button at height 68 is reported at 68 - 120 = -52.
// Ask while the HUD is shown to get the resting place. A missing button gives zero.
Vec2 MapLayerUI::buttonWorldPosition(ButtonId id) const {
    GVButton* button = buttons_[id];
    return button != nullptr ? button->getParent()->convertToWorldSpace(button->getPosition()) : Vec2::ZERO;
}

Vec2 MapLayerUI::getMapsButtonWorldPosition() const { return buttonWorldPosition(Maps); }
Vec2 MapLayerUI::getDeckButtonPosition() const { return buttonWorldPosition(Deck); }
Vec2 MapLayerUI::getHeroRoomButtonPosition() const { return buttonWorldPosition(HeroRoom); }

Vec2 MapLayerUI::getPlutoniumCounterWorldPosition() const {
    return currenciesBar_ != nullptr ? currenciesBar_->getPlutoniumTargetPosition() : Vec2::ZERO;
}

void MapLayerUI::focusDeckButton() {
    if (buttons_[Deck] != nullptr) GVFocusController::getInstance()->pushFocus(buttons_[Deck]);
}

void MapLayerUI::focusHeroRoomButton() {
    if (buttons_[HeroRoom] != nullptr) GVFocusController::getInstance()->pushFocus(buttons_[HeroRoom]);
}

// The context name is what `onBackKey` tests, so the two strings must stay the same; while it is
// current, the back key is ignored.
void MapLayerUI::pushNewMapFocus() {
    GVFocusController::getInstance()->pushViewWithContext("new_map", this, buttons_[Maps], true);
}

// Draws the eye to the maps button with a short glow, a badge and the focus. The glow removes
// itself after 0.1 + 1.2 = 1.3 s, while the badge stays until the next `refreshAlerts`.
void MapLayerUI::highlightMapsButton() {
    GVButton* maps = buttons_[Maps];
    if (maps == nullptr) return;
    if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("map_gui_icons_glow.png")) {
        const engine::Size size = maps->getContentSize();
        glow->setPosition(Vec2(size.width / 2, size.height / 2));
        glow->setOpacity(0);
        maps->addChild(glow, 1);
        glow->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::FadeOut::create(1.2f),
                                                 engine::RemoveSelf::create(), nullptr));
    }
    if (mapsBadge_ != nullptr) mapsBadge_->setAlertVisible(true, 0.1f);
    GVFocusController::getInstance()->pushFocus(maps);
}

// Scatters ten icons around a point and sends them to the plutonium counter. Both points arrive in
// world space and are converted, as the icons are children of the HUD. Without a currencies bar
// the target is the world's origin.
void MapLayerUI::flyRewardIcons(bool currency, const Vec2& worldPoint) {
    constexpr int kIcons = 10;
    const Vec2 at = convertToNodeSpace(worldPoint);
    const Vec2 target = convertToNodeSpace(getPlutoniumCounterWorldPosition());
    const std::vector<Vec2> spread = GVUtils::randomPointsInCircle(kIcons, 30, at);
    // The later icons arrive first, because the spreading time shrinks faster than the delay
    // grows: icon 0 takes 0 + 1.0 + 0.3 = 1.3 s and icon 9 takes 0.081 + 0.1 + 0.3 = 0.481 s. The
    // factor 10 - i must stay above zero, so raising `kIcons` means changing it too.
    for (int i = 0; i < kIcons && i < int(spread.size()); ++i) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(
            currency ? "shop_get_button_currency_0001.png" : "quests_rewards_icons_0002.png");
        if (icon == nullptr) return;
        icon->setPosition(at);
        icon->setFlippedX(true);
        addChild(icon, INT_MAX);
        icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.009f * float(i)),
            engine::MoveTo::create(0.1f * float(10 - i), spread[size_t(i)]),
            engine::EaseCubicActionIn::create(engine::MoveTo::create(0.3f, target)),
            engine::RemoveSelf::create(), nullptr));
    }
}

// Adds the popup directly and not as a cover screen, so first-time tooltips are neither hidden nor
// held back by it. When it gives null, `onClose` will not be called.
RateMeDialogPopup* MapLayerUI::showRateMePopup(std::function<void()> onClose) {
    RateMeDialogPopup* popup = RateMeDialogPopup::create();
    if (popup == nullptr) return nullptr;
    popup->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    popup->setCloseCallback(std::move(onClose));
    addChild(popup, INT_MAX);
    return popup;
}

// Goes through `addCoverScreen`, so the first-time tooltips are hidden now and wait until the
// popup has gone.
UIMapUpdateGamePopup* MapLayerUI::showUpdateGamePopup() {
    UIMapUpdateGamePopup* popup = UIMapUpdateGamePopup::create();
    if (popup == nullptr) return nullptr;
    popup->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addCoverScreen(popup);
    return popup;
}

// The focus starts on the options button in the currencies bar; without the bar there is no
// default.
GVFocus* MapLayerUI::getDefaultFocusItem() const {
    return currenciesBar_ != nullptr ? currenciesBar_->getOptionsButtonFocus() : nullptr;
}

// ---- First-time tooltips ----

bool MapLayerUI::isTooltipShown(ButtonId id) const {
    const TooltipFlag* flag = tooltipFlag(id);
    return flag == nullptr || (GameSave::getInstance()->*(flag->get))();
}

void MapLayerUI::setTooltipShown(ButtonId id) {
    const TooltipFlag* flag = tooltipFlag(id);
    if (flag == nullptr) return;
    (GameSave::getInstance()->*(flag->set))(true);
    // Only asks for a save; the flag itself is already set in memory, so `isTooltipShown` sees it
    // at once.
    GameSave::getInstance()->setSavePending(true);
}

// Tells whether the button had a tooltip at all. Callers use the answer to mark as shown only what
// the player could have seen; the flag itself is not touched here.
bool MapLayerUI::hideTooltips(ButtonId id) {
    if (buttons_[id] == nullptr) return false;
    bool had = false;
    for (engine::Node* child : buttons_[id]->getChildren()) {
        if (auto* tooltip = dynamic_cast<GVUITooltip*>(child)) {
            tooltip->hide(true, nullptr);
            had = true;
        }
    }
    return had;
}

void MapLayerUI::hideFirstTimeTooltips() {
    for (int id = 0; id < ButtonCount; ++id) hideTooltips(ButtonId(id));
}

// Hides the tooltips that are up and marks them as shown for good. A button without a tooltip at
// this moment keeps its flag unset, so its turn can still come.
void MapLayerUI::dismissUnlockTooltips() {
    for (ButtonId id : {Quests, Missions, Maps, HeroRoom, DailyGifts, Encyclopedia}) {
        if (isTooltipShown(id) || !isButtonVisible(id)) continue;
        if (hideTooltips(id)) setTooltipShown(id);
    }
}

void MapLayerUI::showFirstTimeTooltip(ButtonId id) {
    const TooltipFlag* flag = tooltipFlag(id);
    GVButton* button = buttons_[id];
    if (flag == nullptr || button == nullptr) return;
    const engine::Size size = button->getContentSize();
    // By default the tooltip opens to the right of the button, held by its left edge. The daily
    // gifts and the encyclopedia stand near the right side of the screen, so theirs opens to the
    // left, and the hero room's sits above the button, held by its bottom edge.
    Vec2 at(100, size.height / 2);
    Vec2 anchor(0, 0.5f);
    if (id == DailyGifts || id == Encyclopedia) {
        at = Vec2(0, size.height / 2);
        anchor = Vec2(1, 0.5f);
    } else if (id == HeroRoom) {
        at = Vec2(size.width / 2, 115);
        anchor = Vec2(0.5f, 0);
    }
    const Value& record =
        engine::valueAt(GameSettings::getInstance()->tooltipSettings, "tooltip_tutorial");
    if (record.getType() != Value::Type::MAP) {
        engine::log("MapLayerUI: no \"tooltip_tutorial\" style; no first-time tooltip");
        return;
    }
    // A copy, so that writing the text key below does not change the shared settings.
    engine::ValueMap style = record.asValueMap();
    engine::Value& mainText = style["main_text"];
    // The style may lack "main_text" or hold something else there; an empty map gives the text key
    // a place to go.
    if (mainText.getType() != Value::Type::MAP) mainText = Value(engine::ValueMap{});
    mainText.asValueMap()["text"] = Value(flag->textKey);
    GVUITooltip* tooltip = GVUITooltip::create("tutorial_power_tooltip", engine::Size(150, 0),
                                               style, 0, nullptr, true, at, 25, 25, anchor, 0,
                                               Vec2::ZERO, 0);
    if (tooltip == nullptr) return;
    button->addChild(tooltip, 10);
    // It starts invisible, waits half a second and fades in over another half, so it is fully
    // visible one second after the call.
    tooltip->setOpacity(0);
    tooltip->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                engine::FadeIn::create(0.5f), nullptr));
}
