/*
 * Builds a modal card for one unit key out of the settings records, animates it in and takes it
 * down again. initWithKey() makes the container first, because the polaroid, texts, stat rows and
 * close button all become its children, then pauses the stage, lays the cover behind the card,
 * starts show() and pushes the view onto the focus controller. Missing records, images or fonts
 * don't stop it; each has a fallback or leaves its piece empty. Touches outside the card reach
 * hide() through onCoverTouch(), while the close button's go to the base class. hide() undoes the
 * focus and the stage's link at once and delays close() until the animations have played.
 */
#include "game/hud/NotificationTooltipEnemies.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/NotificationArt.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/StatText.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using notification_settings::mapAt;
using notification_settings::vectorAt;
using notification_settings::pointAt;
using engine::valueAt;

namespace {

// Whether `polaroid`'s "run" has a pose `frame`.
bool hasPicture(GVGameObject* polaroid, int frame) {
    // Each link from the node to its asset is tested before it is followed, so an object whose
    // skeleton did not load counts as having no picture. `frame` is zero-based here, unlike the
    // "polaroid_frame" setting.
    GVExoSkeletonNode* node = polaroid->getExoSkeleton();
    if (frame < 0 || node == nullptr || node->getData() == nullptr || node->getData()->getAsset() == nullptr) {
        return false;
    }
    const int run = node->getData()->findAnimationIndex("run");
    return run >= 0 && node->getData()->getAsset()->getFrame(run, frame) != nullptr;
}

constexpr int kLanguageTurkish = 7;
constexpr int kLanguageRussian = 9;

// Callers use the result without a null check, so an empty or unknown frame name gives a blank
// sprite instead of null.
engine::Sprite* frameOrEmpty(const std::string& frame) {
    engine::Sprite* sprite = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

// Letters to upper case by code point, then without their accents.
std::string upperName(const std::string& text) {
    return GVUtils::upperCaseAccentedLetters(GVUtils::toUpperCase(text));
}

}  // namespace

// Returns an autoreleased pop-up, so the caller must add it to a parent to keep it. A failed
// allocation also reaches the delete below, which does nothing on null.
NotificationTooltipEnemies* NotificationTooltipEnemies::create(const std::string& enemyKey) {
    auto* popup = new (std::nothrow) NotificationTooltipEnemies();
    if (popup != nullptr && popup->initWithKey(enemyKey)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool NotificationTooltipEnemies::initWithKey(const std::string& key) {
    if (!GVUIMapMenu::init()) return false;
    notification_art::loadPolaroids();
    closing = false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The node's origin sits at the centre of the window, so the container pops in around that
    // point and the cover has to be shifted back below.
    setPosition(window.width * 0.5f, window.height * 0.5f);

    const ValueMap& record = mapAt(GameSettings::getInstance()->unitsSettings, key);
    // Only logged: the card is still built, with every later lookup in the empty record giving an
    // empty value.
    if (record.empty()) engine::log("Enemy pop-up: no unit record for \"%s\"", key.c_str());
    const ValueMap& info = mapAt(record, "info");

    container_ = engine::Sprite::createWithSpriteFrameName("encyclopedia_enemy_info_container.png");
    if (container_ == nullptr) {
        engine::log("Enemy pop-up: the card image is missing");
        container_ = engine::Sprite::create();
        // A blank sprite has no size of its own. The children are placed in this space, and
        // onCoverTouch() measures touches against it, so without a size nearly every touch would
        // count as outside the card.
        container_->setContentSize(engine::Size(700.0f, 260.0f));
    }
    container_->setCascadeOpacityEnabled(true);
    addChild(container_);

    engine::Sprite* strip = frameOrEmpty(valueAt(info, "display_bottom_image").asString());
    strip->setPosition(27.0f, 225.0f);
    container_->addChild(strip);

    polaroid_ = GVGameObject::create();
    // Counted from 1, as in the settings; the pose index is frame - 1. A setting of 3 shows pose
    // 2, and a missing one reads as 0, giving -1, which hasPicture() rejects.
    int frame = 1;
    if (polaroid_ != nullptr) {
        GVStage* scene = GVStage::current();
        const std::string world = scene != nullptr ? scene->getWorldName() : std::string();
        polaroid_->initExoSkeleton("encyclopedia_polaroids_" + world);
        frame = valueAt(mapAt(record, "notification"), "polaroid_frame").asInt();
        // An enemy without a picture among its world's polaroids (no
        // "polaroid_frame", or one past them) would show none and log "no
        // frame": it shows the unknown polaroid, as the encyclopedia does.
        if (!hasPicture(polaroid_, frame - 1)) {
            engine::log("Enemy pop-up: \"%s\" has no picture among the %s polaroids; the unknown one shows",
                        key.c_str(), world.c_str());
            // The first object was never given a parent, so the replacement simply takes over the
            // pointer. Frame goes back to 1, which selects pose 0 of the unknown polaroid.
            polaroid_ = GVGameObject::create();
            if (polaroid_ != nullptr) polaroid_->initExoSkeleton("encyclopedia_polaroids_unknown");
            frame = 1;
        }
    }
    if (polaroid_ != nullptr) {
        // The unknown skeleton may be missing as well, so the animation is checked again before a
        // pose is asked for.
        if (polaroid_->hasAnimation("run")) polaroid_->showAnimationFrame("run", frame - 1);
        polaroid_->setPosition(125.0f, 116.0f);
        container_->addChild(polaroid_);
    }

    buildTexts(key, info);
    buildStatRows(key, info);

    closeButton_ = GVUtils::createButtonAt(
        "asst_close_btn.png", "asst_close_btn.png", "asst_close_btn.png",
        [this](engine::Ref* sender, int type) { onCloseTouch(sender, type); },
        "asst_close_btn_hover.png", 1, false, 659.0f, 221.0f);
    if (closeButton_ != nullptr) {
        closeButton_->setBackgroundFitsSize(false);
        container_->addChild(closeButton_);
    }

    pauseStage();
    cover_ = QMCoverLayer::create(this);
    if (cover_ != nullptr) {
        // Moves the cover's origin to the window's lower left corner: in a 1000 by 600 window this
        // node is at (500, 300) and the cover at (-500, -300). The order of -1 draws it behind the
        // container.
        cover_->setPosition(-window.width * 0.5f, -window.height * 0.5f);
        addChild(cover_, -1);
    }
    show();
    // hide() passes the same view and button to removeView(), so the two calls need to stay
    // matched.
    GVFocusController::getInstance()->pushViewWithContext("notification", this, closeButton_, true);
    return true;
}

void NotificationTooltipEnemies::buildTexts(const std::string& key, const ValueMap& info) {
    const int language = GameSave::getInstance()->getLanguage();
    const bool arabic = language == GVUtils::kLanguageArabic;
    // Line spacing is tightened for three languages: -10 for Arabic, -5 for Russian and Turkish, 2
    // for the rest. The name label is a single line and does not use it.
    const float spacing = arabic ? -10.0f
                          : (language == kLanguageRussian || language == kLanguageTurkish) ? -5.0f
                                                                                         : 2.0f;
    const int hAlign = arabic ? 2 : 0;
    const std::string bold = GVUtils::getFontPath("Freeroad Bold.ttf");
    // Text ids are built from the upper-case key: "grunt" looks up ENEMY_GRUNT_ENCYCLOPEDIA and
    // ENEMY_GRUNT_BOTTOM_ENCYCLOPEDIA. The name instead comes from the record's "display_name".
    const std::string upperKey = GVUtils::toUpperCase(key);

    nameLabel_ = GVUtils::createLabelWithDimensions(
        upperName(GVUtils::getLocalizedString(valueAt(info, "display_name").asString())), bold, 19,
        engine::Color3B(8, 6, 5), engine::Size(180.0f, arabic ? 40.0f : 16.0f), 0, 0, 63.0f,
        218.0f, 0.0f, 0.5f);
    if (nameLabel_ != nullptr) {
        // Long translated names are scaled down to stay within the fixed box, 180 wide, rather
        // than running out of it.
        nameLabel_->setOverflow(engine::Label::Overflow::SHRINK);
        container_->addChild(nameLabel_);
    }

    engine::Label* description = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString("ENEMY_" + upperKey + "_ENCYCLOPEDIA"), bold, 15,
        engine::Color3B(255, 255, 255), engine::Size(445.0f, 110.0f), hAlign, 0, 212.0f,
        arabic ? 199.0f : 189.0f, 0.0f, 1.0f);
    if (description != nullptr) {
        description->setLineSpacing(spacing);
        container_->addChild(description);
    }

    engine::Label* bottom = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString("ENEMY_" + upperKey + "_BOTTOM_ENCYCLOPEDIA"),
        GVUtils::getFontPath("Freeroad Regular.ttf"), 16, engine::Color3B(254, 243, 104),
        engine::Size(445.0f, arabic ? 52.0f : 35.0f), hAlign, 0, 212.0f, arabic ? 91.0f : 86.0f,
        0.0f, 1.0f);
    if (bottom != nullptr) {
        bottom->setLineSpacing(spacing);
        bottom->setOverflow(engine::Label::Overflow::SHRINK);
        container_->addChild(bottom);
    }
}

// The layout settings decide which stats appear, where they sit and their default icons; the unit
// supplies the values and may replace icons. The settings maps are held by reference, while
// `stats` is a copy because armour and a second unit's values are added to it.
void NotificationTooltipEnemies::buildStatRows(const std::string& key, const ValueMap& info) {
    const GameSettings* settings = GameSettings::getInstance();
    const ValueMap& layout = mapAt(settings->guiIngameSettings, "bottom_info");
    const engine::ValueVector& keys =
        vectorAt(mapAt(mapAt(layout, "types"), "enemy_notification"), "data");
    const engine::ValueVector& positions = vectorAt(layout, "data_positions_notification");
    const ValueMap& statSettings = mapAt(layout, "data");
    const ValueMap& icons = mapAt(info, "icons");

    // The card lines carry no armour, so an armour row would always show none: add the record's.
    ValueMap stats = settings->getCardInfo(key, 1, true, false, "");
    stat_text::addRecordArmour(stats, mapAt(settings->unitsSettings, key));
    const std::string merge = valueAt(info, "merge_unit_info").asString();
    if (!merge.empty()) {
        ValueMap merged = settings->getCardInfo(merge, 1, true, false, "");
        // The second unit's armour is added before the merge, so that it takes part in the merge
        // like its other stats.
        stat_text::addRecordArmour(merged, mapAt(settings->unitsSettings, merge));
        stats = GVUtils::mergeValueMaps(stats, merged);
    }

    const std::string italic = GVUtils::getFontPath("Freeroad Bold Italic.ttf");
    // Bounded by kMaxRows because statLabels_ and statIcons_ have that many slots: a settings list
    // of four keys fills two rows, and a list of one leaves the second slot null.
    for (int row = 0; row < kMaxRows && row < static_cast<int>(keys.size()); ++row) {
        const std::string statKey = keys[row].asString();
        const ValueMap& statSetting = mapAt(statSettings, statKey);
        std::string iconFrame = valueAt(statSetting, "icon").asString();
        // The unit's own icon wins whenever the key is present, even with an empty name, which
        // then gives a blank icon.
        if (icons.count(statKey) != 0) iconFrame = valueAt(icons, statKey).asString();
        engine::Sprite* icon = frameOrEmpty(iconFrame);
        icon->setScale(1.2f);
        // The pips that show an armour tier hang on the row's icon.
        if (stat_text::isArmour(statKey)) {
            // Must come before setStatValue() below, which sets the tier shown on this same icon.
            stat_text::addArmourPips(icon, valueAt(statSetting, "armorIcon").asString());
        }
        container_->addChild(icon);

        engine::Label* label = engine::Label::createWithTTF("", italic, 16, engine::Size(96.0f, 21.0f),
                                                            engine::TextHAlignment::LEFT,
                                                            engine::TextVAlignment::CENTER);
        // If the font cannot be loaded, a plain label takes its place, so the row still has a
        // label to position and fill.
        if (label == nullptr) label = engine::Label::create();
        label->setOverflow(engine::Label::Overflow::SHRINK);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        container_->addChild(label);

        // A row without a position record gets an empty map, and pointAt() then puts its label and
        // icon at the container's origin.
        const ValueMap place = row < static_cast<int>(positions.size()) &&
                                       positions[row].getType() == Value::Type::MAP
                                   ? positions[row].asValueMap()
                                   : ValueMap{};
        label->setPosition(pointAt(place, "text_position"));
        icon->setPosition(pointAt(place, "icon_position"));

        // The exact key is tried first. Only "damage" has a second source, findDamage(), for stats
        // that hold it under another key. Anything still not found is written as an empty Value,
        // so format() decides what a missing stat looks like.
        const auto own = stats.find(statKey);
        if (own != stats.end()) {
            setStatValue(label, statKey, own->second, icon);
        } else if (const Value* damage = statKey == "damage" ? stat_text::findDamage(stats) : nullptr) {
            setStatValue(label, "damage", *damage, icon);
        } else {
            setStatValue(label, statKey, Value(), icon);
        }
        statLabels_[row] = label;
        statIcons_[row] = icon;
    }
}

void NotificationTooltipEnemies::setStatValue(engine::Label* label, const std::string& key,
                                              const Value& value, engine::Sprite* icon) {
    // The tier is set even if the text below turns out unchanged, and a null icon or label skips
    // only its own part.
    if (stat_text::isArmour(key) && icon != nullptr) stat_text::showArmourTier(icon, value.asInt());
    const std::string text = stat_text::format(key, value, 1.0f);
    // Comparing first avoids laying out the same text again.
    if (label != nullptr && label->getString() != text) label->setString(text);
}

void NotificationTooltipEnemies::show() {
    // The starting state is set before the actions are run, so the card isn't drawn at full size
    // for a frame before it pops in.
    container_->setOpacity(0);
    container_->setScale(0.0f);
    popIn(container_);
    // The polaroid fades on its own, slightly after the card: it waits 0.066 s, then takes 0.12 s,
    // so it is complete at about 0.19 s. Its body opacity is cleared separately from the node's.
    if (polaroid_ != nullptr) {
        polaroid_->setBodyOpacity(0);
        polaroid_->setOpacity(0);
        polaroid_->runAction(engine::Sequence::create(engine::DelayTime::create(0.066f),
                                                      GVFadeIn::create(0.12f)));
    }
    if (cover_ != nullptr) {
        cover_->setOpacity(0);
        // Stops at 180 of 255, about 71 percent, so the paused stage stays dimly visible behind
        // the card.
        cover_->runAction(engine::FadeTo::create(0.033f, 180));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this] { onShown(); })));
}

void NotificationTooltipEnemies::onShown() {
    // The pop-in has settled; nothing waits for it yet.
}

void NotificationTooltipEnemies::hide() {
    // A false result ends the call here, so a repeated request does not run the closing steps
    // twice.
    if (!startHiding()) return;
    if (GVStage* scene = GVStage::current()) {
        // Clears the link only while it still points here; if another pop-up has been recorded
        // since, that one stays registered.
        if (scene->getNotification() == this) scene->setNotification(nullptr);
    }
    popOut(container_);
    if (polaroid_ != nullptr) {
        polaroid_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.033f, 1.058f),
                                                      GVFadeOut::create(0.066f)));
    }
    if (cover_ != nullptr) cover_->runAction(engine::FadeOut::create(0.066f));
    // Mended: the tooltip takes out its own view, not the top one, so a screen that came over it keeps the focus.
    GVFocusController::getInstance()->removeView(this, closeButton_, true);
    // Removal waits 0.2 s because the polaroid needs 0.033 + 0.066 = 0.099 s and the cover 0.066
    // s; closing at once would cut both animations off. The action runs on this node, so the
    // captured pointer is valid when it fires.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                       engine::CallFunc::create([this] { close(); })));
}

void NotificationTooltipEnemies::onCoverTouch(engine::Touch* touch) {
    if (closing || touch == nullptr) return;
    // Converted into the container's own space, so the test follows the card's position and scale.
    // The edges count as inside: on a card 700 by 260, a touch at (700, 130) is ignored and one at
    // (710, 130) closes it.
    const engine::Vec2 at = container_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = container_->getContentSize();
    if (at.x >= 0.0f && at.y >= 0.0f && at.x <= size.width && at.y <= size.height) return;
    hide();
}

void NotificationTooltipEnemies::onCloseTouch(engine::Ref* sender, int type) {
    // The cast gives null when the sender is not a node, and that null is passed on to the base
    // class along with the touch type.
    handleCloseTouch(dynamic_cast<engine::Node*>(sender), type);
}
