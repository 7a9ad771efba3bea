#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class AnimationFrame;
class SpriteFrame;

// A list of frames played in order. Each frame lasts its delay units times
// the animation's delay per unit; an Animate plays the list `loops` times.
class Animation : public Ref, public Clonable {
public:
    // Empty, no delay, one loop. Autoreleased.
    static Animation* create();
    // Retains each frame (null entries are skipped). Autoreleased.
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);

    ~Animation() override;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // A new animation holding the same frame objects.
    Animation* clone() const override;

    // Appends the sprite frame for one delay unit, without user information.
    void addSpriteFrame(SpriteFrame* frame);

    // The length of one loop in seconds.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }
    float getTotalDelayUnits() const { return totalDelayUnits_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float delayPerUnit) { delayPerUnit_ = delayPerUnit; }
    const std::vector<AnimationFrame*>& getFrames() const { return frames_; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }

protected:
    Animation() = default;

private:
    float totalDelayUnits_ = 0.0f;
    float delayPerUnit_ = 0.0f;
    std::vector<AnimationFrame*> frames_;
    bool restoreOriginalFrame_ = false;
    unsigned int loops_ = 1;
};

}  // namespace engine
