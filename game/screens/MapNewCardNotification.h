#pragma once

#include "engine/2d/Node.h"

namespace engine {
class Label;
}

class GVAnimatedSkeleton;

// The small animated badge with a caption that the map HUD puts on its deck
// and hero-room buttons when new cards (or a new hero) wait. Created hidden;
// the body's opacity is its visibility.
class MapNewCardNotification : public engine::Node {
public:
    static constexpr const char* kSkeleton = "map_alert_newcard";
    static constexpr const char* kCaptionPoint = "newcard";

    static MapNewCardNotification* create(bool isHero);

    // The caption's text key for the save's language.
    static const char* captionKey(bool isHero, int language);

    // Fades in after 0.5 s unless already visible.
    void show();
    // Hides at once, stopping every action.
    void hide();
    bool isShown() const;

    engine::Label* getLabel() const { return label_; }
    GVAnimatedSkeleton* getBody() const { return body_; }

protected:
    MapNewCardNotification() = default;
    bool init(bool isHero);

private:
    GVAnimatedSkeleton* body_ = nullptr;
    engine::Label* label_ = nullptr;
};
