#pragma once

#include <functional>
#include <memory>
#include <string>

namespace gk {

// A full-screen view that Game Center offers the game to present. Nothing is
// drawn: the stand-in keeps which views are up, and a test plays the player
// who closes them.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    virtual ~ViewController() = default;
    // The player is done with the view (a sign-in finished, "Done" tapped).
    virtual void playerDidClose() = 0;
};

// Shown by the local player's sign-in: closing it signs the player in.
class SignInViewController : public ViewController {
public:
    void playerDidClose() override;
};

class GameCenterViewController;

class GameCenterControllerDelegate {
public:
    virtual ~GameCenterControllerDelegate() = default;
    // The player closed the view; the delegate dismisses it.
    virtual void gameCenterViewControllerDidFinish(GameCenterViewController& controller) = 0;
};

// The Game Center view: achievements or a leaderboard.
class GameCenterViewController : public ViewController {
public:
    enum class ViewState { Leaderboards = 0, Achievements = 1 };

    GameCenterViewController(ViewState state, GameCenterControllerDelegate* delegate)
        : viewState(state), gameCenterDelegate(delegate) {}

    void playerDidClose() override;

    ViewState viewState;
    GameCenterControllerDelegate* gameCenterDelegate;
    std::string leaderboardIdentifier;
    int leaderboardTimeScope = 0;  // 0 today, 1 week, 2 all time
};

// The views presented over the game, the last one on top. Main thread only.
// The completion of a presentation runs on the main queue.
void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                           std::function<void()> completion);
// Takes the view (and whatever was presented over it) down; nothing when it
// is not up.
void dismissViewController(const ViewController& controller);
// The top view, or null.
std::shared_ptr<ViewController> presentedViewController();

// Test support: the player closes the top view; false when none is up.
bool closePresentedViewController();
// Test support: takes every view down at once.
void dismissAllViewControllers();

}  // namespace gk
