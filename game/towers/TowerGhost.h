#pragma once

#include <vector>

#include "game/towers/GVTower.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

// The look-alike of a tower that follows the finger while a tower card is
// dragged or a built tower is moved: the tower's body, decorations and
// units, optional sprites marking a valid or invalid place, and a
// shimmering shader whose tint eases toward a target hue (0.3 on a valid
// place, 0 on an invalid one). It takes no part in play: no squad, menu,
// listeners or ability.
class TowerGhost : public GVTower {
public:
    // Autoreleased; null when init fails.
    static TowerGhost* create(engine::ValueMap configuration, gvTerrainType terrain,
                              const engine::Vec2& position, const engine::Vec2& rallyPoint);
    // A ghost for placing or moving a tower of `definition`: opaque, idle,
    // child objects hidden, and of the tower's skills only the one its
    // "info" names as "skill_on_tower" (an aura that acts while placing),
    // at `level`. Null when the ghost cannot be made.
    static TowerGhost* createForPlacement(const engine::ValueMap& definition, int level);
    // The first skill of the definition's "skills" marked "main"; empty
    // when there is none.
    static engine::ValueMap findMainSkill(const engine::ValueMap& definition);
    ~TowerGhost() override;

    void update(float dt) override;
    bool init(engine::ValueMap& configuration, gvTerrainType terrain, const engine::Vec2& position,
              const engine::Vec2& rallyPoint) override;

    // With a "custom_range" configuration: the enabled sprite shows on a
    // valid place, the disabled one on an invalid place.
    void setCustomRangeDisabled(bool disabled);
    void hideCustomRange();
    void setTargetHue(float hue) { targetHue = hue; }
    // Gives every skeletal decoration the body's set of part pictures.
    void copyPartSetToDecos();

    void setUpdatesSkills(bool value) { updatesSkills = value; }
    bool getUpdatesSkills() const { return updatesSkills; }
    float getHue() const { return hue; }
    float getTargetHue() const { return targetHue; }
    float getShaderTime() const { return shaderTime; }
    float getEffectValue() const { return effectValue; }
    float getEffectResetValue() const { return effectResetValue; }
    float getNextEffectResetValue() const { return nextEffectResetValue; }
    engine::Sprite* getEnabledSprite() const { return enabledSprite; }
    engine::Sprite* getDisabledSprite() const { return disabledSprite; }
    engine::RenderTexture* getShaderTexture() const { return shaderTexture; }
    const std::vector<GVGameObject*>& getDecos() const { return decos; }

protected:
    TowerGhost();
    void createGhostDecos();
    void createGhostUnits();
    void setUniform(const char* name, float value);

    bool updatesSkills = false;
    engine::Sprite* enabledSprite = nullptr;         // a child
    engine::Sprite* disabledSprite = nullptr;        // a child
    std::vector<GVGameObject*> decos;                // children of the ghost or its body
    engine::RenderTexture* shaderTexture = nullptr;  // a pass of the shader controller
    float shaderTime = 0.0f;
    float hue = 0.0f;
    float effectValue = 0.0f;
    float effectResetMin = 0.85f;
    float effectResetMax = 1.2f;
    float effectResetValue = 0.0f;
    float nextEffectResetValue = 0.0f;
    float targetHue = 0.0f;
};
