#include "game/units/HeroDallas.h"

#include "game/core/GVStage.h"
#include "game/meta/GameTutorial.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVRunningTutorial.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnitSelector.h"

using engine::ValueMap;
using engine::Vec2;

bool HeroDallas::performActionAt(int /*actionType*/, const ValueMap& /*params*/,
                                 const Vec2& point) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    // The tutorial may refuse the order, or move the tapped point onto its
    // lesson's target.
    Vec2 tapped = point;
    bool allowed = true;
    if (GameTutorial* tutorial = runningTutorial(scene)) allowed = tutorial->onRally(tapped);
    // With a tower, only points inside its range count, unless the hero's
    // squad may leave the range.
    const bool keepInRange = squad == nullptr || squad->isClampedToRange();
    Vec2 destination;
    if (!findMoveDestination(scene, tapped, keepInRange, destination) || !allowed) {
        scene->createTopObject("error_feedback", tapped.x, tapped.y);
        return false;
    }

    moveToRally(false, false, destination);
    if (GVSkillBase* peelOut = getSkillBaseByKey("dallas_burning_peel_out")) peelOut->manualTrigger();
    removeSelectorFromParent();
    scene->createDecalObject("confirm_feedback_movement", destination.x, destination.y);
    return true;
}
