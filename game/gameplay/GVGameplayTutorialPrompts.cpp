// The stage as the tutorial's controller prompts see it: the focus
// controller, the cursor, the camera and the prompt objects.
#include "engine/2d/ActionInterval.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/powers/GVPowerCard.h"
#include "game/core/PanZoomLayer.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusController.h"

bool GVGameplayTutorialStage::isOnlyRemoteConnected() const {
    return GVFocusController::getInstance()->isOnlySiriRemoteConnected();
}

std::string GVGameplayTutorialStage::getFocusContext() const {
    return GVFocusController::getInstance()->getCurrentContext();
}

// Empty when nothing has the focus or when the focus is on something other than a card; the cast
// gives null in both cases.
std::string GVGameplayTutorialStage::getFocusedCardId() const {
    auto* card = dynamic_cast<GVPowerCard*>(GVFocus::getFocused());
    return card != nullptr ? card->getPowerId() : std::string();
}

engine::Vec2 GVGameplayTutorialStage::getCursorPoint() const {
    return GVCursor::getInstance()->getPosition();
}

// Without a camera the scale reads as 1, as do both limits below, so callers see a camera that
// cannot zoom and never divide by 0.
float GVGameplayTutorialStage::getCameraScale() const {
    PanZoomLayer* camera = scene_->getPanZoomLayer();
    return camera ? camera->getScale() : 1.0f;
}

float GVGameplayTutorialStage::getMinCameraScale() const {
    PanZoomLayer* camera = scene_->getPanZoomLayer();
    return camera ? camera->getMinScale() : 1.0f;
}

float GVGameplayTutorialStage::getMaxCameraScale() const {
    PanZoomLayer* camera = scene_->getPanZoomLayer();
    return camera ? camera->getMaxScale() : 1.0f;
}

// The prompt is neither retained nor given a parent here, so the caller must add it or keep a
// reference. The result is null if the object cannot be made.
engine::Node* GVGameplayTutorialStage::createPromptObject(const std::string& skeleton) {
    GVGameObject* prompt = GVGameObject::create();
    if (prompt != nullptr) prompt->initExoSkeleton(skeleton);
    return prompt;
}

// Gives null for a node that is not a GVGameObject, and also when the named animation does not
// come out as a finite action. Callers must test it before putting it into a sequence.
engine::FiniteTimeAction* GVGameplayTutorialStage::createPromptAnimation(engine::Node* prompt,
                                                                         const std::string& name) {
    auto* object = dynamic_cast<GVGameObject*>(prompt);
    if (object == nullptr) return nullptr;
    return dynamic_cast<engine::FiniteTimeAction*>(object->createAnimateAction(name));
}
