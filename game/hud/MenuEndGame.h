#pragma once

#include <string>

#include "engine/2d/Layer.h"

// The end-of-stage menu. It is built on the HUD once a stage is won or lost
// and records the result: a win stores the stars earned in the campaign
// progress when they beat the stars stored before.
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

    const Result& getResult() const { return result_; }

protected:
    MenuEndGame() = default;
    bool initWithResult(const Result& result);

private:
    void recordProgress() const;

    Result result_;
};
