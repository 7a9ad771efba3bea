// The hero room's stat lines: up to four buttons in the level box, each with
// its icon, value, next-level gain and tooltip.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/TooltipStyle.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/heroroom/HeroRoomArt.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/screens/heroroom/UIMapHeroRoomScrollPortrait.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::mapOf;
using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;
using hero_room::frame;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Turns a map of hero data into at most four stat buttons. buildHeroInfo gathers the data,
// showStats stores it in heroInfo_, and createStats picks the stats and gives each a slot, with
// placeholders in the free ones. createOneStat builds a button and records its tooltip and
// highlight under that button, which is how onStatTouched finds them later. One tooltip at most is
// kept as the open one, and closeOpenStatTooltip is the way it gets closed. clearStats empties the
// lists before each rebuild.
constexpr int kSlots = 4;

// A stat with a reserved rank: the key is matched whole first and then as part of a longer key.
struct FixedStat {
    const char* key;
    const char* icon;
};
// The order is the order on the panel. Health comes first when the hero has it, and the later
// entries drop out once four slots are taken.
const FixedStat kFixedStats[] = {{"health", "0007"},   {"damage", "0004"},      {"cooldown", "0001"},
                                 {"range", "0003"},    {"duration", "0001"},    {"max_targets", "0015"},
                                 {"max_units", "0015"}};
const char* const kNeverShown[] = {"basic_info", "ability", "ability_data", "next_level",
                                   "ability_data_next_level", "titles", "icons", "targets_flying_units"};

// Compares whole keys, so "ability" is skipped but a key like "ability_damage" is not.
bool neverShown(const std::string& key) {
    for (const char* skipped : kNeverShown) {
        if (key == skipped) return true;
    }
    return false;
}

std::string iconFrame(const std::string& id) { return "hero_room_info_stats" + id + ".png"; }

// A stat line's own icon entry may name a picture of the stage ("icon_damage.png");
// only a four-digit number names one of this panel's icons.
bool isIconNumber(const std::string& name) {
    return name.size() == 4 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number a text's first digits spell; 0 when it begins with none.
int leadingInteger(const std::string& text) {
    int value = 0;
    // Reads digit by digit and stops at the first other character: "250-300" grows 2, 25, 250 and
    // ends there, while "-5" gives 0.
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// The hero room writes its stats by the card pop-up's rules; the second
// multiplier reads as the first.
std::string UIMapHeroRoom::getStatValueText(const std::string& key, const Value& value) {
    return VLUIMapDeckBuilderPopup::formatStatValue(key, value);
}

std::string UIMapHeroRoom::getStatUpgradeText(const std::string& key, const Value& current, const Value& next) {
    return VLUIMapDeckBuilderPopup::formatNextLevelChange(key == "multiplier_2" ? "multiplier" : key, current, next);
}

std::string UIMapHeroRoom::getStatLocKey(const std::string& key) {
    const ValueMap& keys = mapOf(valueAt(GameSettings::getInstance()->statsLocSettings, "stat_loc_key"));
    // A key without an entry yields a fixed marker, which the caller looks up like any other text
    // key.
    return isPresent(keys, key) ? valueAt(keys, key).asString() : "UNKNOWN_STAT_KEY";
}

// The result holds "basic_info" in every case. The stats come from a unit's card when the hero
// names one, otherwise from its own stats data when the flag is set; with neither, nothing more is
// added.
ValueMap UIMapHeroRoom::buildHeroInfo() const {
    const std::string hero = getHeroKey();
    CardManager* cards = CardManager::getInstance();
    const GameSettings* settings = GameSettings::getInstance();
    const int level = cards->getCardLevel(hero);
    // At the highest level no "next_level" is written, and createOneStat then shows neither gain
    // nor arrow.
    const bool belowMax = level < cards->getMaxLevel(hero);
    const ValueMap definition = cards->getCardData(hero);
    const ValueMap basic = mapOf(valueAt(definition, "info"));
    ValueMap result{{"basic_info", Value(basic)}};
    const std::string pet = isPresent(basic, "pet") ? valueAt(basic, "pet").asString() : "";
    if (isPresent(basic, "merge_unit_info")) {
        const std::string unit = valueAt(basic, "merge_unit_info").asString();
        result = GVUtils::mergeValueMaps(result, settings->getCardInfo(unit, level, true, false, ""));
        const std::string special = isPresent(basic, "special_skill") ? valueAt(basic, "special_skill").asString() : "";
        // A special skill goes before a pet: it is read from the unit's card under the skill's
        // name, while a pet has its own card. Called only when one of the two is named.
        const auto ability = [&](int at) {
            if (!special.empty()) return settings->getCardInfo(unit, at, true, true, special);
            return settings->getCardInfo(pet, at, true, false, "");
        };
        if (!pet.empty() || !special.empty()) result["ability_data"] = ability(level);
        if (belowMax) {
            result["next_level"] = settings->getCardInfo(unit, level + 1, true, false, "");
            if (!pet.empty() || !special.empty()) result["ability_data_next_level"] = ability(level + 1);
        }
    } else if (valueAt(basic, "merge_object_info").asBool()) {
        const ValueMap& stats = mapOf(valueAt(definition, "stats_data"));
        result = GVUtils::mergeValueMaps(result, GameSettings::getStatLines(stats, level));
        if (belowMax) result["next_level"] = GameSettings::getStatLines(stats, level + 1);
    }
    return result;
}

void UIMapHeroRoom::clearStats() {
    // The tooltips hang on contentContainer_ and not on their buttons, so removing the buttons
    // would leave them behind.
    for (GVUITooltip* tooltip : heldStatTooltips_) tooltip->removeFromParentAndCleanup(true);
    statTooltips_.clear();
    heldStatTooltips_.clear();
    // Highlights sit inside the buttons and go with them, as do the arrows and hearts below. For
    // these it is enough to empty the lists.
    statHighlights_.clear();
    heldStatHighlights_.clear();
    for (GVButton* button : statButtons_) button->removeFromParentAndCleanup(true);
    statButtons_.clear();
    statKeys_.clear();
    for (engine::Sprite* placeholder : statPlaceholders_) placeholder->removeFromParentAndCleanup(true);
    statPlaceholders_.clear();
    upgradeArrows_.clear();
    boosterHearts_.clear();
}

void UIMapHeroRoom::showStats(const ValueMap& info, bool animated) {
    // Has to be stored first: createStats copies it, and createOneStat reads titles, icons and the
    // next level from it.
    heroInfo_ = info;
    createStats(animated);
}

void UIMapHeroRoom::createStats(bool animated) {
    clearStats();
    // Stats are erased from this copy as they are placed, so none appears twice, while heroInfo_
    // stays whole for the lookups in createOneStat.
    ValueMap work = heroInfo_;
    const Size panel = statsPanel_->getContentSize();
    const float x = std::trunc(panel.width * 0.5f + 3);
    // Whole steps from the top slot down. A panel 310 high gives (310 - 110) * 0.25 + 10 = 60, and
    // the slots lie at 240, 180, 120 and 60.
    const float step = std::trunc((panel.height - 110) * 0.25f + 10);
    const Vec2 slots[kSlots] = {Vec2(x, 4 * step), Vec2(x, 3 * step), Vec2(x, 2 * step), Vec2(x, step)};
    int used = 0;
    for (const FixedStat& fixed : kFixedStats) {
        if (used == kSlots) break;
        auto found = work.find(fixed.key);
        // Without an exact match, the first key that contains the name will do, so "area_damage"
        // can take the place of "damage". Keys that are never shown are passed over here.
        if (found == work.end()) {
            for (auto it = work.begin(); it != work.end(); ++it) {
                if (!neverShown(it->first) && it->first.find(fixed.key) != std::string::npos) {
                    found = it;
                    break;
                }
            }
        }
        if (found == work.end()) continue;
        createOneStat(*found, slots[used++], animated, fixed.icon);
        // Erased only after drawing, since the entry is read through this iterator.
        work.erase(found);
    }
    // Slots still free go to the remaining stats in the map's order. They pass no icon, so
    // createOneStat has to find one.
    for (auto it = work.begin(); it != work.end() && used < kSlots; ++it) {
        if (neverShown(it->first)) continue;
        createOneStat(*it, slots[used++], animated, "");
    }
    // With three stats, one placeholder fills the lowest slot.
    for (; used < kSlots; ++used) {
        engine::Sprite* placeholder = frame("hero_room_stats_container_02.png");
        placeholder->setPosition(slots[used]);
        statsPanel_->addChild(placeholder);
        statPlaceholders_.push_back(placeholder);
    }
}

void UIMapHeroRoom::createOneStat(const std::pair<std::string, Value>& stat, const Vec2& slot, bool animated,
                                  const std::string& iconId) {
    const std::string& key = stat.first;
    const char* image = "hero_room_stats_container_01.png";
    GVButton* button = GVButton::create(image, image, image, "", -1, engine::ui::Button::TextureSource::SPRITE_FRAME);
    if (button == nullptr) return;
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(slot);
    button->setCascadeOpacityEnabled(true);
    button->setMarkerOffset(70, -50);
    button->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onStatTouched(sender, int(type)); });
    button->setOnFocusChanged([this](GVFocus*, bool gained) {
        if (!gained) closeOpenStatTooltip(true);
    });
    // A click through the focus system takes the same path as a finger lifted from the button, so
    // both open and close tooltips alike.
    button->setOnClick([this, button](GVFocus*) { onStatTouched(button, int(TouchType::ENDED)); });
    statsPanel_->addChild(button);
    statButtons_.push_back(button);
    // Pushed together with the button and cleared together with it, so an index means the same
    // stat in both lists.
    statKeys_.push_back(key);
    const Size size = button->getContentSize();

    engine::Sprite* highlight = frame("hero_room_stats_container_03.png");
    highlight->setAnchorPoint(Vec2(0.5f, 0.5f));
    highlight->setPosition(size.width / 2, size.height / 2);
    highlight->setVisible(false);
    button->addChild(highlight);
    button->setFocusSprite(highlight);
    button->registerMouseListener(highlight);
    heldStatHighlights_.push_back(highlight);
    // Keyed by button because onStatTouched is given only the sender.
    statHighlights_[button] = highlight;

    const ValueMap& titles = mapOf(valueAt(heroInfo_, "titles"));
    // A title from the hero's own data wins over the shared one. The description is looked up
    // under the same key with "_DESC" added.
    const std::string titleKey = isPresent(titles, key) ? valueAt(titles, key).asString() : getStatLocKey(key);
    // The slot is in the panel's coordinates, the tooltip in those of contentContainer_. The slot
    // is the button's final place, so the slide at the end of this method doesn't matter to the
    // tooltip.
    const Vec2 target = contentContainer_->convertToNodeSpace(statsPanel_->convertToWorldSpace(slot));
    const ValueMap style = screen_tooltip::style("tooltip_hero_stats", GVUtils::getLocalizedString(titleKey),
                                                   GVUtils::getLocalizedString(titleKey + "_DESC"));
    if (GVUITooltip* tooltip = GVUITooltip::create("skill_info_tooltip_0001", Size(162, 0), style, 1, nullptr, false,
                                                   Vec2(target.x, target.y + 25), 25, 8, Vec2(0.5f, 0), 2, target,
                                                   12)) {
        tooltip->placeAt(target.x, target.y, -10);
        tooltip->setOnOutsideTouch([this](engine::Touch* touch, engine::Event* event) {
            onStatTooltipTouch(touch, event);
        });
        tooltip->setVisible(false);
        contentContainer_->addChild(tooltip, INT_MAX);
        heldStatTooltips_.push_back(tooltip);
        statTooltips_[button] = tooltip;
    }

    std::string icon = iconId;
    const ValueMap& icons = mapOf(valueAt(heroInfo_, "icons"));
    // The hero's own icon number wins over the table's. An entry like "icon_damage.png" is no
    // number, so the damage line keeps "0004".
    if (isPresent(icons, key) && isIconNumber(valueAt(icons, key).asString())) icon = valueAt(icons, key).asString();
    if (icon.empty()) {
        const std::pair<const char*, const char*> byWord[] = {
            {"health", "0007"}, {"duration", "0008"}, {"bounces", "0009"}, {"ammo", "0017"}, {"max_hp_target", "0007"}};
        // The loop runs to the end, so the last matching word wins: a key with both "health" and
        // "duration" gets "0008".
        for (const auto& [word, number] : byWord) {
            if (key.find(word) != std::string::npos) icon = number;
        }
    }

    std::string text = getStatValueText(key, stat.second);
    engine::Color3B colour(255, 255, 255);
    if (!icon.empty()) {
        engine::Sprite* iconSprite = frame(iconFrame(icon));
        iconSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        iconSprite->setPosition(size.height / 2, size.height / 2);
        iconSprite->setCascadeOpacityEnabled(true);
        button->addChild(iconSprite);
        GameBoosters* boosters = GameBoosters::getInstance();
        // The icon alone can't tell a health line, because "max_hp_target" may carry the same one.
        // A remaining time that isn't empty means the booster is running.
        if (icon == "0007" && key.find("max_hp_target") == std::string::npos &&
            !boosters->getRemainingTimeText("units_hp").empty()) {
            const float multiplier = valueAt(boosters->getBoosterConfig("units_hp"), "allies_hp_multiplier").asFloat();
            // Only the leading number is boosted, and the fraction is cut off: "25" with a
            // multiplier of 1.5 gives 37.5 and reads 37. Text after the digits is lost.
            text = std::to_string(int(float(leadingInteger(text)) * multiplier));
            colour = engine::Color3B(100, 255, 100);
            GVMenuObject* heart = GVMenuObject::createWithSkeleton("heartstatbooster1");
            const Size iconSize = iconSprite->getContentSize();
            heart->setScale(1.1f);
            heart->setPosition(iconSize.width / 2, iconSize.height / 2);
            heart->playAnimation("run", true);
            iconSprite->addChild(heart);
            heart->runAction(engine::FadeOut::create(0.01f));
            // The heart is hidden at once and fades in after 0.4 seconds. By then even the fourth
            // button has finished its slide, which ends at 0.06 + 0.3 = 0.36.
            heart->setOpacity(0);
            heart->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::FadeIn::create(0.3f),
                                                      nullptr));
            boosterHearts_.push_back(heart);
        }
    }

    engine::Label* valueLabel = GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Bold.ttf"), 20, colour,
                                                     Size(0, 0), size.width / 2 + 16, size.height / 2 - 2, 0.5f, 0.5f);
    if (valueLabel != nullptr) {
        valueLabel->setCascadeOpacityEnabled(true);
        valueLabel->setAdditionalKerning(2);
        valueLabel->setName("stat_value");
        button->addChild(valueLabel, 1);
    }

    if (isPresent(heroInfo_, "next_level") && valueLabel != nullptr) {
        const ValueMap& next = mapOf(valueAt(heroInfo_, "next_level"));
        // Compares the plain values of both levels; the boosted number on the label plays no part.
        const std::string gain = getStatUpgradeText(key, stat.second, valueAt(next, key));
        CardManager* cards = CardManager::getInstance();
        const std::string hero = getHeroKey();
        // The gain appears only when the hero already has the xp for the next level: with 20
        // needed, 20 shows it and 19 doesn't.
        if (!gain.empty() && cards->getCardXp(hero) >= valueAt(cards->getNextLevelData(hero), "xp").asInt()) {
            if (engine::Label* gainLabel = GVUtils::createLabel(gain, GVUtils::getFontPath("Freeroad Regular.ttf"), 16,
                                                                engine::Color3B(0, 255, 0), Size(0, 0),
                                                                valueLabel->getContentSize().width + 62, 12, 0, 0.5f)) {
                gainLabel->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
                gainLabel->setName("stat_change");
                button->addChild(gainLabel, 1);
            }
            GVMenuObject* arrow = GVMenuObject::createWithSkeleton("arrow");
            arrow->setPosition(-8, 25);
            // The arrow is created hidden and kept in upgradeArrows_; this method doesn't show it.
            arrow->setVisible(false);
            arrow->playAnimation("idle", true);
            button->addChild(arrow, 1);
            upgradeArrows_.push_back(arrow);
        }
    }

    // The button starts 40 to the left and half faded, then slides into its slot. Its icon and
    // value fade along because opacity cascades.
    if (animated) {
        button->setPosition(slot - Vec2(40, 0));
        button->setOpacity(120);
        // The button is already in the list, hence the minus one: the first starts at once, the
        // fourth after 0.06 seconds.
        const float delay = float(statButtons_.size() - 1) * 0.02f;
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::FadeIn::create(0.1f),
                                  engine::EaseOut::create(engine::MoveTo::create(0.3f, slot), 2.0f), nullptr),
            nullptr));
    }
}

// Both pointers are cleared, so the next tap counts as an opening one and a second call does
// nothing.
void UIMapHeroRoom::closeOpenStatTooltip(bool animated) {
    if (openStatTooltip_ != nullptr) openStatTooltip_->hide(animated, {});
    if (openStatHighlight_ != nullptr) openStatHighlight_->setVisible(false);
    openStatTooltip_ = nullptr;
    openStatHighlight_ = nullptr;
}

// A tap opens the line's tooltip, closes it when it is already open, or swaps it for the one of
// another line. The listener reports every phase of a touch, and only the release acts.
void UIMapHeroRoom::onStatTouched(engine::Ref* sender, int type) {
    if (DeckTutorial::getInstance()->isActive() || TouchType(type) != TouchType::ENDED) return;
    GVSoundHooks::play("vl_sfx_confirmaction");
    auto* button = dynamic_cast<GVButton*>(sender);
    if (button == nullptr) return;
    const auto tooltip = statTooltips_.find(button);
    const auto highlight = statHighlights_.find(button);
    if (openStatTooltip_ != nullptr) {
        const bool same = tooltip != statTooltips_.end() && tooltip->second == openStatTooltip_;
        // The tooltip counts as open only while its highlight is visible; otherwise a tap on the
        // same line closes it and shows it afresh.
        if (same && openStatHighlight_ != nullptr && openStatHighlight_->isVisible()) {
            closeOpenStatTooltip(true);
            return;
        }
        // Must come before the new pointers are set, since it clears both. The old tooltip goes
        // without animation as the new one comes in.
        closeOpenStatTooltip(false);
    }
    // A button whose tooltip could not be created has no entry here, and the tap ends with nothing
    // open.
    if (tooltip == statTooltips_.end()) return;
    openStatTooltip_ = tooltip->second;
    openStatTooltip_->show(true);
    if (highlight != statHighlights_.end()) {
        openStatHighlight_ = highlight->second;
        openStatHighlight_->setVisible(true);
    }
}

// Called for touches outside the open tooltip. It answers false whether or not it closes
// something.
bool UIMapHeroRoom::onStatTooltipTouch(engine::Touch* touch, engine::Event*) {
    if (openStatTooltip_ == nullptr || touch == nullptr) return false;
    for (GVButton* button : statButtons_) {
        const Vec2 point = button->convertToNodeSpace(touch->getLocation());
        const Size size = button->getContentSize();
        // A touch on a stat button, edges included, is left to onStatTouched. Closing here would
        // clear openStatTooltip_, and the release on the same line would then open the tooltip
        // again instead of closing it.
        if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) return false;
    }
    closeOpenStatTooltip(true);
    return false;
}
