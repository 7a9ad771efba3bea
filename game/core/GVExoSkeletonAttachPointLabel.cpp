/*
 * Shows a text on an attach point. initWithText binds the object first and builds the real label
 * after it, replacing the empty one that init made. Pose lookup and placement stay with the base
 * class, which calls applyPose whenever it finds the pose.
 */
#include "game/core/GVExoSkeletonAttachPointLabel.h"

#include "engine/text/Label.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

namespace {
// The language whose labels use the Arabic font.
constexpr int32_t kArabic = 14;
}  // namespace

GVExoSkeletonAttachPointLabel* GVExoSkeletonAttachPointLabel::create(
    const std::string& text, const engine::Color3B& color, const std::string& fontFile, int size,
    GVExoSkeletonNode* body, const std::string& attachPointName, const engine::Size& dimensions,
    int updateByScene, const engine::Vec2& anchor) {
    auto* pinned = new GVExoSkeletonAttachPointLabel();
    if (!pinned->initWithText(text, color, fontFile, size, body, attachPointName, dimensions,
                              anchor, updateByScene != 0)) {
        // Reached also when no label could be made from the font; the object is not autoreleased
        // yet, so it is deleted by hand.
        delete pinned;
        return nullptr;
    }
    pinned->autorelease();
    return pinned;
}

// Runs from inside initWithNode, before the text is known, so the label made here is only an empty
// placeholder.
bool GVExoSkeletonAttachPointLabel::init() {
    if (!GVExoSkeletonAttachPoint::init()) return false;
    label_ = engine::Label::create();
    addChild(label_);
    return true;
}

bool GVExoSkeletonAttachPointLabel::initWithText(const std::string& text,
                                                 const engine::Color3B& color,
                                                 const std::string& fontFile, int size,
                                                 GVExoSkeletonNode* body,
                                                 const std::string& attachPointName,
                                                 const engine::Size& dimensions,
                                                 const engine::Vec2& anchor, bool updateByScene) {
    if (!initWithNode(body, attachPointName, true, updateByScene)) return false;
    engine::Label* label =
        engine::Label::createWithTTF(text, fontFile, static_cast<float>(size), dimensions,
                                     engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (label == nullptr) return false;
    // Text too long for `dimensions` is drawn smaller instead of being cut.
    label->setOverflow(engine::Label::Overflow::SHRINK);
    label->setLineBreakWithoutSpace(false);
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setVisible(false);
    label->setLineSpacing(GameSave::getInstance()->getLanguage() == kArabic
                              ? GVUtils::getArabicLabelOffset(label)
                              : -2.0f);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (label_ != nullptr) label_->removeFromParent();
    label_ = label;
    addChild(label_);
    return true;
}

// The base's lateUpdate has already checked the skeleton, its data and the pose, so none is tested
// again here.
void GVExoSkeletonAttachPointLabel::applyPose() {
    if (!label_->isVisible()) label_->setVisible(true);
    for (const GVExoSkeletonAttachPose& pose : skeleton_->getData()->getAttachPoses()) {
        if (pose.name != attachPointName_) continue;
        const engine::Vec2 scale = pose.getAttachScale();
        // Scales the whole object, label included; with several poses of the same name the last
        // one counts.
        setScale(scale.x, scale.y);
    }
}
