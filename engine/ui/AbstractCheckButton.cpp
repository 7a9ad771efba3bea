/*
 * Keeps five sprites in step with a selected flag, the widget's size and the look in force.
 * Loading an image or changing the size only marks sprites as needing a fit; fitRenderers later
 * scales and centres the marked ones. Fitting the background also records its scale, which the
 * three looks use as the resting scale for both background and check mark. The looks otherwise
 * work by switching sprite visibility and shading.
 */
#include "engine/ui/AbstractCheckButton.h"

#include "engine/2d/Sprite.h"
#include "engine/ui/WidgetShading.h"

namespace engine::ui {

AbstractCheckButton::AbstractCheckButton() {
    setTouchEnabled(true);
}

AbstractCheckButton::~AbstractCheckButton() = default;

bool AbstractCheckButton::init() {
    // selected_ starts out true, so this call passes the equality test in setSelected and really
    // hides the check mark. It touches the cross sprite, which therefore has to exist by now.
    if (!Widget::init()) return false;
    // A new check button starts unselected.
    if (selected_) setSelected(false);
    return true;
}

bool AbstractCheckButton::init(const std::string& background, const std::string& backgroundSelected,
                               const std::string& cross, const std::string& backgroundDisabled,
                               const std::string& crossDisabled, TextureSource source) {
    if (!Widget::init()) return false;
    if (selected_) setSelected(false);
    loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, source);
    return true;
}

// The Image records point at these sprites for the rest of the class, which uses them without null
// checks, so this must run before any loading, look or fitting.
void AbstractCheckButton::createRenderers() {
    for (Image* image :
         {&background_, &backgroundSelected_, &cross_, &backgroundDisabled_, &crossDisabled_}) {
        image->sprite = Sprite::create();
        addProtectedChild(image->sprite, -1, -1);
    }
}

void AbstractCheckButton::load(Image& image, const std::string& name, TextureSource source) {
    image.name = name;
    image.source = source;
    if (source == TextureSource::FILE) {
        image.sprite->setTexture(name);
    } else if (source == TextureSource::SPRITE_FRAME) {
        image.sprite->setSpriteFrame(name);
    }
    // The new picture may differ in size from the old one, so besides its colours the sprite needs
    // a new scale, worked out at the next fitting.
    refreshRendererColors();
    image.needsFitting = true;
}

void AbstractCheckButton::loadTextures(const std::string& background,
                                       const std::string& backgroundSelected,
                                       const std::string& cross,
                                       const std::string& backgroundDisabled,
                                       const std::string& crossDisabled, TextureSource source) {
    // The background goes first because the widget's content size is taken from it.
    load(background_, background, source);
    fitContentSizeTo(background_.sprite->getContentSize());

    backgroundSelected_.name = backgroundSelected;
    // An empty name leaves the sprite alone and clears the flag. showPressedState reads this flag
    // to choose between swapping the background and zooming it.
    backgroundSelectedLoaded_ = !backgroundSelected.empty();
    if (backgroundSelectedLoaded_) load(backgroundSelected_, backgroundSelected, source);

    load(cross_, cross, source);

    backgroundDisabled_.name = backgroundDisabled;
    backgroundDisabledLoaded_ = !backgroundDisabled.empty();
    if (backgroundDisabledLoaded_) load(backgroundDisabled_, backgroundDisabled, source);

    crossDisabled_.name = crossDisabled;
    crossDisabledLoaded_ = !crossDisabled.empty();
    if (crossDisabledLoaded_) load(crossDisabled_, crossDisabled, source);
}

void AbstractCheckButton::setSelected(bool selected) {
    // Repeating the current value does nothing, not even to the sprite's visibility.
    if (selected == selected_) return;
    selected_ = selected;
    cross_.sprite->setVisible(selected);
}

Node* AbstractCheckButton::getRendererNode() {
    return background_.sprite;
}

Size AbstractCheckButton::getRendererSize() {
    return background_.sprite->getContentSize();
}

// The stored scales depend on the content size, so a size change makes all five out of date at
// once.
void AbstractCheckButton::setAllNeedFitting() {
    for (Image* image :
         {&background_, &backgroundSelected_, &cross_, &backgroundDisabled_, &crossDisabled_}) {
        image->needsFitting = true;
    }
}

void AbstractCheckButton::handleSizeChanged() {
    Widget::handleSizeChanged();
    setAllNeedFitting();
}

// --- Looks ---

void AbstractCheckButton::showNormalState() {
    background_.sprite->setVisible(true);
    backgroundSelected_.sprite->setVisible(false);
    backgroundDisabled_.sprite->setVisible(false);
    crossDisabled_.sprite->setVisible(false);
    // Takes back the grey shading that showDisabledState may have left on these two sprites.
    useNormalShading(background_.sprite);
    useNormalShading(cross_.sprite);
    // Returns to the fitted scale, not to 1, because showPressedState may have enlarged both
    // sprites.
    background_.sprite->setScale(backgroundScaleX_, backgroundScaleY_);
    cross_.sprite->setScale(backgroundScaleX_, backgroundScaleY_);
    // The check mark may have been hidden by the disabled look, so a selected button has to show
    // it again here.
    if (selected_) {
        cross_.sprite->setVisible(true);
        cross_.needsFitting = true;
    }
}

void AbstractCheckButton::showPressedState() {
    useNormalShading(background_.sprite);
    useNormalShading(cross_.sprite);
    if (backgroundSelectedLoaded_) {
        background_.sprite->setVisible(false);
        backgroundSelected_.sprite->setVisible(true);
        backgroundDisabled_.sprite->setVisible(false);
        crossDisabled_.sprite->setVisible(false);
    } else {
        // The zoom is added to the fitted scale, not multiplied: a background fitted at 0.5 with a
        // zoom of 0.1 is drawn at 0.6. The check mark gets the same scale so that the two grow
        // together.
        const float x = backgroundScaleX_ + zoomScale_;
        const float y = backgroundScaleY_ + zoomScale_;
        background_.sprite->setScale(x, y);
        cross_.sprite->setScale(x, y);
    }
}

void AbstractCheckButton::showDisabledState() {
    // The swap needs both disabled images; with only one of them loaded the button takes the grey
    // shading instead.
    if (backgroundDisabledLoaded_ && crossDisabledLoaded_) {
        background_.sprite->setVisible(false);
        backgroundDisabled_.sprite->setVisible(true);
    } else {
        useGreyShading(background_.sprite);
        useGreyShading(cross_.sprite);
    }
    backgroundSelected_.sprite->setVisible(false);
    cross_.sprite->setVisible(false);
    background_.sprite->setScale(backgroundScaleX_, backgroundScaleY_);
    cross_.sprite->setScale(backgroundScaleX_, backgroundScaleY_);
    if (selected_) {
        crossDisabled_.sprite->setVisible(true);
        crossDisabled_.needsFitting = true;
    }
}

// --- Fitting ---

void AbstractCheckButton::fit(Image& image, bool isBackground) {
    Sprite* sprite = image.sprite;
    const Size& content = getContentSize();
    if (useRendererSize_) {
        sprite->setScale(1.0f);
        // Only the background's scale is remembered, as the looks restore and zoom from it.
        if (isBackground) backgroundScaleX_ = backgroundScaleY_ = 1.0f;
    } else {
        const Size& size = sprite->getContentSize();
        // A sprite without a picture has no size to divide by, so it keeps scale 1 and its present
        // position.
        if (size.width <= 0.0f || size.height <= 0.0f) {
            sprite->setScale(1.0f);
            if (isBackground) backgroundScaleX_ = backgroundScaleY_ = 1.0f;
            return;
        }
        const float x = content.width / size.width;
        const float y = content.height / size.height;
        sprite->setScaleX(x);
        sprite->setScaleY(y);
        if (isBackground) {
            backgroundScaleX_ = x;
            backgroundScaleY_ = y;
        }
    }
    sprite->setPosition(content.width * 0.5f, content.height * 0.5f);
}

void AbstractCheckButton::fitRenderers() {
    // True for the first array entry alone, so background_ must stay at the head of the list.
    bool isBackground = true;
    for (Image* image :
         {&background_, &backgroundSelected_, &cross_, &backgroundDisabled_, &crossDisabled_}) {
        if (image->needsFitting) {
            fit(*image, isBackground);
            image->needsFitting = false;
        }
        isBackground = false;
    }
}

// --- Clone ---

void AbstractCheckButton::copyPropertiesFrom(Widget* model) {
    auto* other = dynamic_cast<AbstractCheckButton*>(model);
    // A model of another type leaves this button unchanged.
    if (other == nullptr) return;
    Image* mine[] = {&background_, &backgroundSelected_, &cross_, &backgroundDisabled_,
                     &crossDisabled_};
    const Image* theirs[] = {&other->background_, &other->backgroundSelected_, &other->cross_,
                             &other->backgroundDisabled_, &other->crossDisabled_};
    // The two arrays list the images in the same order, and index 0 must be the background, which
    // sets the content size.
    for (int i = 0; i < 5; ++i) {
        mine[i]->sprite->setSpriteFrame(theirs[i]->sprite->getSpriteFrame());
        refreshRendererColors();
        mine[i]->needsFitting = true;
        if (i == 0) fitContentSizeTo(background_.sprite->getContentSize());
    }
    setSelected(other->selected_);
    zoomScale_ = other->zoomScale_;
    // Gives the looks usable scales at once; the fitting requested above works them out again for
    // this widget's own size.
    backgroundScaleX_ = other->backgroundScaleX_;
    backgroundScaleY_ = other->backgroundScaleY_;
    backgroundSelectedLoaded_ = other->backgroundSelectedLoaded_;
    backgroundDisabledLoaded_ = other->backgroundDisabledLoaded_;
    crossDisabledLoaded_ = other->crossDisabledLoaded_;
}

}  // namespace engine::ui
