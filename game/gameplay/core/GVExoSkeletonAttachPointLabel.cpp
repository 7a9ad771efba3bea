/*
 * Keeps a text label at a skeletal body's attach point by looking the pose up again on a per-frame
 * schedule.
 */
#include "game/gameplay/core/GVExoSkeletonAttachPointLabel.h"

#include "engine/text/Label.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

GVExoSkeletonAttachPointLabel* GVExoSkeletonAttachPointLabel::create(
    const std::string& text, const engine::Color3B& color, const std::string& fontFile, int size,
    GVExoSkeletonNode* body, const std::string& attachPointName, const engine::Size& dimensions,
    int setting, const engine::Vec2& anchor) {
    if (body == nullptr) return nullptr;
    auto* pinned = new GVExoSkeletonAttachPointLabel();
    if (!pinned->init()) {
        delete pinned;
        return nullptr;
    }
    pinned->body_ = body;
    pinned->attachPointName_ = attachPointName;
    pinned->setting_ = setting;
    // Lets an opacity set on this node reach the label as well.
    pinned->setCascadeOpacityEnabled(true);
    pinned->label_ = GVUtils::createLabelWithDimensions(text, fontFile, size, color, dimensions, 1,
                                                        1, 0, 0, anchor.x, anchor.y);
    // Text too long for the box is scaled down instead of spilling out.
    pinned->label_->setOverflow(engine::Label::Overflow::SHRINK);
    pinned->addChild(pinned->label_);
    // Placed once by hand, so position and visibility are right before the schedule first fires.
    pinned->followAttachPoint();
    pinned->schedule([pinned](float) { pinned->followAttachPoint(); }, 0.0f, "follow_attach_point");
    pinned->autorelease();
    return pinned;
}

void GVExoSkeletonAttachPointLabel::followAttachPoint() {
    if (body_ == nullptr || body_->getData() == nullptr) return;
    const GVExoSkeletonAttachPose* pose = body_->getData()->findAttachPose(attachPointName_);
    // A pose without the point shows no text: its speaker is not drawn yet.
    setVisible(pose != nullptr);
    // The label is not the body's child, so the body's position is added: a body at (100, 50) with
    // the point at (10, 20) puts the text at (110, 70).
    if (pose != nullptr) setPosition(body_->getPosition() + pose->getAttachPosition());
}
