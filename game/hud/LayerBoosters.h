#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {
class ActionInterval;
class FiniteTimeAction;
class Event;
class Label;
class Touch;
}  // namespace engine
class GVGameObject;

// The show that opens a stage with boosters active: each stage booster's
// icon pops up in the middle of the darkened screen and flies into the HUD
// counter or the cards it improves; the lives and resources boosters take
// effect as they land. The camera is locked meanwhile; at the end the layer
// runs its completion callback, gives the camera back and removes itself.
class LayerBoosters : public engine::LayerColor {
public:
    static LayerBoosters* create(std::function<void()> onDone, float livesX, float livesY,
                                 float resourcesX, float resourcesY);
    bool init(const engine::Vec2& livesTarget, const engine::Vec2& resourcesTarget,
              std::function<void()> onDone);
    void cleanup() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The stage's active boosters, remembered when the stage consumes them
    // at its start, for the show that follows.
    static void setStageBoosters(const std::vector<std::string>& names);
    static const std::vector<std::string>& getStageBoosters();

    void showPowerBooster(const engine::Vec2& position, float delay);
    void showXpBooster(const engine::Vec2& position, float delay);
    void showLivesBooster(const engine::Vec2& position, const engine::Vec2& livesTarget,
                          float delay);
    void showResourcesBooster(const engine::Vec2& position, const engine::Vec2& resourcesTarget,
                              float delay);
    // The wind-up away from the target, the flight into it, and a shake.
    engine::ActionInterval* getMovementBoosterAnimation(const engine::Vec2& from,
                                                        const engine::Vec2& to);
    void createCardsEffect();
    // The record's "extra_oil" for the stage's world; 0 without an entry
    // for it.
    static int getExtraOil(const engine::ValueMap& record);

    // Where each booster's icon stands before it flies, in show order.
    const std::vector<engine::Vec2>& getShowPositions() const { return showPositions_; }
    // How long the show lasts before its fade-out.
    float getShowTime() const { return showTime_; }

protected:
    LayerBoosters() = default;

private:
    GVGameObject* makeIcon(const std::string& key);
    // The pop-up at `position` after `delay`, the pause and the flight to
    // `target`, with `onLanding` running alongside the flight.
    void showIcon(const std::string& key, const engine::Vec2& position, const engine::Vec2& target,
                  float delay, engine::FiniteTimeAction* onLanding);
    void showCardsBooster(const std::string& key, const engine::Vec2& position, float delay);
    void applyLives(float multiplier, engine::Label* label);
    void applyResources(float multiplier, int extraOil, engine::Label* goldLabel,
                        engine::Label* oilLabel);

    std::vector<engine::Vec2> showPositions_;
    float showTime_ = 0.0f;
};
