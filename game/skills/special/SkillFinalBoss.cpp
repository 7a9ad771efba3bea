#include "game/skills/special/SkillFinalBoss.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skills/special/BossSkillReads.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using boss_skill::appendIfAny;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillCOFinalBossSpawn)
VELMORA_DEFINE_SKILL_CREATE(SkillFinalBossMechaTeleport)
VELMORA_DEFINE_SKILL_CREATE(SkillFinalBossSecondWave)
VELMORA_DEFINE_SKILL_CREATE(SkillFinalBossFourthWave)

namespace {

// The running wave, counted from 1. At a wave start the objects that act
// on it are called before the scene learns the new number; the level's wave
// list already knows it.
int runningWave() {
    const GVStage* scene = GVStage::current();
    if (scene == nullptr) return 0;
    const GVLayerEntities* layer = scene->getLayerEntities();
    if (layer != nullptr && layer->getWaveCount() > 0) return layer->getCurrentWaveNumber();
    return scene->getCurrentWaveNumber();
}

void startEntrance(GVUnit* unit) {
    if (unit == nullptr) return;
    if (auto* entrance = dynamic_cast<GVSkillUnitSpawn*>(unit->getSkill("spawn"))) {
        entrance->start();
    }
}

}  // namespace

// --- Spawner ---

GVUnit* SkillCOFinalBossSpawn::getSpawnedBoss() const {
    return dynamic_cast<GVUnit*>(spawnedBoss.get());
}

void SkillCOFinalBossSpawn::start() {
    switch (runningWave()) {
        case 1:
            spawnBoss();
            break;
        case 5:
            startSecondForm();
            break;
        default:
            break;
    }
}

void SkillCOFinalBossSpawn::spawnBoss() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return;
    GVUnit* boss = GVUnitFactory::getInstance()->createUnit(
        get(data, "unit").asString(), nullptr, 0, 0, 0, 1, self->getPosition());
    if (boss == nullptr) return;
    scene->addUnitToLayer(boss, GVUtils::getLayerByName(get(data, "layer").asString()));
    spawnedBoss = boss;
    startEntrance(boss);
}

void SkillCOFinalBossSpawn::startSecondForm() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    // A boss that fell before wave 5 has nothing to teleport or remove; the
    // second form enters all the same.
    if (GVUnit* boss = getSpawnedBoss(); boss != nullptr && !boss->isDead()) {
        if (GVSkill* teleport = boss->getSkill("teleport_start")) teleport->start();
    }
    self->runAction(engine::Sequence::create(
        engine::DelayTime::create(kRemoveDelay),
        engine::CallFunc::create(guardCall([this] { removeBoss(); })),
        engine::DelayTime::create(kEntryDelay),
        engine::CallFunc::create(guardCall([this] { enterSecondForm(); }))));
}

void SkillCOFinalBossSpawn::removeBoss() {
    GVUnit* boss = getSpawnedBoss();
    spawnedBoss = nullptr;
    if (boss != nullptr && !boss->isDead()) boss->remove(false);
}

void SkillCOFinalBossSpawn::enterSecondForm() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->getLayerEntities() == nullptr) return;
    std::shared_ptr<GVPath> path = scene->getLayerEntities()->getPath(kSecondFormPath);
    if (path == nullptr) return;
    const Vec2 at = scene->getPathNodePosition(kSecondFormPath, 0, kSecondFormNode);
    GVUnit* form = scene->spawnUnit("finalboss_hadron", packPathAndLane(kSecondFormPath, 0),
                                    kSecondFormNode, 0, 0, true, 0, at.x, at.y, false, "spawn");
    if (form != nullptr) scene->asNode()->runAction(createLandingShake());
}

engine::FiniteTimeAction* SkillCOFinalBossSpawn::createLandingShake() {
    using engine::DelayTime;
    return engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        DelayTime::create(0.93333f), GVShake::create(0.8f, 0.5f, 0.0f),
        GVShake::create(0.1666667f, 1.2f, 0.0f), DelayTime::create(0.13333f),
        GVShake::create(0.4f, 1.5f, 0.25f), DelayTime::create(0.73333f),
        GVShake::create(0.33333f, 0.0f, 2.5f), DelayTime::create(0.33333f),
        GVShake::create(0.3f, 4.0f, 4.0f), GVShake::create(0.2f, 2.0f, 2.0f),
        GVShake::create(0.1f, 1.0f, 1.0f)});
}

// --- Mecha teleport ---

bool SkillFinalBossMechaTeleport::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    teleportDuration = floatOr(data, "teleport_duration", 0.0f);
    nodesDistance = intOr(data, "nodes_distance", 0);
    return true;
}

void SkillFinalBossMechaTeleport::start() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVStage* scene = GVStage::current();
    if (unit == nullptr || scene == nullptr) return;
    unit->deactivate(false);
    GVSkill::start();

    const gvDataPath place = unit->getPathPosition(false, 0);
    const int targetNode = std::max(0, place.node - nodesDistance);
    // Off the paths there is nowhere to be pulled back to: it reappears
    // where it stands.
    destination = place.isValid()
                      ? scene->getPathNodePosition(place.path, place.subpath, targetNode)
                      : unit->getPosition();
    unit->removeAllModifiers();
    unit->stopActions();
    unit->setDestination(destination);
    if (place.isValid()) {
        const int next =
            scene->isPathNodeBlocked(place.path, targetNode + 1, false) ? targetNode : targetNode + 1;
        unit->setPathPosition(gvDataPath{place.path, place.subpath, next});
    }
    unit->clearRoute();

    std::vector<engine::FiniteTimeAction*> steps;
    appendIfAny(steps, unit->createAnimateAction(get(data, "animation_hide").asString()));
    steps.push_back(engine::Hide::create());
    steps.push_back(engine::CallFunc::create(guardCall([this] { execAction(); })));
    steps.push_back(engine::DelayTime::create(teleportDuration));
    steps.push_back(engine::Show::create());
    appendIfAny(steps, unit->createAnimateAction(get(data, "animation_show").asString()));
    steps.push_back(engine::CallFunc::create(guardCall([this] { reappear(); })));
    unit->runAction(engine::Sequence::create(steps));

    ++teleportCount;
    if (teleportCount == 1) {
        hasMaxHealthPercentage = true;
        maxHealthPercentage = floatOr(data, "second_max_health_percentage", 0.0f);
    } else {
        dummy = true;
    }
}

void SkillFinalBossMechaTeleport::execAction() {
    GVSkill::execAction();
    if (GVGameObject* self = getOwner()) self->setPosition(destination);
}

void SkillFinalBossMechaTeleport::reappear() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    unit->activate();
    finish();
    unit->setRallyPoint(unit->getPosition());
}

// --- Second wave ---

bool SkillFinalBossSecondWave::canStart() {
    return runningWave() == 2 && GVSkillTargetTowerAnimationModifier::canStart();
}

// --- Fourth wave ---

bool SkillFinalBossFourthWave::canStart() {
    return runningWave() == 4 && GVSkill::canStart();
}

void SkillFinalBossFourthWave::execAction() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    if (self == nullptr || layer == nullptr) return;
    const Value& lanes = get(data, "unit_paths");
    const int maxSpawns = intOr(data, "max_spawns", 2);
    // A lane list shorter than the runs ends the runs where it ends.
    if (!skill_record::isList(lanes) ||
        runCount >= static_cast<int>(lanes.asValueVector().size())) {
        dummy = true;
        return;
    }
    std::vector<gvDataPath> entries;
    for (const gvDataPath& entry : layer->getVisiblePathNodes(false, false)) {
        if (entry.isValid()) entries.push_back(entry);
    }
    for (int i = static_cast<int>(entries.size()) - 1; i > 0; --i) {
        std::swap(entries[i], entries[GVUtils::randomInt(0, i)]);
    }
    const int lane = lanes.asValueVector()[runCount].asInt();
    const int wanted = intOr(data, "unit_amount", 1);
    const std::string type = get(data, "unit").asString();
    std::vector<Vec2> placed;
    for (const gvDataPath& entry : entries) {
        if (static_cast<int>(placed.size()) >= wanted) break;
        const Vec2 at = scene->getPathNodePosition(entry.path, 0, entry.node);
        bool crowded = false;
        for (const Vec2& other : placed) crowded = crowded || at.distance(other) <= kMinimumSpacing;
        if (crowded) continue;
        scene->spawnUnit(type, packPathAndLane(entry.path, lane), entry.node, self->getArmyType(), 0,
                         true, 0, 0.0f, 0.0f, false, "spawn");
        placed.push_back(at);
    }
    ++runCount;
    if (runCount >= maxSpawns) dummy = true;
}
