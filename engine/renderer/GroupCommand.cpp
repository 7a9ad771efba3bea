/*
 * Ties each command to one render-queue id borrowed from the renderer's manager, taken at
 * construction, swapped in init and given back at destruction.
 */
#include "engine/renderer/GroupCommand.h"

#include "engine/base/Director.h"
#include "engine/renderer/GroupCommandManager.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

GroupCommandManager* groupManager() {
    Director* director = Director::getInstance();
    Renderer* renderer = director ? director->getRenderer() : nullptr;
    return renderer ? renderer->getGroupCommandManager() : nullptr;
}

}  // namespace

GroupCommand::GroupCommand() {
    type_ = Type::GROUP;
    if (GroupCommandManager* manager = groupManager()) renderQueueID_ = manager->getGroupID();
}

GroupCommand::~GroupCommand() {
    // An id of 0 means none is held.
    if (renderQueueID_ == 0) return;
    if (GroupCommandManager* manager = groupManager()) manager->releaseGroupID(renderQueueID_);
}

void GroupCommand::init(float globalOrder) {
    globalOrder_ = globalOrder;
    GroupCommandManager* manager = groupManager();
    if (manager == nullptr) return;
    // Released before the next request, so the manager can hand the same id straight back instead
    // of creating another queue.
    if (renderQueueID_ != 0) manager->releaseGroupID(renderQueueID_);
    renderQueueID_ = manager->getGroupID();
}

}  // namespace engine
