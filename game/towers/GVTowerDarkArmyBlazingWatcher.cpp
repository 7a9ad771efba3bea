/*
 * Builds a tower that carries extra figures and one upgrade kept apart from the base tower's own
 * skill levels. `init` adds the mages and the gem once the base is set up, hidden while a "build"
 * skill exists, and `onBuildFinished` shows them. The upgrade is a counter: `upgradeSkill` raises
 * it and rewrites the working data of the "range_locked" skill, while `getLevelInfo` and
 * `getSkillLevelsGained` answer from the same counter. Other skill ids go to `GVTower`.
 */
#include "game/towers/GVTowerDarkArmyBlazingWatcher.h"

#include "engine/2d/ActionComposite.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTowerRecord.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using tower_record::get;
using tower_record::has;
using tower_record::listAt;
using tower_record::mapAt;
using tower_record::pointAt;

namespace {

constexpr const char* kUpgrade = "inner_volatily";
constexpr const char* kLockedSkill = "range_locked";

// A figure standing on the tower, looping its idle animation.
GVGameObject* makeFigure(const ValueMap& record) {
    GVGameObject* figure = GVGameObject::createWithData(record, pointAt(record, "position"));
    if (figure == nullptr) return nullptr;
    if (engine::Action* idle = figure->createAnimateAction("idle")) {
        figure->runAction(
            engine::RepeatForever::create(static_cast<engine::ActionInterval*>(idle)));
    }
    return figure;
}

}  // namespace

GVTowerDarkArmyBlazingWatcher::~GVTowerDarkArmyBlazingWatcher() = default;

bool GVTowerDarkArmyBlazingWatcher::init(ValueMap& definition, gvTerrainType terrain,
                                         const engine::Vec2& position,
                                         const engine::Vec2& rallyPoint) {
    // The figures come after the base, so a failed base init leaves none behind and
    // `createBasicInstance` deletes the tower.
    if (!GVTower::init(definition, terrain, position, rallyPoint)) return false;
    createMages();
    createGem();
    return true;
}

void GVTowerDarkArmyBlazingWatcher::createMages() {
    if (!has(data, "mages")) return;
    const bool building = hasSkillWithId("build");
    std::vector<GVGameObject*> made;
    for (const Value& entry : listAt(data, "mages")) {
        // Entries that are not maps, or that give no figure, are skipped, so the list can be
        // shorter than "mages" and its indexes need not match.
        if (entry.getType() != Value::Type::MAP) continue;
        GVGameObject* mage = makeFigure(entry.asValueMap());
        if (mage == nullptr) continue;
        if (building) mage->setVisible(false);
        addChild(mage, 1);
        made.push_back(mage);
    }
    setMages(made);
}

void GVTowerDarkArmyBlazingWatcher::createGem() {
    if (!has(data, "gem")) return;
    GVGameObject* made = makeFigure(mapAt(data, "gem"));
    if (made == nullptr) return;
    setGem(made);
    if (hasSkillWithId("build")) made->setVisible(false);
    // Drawn over the mages, which sit at order 1. `gem` is a plain pointer that holds no
    // reference, so it counts on the figure staying a child.
    addChild(made, 2);
}

void GVTowerDarkArmyBlazingWatcher::setMages(const std::vector<GVGameObject*>& list) {
    // The new list holds its entries before the old one lets go, so a mage
    // on both stays.
    mages = GVRetainedList<GVGameObject>(list);
}

void GVTowerDarkArmyBlazingWatcher::onBuildFinished() {
    GVTower::onBuildFinished();
    if (gem) gem->setVisible(true);
    for (GVGameObject* mage : mages) mage->setVisible(true);
}

void GVTowerDarkArmyBlazingWatcher::upgradeSkill(const std::string& skillId) {
    if (skillId != kUpgrade) {
        GVTower::upgradeSkill(skillId);
        return;
    }
    // Counted first, so the first purchase reads level 1; the count stays raised even when the
    // skill is missing.
    ++innerVolatilyLevel;
    GVSkill* skill = getSkill(kLockedSkill);
    if (skill == nullptr) return;
    const ValueMap& projectile = mapAt(skill->getBaseData(), "proyectile");
    const auto disabled = projectile.find("object_on_death_disabled");
    // Read from the base data, which this method does not write, so level 2 replaces level 1
    // instead of building on it. With no entry, an empty map is written.
    const ValueMap onDeath =
        disabled == projectile.end()
            ? ValueMap{}
            : GVUtils::getValueMapForLevel(innerVolatilyLevel, disabled->second);
    // The whole working data is copied and changed, since the cost and maximum that `getLevelInfo`
    // reads live there too.
    ValueMap working = skill->getData();
    Value& current = working["proyectile"];
    if (current.getType() != Value::Type::MAP) current = Value(ValueMap{});
    current.asValueMap()["object_on_death"] = Value(onDeath);
    skill->setData(working);
}

ValueMap GVTowerDarkArmyBlazingWatcher::getLevelInfo(const std::string& skillId) {
    if (skillId != kUpgrade) return GVTower::getLevelInfo(skillId);
    GVSkill* skill = getSkill(kLockedSkill);
    const ValueMap working = skill ? skill->getData() : ValueMap{};
    // The price is for the next level: at level 2, the cost of level 3 is read.
    return ValueMap{
        {"cost", Value(GVUtils::getIntForLevel(innerVolatilyLevel + 1,
                                               get(working, "cost_inner_volatily")))},
        {"max_level", Value(get(working, "max_level_inner_volatily").asInt())},
        {"current_level", Value(innerVolatilyLevel)},
        {"init_level", Value(0)},
        {"sound", Value(get(working, "upgrade_inner_volatily_sound").asString())},
    };
}

int GVTowerDarkArmyBlazingWatcher::getSkillLevelsGained(const std::string& id) const {
    return id == kUpgrade ? innerVolatilyLevel : GVTower::getSkillLevelsGained(id);
}
