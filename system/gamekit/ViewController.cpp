/*
 * Keeps the presented views in one shared stack and plays their closing. A sign-in view takes
 * itself down and then finishes the local player's sign-in, while a Game Center view only tells
 * its delegate, which has to dismiss it.
 */
#include "system/gamekit/ViewController.h"

#include <algorithm>
#include <vector>

#include "system/foundation/OperationQueue.h"
#include "system/gamekit/LocalPlayer.h"

namespace gk {

namespace {

std::vector<std::shared_ptr<ViewController>>& presented() {
    static auto* views = new std::vector<std::shared_ptr<ViewController>>();
    return *views;
}

}  // namespace

void SignInViewController::playerDidClose() {
    dismissViewController(*this);
    LocalPlayer::local().finishSignIn(true);
}

void GameCenterViewController::playerDidClose() {
    if (gameCenterDelegate) gameCenterDelegate->gameCenterViewControllerDidFinish(*this);
}

void presentViewController(std::shared_ptr<ViewController> controller, bool /*animated*/,
                           std::function<void()> completion) {
    if (!controller) return;
    presented().push_back(std::move(controller));
    if (completion) fnd::OperationQueue::mainQueue()->addOperation(std::move(completion));
}

void dismissViewController(const ViewController& controller) {
    auto& views = presented();
    // Erasing from the match to the end drops the views above it too: with three up, dismissing
    // the second leaves the first. Without a match the range is empty and nothing changes.
    const auto it = std::find_if(views.begin(), views.end(),
                                 [&controller](const auto& view) { return view.get() == &controller; });
    views.erase(it, views.end());
}

std::shared_ptr<ViewController> presentedViewController() {
    return presented().empty() ? nullptr : presented().back();
}

bool closePresentedViewController() {
    // This copy keeps the view alive while its playerDidClose takes it off the stack.
    const std::shared_ptr<ViewController> top = presentedViewController();
    if (!top) return false;
    top->playerDidClose();
    return true;
}

void dismissAllViewControllers() { presented().clear(); }

}  // namespace gk
