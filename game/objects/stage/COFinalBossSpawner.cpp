/*
 * Builds a bare common object from its record through the shared creation helper, with no setup of
 * its own.
 */
#include "game/objects/stage/COFinalBossSpawner.h"

#include <utility>

COFinalBossSpawner* COFinalBossSpawner::create(engine::ValueMap record,
                                               const engine::Vec2& position, GVTarget* target,
                                               GVGameObject* source) {
    return createInstance<COFinalBossSpawner>(std::move(record), position, target, source);
}
