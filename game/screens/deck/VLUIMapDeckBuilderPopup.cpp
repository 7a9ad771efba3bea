#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"

#include <memory>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

const Color3B kNameColour(30, 3, 3);
const Color4B kLightOutline(255, 243, 191, 255);
const Color3B kSpawnTitleColour(253, 220, 58);
const Color3B kBoosterTextColour(248, 220, 113);
const Color4B kBoostedValue(100, 255, 100, 255);
const Color3B kWarningColour(255, 98, 60);
const engine::Rect kCoverArea(-250, -15, 750, 465);
constexpr float kPanelWidth = 490;
constexpr float kPanelHeight = 430;
constexpr int kCoverOpacity = 240;
constexpr int kBackKeyCode = 6;  // back or escape

engine::ui::Scale9Sprite* nineSlice(const std::string& frame, const engine::Rect& insets,
                                    const Size& size) {
    engine::ui::Scale9Sprite* sprite = nullptr;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        sprite = engine::ui::Scale9Sprite::createWithSpriteFrameName(frame, insets);
    } else {
        engine::log("VLUIMapDeckBuilderPopup: no image \"%s\"", frame.c_str());
    }
    if (sprite == nullptr) sprite = engine::ui::Scale9Sprite::create();
    sprite->setContentSize(size);
    return sprite;
}

GVButton* imageButton(const std::string& image, const std::string& hover) {
    return GVButton::create(image, image, image, hover, -1,
                            engine::ui::Button::TextureSource::SPRITE_FRAME);
}

std::string roleImage(const std::string& role) {
    if (role == "STAR") return "card_info_skill_booster0001.png";
    if (role == "SUPPORT") return "card_info_skill_booster0003.png";
    if (role == "ARTILLERY") return "card_info_skill_booster0004.png";
    if (role == "DEFENDER") return "card_info_skill_booster0005.png";
    if (role == "STRIKER") return "card_info_skill_booster0006.png";
    return "";
}

bool namesCard(engine::EventCustom* event, const std::string& key) {
    const char* name = static_cast<const char*>(event->getUserData());
    return name != nullptr && key == name;
}

}  // namespace

engine::Sprite* VLUIMapDeckBuilderPopup::frameSprite(const std::string& frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("VLUIMapDeckBuilderPopup: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

VLUIMapDeckBuilderPopup* VLUIMapDeckBuilderPopup::create(VLUIMapDeckBuilder* builder,
                                                         const ValueMap& card, bool inDeck) {
    return engine::initAndAutorelease(
        new VLUIMapDeckBuilderPopup(), [&](VLUIMapDeckBuilderPopup* popup) {
            return popup->initWithConfiguration(builder, card, inDeck);
        });
}

VLUIMapDeckBuilderPopup::~VLUIMapDeckBuilderPopup() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener : listeners) {
        if (listener != nullptr) dispatcher->removeEventListener(listener);
    }
    if (VLUIMapDeckBuilder* screen = builder()) screen->removePopup(this);
}

VLUIMapDeckBuilder* VLUIMapDeckBuilderPopup::builder() const {
    const auto handle = deckBuilder.lock();
    return handle != nullptr ? static_cast<VLUIMapDeckBuilder*>(*handle) : nullptr;
}

std::string VLUIMapDeckBuilderPopup::cardKey() const {
    return valueAt(cardConfig, "key").asString();
}

std::string VLUIMapDeckBuilderPopup::boosterName() const {
    return isTowerCard ? "tower_extra_spawn" : "tactics_cooldown";
}

std::string VLUIMapDeckBuilderPopup::getBoosterClockKey() const {
    return "UIMapDeckBuilderBoosterClockUpdate" + cardKey();
}

bool VLUIMapDeckBuilderPopup::initWithConfiguration(VLUIMapDeckBuilder* builder,
                                                    const ValueMap& card, bool deck) {
    if (!GVUIMapMenu::init()) return false;
    setCascadeOpacityEnabled(true);
    setScale(1.08f);
    if (builder != nullptr) {
        deckBuilder = builder->getWeakHandle();
        builder->addPopup(this);
    }
    cardConfig = card;
    setInDeck(deck);
    language = GameSave::getInstance()->getLanguage();

    skillsByKey.clear();
    const Value& unlockable = valueAt(cardConfig, "unlockable_skills");
    if (unlockable.getType() == Value::Type::VECTOR) {
        for (const Value& skill : unlockable.asValueVector()) {
            const ValueMap& record = engine::mapOf(skill);
            skillsByKey[valueAt(record, "key").asString()] = record;
        }
    }
    const ValueMap& base = engine::mapOf(valueAt(cardConfig, "base_skill"));
    if (!base.empty()) skillsByKey[valueAt(base, "key").asString()] = base;
    skillsUpgradesLimit = valueAt(cardConfig, "skills_upgrades_limit").asInt();
    isTowerCard = CardManager::isTowerType(valueAt(cardConfig, "type").asInt());

    const Size window = engine::Director::getInstance()->getWinSize();
    const float s = GVUtils::getWideScreenScale();
    setPosition(Vec2(window.width * 0.5f, (window.height - 30) * 0.5f) / s);

    panel = nineSlice("card_info_container_big.png", engine::Rect(27, 1, 4, 405),
                      Size(kPanelWidth, kPanelHeight));
    panel->setPosition(128, 0);
    panel->setCascadeOpacityEnabled(true);
    addChild(panel);
    textColumn = engine::Label::create();
    textColumn->setDimensions(kPanelWidth, kPanelHeight);
    textColumn->setAnchorPoint(Vec2::ZERO);
    textColumn->setCascadeOpacityEnabled(true);
    panel->addChild(textColumn);
    contentNode = engine::Node::create();
    contentNode->setPosition(-228, 0);
    contentNode->setCascadeOpacityEnabled(true);
    addChild(contentNode);

    createHeaderTexts();
    cardStats = buildCardStats();
    createBooster();
    createSpawnLimit();
    createCopiesBar();
    createButtons();
    createLevelUpSkills();
    createSkillsHeader();

    cover = QMCoverLayer::create(this);
    if (cover != nullptr) {
        cover->setAnchorPoint(Vec2::ZERO);
        cover->setPosition(getContentSize().width * 0.5f - getPositionX(),
                           getContentSize().height * 0.5f - getPositionY());
        cover->setOpacity(kCoverOpacity);
        cover->setScale(1.0f / s);
        addChild(cover, -1);
    }
    refreshHeader();

    const std::string key = cardKey();
    const char* events[3] = {"on_level_card_change", "on_skill_points_change",
                             "on_amount_card_change"};
    for (int i = 0; i < 3; ++i) {
        const bool skillPoints = i == 1;
        listeners[i] = GVUtils::addNodeEventListener(
            this, events[i], [this, key, skillPoints](engine::EventCustom* event) {
                if (namesCard(event, key)) refreshHeader();
                // Points spent or given back change what the map's badges
                // offer, whichever card they belong to.
                if (skillPoints) {
                    getEventDispatcher()->dispatchCustomEvent("ui_refresh_alerts");
                }
            });
    }
    // The back key closes this pop-up (lesson rules included) and goes no
    // further, so the map's own back handling never sees it.
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (static_cast<int>(code) != kBackKeyCode) return;
        event->stopPropagation();
        hide();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    pushFocus();
    startSkillPointsCallout();
    return true;
}

void VLUIMapDeckBuilderPopup::createHeaderTexts() {
    const ValueMap& info = engine::mapOf(valueAt(cardConfig, "info"));
    engine::Sprite* header = frameSprite("card_info_container_header_big.png");
    header->setPosition(250, 406);
    panel->addChild(header);
    const bool arabic = language == GVUtils::kLanguageArabic;
    engine::Label* name = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString(valueAt(info, "display_name").asString()),
        GVUtils::getFontPath("Summer Blaster.otf"), 24, kNameColour, Size(200, arabic ? 50 : 40), 1,
        1, 0, 0, 0.5f, 0.5f);
    const float nameWidth = name != nullptr ? name->getContentSize().width : 0;
    engine::ui::Scale9Sprite* box =
        nineSlice("card_info_title_box.png", engine::Rect(54, 1, 5, 49), Size(nameWidth + 114, 50));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(header->getContentSize().width * 0.5f, header->getContentSize().height - 7);
    header->addChild(box);
    if (name != nullptr) {
        name->setOverflow(engine::Label::Overflow::SHRINK);
        name->enableOutline(kLightOutline, 2);
        name->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
        box->addChild(name);
    }
    engine::Label* description = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString(valueAt(info, "display_description").asString()),
        GVUtils::getFontPath("Freeroad Regular.ttf"), arabic ? 16 : 18, Color3B::WHITE,
        Size(390, 110), arabic ? 2 : 0, 0, 56, 370, 0, 1);
    if (description != nullptr) {
        description->setLineSpacing(3);
        description->setCascadeOpacityEnabled(true);
        textColumn->addChild(description);
        addFlyingWarning(description);
    }
    cardIcon = frameSprite(valueAt(cardConfig, "icon_new").asString());
    cardIcon->setScale(1.2f);
    cardIcon->setPosition(-6, 78);
    contentNode->addChild(cardIcon);

    const Value& roleValue = valueAt(cardConfig, "card_role_type");
    const std::string role = engine::isPresent(roleValue) ? roleValue.asString() : "STAR";
    roleButton = imageButton(roleImage(role), "card_info_skill_booster_hover.png");
    if (roleButton != nullptr) {
        roleButton->setPosition(
            Vec2(16, cardIcon->getContentSize().width * cardIcon->getScale() - 9));
        cardIcon->addChild(roleButton);
        roleButton->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                onRoleButtonTouch(int(type));
            });
    }
    createRoleTooltip(role);
}

void VLUIMapDeckBuilderPopup::addFlyingWarning(engine::Label* description) {
    const ValueMap stats = buildCardStats();
    if (!engine::isPresent(stats, "range") || valueAt(stats, "targets_flying_units").asBool())
        return;
    flyingWarning = frameSprite("cant_shoot_flying_warning.png");
    flyingWarning->setPosition(description->getContentSize().width * 0.5f, -15);
    flyingWarning->setCascadeOpacityEnabled(true);
    description->addChild(flyingWarning);
    const Size size = flyingWarning->getContentSize();
    if (engine::Label* text =
            GVUtils::createLabel(GVUtils::getLocalizedString("CANT_SHOOT_FLYING"),
                                 GVUtils::getFontPath("Freeroad Bold.ttf"), 14, kWarningColour,
                                 Size(0, 0), size.width + 5, size.height * 0.5f - 3, 0, 0.5f)) {
        flyingWarning->addChild(text);
    }
}

std::string VLUIMapDeckBuilderPopup::fillPercent(const std::string& text, int value) {
    const size_t at = text.find("%d");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + std::to_string(value) + text.substr(at + 2);
}

void VLUIMapDeckBuilderPopup::createBooster() {
    GameBoosters* boosters = GameBoosters::getInstance();
    const std::string remaining = boosters->getRemainingTimeText(boosterName(), cardKey());
    if (remaining.empty()) return;
    boosterClockHolder = frameSprite("reloj_gif_map.png");
    boosterClockHolder->setAnchorPoint(Vec2(0.5f, 0.5f));
    boosterClockHolder->setPosition(cardIcon->getContentSize().width * 0.5f, 42);
    boosterClockHolder->setCascadeOpacityEnabled(true);
    cardIcon->addChild(boosterClockHolder);
    const Size holder = boosterClockHolder->getContentSize();
    boosterTimeLabel = GVUtils::createLabel(
        remaining, GVUtils::getFontPath("Freeroad Bold.ttf"), 16, Color3B::WHITE, Size(0, 0),
        holder.width * 0.75f - 15, holder.height * 0.5f - 4, 0.5f, 0.5f);
    if (boosterTimeLabel != nullptr) boosterClockHolder->addChild(boosterTimeLabel);
    boosterClock = map_menu::addBoosterClockHand(boosterClockHolder);
    if (boosterClock != nullptr) {
        for (engine::Node* child : boosterClock->getChildren()) {
            if (auto* fire = dynamic_cast<GVMenuObject*>(child)) boosterClockFire = fire;
        }
    }

    const float multiplier =
        valueAt(boosters->getBoosterConfig("tactics_cooldown"), "tactics_cooldown_multiplier")
            .asFloat();
    const std::string format =
        GVUtils::getLocalizedString(isTowerCard ? "UI_GIFT_DESCRIPTION_BOOSTER_TOWER_SPAWN"
                                                : "UI_GIFT_DESCRIPTION_BOOSTER_TACTICS_COOLDOWN");
    boosterTextLabel = GVUtils::createLabel(fillPercent(format, int(100 - 100 * multiplier)),
                                            GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 13,
                                            kBoosterTextColour, Size(0, 0), holder.width * 0.5f,
                                            holder.height * 0.5f - 26, 0.5f, 0.5f);
    if (boosterTextLabel != nullptr) {
        boosterTextLabel->enableOutline(Color4B::BLACK, 2);
        boosterClockHolder->addChild(boosterTextLabel, -1);
        const Size text = boosterTextLabel->getContentSize();
        engine::ui::Scale9Sprite* fade =
            nineSlice("asst_txt_fade_boost_description.png", engine::Rect(87, 5, 5, 5), Size(0, 0));
        fade->setAnchorPoint(Vec2(0.5f, 0.5f));
        fade->setContentSize(Size(std::max(fade->getContentSize().width, text.width * 1.5f), 22));
        fade->setPosition(boosterTextLabel->getPosition() + Vec2(0, 1.5f));
        boosterClockHolder->addChild(fade, -2);
    }
    schedule([this](float dt) { updateBoosterClock(dt); }, 1.0f, getBoosterClockKey());
}

void VLUIMapDeckBuilderPopup::updateBoosterClock(float /*elapsed*/) {
    if (boosterClockHolder == nullptr) return;
    const std::string remaining =
        GameBoosters::getInstance()->getRemainingTimeText(boosterName(), cardKey());
    if (boosterTimeLabel != nullptr) boosterTimeLabel->setString(remaining);
    if (remaining.empty()) fadeOutBoosterClock();
}

void VLUIMapDeckBuilderPopup::fadeOutBoosterClock() {
    getScheduler()->unschedule(getBoosterClockKey(), this);
    if (boosterClockHolder == nullptr) return;
    for (engine::Node* node : {static_cast<engine::Node*>(boosterClockFire),
                               static_cast<engine::Node*>(boosterClockHolder),
                               static_cast<engine::Node*>(boosterClock)}) {
        if (node == nullptr) continue;
        engine::FiniteTimeAction* fade = node == boosterClockHolder
                                             ? static_cast<engine::FiniteTimeAction*>(engine::FadeOut::create(0.3f))
                                             : GVFadeOut::create(0.3f);
        node->runAction(engine::Sequence::create(fade, engine::RemoveSelf::create(), nullptr));
    }
    boosterClockHolder = nullptr;
    boosterClock = nullptr;
    boosterClockFire = nullptr;
    boosterTimeLabel = nullptr;
    boosterTextLabel = nullptr;
}

void VLUIMapDeckBuilderPopup::createSpawnLimit() {
    engine::Label* title = GVUtils::createLabel(GVUtils::getLocalizedString("UI_INFO_SPAWN_LIMIT"),
                                                GVUtils::getFontPath("Freeroad Bold.ttf"), 18,
                                                kSpawnTitleColour, Size(0, 0), 55, 215, 0, 0.5f);
    if (title == nullptr) return;
    title->enableOutline(Color4B::BLACK, 1);
    textColumn->addChild(title);
    const int limit = valueAt(cardConfig, "qty_limit").asInt();
    std::string text = limit == 0 ? GVUtils::getLocalizedString("UI_INFO_SPAWN_LIMIT_UNLIMITED")
                                  : std::to_string(limit);
    const bool boosted =
        limit != 0 &&
        !GameBoosters::getInstance()->getRemainingTimeText("tower_extra_spawn", cardKey()).empty();
    if (boosted) text = std::to_string(limit + 1);
    const float x = title->getContentSize().width + 7 + 55 - (limit == 0 ? 4 : 0);
    engine::Label* value = GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Regular.ttf"),
                                                18, Color3B::WHITE, Size(0, 0), x, 215, 0, 0.5f);
    if (value == nullptr) return;
    value->enableOutline(Color4B::BLACK, 1);
    if (boosted) value->setTextColor(kBoostedValue);
    textColumn->addChild(value);
}

void VLUIMapDeckBuilderPopup::createCopiesBar() {
    engine::Sprite* levelBarFrame = frameSprite("hero_room_stats_barlevel_container.png");
    levelBarFrame->setPosition(-6, -51);
    levelBarFrame->setScale(1.24f);
    contentNode->addChild(levelBarFrame);
    copiesBarBack = frameSprite("card_info_container_small_bar_0001.png");
    copiesBarBack->setPosition(7, -90);
    contentNode->addChild(copiesBarBack);
    copiesBarFill = frameSprite("card_info_container_small_bar_0003.png");
    copiesBarFill->setAnchorPoint(Vec2(0, 0.5f));
    copiesBarFill->setPosition(0, 10);
    copiesBarBack->addChild(copiesBarFill);
    chargedBarEffect = GVMenuObject::createWithSkeleton("chargedbar");
    chargedBarEffect->setPosition(-3, 27);
    chargedBarEffect->playAnimation("idle", true);
    copiesBarBack->addChild(chargedBarEffect);
    GVMenuObject* stripes = GVMenuObject::createFromFile("charged_bar_stripes_animations.plist");
    stripes->setPosition(84, -17);
    stripes->playAnimation("run", true);
    chargedBarEffect->addChild(stripes);
    levelBadge = frameSprite("card_info_card_level_0001.png");
    levelBadge->setPosition(-11, 12);
    copiesBarBack->addChild(levelBadge);

    const bool arabic = language == GVUtils::kLanguageArabic;
    const bool tall = language == 13 || language == 12 || language == 11 || language == 10 ||
                      language == 9 || language == 7;
    const float levelOffset = arabic ? -1.0f : (tall ? 0.0f : -2.0f);
    const float copiesOffset = arabic ? 0.0f : (tall ? 1.0f : -1.0f);
    const Size badge = levelBadge->getContentSize();
    levelLabel = GVUtils::createLabel("1", GVUtils::getFontPath("Freeroad Bold.ttf"), 18,
                                      Color3B::BLACK, Size(0, 0), badge.width / 2,
                                      badge.height / 2 + levelOffset, 0.5f, 0.5f);
    if (levelLabel != nullptr) levelBadge->addChild(levelLabel);
    const Size bar = copiesBarBack->getContentSize();
    copiesLabel =
        GVUtils::createLabel("0", GVUtils::getFontPath("Freeroad-Black.ttf"), 18, Color3B::WHITE,
                             Size(0, 0), bar.width / 2, bar.height / 2 + copiesOffset, 0.5f, 0.5f);
    if (copiesLabel != nullptr) {
        copiesLabel->enableOutline(Color4B(30, 3, 3, 255), 2);
        copiesBarBack->addChild(copiesLabel);
    }
}

void VLUIMapDeckBuilderPopup::pushFocus() {
    GVFocusController* focus = GVFocusController::getInstance();
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (!tutorial->isActive()) {
        focus->pushView(this, closeButton, true);
        return;
    }
    GVFocus* first = nullptr;
    if (tutorial->isDeckTutorial()) {
        first = equipButton;
    } else if (!skillPages.empty()) {
        const bool basePlusTwo = tutorial->isSkillUpgradeTutorial() && skillPages.size() == 3;
        first = skillPages[basePlusTwo ? 1 : 0];
    }
    focus->pushViewWithContext("tutorial", this, first, true);
}

DeckTutorial::CardPopupPoints VLUIMapDeckBuilderPopup::getLessonPoints() const {
    const auto worldOf = [](const engine::Node* node) {
        return node != nullptr && node->getParent() != nullptr
                   ? node->getParent()->convertToWorldSpace(node->getPosition())
                   : Vec2::ZERO;
    };
    DeckTutorial::CardPopupPoints points;
    points.equipButton = worldOf(equipButton);
    points.powerUpButton = worldOf(skillPointsIcon);
    // The lesson scales these by the wide-screen scale itself.
    const float s = GVUtils::getWideScreenScale();
    for (const VLUIMapDeckBuilderPowerUp* page : skillPages) {
        if (!page->isBaseSkill()) points.skills.push_back(worldOf(page) / s);
    }
    // Asked later, when the pop-up may be gone.
    std::weak_ptr<GVUIMapMenu* const> self = getWeakHandle();
    points.descriptionPopup = [self, worldOf] {
        const auto handle = self.lock();
        if (handle == nullptr) return Vec2::ZERO;
        const auto* popup = static_cast<const VLUIMapDeckBuilderPopup*>(*handle);
        return worldOf(popup->getPowerUpDescription());
    };
    return points;
}

void VLUIMapDeckBuilderPopup::createButtons() {
    closeButton = imageButton("asst_close_btn.png", "asst_close_btn_hover.png");
    if (closeButton != nullptr) {
        closeButton->setPosition(Vec2(479, 420));
        closeButton->addTouchEventListener(
            [this](engine::Ref*, TouchType type) { onCloseButtonTouch(int(type)); });
        closeButton->setOnClick([this](GVFocus*) { onCloseButtonTouch(int(TouchType::ENDED)); });
        panel->addChild(closeButton);
    }
    equipButton = GVUtils::createTextButton(
        kEquipImageAvailable, kEquipImageAvailable, kEquipImageAvailable, "BUTTON_EQUIP",
        GVUtils::getFontPath("Freeroad-Black.ttf"), 26, kNameColour,
        [this](engine::Ref*, int type) { onEquipButtonTouch(type); }, 245, 20,
        "card_info_equip_button_hover.png", -1, false);
    if (equipButton == nullptr) return;
    equipButton->setScale9Enabled(true);
    equipButton->setCapInsets(engine::Rect(92, 34, 4, 4));
    if (engine::Label* title = equipButton->getTitleRenderer())
        title->enableOutline(kLightOutline, 1);
    equipButton->setOnClick([this](GVFocus*) { onEquipButtonTouch(int(TouchType::ENDED)); });
    equipButton->setOnFocusChanged([this](GVFocus*, bool gained) {
        if (unlockTooltip == nullptr) return;
        if (gained && !unlockTooltip->isVisible()) unlockTooltip->show(true);
        if (!gained && unlockTooltip->isVisible()) unlockTooltip->hide(false, {});
    });
    equipButtonSize = equipButton->getContentSize();
    equipImage_ = kEquipImageAvailable;
    panel->addChild(equipButton);
}

void VLUIMapDeckBuilderPopup::onEquipButtonTouch(int type) {
    map_menu::buttonTouchFeedback(equipButton, type, 1.0f);
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (tutorial->isActive()) {
        if (tutorial->isKindTwo()) return;
        const int step = tutorial->getStep();
        if (tutorial->isDeckTutorial() && (step == 1 || step == 18)) return;
    }
    if (TouchType(type) != TouchType::ENDED || hidden_) return;
    // A locked card explains how it is unlocked instead.
    if (unlockState >= 3 && unlockState <= 6) {
        if (unlockTooltip != nullptr) unlockTooltip->show(true);
        return;
    }
    GVSoundHooks::play("vl_sfx_confirmaction");
    if (VLUIMapDeckBuilder* screen = builder()) screen->startEquipMode(cardConfig);
    hide();
}

void VLUIMapDeckBuilderPopup::onCloseButtonTouch(int type) {
    map_menu::buttonTouchFeedback(closeButton, type, 1.0f);
    if (TouchType(type) != TouchType::ENDED || hidden_) return;
    GVSoundHooks::play("vl_sfx_back-closebutton");
    hide();
}

void VLUIMapDeckBuilderPopup::onCoverTouch(engine::Touch* touch) {
    if (DeckTutorial::getInstance()->isActive()) {
        DeckTutorial::getInstance()->nextTooltipText();
        return;
    }
    if (touch == nullptr || panel == nullptr) return;
    if (kCoverArea.containsPoint(panel->convertToNodeSpace(touch->getLocation()))) return;
    hide();
}

void VLUIMapDeckBuilderPopup::hide() {
    if (hidden_) return;
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (tutorial->isActive()) {
        // The skill lesson keeps the pop-up open to its end; its first
        // page turns on any attempt to close it.
        if (tutorial->getStep() == 18) {
            tutorial->nextTooltipText();
            return;
        }
        if (tutorial->isSkillUpgradeTutorial() || tutorial->isWaitingEquipButton()) return;
        if (tutorial->isKindTwo()) {
            tutorial->onButtonUpgradeExit();
        } else {
            tutorial->endCardInfoStep();
        }
    }
    hidden_ = true;
    fadeOutBoosterClock();
    retain();
    if (VLUIMapDeckBuilder* screen = builder()) screen->clearSelectedItem();
    // With clean-up: the closing button's bounce is still running, and the
    // action manager would keep that paused button alive for the run. The
    // pop-up leaves the screen's list of open pop-ups when it is destroyed.
    removeFromParentAndCleanup(true);
    autorelease();
}

void VLUIMapDeckBuilderPopup::onExit() {
    GVFocusController* focus = GVFocusController::getInstance();
    focus->popView(true);
    if (DeckTutorial::getInstance()->getStep() == 0 && focus->getCurrentContext() != "default")
        focus->setContext("default");
    GVUIMapMenu::onExit();
}
