#pragma once

#include <memory>
#include <string>

#include "engine/2d/Sprite.h"
#include "game/uikit/focus/GVFocusView.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class QMCoverLayer;

// The base of every menu and pop-up that opens over a scene. It is a sprite
// and a focus view, so the focus controller treats an open menu as a screen;
// it holds the timings every menu's entry and exit animations are built
// from, and the slides and fades that run them; a menu that asks to
// (`registersAsCurrentMenu` set before `init`) becomes the running scene's
// current menu, the one the back key closes first. What a menu shows, its
// cover, its closing and its removal belong to the menu itself.
class GVUIMapMenu : public engine::Sprite, public GVFocusView {
public:
    // An empty menu, autoreleased.
    static GVUIMapMenu* create();
    ~GVUIMapMenu() override;

    // The most derived class's type name, as the type information gives it.
    std::string getDescription() const override;
    std::string getFocusName() const override;
    bool init() override;

    // A tap on the menu's cover ended; the base does nothing. Menus that
    // close on a tap beside their panel override it.
    virtual void onCoverTouch(engine::Touch* touch);
    // Closes the menu (its animation and removal); the base does nothing.
    virtual void hide();

    // A handle that reads null once the menu is destroyed, for the covers and
    // other nodes that point back at the menu without owning it.
    std::weak_ptr<GVUIMapMenu* const> getWeakHandle() const { return self_; }

    // Slides and fades run on one node of the menu (or its cover). Each stops
    // the node's actions, takes its current position p and runs one
    // sequence; moves are linear and end exactly on p or on p plus the
    // stated offset.
    void slideInFromTop(engine::Node* node);
    void slideOutToTop(engine::Node* node);
    void slideInFromBottom(engine::Node* node);
    void slideOutToBottom(engine::Node* node);
    void fadeInFromBelow(engine::Node* node);
    void fadeOutDownward(engine::Node* node);
    void slideInFromLeft(engine::Node* node, bool fade);
    void slideOutToLeft(engine::Node* node);
    void fadeInCover(engine::Node* cover, int opacity);
    void fadeInCoverDefault(engine::Node* cover);
    void fadeOutCover(engine::Node* cover);

    // A cover over the whole screen, centred, at z 0 (not faded in yet);
    // null when it cannot be made.
    QMCoverLayer* addCentredCover();
    // The menu's panel from the sprite frame `frame`, centred at z 1 and
    // fading with its children; an empty panel of `fallback` size stands in,
    // with a log line, when the frame is missing.
    engine::Sprite* addCentredPanel(const std::string& frame, const engine::Size& fallback);

    // Every menu keeps these defaults; subclasses read them for animations
    // of their own.
    float inDelay = 0.2f;
    float inDuration = 0.2f;
    float coverInOffset = -0.1f;
    float fadeInDuration = 0.133f;
    float fadeInDelay = 0.3f;
    float outDelay = 0.1f;
    float outDuration = 0.1f;
    float fadeOutDelay = 0.15f;
    float fadeOutDuration = 0.133f;
    float coverOutOffset = 0.05f;
    bool registersAsCurrentMenu = false;

    static constexpr int kDefaultCoverOpacity = 204;

protected:
    GVUIMapMenu();

private:
    std::shared_ptr<GVUIMapMenu* const> self_;
};
