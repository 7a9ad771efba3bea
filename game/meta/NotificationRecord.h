#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// What the stage has told the player about, kept in the save slot under
// "notifications": "enemies" maps each announced enemy to the world it was
// met in, "tips" each announced tip to true. Beside it, the enemies each
// world lists ("enemies_by_world" of "metagame_settings.plist"), which the
// encyclopedia pages through. The stage's notification controller writes
// the record; the screens only read it. Main thread only.
class NotificationRecord {
public:
    // Made once, with its slot section; reads the world lists.
    static NotificationRecord* getInstance();

    engine::ValueMap& getRecord() { return record_; }
    const engine::ValueMap& getRecord() const { return record_; }
    // Old saves hold true for an enemy: a known enemy gets its world, and
    // the save is marked pending to write the new form.
    void load(const engine::ValueMap& record);
    void reset() { record_.clear(); }

    // The list of maps with "key" and "enemies".
    const engine::ValueVector& getEnemiesByWorld() const;
    void setEnemiesByWorld(const engine::ValueVector& list) { enemiesByWorld_ = list; }

    // The enemy keys the world lists, in file order; empty for an unlisted
    // world.
    std::vector<std::string> getWorldEnemies(const std::string& world) const;
    // The length of that list; 0 for an unlisted world.
    int getWorldEnemyCount(const std::string& world) const;
    // The enemies recorded as met in the world, in the record's order.
    std::vector<std::string> getSeenEnemies(const std::string& world) const;

private:
    NotificationRecord();
    const engine::ValueVector* enemiesListOfWorld(const std::string& world) const;
    void readEnemiesByWorld() const;

    engine::ValueMap record_;
    mutable engine::ValueVector enemiesByWorld_;
};
