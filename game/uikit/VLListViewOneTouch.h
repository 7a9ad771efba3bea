#pragma once

#include <cstdint>

#include "engine/ui/ListView.h"

// The game's list view that follows one finger at a time: a touch that lands
// while another is being followed is refused, so two fingers can never drive
// the list in two directions or restart a drag midway.
class VLListViewOneTouch : public engine::ui::ListView {
public:
    static VLListViewOneTouch* create();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The id of the touch being followed, or -1.
    int32_t getTrackedTouchId() const { return trackedTouchId_; }

protected:
    VLListViewOneTouch() = default;

private:
    int32_t trackedTouchId_ = -1;
};
