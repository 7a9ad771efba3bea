/*
 * Fills the bottom line of a tooltip with pairs of an icon and a text. init() creates the sprites
 * and labels once, styled from the shared tower template, and setData() reuses them for each
 * record. The icon type decides which of the owner's values a pair shows; for a type outside the
 * table the item supplies its own text and sprite.
 */
#include "game/hud/GVToolTipQuickMenu.h"

#include <iterator>
#include <string>

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::mapOf;
using engine::valueAt;

namespace {

// value is an index into the values given to setData(); offset is added to the label's x position
// to make room beside the icon.
struct IconKind {
    size_t value;
    const char* sprite;
    int offset;
};

// By "icon_type": which of the owner's values the pair shows, and its icon.
constexpr IconKind kIconKinds[] = {
    {0, "quickmenu_tooltip_icons_0002.png", 10}, {0, "quickmenu_tooltip_icons_0003.png", 12},
    {1, "quickmenu_tooltip_icons_0006.png", 11}, {2, "quickmenu_tooltip_icons_0004.png", 12},
    {2, "quickmenu_tooltip_icons_0005.png", 12}, {3, "quickmenu_tooltip_icons_0001.png", 12},
};

float offsetX(const ValueMap& part) {
    return valueAt(mapOf(valueAt(part, "position_offset")), "x").asFloat();
}

}  // namespace

GVToolTipQuickMenu* GVToolTipQuickMenu::create() {
    return engine::initAndAutorelease(new GVToolTipQuickMenu());
}

// Builds a label from a template's style map, falling back to a default label if the font gives
// none. Returns null only if that fails too. A style without an anchor is centred.
engine::Label* GVToolTipQuickMenu::createStyledLabel(const ValueMap& style) {
    const ValueMap& font = mapOf(valueAt(style, "font"));
    const std::string fontFile = GVUtils::getFontPath(valueAt(font, "name").asString());
    engine::Label* label =
        engine::Label::createWithTTF("", fontFile, valueAt(font, "size").asFloat());
    if (label == nullptr) label = engine::Label::create();
    if (label == nullptr) return nullptr;
    const ValueMap& anchor = mapOf(valueAt(style, "anchor"));
    label->setAnchorPoint(anchor.empty() ? engine::Vec2(0.5f, 0.5f)
                                         : GVUtils::vec2FromValueMap(anchor));
    label->setColor(GVUtils::colorFromValueMap(mapOf(valueAt(font, "color"))));
    label->setString(GVUtils::getLocalizedString(valueAt(style, "text").asString()));
    label->setAlignment(
        static_cast<engine::TextHAlignment>(valueAt(style, "horizontal_alignment").asInt()),
        label->getVerticalAlignment());
    return label;
}

bool GVToolTipQuickMenu::init() {
    if (!engine::Sprite::init()) return false;
    setContentSize(engine::Size(200.0f, 25.0f));
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // Taken by reference to the pointer, so the array slot itself is filled.
    for (engine::Sprite*& icon : icons_) {
        icon = engine::Sprite::create();
        if (icon == nullptr) return false;
        addChild(icon);
    }
    const ValueMap& templ =
        mapOf(valueAt(GameSettings::getInstance()->tooltipSettings, "tooltip_tower"));
    const ValueMap& style = mapOf(valueAt(templ, "bottom_text"));
    for (engine::Label*& label : labels_) {
        label = createStyledLabel(style);
        if (label == nullptr) return false;
        // Replaces the style's anchor with the left middle, so a longer text grows to the right
        // and not back over its icon.
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        addChild(label);
    }
    return true;
}

void GVToolTipQuickMenu::setData(const ValueMap& record, const ValueVector& values) {
    // All pairs are hidden first, as a pair that is skipped or not needed below would still show
    // the previous record.
    for (size_t i = 0; i < kPairs; ++i) {
        labels_[i]->setVisible(false);
        icons_[i]->setVisible(false);
    }
    const ValueVector& items =
        engine::vectorOf(valueAt(mapOf(valueAt(record, "bottom_text")), "items"));
    if (items.empty()) {
        setVisible(false);
        return;
    }
    // Items beyond the available pairs are ignored.
    for (size_t i = 0; i < items.size() && i < kPairs; ++i) {
        const ValueMap& item = mapOf(items[i]);
        const ValueMap& icon = mapOf(valueAt(item, "icon"));
        const ValueMap& text = mapOf(valueAt(item, "text"));
        const int type = valueAt(icon, "icon_type").asInt();
        // An icon type outside the table keeps what the item itself gives.
        std::string shown = valueAt(text, "string").asString();
        std::string sprite = valueAt(item, "sprite").asString();
        int spriteOffset = valueAt(item, "sprite_offset").asInt();
        // Type 3, for example, shows values[2] with offset 12: it needs at least three values, and
        // its label stands at x = 96 + 12 = 108 plus the text's own offset.
        if (type >= 0 && type < static_cast<int>(std::size(kIconKinds))) {
            const IconKind& kind = kIconKinds[type];
            if (kind.value >= values.size()) {
                engine::log("Quick-menu tooltip: icon type %d needs value %zu, only %zu given",
                            type, kind.value, values.size());
                // Only this pair stays hidden. Later items keep their own slots and do not move
                // up.
                continue;
            }
            shown = values[kind.value].asString();
            sprite = kind.sprite;
            spriteOffset = kind.offset;
        }
        labels_[i]->setString(GVUtils::getLocalizedString(shown));
        labels_[i]->setPosition(offsetX(text) + 96.0f + static_cast<float>(spriteOffset), 10.0f);
        iconFrames_[i] = sprite;
        if (!sprite.empty()) icons_[i]->setSpriteFrame(sprite);
        icons_[i]->setPosition(offsetX(icon) + 96.0f, 10.0f);
        labels_[i]->setVisible(true);
        icons_[i]->setVisible(true);
    }
    // Needed because an earlier record without items may have hidden the whole line.
    setVisible(true);
}
