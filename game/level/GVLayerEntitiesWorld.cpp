// The world step and the enemy and event-listener lists of the entities
// layer.
#include "game/level/GVLayerEntities.h"

#include <algorithm>

#include "game/gameplay/GVGameObject.h"

void GVLayerEntities::step(float /*dt*/) {
    // Objects that left the game drop out of the lists once a step.
    dropGoneEntries();
}

void GVLayerEntities::lateUpdate(float /*dt*/) {
    // Lower on the screen is nearer: sort by the ground point (y less the
    // height above it), greatest first, and draw in that order.
    std::vector<engine::Node*> children = getChildren();
    std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
        const auto ground = [](engine::Node* node) {
            const auto* object = dynamic_cast<GVGameObject*>(node);
            return node->getPositionY() - (object ? object->getHeight() : 0.0f);
        };
        return ground(a) > ground(b);
    });
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->setLocalZOrder(static_cast<int>(i));
    }
}

bool GVLayerEntities::hasEnemiesLeft() {
    dropGoneEntries();
    if (!enemies_.empty()) return true;
    bool waiting = false;
    for (const Listener& listener : listeners_) {
        if (listener.event == "on_no_more_enemies") waiting = true;
    }
    if (!waiting) return false;
    if (!noMoreEnemiesRun_) {
        noMoreEnemiesRun_ = true;
        // Running the event may add or remove listeners: walk a copy.
        std::vector<Listener> copy = listeners_;
        for (const Listener& listener : copy) {
            if (listener.event != "on_no_more_enemies") continue;
            if (GVGameObject* object = listener.object.get()) {
                object->runEventActions("on_no_more_enemies");
            }
        }
    }
    return true;
}

void GVLayerEntities::addEnemy(GVGameObject* unit) { enemies_.emplace_back(unit); }

void GVLayerEntities::removeEnemy(GVGameObject* unit) {
    enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(),
                                  [unit](const GVWeak<GVGameObject>& e) { return e.is(unit); }),
                   enemies_.end());
}

void GVLayerEntities::addEventListener(const std::string& event, GVGameObject* object) {
    listeners_.push_back(Listener{event, object});
}

void GVLayerEntities::removeEventListener(GVGameObject* object) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [object](const Listener& l) { return l.object.is(object); }),
                     listeners_.end());
}

void GVLayerEntities::dropGoneEntries() {
    enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(),
                                  [](const GVWeak<GVGameObject>& e) { return !e; }),
                   enemies_.end());
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return !l.object; }),
                     listeners_.end());
}
