/*
 * Keeps the units of two sides, each side a row of lists indexed by priority, beside one flat list
 * of towers, and answers who stands where. The add, remove and change-side calls maintain that
 * state, while the const queries read it. Unit queries choose a side by number: 1 reads the
 * allies, 3 reads both sides, and another value reads the enemies. Results come back as target
 * records, lists, plain pointers or a yes or no, and many queries take a filter that runs on the
 * candidates. The calls override the base layer's, so a signature changed here has to change there
 * too.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "game/level/GVLayerEntities.h"

class GVTarget;
class GVTower;
class GVUnit;

// The entities layer with its armies: the unit lists by side and target
// priority, the tower list, the counts of card-limited units and towers,
// making units (with their entrance skill) and towers by name, and the
// target searches. It sits with the towers, above units and the skill
// framework, which it reads; the gameplay scene makes it, and lower code
// reaches it as a GVLayerEntities.
class GVLayerArmies : public GVLayerEntities {
public:
    static GVLayerArmies* create();
    ~GVLayerArmies() override;

    // Holders ---------------------------------------------------------------

    void createHolders(const engine::ValueVector& holders,
                       const engine::ValueVector& overrides) override;

    // Armies ------------------------------------------------------------------

    void addToArmyList(GVUnit* unit) override;
    void addAllyUnit(GVUnit* unit) override;
    void addEnemyUnit(GVUnit* unit) override;
    void addUnitToLayer(GVUnit* unit, engine::Node* parent = nullptr) override;
    void addCountedUnit(GVUnit* unit) override;
    void countSquad(GVSquad* squad) override;
    void uncountSquad(GVSquad* squad) override;
    void removeUnit(GVUnit* unit) override;
    void moveUnitToOtherSide(GVUnit* unit) override;
    int getUnitCount(const std::string& name) const override;
    int getTowerCount(const std::string& name) const override;
    void createHero() override;
    void updateCreepAlerts() override;
    // Returns the live lists, not a copy, so adding or removing units while iterating over them
    // can invalidate the iteration.
    const std::vector<engine::Vector<GVUnit*>>& getAllyLists() const override {
        return allyLists_;
    }
    const std::vector<engine::Vector<GVUnit*>>& getEnemyLists() const override {
        return enemyLists_;
    }

    // Target queries --------------------------------------------------------

    engine::Vector<GVUnit*> getUnitsOfArmy(int army) const override;
    // Returns copies. For army 3 the two sides are merged index by index, so a unit keeps its
    // priority, and the order within an index is random.
    std::vector<engine::Vector<GVUnit*>> getUnitListsByPriority(int army) const override;
    // Checks the modifier alone: inactive, halted and untargetable units are listed as well.
    engine::Vector<GVUnit*> getUnitsWithModifier(int army, const std::string& key) const override;
    // A count of 0 or less asks for every match, except that a search for the highest health or
    // shield still yields one target at most. A null area skips the position test.
    engine::Vector<GVTarget*> getUnitsInRange(int army, int count, int searchType,
                                              const UnitFilter& filter, bool byPriority,
                                              bool includeUntargetable,
                                              const SearchArea* area = nullptr) const override;
    // minUnits includes the unit itself: 1 takes the first match, 3 needs a unit with two
    // neighbours. Returns null when no unit has a large enough crowd.
    GVTarget* findTarget(int army, int minUnits, const UnitFilter& filter,
                         const NeighbourFilter& neighbours, bool shuffle) const override;
    // Reorders the caller's vector in place; targets with equal health keep their relative order.
    void sortTargetsByMaxHealth(engine::Vector<GVTarget*>& targets, bool ascending) const override;
    GVUnit* findUnitInRange(int army, int range, float x, float y) const override;
    // For army 3 this asks the enemies first and then the allies, in list order, without the
    // shuffle that the other unit queries apply.
    GVUnit* findFirstUnit(int army, const UnitFilter& filter,
                          bool includeUntargetable) const override;
    // Stops at the unit that completes the count. A count below 1 is never matched, and the answer
    // is then false.
    bool hasAtLeastUnits(int army, int count, const UnitFilter& filter,
                         bool includeUntargetable) const override;
    // The callback receives the number of accepted units, which may be 0; an empty callback is
    // skipped.
    void countUnits(int army, int count, const UnitFilter& filter,
                    const std::function<void(int)>& callback,
                    bool includeUntargetable) const override;
    // A negative maxUnits sets no limit. With damageMax below 1 the call deals no damage but still
    // applies the modifiers.
    void damageUnitsInArea(int width, int damageMin, int damageMax, int damageType, int army,
                           bool explode, const engine::Value& modifiers, float x, float y,
                           float penetration, int maxUnits, int armourPiercing, GVUnit* excluded,
                           bool includeFlying, const DamageCallback& callback, int modifierLevel,
                           GVGameObject* source, bool groundPointForFlying) override;

    // Spawning ----------------------------------------------------------------

    GVUnit* createUnitOnPath(const std::string& type, int64_t pathAndLane, int node, int army,
                             int gems, int walkDirection, float x = 0.0f,
                             float y = 0.0f) override;
    GVUnit* spawnUnit(const std::string& type, int64_t pathAndLane, int node, int army,
                      int walkDirection, bool runSpawnSkill, int gems, float x, float y,
                      bool withoutGold, const std::string& spawnSkillId) override;
    void applyWaveMultipliers(GVUnit* unit) override;
    GVUnit* spawnUnitAt(const std::string& type, int64_t pathAndLane, int node, int army,
                        int walkDirection, float x, float y) override;
    GVGameObject* createListedUnit(const std::string& type, int army, int walkDirection,
                                   const engine::Vec2& position) override;
    GVUnit* spawnFreeUnit(const std::string& type, int army, bool runSpawnSkill,
                          int walkDirection, const std::string& spawnSkillId, int level, float x,
                          float y) override;
    void killUnitsOfArmy(int army, bool withSwapped) override;
    void flipUnitX(GVUnit* unit) override;
    bool hasUnitsAlive() override;

    // Towers ---------------------------------------------------------------

    void addTower(GVTower* tower) override;
    void addTowerUncounted(GVTower* tower) override;
    void removeTower(GVTower* tower) override;
    engine::Vector<GVTower*> getTowers() const override;
    // Lists built towers whose army equals the number given; unlike in the unit queries, 3 is not
    // expanded to both sides. A count of 0 or less lists all matches.
    engine::Vector<GVTower*> getTowersOfArmy(int army, int count, bool shuffle,
                                             const TowerFilter& filter) const override;
    bool hasAtLeastTowers(int army, int count, const TowerFilter& filter) const override;
    void highlightTowersForCard(const std::string& key) override;
    void clearTowerHighlights() override;
    // The filter doubles as the visitor: its return value says whether the tower counts towards
    // the limit.
    void visitTowersNear(int army, int count, const TowerFilter& filter, bool shuffle, float x,
                         float y) const override;
    // Returns null when no tower's box holds the point and no near pick applies.
    GVTower* findTowerAt(float x, float y) const override;

protected:
    GVLayerArmies();

    bool hasListedEnemies() const override;
    void updatePathSegments(float dt) override;

private:
    // Starts the unit's skill `id` when it is a spawn skill.
    static void startSpawnSkill(GVUnit* unit, const std::string& id);
    // Candidates of one list searched for the parameters of a search.
    engine::Vector<GVTarget*> selectTargets(engine::Vector<GVUnit*> candidates, int count,
                                            int searchType, const UnitFilter& filter,
                                            bool includeUntargetable,
                                            const SearchArea* area = nullptr) const;
    // Visits the units `getUnitsOfArmy` would list, in its order, until
    // `visit` returns false; a single side is read in place, so `visit` must
    // not add or remove units.
    template <typename Visit>
    void visitUnitsOfArmy(int army, Visit&& visit) const;
    static void addToSide(std::vector<engine::Vector<GVUnit*>>& side, GVUnit* unit);
    static bool eraseFromSide(std::vector<engine::Vector<GVUnit*>>& side, GVUnit* unit);

    // The outer index is the priority. Searches by priority start at the last index, whereas plain
    // ones read from index 0 upwards.
    std::vector<engine::Vector<GVUnit*>> allyLists_;
    std::vector<engine::Vector<GVUnit*>> enemyLists_;
    std::map<std::string, int> unitCounts_;
    std::map<std::string, int> towerCounts_;
    // May hold towers that are not built yet, so the queries test isBuilt themselves.
    engine::Vector<GVTower*> towers_;
};
