#pragma once

#include <vector>

#include "engine/2d/Node.h"
#include "game/hud/GVNotificationTooltipBase.h"

namespace gameplay_test {

// Closes every open tip and new-enemy pop-up under the node, as a player
// closes each as it comes: they hold play until closed.
inline void closePopUps(engine::Node* node) {
    for (engine::Node* child :
         std::vector<engine::Node*>(node->getChildren().begin(), node->getChildren().end())) {
        auto* popUp = dynamic_cast<GVNotificationTooltipBase*>(child);
        if (popUp != nullptr && !popUp->isClosed()) {
            popUp->close();
        } else {
            closePopUps(child);
        }
    }
}

}  // namespace gameplay_test
