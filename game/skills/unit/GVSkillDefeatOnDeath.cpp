#include "game/skills/unit/GVSkillDefeatOnDeath.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

GVSkillDefeatOnDeath* GVSkillDefeatOnDeath::create(GVGameObject* owner, engine::ValueMap record) {
    return createSkillObject<GVSkillDefeatOnDeath>(owner, std::move(record));
}

bool GVSkillDefeatOnDeath::onDeath(bool /*withAnimation*/) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return true;
    GVGameObject* self = getOwner();
    engine::Node* clock = self == nullptr ? nullptr : self->getLinkedNode();
    if (clock == nullptr) return true;
    // The owner's linked node: the defeat is lost when the owner leaves the
    // game first. The call holds no reference to the owner or this skill.
    clock->runAction(engine::Sequence::create(
        engine::DelayTime::create(skill_record::floatOr(data, "delay", 0.0f)),
        engine::CallFunc::create([scene] { scene->updateLives(-scene->getLives(), 0.0f, false); }),
        nullptr));
    return true;
}
