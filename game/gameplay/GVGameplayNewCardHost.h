#pragma once

#include "game/screens/map/NewCardScreenPopup.h"

class GVGameplayScene;

// The running stage as the unlock announcement's host: play and the HUD
// pause while it shows, it goes onto the HUD layer, and the stage's menus
// stay shut until it has closed.
class GVGameplayNewCardHost : public NewCardStageHost {
public:
    // Lets the announcement find the running stage; once is enough.
    static void install();

    explicit GVGameplayNewCardHost(GVGameplayScene* stage) : stage_(stage) {}

    void beginAnnouncements() override;
    void addAnnouncementNode(engine::Node* node, int zOrder) override;
    void endAnnouncements() override;

private:
    // The running scene when the pop-up asked; not owned.
    GVGameplayScene* stage_;
};
