#pragma once

#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVOwnerTower;
class GVUnit;

// Builds a unit of class T from its stamped record: the unit autoreleased,
// or null when allocation or its init fails (the object is then destroyed).
template <typename T>
GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position, GVOwnerTower* owner,
                            int level);

// The one place units are made. A type key names a record of the units
// table; the few unit classes of their own are registered here by key, and
// every other key builds a plain `GVUnit`.
class GVUnitFactory {
public:
    using GVUnitCreator = GVUnit* (*)(engine::ValueMap config, engine::Vec2 position,
                                      GVOwnerTower* owner, int level);

    static GVUnitFactory* getInstance();

    // The unit of `type` from the units table, autoreleased and not yet
    // placed; null (with a log line) for a type the table does not hold,
    // and null when its init fails. Callers must check.
    GVUnit* createUnit(const std::string& type, GVOwnerTower* owner, int army, int gems,
                       int walkDirection, int level, const engine::Vec2& position);
    // The same from a record the caller assembled.
    GVUnit* createUnitWithConfig(const std::string& type, engine::ValueMap config,
                                 GVOwnerTower* owner, int army, int gems, int walkDirection,
                                 int level, const engine::Vec2& position);

    const std::map<std::string, GVUnitCreator>& getTable() const { return table_; }

private:
    GVUnitFactory() = default;
    void initTable();

    std::map<std::string, GVUnitCreator> table_;
};
