/*
 * Builds a speech bubble from plain arguments or from a style map, swaps its texts later and hides
 * it on outside touches. Both init routes keep one order: node, box, labels, layout, arrow,
 * effect, touch listener. The box has to exist before the labels, icons and extra node, because
 * they are added to it, and the layout runs once they are all in place. Style keys are read
 * through helpers that turn a missing key into null, 0 or empty text, so each caller decides which
 * keys are required. setTexts reuses existing labels and then runs the same layout again.
 */
#include "game/uikit/GVUITooltip.h"

#include <new>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "engine/text/TrueTypeConfig.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"

using engine::Label;
using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// A key counts as present when it holds a value of any type.
const Value* present(const ValueMap& map, const std::string& key) {
    // The pointer leads into the map itself, so it is good only while the map lives and the entry
    // stays.
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() == Value::Type::NONE) return nullptr;
    return &it->second;
}

// A value of another type is treated like a missing key: a "font" given as plain text yields null,
// not an error.
const ValueMap* mapAt(const ValueMap& map, const std::string& key) {
    const Value* value = present(map, key);
    return value != nullptr && value->getType() == Value::Type::MAP ? &value->asValueMap() : nullptr;
}

int intAt(const ValueMap& map, const std::string& key) {
    const Value* value = present(map, key);
    return value != nullptr ? value->asInt() : 0;
}

std::string stringAt(const ValueMap& map, const std::string& key) {
    const Value* value = present(map, key);
    return value != nullptr ? value->asString() : std::string();
}

Size sizeFrom(const ValueMap& map) {
    // Both numbers pass through int, so fractions are lost. A missing "x" or "y" becomes 0.
    return Size(float(intAt(map, "x")), float(intAt(map, "y")));
}

bool isArabic() { return GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic; }

// A text map's font: style name, size and colour. False when "font" or its
// name is missing.
struct TextFont {
    std::string name;
    int size = 0;
    engine::Color3B color;
};

// The required parts are checked before anything is written, so on failure `out` keeps its old
// contents. Size and colour are optional: they fall back to 0 and the default colour.
bool readFont(const ValueMap& textMap, TextFont& out) {
    const ValueMap* font = mapAt(textMap, "font");
    if (font == nullptr || present(*font, "name") == nullptr) return false;
    out.name = stringAt(*font, "name");
    out.size = intAt(*font, "size");
    const ValueMap* color = mapAt(*font, "color");
    out.color = color != nullptr ? GVUtils::colorFromValueMap(*color) : engine::Color3B();
    return true;
}

void setHorizontalAlignment(Label* label, int alignment) {
    // The number from the map is cast directly, so it must be a value of TextHAlignment. The
    // vertical alignment is passed back in because the setter takes both.
    label->setAlignment(engine::TextHAlignment(alignment), label->getVerticalAlignment());
}

void setTextColor(Label* label, const engine::Color3B& color) {
    label->setTextColor(engine::Color4B(color.r, color.g, color.b, 255));
}

}  // namespace

GVUITooltip* GVUITooltip::create(const std::string& boxName, const Size& textSize,
                                 const ValueMap& style, int32_t effectStyle,
                                 engine::Node* extraNode, bool showNow, const Vec2& position,
                                 float marginH, float marginV, const Vec2& anchor, float titleGap,
                                 const Vec2& arrowTarget, float bottomGap) {
    auto* tooltip = new (std::nothrow) GVUITooltip();
    if (tooltip == nullptr) return nullptr;
    // When init fails halfway, the tooltip is deleted here together with the children it already
    // has. It joins the autorelease pool only after success, so it is not released twice.
    if (!tooltip->initWithStyle(boxName, textSize, style, effectStyle, extraNode, showNow,
                                position, marginH, marginV, anchor, titleGap, arrowTarget,
                                bottomGap)) {
        delete tooltip;
        return nullptr;
    }
    tooltip->autorelease();
    return tooltip;
}

GVUITooltip* GVUITooltip::createWithText(const std::string& boxName, const Size& textSize,
                                         const std::string& text, const std::string& fontName,
                                         int fontSize, const engine::Color3B& color,
                                         int hAlignment, const Vec2& position, float marginH,
                                         float marginV, const Vec2& anchor,
                                         const Vec2& arrowTarget, int32_t effectStyle) {
    auto* tooltip = new (std::nothrow) GVUITooltip();
    if (tooltip == nullptr) return nullptr;
    if (!tooltip->initWithText(boxName, textSize, text, fontName, fontSize, color, hAlignment,
                               position, marginH, marginV, anchor, arrowTarget, effectStyle)) {
        delete tooltip;
        return nullptr;
    }
    tooltip->autorelease();
    return tooltip;
}

GVUITooltip::~GVUITooltip() = default;

// Runs before createBox, which copies the anchor point set here onto the box. Opacity cascades so
// that fading the tooltip also fades the box and its contents.
bool GVUITooltip::initNode(const Vec2& position, const Vec2& anchor, float marginH,
                           float marginV) {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setPosition(position);
    setAnchorPoint(anchor);
    marginH_ = marginH;
    marginV_ = marginV;
    return true;
}

bool GVUITooltip::initWithText(const std::string& boxName, const Size& textSize,
                               const std::string& text, const std::string& fontName,
                               int fontSize, const engine::Color3B& color, int hAlignment,
                               const Vec2& position, float marginH, float marginV,
                               const Vec2& anchor, const Vec2& arrowTarget, int32_t effectStyle) {
    // The empty title font name is what tells initWithTitleAndText to make no title label; the
    // title colour and alignment passed along are then only fillers.
    return initWithTitleAndText(boxName, textSize, text, fontName, fontSize, color, hAlignment,
                                position, marginH, marginV, anchor, 0, "", "", 0, color,
                                hAlignment, arrowTarget, effectStyle);
}

bool GVUITooltip::initWithTitleAndText(
    const std::string& boxName, const Size& textSize, const std::string& text,
    const std::string& fontName, int fontSize, const engine::Color3B& color, int hAlignment,
    const Vec2& position, float marginH, float marginV, const Vec2& anchor, float titleGap,
    const std::string& titleText, const std::string& titleFontName, int titleFontSize,
    const engine::Color3B& titleColor, int titleHAlignment, const Vec2& arrowTarget,
    int32_t effectStyle) {
    if (!initNode(position, anchor, marginH, marginV)) return false;
    if (!createBox(boxName)) return false;
    // The one-text form has no title font.
    if (!titleFontName.empty()) {
        titleLabel_ = createTextLabel(textSize, titleText, titleFontName, titleFontSize,
                                      titleColor, titleHAlignment, false, 0);
        if (titleLabel_ == nullptr) return false;
    }
    mainLabel_ =
        createTextLabel(textSize, text, fontName, fontSize, color, hAlignment, false, 0);
    if (mainLabel_ == nullptr) return false;
    // Without a title, the main text's alignment fills the title's place. There is no bottom text
    // in this form, so its alignment and gap are 0.
    updateLayout(textSize, titleLabel_ != nullptr ? titleHAlignment : hAlignment, hAlignment, 0,
                 titleGap, 0);
    setArrow(boxName, arrowTarget);
    // A target of (0, 0) means that no arrow is wanted. For any other target a missing arrow makes
    // the whole init fail.
    if (arrowTarget != Vec2::ZERO && arrow_ == nullptr) return false;
    // Stored first, because createEffect takes no style argument.
    effectStyle_ = effectStyle;
    createEffect();
    listenForTouches();
    return true;
}

bool GVUITooltip::initWithStyle(const std::string& boxName, const Size& givenTextSize,
                                const ValueMap& style, int32_t effectStyle,
                                engine::Node* extraNode, bool showNow, const Vec2& position,
                                float marginH, float marginV, const Vec2& anchor, float titleGap,
                                const Vec2& arrowTarget, float bottomGap) {
    if (!initNode(position, anchor, marginH, marginV)) return false;
    if (const Value* border = present(style, "border_width_left")) borderLeft_ = border->asFloat();
    if (const Value* minimum = present(style, "min_height")) minHeight_ = minimum->asFloat();
    // The left border comes out of the text width: a width of 300 with a border of 20 leaves 280
    // for wrapping. The height is unchanged.
    const Size textSize(givenTextSize.width - borderLeft_, givenTextSize.height);
    // The bottom text is laid out in the title's fixed box when it has one.
    Size bottomTextSize = textSize;
    if (!createBox(boxName)) return false;

    const ValueMap* mainSizeMap = mapAt(style, "main_text_size");
    // A size given by the style is used as it stands, without taking off the border. The layout
    // below still gets textSize.
    const Size mainTextSize = mainSizeMap != nullptr ? sizeFrom(*mainSizeMap) : textSize;

    // Title.
    int titleAlignment = 0;
    if (const ValueMap* title = mapAt(style, "title_text")) {
        if (const Value* top = present(style, "title_top")) titleOnTop_ = top->asBool();
        titleAlignment = intAt(*title, "horizontal_alignment");
        const int vAlignment = intAt(*title, "vertical_alignment");
        const ValueMap* shrink = mapAt(*title, "title_shrink");
        Size titleSize = textSize;
        // "title_shrink" gives the title a fixed box in which the text shrinks to fit. Arabic gets
        // 30 per cent more height, so a box of 200 by 40 becomes 200 by 52.
        if (shrink != nullptr) {
            titleSize = sizeFrom(*shrink);
            if (isArabic()) titleSize.height *= 1.3f;
            bottomTextSize = titleSize;
        }
        TextFont font;
        if (!readFont(*title, font)) {
            engine::log("GVUITooltip: the title of \"%s\" has no font", boxName.c_str());
            return false;
        }
        titleLabel_ = createTextLabel(titleSize, stringAt(*title, "text"), font.name, font.size,
                                      font.color, titleAlignment, shrink != nullptr, vAlignment);
        if (titleLabel_ == nullptr) return false;
        if (const Value* offset = present(*title, "offset_y")) {
            float value = float(offset->asInt());
            // In Arabic a shrinking title is shifted by 7 less, so an "offset_y" of 10 is stored
            // as 3. The offset is not changed for a title without a fixed box.
            if (isArabic() && shrink != nullptr) value -= 7.0f;
            titleOffsetY_ = int32_t(value);
        }
        if (shrink != nullptr) titleLabel_->setOverflow(Label::Overflow::SHRINK);
    }

    // Main text, or rows of icons.
    const ValueMap* mainMap = mapAt(style, "main_text");
    // Required even for a tooltip with icon rows, since the captions take their font and alignment
    // from it.
    if (mainMap == nullptr) {
        engine::log("GVUITooltip: style of \"%s\" has no main_text", boxName.c_str());
        return false;
    }
    const int mainAlignment = intAt(*mainMap, "horizontal_alignment");
    // Any value under "images" selects the icon rows; createImageRows then refuses one that is not
    // a list.
    if (present(style, "images") != nullptr) {
        if (!createImageRows(style, *mainMap, mainAlignment, mainTextSize)) return false;
    } else {
        TextFont font;
        if (!readFont(*mainMap, font)) {
            engine::log("GVUITooltip: the main text of \"%s\" has no font", boxName.c_str());
            return false;
        }
        mainLabel_ = createTextLabel(mainTextSize, stringAt(*mainMap, "text"), font.name,
                                     font.size, font.color, mainAlignment, false, 0);
        if (mainLabel_ == nullptr) return false;
    }

    // Bottom text.
    int bottomAlignment = 0;
    if (const ValueMap* bottom = mapAt(style, "bottom_text")) {
        bottomAlignment = intAt(*bottom, "horizontal_alignment");
        // createLabelFromMap makes a label without fixed dimensions, so only the width of
        // bottomTextSize matters, as the wrapping width.
        bottomLabel_ = createLabelFromMap(*bottom, mainAlignment, bottomTextSize);
        if (bottomLabel_ == nullptr) return false;
    }

    // The caller's node is taken over only after all texts have been built, so an earlier failure
    // leaves it untouched. It joins the box before the layout runs.
    if (extraNode != nullptr) {
        extraNode_ = extraNode;
        box_->addChild(extraNode);
        extraNode->setCascadeOpacityEnabled(true);
    }

    updateLayout(textSize, titleAlignment, mainAlignment, bottomAlignment, titleGap, bottomGap);
    setArrow(boxName, arrowTarget);
    if (arrowTarget != Vec2::ZERO && arrow_ == nullptr) return false;

    effectStyle_ = effectStyle;
    // The style is remembered in both cases; a tooltip not shown now is only made invisible and
    // gets no effect here.
    if (showNow) {
        createEffect();
    } else {
        setVisible(false);
    }
    const Value* closeOnTouch = present(style, "close_on_outside_touch");
    // Listening is the default: only an explicit false value in the style turns it off.
    if (closeOnTouch == nullptr || closeOnTouch->asBool()) listenForTouches();
    return true;
}

// Expects the caller to have checked that "images" is present, as the pointer is used without a
// null test. A failure partway leaves the finished icons in the box, and create then deletes them
// with the tooltip.
bool GVUITooltip::createImageRows(const ValueMap& style, const ValueMap& mainMap,
                                  int mainAlignment, const Size& mainTextSize) {
    const Value* images = present(style, "images");
    if (images->getType() != Value::Type::VECTOR) {
        engine::log("GVUITooltip: \"images\" is not a list");
        return false;
    }
    const engine::ValueVector& rows = images->asValueVector();
    TextFont font;
    if (!readFont(mainMap, font)) {
        engine::log("GVUITooltip: the image rows have no font");
        return false;
    }
    const int n = int(rows.size());
    // An invisible spacer keeps the rows' room in the text flow.
    mainLabel_ = createTextLabel(Size(mainTextSize.width, float(29 * n)), "Z", font.name, 0,
                                 engine::Color3B(0, 0, 0), mainAlignment, true, 0);
    if (mainLabel_ == nullptr) return false;

    const Value* scaleValue = present(style, "images_scale");
    const float scale = scaleValue != nullptr ? scaleValue->asFloat() : 0.7f;
    const std::string fontFile = GVUtils::getFontPath(font.name);
    Size captionSize = mainTextSize;
    // Arabic captions get half as much height again: 40 becomes 60.
    if (isArabic()) captionSize.height *= 1.5f;
    for (int i = 0; i < n; ++i) {
        if (rows[size_t(i)].getType() != Value::Type::MAP) {
            engine::log("GVUITooltip: image row %d is not a map", i);
            return false;
        }
        const ValueMap& row = rows[size_t(i)].asValueMap();
        const std::string image = stringAt(row, "image");
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(image);
        if (icon == nullptr) {
            engine::log("GVUITooltip: no icon frame \"%s\"", image.c_str());
            return false;
        }
        icon->setCascadeOpacityEnabled(true);
        icon->setScale(scale);
        // The first row is highest and each next one sits 28 lower. With three rows the heights
        // are 97, 69 and 41; a single row sits at 39.
        icon->setPosition(Vec2(30.0f, float(29 * n + 10 - 28 * i)));
        Label* caption = GVUtils::createLabel(
            GVUtils::getLocalizedString(stringAt(row, "name")), fontFile, font.size, font.color,
            captionSize, icon->getContentSize().width + 5.0f, 0, 0, 0);
        if (caption == nullptr) return false;
        setHorizontalAlignment(caption, mainAlignment);
        caption->setOverflow(Label::Overflow::SHRINK);
        // The caption hangs on the icon, not on the box, so it moves and scales with it: at the
        // default scale of 0.7 a font size of 20 looks like 14.
        icon->addChild(caption);
        box_->addChild(icon);
    }
    return true;
}

bool GVUITooltip::createBox(const std::string& name) {
    box_ = engine::ui::Scale9Sprite::createWithSpriteFrameName(name + ".png");
    if (box_ == nullptr) {
        engine::log("GVUITooltip: no box frame \"%s.png\"", name.c_str());
        return false;
    }
    // These frames need their own stretch area: the 2 by 2 patch at the given corner is stretched
    // and the borders around it keep their size. Other frames keep the sprite's default insets.
    // The name is compared without ".png".
    if (name == "notification_parchment") {
        box_->setCapInsets(engine::Rect(179, 145, 2, 2));
    } else if (name == "skill_info_tooltip_0001" || name == "skill_info_tooltip_0002") {
        box_->setCapInsets(engine::Rect(45, 35, 2, 2));
    }
    // The box shares the tooltip's anchor, so when its size changes it grows around the tooltip's
    // position in the way the caller asked for.
    box_->setAnchorPoint(getAnchorPoint());
    box_->setCascadeOpacityEnabled(true);
    addChild(box_);
    return true;
}

// Needs box_ to be set, because the new label is added to it at the end. Returns null only when
// the font cannot be loaded, and callers in the init methods treat that as failure.
Label* GVUITooltip::createTextLabel(const Size& textSize, const std::string& text,
                                    const std::string& fontName, int fontSize,
                                    const engine::Color3B& color, int hAlignment,
                                    bool fixedDimensions, int vAlignment) {
    const std::string fontFile = GVUtils::getFontPath(fontName);
    // With fixedDimensions the label keeps textSize whatever its text. Otherwise the zero size
    // lets it grow with the text, and only the wrapping width below limits it.
    Label* label = Label::createWithTTF("", fontFile, float(fontSize),
                                        fixedDimensions ? textSize : Size::ZERO);
    if (label == nullptr) {
        engine::log("GVUITooltip: cannot load the font \"%s\"", fontFile.c_str());
        return nullptr;
    }
    // The top-left corner is the anchor, which is the point the layout positions labels by.
    label->setAnchorPoint(Vec2(0, 1));
    // A width of 0 or less means no wrapping.
    if (textSize.width > 0) label->setMaxLineWidth(textSize.width);
    setTextColor(label, color);
    label->setString(GVUtils::getLocalizedString(text));
    label->setAlignment(engine::TextHAlignment(hAlignment), engine::TextVAlignment(vAlignment));
    label->setLineSpacing(GVUtils::getArabicLabelOffset(label));
    box_->addChild(label);
    return label;
}

// The alignment comes from the caller, not from the map. Null means that the map names no font or
// that the font cannot be loaded.
Label* GVUITooltip::createLabelFromMap(const ValueMap& map, int hAlignment,
                                       const Size& textSize) {
    TextFont font;
    if (!readFont(map, font)) {
        engine::log("GVUITooltip: a text has no font");
        return nullptr;
    }
    Label* label = createTextLabel(textSize, stringAt(map, "text"), font.name, font.size,
                                   font.color, hAlignment, false, 0);
    if (label != nullptr) label->setVisible(true);
    return label;
}

void GVUITooltip::restyleLabel(const Size& textSize, Label* label, const ValueMap& map) {
    // Drops any fixed box left from an earlier text, so the new text is measured freely unless
    // "title_shrink" sets a box again below.
    label->setDimensions(0, 0);
    // textSize arrives here with the border still included, unlike in initWithStyle, where it is
    // taken off before the labels are made.
    const float wrap = textSize.width - borderLeft_;
    if (wrap > 0) label->setMaxLineWidth(wrap);
    TextFont font;
    // A text without a font keeps the label's present font and colour. Starting from the current
    // configuration changes just the file and size and keeps its other settings.
    if (readFont(map, font)) {
        engine::TrueTypeConfig config = label->getTrueTypeConfig();
        config.fontFile = GVUtils::getFontPath(font.name);
        config.fontSize = float(font.size);
        // A font that fails to load is only logged; the colour, text and alignment are still
        // updated.
        if (!label->setTrueTypeConfig(config)) {
            engine::log("GVUITooltip: cannot load the font \"%s\"", config.fontFile.c_str());
        }
        setTextColor(label, font.color);
    }
    label->setString(GVUtils::getLocalizedString(stringAt(map, "text")));
    setHorizontalAlignment(label, intAt(map, "horizontal_alignment"));
    label->setLineSpacing(GVUtils::getArabicLabelOffset(label));
    if (const ValueMap* shrink = mapAt(map, "title_shrink")) {
        label->setOverflow(Label::Overflow::SHRINK);
        Size size = sizeFrom(*shrink);
        // Uses the same Arabic factor as initWithStyle, so a replaced title gets the same room as
        // one built from the style.
        if (isArabic()) size.height *= 1.3f;
        label->setDimensions(size.width, size.height);
    }
}

void GVUITooltip::setTexts(const Size& textSize, const ValueMap& texts, float titleGap,
                           float bottomGap) {
    // Title and bottom text are hidden first and shown again only when the map has them, so a text
    // left out disappears. The main text has no such step and keeps its old words when left out.
    if (bottomLabel_ != nullptr) bottomLabel_->setVisible(false);
    if (titleLabel_ != nullptr) titleLabel_->setVisible(false);
    int titleAlignment = 0;
    int mainAlignment = 0;
    int bottomAlignment = 0;
    if (const ValueMap* title = mapAt(texts, "title_text")) {
        titleAlignment = intAt(*title, "horizontal_alignment");
        if (titleLabel_ != nullptr) {
            titleLabel_->setVisible(true);
            restyleLabel(textSize, titleLabel_, *title);
        } else {
            // Makes the label when the tooltip was built without a title. If the font is missing
            // this stays null, and the other texts are still updated.
            titleLabel_ = createLabelFromMap(*title, titleAlignment, textSize);
        }
    }
    if (const ValueMap* main = mapAt(texts, "main_text")) {
        mainAlignment = intAt(*main, "horizontal_alignment");
        // A successful init always makes the main label, so there is no branch to create one here.
        if (mainLabel_ != nullptr) restyleLabel(textSize, mainLabel_, *main);
    }
    if (const ValueMap* bottom = mapAt(texts, "bottom_text")) {
        bottomAlignment = intAt(*bottom, "horizontal_alignment");
        if (bottomLabel_ != nullptr) {
            bottomLabel_->setVisible(true);
            restyleLabel(textSize, bottomLabel_, *bottom);
        } else {
            bottomLabel_ = createLabelFromMap(*bottom, bottomAlignment, textSize);
        }
    }
    // Runs last, since the box is sized around texts that may have changed above.
    updateLayout(textSize, titleAlignment, mainAlignment, bottomAlignment, titleGap, bottomGap);
}

void GVUITooltip::listenForTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // Going through the virtual methods lets a subclass change how touches are handled without
    // registering its own listener.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

bool GVUITooltip::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Refusing the touch here would keep onTouchEnded from being called for it, and that is where
    // the tooltip is hidden.
    return true;
}

void GVUITooltip::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The dispatcher also serves hidden nodes: a tooltip that is not shown
    // must not run its outside-touch callback again on every tap.
    if (!hideOnOutsideTouch_ || !isVisible() || box_ == nullptr) return;
    const Size size = box_->getContentSize();
    // In the box's own space its corner is (0, 0), so position, scale and anchor need no further
    // care. For a box of 200 by 80, the point (200, 80) is inside and (201, 40) is outside.
    const Vec2 point = box_->convertToNodeSpace(touch->getLocation());
    const bool inside = point.x >= 0 && point.y >= 0 && point.x <= size.width &&
                        point.y <= size.height;
    if (inside) return;
    // The callback runs while the tooltip is still visible. It must not destroy the tooltip,
    // because the next line still uses it. Hiding here is immediate, without an effect.
    if (onOutsideTouch_) onOutsideTouch_(touch, event);
    setVisible(false);
}

// setBox accepts null, so a tooltip without a box answers an empty size.
Size GVUITooltip::getBoxSize() const { return box_ != nullptr ? box_->getContentSize() : Size(); }
