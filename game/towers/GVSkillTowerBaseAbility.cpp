/*
 * Decides whether an ability skill is its tower's live one and plays the feedback for a target out
 * of reach. init claims the tower if no other ability has, and startAbility reports the result
 * through the dummy flag. The feedback is built on the first showOutOfRange and then reused: each
 * call resets the same ellipse and label and runs their actions again. Both are retained here as
 * well as by their layers, so the pointers stay valid between calls.
 */
#include "game/towers/GVSkillTowerBaseAbility.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"

using engine::ValueMap;
using engine::Vec2;

namespace {

// The feedback text's look.
constexpr int kTextSize = 20;
const engine::Color3B kTextColor(248, 144, 102);
const engine::Color4B kOutlineColor(91, 14, 7, 255);
constexpr int kOutlineWidth = 2;
// Above the tower's position, in its parent's space.
const Vec2 kTextOffset(-2.0f, 65.0f);
constexpr float kTextRise = 15.0f;
constexpr float kDefaultFadeout = 2.0f;

// The four quarters of the ring: position in the 276 x 276 node and flips.
struct RingQuarter {
    Vec2 at;
    bool flipX;
    bool flipY;
};
// The node is 276 wide, so each quarter is 138 and its centre lies 69 or 69 + 138 = 207 along an
// axis.
const RingQuarter kQuarters[] = {{Vec2(69, 69), false, true},
                                 {Vec2(69, 207), false, false},
                                 {Vec2(207, 69), true, true},
                                 {Vec2(207, 207), true, false}};

}  // namespace

// Either pointer may be null, since the feedback is built only when first needed.
GVSkillTowerBaseAbility::~GVSkillTowerBaseAbility() {
    if (outOfRangeNode) outOfRangeNode->release();
    if (outOfRangeLabel) outOfRangeLabel->release();
}

bool GVSkillTowerBaseAbility::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    setOutOfRangeNode(nullptr);
    // Dummy is the starting state: an owner that is not a GVTower, or one that already has an
    // ability, leaves it so, and init still succeeds.
    dummy = true;
    if (auto* tower = dynamic_cast<GVTower*>(ownerObject); tower && tower->getAbility() == nullptr) {
        tower->setAbility(this);
        dummy = false;
    }
    if (skill_record::has(data, "target_skill")) {
        targetSkill = skill_record::get(data, "target_skill").asString();
    }
    return true;
}

bool GVSkillTowerBaseAbility::startAbility() {
    return !isDummy();
}

void GVSkillTowerBaseAbility::mergeAbilityData(const std::string& key, const ValueMap& map) {
    mergeDataShallow(key, map);
    // targetSkill is a cached copy of the data, so it must follow the merge. When the key is
    // absent the earlier value stays.
    if (skill_record::has(data, "target_skill")) {
        targetSkill = skill_record::get(data, "target_skill").asString();
    }
}

float GVSkillTowerBaseAbility::getRangeFadeout() const {
    return skill_record::floatOr(data, "range_fadeout", kDefaultFadeout);
}

void GVSkillTowerBaseAbility::setOutOfRangeNode(GVGameObject* node) {
    // Retaining before releasing keeps the node alive when the same one is set again.
    if (node) node->retain();
    if (outOfRangeNode) outOfRangeNode->release();
    outOfRangeNode = node;
}

GVGameObject* GVSkillTowerBaseAbility::firstAttachedUnit() const {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return nullptr;
    const GVRetainedList<GVGameObject> units = ownerObject->getAttachedUnits();
    // The tower keeps holding its units; the copy's references go.
    GVGameObject* first = units.empty() ? nullptr : units.front();
    return first;
}

void GVSkillTowerBaseAbility::createOutOfRangeFeedback() {
    GVGameObject* node = GVGameObject::create();
    if (node == nullptr) return;
    // Takes a reference at once, so the node lasts even when there is no stage to add it to.
    setOutOfRangeNode(node);
    // Lets the opacity set on the node, and the fade run on it, reach the four quarter sprites.
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    node->setContentSize(engine::Size(276.0f, 276.0f));
    for (const RingQuarter& quarter : kQuarters) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kRingFrame);
        if (sprite == nullptr) continue;  // the sprite cache logged the missing frame
        sprite->setFlippedX(quarter.flipX);
        sprite->setFlippedY(quarter.flipY);
        sprite->setPosition(quarter.at);
        node->addChild(sprite);
    }
    GVStage* scene = GVStage::current();
    if (scene) scene->addDecal(node);

    engine::Label* label = GVUtils::createLabel(GVUtils::getLocalizedString(kTextKey),
                                                GVUtils::getFontPath(kFont), kTextSize, kTextColor,
                                                engine::Size(0.0f, 0.0f), 0.0f, 0.0f, 0.0f, 0.0f);
    if (label == nullptr) return;
    label->retain();
    outOfRangeLabel = label;
    label->enableOutline(kOutlineColor, kOutlineWidth);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setOpacity(0);
    if (scene) scene->addToGuiLayer(label, 0);
}

void GVSkillTowerBaseAbility::showOutOfRange(int rangeValue, float fadeSeconds) {
    // Without a tower as owner nothing happens at all, not even the sound.
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return;
    if (outOfRangeNode == nullptr) createOutOfRangeFeedback();

    if (outOfRangeNode) {
        outOfRangeNode->setPosition(tower->getRangeCenter());
        // A range of 550 gives a scale of 2 across and 550 * 0.7 / 275 = 1.4 down, which flattens
        // the circle into an ellipse on the ground.
        outOfRangeNode->setScaleX(static_cast<float>(rangeValue) / kRingScaleBase);
        outOfRangeNode->setScaleY(static_cast<float>(rangeValue) * 0.7f / kRingScaleBase);
        // An earlier fade left the node at opacity 0, so it has to be made opaque again before the
        // next one.
        outOfRangeNode->setOpacity(255);
        outOfRangeNode->runAction(engine::FadeOut::create(fadeSeconds));
    }

    if (outOfRangeLabel) {
        engine::Label* label = outOfRangeLabel;
        label->setOpacity(0);
        label->setScale(0.0f);
        // The text pops from nothing to 1.3 in 0.1 s, settles to 1 in 0.033 s, then rises 15
        // points while it fades. With a fade of 2 s the whole run lasts 2.133 s.
        label->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.1f, 1.3f)),
            engine::ScaleTo::create(0.033f, 1.0f),
            engine::Spawn::create(
                engine::EaseCubicActionOut::create(engine::FadeOut::create(fadeSeconds)),
                engine::EaseCubicActionOut::create(
                    engine::MoveBy::create(fadeSeconds, Vec2(0.0f, kTextRise))))));
        // The tower and the label have different parents, so the point goes from the tower's
        // parent to world space and then into the label's layer. Setting it on each call also
        // undoes the rise of the previous run; the MoveBy starts only after the pop and so moves
        // from this position.
        Vec2 at = tower->getPosition() + kTextOffset;
        if (engine::Node* parent = tower->getParent()) at = parent->convertToWorldSpace(at);
        if (engine::Node* layer = label->getParent()) at = layer->convertToNodeSpace(at);
        label->setPosition(at);
    }

    if (GVSkillSoundPlayer* sounds = GVSkillServices::getSoundPlayer()) sounds->playSound(kSound);
}
