#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/core/GVGameObject.h"

class GVUnit;

// Soldiers that stand and move together around one rally point: a tower's
// soldiers, a squad a tower skill summons, a reinforcement card's units.
// The squad has no body; it lays its soldiers out on a small ellipse around
// the rally point, relays selection to them and turns the player's taps into
// move orders.
//
// Each soldier retains its squad; the squad keeps weak handles to its
// soldiers, so a soldier gone from play simply drops out of the list.
class GVSquad : public GVGameObject {
public:
    // Config keys: "destroy_if_empty", "ignore_range", "border_size",
    // "squad_speed_variation", "squad_delayed" (true when absent).
    static GVSquad* create(const engine::ValueMap& config, const engine::Vec2& rallyPoint);
    ~GVSquad() override;

    void select() override;
    void deselect() override;
    // The player's move order (action type 1) toward `point`.
    bool performActionAt(int actionType, const engine::ValueMap& params,
                         const engine::Vec2& point) override;

    virtual bool init(const engine::ValueMap& config, const engine::Vec2& rallyPoint);
    // A clamped squad's orders stay inside the owner tower's range.
    virtual bool isClampedToRange() const { return clampedToRange; }
    virtual void setClampedToRange(bool value) { clampedToRange = value; }

    void addUnit(GVUnit* unit);
    // Called as a soldier leaves play; the last one out destroys the squad
    // unless "destroy_if_empty" keeps it.
    void removeUnit(GVUnit* unit);
    // The soldiers still in play, in the order they joined.
    std::vector<GVUnit*> getUnits() const;
    const engine::Vec2& getRallyPoint() const { return rallyPoint; }
    // The owner moved the soldiers itself: they hold around `point` now.
    void setRallyPoint(const engine::Vec2& point) { rallyPoint = point; }

    // Sends (or with `placeAtOnce`, puts) the soldiers to their places
    // around `centre`, clamped inside the window's border. `reserved` is
    // not read.
    void distributeUnits(const engine::Vec2& centre, int angleStep, const engine::Vec2& offset,
                         bool reserved, bool engage, bool placeAtOnce);

    // (0, 0) keeps the last end point.
    void showRallyLine(const engine::Vec2& end);
    void hideRallyLine();
    bool isRallyLineShown() const { return rallyLineShown; }

    void startSkillOnUnits(const std::string& skillId);
    void setUnitsLevel(int level);
    // Every soldier takes these skill configurations.
    void setUnitsSkillList(const engine::ValueVector& skills);

    // The last soldier left and the squad went with it; it takes no more.
    bool hasEnded() const { return ended; }
    bool isCounted() const { return counted; }
    void setCounted(bool value) { counted = value; }
    const std::string& getCardKey() const { return cardKey; }
    void setCardKey(const std::string& key) { cardKey = key; }
    bool isSelected() const { return selected; }
    int getMovedCount() const { return movedCount; }
    bool ignoresRange() const { return ignoreRange; }

protected:
    GVSquad() = default;

private:
    // Where soldier `index` stands around centre `k`.
    static engine::Vec2 placeFor(int index, int angleStep, const engine::Vec2& k);
    // Sends or puts one soldier to its place (now, or from a delayed call).
    void moveSoldier(GVUnit* unit, const engine::Vec2& place, bool engage, bool placeAtOnce);
    GVUnit* firstOwnerTowerUnit() const;
    void showError(const engine::Vec2& point);

    bool counted = false;
    std::string cardKey;
    std::vector<GVWeak<GVUnit>> units;
    engine::Vec2 rallyPoint;
    engine::Vec2 rallyLineEnd;
    bool rallyLineShown = false;
    bool ignoreRange = false;
    bool destroyIfEmpty = false;
    std::string tauntSound;
    bool squadSoundPlayed = false;
    int32_t borderSize = 0;
    float speedVariation = 0.0f;
    int32_t movedCount = 0;
    bool delayed = true;
    // Counts distributions; a delayed move runs only for the latest one.
    uint32_t distribution = 0;
    bool clampedToRange = false;
    bool selected = false;
    bool ended = false;
};
