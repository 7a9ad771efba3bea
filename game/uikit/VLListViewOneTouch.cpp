/*
 * Hands a new touch to the scroll view only while trackedTouchId_ is -1, and frees that slot when
 * a touch ends or is cancelled.
 */
#include "game/uikit/VLListViewOneTouch.h"

#include <new>

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"

VLListViewOneTouch* VLListViewOneTouch::create() {
    return engine::initAndAutorelease(new (std::nothrow) VLListViewOneTouch());
}

bool VLListViewOneTouch::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (trackedTouchId_ != -1) return false;
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    // Stored only after the base accepts the touch; otherwise a refused one would hold the slot
    // and shut out later touches.
    trackedTouchId_ = touch->getID();
    return true;
}

void VLListViewOneTouch::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchEnded(touch, event);
    trackedTouchId_ = -1;
}

void VLListViewOneTouch::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    trackedTouchId_ = -1;
}
