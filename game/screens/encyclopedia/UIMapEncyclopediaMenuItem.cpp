/*
 * Builds one card in a single pass: the unit record and its card info are read from the settings,
 * turned into image, polaroid, texts and stats, and then the focus parts are laid over them. After
 * that only health and damage change: setStatText keeps their raw values and labels, and the
 * difficulty event writes both texts again from them. The card and its polaroid are left fully
 * transparent, so nothing shows until fadeInContent runs. When the card gains focus by something
 * other than touch, it asks the menu's list to scroll to the row that holds it.
 */
#include "game/screens/encyclopedia/UIMapEncyclopediaMenuItem.h"

#include <cmath>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "game/meta/GameDifficulty.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenu.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/StatText.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;
using engine::vectorOf;

namespace {

// Compared with the language number in the save; in buildTexts these two languages get closer
// lines.
constexpr int kLanguageTurkish = 7;
constexpr int kLanguageRussian = 9;
// An upper bound: a settings list with fewer stats gives fewer rows.
constexpr int kShownStats = 2;

// Gives callers a sprite they can place and add without a null check. An empty name is taken as
// "no image" and passes silently; a name without a frame is logged.
engine::Sprite* frameOrEmpty(const std::string& frame) {
    engine::Sprite* sprite = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        if (!frame.empty()) engine::log("Encyclopedia: no image \"%s\"; left empty", frame.c_str());
        sprite = engine::Sprite::create();
    }
    return sprite;
}

Vec2 pointAt(const ValueMap& map, const std::string& key) {
    const ValueMap& point = mapOf(valueAt(map, key));
    return Vec2(valueAt(point, "x").asFloat(), valueAt(point, "y").asFloat());
}

std::string upperName(const std::string& text) { return GVUtils::upperCaseAccentedLetters(GVUtils::toUpperCase(text)); }

// Skips the label when the text is the same, so a difficulty change that leaves a number as it was
// does not touch its label.
void setText(engine::Label* label, const std::string& text) {
    if (label != nullptr && label->getString() != text) label->setString(text);
}

// Health scaled by the modifier, truncated toward zero.
std::string scaledHealth(int health, float modifier) {
    // For example, 45 health with a modifier of 1.5 is 67.5 and reads "67".
    return GVUtils::intToString(engine::truncateSaturating<int>(modifier * static_cast<float>(health)));
}

}  // namespace

UIMapEncyclopediaMenuItem* UIMapEncyclopediaMenuItem::create(const std::string& enemyKey,
                                                             const std::string& worldKey,
                                                             UIMapEncyclopediaMenu* menu) {
    return engine::initAndAutorelease(new UIMapEncyclopediaMenuItem(), [&](UIMapEncyclopediaMenuItem* item) {
        return item->initWithKeys(enemyKey, worldKey, menu);
    });
}

bool UIMapEncyclopediaMenuItem::initWithKeys(const std::string& enemyKey, const std::string& worldKey,
                                             UIMapEncyclopediaMenu* menu) {
    if (enemyKey.empty()) return false;
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("enemy_info_container.png");
    // With the frame the card takes its size from the image; without it a plain sprite is set up
    // and the size has to be given by hand.
    if (frame != nullptr ? !initWithSpriteFrame(frame) : !init()) return false;
    if (frame == nullptr) {
        engine::log("Encyclopedia: the card image is missing; the card is drawn empty");
        // buildFocus takes the hit area and the overlay's centre from the content size, so a card
        // without its image still needs one.
        setContentSize(engine::Size(680.0f, 250.0f));
    }
    // The keys must be stored before the first isUnknown() below, which compares enemyKey_.
    menu_ = menu;
    worldKey_ = worldKey;
    enemyKey_ = enemyKey;
    // Lets the card's opacity reach its children, so that one fade on the card also fades the
    // texts and icons.
    setCascadeOpacityEnabled(true);

    const GameSettings* settings = GameSettings::getInstance();
    ValueMap info;
    ValueMap notification;
    ValueMap stats;
    // For an unknown card the three maps stay empty, and the steps below have to cope with that.
    if (!isUnknown()) {
        const ValueMap& record = mapOf(valueAt(settings->unitsSettings, enemyKey));
        if (record.empty()) engine::log("Encyclopedia: no unit record for \"%s\"", enemyKey.c_str());
        info = mapOf(valueAt(record, "info"));
        notification = mapOf(valueAt(record, "notification"));
        stats = settings->getCardInfo(enemyKey, 1, true, false, "");
        stat_text::addRecordArmour(stats, record);
        // A unit can name a second one whose stats are merged into its own. Armour comes from the
        // unit record and not from the card info, so it is added to both maps before the merge;
        // added later, the second unit's armour would be left out.
        const std::string merge = valueAt(info, "merge_unit_info").asString();
        if (!merge.empty()) {
            ValueMap merged = settings->getCardInfo(merge, 1, true, false, "");
            stat_text::addRecordArmour(merged, mapOf(valueAt(settings->unitsSettings, merge)));
            stats = GVUtils::mergeValueMaps(stats, merged);
        }
    }

    bottomImage_ = frameOrEmpty(isUnknown() ? "unknown.png" : valueAt(info, "display_bottom_image").asString());
    bottomImage_->setPosition(27.0f, 225.0f);
    addChild(bottomImage_);

    // Each world has its own polaroid skeleton, named after the world key; unknown cards share one
    // whatever their world.
    polaroid_ =
        GVMenuObject::createWithSkeleton(std::string("encyclopedia_polaroids_") + (isUnknown() ? kUnknown : worldKey));
    if (polaroid_ != nullptr) {
        // The setting counts frames from 1 and the animation from 0: a polaroid_frame of 3 shows
        // frame 2. The unknown skeleton is held on its first frame.
        const int shown = isUnknown() ? 0 : valueAt(notification, "polaroid_frame").asInt() - 1;
        if (polaroid_->hasAnimation("run")) polaroid_->showAnimationFrame("run", shown);
        polaroid_->setPosition(125.0f, 116.0f);
        // The polaroid has a fade of its own in fadeInContent, so it is hidden on its own here
        // too.
        polaroid_->setOpacity(0);
        addChild(polaroid_);
    }

    buildTexts(info);
    if (isUnknown()) {
        auto* grey = new engine::backend::ProgramState(
            engine::backend::ProgramCache::getBuiltinProgram(engine::backend::ProgramType::GRAY_SCALE));
        // The card holds its own reference to the program state from here on, so the one that came
        // with new is given back below.
        setProgramState(grey);
        grey->release();
    }
    // Runs for unknown cards too: with an empty info map, the icons come from the general stat
    // settings.
    buildStats(info, stats);
    setOpacity(0);

    // Removed with the card (the node's listeners go with it).
    auto* difficulty = engine::EventListenerCustom::create(kDifficultyChangeEvent,
                                                           [this](engine::EventCustom*) { refreshDifficultyTexts(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(difficulty, this);
    buildFocus();
    return true;
}

// Adds the name to every card, and the description and bottom text to known ones only. An unknown
// card returns early, so its descriptionLabel_ and bottomLabel_ stay null. Arabic gets another
// alignment, taller boxes for the name (40 instead of 16) and the bottom text (52 instead of 35),
// and negative line spacing to fit them.
void UIMapEncyclopediaMenuItem::buildTexts(const ValueMap& info) {
    const int language = GameSave::getInstance()->getLanguage();
    const bool arabic = language == GVUtils::kLanguageArabic;
    const bool tight = language == kLanguageRussian || language == kLanguageTurkish;
    const int hAlign = arabic ? 2 : 0;
    const std::string bold = GVUtils::getFontPath("Freeroad Bold.ttf");

    const std::string name = isUnknown() ? GVUtils::localize("ENEMY_UNKNOWN_ENCYCLOPEDIA")
                                         : GVUtils::getLocalizedString(valueAt(info, "display_name").asString());
    nameLabel_ = GVUtils::createLabelWithDimensions(upperName(name), bold, 19, engine::Color3B(8, 6, 5),
                                                    engine::Size(180.0f, arabic ? 40.0f : 16.0f), 0, 0, 63.0f,
                                                    arabic ? 220.0f : 218.0f, 0.0f, 0.5f);
    if (nameLabel_ != nullptr) {
        // A name too long for the 180 wide box is drawn smaller and not cut off.
        nameLabel_->setOverflow(engine::Label::Overflow::SHRINK);
        nameLabel_->setLineSpacing(arabic ? -12.0f : 0.0f);
        addChild(nameLabel_);
    }
    if (isUnknown()) return;

    // The text keys are made from the enemy key: "goblin" looks up ENEMY_GOBLIN_ENCYCLOPEDIA here
    // and ENEMY_GOBLIN_BOTTOM_ENCYCLOPEDIA for the bottom text.
    const std::string upperKey = GVUtils::toUpperCase(enemyKey_);
    descriptionLabel_ = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString("ENEMY_" + upperKey + "_ENCYCLOPEDIA"), bold, 15, engine::Color3B(255, 255, 255),
        engine::Size(445.0f, 105.0f), hAlign, 0, 212.0f, arabic ? 199.0f : 189.0f, 0.0f, 1.0f);
    if (descriptionLabel_ != nullptr) {
        descriptionLabel_->setLineSpacing(arabic ? -10.0f : tight ? -5.0f : 2.0f);
        addChild(descriptionLabel_);
    }
    bottomLabel_ = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString("ENEMY_" + upperKey + "_BOTTOM_ENCYCLOPEDIA"),
        GVUtils::getFontPath("Freeroad Regular.ttf"), 16, engine::Color3B(254, 243, 104),
        engine::Size(445.0f, arabic ? 52.0f : 35.0f), hAlign, 0, 212.0f, arabic ? 91.0f : 86.0f, 0.0f, 1.0f);
    if (bottomLabel_ != nullptr) {
        bottomLabel_->setLineSpacing(arabic ? -15.0f : tight ? -5.0f : 2.0f);
        bottomLabel_->setOverflow(engine::Label::Overflow::SHRINK);
        addChild(bottomLabel_);
    }
}

// Row i joins entry i of the stat list with entry i of the positions list, so the order in the
// settings decides which stats are shown and where.
void UIMapEncyclopediaMenuItem::buildStats(const ValueMap& info, const ValueMap& stats) {
    const ValueMap& layout = mapOf(valueAt(GameSettings::getInstance()->guiIngameSettings, "bottom_info"));
    const engine::ValueVector& keys =
        vectorOf(valueAt(mapOf(valueAt(mapOf(valueAt(layout, "types")), "enemy_notification")), "data"));
    const engine::ValueVector& positions = vectorOf(valueAt(layout, "data_positions_notification"));
    const ValueMap& statSettings = mapOf(valueAt(layout, "data"));
    const ValueMap& icons = mapOf(valueAt(info, "icons"));
    const bool arabic = GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic;
    const std::string italic = GVUtils::getFontPath("Freeroad Bold Italic.ttf");

    for (int i = 0; i < kShownStats && i < static_cast<int>(keys.size()); ++i) {
        const std::string statKey = keys[i].asString();
        const ValueMap& statSetting = mapOf(valueAt(statSettings, statKey));
        // An icon the unit sets for this stat wins over the stat's general icon.
        const std::string iconFrame = icons.count(statKey) != 0 ? valueAt(icons, statKey).asString()
                                                                : valueAt(statSetting, "icon").asString();
        engine::Sprite* icon = frameOrEmpty(iconFrame);
        icon->setScale(1.2f);
        // The pips that show an armour tier hang on the stat's icon.
        if (stat_text::isArmour(statKey)) {
            // The pips have to exist before setStatText below, which shows the armour tier on
            // them.
            stat_text::addArmourPips(icon, valueAt(statSetting, "armorIcon").asString());
        }
        // With fewer positions than stats the row is still built, from an empty place.
        const ValueMap& place = i < static_cast<int>(positions.size()) ? mapOf(positions[i]) : engine::emptyValueMap;
        icon->setPosition(pointAt(place, "icon_position"));
        addChild(icon);

        engine::Label* label = GVUtils::createLabelWithDimensions(
            "", italic, 16, engine::Color3B(255, 255, 255), engine::Size(96.0f, arabic ? 30.0f : 21.0f), 0, 1,
            0.0f, 0.0f, 0.0f, 0.5f);
        // A label is needed in any case: it is used unchecked below, and statLabels_ and
        // statIcons_ must stay the same length so that one index means the same stat in both.
        if (label == nullptr) label = engine::Label::create();
        label->setOverflow(engine::Label::Overflow::SHRINK);
        label->setPosition(pointAt(place, "text_position"));
        addChild(label);

        // The value is looked up under the stat's own key first. Only "damage" has a second chance
        // through findDamage, for stats that hold it under another key; otherwise the empty value
        // is passed on.
        const auto own = stats.find(statKey);
        const Value* damage = statKey == "damage" && own == stats.end() ? stat_text::findDamage(stats) : nullptr;
        const Value& value = own != stats.end() ? own->second : damage != nullptr ? *damage : engine::emptyValue;
        setStatText(label, statKey, value, icon);
        statLabels_.push_back(label);
        statIcons_.push_back(icon);
    }
}

// Stats with a format of their own are picked by key first; only the rest are formatted by the
// type of their value. A respawn of 25 reads "25s". The label given for health or damage is
// remembered without being retained, and later difficulty changes write to the label passed last.
void UIMapEncyclopediaMenuItem::setStatText(engine::Label* label, const std::string& statKey, const Value& value,
                                            engine::Node* icon) {
    if (stat_text::isArmour(statKey)) {
        if (icon != nullptr) stat_text::showArmourTier(icon, value.asInt());
        setText(label, "");
    } else if (statKey == "respawn") {
        setText(label, GVUtils::formatString("%.0fs", value.asFloat()));
    } else if (statKey == "damage") {
        // The value is stored first because damageText() reads the member, not the argument. It is
        // a copy, since the stats map it comes from lives only while the card is being built.
        damageValue_ = value;
        damageLabel_ = label;
        setText(label, damageText());
    } else if (statKey == "cooldown") {
        setText(label, GVUtils::floatToString(value.asFloat()));
    } else if (statKey == "range") {
        setText(label, GVUtils::getLocalizedString(GVUtils::getRangeKey(value.asInt())));
    } else if (statKey == "health") {
        // Kept unscaled, so each difficulty change starts from the base number and modifiers never
        // pile up.
        healthValue_ = value.asInt();
        healthLabel_ = label;
        setText(label, healthText());
    } else if (value.getType() == Value::Type::FLOAT || value.getType() == Value::Type::DOUBLE) {
        // Rounded to a whole number, so 12.6 reads "13".
        setText(label, GVUtils::formatString("%.0f", value.asDouble()));
    } else if (value.getType() == Value::Type::INTEGER || value.getType() == Value::Type::UNSIGNED) {
        setText(label, GVUtils::intToString(value.asInt()));
    } else {
        setText(label, value.asString());
    }
}

// A damage value that is not a map of bounds reads as the "NONE" text.
std::string UIMapEncyclopediaMenuItem::damageText() const {
    if (damageValue_.getType() != Value::Type::MAP) return GVUtils::getLocalizedString("NONE");
    // The stat's bounds are whole numbers before the modifier scales them.
    const ValueMap& range = damageValue_.asValueMap();
    const ValueMap whole{{"min", Value(valueAt(range, "min").asInt())}, {"max", Value(valueAt(range, "max").asInt())}};
    return stat_text::damageText(Value(whole), GameDifficulty::getInstance()->getBaseDamageModifier(worldKey_));
}

std::string UIMapEncyclopediaMenuItem::healthText() const {
    // The health modifier depends on the world and the enemy, while the damage modifier above
    // depends on the world alone.
    return scaledHealth(healthValue_, GameDifficulty::getInstance()->getBaseHealthModifier(worldKey_, enemyKey_));
}

// A label is null when its stat is not among the rows shown, and is then skipped. Without a damage
// value the text does not depend on the difficulty, so it is left standing.
void UIMapEncyclopediaMenuItem::refreshDifficultyTexts() {
    if (healthLabel_ != nullptr) setText(healthLabel_, healthText());
    if (damageLabel_ != nullptr && damageValue_.getType() != Value::Type::NONE) setText(damageLabel_, damageText());
}

void UIMapEncyclopediaMenuItem::buildFocus() {
    const engine::Size size = getContentSize();
    engine::Sprite* overlay = frameOrEmpty("enemy_info_container_0002.png");
    overlay->setPosition(size.width / 2, size.height / 2);
    engine::Sprite* outline = frameOrEmpty("encyclopedia_polaroids_outline_.png");
    // The same place as the polaroid, but in the overlay's space; the two match as long as the
    // overlay is the size of the card.
    outline->setPosition(125.0f, 116.0f);
    overlay->addChild(outline, 1);
    // The largest int as z-order keeps the focus overlay above the card's other children.
    addChild(overlay, 2147483647);
    setFocusSprite(overlay);
    registerMouseListener(overlay);
    setHitArea(engine::Rect(0.0f, 0.0f, size.width, size.height));
    setMarkerOffset(0.0f, 50.0f);
    setOnFocusChanged([this](GVFocus*, bool gained) {
        // A touch already shows the card it lands on.
        if (gained && GVFocusController::getInstance()->getInputMode() != GVFocusController::kInputTouch) {
            scrollListToSelf();
        }
    });
}

// Works only while the card's direct parent is one of the list's rows. A card that is not attached
// yet, or whose parent the list does not know, leaves the list where it is.
void UIMapEncyclopediaMenuItem::scrollListToSelf() {
    engine::ui::ListView* list = menu_ != nullptr ? menu_->getListView() : nullptr;
    if (list == nullptr || getParent() == nullptr) return;
    auto* row = dynamic_cast<engine::ui::Widget*>(getParent());
    const int64_t index = row != nullptr ? list->getIndex(row) : -1;
    const size_t count = list->getItems().size();
    if (index < 0 || count == 0) return;
    const float t = UIMapEncyclopediaMenu::focusScrollRatio(static_cast<int>(index), static_cast<int>(count));
    // The ratio runs from top to bottom but y runs upward, hence 1 - t. The same point is used in
    // the view and in the row: t = 0 lines up their top edges, and t = 0.5, the middle row,
    // centres the row.
    list->scrollToItem(index, Vec2(0.5f, 1.0f - t), Vec2(0.5f, 1.0f - t));
    // The marker offset grows with the ratio: 50 at t = 0, 125 in the middle, 200 at t = 1.
    setMarkerOffset(0.0f, 150.0f * t + 50.0f);
}

// Has to run once before the card can be seen, as building it ends with opacity 0. The polaroid is
// null when its skeleton could not be made.
void UIMapEncyclopediaMenuItem::fadeInContent() {
    runAction(engine::FadeIn::create(0.1f));
    if (polaroid_ != nullptr) polaroid_->runAction(GVFadeIn::create(0.2f));
}

// Only hides the card: it keeps its place in the list and still follows the difficulty.
void UIMapEncyclopediaMenuItem::fadeOutContent() {
    runAction(engine::FadeOut::create(0.1f));
    if (polaroid_ != nullptr) polaroid_->runAction(GVFadeOut::create(0.1f));
}
