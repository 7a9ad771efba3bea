/*
 * Builds the game's buttons, list views and touch or movement animations from the engine's widgets
 * and actions. The widget builders return null when the engine cannot create the object, and
 * otherwise set it up through shared helpers, so that variants of a widget behave alike. The play
 * functions run their actions on the node at once, while the action builders only hand back an
 * action that does nothing until a node runs it. No state is kept between calls here, but the
 * figure-eight movement takes numbers from the shared random stream.
 */
#include <memory>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Animate.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/Camera.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/text/FontDefinition.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/VLListViewOneTouch.h"

namespace {

// An empty callback attaches no listener, since calling an empty std::function throws. The
// callback is captured by value, so it outlives the caller's reference, and the event type reaches
// it as a plain int.
void listenForTouches(GVButton* button, const GVUtils::TouchCallback& callback) {
    if (!callback) return;
    button->addTouchEventListener(
        [callback](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            callback(sender, int(type));
        });
}

// Shared by both list view builders. The direction is cast unchecked to the engine's enum, so
// callers must pass one of its values.
void setUpListView(engine::ui::ListView* list, const engine::Size& size,
                   const std::string& background, int direction, float x, float y, float anchorX,
                   float anchorY, float itemMargin) {
    list->setContentSize(size);
    // With a background the list takes the image's size instead of the requested one, so the image
    // must be set before its size is read. The inner container is still handed the requested size
    // further down.
    if (!background.empty()) {
        list->setBackGroundImage(background, engine::ui::Layout::TextureResType::PLIST);
        list->setContentSize(list->getBackGroundImageSize());
    }
    list->setPosition(engine::Vec2(x, y));
    list->setDirection(engine::ui::ScrollView::Direction(direction));
    list->setGravity(engine::ui::ListView::Gravity::CENTER_VERTICAL);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setInnerContainerSize(size);
    list->setAnchorPoint(engine::Vec2(anchorX, anchorY));
    list->setItemsMargin(itemMargin);
    list->setScrollBarEnabled(false);
    // Leaves the touch free to reach widgets under the list as well.
    list->setSwallowTouches(false);
}

// The target scale is absolute, not a factor on the present scale, so repeated presses do not add
// up. stopRunning ends every action on the node, movements included, not just an earlier scale.
void runScale(engine::Node* node, bool stopRunning, float duration, float scale) {
    if (node == nullptr) return;
    if (stopRunning) node->stopAllActions();
    node->runAction(engine::ScaleTo::create(duration, scale));
}

}  // namespace

// The label is looked up from textKey in the current language, so the key itself is not meant for
// display. The three images are sprite frame names, not file paths.
GVButton* GVUtils::createTextButton(const std::string& normal, const std::string& selected,
                                    const std::string& disabled, const std::string& textKey,
                                    const std::string& fontFile, int fontSize,
                                    const engine::Color3B& titleColor,
                                    const TouchCallback& callback, float x, float y,
                                    const std::string& focusBackground, int zOrder,
                                    bool focusFlag) {
    GVButton* button = GVButton::create(normal, selected, disabled, focusBackground, zOrder,
                                        engine::ui::Button::TextureSource::SPRITE_FRAME,
                                        focusFlag, engine::Size(0, 0));
    if (button == nullptr) return nullptr;
    button->setTitleFontName(fontFile);
    button->setTitleText(getLocalizedString(textKey));
    // A button without a title renderer is still returned, only without the colour. The colour has
    // no alpha of its own, so the text is made fully opaque.
    if (engine::Label* title = button->getTitleRenderer()) {
        title->setTextColor(engine::Color4B(titleColor.r, titleColor.g, titleColor.b, 255));
    }
    button->setTitleFontSize(float(fontSize));
    button->setTitleAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    button->setPosition(engine::Vec2(x, y));
    listenForTouches(button, callback);
    return button;
}

// Extends createTextButton, with the focus flag fixed to true, by moving and outlining the title.
// Without a title renderer the button comes back as the first step left it.
GVButton* GVUtils::createTextButtonWithCallback(
    const std::string& normal, const std::string& selected, const std::string& disabled,
    const std::string& textKey, const std::string& fontFile, int fontSize,
    const engine::Color3B& titleColor, TouchCallback callback, float x, float y,
    float titleOffsetX, float titleOffsetY, const engine::Color4B& outlineColor,
    const std::string& focusBackground, int zOrder) {
    GVButton* button = createTextButton(normal, selected, disabled, textKey, fontFile, fontSize,
                                        titleColor, callback, x, y, focusBackground, zOrder, true);
    if (button == nullptr) return nullptr;
    engine::Label* title = button->getTitleRenderer();
    if (title == nullptr) return button;
    // An offset of (0, 0) keeps the title where the button laid it out. Otherwise the result of
    // adjustFontOffset replaces the title's position outright.
    if (titleOffsetX != 0 || titleOffsetY != 0) {
        title->setPosition(adjustFontOffset(fontFile, titleOffsetX, titleOffsetY));
    }
    title->enableOutline(outlineColor, 2);
    return button;
}

// Sets no title text, but centres the title in case the caller adds one later.
GVButton* GVUtils::createButtonAt(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, const TouchCallback& callback,
                                  const std::string& focusBackground, int zOrder, bool focusFlag,
                                  float x, float y) {
    GVButton* button = GVButton::create(normal, selected, disabled, focusBackground, zOrder,
                                        engine::ui::Button::TextureSource::SPRITE_FRAME,
                                        focusFlag, engine::Size(0, 0));
    if (button == nullptr) return nullptr;
    button->setPosition(engine::Vec2(x, y));
    button->setTitleAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    listenForTouches(button, callback);
    return button;
}

// The image comes from a file, not a sprite frame, and there is no selected, disabled or focus
// image. No callback is attached, so the caller adds its own listener.
GVButton* GVUtils::createInvisibleButton(float x, float y) {
    GVButton* button =
        GVButton::create("invisible_button.png", "", "", "", -1,
                         engine::ui::Button::TextureSource::FILE, true, engine::Size(0, 0));
    if (button == nullptr) return nullptr;
    button->setPosition(engine::Vec2(x, y));
    return button;
}

engine::ui::ListView* GVUtils::createListView(const engine::Size& size,
                                              const std::string& background, int direction,
                                              float x, float y, float anchorX, float anchorY,
                                              float itemMargin) {
    engine::ui::ListView* list = engine::ui::ListView::create();
    if (list == nullptr) return nullptr;
    setUpListView(list, size, background, direction, x, y, anchorX, anchorY, itemMargin);
    return list;
}

// Differs from createListView only in the class it creates; any change to the common setup reaches
// both.
VLListViewOneTouch* GVUtils::createOneTouchListView(const engine::Size& size,
                                                    const std::string& background, int direction,
                                                    float x, float y, float anchorX,
                                                    float anchorY, float itemMargin) {
    VLListViewOneTouch* list = VLListViewOneTouch::create();
    if (list == nullptr) return nullptr;
    setUpListView(list, size, background, direction, x, y, anchorX, anchorY, itemMargin);
    return list;
}

// The scale is the node's resting scale: 0.8 shrinks to 0.76 while pressed. Give playReleaseScale
// the same value, or the node settles at another size.
void GVUtils::playPressScale(engine::Node* node, bool stopRunning, float scale) {
    runScale(node, stopRunning, 0.025f, 0.95f * scale);
}

void GVUtils::playReleaseScale(engine::Node* node, bool stopRunning, float scale) {
    runScale(node, stopRunning, 0.05f, scale);
}

void GVUtils::playPressDown(engine::Node* node) { runScale(node, true, 0.025f, 0.95f); }

// Meant for touch moves: the last move position decides the target, so the widget grows back when
// the finger slides off and shrinks again on its return. Earlier actions are stopped each time, so
// only the newest target counts.
void GVUtils::scaleOnTouch(engine::ui::Widget* widget, float scale) {
    if (widget == nullptr) return;
    const bool inside = widget->hitTest(widget->getTouchMovePosition(),
                                        engine::Camera::getVisitingCamera(), nullptr);
    runScale(widget, true, 0.05f, inside ? 0.95f * scale : scale);
}

// Overshoots, undershoots and settles within about 0.1 seconds: a scale of 2 goes through 2.1 and
// 1.96 back to 2. Running actions are left alone, and a null node also means no sound.
void GVUtils::playBounceAnimation(engine::Node* node, const std::string& sound, float scale) {
    if (node == nullptr) return;
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.0333f, 1.05f * scale),
                                             engine::ScaleTo::create(0.0333f, 0.98f * scale),
                                             engine::ScaleTo::create(0.0333f, scale)));
    if (!sound.empty()) GVSoundHooks::play(sound);
}

void GVUtils::playClickBounce(engine::Node* node, const std::string& sound) {
    playBounceAnimation(node, sound, 1.0f);
}

// Starts fast and slows towards the target; x and y are the end position, not a distance.
engine::ActionInterval* GVUtils::createEaseOutMove(float duration, float x, float y) {
    return engine::EaseOut::create(engine::MoveTo::create(duration, engine::Vec2(x, y)), 2.0f);
}

engine::ActionInterval* GVUtils::createEaseInMove(float duration, float x, float y) {
    return engine::EaseIn::create(engine::MoveTo::create(duration, engine::Vec2(x, y)), 2.0f);
}

engine::ActionInterval* GVUtils::createSequenceWithCall(engine::FiniteTimeAction* action,
                                                        const std::function<void()>& callback) {
    return engine::Sequence::create(action, engine::CallFunc::create(callback));
}

// The delay counts from when a node runs the action, and stopping that node's actions before then
// cancels the call.
engine::ActionInterval* GVUtils::createDelayedCall(const std::function<void()>& callback,
                                                   float delay) {
    return engine::Sequence::create(engine::DelayTime::create(delay),
                                    engine::CallFunc::create(callback));
}

// Two tracks run side by side, so the delay counts from the start of the animation, not its end.
// With a 0.5 second animation and a delay of 0.3, delayCallback fires at 0.3 and endCallback at
// 0.5; a longer delay reverses that order.
engine::ActionInterval* GVUtils::createAnimateWithCallbacks(
    engine::ActionInterval* animate, const std::function<void()>& endCallback,
    const std::function<void()>& delayCallback, float delay) {
    return engine::Spawn::create(
        engine::Sequence::create(animate, engine::CallFunc::create(endCallback)),
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::CallFunc::create(delayCallback)));
}

// An unknown name is logged and gives null, so check the result before running it or putting it in
// a sequence.
engine::ActionInterval* GVUtils::createAnimateByName(const std::string& name) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name);
    if (animation == nullptr) {
        engine::log("GVUtils: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return engine::Animate::create(animation);
}

// Moves the node in an endless figure eight, optionally after one pass that also travels. The
// duration is for one lobe, so a full figure takes twice as long. Three random draws are used on
// each call with a node, and none for null.
void GVUtils::addBezierMovementLemniscate(float duration, bool withApproach,
                                          const engine::Vec2& approach, const engine::Vec2& lobe,
                                          engine::Node* node) {
    if (node == nullptr) return;
    // Picks which lobe comes first and mirrors the figure; the jitter of -10 to 10 keeps nodes
    // from tracing the same path. A lobe of (100, 50) with k = -1 and jitter (3, -4) gives v =
    // (-97, -54).
    const float k = (drawRandom() % 2 == 1) ? 1.0f : -1.0f;
    const float jx = float(drawRandom() % 21 - 10);
    const float jy = float(drawRandom() % 21 - 10);
    const engine::Vec2 v(k * lobe.x + jx, k * lobe.y + jy);

    // One curve swings out on the -v.x side and the other on the +v.x side. Each ends at `end`
    // relative to its own start, so (0, 0) closes the figure and repeating it does not drift,
    // while (50, 0) carries the node 100 across in all.
    const auto lobePair = [&](const engine::Vec2& end) {
        engine::BezierConfig first{end, engine::Vec2(-v.x, v.y), engine::Vec2(-v.x, -v.y)};
        engine::BezierConfig second{end, engine::Vec2(v.x, v.y), engine::Vec2(v.x, -v.y)};
        return engine::Sequence::create(engine::BezierBy::create(duration, first),
                                        engine::BezierBy::create(duration, second));
    };
    engine::ActionInterval* loop = engine::RepeatForever::create(lobePair(engine::Vec2(0, 0)));
    // The call holds the loop until it runs (or is dropped unrun).
    loop->retain();
    // Copies of the lambda share this one hold, so the retain above is matched by a single release
    // when the last copy goes.
    std::shared_ptr<engine::ActionInterval> held(loop,
                                                 [](engine::ActionInterval* a) { a->release(); });
    // An endless action has no finish for a sequence to work with, so the loop is started as a
    // separate action by this call. The plain node pointer is enough because the call runs on that
    // very node.
    engine::CallFunc* startLoop =
        engine::CallFunc::create([node, held] { node->runAction(held.get()); });
    if (withApproach) {
        node->runAction(engine::Sequence::create(lobePair(approach), startLoop));
    } else {
        node->runAction(startLoop);
    }
}
