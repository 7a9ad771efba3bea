// The hero room's frame: its layout, the portrait strip, the choice and
// equipping of a hero, the skill reset, the booster clock, opening and
// closing.
#include "game/screens/heroroom/UIMapHeroRoom.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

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
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/heroroom/HeroRoomArt.h"
#include "game/screens/heroroom/UIMapHeroRoomScrollPortrait.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Vec2;
using engine::valueAt;
using TouchType = engine::ui::Widget::TouchEventType;
using hero_room::frame;
using hero_room::nineSlice;

// Builds the hero room menu and runs it from opening to closing. init() lays out the nodes, starts
// the opening animation, registers the card listeners, hands over focus and then adds the booster
// clock. selectPortrait() sets selected_ and heroCardData_, and the texts, skills, card panel and
// clock are refreshed from that pair. Equipping and resetting act on selected_ through CardManager
// and announce the change with custom events. hide() plays the way out once, guarded by closing_.
// Many nodes can be null, so the handlers test them before use.
const Vec2 UIMapHeroRoom::kBase(-524, -294);

namespace {

const engine::Color3B kDark(30, 3, 3);
// The deck screen's sheet names its copies-bar plate after the hero room's
// level box; both sheets load on the map, so the room's box has a name of
// its own.
constexpr const char* kLevelBoxFrame = "hero_room_level_box.png";
const engine::Color4B kTitleOutline(255, 243, 191, 255);

std::string decimal(int value) { return std::to_string(value); }

// The scripts whose letters sit a little higher on the badges.
bool tallScript(int language) {
    return language == 13 || language == 12 || language == 11 || language == 10 || language == 9 || language == 7;
}

}  // namespace

UIMapHeroRoom* UIMapHeroRoom::create() {
    // The base menu's timings are the room's.
    return engine::initAndAutorelease(new UIMapHeroRoom(), [](UIMapHeroRoom* menu) { return menu->init(); });
}

UIMapHeroRoom::~UIMapHeroRoom() { clearStats(); }

bool UIMapHeroRoom::init() {
    // Set ahead of the base init, so that it already holds while that init runs. If the base init
    // fails, nothing of the room has been built yet.
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    busy_ = false;
    // scale_ and language_ have to be known before buildLayout(): positions are divided by the
    // one, while font sizes and label offsets are picked by the other.
    scale_ = GVUtils::getWideScreenScale();
    language_ = GameSave::getInstance()->getLanguage();
    // The opening and closing fades run on a few containers, and their children follow because
    // opacity cascades. A new container between a faded node and its children needs the same flag,
    // or its contents stay at full opacity.
    setCascadeOpacityEnabled(true);

    buildLayout();
    // Needs the finished layout: it animates topGradient_, bigBox_, statsPanel_, heroPortrait_ and
    // chargedBar_ without null tests, and it takes the strip's present position as its resting
    // place.
    playOpening();
    registerCardListeners();

    const DeckTutorial* tutorial = DeckTutorial::getInstance();
    GVFocus* first = nullptr;
    // The list ends with spacers, so it has items even when no hero is listed. The front item is
    // then a plain Layout, the cast gives null, and the view is pushed without a first focus.
    if (list_ != nullptr && !list_->getItems().empty()) {
        first = dynamic_cast<GVFocus*>(list_->getItems().front());
        // createHeroList() may have ended the lesson while the layout was built, so the tutorial
        // is asked for its state here, after that step.
        if (tutorial->isActive() && tutorial->isHeroRoomTutorial()) {
            for (UIMapHeroRoomScrollPortrait* portrait : getPortraits()) {
                if (portrait->getHeroKey() == "card_lena") first = portrait;
            }
        }
    }
    GVFocusController::getInstance()->pushView(this, first, true);
    if (tutorial->isActive() && tutorial->isHeroRoomTutorial()) {
        // onEquipButton() sets the context back to "default" when the lesson's equip step is done.
        GVFocusController::getInstance()->setContext("tutorial");
    }
    // The map lies under the room, so its flags stop taking pointer focus while the room is open.
    // hide() switches this on again; the two calls belong together.
    if (MapScene* map = GVUtils::getMapScene()) map->setFlagsPointerFocus(false);
    // The clock needs the "unit" entry of heroCardData_, which selectPortrait() fills, so this
    // call has to come after the steps that can choose a hero.
    createBoosterClock();
    return true;
}

// Works in the room's own units, before the room is scaled. Window measures are divided by scale_
// and the setScale() at the end multiplies them back: with a window 1280 wide and a scale of 1.25,
// the middle is placed at 512 and shows at 640. A new node placed by window size needs the same
// division.
void UIMapHeroRoom::buildLayout() {
    const Size window = engine::Director::getInstance()->getWinSize();
    contentContainer_ = engine::Label::create();
    contentContainer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    contentContainer_->setPosition(convertToNodeSpace(Vec2(window.width / 2 / scale_, window.height / 2 / scale_)));
    contentContainer_->setCascadeOpacityEnabled(true);
    addChild(contentContainer_);

    bigBox_ = nineSlice("card_info_container_big.png", engine::Rect(27, 1, 4, 405), Size(455, 351));
    bigBox_->setPosition(235, -82);
    contentContainer_->addChild(bigBox_);

    // Goes after bigBox_ and before buildSkillBox(): the panel hangs its nodes on bigBox_ and
    // centres them by its width, and the skill box is added to bigBox_ as well.
    buildCardPanel();

    heroPortrait_ = frame("hero_room_stats_container.png");
    // kBase shifts layout points to the container's origin in the middle of the window: (421, 209)
    // becomes (-103, -85), left of and below the centre.
    heroPortrait_->setPosition(kBase + Vec2(421, 209));
    heroPortrait_->setOpacity(100);
    heroPortrait_->setCascadeOpacityEnabled(true);
    contentContainer_->addChild(heroPortrait_, 3);
    light_ = frame("big_portraits_effects_light.png");
    // Stays hidden between flashes. selectPortrait() and onEquipButton() show it, and the Hide at
    // the end of their sequences puts it away again.
    light_->setVisible(false);
    heroPortrait_->addChild(light_);

    buildSkillBox();

    portraitStrip_ = nineSlice("deck_container.png", engine::Rect(50, 48, 4, 4), Size(904, 116));
    portraitStrip_->setAnchorPoint(Vec2(0.5f, 0.5f));
    portraitStrip_->setPosition(kBase + Vec2(526, 465));
    contentContainer_->addChild(portraitStrip_);
    // The portraits are handed this room while it is still being built. The card panel, the big
    // picture and the skill box exist by now; the reset button, back button, cover and clock do
    // not, so whatever a portrait can call has to cope with those being null.
    createHeroList();

    topGradient_ = frame("deck_border_gradient_top.png");
    topGradient_->setAnchorPoint(Vec2(0.5f, 1.0f));
    // A missing frame gives a node of zero width, and dividing by it would give an infinite scale.
    // Otherwise the picture is stretched over the window: 1280 / 1.25 / 512 gives 2, and 512 * 2 *
    // 1.25 is 1280 again.
    if (topGradient_->getContentSize().width > 0) {
        topGradient_->setScaleX(window.width / scale_ / topGradient_->getContentSize().width);
    }
    topGradient_->setPosition(window.width / 2 / scale_ + 1, window.height / scale_ + 1);
    addChild(topGradient_);

    resetButton_ = GVButton::create("card_info_skill_button_reload.png", "card_info_skill_button_reload.png",
                                    "card_info_skill_button_reload.png", "card_info_skill_button_reload_hover.png",
                                    -1, engine::ui::Button::TextureSource::SPRITE_FRAME, true);
    if (resetButton_ != nullptr) {
        resetButton_->setPosition(Vec2(320, 110));
        // This is the button's resting scale. onResetButton() shrinks and bounces the button and
        // returns to the same 0.85, so a change here has to be made there too.
        resetButton_->setScale(0.85f);
        resetButton_->setMarkerOffset(-200, 50);
        resetButton_->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
            onResetButton(sender, int(type));
        });
        // A click that comes through the focus system has no touch phases. Both are played in
        // turn, so it takes the same path as a finger: BEGAN presses the button, ENDED does the
        // reset.
        resetButton_->setOnClick([this](GVFocus*) {
            onResetButton(resetButton_, int(TouchType::BEGAN));
            onResetButton(resetButton_, int(TouchType::ENDED));
        });
        skillsContainer_->addChild(resetButton_);
    }

    // The top gradient's picture again, turned a quarter to serve as a vertical edge. At z-order 5
    // it is drawn over the strip and the portraits, which are siblings at the default order.
    stripEdge_ = frame("deck_border_gradient_top.png");
    stripEdge_->setRotation(90);
    stripEdge_->setAnchorPoint(Vec2(0.5f, 1.0f));
    stripEdge_->setContentSize(Size(100, 50));
    stripEdge_->setPosition(440, 171);
    contentContainer_->addChild(stripEdge_, 5);

    createBackButton();

    cover_ = QMCoverLayer::create(this);
    if (cover_ != nullptr) {
        cover_->setAnchorPoint(Vec2::ZERO);
        cover_->setPosition(getContentSize().width / 2 - getPositionX(), getContentSize().height / 2 - getPositionY());
        // Undoes the room's scale for the cover: at 1.25 the cover gets 0.8, and 1.25 * 0.8 is 1.
        // The order of -1 keeps it behind the room's other children.
        cover_->setScale(1.0f / scale_);
        addChild(cover_, -1);
    }
    // Comes last. Everything placed above was worked out for an unscaled room, and
    // createHeroList() multiplies a world position by scale_ itself because this has not happened
    // yet.
    setScale(scale_);
}

// Makes the nodes that show the chosen hero's level, texts and equip button, with their labels
// empty. The title and description are filled in by updateHeroTexts(), so a label made here has no
// meaningful size until a hero is chosen.
void UIMapHeroRoom::buildCardPanel() {
    const bool arabic = language_ == GVUtils::kLanguageArabic;
    statsPanel_ = frame(kLevelBoxFrame);
    statsPanel_->setPosition(kBase + Vec2(173, 210));
    statsPanel_->setCascadeOpacityEnabled(true);
    contentContainer_->addChild(statsPanel_);

    engine::Label* textBox = engine::Label::create();
    textBox->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    cardTextBox_ = textBox;
    cardTextBox_->setAnchorPoint(Vec2::ZERO);
    cardTextBox_->setContentSize(Size(490, 430));
    cardTextBox_->setCascadeOpacityEnabled(true);
    bigBox_->addChild(cardTextBox_);
    // The description box is 388 by 118, and outside Arabic updateHeroTexts() sets Overflow::NONE,
    // so nothing shrinks a long text to fit. The font size chosen here per language is what keeps
    // it inside the box.
    int descriptionSize = 19;
    switch (language_) {
        case 9: case 7: descriptionSize = 16; break;
        case 11: descriptionSize = 14; break;
        case 10: case 14: descriptionSize = 17; break;
        case 6: case 12: case 13: descriptionSize = 18; break;
        default: break;
    }
    descriptionLabel_ = GVUtils::createLabel("", GVUtils::getFontPath("Freeroad Regular.ttf"), descriptionSize,
                                             engine::Color3B(255, 255, 255), Size(388, 118), 40, 309, 0, 1);
    if (descriptionLabel_ != nullptr) {
        descriptionLabel_->setLineSpacing(arabic ? GVUtils::getArabicLabelOffset(descriptionLabel_) : 3);
        descriptionLabel_->setAlignment(arabic ? engine::TextHAlignment::RIGHT : engine::TextHAlignment::LEFT,
                                        engine::TextVAlignment::TOP);
        cardTextBox_->addChild(descriptionLabel_);
    }

    const float boxWidth = bigBox_->getContentSize().width;
    selectButton_ = GVUtils::createTextButton(
        "card_info_equip_button_0001.png", "card_info_equip_button_0001.png", "card_info_equip_button_0001.png",
        "BUTTON_SELECT", GVUtils::getFontPath("Summer Blaster.otf"), 26, kDark,
        [this](engine::Ref* sender, int type) { onEquipButton(sender, type); }, boxWidth / 2, 16, "", 2, false);
    if (selectButton_ != nullptr) {
        selectButton_->setScale9Enabled(true);
        selectButton_->setCapInsets(engine::Rect(92, 34, 4, 4));
        if (engine::Label* title = selectButton_->getTitleRenderer()) {
            title->setScale(1.0f);
            title->enableOutline(kTitleOutline, 1);
        }
        selectButton_->setSwallowTouches(false);
        if (engine::Sprite* marker = GVFocus::createFocusMarker("card_info_equip_button_0001.png", selectButton_,
                                                                Size::ZERO, 0, 1.125f)) {
            marker->setAnchorPoint(Vec2(0.5f, 0.5f));
            marker->setPosition(selectButton_->getContentSize().width / 2,
                                selectButton_->getContentSize().height / 2);
            selectButton_->setFocusSprite(marker);
            selectButton_->registerMouseListener(marker);
        }
        selectButton_->setMarkerOffset(-170, 50);
        // The handler reads unlockTooltip_ at the moment the focus changes, so a tooltip that is
        // set or cleared later is respected. The visibility tests keep a shown tooltip from being
        // shown again and a hidden one from being hidden again.
        selectButton_->setOnFocusChanged([this](GVFocus*, bool gained) {
            if (unlockTooltip_ == nullptr) return;
            if (gained && !unlockTooltip_->isVisible()) unlockTooltip_->show(true);
            if (!gained && unlockTooltip_->isVisible()) unlockTooltip_->hide(false, {});
        });
        // The button's size as created is kept here, because the lock text further down is
        // measured and centred by it.
        selectButtonSize_ = selectButton_->getContentSize();
        // A node can have one parent at a time, so the button leaves any parent it was given at
        // creation before it joins bigBox_.
        if (selectButton_->getParent() != nullptr) selectButton_->removeFromParent();
        bigBox_->addChild(selectButton_, 2);
    }

    titleLabel_ = GVUtils::createLabel("", GVUtils::getFontPath("Summer Blaster.otf"), language_ == 11 ? 18 : 22,
                                       kDark, Size(0, 0), 0, 0, 0.5f, 0.5f);
    // 150 is also the smallest width that updateHeroTexts() falls back to for short names, and 40
    // is the height it keeps.
    titleBox_ = nineSlice("card_info_title_box.png", engine::Rect(54, 1, 5, 49), Size(150, 40));
    titleBox_->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleBox_->setPosition(boxWidth / 2 + 4, bigBox_->getContentSize().height - 14);
    titleBox_->setCascadeOpacityEnabled(true);
    bigBox_->addChild(titleBox_, 2);
    if (titleLabel_ != nullptr) {
        titleLabel_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        titleLabel_->enableOutline(kTitleOutline, 2);
        titleBox_->addChild(titleLabel_);
    }

    smallBar_ = frame("card_info_container_small_bar_0001.png");
    smallBar_->setAnchorPoint(Vec2(0.5f, 0.5f));
    smallBar_->setPosition(115, 239);
    statsPanel_->addChild(smallBar_);
    barFill_ = frame("card_info_container_small_bar_0003.png");
    // Anchored at its left end, so that a fill scaled in x grows to the right from the start of
    // the bar instead of from its middle.
    barFill_->setAnchorPoint(Vec2(0, 0.5f));
    barFill_->setPosition(0, 10);
    smallBar_->addChild(barFill_);
    chargedBar_ = GVMenuObject::createWithSkeleton("chargedbar");
    chargedBar_->setPosition(0, 27);
    chargedBar_->playAnimation("idle", true);
    // Hidden until playOpening() shows it, 0.4 seconds into the opening.
    chargedBar_->setVisible(false);
    smallBar_->addChild(chargedBar_);
    GVMenuObject* stripes = GVMenuObject::createFromFile("charged_bar_stripes_animations.plist");
    stripes->setPosition(84, -17);
    stripes->playAnimation("run", true);
    chargedBar_->addChild(stripes);

    // Arabic is tested first, so it gets -1 whatever tallScript() says. The tall scripts stay at
    // the badge's middle and the rest drop by 2.
    const float badgeDy = arabic ? -1.0f : (tallScript(language_) ? 0.0f : -2.0f);
    levelBadge_ = frame("card_info_card_level_0001.png");
    levelBadge_->setPosition(-14, 12);
    smallBar_->addChild(levelBadge_);
    levelLabel_ = GVUtils::createLabel("", GVUtils::getFontPath("Freeroad Bold.ttf"), 18, engine::Color3B(0, 0, 0),
                                       Size(0, 0), levelBadge_->getContentSize().width / 2,
                                       levelBadge_->getContentSize().height / 2 + badgeDy, 0.5f, 0.5f);
    if (levelLabel_ != nullptr) levelBadge_->addChild(levelLabel_);
    // In each case one unit higher than badgeDy: Arabic 0 instead of -1, tall scripts 1 instead of
    // 0, the rest -1 instead of -2. The two lines share their cases, so a new language has to be
    // settled in both.
    const float copiesDy = arabic ? 0.0f : (tallScript(language_) ? 1.0f : -1.0f);
    copiesLabel_ = GVUtils::createLabel("", GVUtils::getFontPath("Freeroad-Black.ttf"), 18,
                                        engine::Color3B(255, 255, 255), Size(0, 0),
                                        smallBar_->getContentSize().width / 2,
                                        smallBar_->getContentSize().height / 2 + copiesDy, 0.5f, 0.5f);
    if (copiesLabel_ != nullptr) {
        copiesLabel_->enableOutline(engine::Color4B(30, 3, 3, 255), 2);
        smallBar_->addChild(copiesLabel_);
    }

    // The lock nodes are children of the select button and are not made without it, so code that
    // uses them has to allow for that. Nodes that do not depend on the button belong above this
    // line.
    if (selectButton_ == nullptr) return;
    lockGroup_ = engine::Node::create();
    selectButton_->addChild(lockGroup_);
    lockIcon_ = frame("locks0002.png");
    lockIcon_->setAnchorPoint(Vec2(0, 0.5f));
    lockIcon_->setPosition(0, 8);
    lockIcon_->setScale(1.4f);
    lockGroup_->addChild(lockIcon_);
    // The icon starts at x 0 and is drawn at 1.4 times its size, which its content size does not
    // include. The label therefore starts 8 units after the drawn edge: a 30-wide icon ends at 42
    // and the text begins at 50.
    starsLabel_ = GVUtils::createLabel("", GVUtils::getFontPath("Summer Blaster.otf"), 20,
                                       engine::Color3B(252, 252, 252), Size(0, 0),
                                       lockIcon_->getContentSize().width * 1.4f + 8, 0, 0, 0.5f);
    if (starsLabel_ != nullptr) {
        starsLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        lockGroup_->addChild(starsLabel_);
    }
    // Taken off the button's width to leave a margin for the lock text. On a button 240 wide the
    // text gets 160 in Arabic, 180 in language 11 and 200 otherwise.
    const int wider = arabic ? 80 : (language_ == 11 ? 60 : 40);
    lockText_ = GVUtils::createLabel("", GVUtils::getFontPath("Summer Blaster.otf"),
                                     (arabic || language_ == 11 || language_ == 2) ? 18 : 20,
                                     engine::Color3B(71, 71, 71),
                                     Size(selectButtonSize_.width - wider, selectButtonSize_.height - 10),
                                     selectButtonSize_.width / 2,
                                     selectButtonSize_.height / 2 + (arabic ? 4.0f : language_ == 11 ? 2.0f : 0.0f),
                                     0.5f, 0.5f);
    if (lockText_ != nullptr) {
        lockText_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        // Arabic and language 11 keep their font size and let the label grow in height; other
        // languages keep the box and shrink the letters.
        lockText_->setOverflow(arabic || language_ == 11 ? engine::Label::Overflow::RESIZE_HEIGHT
                                                         : engine::Label::Overflow::SHRINK);
        lockText_->setLineSpacing(GVUtils::getArabicLabelOffset(lockText_));
        lockText_->enableOutline(engine::Color4B(214, 214, 214, 255), 2);
        selectButton_->addChild(lockText_);
    }
    map_menu::greyOut(lockIcon_);
    lockGroup_->setVisible(false);
}

// Needs bigBox_ as its parent. The container made here later takes the reset button too, so
// buildLayout() calls this before it creates that button.
void UIMapHeroRoom::buildSkillBox() {
    skillsContainer_ = nineSlice("card_info_skill_container_0003.png", engine::Rect(206, 76, 385, 44), Size(360, 130));
    skillsContainer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    skillsContainer_->setPosition(231, 117);
    skillsContainer_->setCascadeOpacityEnabled(true);
    bigBox_->addChild(skillsContainer_);
    skillPointsIcon_ = frame("card_info_skill_icon_currencie.png");
    skillPointsIcon_->setPosition(248, 110);
    skillPointsIcon_->setCascadeOpacityEnabled(true);
    skillsContainer_->addChild(skillPointsIcon_, 3);
    const float dy = language_ == GVUtils::kLanguageArabic ? -1.0f : (tallScript(language_) ? 0.0f : -2.0f);
    skillPointsLabel_ = GVUtils::createLabel("0", GVUtils::getFontPath("numbers-bold"), 22,
                                             engine::Color3B(253, 220, 58), Size(0, 0), 30,
                                             skillPointsIcon_->getContentSize().height / 2 + dy, 0.5f, 0.5f);
    if (skillPointsLabel_ != nullptr) skillPointsIcon_->addChild(skillPointsLabel_);
}

// ---- The hero list ----

// Heroes are cards: they are listed in the deck screen's collection order.
bool UIMapHeroRoom::heroOrderLess(const std::string& a, const std::string& b) {
    return VLUIMapDeckBuilder::compareCollectionCards(a, b);
}

std::vector<std::string> UIMapHeroRoom::sortHeroes(std::vector<std::string> heroes) {
    return VLUIMapDeckBuilder::sortCollection(std::move(heroes));
}

void UIMapHeroRoom::createHeroList() {
    const std::vector<std::string> heroes = sortHeroes(CardManager::getInstance()->getCollectionHeroCards());
    // The list is a sibling of the strip, not its child, so it is placed by the strip's position.
    // Moving the strip later does not move the list; the opening and closing animations therefore
    // handle both nodes.
    const Vec2 at = portraitStrip_->getPosition();
    list_ = GVUtils::createListView(Size(876, 100), "", 2, at.x - 5, at.y, 0.5f, 0.5f, 2);
    if (list_ == nullptr) return;
    list_->setCascadeOpacityEnabled(true);
    contentContainer_->addChild(list_);
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    bool lessonHeroListed = false;
    for (size_t i = 0; i < heroes.size(); ++i) {
        // A hero listed twice in the catalogue gets one portrait.
        if (std::find(heroes.begin(), heroes.begin() + long(i), heroes[i]) != heroes.begin() + long(i)) continue;
        UIMapHeroRoomScrollPortrait* portrait = UIMapHeroRoomScrollPortrait::create(heroes[i], this);
        if (portrait == nullptr) continue;
        // The name is the portrait's index in the list, which playCardScrollAnim() reads back to
        // scroll to it. It is counted from the items already added, not from i: for the heroes a,
        // a, b the portraits are named "0" and "1".
        portrait->setName(decimal(int(list_->getItems().size())));
        list_->pushBackCustomItem(portrait);
        if (tutorial->isActive() && tutorial->isTutorialHeroCard(heroes[i])) {
            // The room's own scale is applied at the end of buildLayout(), so the world position
            // found here does not include it and is multiplied by hand.
            tutorial->onOpenHeroRoom(portrait->convertToWorldSpace(Vec2::ZERO) * scale_);
            // Holds the list still during the lesson; onEquipButton() frees it. When the lesson's
            // hero is not found this line is not reached, so the list stays usable after the
            // lesson is ended below.
            list_->setTouchEnabled(false);
            lessonHeroListed = true;
        }
    }
    // The room refuses its back button during a lesson: a lesson whose hero
    // is not in the collection would hold the player here for good.
    if (tutorial->isActive() && tutorial->isHeroRoomTutorial() && !lessonHeroListed) {
        engine::log("Hero room: the lesson's hero is not in the collection; lesson ended");
        tutorial->abortDeckTutorial();
    }
    // The spacers go behind the portraits, so a portrait's name and its index in the list agree. A
    // spacer at the front would shift every index.
    list_->pushBackCustomItem(createListSpacer());
    list_->pushBackCustomItem(createListSpacer());
}

// Returns a cell a tenth larger than its picture each way, with the picture in the middle: 80 by
// 90 gives 88 by 99. It is a plain Layout, which is how getPortraits() tells it from a hero.
engine::ui::Layout* UIMapHeroRoom::createListSpacer() {
    auto* spacer = engine::ui::Layout::create();
    engine::Sprite* sprite = frame("small_portraits_heros0010.png");
    const Size size = sprite->getContentSize();
    spacer->setContentSize(Size(size.width * 1.1f, size.height * 1.1f));
    sprite->setPosition(spacer->getContentSize().width / 2, spacer->getContentSize().height / 2);
    spacer->addChild(sprite);
    return spacer;
}

// Collects the portraits afresh on each call and drops the spacers by the cast. The pointers are
// borrowed from the list, so they should not be kept beyond the life of its items. Without a list
// the result is empty, and callers can loop over it unchecked.
std::vector<UIMapHeroRoomScrollPortrait*> UIMapHeroRoom::getPortraits() const {
    std::vector<UIMapHeroRoomScrollPortrait*> portraits;
    if (list_ == nullptr) return portraits;
    for (engine::ui::Widget* item : list_->getItems()) {
        if (auto* portrait = dynamic_cast<UIMapHeroRoomScrollPortrait*>(item)) portraits.push_back(portrait);
    }
    return portraits;
}

const std::string& UIMapHeroRoom::getHeroKey() const {
    // The method returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return selected_ != nullptr ? selected_->getHeroKey() : none;
}

void UIMapHeroRoom::createBackButton() {
    backButton_ = map_menu::createBackButton(this, 0.0f);
    if (backButton_ == nullptr) return;
    // The room's scale will multiply the position later, so it is divided out here: x 1000 at a
    // scale of 1.25 is stored as 800 and shows at 1000.
    backButton_->setPosition(backButton_->getPosition() / scale_);
    backButton_->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onBackButton(sender, int(type)); });
    backButton_->setOnClick([this](GVFocus*) { hide(); });
    addChild(backButton_, 10);
}

// ---- Choosing and equipping ----

void UIMapHeroRoom::selectPortrait(UIMapHeroRoomScrollPortrait* portrait, bool flash) {
    if (portrait == nullptr) return;
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    // In a lesson, choosing a hero tells the tutorial where the select button is and moves the
    // focus onto that button.
    if (tutorial->isActive() && selectButton_ != nullptr) {
        tutorial->onHeroSelected(selectButton_->convertToWorldSpace(Vec2::ZERO));
        selectButton_->focus();
    }
    // Choosing the same portrait again must not deselect it, so it is compared first.
    if (selected_ != nullptr && selected_ != portrait) selected_->deselect();
    selected_ = portrait;
    // heroCardData_ has to change together with selected_ and before the refreshes below, which
    // read both. Out of step, the room would show one hero's texts with another's skills or
    // booster time.
    heroCardData_ = CardManager::getInstance()->getCardData(portrait->getHeroKey());
    // When the hero's picture is not in the loaded sheets, the picture already shown stays.
    if (map_menu::hasFrame(portrait->getIconNewFrame())) heroPortrait_->setSpriteFrame(portrait->getIconNewFrame());
    if (flash) {
        // A flash still running from an earlier choice would hide the light in the middle of the
        // new one, so it is stopped first. This flash starts at 204 of 255, weaker and shorter
        // than the one for equipping.
        light_->stopAllActions();
        light_->setVisible(true);
        light_->setOpacity(204);
        light_->runAction(engine::Sequence::create(engine::EaseIn::create(engine::FadeTo::create(0.1333f, 0), 2.0f),
                                                   engine::Hide::create(), nullptr));
    }
    updateHeroTexts();
    refreshSkills();
    refreshCardPanel(true);
    runSkillAlertAnimations();
    CardManager::getInstance()->removeNewCard(portrait->getHeroKey());
    // There is no clock until createBoosterClock() has run. After that its visibility follows the
    // chosen hero's unit: a non-empty remaining time means that the booster is running.
    if (clock_ != nullptr) {
        const bool running = !GameBoosters::getInstance()
                                  ->getRemainingTimeText(kRespawnBooster, valueAt(heroCardData_, "unit").asString())
                                  .empty();
        for (engine::Node* node : {static_cast<engine::Node*>(clock_), static_cast<engine::Node*>(clockAnimation_),
                                   static_cast<engine::Node*>(clockFire_)}) {
            if (node != nullptr) node->setVisible(running);
        }
        // Fills in the new hero's time at once; the scheduled call could leave the former hero's
        // time standing for up to a second.
        updateBoosterClock(0);
    }
}

void UIMapHeroRoom::updateHeroTexts() {
    const engine::ValueMap& info = engine::mapOf(valueAt(heroCardData_, "info"));
    if (titleLabel_ != nullptr) {
        titleLabel_->setString(GVUtils::getLocalizedString(valueAt(info, "display_name").asString()));
        // The overflow mode is set before the width is read, so that the box is sized by the full
        // name and not by a shrunken one.
        titleLabel_->setOverflow(engine::Label::Overflow::NONE);
        const float width = titleLabel_->getContentSize().width;
        // The box is the text plus 80, with fixed widths for long and short names: a 200-wide name
        // gives 280, a 350-wide one gives 370 and a 60-wide one gives 150.
        float boxWidth = width + 80;
        if (width + 70 > 370) boxWidth = 370;
        else if (width + 70 < 150) boxWidth = 150;
        titleBox_->setContentSize(Size(boxWidth, 40));
        titleLabel_->setPosition(boxWidth / 2, 20);
    }
    if (descriptionLabel_ != nullptr) {
        descriptionLabel_->setString(GVUtils::getLocalizedString(valueAt(info, "display_description").asString()));
        descriptionLabel_->setOverflow(language_ == GVUtils::kLanguageArabic ? engine::Label::Overflow::SHRINK
                                                                            : engine::Label::Overflow::NONE);
    }
    // The big picture may just have changed, and with it its size. The light is fitted to it again
    // so that the flash covers the whole new picture.
    const Size picture = heroPortrait_->getContentSize();
    light_->setPosition(picture.width / 2, picture.height / 2);
    light_->setContentSize(picture);
}

// Throws away the former hero's skill items and builds new ones. The vector holds plain pointers,
// and an item may be gone once it leaves its parent, so the vector is cleared before anything else
// can walk it.
void UIMapHeroRoom::refreshSkills() {
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) item->removeFromParentAndCleanup(true);
    skillItems_.clear();
    createLevelUpSkills();
}

void UIMapHeroRoom::onEquipButton(engine::Ref* sender, int type) {
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    // Releases what the lesson held: the list's touch, switched off in createHeroList(), and the
    // focus context, set in init().
    if (tutorial->isActive()) {
        tutorial->onHeroRoomDone();
        if (list_ != nullptr) list_->setTouchEnabled(true);
        GVFocusController::getInstance()->setContext("default");
    }
    if (busy_ || selected_ == nullptr) return;
    auto* button = dynamic_cast<GVButton*>(sender);
    switch (TouchType(type)) {
        case TouchType::BEGAN:
            if (button != nullptr) GVUtils::playPressDown(button);
            return;
        case TouchType::MOVED:
            if (button != nullptr) GVUtils::scaleOnTouch(button, 1.0f);
            return;
        case TouchType::ENDED:
            break;
        default:
            return;
    }
    if (button != nullptr) GVUtils::playBounceAnimation(button, "vl_sfx_equipcard", 1.0f);
    // The equipped mark is taken off all portraits first and given to the chosen one at the end,
    // so two heroes are never left marked.
    for (UIMapHeroRoomScrollPortrait* portrait : getPortraits()) portrait->setEquipped(false);
    // Kept in a local, so that the steps below act on one and the same portrait even if select()
    // or a listener of the event changes selected_.
    UIMapHeroRoomScrollPortrait* shown = selected_;
    CardManager::getInstance()->setEquippedHero(shown->getHeroKey());
    shown->select(true);
    if (!shown->getChooseSound().empty()) GVSoundHooks::play(shown->getChooseSound());
    // Sent after CardManager has the new hero, so a listener that asks for the equipped hero gets
    // this one.
    getEventDispatcher()->dispatchCustomEvent(kChangeHeroEvent);
    shown->setEquipped(true);
    // Stops a short flash left by selectPortrait(), whose Hide would otherwise cut this longer one
    // off. Equipping starts at full opacity and fades over two thirds of a second.
    light_->stopAllActions();
    light_->setVisible(true);
    light_->setOpacity(255);
    light_->runAction(engine::Sequence::create(engine::EaseIn::create(engine::FadeOut::create(0.6666f), 2.0f),
                                               engine::Hide::create(), nullptr));
}

// BEGAN shrinks the button, MOVED returns it to rest, and ENDED alone carries out the reset; other
// phases are ignored. The sender is not used, which lets the focus click call it with the button
// itself.
void UIMapHeroRoom::onResetButton(engine::Ref*, int type) {
    if (resetButton_ == nullptr || selected_ == nullptr) return;
    switch (TouchType(type)) {
        case TouchType::BEGAN:
            resetButton_->stopAllActions();
            resetButton_->runAction(engine::ScaleTo::create(0.025f, 0.8f));
            return;
        case TouchType::MOVED:
            resetButton_->stopAllActions();
            resetButton_->runAction(engine::ScaleTo::create(0.05f, 0.85f));
            return;
        case TouchType::ENDED:
            break;
        default:
            return;
    }
    resetButton_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.0333f, 0.9f),
                                                     engine::ScaleTo::create(0.0333f, 0.83f),
                                                     engine::ScaleTo::create(0.0333f, 0.85f), nullptr));
    GVSoundHooks::play("vl_sfx_reset_op1_v1");
    heroPortrait_->stopAllActions();
    CardManager* cards = CardManager::getInstance();
    const std::string hero = selected_->getHeroKey();
    // All the skills are reset before the first item reloads. The items, the affordability check
    // and the points label then read the state after the whole reset, not one with some of the
    // points still spent.
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) cards->resetSkillLevel(hero, item->getBaseKey());
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) item->reload();
    refreshSkillAffordability();
    if (skillPointsLabel_ != nullptr) skillPointsLabel_->setString(decimal(cards->getAvailableSkillPoints(hero)));
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) item->removeAlertAnimation();
    if (selected_ != nullptr) selected_->updateSkillAlert(0);
    getEventDispatcher()->dispatchCustomEvent("ui_refresh_alerts");
}

void UIMapHeroRoom::onBackButton(engine::Ref*, int type) {
    if (DeckTutorial::getInstance()->isActive() || busy_) return;
    // The press animation follows each touch phase, while the room closes on ENDED. During a
    // lesson or while busy_ is set, neither happens.
    map_menu::buttonTouchFeedback(backButton_, type, 1.0f);
    if (TouchType(type) == TouchType::ENDED) hide();
}

// Deliberately does nothing, so a touch that arrives here does not close the room.
void UIMapHeroRoom::onCoverTouch(engine::Touch*) {}

// ---- The booster clock ----

std::string UIMapHeroRoom::boosterDescription() {
    const float m = valueAt(GameBoosters::getInstance()->getBoosterConfig(kRespawnBooster),
                            "hero_respawn_cooldown_multiplier")
                        .asFloat();
    // Turns the cooldown multiplier into the percentage saved: 0.75 gives 100 - 75, shown as 25.
    // The cast drops any fraction.
    return VLUIMapDeckBuilderPopup::fillString(GVUtils::localize("UI_GIFT_DESCRIPTION_BOOSTER_HERO_COOLDOWN"),
                                               decimal(int(100 - 100 * m)));
}

void UIMapHeroRoom::createBoosterClock() {
    // Without a chosen hero that has a unit there is no clock at all: clock_ stays null, and the
    // other methods test for that.
    if (!engine::isPresent(heroCardData_, "unit")) return;
    // An empty text means that no booster is running for this unit. The clock is built even then,
    // hidden, so that selectPortrait() can show it for another hero.
    const std::string text = GameBoosters::getInstance()->getRemainingTimeText(
        kRespawnBooster, valueAt(heroCardData_, "unit").asString());
    clock_ = frame("reloj_gif_map.png");
    const Size picture = heroPortrait_->getContentSize();
    clock_->setAnchorPoint(Vec2(0.5f, 0.5f));
    clock_->setPosition(picture.width / 2, 56);
    clock_->setScale(1.33f);
    clock_->setCascadeOpacityEnabled(true);
    heroPortrait_->addChild(clock_, 1);
    clockAnimation_ = GVMenuObject::createWithSkeleton("daily_gift_reloj");
    clockAnimation_->setPosition(21, 19);
    clockAnimation_->setScale(0.59f);
    clockAnimation_->playAnimation("run", true);
    clock_->addChild(clockAnimation_);
    clockFire_ = GVMenuObject::createWithSkeleton("daily_gift_relojfire");
    clockFire_->playAnimation("run", true);
    clockAnimation_->addChild(clockFire_, -1);
    const Size size = clock_->getContentSize();
    clockTime_ = GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Bold.ttf"), 16,
                                      engine::Color3B(255, 255, 255), Size(0, 0), size.width * 3 / 4 - 15,
                                      size.height / 2 - 4, 0.5f, 0.5f);
    if (clockTime_ != nullptr) clock_->addChild(clockTime_);
    const Vec2 at(size.width / 2, size.height / 2 - 26);
    clockDescription_ = GVUtils::createLabel(boosterDescription(), GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 13,
                                             engine::Color3B(248, 220, 113), Size(0, 0), at.x, at.y, 0.5f, 0.5f);
    if (clockDescription_ != nullptr) {
        clockDescription_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        clock_->addChild(clockDescription_, -1);
        engine::ui::Scale9Sprite* back =
            nineSlice("asst_txt_fade_boost_description.png", engine::Rect(87, 5, 5, 5), Size(0, 0));
        const Size own = back->getContentSize();
        // The backing is fitted to the finished description, at least as large as its own frame
        // and at least 22 high. A frame of 180 by 12 behind a text 160 wide becomes 240 by 22.
        back->setContentSize(Size(std::max({own.width, clockDescription_->getContentSize().width * 1.5f, 0.0f}),
                                  std::max(own.height, 22.0f)));
        back->setAnchorPoint(Vec2(0.5f, 0.5f));
        back->setPosition(at + Vec2(0, 1.5f));
        clock_->addChild(back, -2);
    }
    // Scheduled even when nothing is running now, because a hero chosen later may have a booster
    // whose time must count down.
    schedule([this](float dt) { updateBoosterClock(dt); }, 1.0f, kClockKey);
    const std::vector<engine::Node*> parts = {clock_, clockAnimation_, clockFire_};
    for (engine::Node* node : parts) node->setVisible(false);
    if (text.empty()) return;
    for (engine::Node* node : parts) {
        // The parts are made transparent in no time and then fade in with the base menu's delay
        // and duration, so the clock arrives together with the room instead of standing there from
        // the start.
        node->runAction(GVFadeOut::create(0));
        node->setVisible(true);
        node->runAction(engine::Sequence::create(engine::DelayTime::create(fadeInDelay),
                                                 GVFadeIn::create(fadeInDuration), nullptr));
    }
}

// Runs once a second and also directly from selectPortrait(). When the remaining time becomes
// empty it hides the clock; showing it again is left to selectPortrait(). The three parts are made
// together, so a clock_ that is set means the other two are as well.
void UIMapHeroRoom::updateBoosterClock(float) {
    if (clock_ == nullptr || selected_ == nullptr) return;
    const std::string text = GameBoosters::getInstance()->getRemainingTimeText(
        kRespawnBooster, valueAt(heroCardData_, "unit").asString());
    if (clockTime_ != nullptr) clockTime_->setString(text);
    if (!text.empty()) return;
    for (engine::Node* node : {static_cast<engine::Node*>(clock_), static_cast<engine::Node*>(clockAnimation_),
                               static_cast<engine::Node*>(clockFire_)}) {
        node->setVisible(false);
    }
}

// ---- Opening and closing ----

void UIMapHeroRoom::playOpening() {
    if (backButton_ != nullptr) slideInFromTop(backButton_);
    fadeInCoverDefault(topGradient_);
    if (cover_ != nullptr) fadeInCover(cover_, 230);
    for (engine::Node* node : {static_cast<engine::Node*>(bigBox_), static_cast<engine::Node*>(statsPanel_),
                               static_cast<engine::Node*>(heroPortrait_)}) {
        fadeInFromBelow(node);
    }
    // Holds the skeleton back while the panels fade in; after 0.4 seconds it is shown and
    // updateLevelBar() brings the bar up to date.
    chargedBar_->setVisible(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create([this] {
                                           chargedBar_->setVisible(true);
                                           updateLevelBar(false);
                                       }),
                                       nullptr));
    playCardScrollAnim();
}

void UIMapHeroRoom::playCardScrollAnim() {
    for (engine::Node* node : {static_cast<engine::Node*>(portraitStrip_), static_cast<engine::Node*>(stripEdge_),
                               static_cast<engine::Node*>(list_)}) {
        if (node == nullptr) continue;
        // The present position is taken as the resting place, so this has to run while the nodes
        // are at rest. The strip at (2, 171) starts hidden at (2, 271) and eases down to (2, 171).
        const Vec2 place = node->getPosition();
        node->stopAllActions();
        node->setPosition(place + Vec2(0, 100));
        node->setVisible(false);
        node->runAction(engine::Sequence::create(engine::DelayTime::create(inDelay), engine::Show::create(),
                                                 engine::EaseOut::create(engine::MoveTo::create(inDuration, place), 2.0f),
                                                 nullptr));
    }
    // Waits until the list has arrived before scrolling it. By then there may be no list or no
    // chosen hero, so both are tested when the callback runs.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(inDelay + inDuration), engine::CallFunc::create([this] {
            if (list_ == nullptr || selected_ == nullptr) return;
            const int index = std::atoi(selected_->getName().c_str());
            // The portraits 0 to 6 are left where the list opens; from index 7 on, the list
            // scrolls to bring the chosen one into view.
            if (index >= 7) list_->scrollToItem(index, Vec2(0.5f * scale_ * scale_, 0), Vec2(0.5f, 0));
        }),
        nullptr));
}

void UIMapHeroRoom::playCardScrollOutAnim() {
    for (engine::Node* node : {static_cast<engine::Node*>(portraitStrip_), static_cast<engine::Node*>(stripEdge_),
                               static_cast<engine::Node*>(list_)}) {
        if (node == nullptr) continue;
        // The room can be closed during its opening. Stopping the opening's actions keeps its
        // MoveTo from pulling against the exit, and MoveBy then starts from wherever the node has
        // got to.
        node->stopAllActions();
        engine::FiniteTimeAction* fade = engine::FadeOut::create(fadeOutDuration);
        // The edge fades where it stands, while the strip and the list also rise by 100 as they
        // fade.
        if (node != stripEdge_) {
            fade = engine::Spawn::create(fade, engine::MoveBy::create(fadeOutDuration, Vec2(0, 100)), nullptr);
        }
        node->runAction(engine::Sequence::create(engine::DelayTime::create(fadeOutDelay), fade, nullptr));
    }
}

void UIMapHeroRoom::hide() {
    // Closing can be asked for more than once while the animation runs. The flag lets the first
    // call through, so the removal and the closed event are set up once; onCardEvent() tests it
    // too and leaves a closing room alone.
    if (closing_) return;
    closing_ = true;
    map_menu::beginClosing(this, backButton_);
    if (MapScene* map = GVUtils::getMapScene()) map->setFlagsPointerFocus(true);
    fadeOutCover(topGradient_);
    if (cover_ != nullptr) fadeOutCover(cover_);
    for (engine::Node* node : {static_cast<engine::Node*>(bigBox_), static_cast<engine::Node*>(statsPanel_),
                               static_cast<engine::Node*>(heroPortrait_)}) {
        fadeOutDownward(node);
    }
    playCardScrollOutAnim();
    for (engine::Node* node : {static_cast<engine::Node*>(clock_), static_cast<engine::Node*>(clockAnimation_),
                               static_cast<engine::Node*>(clockFire_)}) {
        if (node != nullptr) node->runAction(GVFadeOut::create(0.3f));
    }
    for (UIMapHeroRoomScrollPortrait* portrait : getPortraits()) portrait->fadeOutBadges();
    for (GVMenuObject* heart : boosterHearts_) heart->runAction(GVFadeOut::create(0.2f));
    chargedBar_->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f), engine::Hide::create(), nullptr));
    // The tooltips, the pop-up and the highlight may be open or may not exist, so each is tested
    // and then closed along with the room.
    if (openStatTooltip_ != nullptr) openStatTooltip_->hide(false, {});
    if (unlockTooltip_ != nullptr) unlockTooltip_->hide(false, {});
    if (skillPopUp_ != nullptr) skillPopUp_->setShown(false, false);
    if (openStatHighlight_ != nullptr) openStatHighlight_->setVisible(false);
    // The closed event is sent from the callback, once the closing animation has had its time, and
    // not at the moment of the click.
    map_menu::removeAfterClosing(this, [this] { map_menu::dispatchMenuClosed(this); });
    // The equip and reset handlers do not save by themselves; the save is made here, once per
    // closing.
    GameSave::getInstance()->save();
}

// ---- Card events ----

void UIMapHeroRoom::registerCardListeners() {
    // The lambda takes skillPoints by value, because the listener runs long after add() has
    // returned. Tying the listener to this node removes it together with the room, so the captured
    // pointer does not outlive it.
    const auto add = [this](const char* name, bool skillPoints) {
        auto* listener = engine::EventListenerCustom::create(
            name, [this, skillPoints](engine::EventCustom* event) { onCardEvent(event->getUserData(), skillPoints); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    };
    add("on_level_card_change", false);
    add("on_skill_points_change", true);
    add("on_amount_card_change", false);
}

// The event data must be the hero's key as a null-terminated string. It is compared by content
// with the chosen hero, and news about other heroes is dropped, since the panel shows one hero at
// a time.
void UIMapHeroRoom::onCardEvent(void* data, bool skillPoints) {
    if (selected_ == nullptr || data == nullptr || closing_) return;
    if (selected_->getHeroKey() != static_cast<const char*>(data)) return;
    refreshCardPanel(false);
    // Changes of level or copies end here; a change of skill points also updates the portrait's
    // alert and asks the rest of the interface to refresh its own.
    if (!skillPoints) return;
    selected_->updateSkillAlert(0.4f);
    getEventDispatcher()->dispatchCustomEvent("ui_refresh_alerts");
}
