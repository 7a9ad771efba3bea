/*
 * Builds the labels, title box, alert settings and panel animations used around the save slots,
 * and keeps no state between calls. The labels are handed back for the caller to place, while the
 * title box adds itself to the panel; both have cascading opacity on, so that a panel's fade
 * reaches them. The alert functions only fill a map: a caller starts from the shared style and
 * adds or overwrites entries before it creates the pop-up. The language is asked of GameSave on
 * each call, so a label already made keeps its size when the language changes.
 */
#include "game/screens/saves/SaveSlotWidgets.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"

namespace save_slot_ui {

namespace {

constexpr const char* kBoldFont = "Freeroad Bold.ttf";
constexpr const char* kTitleFont = "Summer Blaster.otf";
const engine::Color4B kCream(255, 243, 191, 255);

// Values of `GameSave::getLanguage`. `byScript` compares them as a range, so Korean and Arabic
// have to stay its two ends.
enum Language {
    Russian = 9,
    French = 4,
    CanadianFrench = 5,
    Turkish = 7,
    Korean = 10,
    Japanese = 11,
    Arabic = 14
};

}  // namespace

engine::Value colourEntry(int r, int g, int b) {
    return engine::Value(engine::ValueMap{
        {"r", engine::Value(r)}, {"g", engine::Value(g)}, {"b", engine::Value(b)}});
}

// Each call returns a map of its own, so a caller can replace entries without changing another
// pop-up.
engine::ValueMap alertStyle(const std::string& okSprite, const std::string& okHover,
                            const engine::Value& okOutline) {
    using engine::Value;
    return {
        {"text_color", colourEntry(254, 221, 69)},
        {"button_ok_color", colourEntry(1, 1, 0)},
        {"button_ok_color_outline", okOutline},
        {"button_ok_font_size", Value(24)},
        {"button_ok_font", Value(kTitleFont)},
        {"text_font", Value("Freeroad Bold Italic.ttf")},
        {"text_font_size", Value(22)},
        {"container_sprite", Value("slot_alert_popup_9slice.png")},
        {"ok_sprite", Value(okSprite)},
        {"ok_sprite_hover", Value(okHover)},
        {"close_sprite", Value("slot_alert_exit_button.png")},
        {"close_sprite_hover", Value("slot_alert_exit_button_hover.png")},
        {"close_button_offset_x", Value(-24)},
        {"close_button_offset_y", Value(-19)},
    };
}

// These numbers belong to a nine-slice container image. A pop-up that names another kind of image
// has to leave this call out, as the delete question does.
void addAlertBox(engine::ValueMap& config) {
    config["size_x"] = engine::Value(600);
    config["size_y"] = engine::Value(300);
    config["inset_x"] = engine::Value(225);
    config["inset_y"] = engine::Value(145);
    config["inset_width"] = engine::Value(10);
    config["inset_height"] = engine::Value(10);
}

float byScript(float cjkOrArabic, float other) {
    const int language = GameSave::getInstance()->getLanguage();
    // Takes in 10 to 14, so the codes 12 and 13, which the enum does not name, count as well;
    // Turkish, 7, gets `other`.
    return language >= Korean && language <= Arabic ? cjkOrArabic : other;
}

engine::Label* shadowLabel(const std::string& text, int size, const engine::Color3B& colour,
                           int outlineWidth, const engine::Size& box) {
    engine::Label* label =
        GVUtils::createLabelWithShadow(text, GVUtils::getFontPath(kBoldFont), size, colour, colour,
                                       kCream, box, outlineWidth, 0, 0, 1);
    if (label == nullptr) return nullptr;
    label->setCascadeOpacityEnabled(true);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

engine::Label* outlinedLabel(const std::string& text) {
    const int language = GameSave::getInstance()->getLanguage();
    int size = 26;
    if (language == Russian || language == Japanese) size = 25;
    if (language == French || language == CanadianFrench || language == Turkish) size = 22;
    engine::Label* label = GVUtils::createLabelWithDimensions(
        text, GVUtils::getFontPath(kBoldFont), size, engine::Color3B(253, 220, 68),
        engine::Size(0, 0), 1, 1, 0, 0, 0.5f, 0.5f);
    if (label == nullptr) return nullptr;
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->setCascadeOpacityEnabled(true);
    // As a child of the label the shadow moves, scales and fades with it. When none can be made,
    // the plain label is still returned.
    if (engine::Label* shadow =
            GVUtils::addLabelShadow(label, engine::Color3B(255, 243, 191), 2, 0.5f)) {
        label->addChild(shadow);
    }
    return label;
}

engine::Node* addTitleBox(engine::Node* panel, const std::string& key,
                          const engine::Vec2& position) {
    engine::ui::Scale9Sprite* box =
        engine::ui::Scale9Sprite::createWithSpriteFrameName("SLOT_box_0002.png");
    if (box == nullptr) return nullptr;
    const engine::Size boxSize = box->getContentSize();
    // The stretchable part starts at the middle of the image, so a wider box grows there and its
    // ends stay as drawn.
    box->setCapInsets(engine::Rect(boxSize.width / 2, boxSize.height / 2, 5, 49));
    box->setContentSize(boxSize);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(position);
    box->setCascadeOpacityEnabled(true);
    box->setName("titleBg");
    panel->addChild(box);
    engine::Label* title = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString(key), GVUtils::getFontPath(kTitleFont), 26,
        engine::Color3B(31, 4, 10), engine::Size(0, 0), 1, 1, boxSize.width / 2, boxSize.height / 2,
        0.5f, 0.5f);
    // The box is already on the panel, so it is returned without a title instead of null.
    if (title == nullptr) return box;
    title->enableOutline(kCream, 1);
    title->setCascadeOpacityEnabled(true);
    if (engine::Label* shadow =
            GVUtils::addLabelShadow(title, engine::Color3B(116, 79, 68), 1, 0.5f)) {
        title->addChild(shadow);
    }
    box->addChild(title);
    // A title 120 wide needs 234 and leaves the box as it is. One 150 wide needs 264, so the box
    // grows to 264 and the title moves to x 132, because a child does not follow its parent's new
    // size.
    const float needed = title->getContentSize().width + 114;
    if (needed > 250) {
        box->setContentSize(engine::Size(needed, boxSize.height));
        title->setPosition(engine::Vec2(needed / 2, boxSize.height / 2));
    }
    return box;
}

void playPanelIn(engine::Node* panel, float delay, const std::function<void()>& onPeak,
                 const std::function<void()>& onDone) {
    // Set at once and not after the delay, or the panel would stand there at full size while it
    // waits.
    panel->setOpacity(0);
    panel->setScale(0.883f);
    // The callbacks are copied into the actions, since they run after this function has returned.
    // After the delay the steps take 0.4 seconds in all.
    panel->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.1f, 1.044f),
                              engine::CallFunc::create([onPeak] {
                                  if (onPeak) onPeak();
                              })),
        engine::ScaleTo::create(0.1f, 0.971f), engine::ScaleTo::create(0.1f, 1.018f),
        engine::ScaleTo::create(0.1f, 1.0f), engine::CallFunc::create([onDone] {
            if (onDone) onDone();
        })));
}

void playPanelOut(engine::Node* panel, engine::Node* cover, const std::function<void()>& onGone) {
    // Ends an entrance that is still running, which would fight over scale and opacity; its
    // `onDone` is then never called.
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.066f, 1.13f),
        engine::Spawn::create(engine::EaseCubicActionOut::create(engine::FadeOut::create(0.133f)),
                              engine::ScaleTo::create(0.133f, 0.75f)),
        engine::CallFunc::create(onGone)));
    if (cover == nullptr) return;
    cover->stopAllActions();
    // Waits for the panel's pop, so that both fades start at 0.066 and end at about 0.2 seconds.
    cover->runAction(engine::Sequence::create(engine::DelayTime::create(0.066f),
                                              engine::FadeOut::create(0.133f)));
}

}  // namespace save_slot_ui
