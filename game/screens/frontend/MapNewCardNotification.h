#pragma once

#include "game/core/GVGameObject.h"

namespace engine {
class Label;
}

class GVExoSkeletonAttachPointLabel;

// The small animated badge with a caption that the map HUD puts on its deck
// and hero-room buttons when new cards (or a new hero) wait. Created hidden;
// the skeletal body's alpha is its visibility, and the caption rides the
// body's "newcard" point.
class MapNewCardNotification : public GVGameObject {
public:
    static constexpr const char* kSkeleton = "map_alert_newcard";
    static constexpr const char* kCaptionPoint = "newcard";

    static MapNewCardNotification* create(bool isHero);

    // The caption's text key for the save's language.
    static const char* captionKey(bool isHero, int language);

    virtual bool init(bool isHero);

    // Fades in after 0.5 s unless already visible.
    void show();
    // Hides at once, stopping every action.
    void hide();
    bool isShown() const;

    // The caption's text; null when the caption could not be made.
    engine::Label* getLabel() const;
    GVExoSkeletonAttachPointLabel* getCaption() const { return label; }

protected:
    MapNewCardNotification() = default;

private:
    using GVGameObject::init;
    // The body's alpha, 0 to 1. Without its skeleton the object's own
    // opacity stands in, so the badge still shows and hides.
    float bodyAlpha() const;
    void setBodyAlpha(float alpha);

    GVExoSkeletonAttachPointLabel* label = nullptr;  // a child
};
