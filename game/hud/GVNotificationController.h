#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

class GVNotificationButton;

// Int kind of an in-stage notification. Only enemies and tips make buttons.
using GVNotificationKind = int;
constexpr GVNotificationKind kNotificationEnemy = 0;
constexpr GVNotificationKind kNotificationPower = 1;
constexpr GVNotificationKind kNotificationTip = 3;

// Decides which new enemies and tips the player is told about during a
// stage, keeps the column of their buttons on the right of the HUD and
// remembers in the save slot (under "notifications") what was announced.
// One instance for the whole run; the buttons belong to the HUD layer.
class GVNotificationController {
public:
    static GVNotificationController* getInstance();

    // --- Virtual accessors, in their slot order ---
    virtual engine::ValueVector getEnemiesByWorld() const;
    virtual void setEnemiesByWorld(const engine::ValueVector& list);
    virtual bool isTooltipOpen() const { return tooltipOpen_ != 0; }
    virtual void setTooltipOpen(bool open) { tooltipOpen_ = open ? 1 : 0; }

    // --- Announcements ---
    // Once per save: records the enemy under the running stage's world,
    // adds its button and marks the save pending.
    void notifyNewEnemy(const std::string& enemyKey);
    // Announces every unseen tip that "notification_tips" lists for this
    // point of a stage ("onBases" or "onFight").
    void findTip(const std::string& world, int stage, int wave, const std::string& moment);
    // A button for kinds 0 and 3; other kinds make nothing.
    void addNotification(const std::string& key, GVNotificationKind kind);
    // Whether the key was announced: an enemy recorded with its world, or a
    // tip recorded as true.
    bool wasTipSeen(const std::string& key) const;

    // --- The column of buttons ---
    // The buttons after this one close up (63 points, after 0.3 s over
    // 0.5 s); it leaves the column and the screen 0.2 s later.
    void removeButton(GVNotificationButton* button);
    // Buttons wait to be opened, or announcements for a place in the column.
    bool hasPending() const { return !buttons_.empty() || !waiting_.empty(); }
    // Opens the oldest button's pop-up and retires that button.
    void openFirst();
    void showButtons();
    void hideButtons();
    // The stage is going: the list is emptied, the nodes are the layer's.
    void clearButtons() {
        buttons_.clear();
        waiting_.clear();
    }
    size_t getWaitingCount() const { return waiting_.size(); }
    const std::vector<GVNotificationButton*>& getButtons() const { return buttons_; }
    float getShownX() const { return shownX_; }
    // A button being destroyed leaves the list, wherever it stands.
    void forgetButton(GVNotificationButton* button);

    // --- Save hooks ---
    // The record itself is the meta-game's NotificationRecord.
    engine::ValueMap getShownRecord() const { return shownRecord(); }
    void loadShownRecord(const engine::ValueMap& record);
    void resetShownRecord();

    // --- Encyclopedia queries ---
    std::vector<std::string> getSeenEnemiesOfWorld(const std::string& world) const;
    int getEnemyCountOfWorld(const std::string& world) const;
    std::vector<std::string> getEnemiesOfWorld(const std::string& world) const;

    // Tests: the tips table is read again on the next look-up.
    void forgetTipsTable() { tipsTable_.clear(); }

    static constexpr float kButtonSpacing = 63.0f;
    static constexpr float kHiddenOffset = 120.0f;
    // The column's lowest button stays this far above the window's bottom,
    // clear of the hand of cards.
    static constexpr float kLowestButtonY = 150.0f;
    // How many buttons the column holds at kButtonSpacing above
    // kLowestButtonY; later announcements wait until one is opened.
    static size_t columnCapacity();

protected:
    GVNotificationController();
    virtual ~GVNotificationController() = default;

private:
    void addButton(const std::string& key, GVNotificationKind kind);
    // Gives the waiting announcements the places the column has free.
    void showNextWaiting();
    engine::ValueMap& shownRecord();
    const engine::ValueMap& shownRecord() const;

    std::vector<GVNotificationButton*> buttons_;  // not retained; oldest first
    engine::ValueMap tipsTable_;
    float shownX_ = 0.0f;
    std::vector<std::pair<std::string, GVNotificationKind>> waiting_;  // oldest first
    int32_t tooltipOpen_ = 0;
};
