#pragma once

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"

// Records the named custom events in the order they are sent, each with
// what it carries: the "level_up_card..." events a card name as a string
// object, the energy events the change as an int, the others a card name
// as characters; "new_stars_..." the world's stars as an int.
class MetaEventLog {
public:
    explicit MetaEventLog(std::vector<std::string> names) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // Without a view the director leaves its dispatcher off.
        wasEnabled_ = dispatcher->isEnabled();
        dispatcher->setEnabled(true);
        for (const std::string& name : names) {
            listeners_.push_back(dispatcher->addCustomEventListener(name, [this, name](engine::EventCustom* event) {
                std::string entry = name;
                if (void* data = event->getUserData()) entry += ":" + describe(name, data);
                events.push_back(entry);
            }));
        }
    }
    ~MetaEventLog() {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (auto* listener : listeners_) dispatcher->removeEventListener(listener);
        dispatcher->setEnabled(wasEnabled_);
    }

    std::vector<std::string> events;

private:
    static std::string describe(const std::string& name, void* data) {
        if (name.rfind("level_up_card", 0) == 0) return *static_cast<std::string*>(data);
        if (name.rfind("vl_event_energy", 0) == 0 || name.rfind("new_stars_", 0) == 0) {
            return std::to_string(*static_cast<int*>(data));
        }
        return static_cast<char*>(data);
    }

    std::vector<engine::EventListenerCustom*> listeners_;
    bool wasEnabled_ = false;
};
