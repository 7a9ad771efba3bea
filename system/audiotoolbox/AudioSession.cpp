/*
 * Holds the session's state and observer list behind one mutex and passes interruptions on to the
 * observers. A configured failure makes the matching setter return false and leave its state as it
 * was.
 */
#include "system/audiotoolbox/AudioSession.h"

#include <algorithm>

namespace at {

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

bool AudioSession::setCategoryAmbient() {
    std::lock_guard lock(mutex_);
    if (failCategory_) return false;
    ambient_ = true;
    return true;
}

bool AudioSession::isCategoryAmbient() const {
    std::lock_guard lock(mutex_);
    return ambient_;
}

bool AudioSession::setActive(bool active, int* errorCode) {
    std::lock_guard lock(mutex_);
    // A set error blocks deactivation too: an active session stays active until the error is
    // cleared with 0.
    if (activationError_ != 0) {
        if (errorCode != nullptr) *errorCode = activationError_;
        return false;
    }
    active_ = active;
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

int AudioSession::addObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    // Tokens count up from 1 and are not reused after a removal, so removing an old token cannot
    // drop a newer observer.
    const int token = nextToken_++;
    observers_.emplace_back(token, std::move(observer));
    return token;
}

void AudioSession::removeObserver(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
}

void AudioSession::postInterruption(unsigned type) {
    // Observers run without the lock so that they may ask the session back.
    std::vector<std::pair<int, Observer>> observers;
    {
        std::lock_guard lock(mutex_);
        // Observers added during delivery wait for the next notice, and one removed meanwhile can
        // still receive this one.
        observers = observers_;
    }
    for (auto& [token, observer] : observers) observer(type);
}

void AudioSession::failCategoryChanges(bool fail) {
    std::lock_guard lock(mutex_);
    failCategory_ = fail;
}

void AudioSession::failActivation(int errorCode) {
    std::lock_guard lock(mutex_);
    activationError_ = errorCode;
}

}  // namespace at
