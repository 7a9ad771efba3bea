/*
 * Draws a button from three Scale9Sprite images and an optional title label that is created the
 * first time a title setter needs it. Loading an image records its name and size and marks it for
 * fitting; fitRenderers then gives the marked images the button's content size. Because fitting
 * sets sizes rather than scales, the looks are free to use scale for the press zoom. Title changes
 * can flow back into the content size when the button follows its renderer. Nine-patch mode
 * excludes that following, so the previous setting is remembered while the mode is on.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {

namespace {

// Constructed during static initialisation; it ties the name "Button" to the function that makes
// one.
const ObjectFactory::TypeInfo kButtonType("Button", &Button::createForFactory);

// The pressed look grows the image this fast when the pressed action is on.
constexpr float kPressedActionSeconds = 0.05f;
constexpr float kDefaultTitleFontSize = 12.0f;

// Limits one axis of an inset to the image. An inset 30 wide on an image 20 wide does not fit, so
// it becomes a strip 1 wide starting at the middle, 10. An empty image gives 0 and 0, and an inset
// that fits keeps both its origin and its extent.
float clampAxis(float* origin, float extent, float image) {
    if (image < extent) {
        *origin = image * 0.5f;
        return image > 0.0f ? 1.0f : 0.0f;
    }
    return extent;
}

}  // namespace

// The axes are treated separately, so an inset too wide but not too tall loses only its horizontal
// values.
Rect clampCapInsets(const Rect& insets, const Size& imageSize) {
    Rect clamped = insets;
    clamped.size.width = clampAxis(&clamped.origin.x, insets.size.width, imageSize.width);
    clamped.size.height = clampAxis(&clamped.origin.y, insets.size.height, imageSize.height);
    return clamped;
}

Button::Button() {
    setTouchEnabled(true);
}

Button::~Button() = default;

Button* Button::create() {
    return initAndAutorelease(new Button());
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureSource source) {
    return initAndAutorelease(new Button(), [&](Button* button) {
        return button->init(normal, pressed, disabled, source);
    });
}

Ref* Button::createForFactory() {
    return create();
}

std::string Button::getDescription() const {
    return "Button";
}

bool Button::init() {
    return Widget::init();
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled, TextureSource source) {
    if (!Widget::init()) return false;
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
    return true;
}

// The other methods use these three images mostly without null checks, so they must exist before
// anything is loaded or shown.
void Button::createRenderers() {
    normalImage_ = Scale9Sprite::create();
    pressedImage_ = Scale9Sprite::create();
    disabledImage_ = Scale9Sprite::create();
    pressedImage_->setScale9Enabled(false);
    normalImage_->setScale9Enabled(false);
    disabledImage_->setScale9Enabled(false);
    // Order -2 puts the images behind the title, which is added at -1.
    addProtectedChild(normalImage_, -2, -1);
    addProtectedChild(pressedImage_, -2, -1);
    addProtectedChild(disabledImage_, -2, -1);
}

void Button::createTitleLabel() {
    titleLabel_ = Label::create();
    titleLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(titleLabel_, -1, -1);
}

// --- Images ---

void Button::loadInto(Scale9Sprite* image, const std::string& name, TextureSource source) {
    // An empty name keeps whatever the image already holds; the callers still record the name and
    // clear their loaded flag.
    if (name.empty()) return;
    if (source == TextureSource::FILE) {
        image->initWithFile(name);
    } else if (source == TextureSource::SPRITE_FRAME) {
        image->initWithSpriteFrameName(name);
    }
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureSource source) {
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
}

void Button::loadTextureNormal(const std::string& name, TextureSource source) {
    normalName_ = name;
    normalSource_ = source;
    loadInto(normalImage_, name, source);
    // A button with no custom size yet takes the size of its first normal image, unless it follows
    // the renderer size.
    if (!useRendererSize_ && customSize_.equals(Size::ZERO)) {
        customSize_ = normalImage_->getContentSize();
    }
    // The size is kept apart from the sprite because fitRenderers later overwrites the sprite's
    // content size with the button's. getRendererSize and the inset clamping need the picture's
    // own size.
    normalImageSize_ = normalImage_->getContentSize();
    refreshRendererColors();
    fitContentSizeTo(normalImageSize_);
    // The looks, and getRendererSize, go by this flag and not by what the sprite holds.
    normalLoaded_ = !name.empty();
    normalNeedsFitting_ = true;
}

void Button::loadTexturePressed(const std::string& name, TextureSource source) {
    pressedName_ = name;
    pressedSource_ = source;
    loadInto(pressedImage_, name, source);
    // Unlike the normal image, this one has no say in the button's content size.
    pressedImageSize_ = pressedImage_->getContentSize();
    refreshRendererColors();
    pressedLoaded_ = !name.empty();
    pressedNeedsFitting_ = true;
}

void Button::loadTextureDisabled(const std::string& name, TextureSource source) {
    disabledName_ = name;
    disabledSource_ = source;
    loadInto(disabledImage_, name, source);
    disabledImageSize_ = disabledImage_->getContentSize();
    refreshRendererColors();
    disabledLoaded_ = !name.empty();
    disabledNeedsFitting_ = true;
}

// Each image clamps the same insets against its own size, so the three stored results can differ.
void Button::setCapInsets(const Rect& insets) {
    setCapInsetsNormalRenderer(insets);
    setCapInsetsPressedRenderer(insets);
    setCapInsetsDisabledRenderer(insets);
}

void Button::setCapInsetsNormalRenderer(const Rect& insets) {
    // Stored even while nine-patch mode is off; setScale9Enabled hands the stored values to the
    // images when it is turned on. The clamping uses the size recorded at loading, so insets set
    // before the image is loaded are clamped against the earlier size.
    capInsetsNormal_ = clampCapInsets(insets, normalImageSize_);
    if (scale9Enabled_) normalImage_->setCapInsets(capInsetsNormal_);
}

void Button::setCapInsetsPressedRenderer(const Rect& insets) {
    capInsetsPressed_ = clampCapInsets(insets, pressedImageSize_);
    if (scale9Enabled_) pressedImage_->setCapInsets(capInsetsPressed_);
}

void Button::setCapInsetsDisabledRenderer(const Rect& insets) {
    capInsetsDisabled_ = clampCapInsets(insets, disabledImageSize_);
    if (scale9Enabled_) disabledImage_->setCapInsets(capInsetsDisabled_);
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == scale9Enabled_) return;
    // Must change before setUseRendererSize is called below: while the flag is true, that method
    // refuses a request to follow the renderer.
    scale9Enabled_ = enabled;
    normalImage_->setScale9Enabled(enabled);
    pressedImage_->setScale9Enabled(enabled);
    disabledImage_->setScale9Enabled(enabled);
    if (enabled) {
        // setUseRendererSize(false) also overwrites previousUseRendererSize_, so the old value is
        // saved first and put back afterwards. Without this, leaving nine-patch mode would always
        // restore false.
        const bool remembered = useRendererSize_;
        setUseRendererSize(false);
        previousUseRendererSize_ = remembered;
    } else {
        setUseRendererSize(previousUseRendererSize_);
    }
    // Goes through the setters again so that the images receive the stored insets if the mode is
    // now on.
    setCapInsetsNormalRenderer(capInsetsNormal_);
    setCapInsetsPressedRenderer(capInsetsPressed_);
    setCapInsetsDisabledRenderer(capInsetsDisabled_);
    // Makes setBright start from no remembered style instead of the one shown before the switch.
    brightStyle_ = BrightStyle::NONE;
    setBright(bright_);
    normalNeedsFitting_ = pressedNeedsFitting_ = disabledNeedsFitting_ = true;
}

void Button::setUseRendererSize(bool use) {
    // A nine-patch button is stretched to a size given from outside, so it cannot take its size
    // from the image as well.
    if (use && scale9Enabled_) return;
    Widget::setUseRendererSize(use);
    previousUseRendererSize_ = use;
}

// --- Sizes ---

Node* Button::getRendererNode() {
    // The disabled image stands for the button whenever it is not bright, whatever the style says.
    // A bright button with no style yet yields null, which callers must expect.
    if (!bright_) return disabledImage_;
    switch (brightStyle_) {
        case BrightStyle::NORMAL:
            return normalImage_;
        case BrightStyle::HIGHLIGHT:
            return pressedImage_;
        default:
            return nullptr;
    }
}

Size Button::getRendererSize() {
    if (titleLabel_ != nullptr) {
        const Size titleSize = titleLabel_->getContentSize();
        // A button with a title and no normal image is as large as its text; with an empty title
        // it falls back to the recorded image size.
        if (!normalLoaded_ && !titleLabel_->getString().empty()) return titleSize;
    }
    return normalImageSize_;
}

// Takes the larger value on each axis: a title of 80 by 20 over an image of 60 by 40 gives 80 by
// 40. A part that does not exist counts with a default Size.
Size Button::getNaturalSize() const {
    Size title;
    if (titleLabel_ != nullptr) title = titleLabel_->getContentSize();
    Size image;
    if (normalImage_ != nullptr) image = normalImage_->getContentSize();
    return Size(std::max(title.width, image.width), std::max(title.height, image.height));
}

void Button::handleSizeChanged() {
    Widget::handleSizeChanged();
    if (titleLabel_ != nullptr) centreTitle();
    normalNeedsFitting_ = pressedNeedsFitting_ = disabledNeedsFitting_ = true;
}

void Button::fitRenderers() {
    const Size& size = getContentSize();
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    // Skips images that have not been marked, and clears the mark so that the work is done once
    // per change.
    const auto fit = [&](Scale9Sprite* image, bool* pending) {
        if (!*pending) return;
        image->setContentSize(size);
        image->setPosition(centre);
        *pending = false;
    };
    fit(normalImage_, &normalNeedsFitting_);
    fit(pressedImage_, &pressedNeedsFitting_);
    fit(disabledImage_, &disabledNeedsFitting_);
}

// Needs an existing label; callers check or create it first.
void Button::centreTitle() {
    const Size& size = getContentSize();
    titleLabel_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// --- Looks ---

void Button::showNormalState() {
    normalImage_->setVisible(true);
    pressedImage_->setVisible(false);
    disabledImage_->setVisible(false);
    // Undoes the grey state that showDisabledState may have set.
    normalImage_->setState(Scale9Sprite::NORMAL);
    // The pressed look changes scales only under this same condition, so with a pressed image and
    // no pressed action there is nothing to reset. Running actions are stopped before the scale is
    // set, or they would go on changing it.
    if (!pressedLoaded_ || pressedActionEnabled_) {
        normalImage_->stopAllActions();
        normalImage_->setScale(1.0f);
        if (pressedLoaded_) {
            pressedImage_->stopAllActions();
            pressedImage_->setScale(1.0f);
        }
        if (titleLabel_ != nullptr) {
            titleLabel_->stopAllActions();
            titleLabel_->setScaleX(1.0f);
            titleLabel_->setScaleY(1.0f);
        }
    }
}

// With a pressed image the button swaps pictures, and zooms only if the pressed action is on.
// Without one the zoom is the only sign of a press and is applied at once. The scale is 1 plus the
// zoom, so a zoom of 0.1 gives 1.1.
void Button::showPressedState() {
    normalImage_->setState(Scale9Sprite::NORMAL);
    const float zoomed = 1.0f + zoomScale_;
    if (pressedLoaded_) {
        normalImage_->setVisible(false);
        pressedImage_->setVisible(true);
        disabledImage_->setVisible(false);
        if (pressedActionEnabled_) {
            // Stopping earlier actions keeps a quick second press from leaving two scale actions
            // running on one node.
            normalImage_->stopAllActions();
            pressedImage_->stopAllActions();
            pressedImage_->runAction(ScaleTo::create(kPressedActionSeconds, zoomed, zoomed));
            // The normal image is hidden here, so it takes the final scale directly instead of
            // being animated.
            normalImage_->setScale(zoomed, zoomed);
            if (titleLabel_ != nullptr) {
                titleLabel_->stopAllActions();
                titleLabel_->runAction(ScaleTo::create(kPressedActionSeconds, zoomed, zoomed));
            }
        }
    } else {
        normalImage_->setVisible(true);
        pressedImage_->setVisible(true);
        disabledImage_->setVisible(false);
        normalImage_->stopAllActions();
        normalImage_->setScale(zoomed, zoomed);
        if (titleLabel_ != nullptr) {
            titleLabel_->stopAllActions();
            titleLabel_->setScaleX(zoomed);
            titleLabel_->setScaleY(zoomed);
        }
    }
}

// Prefers the disabled image; without one it greys the normal image, provided that was loaded.
void Button::showDisabledState() {
    if (disabledLoaded_) {
        normalImage_->setVisible(false);
        disabledImage_->setVisible(true);
    } else if (normalLoaded_) {
        normalImage_->setState(Scale9Sprite::GRAY);
    }
    pressedImage_->setVisible(false);
    normalImage_->setScale(1.0f);
    pressedImage_->setScale(1.0f);
}

// --- Title ---

std::string Button::getTitleText() const {
    return titleLabel_ != nullptr ? titleLabel_->getString() : std::string();
}

void Button::setTitleText(const std::string& text) {
    // getTitleText gives an empty string when there is no label, so setting an empty title on an
    // untitled button returns here and creates nothing.
    if (text == getTitleText()) return;
    if (titleLabel_ == nullptr) createTitleLabel();
    // A label that reports no usable font size gets the default before its text is set.
    if (titleLabel_->getRenderingFontSize() <= 0.0f) setTitleFontSize(kDefaultTitleFontSize);
    titleLabel_->setString(text);
    // Resizing comes before centring, since centreTitle reads the content size. The explicit
    // centring is needed because a button that does not follow its renderer is not resized here.
    afterTitleChange();
    centreTitle();
}

void Button::afterTitleChange() {
    if (useRendererSize_) setContentSize(getRendererSize());
}

void Button::setTitleFontSize(float size) {
    if (titleLabel_ == nullptr) createTitleLabel();
    switch (titleLabel_->getFontKind()) {
        case Label::FontKind::TRUETYPE: {
            // Changes the size in a copy of the label's configuration and hands it back, so the
            // font file, outline and style flags stay as they were.
            TrueTypeConfig config = titleLabel_->getTrueTypeConfig();
            config.fontSize = size;
            titleLabel_->setTrueTypeConfig(config);
            break;
        }
        case Label::FontKind::SYSTEM_FONT:
            titleLabel_->setSystemFontSize(size);
            break;
        case Label::FontKind::BITMAP_FONT:
            // The size of a bitmap font is left alone here, so the button's size needs no update
            // either.
            return;
        case Label::FontKind::CHAR_MAP:
            break;
    }
    afterTitleChange();
}

float Button::getTitleFontSize() const {
    return titleLabel_ != nullptr ? titleLabel_->getRenderingFontSize() : 0.0f;
}

// Decides the kind of font from the name: an existing file is a bitmap font if its path contains
// ".fnt" in any letter case, such as "Title.FNT", and otherwise TrueType. A name that is no
// existing file is passed on as a system font name.
void Button::setTitleFontName(const std::string& name) {
    if (titleLabel_ == nullptr) createTitleLabel();
    if (FileUtils::getInstance()->isFileExist(name)) {
        std::string lower = name;
        // The lambda takes unsigned char because tolower is undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (lower.find(".fnt") != std::string::npos) {
            titleLabel_->setBitmapFont(name, 0);
        } else {
            // Starting from the current configuration keeps the size and style flags when only the
            // font file changes.
            TrueTypeConfig config = titleLabel_->getTrueTypeConfig();
            config.fontFile = name;
            titleLabel_->setTrueTypeConfig(config);
        }
    } else {
        titleLabel_->setSystemFontName(name);
    }
    afterTitleChange();
}

void Button::setTitleColor(const Color3B& color) {
    if (titleLabel_ == nullptr) createTitleLabel();
    // The title is made fully opaque, whatever alpha its text colour had before; getTitleColor
    // drops the alpha in turn.
    titleLabel_->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

Color3B Button::getTitleColor() const {
    if (titleLabel_ == nullptr) return Color3B::WHITE;
    const Color4B& color = titleLabel_->getTextColor();
    return Color3B(color.r, color.g, color.b);
}

void Button::setTitleAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    if (titleLabel_ == nullptr) createTitleLabel();
    titleLabel_->setAlignment(horizontal, vertical);
}

// --- Clone ---

Widget* Button::newCloneInstance() {
    return create();
}

void Button::copyPropertiesFrom(Widget* model) {
    auto* other = dynamic_cast<Button*>(model);
    if (other == nullptr) return;
    previousUseRendererSize_ = other->previousUseRendererSize_;
    setScale9Enabled(other->scale9Enabled_);

    // Copies the picture from the model's sprite instead of loading it again by name. The names
    // are still copied, as the loaded flag is derived from them.
    other->normalImage_->copyInto(normalImage_);
    normalName_ = other->normalName_;
    normalSource_ = other->normalSource_;
    normalImageSize_ = normalImage_->getContentSize();
    refreshRendererColors();
    normalLoaded_ = !normalName_.empty();
    normalNeedsFitting_ = true;
    fitContentSizeTo(normalImageSize_);

    other->pressedImage_->copyInto(pressedImage_);
    pressedName_ = other->pressedName_;
    pressedSource_ = other->pressedSource_;
    pressedImageSize_ = pressedImage_->getContentSize();
    refreshRendererColors();
    pressedLoaded_ = !pressedName_.empty();
    pressedNeedsFitting_ = true;

    other->disabledImage_->copyInto(disabledImage_);
    disabledName_ = other->disabledName_;
    disabledSource_ = other->disabledSource_;
    disabledImageSize_ = disabledImage_->getContentSize();
    refreshRendererColors();
    disabledLoaded_ = !disabledName_.empty();
    disabledNeedsFitting_ = true;

    // Must follow the image copies, because the setters clamp against the sizes recorded just
    // above.
    setCapInsetsNormalRenderer(other->capInsetsNormal_);
    setCapInsetsPressedRenderer(other->capInsetsPressed_);
    setCapInsetsDisabledRenderer(other->capInsetsDisabled_);

    if (Label* title = other->titleLabel_) {
        // Going through the setters creates this button's own label and keeps its size and
        // centring up to date.
        setTitleText(title->getString());
        switch (title->getFontKind()) {
            case Label::FontKind::TRUETYPE:
                setTitleFontName(title->getTrueTypeConfig().fontFile);
                break;
            case Label::FontKind::BITMAP_FONT:
                setTitleFontName(title->getBitmapFontFile());
                break;
            case Label::FontKind::SYSTEM_FONT:
                setTitleFontName(title->getSystemFontName());
                break;
            case Label::FontKind::CHAR_MAP:
                setTitleFontName("");
                break;
        }
        // Comes after the font name because setTitleFontSize acts according to the kind of font
        // the label has by then.
        setTitleFontSize(title->getRenderingFontSize());
        setTitleColor(other->getTitleColor());
    }
    pressedActionEnabled_ = other->pressedActionEnabled_;
    zoomScale_ = other->zoomScale_;
}

}  // namespace engine::ui
