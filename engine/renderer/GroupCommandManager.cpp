/*
 * Moves render-queue ids between the renderer, which creates them, and a stack of released ones.
 */
#include "engine/renderer/GroupCommandManager.h"

#include "engine/renderer/Renderer.h"

namespace engine {

int GroupCommandManager::getGroupID() {
    int groupID = 0;
    if (!unusedIDs_.empty()) {
        groupID = unusedIDs_.back();
        unusedIDs_.pop_back();
    } else {
        groupID = renderer_->createRenderQueue();
    }
    groupMapping_[groupID] = true;
    return groupID;
}

// Release once per getGroupID: a duplicate on the stack would later reach two holders.
void GroupCommandManager::releaseGroupID(int groupID) {
    groupMapping_[groupID] = false;
    unusedIDs_.push_back(groupID);
}

}  // namespace engine
