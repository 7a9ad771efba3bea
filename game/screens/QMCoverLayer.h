#pragma once

#include <memory>

#include "engine/2d/LayerColor.h"

class GVUIMapMenu;

// The dimmed sheet behind a pop-up: it darkens the screen, claims every
// touch that reaches it (so nothing drawn below reacts) and tells the menu
// that owns it when a tap on it ends. 4096 x 4096 points, so that a cover
// placed at minus half its size under a pop-up covers any screen.
class QMCoverLayer : public engine::LayerColor {
public:
    // Null when init fails. The menu may be null: the cover then eats
    // touches and tells nobody.
    static QMCoverLayer* create(GVUIMapMenu* menu);

    virtual bool init(GVUIMapMenu* menu);
    // While set, touches pass the cover; it affects the next touch that begins.
    virtual bool isTouchThrough() const { return touchThrough_; }
    virtual void setTouchThrough(bool touchThrough) { touchThrough_ = touchThrough; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The menu told about taps; null once it is gone.
    GVUIMapMenu* getMenu() const;

protected:
    QMCoverLayer() = default;

private:
    std::weak_ptr<GVUIMapMenu* const> menu_;
    bool touchThrough_ = false;
};

// The invisible full-screen sheet that the tutorials lay over the stage while
// they wait for the player: every finished tap moves the running tutorials
// one step on.
class QMCoverLayerTutorial : public engine::LayerColor {
public:
    static QMCoverLayerTutorial* create();

    bool init() override;
    virtual bool isTouchThrough() const { return touchThrough_; }
    virtual void setTouchThrough(bool touchThrough) { touchThrough_ = touchThrough; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    QMCoverLayerTutorial() = default;

private:
    bool touchThrough_ = false;
};
