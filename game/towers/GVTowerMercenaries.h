#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/towers/GVTower.h"

namespace engine {
class Label;
}
class GVSkill;
class GVTowerUnitSpawner;
class RecruitButton;

// The bar tower: it hires mercenaries for gold through two recruit buttons
// in the GUI layer; its spawner skill ("mercenaries_spawner") puts the
// hired unit on the nearest path, up to "max_mercenaries" at once. The
// tower itself does not fight: its step only runs its modifiers.
class GVTowerMercenaries : public GVTower {
public:
    ~GVTowerMercenaries() override;

    void update(float dt) override;
    engine::ValueMap getInfoData() override { return GVTower::getInfoData(); }
    bool init(engine::ValueMap& definition, gvTerrainType terrain, const engine::Vec2& position,
              const engine::Vec2& rallyPoint) override;
    engine::ValueMap getLevelInfo(const std::string& skillId) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // Also takes the recruit buttons away.
    void deselect() override;

    // Builds a button for each of the first two offers of "mercenaries"
    // (fewer when the list is shorter), in the scene's GUI layer.
    virtual void createRecruitButtons();
    virtual void cancelRecruitConfirm();
    // Hires `unit` when the spawner can start now: "buy_mercenary" is sent
    // and `price` gold is taken. Otherwise the limit message shows and no
    // gold is taken.
    virtual void buyMercenary(std::string unit, int price);
    virtual void hideRecruitButtons();
    virtual void showRecruitButtons(bool closeMenus);
    void showSpawnerRanges();
    void showLimitMessage();

    // Null once the GUI layer dropped the button.
    RecruitButton* getRecruitButtonA() const;
    RecruitButton* getRecruitButtonB() const;
    GVSkill* getSpawner() const { return spawner; }
    engine::Label* getLimitLabel() const { return limitLabel; }

protected:
    GVTowerMercenaries() = default;

    // Retained; children of the GUI layer, which may drop them (they are
    // taken off it when the tower goes).
    RecruitButton* recruitButtonA = nullptr;
    RecruitButton* recruitButtonB = nullptr;
    engine::ValueVector mercenaries;
    GVSkill* spawner = nullptr;                    // one of `skills`
    GVTowerUnitSpawner* spawnerControl = nullptr;  // the same skill
    engine::Label* limitLabel = nullptr;           // a child of the tower

    template <typename T>
    friend GVTower* createBasicInstance(engine::ValueMap& config, gvTerrainType terrain,
                                        const engine::Vec2& position,
                                        const engine::Vec2& rallyPoint);
};
