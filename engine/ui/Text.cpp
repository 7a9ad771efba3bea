/*
 * Shows a string through one protected child label and keeps the widget's size and the label's
 * size in step. Changes of font, font size or string go to the label at once and then through
 * afterTextChange, which resizes the widget and marks the label for fitting. The fitting itself
 * waits for fitRenderers, which Widget::visit calls before drawing. The label is made by
 * createRenderers during Widget::init, so the setters need an initialized object.
 */
#include "engine/ui/Text.h"

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"

namespace engine::ui {

namespace {

const ObjectFactory::TypeInfo kTextType("Text", &Text::createForFactory);

// Expects components in 0..1 and truncates rather than rounds: 0.5 gives 127.5 and is stored as
// 127.
Color4B toBytes(const Color4F& color) {
    return Color4B(uint8_t(color.r * 255), uint8_t(color.g * 255), uint8_t(color.b * 255),
                   uint8_t(color.a * 255));
}

}  // namespace

Text::~Text() = default;

Text* Text::create() {
    return initAndAutorelease(new Text());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return initAndAutorelease(new Text(),
                              [&](Text* made) { return made->init(text, fontName, fontSize); });
}

Ref* Text::createForFactory() {
    return create();
}

std::string Text::getDescription() const {
    return "Label";
}

bool Text::init() {
    return Widget::init();
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    // With a font file this first builds the label at the default fontSize_, and setFontSize then
    // replaces that size with the requested one.
    setFontName(fontName);
    setFontSize(fontSize);
    setString(text);
    return true;
}

void Text::createRenderers() {
    label_ = Label::create();
    addProtectedChild(label_, -1, -1);
}

void Text::afterTextChange() {
    fitContentSizeTo(label_->getContentSize());
    // Set here as well as in handleSizeChanged, because setContentSize returns early when the size
    // stays the same, as it does for a fixed-size widget whose text alone changed.
    labelNeedsFitting_ = true;
}

void Text::setFontName(const std::string& name) {
    if (FileUtils::getInstance()->isFileExist(name)) {
        TrueTypeConfig config = label_->getTrueTypeConfig();
        config.fontFile = name;
        config.fontSize = fontSize_;
        label_->setTrueTypeConfig(config);
        fontKind_ = FontKind::FILE;
    } else {
        label_->setSystemFontName(name);
        // Only a switch away from a font file needs this extra notice, so the old kind has to be
        // tested before it is overwritten below.
        if (fontKind_ == FontKind::FILE) label_->markSystemFontChanged();
        fontKind_ = FontKind::SYSTEM;
    }
    fontName_ = name;
    afterTextChange();
}

void Text::setFontSize(float size) {
    if (fontKind_ == FontKind::FILE) {
        TrueTypeConfig config = label_->getTrueTypeConfig();
        config.fontSize = size;
        label_->setTrueTypeConfig(config);
    } else {
        label_->setSystemFontSize(size);
    }
    fontSize_ = size;
    afterTextChange();
}

void Text::setString(const std::string& text) {
    if (text == label_->getString()) return;
    label_->setString(text);
    afterTextChange();
}

const std::string& Text::getString() const {
    return label_->getString();
}

Size Text::getNaturalTextSize() {
    if (useRendererSize_) return label_->getContentSize();
    // Zero dimensions lift the size constraint for the measurement; the widget's own size is put
    // back before returning, so the label's layout is unchanged for the caller.
    label_->setDimensions(0, 0);
    const Size natural = label_->getContentSize();
    const Size& size = getContentSize();
    label_->setDimensions(size.width, size.height);
    return natural;
}

LabelLetter* Text::getLetter(int index) {
    return label_->getLetterSprite(index);
}

void Text::setBlendFunc(const BlendFunc& blendFunc) {
    label_->setBlendFunc(blendFunc);
}

const BlendFunc& Text::getBlendFunc() const {
    return label_->getBlendFunc();
}

Node* Text::getRendererNode() {
    return label_;
}

Size Text::getRendererSize() {
    return label_->getContentSize();
}

void Text::handleSizeChanged() {
    Widget::handleSizeChanged();
    labelNeedsFitting_ = true;
}

void Text::fitRenderers() {
    if (!labelNeedsFitting_) return;
    labelNeedsFitting_ = false;
    if (useRendererSize_) {
        label_->setScale(1.0f);
        normalScaleX_ = normalScaleY_ = 1.0f;
        return;
    }
    const Size& size = getContentSize();
    // The constraint goes in first because the label size read next depends on it.
    label_->setDimensions(size.width, size.height);
    const Size text = label_->getContentSize();
    if (text.width <= 0.0f || text.height <= 0.0f) {
        label_->setScale(1.0f);
        return;
    }
    // Stretches whatever the label still measures to the widget's size: a 200x50 widget with a
    // 100x40 label gets scales 2 and 1.25. The empty-size case above avoids dividing by zero.
    normalScaleX_ = size.width / text.width;
    normalScaleY_ = size.height / text.height;
    label_->setScaleX(normalScaleX_);
    label_->setScaleY(normalScaleY_);
    label_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Text::showNormalState() {
    if (!zoomWhenPressed_) return;
    label_->setScaleX(normalScaleX_);
    label_->setScaleY(normalScaleY_);
}

void Text::showPressedState() {
    if (!zoomWhenPressed_) return;
    // The offset is added, not multiplied: with 0.5, a fitted scale of 1 becomes 1.5 and a scale
    // of 2 becomes 2.5.
    label_->setScaleX(normalScaleX_ + pressedOffset_);
    label_->setScaleY(normalScaleY_ + pressedOffset_);
}

Widget* Text::newCloneInstance() {
    return create();
}

void Text::copyPropertiesFrom(Widget* model) {
    auto* other = dynamic_cast<Text*>(model);
    if (other == nullptr) return;
    Label* source = other->label_;
    setFontName(other->fontName_);
    setFontSize(other->fontSize_);
    label_->setTextColor(source->getTextColor());
    setString(source->getString());
    zoomWhenPressed_ = other->zoomWhenPressed_;
    label_->setAlignment(source->getHorizontalAlignment(), label_->getVerticalAlignment());
    label_->setAlignment(label_->getHorizontalAlignment(), source->getVerticalAlignment());
    const Size dimensions = source->getDimensions();
    label_->setDimensions(dimensions.width, dimensions.height);
    // Must precede afterTextChange, which resizes a fixed-size widget to customSize_.
    if (!useRendererSize_) customSize_ = dimensions;
    afterTextChange();
    setContentSize(other->getContentSize());

    switch (source->getLabelEffectType()) {
        case TextEffect::OUTLINE:
            label_->enableOutline(toBytes(source->getEffectColor()), int(source->getOutlineSize()));
            // An outline can change the label's measured size, so the widget is fitted again.
            afterTextChange();
            break;
        case TextEffect::GLOW:
            if (fontKind_ == FontKind::FILE) label_->enableGlow(toBytes(source->getEffectColor()));
            break;
        default:
            break;
    }
    if (source->isShadowEnabled()) {
        label_->enableShadow(source->getShadowColor(), source->getShadowOffset(), 0);
    }
}

}  // namespace engine::ui
