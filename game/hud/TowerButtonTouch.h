#pragma once

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
}
class GVGameObject;

// The touch behaviour shared by the round buttons around a tower: a press
// on the body shrinks it, sliding off lets it go, and a release (or a
// cancel) over the body bounces it with the button sound and counts as a
// click. The listener swallows the touches it takes, sits at a fixed
// priority (under the stage's own listeners' numbers, so it is served
// first) and starts disabled; the button enables it while it is shown.
namespace tower_button {

constexpr int kTouchPriority = 5;

// A plain game object showing `frame`, whose hit area reaches `margin`
// points past its picture on every side. Null when it cannot be made.
GVGameObject* createBody(const std::string& frame, float margin);

// A listener on `body` (registered and retained: hand it to `release`
// when the button goes). `canPress` is asked when a touch begins on the
// body; `hitMargin` widens the body's hit test.
engine::EventListenerTouchOneByOne* listen(GVGameObject* body, int hitMargin,
                                           std::function<bool()> canPress,
                                           std::function<void()> onClick);

void release(engine::EventListenerTouchOneByOne*& listener);

}  // namespace tower_button
