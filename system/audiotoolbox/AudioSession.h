#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace at {

// The shared audio session and its interruption notice. A desktop has no
// phone calls: interruptions are posted by whoever stands for them (a test),
// and observers hear them synchronously on the posting thread. The
// application's activation is UIKit's, told through its notification centre.
class AudioSession {
public:
    // Values of the interruption notice's type.
    static constexpr unsigned kInterruptionEnded = 0;
    static constexpr unsigned kInterruptionBegan = 1;

    using Observer = std::function<void(unsigned interruptionType)>;

    static AudioSession& shared();

    // The ambient category: mixes with other audio, silenced by the mute switch.
    bool setCategoryAmbient();
    bool isCategoryAmbient() const;
    // Answers false and sets `errorCode` when activation fails.
    bool setActive(bool active, int* errorCode);
    bool isActive() const;

    int addObserver(Observer observer);
    void removeObserver(int token);

    void postInterruption(unsigned type);

    // While set, category changes fail, or activation fails with the error
    // code (0 clears it): how a refusing platform shows itself.
    void failCategoryChanges(bool fail);
    void failActivation(int errorCode);

private:
    AudioSession() = default;

    mutable std::mutex mutex_;
    std::vector<std::pair<int, Observer>> observers_;
    int nextToken_ = 1;
    bool ambient_ = false;
    bool active_ = false;
    bool failCategory_ = false;
    int activationError_ = 0;
};

}  // namespace at
