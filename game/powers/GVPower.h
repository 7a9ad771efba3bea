#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetained.h"

namespace engine {
class Event;
class Label;
class Node;
class ProgressFromTo;
class ProgressTimer;
class Touch;
}  // namespace engine

class GVUITooltip;
class GVUnit;

// Something the player casts at a point of the map: the base of the cards of
// the in-stage hand. It holds what every card shares: the play sequence at a
// point, the table of what each card type creates there, the merging of the
// card's bought upgrades into what it creates, and the cooldown that follows.
//
// Card types: 0 a unit, 1 a squad, 2 common objects, 3 a projectile, 4 the
// hero's ultimate, 5 to 7 towers, 8 a tower add-on; any other type creates
// nothing but still cools down.
class GVPower : public GVGameObject {
public:
    enum Type : int {
        Unit = 0,
        Squad = 1,
        Objects = 2,
        Projectile = 3,
        HeroUltimate = 4,
        TowerAddOn = 8,
    };

    // The look while the card is selected, and back.
    virtual void selectPower() {}
    virtual void deselectPower() {}
    // Not ready; the bar runs from `fromPercent` down to 0 over `seconds`,
    // then `endCooldown`.
    virtual void startCooldown(float seconds, float fromPercent);
    virtual void endCooldown();
    // Whether the power may be cast at the point now.
    virtual bool canCastAt(engine::Vec2& point);
    // What the power's touch listener calls; ended also serves a cancel.
    virtual bool ontouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return false; }
    virtual void ontouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    virtual void ontouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    // Pays for a cast and reports it.
    virtual void consume() {}
    // Places the tower of a tower card.
    virtual void buildTowerAt(float /*x*/, float /*y*/) {}
    // A locked card becomes playable again and shows it.
    virtual void unlock() {}
    virtual std::string getPowerId() const { return powerId; }
    virtual void setPowerId(const std::string& id) { powerId = id; }

    void select() override { selected = true; }
    bool isSelected() const { return selected; }
    void setSelected(bool value) { selected = value; }
    // Action type 2 (a power drop) at the point: the play sequence.
    bool performActionAt(int actionType, const engine::ValueMap& params,
                         const engine::Vec2& point) override;

    // The play sequence: refused points and tutorial refusals give the
    // error feedback and cost nothing; otherwise cast, confirm, pay.
    bool performActionAt(engine::Vec2 point);
    // What the type creates at the point, then the cooldown.
    void castAt(engine::Vec2 point);
    void castUnit(engine::Vec2 point);
    void castSquad(engine::Vec2 point);
    void castObjects(engine::Vec2 point);
    void castProjectile(engine::Vec2 point);
    void castHeroUltimate(engine::Vec2 point);
    void createPowerObject(engine::ValueMap objectData, engine::Vec2 point);
    // The card's bought upgrades ("objects_unlockable_skills" entries named
    // by the skills' keys) merged into `data`.
    void applyCardUpgrades(engine::ValueMap& data, const engine::ValueVector& skills) const;
    // Shortens a running cooldown by whole seconds; the bar keeps its speed.
    void reduceCooldown(float seconds);
    // The tooltip open for this power (null for none); the power holds it
    // until it is closed or replaced.
    GVUITooltip* getTooltip() const { return tooltip.get(); }
    void setTooltip(GVUITooltip* value);
    // Hides the open tooltip with its fade (it ends invisible) and forgets
    // it; nothing without one.
    void closeTooltip();

    // The hero of the stage when it is alive and its "ultimate" skill may
    // start now; null otherwise.
    static GVUnit* heroReadyForUltimate();
    // The hero's answer to "gv_hero_ultimate": its "ultimate" skill starts
    // aimed at the point. False when no hero could.
    static bool startHeroUltimateAt(const engine::Vec2& point);

    // A power that names a known power-up ("power_up_type") and is not
    // "infinite" draws on the player's stock of it: every use spends one,
    // and the card shows what is left, below zero once the stock is gone.
    bool isConsumable() const { return powerUpId != 0 && !infinite; }
    int32_t getPowerUpId() const { return powerUpId; }
    engine::Label* getPowerUpCounter() const { return powerUpCounter; }

    bool isReady() const { return ready; }
    void setReady();
    void clearReady();
    int getType() const { return type; }
    int getLevel() const { return level; }
    int getQuantityLimit() const { return quantityLimit; }
    float getCooldownTime() const { return cooldownTime; }
    bool getHasCooldown() const { return hasCooldown; }
    float getBaseScale() const { return baseScale; }
    engine::ProgressTimer* getCooldownBar() const { return cooldownBar; }
    engine::ProgressFromTo* getCooldownAction() const { return cooldownAction; }

    ~GVPower() override;

protected:
    GVPower();

    // Reads the definition's power-up; a consumable power gets its counter.
    void initPowerUp();
    void spendPowerUp();

    std::string powerId;
    int level = 1;
    bool ready = true;
    // The last play was refused by the running lesson (not by the point).
    bool lessonRefusedPlay = false;
    float baseScale = 1.0f;
    bool hasCooldown = false;
    float cooldownTime = 0.0f;
    engine::ProgressTimer* cooldownBar = nullptr;  // a child
    engine::Node* readyMark = nullptr;             // a child, may be null
    engine::ProgressFromTo* cooldownAction = nullptr;  // runs on the bar
    int type = -1;
    int quantityLimit = 0;
    bool selected = false;
    GVRetained<GVUITooltip> tooltip;
    int32_t powerUpId = 0;
    bool infinite = false;
    engine::Label* powerUpCounter = nullptr;  // a child, consumables only
};
