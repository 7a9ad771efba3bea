#include "game/skills/special/SkillUnitArachnidJump.h"

#include <string>
#include <utility>

#include "engine/2d/Sprite.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_record::boolOr;
using skill_record::get;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillUnitArachnidJump)

namespace {

ValueVector listAt(const ValueMap& map, const char* key) {
    const Value& value = get(map, key);
    return skill_record::isList(value) ? value.asValueVector() : ValueVector();
}

// Takes the first entry off the list; -1 when it is empty.
int takeFront(ValueVector& list) {
    if (list.empty()) return -1;
    const int front = list.front().asInt();
    list.erase(list.begin());
    return front;
}

}  // namespace

bool SkillUnitArachnidJump::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitMoveToUnit::init(ownerObject, std::move(record))) return false;
    nodesFromJump = listAt(data, "nodes_from_jump");
    nodesToJump = listAt(data, "nodes_to_jump");
    alternativePath = intOr(data, "alternative_path", 0);
    startPath = intOr(data, "start_path", 0);
    prepareNextJump();
    return true;
}

void SkillUnitArachnidJump::prepareNextJump() {
    jumpFrom = gvDataPath{};
    jumpTo = gvDataPath{};
    if (!nodesFromJump.empty()) jumpFrom = gvDataPath{startPath, 0, takeFront(nodesFromJump)};
    if (!nodesToJump.empty()) jumpTo = gvDataPath{alternativePath, 0, takeFront(nodesToJump)};
}

bool SkillUnitArachnidJump::isOnStage() const {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    return intOr(data, "stage", 0) == scene->getStageIndex() &&
           special_skill::textAt(data, "world") == scene->getWorldName();
}

bool SkillUnitArachnidJump::canStart() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || !GVSkill::canStart()) return false;
    if (!boolOr(data, "target_can_blocking", false) && unit->isEngaged()) return false;
    if (!isOnStage() || jumpFrom.path == -1 || jumpTo.path == -1) return false;
    return unit->getPathPosition(true, 0).node > jumpFrom.node;
}

void SkillUnitArachnidJump::start() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    setTarget(GVTarget::createWithPosition(scene->getPathNodePosition(jumpTo.path, jumpTo.subpath, jumpTo.node),
                                           false));
    GVSkillUnitMoveToUnit::start();
}

void SkillUnitArachnidJump::updateChase() {
    GVSkillUnitMoveToUnit::updateChase();
    GVGameObject* self = getOwner();
    if (shadowSprite != nullptr && self != nullptr) shadowSprite->setScale(self->getScaleX());
}

void SkillUnitArachnidJump::finish() {
    GVSkillUnitMoveToUnit::finish();
    std::swap(startPath, alternativePath);
    prepareNextJump();
}
