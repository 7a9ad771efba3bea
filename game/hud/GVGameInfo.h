/*
 * Declares a panel that watches one object at a time and redraws itself from that object's data.
 * Callers choose the object with setObject; the panel then refreshes itself on the object's
 * events, and forgetObject lets go of an object without deselecting it. Its child nodes exist only
 * after init, which create runs, so the node getters are meaningful on a created panel.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVWeak.h"

class GVButton;

namespace engine {
class EventListenerCustom;
class Label;
class ProgressTimer;
class Sprite;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

// The panel that drops from the top centre while a unit, tower or card is
// selected: its name, picture and description, a life bar, up to five stat
// slots and a button to the enemy's pop-up. It follows the shown object's
// "on_info_changed".
class GVGameInfo : public GVGameObject {
public:
    static GVGameInfo* create();
    ~GVGameInfo() override;

    bool init() override;
    // Null closes the panel.
    void setObject(GVGameObject* object);
    // Rereads the shown object's data; when there is none to show, the panel slides out.
    void refresh();
    void forgetObject(GVGameObject* object) override;
    void cleanup() override;
    void infoButtonTouched(engine::Ref* sender, int type);

    GVGameObject* getShownObject() const { return shown_.get(); }
    engine::Label* getHealthLabel() const { return healthLabel_; }
    engine::Label* getNameLabel() const { return nameLabel_; }
    // The slot must lie between 0 and kSlots - 1, since nothing checks it; the same holds for
    // getStatIcon.
    engine::Label* getStatLabel(int slot) const { return statLabels_[slot]; }
    engine::Sprite* getStatIcon(int slot) const { return statIcons_[slot]; }
    engine::ProgressTimer* getLifeBar() const { return lifeBar_; }
    engine::Sprite* getPicture() const { return picture_; }
    engine::ui::Scale9Sprite* getBackground() const { return background_; }
    GVButton* getInfoButton() const { return infoButton_; }
    engine::Vec2 getShownPosition() const { return engine::Vec2(shownX_, shownY_); }
    float getDamageFactor() const { return damageFactor_; }
    float getDifficultyFactor() const { return difficultyFactor_; }
    // Takes effect at the next refresh, which derives damageFactor_ from it.
    void setDifficultyFactor(float factor) { difficultyFactor_ = factor; }

    static constexpr int kSlots = 5;

protected:
    GVGameInfo() = default;

private:
    void slideIn();
    void slideOut();
    void refreshLife(const engine::ValueMap& info, const engine::ValueMap& type);
    void refreshStats(const engine::ValueMap& info, const engine::ValueMap& type);
    void layout(const engine::ValueMap& type, const engine::ValueMap& icons,
                const engine::ValueMap& info);
    void placeInfoButton(const engine::ValueMap& type, const engine::ValueMap& basic);

    engine::ValueMap settings_;
    // Empty while nothing is shown, so each use tests get() for null.
    GVWeak<GVGameObject> shown_;
    engine::Label* healthLabel_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    // Runs parallel to statIcons_: the same index in both belongs to one stat.
    std::vector<engine::Label*> statLabels_;
    std::vector<engine::Sprite*> statIcons_;
    engine::Sprite* picture_ = nullptr;
    std::string currentType_;
    engine::ProgressTimer* lifeBar_ = nullptr;
    // Set when another object is chosen and cleared at the end of a completed refresh; while set,
    // the layout is redone and the life bar jumps to its value.
    bool rebuild_ = false;
    float scale_ = 1.0f;
    float shownX_ = 0.0f;
    float shownY_ = 0.0f;
    engine::ui::Scale9Sprite* background_ = nullptr;
    GVButton* infoButton_ = nullptr;
    float difficultyFactor_ = 1.0f;
    // Either difficultyFactor_ or 1, chosen anew in refresh for the shown object.
    float damageFactor_ = 1.0f;
    engine::EventListenerCustom* listener_ = nullptr;
};
