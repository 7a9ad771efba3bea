#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// The game's tuning data: one map per settings property list of the bundle,
// loaded once on first use and read by every part of the game. Unit and
// tower definitions arrive resolved against their "base_unit". The store
// also turns skill and power records into the numbers and info-panel lines
// that hold at a given level.
//
// Main thread only. The program reaches the store through `getInstance`;
// tests and tools may build their own, which reads the same files.
class GameSettings {
public:
    static GameSettings* getInstance();

    // Loads every settings file through the file utilities. A missing or
    // malformed file is logged and leaves its map empty.
    GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // Everything is loaded up front, so a stage has nothing to prepare; the
    // gameplay scene still calls this while it sets up.
    void prepareForLevel();

    // A placed object's record completed from the commons definition named
    // by its "type": a copy of the definition with every entry of the record
    // written over it. Writes "level" into `record` itself.
    engine::ValueMap resolveDefinition(engine::ValueMap& record, int level) const;

    // A copy of the commons definition `name` with "level" set; holds only
    // "level" when there is no such definition.
    engine::ValueMap getDefinition(const std::string& name, int level) const;

    // The default walk and block types of an army side (true: "qorvath",
    // false: "ostmark"); 0 when the side or its key is absent.
    int getArmyWalkType(bool qorvathSide) const;
    int getArmyBlockType(bool qorvathSide) const;

    // The numbers a stat record gives at `level` (1 for the first level).
    // `perSecond` shows damage over time per second instead of per tick.
    static engine::ValueMap computeStatValues(const engine::ValueMap& record, int level,
                                              bool perSecond);

    // The info-panel lines of one "stats_data" record at `level`: a value
    // per stat key plus "titles" and "icons" maps keyed the same way.
    static engine::ValueMap getStatLines(const engine::ValueMap& stats, int level);

    // The info-panel lines of a whole unit (`isUnit`) or tower definition:
    // its health and ammunition, one skill's stats (its main skill, or the
    // one whose "id" is `skillId` when `selectById`), and its reload and
    // lifetime lines. Lines the running screen hides are left out.
    engine::ValueMap getCardInfo(const std::string& name, int level, bool isUnit, bool selectById,
                                 const std::string& skillId) const;

    // Flattens a units or towers file: the definitions of every group under
    // their own names, each derived definition merged over its base from
    // the same group, beside the file's pass-through entries. `source` names
    // the file in log lines.
    static engine::ValueMap resolveUnitDefinitions(const engine::ValueMap& file,
                                                   const std::string& source = "");

    engine::ValueMap unitsSettings;
    engine::ValueMap towersSettings;
    engine::ValueMap powerSettings;
    engine::ValueMap debugSettings;
    engine::ValueMap tooltipSettings;
    engine::ValueMap pvpSettings;
    // Animation file name to that file's dictionary; the shared store's is
    // filled by the animation loader as it reads the files.
    engine::ValueMap animationCache;
    engine::ValueMap gameModesSettings;
    engine::ValueMap guiIngameSettings;
    engine::ValueMap statsLocSettings;
    engine::ValueMap commonsSettings;

private:
    // `unitChain` holds the definitions whose lines are being built, so a
    // unit that folds itself in (directly or through others) stops there.
    engine::ValueMap buildCardInfo(const std::string& name, int level, bool isUnit, bool selectById,
                                   const std::string& skillId,
                                   std::vector<std::string>& unitChain) const;
    const engine::ValueMap& armySettings(bool qorvathSide) const;
};
