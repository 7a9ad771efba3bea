#pragma once

#include <array>

#include "game/screens/GVUIMapMenu.h"

namespace engine {
class Label;
}

class GVButton;
class MainMenu;
class QMCoverLayer;

// The title screen's pop-up of the three save slots. Picking a slot loads
// it, or starts a new game in it when it holds no usable save; then the
// scene changes through the gate doors: a new game goes straight into the
// first stage of "wasteland", a loaded one to the campaign map. A slot of a
// newer game version is neither loaded nor overwritten.
class SaveSlotsMenu : public GVUIMapMenu {
public:
    static constexpr int kSlotCount = 3;

    // Null when init fails or `owner` is null.
    static SaveSlotsMenu* create(MainMenu* owner);

    bool init(MainMenu* owner);
    void onCoverTouch(engine::Touch* touch) override;
    // Closes the menu, once; the owner brings its main screen back.
    void hide() override;

    void onSlotSelect(int slot);
    void refreshSlots();
    void startGame();

    bool isHiding() const { return hiding_; }
    // The slot card of slot 1 to 3, or null.
    GVButton* getSlotCard(int slot) const;
    engine::Node* getPanel() const { return panel_; }

protected:
    SaveSlotsMenu() = default;

private:
    MainMenu* owner_ = nullptr;  // the scene the menu is on
    QMCoverLayer* cover_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    std::array<GVButton*, kSlotCount> cards_{};
    std::array<engine::Label*, kSlotCount> cardTexts_{};
    bool hiding_ = false;
    bool animating_ = false;
    bool newGame_ = false;
    bool focusPushed_ = false;
};
