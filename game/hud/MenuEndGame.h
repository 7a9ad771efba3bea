#pragma once

#include <string>

#include "engine/2d/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
}  // namespace engine

// The end-of-stage menu. It is built on the HUD once a stage is won or lost
// and records the result: a win stores the stars earned in the campaign
// progress when they beat the stars stored before.
//
// Until the full menu with its rewards lands it shows a cover tinted by the
// result (green for a win, red for a loss), the result as text, and a retry
// button that plays the stage again in a new gameplay scene.
class MenuEndGame : public engine::Layer {
public:
    struct Result {
        std::string world;
        int stage = 0;
        bool won = false;
        int stars = 0;
    };

    // Autoreleased; null when the layer cannot be made.
    static MenuEndGame* create(const Result& result);

    ~MenuEndGame() override;

    const Result& getResult() const { return result_; }

    // The cover's tint for a result, and the retry button's colour.
    static constexpr unsigned char kCoverWon[4] = {20, 110, 40, 200};
    static constexpr unsigned char kCoverLost[4] = {130, 20, 20, 200};
    static constexpr unsigned char kRetryColour[4] = {230, 190, 40, 255};

    // The retry button, in the menu's space.
    engine::LayerColor* getRetryButton() const { return retry_; }

    // Starts the stage over in a new gameplay scene.
    void retry();

protected:
    MenuEndGame() = default;
    bool initWithResult(const Result& result);

private:
    void recordProgress() const;
    void buildContent();

    Result result_;
    engine::LayerColor* retry_ = nullptr;  // a child
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
