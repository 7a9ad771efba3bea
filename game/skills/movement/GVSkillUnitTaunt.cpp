/*
 * Shows a unit's taunt lines in a speech bubble that is built once, hidden, and reused by later
 * casts. init reads the record, creates the bubble and loads the localized lines; execAction moves
 * to the next line, fills and places the bubble, and finish or cancelActiveCustom hides it.
 * lineIndex links the casts: it holds the line chosen last, or -1 after a load. A wave event can
 * swap the lines between casts.
 */
#include "game/skills/movement/GVSkillUnitTaunt.h"

#include <cstdlib>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

namespace {

constexpr const char* kBubbleFont = "Comic_Book.ttf";
constexpr int kBubbleFontSize = 15;
constexpr float kBubbleMargin = 13.0f;
constexpr int kBubbleZOrder = 3;
constexpr int kPopEffect = 1;

// A missing or non-map entry gives the zero point, so optional offsets can be added without a
// check.
Vec2 pointOf(const ValueMap& data, const char* key) {
    const Value& value = get(data, key);
    if (!skill_record::isMap(value)) return Vec2::ZERO;
    const ValueMap& map = value.asValueMap();
    return Vec2(get(map, "x").asFloat(), get(map, "y").asFloat());
}

}  // namespace

GVSkillUnitTaunt* GVSkillUnitTaunt::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitTaunt>(owner, std::move(record));
}

// Constructor and destructor are defined here, where GVOwnerEventListeners is complete, because
// the unique_ptr member needs the full type to delete it.
GVSkillUnitTaunt::GVSkillUnitTaunt() = default;

GVSkillUnitTaunt::~GVSkillUnitTaunt() {
    // The bubble hangs in the stage's top layer, not under the skill, so it has to be taken out
    // there before the reference from init is given back.
    if (bubble != nullptr) {
        bubble->removeFromParent();
        bubble->release();
    }
}

bool GVSkillUnitTaunt::init(GVGameObject* ownerObject, ValueMap record) {
    // The base init comes first: the reads of data and the getOwner call inside bubblePosition
    // below rely on it.
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    checkBounds = boolOr(data, "check_bounds", true);
    const ValueMap& tooltips = GameSettings::getInstance()->tooltipSettings;
    const auto config = tooltips.find(get(data, "tooltip_taunt_config").asString());
    if (config != tooltips.end() && skill_record::isMap(config->second)) {
        const Value& style = get(config->second.asValueMap(), "main_text");
        // Without a matching style the map stays empty and the cast still shows its text.
        if (skill_record::isMap(style)) mainTextStyle = style.asValueMap();
    } else {
        engine::log("GVSkillUnitTaunt: no tooltip settings \"%s\"",
                    get(data, "tooltip_taunt_config").asString().c_str());
    }
    const Vec2 size = pointOf(data, "tooltip_size");
    bubbleSize = engine::Size(size.x, size.y);
    arrowOffset = pointOf(data, "tooltip_arrow_offset");
    bubble = GVUITooltip::createWithText(
        get(data, "taunt_sprite").asString(), bubbleSize, GVUtils::getLocalizedString("TEXT_TAUNT"),
        kBubbleFont, kBubbleFontSize, engine::Color3B(67, 61, 56), 0, bubblePosition(),
        kBubbleMargin, kBubbleMargin, pointOf(data, "tooltip_anchor"),
        ownerObject->getAnchorWorldPosition() + arrowOffset, kPopEffect);
    if (bubble != nullptr) {
        // This reference keeps the pointer valid even when there is no stage to add the bubble to;
        // the destructor releases it.
        bubble->retain();
        bubble->hide(false, nullptr);
        if (GVStage* scene = GVStage::current()) {
            scene->addToTopLayer(bubble, kBubbleZOrder);
        }
    }
    loadLines(get(data, "text"));
    listeners_ = std::make_unique<GVOwnerEventListeners>();
    listeners_->listen(ownerObject, "gv_event_next_wave",
                       [this](engine::EventCustom* event) { onNextWave(event); });
    return true;
}

void GVSkillUnitTaunt::onNextWave(engine::EventCustom* event) {
    if (event == nullptr || event->getUserData() == nullptr) return;
    // The event carries the wave number as text. Only wave 1 switches the lines, so later waves
    // don't reset the line order.
    if (std::atoi(static_cast<const char*>(event->getUserData())) != 1) return;
    // A record without "text_battle" keeps its first lines and its place in them.
    if (has(data, "text_battle")) loadLines(get(data, "text_battle"));
}

void GVSkillUnitTaunt::loadLines(const Value& keys) {
    lines.clear();
    // With -1 the step in advanceLine gives (-1 + 1) % count = 0, and a random draw has no last
    // line to leave out.
    lineIndex = -1;
    if (skill_record::isList(keys)) {
        for (const Value& key : keys.asValueVector()) {
            lines.push_back(GVUtils::getLocalizedString(key.asString()));
        }
    }
    lineCount = static_cast<int>(lines.size());
}

Vec2 GVSkillUnitTaunt::bubblePosition() const {
    // A fixed "position" wins; otherwise the bubble is offset from where the owner stands at the
    // time of the call.
    if (has(data, "position")) return pointOf(data, "position");
    GVGameObject* ownerObject = getOwner();
    const Vec2 at = ownerObject != nullptr ? ownerObject->getPosition() : Vec2::ZERO;
    return at + pointOf(data, "position_unit_offset");
}

bool GVSkillUnitTaunt::advanceLine() {
    // The count and the lines have separate setters, so the smaller of the two keeps the index
    // inside the vector.
    const int count = std::min(lineCount, static_cast<int>(lines.size()));
    if (count <= 0) return false;
    if (boolOr(data, "random_text", false) && count > 1) {
        // Another line than the last one; one draw over the others.
        int next = GVUtils::randomInt(0, lineIndex >= 0 && lineIndex < count ? count - 2 : count - 1);
        if (lineIndex >= 0 && lineIndex < count && next >= lineIndex) ++next;
        lineIndex = next;
    } else {
        lineIndex = (lineIndex + 1) % count;
    }
    return true;
}

void GVSkillUnitTaunt::execAction() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !advanceLine()) return;
    if (bubble == nullptr) return;
    bubble->show(true);
    // The text goes into a copy, which leaves the shared style as the settings gave it.
    ValueMap style = mainTextStyle;
    style["text"] = lines[static_cast<size_t>(lineIndex)];
    // The position is set anew for each cast, which follows a unit that has moved and drops the
    // shift keepInsideScreen made last time.
    bubble->setPosition(bubblePosition());
    bubble->setTexts(bubbleSize, ValueMap{{"main_text", Value(style)}}, 0.0f, 0.0f);
    if (checkBounds) keepInsideScreen();
    // The arrow's target is worked out after the bubble has its final place, from a fixed point or
    // from the owner's current anchor.
    const Vec2 target = has(data, "unit_position") ? pointOf(data, "unit_position")
                                                   : ownerObject->getAnchorWorldPosition() + arrowOffset;
    bubble->placeAt(target.x, target.y, 2);
}

float GVSkillUnitTaunt::rightOverflowShift(float right, float screenWidth) {
    // A right edge at 500 on a screen 480 wide gives 500 - 480 + 20 = 40, which puts the edge at
    // 460. An edge exactly on the border gives 0.
    return right > screenWidth ? right - screenWidth + kScreenMargin : 0.0f;
}

void GVSkillUnitTaunt::keepInsideScreen() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (bubble == nullptr || view == nullptr) return;
    const engine::Rect box = bubble->getBoundingBox();
    const float right = box.origin.x + bubbleSize.width * bubble->getAnchorPoint().x;
    const float shift = rightOverflowShift(right, view->getDesignResolutionSize().width);
    if (shift > 0.0f) bubble->setPositionX(bubble->getPositionX() - shift);
}

void GVSkillUnitTaunt::finish() {
    if (bubble != nullptr) {
        if (has(data, "taunt_remove_delay")) {
            GVUITooltip* shown = bubble;
            // The delayed call runs as an action of the bubble and captures only the bubble, so it
            // doesn't need the skill when it fires.
            bubble->runAction(GVUtils::createDelayedCall([shown] { shown->hide(true, nullptr); },
                                                         get(data, "taunt_remove_delay").asFloat()));
        } else {
            bubble->hide(true, nullptr);
        }
    }
    GVSkillUnitAnimation::finish();
}

void GVSkillUnitTaunt::cancelActiveCustom() {
    // A cancelled cast hides the bubble at once, without "taunt_remove_delay".
    if (bubble != nullptr) bubble->hide(true, nullptr);
    GVSkillUnitAnimation::cancelActiveCustom();
}
