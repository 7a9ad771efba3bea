// The options menu's controller, remote and keyboard pages.
#include <algorithm>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Layer.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/options/VLUIMenuBackground.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVRadioButton.h"
#include "game/uikit/GVSlider.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr int kArabic = 14;

bool isArabic() { return GameSave::getInstance()->getLanguage() == kArabic; }

// A slider in its box; the slider fills the box less `margin` in width.
GVSlider* boxedSlider(engine::Node* parent, const Vec2& position, const std::string& box,
                      const std::string& track, float margin, float boxScale) {
    // The box is the parent of track and slider, so its scale and opacity reach both, and callers
    // find it again through the slider's getParent().
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(box);
    if (frame == nullptr) {
        engine::log("VLOptionsGeneral: no slider box \"%s\"", box.c_str());
        return nullptr;
    }
    frame->setCascadeOpacityEnabled(true);
    frame->setPosition(position);
    frame->setScale(boxScale);
    parent->addChild(frame);
    const Size boxSize = frame->getContentSize();
    const Size size(boxSize.width - margin, boxSize.height);
    const Vec2 centre(boxSize.width / 2, boxSize.height / 2);
    if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName(track)) {
        line->setAnchorPoint(Vec2(0.5f, 0.5f));
        line->setPosition(centre);
        const Size lineSize = line->getContentSize();
        // Guards the divisions against an empty frame. In a box 400 wide with a margin of 95 the
        // slider is 305 wide, so a track 610 wide gets a scaleX of 0.5.
        if (lineSize.width > 0 && lineSize.height > 0) {
            line->setScaleX(size.width / lineSize.width);
            line->setScaleY(size.height / lineSize.height);
        }
        frame->addChild(line);
    }
    GVSlider* slider = GVSlider::create();
    if (slider == nullptr) return nullptr;
    frame->addChild(slider);
    slider->setCascadeOpacityEnabled(true);
    slider->setContentSize(size);
    slider->setPosition(centre);
    return slider;
}

void dressSlider(GVSlider* slider, const std::string& ball, const std::string& ballPressed,
                 const std::string& bar, const std::string& barPressed) {
    const auto frames = engine::ui::Slider::TextureSource::SPRITE_FRAME;
    slider->loadSlidBallTextures(ball, ballPressed, ball, frames);
    slider->loadProgressBarTexture(bar, frames);
    slider->setCustomTextures(bar, barPressed);
    slider->setScale9Enabled(true);
    // The names are captured by value because the callback runs after the caller's strings are
    // gone. `frames` is a constant and needs no capture.
    slider->setOnFocusChanged([slider, ball, ballPressed, bar, barPressed](GVFocus*, bool focused) {
        slider->loadSlidBallTextureNormal(focused ? ballPressed : ball, frames);
        slider->loadProgressBarTexture(focused ? barPressed : bar, frames);
    });
}

}  // namespace

// Hands each change to `onChange` as a fraction from 0 to 1, not as a percentage. `onChange` is
// called unchecked, so it must not be empty. Callers must test the result, which is null when the
// box or the slider cannot be made.
GVSlider* VLOptionsGeneral::addVolumeSlider(engine::Node* parent, const Vec2& position,
                                            const std::string& ballImage,
                                            const std::string& ballPressedImage, float value,
                                            std::function<void(float)> onChange) {
    GVSlider* slider = boxedSlider(parent, position, "asst_settings_box_slider_options_ingame0001.png",
                                   "asst_settings_only_slider_options_ingame0002.png", 95, 1);
    if (slider == nullptr) return nullptr;
    dressSlider(slider, ballImage, ballPressedImage,
                "asst_settings_only_slider_options_ingame0001.png",
                "asst_settings_only_slider_options_ingame0003.png");
    slider->setPercent(engine::truncateSaturating<int>(value * 100));
    slider->setRange({0, 1});
    slider->addEventListener([slider, onChange](engine::Ref*, engine::ui::Slider::EventType type) {
        if (type == engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) onChange(slider->getValue());
    });
    return slider;
}

// The getter supplies the starting value and the setter takes each later change; both are also
// kept so that refreshSettingSliders can read the setting again after a reset. Neither may be
// empty, as neither is checked. Without a box there is no slider and no entry.
void VLOptionsGeneral::addSettingSlider(engine::Node* parent, const Vec2& position,
                                        const std::string& captionKey,
                                        const std::vector<float>& range,
                                        std::function<float()> getter,
                                        std::function<void(float)> setter) {
    GVSlider* slider =
        boxedSlider(parent, position, "asst_settings_box_slider_controller_ingame_and_map0001.png",
                    "asst_settings_only_slider_controller_ingame_and_map0002.png", 80, 0.8f);
    if (slider == nullptr) return;
    dressSlider(slider, "asst_settings_button_slider_controller_ingame_and_map0001.png",
                "asst_settings_button_slider_controller_ingame_and_map0002.png",
                "asst_settings_only_slider_controller_ingame_and_map0001.png",
                "asst_settings_only_slider_controller_ingame_and_map0003.png");
    slider->setName(captionKey);
    slider->setStep(2);
    slider->setRange(range);
    slider->setValue(getter());
    // Copies `setter` before the move below empties the parameter; `getter` is likewise called
    // before its own move.
    slider->addEventListener([slider, setter](engine::Ref*, engine::ui::Slider::EventType type) {
        if (type == engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) setter(slider->getValue());
    });
    // Filed under buildingPage_, which must therefore hold the index of the page being built. With
    // any other index a reset would not find these sliders, and they would go on showing the old
    // values.
    settingSliders_[buildingPage_].push_back({slider, std::move(getter), std::move(setter)});
    engine::Node* box = slider->getParent();
    const Size boxSize = box->getContentSize();
    // As a child of the box the caption shrinks with its scale of 0.8: the wrap width of 400 shows
    // as 320. Arabic text sits 9 units lower than the rest.
    if (engine::Label* caption = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString(captionKey), GVUtils::getFontPath("Freeroad Regular.ttf"),
            18, engine::Color3B(255, 252, 224), Size(400, 0), 1, 0, boxSize.width / 2,
            isArabic() ? 46 : 55, 0.5f, 0)) {
        box->addChild(caption, -1);
    }
}

void VLOptionsGeneral::refreshSettingSliders(int pageIndex) {
    const auto found = settingSliders_.find(pageIndex);
    if (found == settingSliders_.end()) return;
    for (const BoundSlider& bound : found->second) {
        // Noted before the move for the comparison after it. A setting that stays within the same
        // whole percentage is not written back, so a refresh does not round it.
        const int before = bound.slider->getPercent();
        bound.slider->setValue(bound.getter());
        // A slider that moved to a new whole percent stores the value it
        // shows, as a move by hand would.
        if (bound.slider->getPercent() != before) bound.setter(bound.slider->getValue());
    }
}

// Both pages' sliders are bound to the one GVFocusController that is reset here, so the remote
// page must be read again too, unless its index is still -1, the mark of a page not built.
void VLOptionsGeneral::onResetControls() {
    GVFocusController::getInstance()->resetNavigationSettings();
    refreshSettingSliders(controlsPageIndex_);
    if (remotePageIndex_ != -1) refreshSettingSliders(remotePageIndex_);
}

void VLOptionsGeneral::onResetSiriRemote() {
    GVFocusController::getInstance()->resetNavigationSettings();
    refreshSettingSliders(remotePageIndex_);
    if (controlsPageIndex_ != -1) refreshSettingSliders(controlsPageIndex_);
}

// Builds the remote or the controller page: a reset button and a column of sliders bound to
// GVFocusController. The index is stored for the reset handlers, which look up the page's sliders
// by it.
void VLOptionsGeneral::createSettingsPage(engine::Layer* layer, int index, bool remote) {
    GVFocusController* focus = GVFocusController::getInstance();
    (remote ? remotePageIndex_ : controlsPageIndex_) = index;
    GVButton* reset = addCommonButton(layer, Vec2(0, -24), Vec2(0.5f, 1), "BUTTON_RESET", "", [this, remote] {
        if (remote) {
            onResetSiriRemote();
        } else {
            onResetControls();
        }
    });
    if (reset != nullptr && index < static_cast<int>(getPageButtons().size())) {
        reset->setNeighbour(GVFocus::kDown, getPageButtons()[index]);
    }
    using Getter = float (GVFocusController::*)() const;
    using Setter = void (GVFocusController::*)(float);
    struct Row {
        const char* caption;
        float low, high, y;
        Getter get;
        Setter set;
    };
    // The inner lambdas copy the member pointers, since `row` may be a temporary that is gone once
    // add returns, while the slider goes on calling them.
    const auto add = [&](const Row& row) {
        addSettingSlider(layer, Vec2(0, row.y), row.caption, {row.low, row.high},
                         [focus, get = row.get] { return (focus->*get)(); },
                         [focus, set = row.set](float v) { (focus->*set)(v); });
    };
    if (!remote) {
        // Rows run from top to bottom, 51 apart, from 295 down to 40. A further row needs 51 more
        // in the layer's height and half of that in its offset.
        const Row rows[] = {
            {"JOYSTICK_CONFIG_POINTER_SPEED", 100, 1500, 295, &GVFocusController::getJoystickSpeed,
             &GVFocusController::setJoystickSpeed},
            {"JOYSTICK_CONFIG_POINTER_SENS", 0.5f, 6, 244, &GVFocusController::getJoystickPower,
             &GVFocusController::setJoystickPower},
            {"JOYSTICK_CONFIG_POINTER_ACCEL", 0, 2, 193, &GVFocusController::getJoystickRampUpTime,
             &GVFocusController::setJoystickRampUpTime},
            {"JOYSTICK_CONFIG_AXIS_DEAD_ZONE", 0.01f, 0.61f, 142,
             &GVFocusController::getJoystickAxisThreshold,
             &GVFocusController::setJoystickAxisThreshold},
            {"JOYSTICK_CONFIG_FIRST_REPEAT_DELAY", 0.01f, 0.71f, 91,
             &GVFocusController::getRateLimitDelay, &GVFocusController::setRateLimitDelay},
            {"JOYSTICK_CONFIG_REPEAT_DELAY", 0.01f, 0.71f, 40,
             &GVFocusController::getRateLimitDelayRepeat,
             &GVFocusController::setRateLimitDelayRepeat},
        };
        for (const Row& row : rows) add(row);
        layer->setContentSize(Size(320, 300.1f));
        layer->setPosition(Vec2(0, -150.05f));
        return;
    }
    add({"VIRTUAL_MOUSE_POINTER_SPEED", 5, 25, 193, &GVFocusController::getVirtualMouseSpeed,
         &GVFocusController::setVirtualMouseSpeed});
    add({"VIRTUAL_MOUSE_POINTER_SENS", 0, 1, 142, &GVFocusController::getVirtualMousePower,
         &GVFocusController::setVirtualMousePower});
    addSettingSlider(layer, Vec2(0, 91), "SIRI_REMOTE_CONFIG_SWIPE_THRESHOLD", {5, 100},
                     [focus] { return focus->getSiriSwipeSensitivity(); },
                     [focus](float v) { focus->setSiriSwipeSensitivity(v); });
    add({"SIRI_REMOTE_CONFIG_DOUBLETAP_TIME", 0.05f, 1, 40, &GVFocusController::getDoubleTapTime,
         &GVFocusController::setDoubleTapTime});
    layer->setContentSize(Size(320, 198.1f));
    layer->setPosition(Vec2(0, -99.05f));
}

// Draws the device's picture with the callouts for mode_, each a chain of lines ending in a
// caption. Without the picture the layer is left as it came; without callouts for the mode the
// picture stands alone.
void VLOptionsGeneral::createHelpPage(engine::Layer* layer, bool remote) {
    const std::string image =
        remote ? "asst_settings_siri_remote0001.png" : "asst_settings_joystick0001.png";
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(image);
    if (picture == nullptr) {
        engine::log("VLOptionsGeneral: no help picture \"%s\"", image.c_str());
        return;
    }
    layer->addChild(picture);
    const auto& table = remote ? remoteHelpTable() : gamepadHelpTable();
    const auto rows = table.find(mode_);
    const int size = !remote && isArabic() ? 17 : 18;
    if (rows != table.end()) {
        for (const HelpCallout& callout : rows->second) {
            // Starting at 1 pairs each point with the one before: three points make two segments,
            // while a single point makes none and only places the caption.
            for (size_t i = 1; i < callout.points.size(); ++i) {
                engine::DrawNode* line = engine::DrawNode::create(5);
                line->drawSegment(callout.points[i - 1], callout.points[i], 1,
                                  engine::Color4F(engine::Color4B(168, 126, 43, 255)));
                picture->addChild(line);
            }
            if (callout.points.empty()) continue;
            struct Side {
                Vec2 anchor, offset;
                int alignment;
            };
            // Indexed by callout.side: 0 puts the caption left of the last point, 1 right, 2 above
            // and 3 below, 10 units clear of it. The anchor is the edge facing the point, so the
            // text grows away from it: for a last point of (100, 50) and side 0 the caption's
            // right edge is at x = 90.
            const Side sides[] = {{Vec2(1, 0.5f), Vec2(-10, 0), 2},
                                  {Vec2(0, 0.5f), Vec2(10, 0), 0},
                                  {Vec2(0.5f, 0), Vec2(0, 10), 1},
                                  {Vec2(0.5f, 1), Vec2(0, -10), 1}};
            // A side outside 0 to 3 must not index the table; the caption's bottom-left corner
            // then lies on the point itself.
            const Side side = callout.side >= 0 && callout.side < 4
                                  ? sides[callout.side]
                                  : Side{Vec2(0, 0), Vec2(0, 0), 1};
            const Vec2 at = callout.points.back() + side.offset;
            engine::Label* label = GVUtils::createLabelWithDimensions(
                GVUtils::getLocalizedString(callout.textKey),
                GVUtils::getFontPath("Freeroad Regular.ttf"), size, engine::Color3B(225, 222, 194),
                Size(static_cast<float>(callout.width), 0), side.alignment, 0, at.x, at.y,
                side.anchor.x, side.anchor.y);
            if (label == nullptr) continue;
            label->setName(callout.textKey);
            label->setLineHeight(label->getLineHeight() * 0.8f);
            picture->addChild(label);
        }
    }
    // With h = 400 the picture is placed at 200 in the layer and the layer at -200, so the two
    // offsets cancel.
    const float h = picture->getContentSize().height;
    picture->setPosition(Vec2(remote ? 150 : 0, h / 2));
    layer->setContentSize(Size(remote ? 560 : 530, h));
    layer->setPosition(Vec2(0, -h / 2));
}

void VLOptionsGeneral::createShortcutsPage(engine::Layer* layer) {
    const auto& table = shortcutTable();
    const auto found = table.find(mode_);
    buildShortcutsPage(layer, found != table.end() ? found->second : std::vector<ShortcutRow>());
}

// Lays the shortcuts out from the bottom up: y grows from row to row, so the first row of a column
// is its lowest. Key caps go to the left of columnX and the text to its right. With no rows the
// loop is skipped, and the layer becomes 380 wide and 0 high and sits at the origin.
void VLOptionsGeneral::buildShortcutsPage(engine::Layer* layer, const std::vector<ShortcutRow>& rows) {
    static const std::map<std::string, std::string> kArrowCaps = {
        {"ARROW_LEFT", "asst_settings_keyboard0001.png"},
        {"ARROW_UP", "asst_settings_keyboard0002.png"},
        {"ARROW_RIGHT", "asst_settings_keyboard0003.png"},
        {"ARROW_DOWN", "asst_settings_keyboard0004.png"},
    };
    const int columns = rows.size() < 26 ? 1 : 2;
    float y = 0;
    float step = 0;
    float highest = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Row 25, the 26th, starts a second column 600 units to the left, at the bottom again.
        // `highest` is not reset, so it ends as the height of the taller column.
        if (r == 25) y = 0;
        const float columnX = r < 25 ? -5 : -605;
        float x = columnX;
        engine::Node* lastCap = nullptr;
        // Keys are walked backwards because caps are placed from right to left; the last key lands
        // next to the text, and the row still reads in list order.
        for (auto key = rows[r].keys.rbegin(); key != rows[r].keys.rend(); ++key) {
            engine::Node* cap = nullptr;
            const auto arrow = kArrowCaps.find(*key);
            if (arrow != kArrowCaps.end()) {
                cap = engine::Sprite::createWithSpriteFrameName(arrow->second);
            } else if (auto* plate = engine::ui::Scale9Sprite::createWithSpriteFrameName(
                           "asst_settings_keyboard0005.png", engine::Rect(35, 35, 10, 10))) {
                // size() counts bytes, so a name of two bytes or more gets the wide plate. At the
                // scale of 0.45 below, "A" is 41.4 wide and "SHIFT" 82.8.
                const float width = key->size() < 2 ? 92 : 184;
                plate->setContentSize(Size(width, 76));
                if (engine::Label* text = GVUtils::createLabelWithDimensions(
                        *key, "fonts/ObelixPro.ttf", 24, engine::Color3B(73, 56, 52),
                        Size(width, 0), 1, 1, width / 2, 40, 0.5f, 0.5f)) {
                    plate->addChild(text);
                }
                cap = plate;
            }
            // A key without a picture is skipped before x moves, so the remaining caps close the
            // gap.
            if (cap == nullptr) {
                engine::log("VLOptionsGeneral: no key cap for \"%s\"", key->c_str());
                continue;
            }
            cap->setName(*key);
            cap->setScale(0.45f);
            cap->setCascadeOpacityEnabled(true);
            cap->setAnchorPoint(Vec2(1, 0.5f));
            cap->setPosition(Vec2(x, y - 15));
            layer->addChild(cap);
            // The next cap starts one cap width further left less 8, so neighbours overlap by 8:
            // from x = -5, a cap 41.4 wide leads to -38.4.
            x = x - cap->getContentSize().width * cap->getScaleX() + 8;
            lastCap = cap;
        }
        if (engine::Label* text = GVUtils::createLabelWithDimensions(
                GVUtils::getLocalizedString(rows[r].textKey),
                GVUtils::getFontPath("Freeroad Regular.ttf"), 18, engine::Color3B(255, 252, 224),
                Size(255, 30), 0, 0, columnX, y - 20 + (isArabic() ? 5 : 0), 0, 0.5f)) {
            text->setName(rows[r].textKey);
            layer->addChild(text);
        }
        // The row height follows the leftmost cap, the last one made: a plate gives 76 x 0.45 - 4
        // = 30.2. A row without caps takes over the step of the row before it.
        if (lastCap != nullptr) {
            step = lastCap->getContentSize().height * lastCap->getScaleY() - 4;
        }
        y += step;
        highest = std::max(highest, y);
    }
    layer->setContentSize(Size(columns * 380.0f, y - 2 * step));
    // With one column the layer stays at x = 0; with two it moves right by 300, so the columns at
    // -5 and -605 land at 295 and -305. Ten rows of plates make `highest` 302, and the vertical
    // offset is 15.1 - 151 = -135.9.
    layer->setPosition(Vec2(static_cast<float>((columns * 600 - 600) / 2), step / 2 - highest / 2));
}
