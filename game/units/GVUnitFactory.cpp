/*
 * Turns a type key into a live unit. The key's record is looked up in the units table and stamped
 * with the type, army, gems and walk direction of this one unit, then a creator chosen by the same
 * key allocates and initialises the object. A caller with a record of its own enters at the
 * stamping stage and skips the units table. During static initialisation two functions are also
 * handed to the carried-unit code, so that carriers make and hang their units through the same
 * path.
 */
#include "game/units/GVUnitFactory.h"

#include <new>

#include "engine/base/Log.h"
#include "game/core/GVCarriedUnitMaker.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFlying.h"
#include "game/units/HeroDallas.h"
#include "game/units/LenaDummy.h"
#include "game/units/MadEsper.h"
#include "game/units/UnitRollerDozer.h"

using engine::Value;
using engine::ValueMap;

template <typename T>
GVUnit* createBasicInstance(ValueMap config, engine::Vec2 position, GVOwnerTower* owner,
                            int level) {
    T* unit = new (std::nothrow) T();
    if (unit == nullptr) return nullptr;
    // Until autorelease is called the unit belongs to this function alone, so a failed init can
    // delete it outright.
    if (!unit->initWithOwner(config, owner, level, position)) {
        delete unit;
        return nullptr;
    }
    unit->autorelease();
    return unit;
}

GVUnitFactory* GVUnitFactory::getInstance() {
    // Built on first use and kept for the life of the program; the table is filled before the
    // pointer is stored, so no caller meets an empty one.
    static GVUnitFactory* instance = [] {
        auto* factory = new GVUnitFactory();
        factory->initTable();
        return factory;
    }();
    return instance;
}

void GVUnitFactory::initTable() {
    table_["roller_dozer"] = &createBasicInstance<UnitRollerDozer>;
    table_["van_bomber"] = &createBasicInstance<GVUnitFlying>;
    table_["mad_esper"] = &createBasicInstance<MadEsper>;
    table_["dallas"] = &createBasicInstance<HeroDallas>;
    table_["lena_drone"] = &createBasicInstance<GVUnitFlying>;
    table_["lena_drone_upgraded"] = &createBasicInstance<GVUnitFlying>;
    table_["lena_drone_upgraded_2"] = &createBasicInstance<GVUnitFlying>;
    table_["lena_dummy"] = &createBasicInstance<LenaDummy>;
    table_["lena_dummy_upgraded"] = &createBasicInstance<LenaDummy>;
    table_["lena_dummy_upgraded_2"] = &createBasicInstance<LenaDummy>;
    table_["aster"] = &createBasicInstance<GVUnitFlying>;
    table_["viper"] = &createBasicInstance<GVUnitFlying>;
}

GVUnit* GVUnitFactory::createUnit(const std::string& type, GVOwnerTower* owner, int army, int gems,
                                  int walkDirection, int level, const engine::Vec2& position) {
    const ValueMap& units = GameSettings::getInstance()->unitsSettings;
    const auto found = units.find(type);
    if (found == units.end() || found->second.getType() != Value::Type::MAP) {
        engine::log("GVUnitFactory: no unit type \"%s\" in the units table", type.c_str());
        return nullptr;
    }
    return createUnitWithConfig(type, found->second.asValueMap(), owner, army, gems,
                                walkDirection, level, position);
}

GVUnit* GVUnitFactory::createUnitWithConfig(const std::string& type, ValueMap config,
                                            GVOwnerTower* owner, int army, int gems,
                                            int walkDirection, int level,
                                            const engine::Vec2& position) {
    // The record is a copy, so stamping leaves the units table untouched, and a stamped key
    // replaces one the record already held. Level and position travel as arguments instead.
    config["type"] = type;
    config["army_type"] = army;
    config["gems"] = gems;
    config["walk_direction"] = walkDirection;
    const auto creator = table_.find(type);
    if (creator != table_.end()) return creator->second(config, position, owner, level);
    return createBasicInstance<GVUnit>(std::move(config), position, owner, level);
}

namespace {

// A carried unit starts with no owner tower, no gems, walk direction 0 and level 1. Null is passed
// on when createUnit fails.
GVGameObject* makeUnitForCarrier(const std::string& type, int army, const engine::Vec2& position) {
    return GVUnitFactory::getInstance()->createUnit(type, nullptr, army, 0, 0, 1, position);
}

void hangUnitOnCarrier(GVGameObject* object, const std::string& attachPoint) {
    auto* unit = dynamic_cast<GVUnit*>(object);
    if (unit == nullptr) return;
    // Its position was given in the body's space, not the map's.
    const engine::Vec2 place = unit->getPosition();
    // With an empty attach point this call can rewrite the position to keep the unit's place on
    // screen, so the saved one is put back after it: a unit made at (10, 5) ends at (10, 5) in the
    // body's space.
    unit->attachToParentPoint(attachPoint);
    unit->setPosition(place);
}

[[maybe_unused]] const bool kCarriedUnitMakersInstalled =
    (installCarriedUnitMakers(&makeUnitForCarrier, &hangUnitOnCarrier), true);

}  // namespace
