#pragma once

#include "game/gameplay/GVComic.h"

// The comic after a won stage: its black background fades in and the first
// page comes 1.5 s after it is made. After the last page it leads back to
// the map, carrying the stage's parameters; one that shows the credits rolls
// them first and then plays the stage's credits comic.
class GVComicOutro : public GVComic {
public:
    // Null when the comic cannot be made.
    static GVComicOutro* create(const engine::ValueMap& comic, const engine::ValueMap& params);

    ~GVComicOutro() override;
    bool init() override;
    void endComic() override;
    // While the credits roll a tap ends them.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const engine::ValueMap& getComic() const { return comic_; }
    const engine::ValueMap& getParams() const { return params_; }
    bool isRollingCredits() const { return creditsRolling_; }

    // How long the credits roll before they end by themselves.
    static constexpr float kCreditsTime = 8.0f;

protected:
    GVComicOutro() = default;

private:
    void rollCredits();
    void onCreditsEnd();
    void leaveForMap();

    engine::ValueMap params_;
    bool creditsRolling_ = false;
    bool creditsEnded_ = false;
    engine::EventListener* creditsListener_ = nullptr;
};
