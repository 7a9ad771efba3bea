/*
 * Settles at creation which of two roles the rat plays. In the active tutorial the skill waits for
 * its owner to reach a path node, then changes its health and calls the tutorial; otherwise it is
 * marked as a dummy and the owner's configured health is lowered.
 */
#include "game/skills/special/SkillRatTutorial.h"

#include "game/core/GVStage.h"
#include "game/meta/GameTutorial.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

VELMORA_DEFINE_SKILL_CREATE(SkillRatTutorial)

bool SkillRatTutorial::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    GVStage* scene = GVStage::current();
    // Both must hold: a tutorial stage alone does not keep the skill live.
    if (scene != nullptr && scene->isTutorial() && GameTutorial::getInstance()->isActive()) return true;
    // The unit reads its stats after its skills are made: this is the
    // health it starts with.
    if (ownerObject != nullptr) ownerObject->getData()["health"] = kPlainHealth;
    dummy = true;
    return true;
}

bool SkillRatTutorial::canStart() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || !GVSkill::canStart()) return false;
    // With a "road_node" of 12, node 11 is refused and node 12 or later passes.
    return unit->getPathPosition(true, 0).node >= skill_record::intOr(data, "road_node", 0);
}

void SkillRatTutorial::start() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    dummy = true;
    if (unit == nullptr) return;
    unit->setHealth(kTutorialHealth);
    GameTutorial::getInstance()->callAbility(unit->getPosition());
}
