#pragma once

#include <functional>
#include <vector>

#include "engine/base/EventListener.h"

namespace engine {

class Touch;

// Receives one finger at a time. A listener claims a finger by answering true
// from onTouchBegan and then gets that finger's later phases; a swallowing
// listener hides the fingers it claims from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    void setSwallowTouches(bool needSwallow) { needSwallow_ = needSwallow; }
    bool isSwallowTouches() const { return needSwallow_; }
    // The fingers this listener claimed and that have not ended yet.
    std::vector<Touch*>& getClaimedTouches() { return claimedTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne();
    bool init();

    std::vector<Touch*> claimedTouches_;
    bool needSwallow_ = false;
};

}  // namespace engine
