/*
 * Fills and moves an information panel for one selected game object. setObject stores the object,
 * raises its info-shown flag and calls refresh, which reads the object's data map and finds a
 * layout for its type name in the settings. While rebuild_ is set, refresh also lays out the
 * panel; later refreshes, started by the object's change event, rewrite just the life and stat
 * values. Texts must be written before layout runs, because positions and the panel's width come
 * from measured labels. A sibling banner is shifted down when the panel slides in and back when it
 * slides out.
 */
#include "game/hud/GVGameInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/text/TrueTypeConfig.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/core/GVStage.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/NotificationArt.h"
#include "game/hud/NotificationTooltipEnemies.h"
#include "game/uikit/StatText.h"
#include "game/hud/UIGameAchivements.h"
#include "game/meta/GameDifficulty.h"
#include "game/powers/GVPowerCard.h"
#include "game/save/GameSave.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using notification_settings::mapAt;
using notification_settings::vectorAt;
using notification_settings::pointAt;
using engine::valueAt;

namespace {

// Height between the hidden and the shown place; slideIn also divides by it to scale its duration.
constexpr float kSlideOffset = 100.0f;
constexpr const char* kDefaultBack = "top_info_units_background.png";
constexpr const char* kTowerBack = "top_info_towers_background.png";
constexpr float kDescriptionLineHeight = 28.0f;
const engine::Vec2 kNamePosition(58.0f, 20.0f);

// A dynamic_cast of null gives null, so a null object counts as not showable and callers need no
// test of their own.
bool isShowable(GVGameObject* object) {
    return dynamic_cast<GVUnit*>(object) != nullptr || dynamic_cast<GVTower*>(object) != nullptr ||
           dynamic_cast<GVPowerCard*>(object) != nullptr;
}

constexpr const char* kPanelFont = "Freeroad Bold Italic.ttf";

// Mends letters drawn as boxes: words follow the language of the moment, so the font does too.
void setText(engine::Label* label, const std::string& text) {
    if (label == nullptr) return;
    engine::TrueTypeConfig config = label->getTrueTypeConfig();
    const std::string font = GVUtils::getFontPath(kPanelFont);
    // A label with an empty fontFile keeps its config. The comparison avoids setting the same
    // config again at each refresh.
    if (!config.fontFile.empty() && config.fontFile != font) {
        config.fontFile = font;
        label->setTrueTypeConfig(config);
    }
    if (label->getString() != text) label->setString(text);
}

engine::Label* panelLabel(int size) {
    engine::Label* label = engine::Label::createWithTTF("", GVUtils::getFontPath(kPanelFont), size);
    // If the font label can't be made, a plain one takes its place, so the lines below and init
    // have a label to work on.
    if (label == nullptr) label = engine::Label::create();
    // With the anchor at the left middle, a label's position is where its text starts, and longer
    // text grows to the right only.
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    return label;
}

bool isArabic() { return GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic; }

// Looks among the panel's siblings, so the banner is found only when both hang under the same
// parent. The result is null while the panel has no parent, and when the child is absent or of
// another type.
UIGameAchivements* questBanner(engine::Node* panel) {
    engine::Node* parent = panel->getParent();
    if (parent == nullptr) return nullptr;
    return dynamic_cast<UIGameAchivements*>(parent->getChildByName(UIGameAchivements::kNodeName));
}

}  // namespace

// A panel whose init fails is deleted here. A good one goes to the autorelease pool, so the caller
// must add it to a parent or retain it to keep it.
GVGameInfo* GVGameInfo::create() {
    auto* panel = new (std::nothrow) GVGameInfo();
    if (panel != nullptr && panel->init()) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

GVGameInfo::~GVGameInfo() {
    if (listener_ != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    }
}

// Creates the nodes that refresh and layout use without null checks, so neither may run before
// this succeeds. infoButton_ may stay null, and its users test for that. Without a current scene
// the panel is not registered and the difficulty factor stays 1.
bool GVGameInfo::init() {
    if (!GVGameObject::init()) return false;
    notification_art::load();
    settings_ = mapAt(GameSettings::getInstance()->guiIngameSettings, "bottom_info");
    GVStage* scene = GVStage::current();

    background_ = engine::ui::Scale9Sprite::create();
    // Anchored at its top centre, the background grows evenly to both sides when layout changes
    // its width.
    background_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    if (scene != nullptr) scene->registerGameObject(this);
    addChild(background_);

    picture_ = engine::Sprite::create();
    picture_->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    picture_->setPosition(4.0f, 3.0f);
    background_->addChild(picture_);

    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("top_info_units_life_bar.png");
    lifeBar_ = engine::ProgressTimer::create(bar != nullptr ? bar : engine::Sprite::create());
    lifeBar_->setType(engine::ProgressTimer::Type::BAR);
    lifeBar_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The midpoint at the left and a change rate along x alone make the bar shrink toward its left
    // edge at full height.
    lifeBar_->setMidpoint(engine::Vec2(0.0f, 0.5f));
    lifeBar_->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    lifeBar_->setPercentage(100.0f);
    lifeBar_->setPosition(pointAt(settings_, "health_life_bar_position"));
    background_->addChild(lifeBar_);

    healthLabel_ = panelLabel(11);
    healthLabel_->setString("100/100");
    healthLabel_->enableOutline(engine::Color4B(43, 91, 4, 255), 1);
    healthLabel_->setPosition(pointAt(settings_, "health_life_bar_text_position"));
    background_->addChild(healthLabel_);

    nameLabel_ = panelLabel(isArabic() ? 15 : 16);
    nameLabel_->setMaxLineWidth(valueAt(settings_, "name_text_max_width").asFloat());
    nameLabel_->setPosition(kNamePosition);
    background_->addChild(nameLabel_);

    descriptionLabel_ = panelLabel(13);
    descriptionLabel_->setColor(engine::Color3B(253, 244, 0));
    descriptionLabel_->setMaxLineWidth(valueAt(settings_, "description_text_max_width").asFloat());
    descriptionLabel_->setLineHeight(kDescriptionLineHeight);
    descriptionLabel_->setPosition(pointAt(settings_, "description_position"));
    background_->addChild(descriptionLabel_);

    // Both lists get exactly kSlots entries; refreshStats and layout index them by slot without a
    // bounds check.
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::Label* label = panelLabel(13);
        engine::Sprite* icon = engine::Sprite::create();
        background_->addChild(label);
        background_->addChild(icon);
        statLabels_.push_back(label);
        statIcons_.push_back(icon);
    }

    infoButton_ = GVUtils::createButtonAt(
        "top_info_units_background_button.png", "top_info_units_background_button.png",
        "top_info_units_background_button.png",
        [this](engine::Ref* sender, int type) { infoButtonTouched(sender, type); }, "", 0, false,
        0.0f, 0.0f);
    if (infoButton_ != nullptr) {
        infoButton_->setHitAreaPadding(16.0f, 16.0f);
        background_->addChild(infoButton_);
        // The button starts off; placeInfoButton turns it on for the types that offer it.
        infoButton_->setEnabled(false);
        infoButton_->setVisible(false);
    }

    setVisible(false);
    scale_ = GVUtils::getNotchUiScale().x;
    setScale(scale_);
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // This comes to half the visible width: at 1080 it is (1080 - 610) * 0.5 + 305 = 540.
    shownX_ = (visible.width - 610.0f) * 0.5f + 305.0f;
    shownY_ = GVUtils::getAnchoredPosition(GVUtils::kAnchorTop, 0.0f,
                                           10.0f * GVUtils::getWideScreenScale())
                  .y;
    // The two corrections exclude each other, and the notch is tested first.
    if (GVUtils::isNotchedScreen()) {
        shownX_ -= 8.0f;
    } else if (GVUtils::hasRoundedCorners()) {
        shownY_ -= 10.0f;
    }
    // Starts one full slide above the shown place, so the first slideIn takes its whole 0.2
    // seconds.
    setPosition(shownX_, shownY_ + kSlideOffset);
    rebuild_ = true;

    // The event carries the changed object as user data, and only the shown one triggers a
    // refresh. The null test keeps an event without data from matching a panel that shows nothing.
    listener_ = engine::EventListenerCustom::create("on_info_changed", [this](engine::EventCustom* event) {
        if (event->getUserData() != nullptr && event->getUserData() == shown_.get()) refresh();
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_, this);
    listener_ = nullptr;  // the dispatcher drops it with the node

    if (scene != nullptr) {
        const ValueMap& challenge = scene->getChallengeData();
        // Read once here and kept; refresh applies it to objects whose army is 0.
        difficultyFactor_ = GameDifficulty::getInstance()->getDamageModifier(
            scene->getWorldName(), scene->getStageIndex(), valueAt(challenge, "challenge_id").asInt());
    }
    return true;
}

// Clears the flag on the shown object and takes back the registration made in init, both before
// the base class cleans up.
void GVGameInfo::cleanup() {
    if (GVGameObject* object = shown_.get()) object->setInfoShown(false);
    if (GVStage* scene = GVStage::current()) scene->removeGameObject(this);
    GVGameObject::cleanup();
}

// --- The shown object ---

void GVGameInfo::slideIn() {
    // Cancels an unfinished slideOut, whose closing Hide would otherwise make the panel vanish
    // after it was shown again.
    stopAllActions();
    if (UIGameAchivements* banner = questBanner(this)) banner->shiftDown();
    // Keeps the speed the same from any height: 100 units away takes 0.2 seconds, 50 units away
    // takes 50 / 100 * 0.2 = 0.1.
    const float duration = std::fabs(getPositionY() - shownY_) / kSlideOffset * 0.2f;
    // The panel is already in place, so the exact position is set and no move is started.
    if (duration < 1.1920929e-7f) {
        setPosition(shownX_, shownY_);
        return;
    }
    setVisible(true);
    runAction(engine::MoveTo::create(duration, engine::Vec2(shownX_, shownY_)));
}

// Takes 0.2 seconds whatever distance is left. Hide comes after the move, so the panel stays
// visible while it leaves. shown_ is not touched here; that is up to the caller.
void GVGameInfo::slideOut() {
    stopAllActions();
    runAction(engine::Sequence::create(
        engine::MoveTo::create(0.2f, engine::Vec2(shownX_, shownY_ + kSlideOffset)),
        engine::Hide::create()));
    if (UIGameAchivements* banner = questBanner(this)) banner->shiftBack();
}

// The slide is chosen first, while shown_ still holds the old object: null slides the panel out
// only if something was shown. An object that is no unit, tower or card starts no slide here, but
// refresh then gets no data for it and slides the panel out.
void GVGameInfo::setObject(GVGameObject* object) {
    if (isShowable(object)) {
        slideIn();
    } else if (object == nullptr && shown_.get() != nullptr) {
        slideOut();
    }
    // The shown object announces the changes of what the panel shows
    // ("on_info_changed") only while its flag is set.
    if (GVGameObject* old = shown_.get()) {
        // The old object is released before the new one is taken, so passing the same object again
        // still ends with its flag set and the object selected.
        old->setInfoShown(false);
        old->deselect();
    }
    // Both members must be set before refresh, which reads the object from shown_ and fills name,
    // picture and layout only under rebuild_.
    shown_ = object;
    rebuild_ = true;
    if (object != nullptr) {
        object->setInfoShown(true);
        object->select();
        refresh();
    }
}

// Unlike setObject(nullptr), this does not deselect the object. A call for an object other than
// the shown one ends after the base class has handled it.
void GVGameInfo::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    if (object == nullptr || object != shown_.get()) return;
    object->setInfoShown(false);
    shown_ = nullptr;
    slideOut();
}

// --- Filling ---

void GVGameInfo::refresh() {
    GVGameObject* object = shown_.get();
    // An absent, removed or unsuitable object gives an empty map, which leaves basic empty and
    // sends the panel out. Past that test, object is therefore not null.
    const ValueMap info =
        object != nullptr && !object->isRemoved() && isShowable(object) ? object->getInfoData()
                                                                        : ValueMap{};
    const ValueMap& basic = mapAt(info, "basic_info");
    if (basic.empty()) {
        slideOut();
        return;
    }
    const Value& army = valueAt(basic, "army");
    // The difficulty factor applies only when army is present and 0. The type test tells an absent
    // army from a real 0.
    damageFactor_ = army.getType() != Value::Type::NONE && army.asInt() == 0 ? difficultyFactor_ : 1.0f;
    const std::string typeName = valueAt(basic, "type").asString();
    const ValueMap& type = mapAt(mapAt(settings_, "types"), typeName);
    // Logged only during a rebuild, so a change of the shown object does not repeat the message.
    if (type.empty() && rebuild_) {
        engine::log("GVGameInfo: no layout for the info type \"%s\" of \"%s\"; only its name shows",
                    typeName.c_str(), object->getName().c_str());
    }

    // Name, picture and description are taken once per selection, while life and stats below
    // follow each change.
    if (rebuild_) {
        setText(nameLabel_, GVUtils::getLocalizedString(valueAt(basic, "display_name").asString()));
        const bool hasPicture = basic.count("display_bottom_image") != 0;
        if (hasPicture) {
            picture_->setSpriteFrame(valueAt(basic, "display_bottom_image").asString());
        }
        picture_->setVisible(hasPicture);
        if (valueAt(type, "has_description").asBool()) {
            setText(descriptionLabel_,
                    GVUtils::getLocalizedString(valueAt(basic, "description_short").asString()));
            descriptionLabel_->setPosition(pointAt(
                settings_, hasPicture ? "description_position_with_image" : "description_position"));
        }
    }
    // The order matters: layout measures the stat labels and reads their visibility, so
    // refreshStats goes first. rebuild_ is cleared at the end because refreshLife and the layout
    // call still depend on it.
    refreshLife(info, type);
    refreshStats(info, type);
    if (rebuild_) layout(type, mapAt(basic, "icons"), info);
    currentType_ = valueAt(info, "type").asString();
    rebuild_ = false;
}

void GVGameInfo::refreshLife(const ValueMap& info, const ValueMap& type) {
    // For these types layout hides the bar and its label.
    if (!valueAt(type, "has_life_bar").asBool()) return;
    const float initHealth = valueAt(info, "initHealth").asFloat();
    float target = 100.0f;
    // A starting health below 1 counts as immortal: a localized word replaces the numbers and the
    // bar stays full. The test also keeps zero out of the division below.
    if (initHealth < 1.0f) {
        setText(healthLabel_, GVUtils::getLocalizedString("IMMORTAL"));
    } else {
        const float health = valueAt(info, "health").asFloat();
        char text[101];
        // Fractions are cut off, not rounded: 99.9 of 150 reads "99/150".
        std::snprintf(text, sizeof text, "%i/%i", engine::truncateSaturating<int>(health),
                      engine::truncateSaturating<int>(initHealth));
        setText(healthLabel_, text);
        // Equals health / initHealth in percent: 150 of 200 gives (1 - 50 / 200) * 100 = 75.
        target = (1.0f - (initHealth - health) / initHealth) * 100.0f;
    }
    // A newly selected object gets its level at once; an animation from the previous object's
    // level would look like a change of health.
    if (rebuild_) {
        lifeBar_->stopAllActions();
        lifeBar_->setPercentage(target);
    } else {
        const float current = lifeBar_->getPercentage();
        lifeBar_->stopAllActions();
        // Runs 0.01 seconds per percentage point, so a drop from 100 to 75 takes 0.25. It starts
        // from the level on screen, so a change during an animation causes no jump.
        lifeBar_->runAction(
            engine::ProgressFromTo::create(std::fabs(target - current) * 0.01f, current, target));
    }
    healthLabel_->setVisible(true);
    lifeBar_->setVisible(true);
}

void GVGameInfo::refreshStats(const ValueMap& info, const ValueMap& type) {
    const engine::ValueVector& data = vectorAt(type, "data");
    const ValueMap& statSettings = mapAt(settings_, "data");
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::Label* label = statLabels_[slot];
        engine::Sprite* icon = statIcons_[slot];
        // Slots beyond the type's list are hidden, and list entries beyond kSlots are not shown.
        if (slot >= static_cast<int>(data.size())) {
            label->setVisible(false);
            icon->setVisible(false);
            continue;
        }
        const std::string key = data[slot].asString();
        label->setVisible(true);
        icon->setVisible(true);
        const auto own = info.find(key);
        // The value has three sources, tried in order: the entry under key, then for damage alone
        // whatever findDamage gets from info, and last the localized emptyValue from the stat's
        // settings.
        const Value* damage = key == "damage" && own == info.end() ? stat_text::findDamage(info) : nullptr;
        if (own != info.end()) {
            if (stat_text::isArmour(key)) stat_text::showArmourTier(icon, own->second.asInt());
            setText(label, stat_text::format(key, own->second, damageFactor_));
        } else if (damage != nullptr) {
            setText(label, stat_text::format("damage", *damage, damageFactor_));
        } else {
            setText(label, GVUtils::getLocalizedString(
                               valueAt(mapAt(statSettings, key), "emptyValue").asString()));
        }
        label->setOverflow(engine::Label::Overflow::SHRINK);
        // For this text the number gives way to the infinity mark under the icon. During a rebuild
        // layout creates a new mark afterwards and decides its visibility from the label hidden
        // here.
        if (key == "skulls" && label->getString() == "999") {
            label->setVisible(false);
            for (engine::Node* mark : icon->getChildren()) mark->setVisible(true);
        }
    }
}

// Places the slots from left to right with a cursor that advances by each label's width, then
// sizes the background to fit. It relies on the texts and the visibility that refreshStats has
// just set.
void GVGameInfo::layout(const ValueMap& type, const ValueMap& icons, const ValueMap& info) {
    (void)info;
    const std::string back =
        type.count("back_image") != 0 ? valueAt(type, "back_image").asString() : kDefaultBack;
    const bool tower = back == kTowerBack;
    // When no frame has this name the panel keeps the background it has.
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(back)) {
        background_->setSpriteFrame(frame);
    }
    // A name wider than 90 units, or 120 on the tower panel, pushes the stats and the right edge
    // outward by the surplus. On the default panel a name 110 wide gives an excess of 20 and a
    // width of 290 + 20 = 310.
    const float excess = std::max(0.0f, nameLabel_->getContentSize().width - (tower ? 120.0f : 90.0f));
    background_->setCapInsets(engine::Rect(128.0f, 25.0f, 4.0f, 4.0f));

    const ValueMap& positions =
        mapAt(settings_, tower ? "data_positions_without_lifebar" : "data_positions");
    const bool lifeBar = valueAt(type, "has_life_bar").asBool();
    lifeBar_->setVisible(lifeBar);
    healthLabel_->setVisible(lifeBar);
    // Without a position of its type the name keeps its place on the panel.
    engine::Vec2 namePosition =
        type.count("name_position") != 0 ? pointAt(type, "name_position") : kNamePosition;
    if (isArabic()) namePosition.y += 3.0f;
    nameLabel_->setPosition(namePosition);
    descriptionLabel_->setVisible(valueAt(type, "has_description").asBool());

    engine::Vec2 cursor = pointAt(positions, "first_position") + engine::Vec2(excess, 0.0f);
    const float iconToText = valueAt(positions, "distance_icon_text").asFloat();
    const float spacing = valueAt(positions, "distance_stats").asFloat();
    const ValueMap& statSettings = mapAt(settings_, "data");
    const engine::ValueVector& data = vectorAt(type, "data");
    bool slotDropped = false;
    for (int slot = 0; slot < kSlots && type.count("data") != 0; ++slot) {
        engine::Sprite* icon = statIcons_[slot];
        engine::Label* label = statLabels_[slot];
        // The icons are reused between objects, so marks left from the previous one must go or
        // they would pile up.
        icon->removeAllChildren();
        if (slot >= static_cast<int>(data.size())) {
            icon->setVisible(false);
            label->setVisible(false);
            continue;
        }
        const std::string key = data[slot].asString();
        const ValueMap& statSetting = mapAt(statSettings, key);
        // An icon named by the object itself wins over the one in the stat's settings.
        const std::string frame = !icons.empty() && icons.count(key) != 0
                                      ? valueAt(icons, key).asString()
                                      : valueAt(statSetting, "icon").asString();
        if (!frame.empty()) icon->setSpriteFrame(frame);
        if (statSetting.count("armorIcon") != 0) {
            stat_text::addArmourPips(icon, valueAt(statSetting, "armorIcon").asString());
            const auto own = info.find(key);
            // refreshStats ran before these pips were added, so the tier has to be applied again
            // to the new ones.
            if (own != info.end()) stat_text::showArmourTier(icon, own->second.asInt());
        }
        if (key == "skulls") {
            engine::Sprite* infinity =
                engine::Sprite::createWithSpriteFrameName("gui_bottom_info_icon_infinite.png");
            if (infinity == nullptr) infinity = engine::Sprite::create();
            infinity->setPosition(31.0f, 10.0f);
            infinity->setVisible(!label->isVisible() && label->getString() == "999");
            icon->addChild(infinity);
        }
        icon->setPosition(cursor);
        label->setPosition(cursor + engine::Vec2(iconToText, 0.0f));
        // A distance or duration without a value gives up its slot: the cursor stays, so the next
        // stat takes the place, and the type's extra_width is not added.
        if ((key == "distance" || key == "duration") &&
            (label->getString() == "None" || label->getString().empty())) {
            icon->setVisible(false);
            label->setVisible(false);
            slotDropped = true;
            continue;
        }
        // With a spacing of 30 and a label 25 wide, the next icon stands 55 further right.
        cursor.x += spacing + label->getContentSize().width;
    }
    float width = tower ? 396.0f : 290.0f;
    if (type.count("extra_width") != 0 && !slotDropped) width += valueAt(type, "extra_width").asFloat();
    background_->setContentSize(engine::Size(excess + width, 41.0f));
    placeInfoButton(type, mapAt(info, "basic_info"));
    // Widens the panel when the stats run past the computed width, and never narrows it.
    if (background_->getContentSize().width < cursor.x) {
        background_->setContentSize(engine::Size(cursor.x, 41.0f));
    }
}

// Offers the button when the type shows it, the object does not hide it and the world's polaroid
// data is in the cache, but not on stage 1 of wasteland. The position is taken from the
// background's width, so the content size must be set before the call.
void GVGameInfo::placeInfoButton(const ValueMap& type, const ValueMap& basic) {
    if (infoButton_ == nullptr) return;
    GVStage* scene = GVStage::current();
    const std::string world = scene != nullptr ? scene->getWorldName() : std::string();
    const bool firstStage = world == "wasteland" && scene != nullptr && scene->getStageIndex() == 1;
    bool offered = !firstStage && valueAt(type, "show_button_notification").asBool() &&
                   !valueAt(basic, "hide_button_notification").asBool();
    // The pop-up the button opens shows the enemy's polaroid.
    if (offered) notification_art::loadPolaroids();
    // The lookup must follow loadPolaroids to find what that call brings in. It is skipped when
    // the button is already ruled out.
    offered = offered && GVExoSkeletonDataCache::getInstance()->find("encyclopedia_polaroids_" + world) != nullptr;
    infoButton_->setVisible(offered);
    infoButton_->setEnabled(offered);
    if (offered) {
        infoButton_->setPosition(
            engine::Vec2(background_->getContentSize().width - 43.0f, 26.0f));
    }
}

void GVGameInfo::infoButtonTouched(engine::Ref*, int type) {
    // Other touch stages are ignored, so a press opens nothing until it ends.
    if (type != GVNotificationTooltipBase::kTouchEnded) return;
    GVNotificationController* controller = GVNotificationController::getInstance();
    GVStage* scene = GVStage::current();
    GVGameObject* object = shown_.get();
    // The state is tested again at the tap, because the object may be gone or play stopped since
    // the button was placed. An open tooltip blocks a second one.
    if (!isVisible() || infoButton_ == nullptr || !infoButton_->isVisible() || object == nullptr ||
        controller->isTooltipOpen() || scene == nullptr || !scene->isPlaying()) {
        return;
    }
    NotificationTooltipEnemies* popup = NotificationTooltipEnemies::create(object->getName());
    if (popup == nullptr) return;
    scene->addToGuiLayer(popup, 0);
    scene->setNotification(popup);
    // Set only once the pop-up exists; if it were set after a failed create, the test above would
    // turn away later taps.
    controller->setTooltipOpen(true);
}
