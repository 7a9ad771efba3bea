// The card pop-up's statistics area: a grid of up to four stat buttons,
// each with its icon, value, next-level change and tooltip.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/2d/ActionComposite.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/TooltipStyle.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Color3B;
using engine::Color4B;
using engine::isPresent;
using engine::mapOf;
using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

// Offsets within the content node, filled left to right and then down: two columns 95 apart and
// two rows 39 apart. The length of this array is also the limit on how many stats are shown.
const Vec2 VLUIMapDeckBuilderPopup::kStatSlots[4] = {
    Vec2(-53, -133), Vec2(42, -133), Vec2(-53, -172), Vec2(42, -172)};

namespace {

const Color3B kBoostedColour(100, 255, 100);
const Color3B kChangeColour(0, 255, 0);
constexpr const char* kStatButtonImage = "card_info_stats_button0001.png";

std::string seconds() { return GVUtils::localize("SECONDS_ABBREVIATION"); }
// The abbreviation the shorter times of the next level are written with.
std::string secondsWithStop() { return GVUtils::localize("SECONDS_ABBREVIATION."); }

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The text is cut at 63 characters and always ended. The callers pass float values without
// decimals, at most 39 digits and a sign, so nothing is lost.
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Rounded up, with a minus zero read as zero.
float roundedUp(float value) {
    // Rounding goes towards plus infinity, so a fall shrinks: 1.2 gives 2, but -1.7 gives -1. For
    // -0.4 the result is minus zero, which would print with a sign, hence the check.
    const float up = std::ceil(value);
    return up == 0 ? 0.0f : up;
}

// The number the text's first digits spell; 0 when it begins with none.
int leadingInteger(const std::string& text) {
    // Stops at the first character that is not a digit: "120-150" gives 120, and "-5" gives 0. The
    // digits have to fit an int.
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Both tests count: a damage entry that is a plain number is no range and is written like any
// other number.
bool isDamage(const std::string& key, const Value& value) {
    return startsWith(key, "damage") && value.getType() == Value::Type::MAP;
}

// The stats map entries in a fixed order: the first entry that contains a
// named key is always the same one.
using StatList = std::map<std::string, Value>;

// One named key of the grid's walk with its icon numbers.
struct NamedStat {
    // An entry equal to the key gets exactIcon; one that merely contains it gets containingIcon.
    const char* key;
    const char* exactIcon;
    const char* containingIcon;  // null: the exact key only
};

// Entries the free pass must leave alone. Some, such as "icons", "titles" and "next_level",
// describe the other stats. The cooldowns and the cost are left because createStats places them
// itself after everything else.
const char* const kFreePassSkips[] = {"basic_info", "ability",         "ability_data",
                                      "next_level", "icons",           "targets_flying_units",
                                      "reload_cooldown",               "ability_data_next_level",
                                      "titles",     "cost",            "cooldown"};

}  // namespace

// Writes a stat's current value. The key decides first and the value's type only for keys without
// a rule of their own, so a new stat with a special unit needs its case before the switch.
std::string VLUIMapDeckBuilderPopup::formatStatValue(const std::string& key, const Value& value) {
    if (isDamage(key, value)) {
        const ValueMap& range = value.asValueMap();
        // A range from 12 to 18 reads "12-18"; with both ends at 12 it reads "12".
        const int low = valueAt(range, "min").asInt();
        const int high = valueAt(range, "max").asInt();
        return low == high ? std::to_string(low)
                           : std::to_string(low) + "-" + std::to_string(high);
    }
    if (key == "cooldown" || key == "cooldown_ability" || key == "duration")
        return GVUtils::floatToString(value.asFloat()) + seconds();
    if (key == "range") return GVUtils::localize(GVUtils::getRangeKey(value.asInt()));
    // Multipliers are rounded up to whole numbers, so 1.2 is shown as 2.
    if (key == "multiplier" || key == "multiplier_2")
        return "x " + GVUtils::floatToString(std::ceil(value.asFloat()));
    // A factor is shown as its distance from 1 in percent: 1.25 gives 125 - 100 = 25. Rounding up
    // happens before the 100 is taken off.
    if (key == "factor" || key == "factor_2")
        return GVUtils::floatToString(std::ceil(value.asFloat() * 100) - 100) + "%";
    if (key == "max_targets" || key == "cost") return GVUtils::intToString(value.asInt());
    switch (value.getType()) {
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED:
            return GVUtils::intToString(value.asInt());
        // Fractions are rounded up, not to the nearest: 2.3 is shown as 3.
        case Value::Type::FLOAT:
            return printed("%.0f", std::ceil(value.asFloat()));
        default:
            return value.asString();
    }
}

// Writes what the next level changes in a stat, following the key first and then the type. An
// empty text means there is nothing to announce, and createOneStat then adds neither change label,
// arrow nor glow.
std::string VLUIMapDeckBuilderPopup::formatNextLevelChange(const std::string& key,
                                                           const Value& current,
                                                           const Value& next) {
    // A stat the next level does not list does not change.
    if (next.getType() == Value::Type::NONE) return "";
    if (isDamage(key, current) && next.getType() == Value::Type::MAP) {
        const ValueMap& now = current.asValueMap();
        const ValueMap& then = next.asValueMap();
        const int low = valueAt(now, "min").asInt();
        const int high = valueAt(now, "max").asInt();
        const int lowChange = valueAt(then, "min").asInt() - low;
        const int highChange = valueAt(then, "max").asInt() - high;
        // Damage is announced only if at least one end of the range rises.
        if (lowChange <= 0 && highChange <= 0) return "";
        // Going from 10-10 to 12-12 gives "+2". Going from 10-14 to 12-18 gives "+2-4", the rise
        // of each end.
        if (low == high && lowChange == highChange) return "+" + std::to_string(lowChange);
        return "+" + std::to_string(lowChange) + "-" + std::to_string(highChange);
    }
    // The difference is rounded, not the two values. A cooldown going from 10 to 8.5 has a change
    // of -1.5, shown as -1, and one going to 9.5 counts as no change.
    const float change = roundedUp(next.asFloat() - current.asFloat());
    const std::string changeText = GVUtils::floatToString(change);
    if (key == "cooldown" || key == "duration") {
        // A longer cooldown reads with a plus: a minus would show a slower
        // tower as a faster one (a plainly wrong text).
        if (change > 0) return "+" + changeText + seconds();
        // The number brings its own minus sign, so none is added.
        if (change < 0) return changeText + secondsWithStop();
        return "";
    }
    // Ranges are compared by their wording. Two numbers that share a name show no change;
    // otherwise the new name is shown, not a difference.
    if (key == "range") {
        const std::string now = GVUtils::getRangeKey(current.asInt());
        const std::string then = GVUtils::getRangeKey(next.asInt());
        return now == then ? "" : GVUtils::localize(then);
    }
    if (key == "max_targets") {
        const int more = next.asInt() - current.asInt();
        return more < 1 ? "" : "+ " + GVUtils::intToString(more);
    }
    if (key == "multiplier") {
        if (change > 0) return "+ x" + changeText;
        if (change < 0) return "x" + changeText;
        return "";
    }
    if (key == "factor" || key == "factor_2") {
        // Taken in percentage points: a factor going from 1.25 to 1.5 gives 150 - 125 = 25, shown
        // as "+25%".
        const int points = int(std::ceil(next.asFloat() * 100 - current.asFloat() * 100));
        if (points > 0) return "+" + GVUtils::intToString(points) + "%";
        if (points < 0) return GVUtils::intToString(points) + "%";
        return "";
    }
    // This stat shows its value but never a change, so it has to leave before the switch on types
    // would compute one.
    if (key == "cooldown_ability") return "";
    switch (current.getType()) {
        case Value::Type::FLOAT:
            if (change > 0) return printed("+%.0f", change);
            if (change < 0) return printed("%.0f", change);
            return "";
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED: {
            // Whole numbers are subtracted as ints, which avoids the rounding used for fractions.
            const int more = next.asInt() - current.asInt();
            if (more > 0) return "+" + GVUtils::intToString(more);
            if (more < 0) return GVUtils::intToString(more);
            return "";
        }
        default:
            // Words have no difference to show, so the new text appears in full if it is another
            // one.
            return next.asString() != current.asString() ? next.asString() : "";
    }
}

// Throws the old grid away and builds it from cardStats. Named stats claim the slots in a fixed
// order, a free pass takes the rest, and markers fill what stays empty. It can be called again
// whenever the stats change, because it starts by clearing.
void VLUIMapDeckBuilderPopup::createStats() {
    for (GVButton* button : statButtons) button->removeFromParentAndCleanup(true);
    for (engine::Sprite* marker : emptySlotMarkers) marker->removeFromParentAndCleanup(true);
    // The tooltips hang on the content node and not on their buttons, so removing the buttons does
    // not remove them. Hover pictures, labels and arrows are the buttons' children and go with
    // them.
    for (auto& [button, tooltip] : statTooltips) tooltip->removeFromParentAndCleanup(true);
    statButtons.clear();
    statKeys.clear();
    nextLevelArrows.clear();
    emptySlotMarkers.clear();
    statTooltips.clear();
    statHoverSprites.clear();
    // Both pointed into the nodes just removed; kept, they would be used by the next tap or
    // closing.
    openStatTooltip = nullptr;
    openStatHoverSprite = nullptr;
    if (contentNode == nullptr) return;

    // A copy that loses each entry as it is placed, so cardStats stays whole for the titles, icons
    // and next level that createOneStat looks up.
    StatList working(cardStats.begin(), cardStats.end());
    const bool factorBeforeRange =
        valueAt(mapOf(valueAt(cardConfig, "info")), "display_factor_before_range").asBool();
    // Number of slots used, and so also the index of the next free one.
    size_t taken = 0;
    const auto full = [&taken] { return taken >= std::size(kStatSlots); };
    const auto show = [&](const std::string& key, const Value& value, const std::string& icon) {
        if (full()) return;
        createOneStat({key, value}, kStatSlots[taken++], icon);
    };
    // Places at most one stat per call: the entry with exactly this key or, failing that, the
    // first one whose key contains it. Entries are sorted, so for "damage" an "area_damage" comes
    // before a "splash_damage".
    const auto named = [&](const NamedStat& stat) {
        const auto exact = working.find(stat.key);
        if (exact != working.end()) {
            show(exact->first, exact->second, stat.exactIcon);
            working.erase(exact);
            return;
        }
        if (stat.containingIcon == nullptr) return;
        for (auto entry = working.begin(); entry != working.end(); ++entry) {
            if (!GVUtils::contains(entry->first, stat.key)) continue;
            if (std::string(stat.key) == "cooldown" && entry->first == "reload_cooldown") continue;
            show(entry->first, entry->second, stat.containingIcon);
            working.erase(entry);
            return;
        }
    };
    // Every stat the named keys do not place. What a pass shows leaves the
    // working copy, so a named key met later does not show it again.
    const auto freePass = [&](bool early) {
        for (auto entry = working.begin(); entry != working.end() && !full();) {
            const std::string& key = entry->first;
            const bool skipped =
                std::find(std::begin(kFreePassSkips), std::end(kFreePassSkips), key) !=
                    std::end(kFreePassSkips) ||
                (early && key == "range");
            if (skipped) {
                ++entry;
                continue;
            }
            // The key is a reference into the entry, so the stat has to be built before the entry
            // is erased. Erasing returns the next entry, which keeps the walk valid.
            show(key, entry->second, "");
            entry = working.erase(entry);
        }
    };

    // The order of these calls is the order of importance, as only four stats fit. Health and
    // damage come first, while cooldowns and cost appear only if a slot is left.
    named({"health", "0007", "0007"});
    named({"damage", "0004", "0004"});
    // Lets the other stats, factors among them, go ahead of the range. They can fill the grid, and
    // then the range is not shown at all.
    if (factorBeforeRange) freePass(true);
    named({"range", "0003", "0003"});
    // A second damage step picks up another entry whose key contains the word, now that the first
    // has left the copy.
    named({"damage", "0004", "0004"});
    named({"duration", "0008", "0001"});
    named({"lifetime", "0008", "0008"});
    named({"max_targets", "0015", "0015"});
    named({"max_units", "0015", "0015"});
    if (!factorBeforeRange) freePass(false);
    named({"reload_cooldown", "0029", "0029"});
    named({"cooldown", "0001", "0001"});
    named({"cost", "0030", nullptr});

    // Slots fill in order, so the empty ones are at the end: with three stats placed, only the
    // fourth slot gets a marker.
    for (size_t slot = taken; slot < std::size(kStatSlots); ++slot) {
        engine::Sprite* marker = frameSprite("card_info_stats_button0002.png");
        marker->setScale(0.96f, 1.0f);
        marker->setPosition(kStatSlots[slot]);
        contentNode->addChild(marker);
        emptySlotMarkers.push_back(marker);
    }
}

// Builds one slot: button, hover picture, tooltip, icon, value and, when the card can level up,
// the change with its effects. The default icon may be empty, and then the card's own icon list or
// the words in the key decide.
void VLUIMapDeckBuilderPopup::createOneStat(const std::pair<std::string, Value>& stat,
                                            const Vec2& position,
                                            const std::string& defaultIcon) {
    const std::string& key = stat.first;
    GVButton* button = GVButton::create(kStatButtonImage, kStatButtonImage, kStatButtonImage, "",
                                        -1, engine::ui::Button::TextureSource::SPRITE_FRAME);
    // Leaves before anything is stored, so statButtons and statKeys stay matched by index.
    if (button == nullptr) {
        engine::log("VLUIMapDeckBuilderPopup: no stat button image \"%s\"", kStatButtonImage);
        return;
    }
    button->setScale(0.96f, 1.0f);
    button->setPosition(position);
    button->addTouchEventListener(
        [this, button](engine::Ref*, TouchType type) { onStatTouched(button, int(type)); });
    button->setOnFocusChanged([this](GVFocus*, bool gained) {
        if (!gained) closeOpenStatTooltip();
    });
    // A focus click sends the release alone; onStatTouched ignores the other types.
    button->setOnClick(
        [this, button](GVFocus*) { onStatTouched(button, int(TouchType::ENDED)); });
    contentNode->addChild(button);
    statButtons.push_back(button);
    statKeys.push_back(key);

    const Size buttonSize = button->getContentSize();
    engine::Sprite* hover = frameSprite("card_info_stats_button_0003.png");
    hover->setAnchorPoint(Vec2(0.5f, 0.5f));
    hover->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    // Hidden at first. The same picture serves focus, the mouse and the open tooltip, and
    // onStatTouched reads its visibility when deciding whether to close.
    hover->setVisible(false);
    button->addChild(hover);
    button->setFocusSprite(hover);
    button->registerMouseListener(hover);
    statHoverSprites[button] = hover;

    const ValueMap& titles = mapOf(valueAt(cardStats, "titles"));
    // A card may name a stat in its own way under "titles"; otherwise the general text key for the
    // stat is used. The body text comes from the same key with "_DESC" added.
    const std::string titleKey = isPresent(titles, key) ? valueAt(titles, key).asString()
                                                        : VLUIMapDeckBuilder::statKeyText(key);
    const ValueMap style = screen_tooltip::style("tooltip_deck_stats", GVUtils::localize(titleKey),
                                                 GVUtils::localize(titleKey + "_DESC"));
    const float x = position.x;
    const float y = position.y;
    if (GVUITooltip* tooltip = GVUITooltip::create(
            "skill_info_tooltip_0001", Size(150, 0), style, 1, nullptr, false, Vec2(x, y + 25), 25,
            8, Vec2(0.5f, 0), 2, Vec2(x, y), 12)) {
        tooltip->placeAt(x, y, -10);
        tooltip->setOnOutsideTouch([this](engine::Touch* touch, engine::Event* event) {
            onStatTooltipOutsideTouch(touch, event);
        });
        // Stays hidden until its button is tapped. Without a tooltip the button is simply missing
        // from the map, which getStatTooltip reports as null.
        tooltip->setVisible(false);
        contentNode->addChild(tooltip, INT_MAX);
        statTooltips[button] = tooltip;
    }

    const ValueMap& icons = mapOf(valueAt(cardStats, "icons"));
    // The towers' records name the stage's own pictures there
    // ("icon_damage.png"); only a four-digit number names one of this
    // pop-up's icons, anything else leaves the default.
    std::string icon = defaultIcon;
    if (isPresent(icons, key)) {
        const std::string named = valueAt(icons, key).asString();
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (named.size() == 4 && std::all_of(named.begin(), named.end(), digit)) icon = named;
    }
    if (icon.empty()) {
        const std::pair<const char*, const char*> byWord[] = {
            {"health", "0007"}, {"duration", "0008"},      {"bounces", "0009"}, {"ammo", "0017"},
            {"max_hp_target", "0007"}, {"cost", "0030"}, {"distance", "0003"}};
        // There is no break, so the last matching word wins: a key containing both "ammo" and
        // "distance" gets "0003". The order of the table therefore matters.
        for (const auto& [word, number] : byWord) {
            if (GVUtils::contains(key, word)) icon = number;
        }
    }

    std::string text = formatStatValue(key, stat.second);
    Color3B colour = Color3B::WHITE;
    // The boosters are told apart by icon number, so a stat without an icon is never shown
    // boosted.
    if (!icon.empty()) {
        engine::Sprite* iconSprite = frameSprite("card_info_stats_icons_" + icon + ".png");
        iconSprite->setAnchorPoint(Vec2::ZERO);
        iconSprite->setPosition(4, 4);
        button->addChild(iconSprite);
        GameBoosters* boosters = GameBoosters::getInstance();
        // Works on the text already written: a "120" with a multiplier of 1.5 becomes "180". Only
        // the leading number is kept, any unit after it is dropped, and the product is cut to a
        // whole number.
        const auto boosted = [&](const char* booster, const char* multiplierKey) {
            const float multiplier =
                valueAt(boosters->getBoosterConfig(booster), multiplierKey).asFloat();
            text = std::to_string(int(multiplier * float(leadingInteger(text))));
            colour = kBoostedColour;
        };
        // The health icon is shared with "max_hp_target", which is a limit on targets and not the
        // card's own health, so it is left out. A booster counts as running while it has a
        // remaining time to show.
        if (icon == "0007" && !GVUtils::contains(key, "max_hp_target") &&
            !boosters->getRemainingTimeText("units_hp", "").empty()) {
            boosted("units_hp", "allies_hp_multiplier");
            GVMenuObject* heart = GVMenuObject::createWithSkeleton("heartstatbooster1");
            const Size iconSize = iconSprite->getContentSize();
            heart->setPosition(iconSize.width / 2, iconSize.height / 2);
            iconSprite->addChild(heart);
            heart->playAnimation("run", true);
        }
        // This booster is asked about for this card, whereas the health booster above is asked
        // about without one.
        if (icon == "0029" &&
            !boosters->getRemainingTimeText("tactics_cooldown", cardKey()).empty()) {
            boosted("tactics_cooldown", "tactics_cooldown_multiplier");
        }
    }

    engine::Label* valueLabel =
        GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Bold.ttf"), 15, colour,
                             Size(0, 0), 64, 18, 0.5f, 0.5f);
    // The change label is placed by the width of this one, so without it the button stays as it
    // is.
    if (valueLabel == nullptr) return;
    valueLabel->setAdditionalKerning(2);
    valueLabel->setName("stat_value");
    button->addChild(valueLabel, 1);

    // From here on it is about the next level only; stats that list none are finished.
    if (!isPresent(cardStats, "next_level")) return;
    const ValueMap& next = mapOf(valueAt(cardStats, "next_level"));
    const std::string change = formatNextLevelChange(key, stat.second, valueAt(next, key));
    CardManager* cards = CardManager::getInstance();
    const std::string card = cardKey();
    // The change is held back until the card has enough copies for the next level: if 30 are
    // needed, 29 show nothing and 30 show it.
    if (change.empty() ||
        cards->getCardXp(card) < valueAt(cards->getNextLevelData(card), "xp").asInt()) {
        return;
    }
    // Anchored at its left edge, so a longer change grows to the right. It starts at the value's
    // width plus 57: a value 20 wide puts it at 77.
    if (engine::Label* changeLabel = GVUtils::createLabel(
            change, GVUtils::getFontPath("Freeroad Regular.ttf"), 16, kChangeColour, Size(0, 0),
            valueLabel->getContentSize().width + 57, 12, 0, 0.5f)) {
        changeLabel->enableOutline(Color4B::BLACK, 1);
        changeLabel->setName("stat_change");
        button->addChild(changeLabel, 1);
    }
    GVMenuObject* arrow = GVMenuObject::createWithSkeleton("arrow");
    arrow->setPosition(-8, 25);
    // Its idle animation already runs while it is hidden, and nextLevelArrows keeps it at hand for
    // being shown.
    arrow->setVisible(false);
    button->addChild(arrow, 1);
    arrow->playAnimation("idle", true);
    nextLevelArrows.push_back(arrow);
    GVMenuObject* glow = GVMenuObject::createWithSkeleton("card_info_stats");
    glow->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    // Layer 0 keeps the glow behind the value, the change and the arrow, which are on layer 1.
    button->addChild(glow, 0);
    glow->stopAllActions();
    glow->playAnimation("loop", true);
}

// Null for a button whose tooltip could not be made. onStatTouched accepts that and then only
// lights the button.
GVUITooltip* VLUIMapDeckBuilderPopup::getStatTooltip(GVButton* button) const {
    const auto found = statTooltips.find(button);
    return found != statTooltips.end() ? found->second : nullptr;
}

// Opens the tapped stat's tooltip, closing the one that was open, so that one at most is up. A
// second tap on the same button closes it. Only releases count, and during a lesson taps do
// nothing.
void VLUIMapDeckBuilderPopup::onStatTouched(GVButton* sender, int type) {
    if (TouchType(type) != TouchType::ENDED || DeckTutorial::getInstance()->isActive()) return;
    if (roleTooltip != nullptr && roleTooltip->isVisible()) roleTooltip->hide(false, {});
    GVSoundHooks::play("vl_sfx_confirmaction");
    if (openStatTooltip != nullptr) {
        const bool same = openStatTooltip == getStatTooltip(sender);
        // The hover picture has to be visible too; if it is not, the tap opens the tooltip afresh
        // instead of closing it.
        if (same && openStatHoverSprite != nullptr && openStatHoverSprite->isVisible()) {
            closeOpenStatTooltip();
            return;
        }
        openStatTooltip->hide(false, {});
        if (openStatHoverSprite != nullptr) openStatHoverSprite->setVisible(false);
    }
    // Replaced even when the sender has no tooltip: null then stands for none being open.
    openStatTooltip = getStatTooltip(sender);
    const auto hover = statHoverSprites.find(sender);
    openStatHoverSprite = hover != statHoverSprites.end() ? hover->second : nullptr;
    if (openStatTooltip != nullptr) openStatTooltip->show(true);
    if (openStatHoverSprite != nullptr) openStatHoverSprite->setVisible(true);
}

// Shared by lost focus, a second tap and a touch outside. With none open it does nothing, so those
// may overlap.
void VLUIMapDeckBuilderPopup::closeOpenStatTooltip() {
    if (openStatTooltip == nullptr) return;
    openStatTooltip->hide(true, {});
    if (openStatHoverSprite != nullptr) openStatHoverSprite->setVisible(false);
    // Cleared after the hiding, so that the next tap on this button opens the tooltip and is not
    // taken for a second one.
    openStatTooltip = nullptr;
    openStatHoverSprite = nullptr;
}

// Closes the open tooltip for a touch that lands on no stat button. A touch on a button is left to
// onStatTouched: closed here first, a tooltip would open again on release and could not be tapped
// shut. The result is false on every path.
bool VLUIMapDeckBuilderPopup::onStatTooltipOutsideTouch(engine::Touch* touch, engine::Event*) {
    if (openStatTooltip == nullptr || touch == nullptr) return false;
    for (GVButton* button : statButtons) {
        // In the button's own space its area starts at zero, so position and scale are already
        // accounted for and the unscaled size is the right one to test.
        const Vec2 point = button->convertToNodeSpace(touch->getLocation());
        const Size size = button->getContentSize();
        if (engine::Rect(0, 0, size.width, size.height).containsPoint(point)) return false;
    }
    closeOpenStatTooltip();
    return false;
}
