/*
 * Shows a panel of booster buttons and turns taps on them into boosters chosen for play. init
 * makes the buttons and a hidden tooltip; a button then calls back when tapped, which shows the
 * tooltip or, with none in stock, a shop alert, and again when confirmed, which records the choice
 * in GameBoosters. Both tooltips hang on the map HUD or the running scene, not on the panel, so
 * points go through world space and cleanup has to take the tooltips down. The panel starts
 * transparent until playAppearAnim slides it in and, if due, starts the tutorial.
 */
#include "game/screens/popups/BriefingBoosters.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/GameBoosters.h"
#include "game/save/GameSave.h"
#include "game/screens/MapSounds.h"
#include "game/screens/MapTutorialLink.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/BubbleClearance.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocus.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kTooltipRise = 40.0f;
constexpr float kActiveShift = 2.0f;
constexpr int kHudTooltipZ = 10;

// The map HUD holds the panel's tooltips; over any other scene (a screen
// shown on its own) the running scene does.
engine::Node* tooltipHost() {
    if (MapScene* map = GVUtils::getMapScene()) {
        if (map->getMapLayerUI() != nullptr) return map->getMapLayerUI();
    }
    return engine::Director::getInstance()->getRunningScene();
}

// Hands back a copy that callers may change without touching the shared settings; a style that
// cannot be found comes back empty, with a log line.
ValueMap tooltipStyleOf(const char* key) {
    const ValueMap style = engine::mapOf(engine::valueAt(GameSettings::getInstance()->tooltipSettings, key));
    if (style.empty()) engine::log("BriefingBoosters: no tooltip style \"%s\"", key);
    return style;
}

// An entry that is absent or not a map is first replaced by an empty map, since asValueMap() needs
// one; the other fields of an existing map are kept.
void setText(ValueMap& style, const char* entry, const std::string& text) {
    Value& sub = style[entry];
    if (sub.getType() != Value::Type::MAP) sub = ValueMap();
    sub.asValueMap()["text"] = text;
}

void hideAtOnce(GVUITooltip* tooltip) {
    if (tooltip != nullptr) tooltip->hide(false, nullptr);
}

}  // namespace

BriefingBoosters* BriefingBoosters::create(GVUIMapMenu* owner) {
    return engine::initAndAutorelease(new BriefingBoosters(),
                                      [&](BriefingBoosters* panel) { return panel->init(owner); });
}

BriefingBoosters::~BriefingBoosters() = default;

bool BriefingBoosters::init(GVUIMapMenu* menu) {
    if (!GVUIMapMenu::init()) return false;
    owner = menu;
    tutorialTooltip = nullptr;
    setOpacity(0);
    setCascadeOpacityEnabled(true);
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("briefing_boosters_container_01.png")) {
        container = engine::Sprite::createWithSpriteFrameName("briefing_boosters_container_01.png");
    } else {
        engine::log("BriefingBoosters: no panel image \"briefing_boosters_container_01.png\"");
        container = engine::Sprite::create();
        container->setContentSize(engine::Size(240, 300));
    }
    container->setCascadeOpacityEnabled(true);
    addChild(container);

    GameBoosters::getInstance()->clearActiveBoosters(true);
    for (const auto& [name, settings] : GameBoosters::getInstance()->getTypes()) {
        const ValueMap& config = engine::mapOf(settings);
        if (engine::valueAt(config, "price").asInt() == 0) continue;
        createButton(name, config);
    }
    // createTooltip reads tooltipStyle, so the style has to be fetched first.
    tooltipStyle = tooltipStyleOf("tooltip_briefing_booster");
    createTooltip();
    createTitle();

    auto* update = engine::EventListenerCustom::create(UIMapCurrencies::kUpdateEvent,
                                                       [this](engine::EventCustom*) { refreshQuantities(); });
    // The listener is bound to this node, so the engine drops it with the panel and the captured
    // `this` is not used afterwards.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(update, this);
    return true;
}

// Gathers what a button carries about its booster. Titles and descriptions are text keys made from
// the upper-case name: "power" gives UI_TOOLTIP_BOOSTER_POWER_TITLE. The "name" entry is what
// getButton and the handlers identify a booster by.
ValueMap BriefingBoosters::boosterData(const std::string& name) {
    const GameBoosters* boosters = GameBoosters::getInstance();
    const std::string upper = GVUtils::toUpperCase(name);
    return {{"qty", Value(boosters->getBoosterQuantity(name))},
            {"time", Value(boosters->getRemainingTimeText(name))},
            {"name", Value(name)},
            {"title", Value("UI_TOOLTIP_BOOSTER_" + upper + "_TITLE")},
            {"tooltip_desc", Value("UI_TOOLTIP_BOOSTER_" + upper + "_DESC")},
            {"desc", Value("UI_BOOSTER_" + upper + "_DESC")}};
}

bool BriefingBoosters::gridPosition(const std::string& name, Vec2& position) {
    // Two columns 94 points apart from (194, 104), power and resources on
    // the upper row.
    if (name == "power") position = Vec2(194, 198);
    else if (name == "resources") position = Vec2(288, 198);
    else if (name == "xp") position = Vec2(194, 104);
    else if (name == "lives") position = Vec2(288, 104);
    else return false;
    return true;
}

// The button joins both the container, which draws it, and boosterButtons, which the other methods
// go through. A booster without a place in the grid still gets its button, which then keeps its
// default position.
void BriefingBoosters::createButton(const std::string& name, const ValueMap& settings) {
    const ValueMap data = boosterData(name);
    UIButtonConfirm* button = UIButtonConfirm::create(
        engine::valueAt(settings, "icon").asString(), engine::valueAt(settings, "actived_icon").asString(),
        kOverlayFrame, data, [this](UIButtonConfirm* tapped) { onBoosterSelected(tapped); },
        [this](UIButtonConfirm* equipped) { onBoosterConfirmed(equipped); });
    if (button == nullptr) return;
    button->setShowActiveMark(false);
    button->setOnDeactivate([this](UIButtonConfirm* takenOff) { onBoosterUnequipped(takenOff); });
    button->setMarkerOffset(80, -20);
    button->setName(name);
    button->setCascadeOpacityEnabled(true);
    container->addChild(button);
    boosterButtons.pushBack(button);
    if (!engine::valueAt(data, "time").asString().empty() &&
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("daily_rewards_infinito.png")) {
        engine::Sprite* infinity = engine::Sprite::createWithSpriteFrameName("daily_rewards_infinito.png");
        infinity->setAnchorPoint(Vec2(0.5f, 0.5f));
        infinity->setScale(0.72f);
        infinity->setPosition(Vec2(7, -3));
        button->addChild(infinity, 3);
    }
    Vec2 position;
    if (gridPosition(name, position)) button->setPosition(position);
}

void BriefingBoosters::createTooltip() {
    tooltip = GVUITooltip::create("skill_info_tooltip_0001", engine::Size(200, 200), tooltipStyle, 1, nullptr, true,
                                  Vec2::ZERO, 25, 12, Vec2(0.5f, 0), 0, Vec2(0, -100), 25);
    if (tooltip == nullptr) {
        engine::log("BriefingBoosters: the booster tooltip could not be built");
        return;
    }
    tooltip->setVisible(false);
    tooltip->setCascadeOpacityEnabled(true);
    if (engine::Node* host = tooltipHost()) host->addChild(tooltip, kHudTooltipZ);
}

void BriefingBoosters::createTitle() {
    const engine::Size size = container->getContentSize();
    titleLabel = GVUtils::createLabelWithShadow(
        GVUtils::localize("UI_BIREFING_BOOSTERS_TITLE"), GVUtils::getFontPath("Summer Blaster Italic.otf"), 18,
        engine::Color3B(49, 32, 18), engine::Color3B(116, 79, 68), engine::Color4B(255, 243, 191, 255),
        engine::Size(180, 40), 1, size.width / 2 + 14, size.height - 44, 1);
    if (titleLabel == nullptr) return;
    titleLabel->setCascadeOpacityEnabled(true);
    container->addChild(titleLabel, 1);
}

UIButtonConfirm* BriefingBoosters::getButton(const std::string& name) const {
    for (UIButtonConfirm* button : boosterButtons) {
        if (engine::valueAt(button->getData(), "name").asString() == name) return button;
    }
    return nullptr;
}

// During the tutorial a tap on a booster with none in stock is ignored altogether. Otherwise an
// empty stock brings up the shop alert and takes back armed states and tooltips, while a stocked
// booster shows its tooltip. Nothing is recorded as chosen yet; that waits for onBoosterConfirmed.
void BriefingBoosters::onBoosterSelected(UIButtonConfirm* button) {
    if (MapTutorialLink::isActive()) {
        if (button->getQty() == 0) return;
        MapTutorialLink::onBoosterArmed();
        hideAtOnce(tutorialTooltip);
    }
    map_sounds::play("vl_sfx_togglebutton");
    const ValueMap data = button->getData();
    hideStageTooltip();
    if (button->getQty() == 0) {
        if (MapScene* map = GVUtils::getMapScene()) {
            if (MapLayerUI* hud = map->getMapLayerUI(); hud != nullptr && hud->getCurrenciesBar() != nullptr) {
                hud->getCurrenciesBar()->addRefillBoosterGoToShopAlert(this, data);
            }
        }
        disarmAll();
        hideTooltips(false);
        return;
    }
    // Keeps at most one button armed: with power armed, a tap on xp disarms power. Active buttons
    // are left alone, so several boosters can be equipped together.
    for (UIButtonConfirm* other : boosterButtons) {
        if (other != button && other->getState() == UIButtonConfirm::Armed) other->disarm();
    }
    // The button's position is in the container's space and the tooltip's in its host's, so the
    // point goes through world space. The tooltip is set 40 above the point it is aimed at.
    const Vec2 p = container->convertToWorldSpace(button->getPosition());
    const engine::Node* host = tooltip != nullptr ? tooltip->getParent() : nullptr;
    const Vec2 at = host != nullptr ? host->convertToNodeSpace(p) : p;
    showBoosterTooltip(engine::valueAt(data, "title").asString(), engine::valueAt(data, "tooltip_desc").asString(),
                       Vec2(at.x, at.y + kTooltipRise), at, Vec2(0.5f, 0));
}

// The style is a member that is reused, so both texts are written on each call. The anchor is set
// on the tooltip and on its box alike, and showing comes last, once text and place are set.
void BriefingBoosters::showBoosterTooltip(const std::string& title, const std::string& description,
                                          const Vec2& position, const Vec2& target, const Vec2& anchor) {
    if (tooltip == nullptr) return;
    setText(tooltipStyle, "title_text", title);
    setText(tooltipStyle, "main_text", description);
    tooltip->setPosition(position);
    tooltip->setTexts(engine::Size(150, 0), tooltipStyle, 0, 30);
    tooltip->setAnchorPoint(anchor);
    if (tooltip->getBox() != nullptr) tooltip->getBox()->setAnchorPoint(anchor);
    tooltip->placeAt(target.x, target.y, -11);
    tooltip->show(true);
}

// Records the booster as active and nudges its button 2 units left. In the tutorial the focus
// moves on to the play button, but only if the owner is a stage briefing.
void BriefingBoosters::onBoosterConfirmed(UIButtonConfirm* button) {
    if (MapTutorialLink::isActive()) {
        MapTutorialLink::onBoosterConfirm();
        if (auto* briefing = dynamic_cast<UIMapStageBriefing*>(owner)) briefing->focusPlayButton();
    }
    hideTooltips(true);
    GameBoosters::getInstance()->setActiveBooster(engine::valueAt(button->getData(), "name").asString(), 1);
    button->setPosition(button->getPosition() + Vec2(-kActiveShift, 0));
}

// Undoes the nudge of onBoosterConfirmed. Both moves are relative, so they must come in pairs:
// from 194 to 192 and back to 194.
void BriefingBoosters::onBoosterUnequipped(UIButtonConfirm* button) {
    button->setPosition(button->getPosition() + Vec2(kActiveShift, 0));
}

// Runs on the currency update event. An active button is passed over and keeps its number and
// state; the others are disarmed and take their quantity from GameBoosters again.
void BriefingBoosters::refreshQuantities() {
    for (UIButtonConfirm* button : boosterButtons) {
        if (button->getState() == UIButtonConfirm::Active) continue;
        button->disarm();
        button->updateQty(
            GameBoosters::getInstance()->getBoosterQuantity(engine::valueAt(button->getData(), "name").asString()),
            true);
    }
}

void BriefingBoosters::disarmAll() {
    for (UIButtonConfirm* button : boosterButtons) {
        if (button->getState() == UIButtonConfirm::Armed) button->disarm();
    }
}

void BriefingBoosters::equipBoosterByName(const std::string& name) {
    if (UIButtonConfirm* button = getButton(name)) button->activate();
}

void BriefingBoosters::hideTooltips(bool animated) {
    if (tooltip != nullptr) tooltip->hide(animated, nullptr);
    hideAtOnce(tutorialTooltip);
}

void BriefingBoosters::hideStageTooltip() {
    // The cast gives null for another kind of menu and for a null owner, so the panel also works
    // without a stage briefing.
    auto* briefing = dynamic_cast<UIMapStageBriefing*>(owner);
    GVUITooltip* stageTooltip = briefing != nullptr ? briefing->getStageTooltip() : nullptr;
    if (stageTooltip != nullptr && stageTooltip->isVisible()) stageTooltip->hide(true, nullptr);
}

// Slides the panel in with a small swing: +46, -6 and +3 leave it 43 to the right of where it
// started, after about 0.31 seconds. The moves are relative, so the resting place depends on the
// starting one. `teach` is read once, so that the bubble made now and the callback at the end
// agree.
void BriefingBoosters::playAppearAnim() {
    const bool teach = !GameSave::getInstance()->getTutorialMapTooltipBoosters();
    if (teach) showTutorialTooltip();
    stopAllActions();
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseQuadraticActionOut::create(engine::MoveBy::create(0.15f, Vec2(46, 0))),
                              engine::EaseQuadraticActionOut::create(engine::FadeIn::create(0.15f)), nullptr),
        engine::MoveBy::create(0.066f, Vec2(-6, 0)), engine::MoveBy::create(0.09f, Vec2(3, 0)),
        // Mended: taken as the panel and the briefing began to slide in, the bubble's and the booster's points lay beside where they rest.
        engine::CallFunc::create([this, teach] {
            if (teach) teachAtRest();
        }),
        nullptr));
}

// Makes the tutorial's bubble but leaves it hidden; teachAtRest places it again and hands it on
// once the panel has stopped moving. The style is a local copy, so the booster tooltip's texts are
// not disturbed.
void BriefingBoosters::showTutorialTooltip() {
    ValueMap style = tooltipStyleOf("tooltip_tutorial");
    setText(style, "main_text", "TUTORIAL_BOOSTERS_TOOLTIP_1");
    engine::Node* host = tooltipHost();
    tutorialTooltip = GVUITooltip::create("tutorial_power_tooltip", engine::Size(150, 0), style, 4, nullptr, true,
                                          Vec2::ZERO, 25, 25, Vec2(0.5f, 0), 0, Vec2(10, 10), 0);
    if (tutorialTooltip == nullptr || host == nullptr) {
        engine::log("BriefingBoosters: the boosters tutorial's tooltip could not be built");
        // Null tells teachAtRest and the hiding methods that there is no bubble.
        tutorialTooltip = nullptr;
        return;
    }
    host->addChild(tutorialTooltip, kHudTooltipZ);
    tutorialTooltip->setTexts(engine::Size(170, 0), style, 0, 0);
    tutorialTooltip->setAnchorPoint(Vec2(0.5f, 0));
    if (tutorialTooltip->getBox() != nullptr) tutorialTooltip->getBox()->setAnchorPoint(Vec2(0.5f, 0));
    placeTutorialTooltip();
    tutorialTooltip->setVisible(false);
}

void BriefingBoosters::teachAtRest() {
    if (tutorialTooltip == nullptr) return;
    placeTutorialTooltip();
    UIButtonConfirm* target = getButton("power");
    // Power is the preferred target; without it the last button made is pointed at.
    if (target == nullptr && !boosterButtons.empty()) target = boosterButtons.back();
    // With no button at all the tutorial points at the panel itself.
    Vec2 point = convertToWorldSpace(Vec2::ZERO);
    if (target != nullptr) {
        target->focus();
        point = container->convertToWorldSpace(target->getPosition());
    }
    MapTutorialLink::showPlutonium(tutorialTooltip, point);
}

void BriefingBoosters::placeTutorialTooltip() {
    engine::Node* host = tooltipHost();
    if (tutorialTooltip == nullptr || host == nullptr) return;
    // With the title's anchor at 0.5, a height of 40 and a scale of 1, the point rises 20 from the
    // title's middle to its top. Without a title the panel's own origin is used.
    Vec2 title = titleLabel != nullptr ? titleLabel->getPosition() : Vec2::ZERO;
    // Mended: measured from the title's middle the bubble and its arrow hid the title; they stand off its top.
    if (titleLabel != nullptr) title.y += (1 - titleLabel->getAnchorPoint().y) * titleLabel->getContentSize().height * titleLabel->getScaleY();
    const Vec2 q = host->convertToNodeSpace(titleLabel != nullptr ? container->convertToWorldSpace(title)
                                                                  : convertToWorldSpace(Vec2::ZERO));
    tutorialTooltip->setPosition(Vec2(q.x + 5, q.y + 15));
    tutorialTooltip->placeAt(q.x + 5, q.y, 0);
    // Mended: over a title near the window's edge the bubble ran past it.
    bubble_clearance::keepClear(tutorialTooltip, Vec2(q.x + 5, q.y));
}

// Fades only the buttons, the cast passing over the title and whatever else the container holds;
// the panel itself is neither hidden nor removed.
void BriefingBoosters::hide() {
    disarmAll();
    hideTooltips(true);
    for (engine::Node* child : container->getChildren()) {
        if (auto* button = dynamic_cast<UIButtonConfirm*>(child)) button->fadeOut();
    }
}

// The engine calls this when the panel is removed with clean-up. Clearing the pointers makes a
// second call do nothing here and lets later calls that hide tooltips pass them by.
void BriefingBoosters::cleanup() {
    GVUIMapMenu::cleanup();
    // The tooltips live on the HUD, which outlasts the panel: they go with it.
    for (GVUITooltip** held : {&tooltip, &tutorialTooltip}) {
        if (*held == nullptr) continue;
        (*held)->hide(false, nullptr);
        (*held)->removeFromParentAndCleanup(true);
        *held = nullptr;
    }
}
