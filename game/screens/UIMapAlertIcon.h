#pragma once

#include "engine/2d/Node.h"

class GVAnimatedSkeleton;

// The small red or green badge that tells the player something needs a
// look. Its owner creates it once, places it and switches it on and off.
// Shown, it plays its "in" animation after the given delay; a red one also
// plays "run" again and again, each pass after the same random wait of
// 1.3 to 2.0 s and followed by 1.2 s of rest.
class UIMapAlertIcon : public engine::Node {
public:
    static UIMapAlertIcon* create(bool isRed, bool hasFlare);

    virtual bool init(bool red, bool flare);
    // Starts from scratch every time: what ran stops, a new wait is drawn.
    void setAlertVisible(bool visible, float delay);

    bool isRedBadge() const { return isRed; }
    GVAnimatedSkeleton* getBody() const { return body_; }
    engine::Node* getFlare() const { return flare; }
    // How many "run" passes have started since the badge was made.
    int getRunCount() const { return runCount_; }

protected:
    UIMapAlertIcon() = default;

private:
    bool isRed = true;
    bool hasFlare = false;
    engine::Node* flare = nullptr;
    GVAnimatedSkeleton* body_ = nullptr;
    int runCount_ = 0;
};
