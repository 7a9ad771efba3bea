#pragma once

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Label;
}  // namespace engine

class GVMenuObject;
class UIMapEncyclopediaMenu;

// One card of the encyclopedia: the page of one enemy of one world, with its
// polaroid, name, description, bottom text and strip image, and the first
// two stats of the enemy pop-up's list. An enemy not met yet is an
// "unknown" card, drawn grey with the unknown texts. Health and damage
// follow the difficulty ("on_difficulty_change"). Taking focus scrolls the
// list to the card; a card takes no clicks.
class UIMapEncyclopediaMenuItem : public engine::Sprite, public GVFocusW {
public:
    static constexpr const char* kUnknown = "unknown";
    static constexpr const char* kDifficultyChangeEvent = "on_difficulty_change";

    // Null for an empty enemy key. `menu` is not retained.
    static UIMapEncyclopediaMenuItem* create(const std::string& enemyKey, const std::string& worldKey,
                                             UIMapEncyclopediaMenu* menu);

    // The card over 0.1 s and its polaroid over 0.2 s.
    void fadeInContent();
    // The card and its polaroid over 0.1 s.
    void fadeOutContent();
    // Writes the text of one stat into the label (only when it changes); an
    // armour stat shows its tier as pips on the icon instead. Health and
    // damage are kept for difficulty changes.
    void setStatText(engine::Label* label, const std::string& statKey, const engine::Value& value,
                     engine::Node* icon);
    // Health and damage again, with the difficulty's present modifiers.
    void refreshDifficultyTexts();

    bool isUnknown() const { return enemyKey_ == kUnknown; }
    const std::string& getEnemyKey() const { return enemyKey_; }
    const std::string& getWorldKey() const { return worldKey_; }
    GVMenuObject* getPolaroid() const { return polaroid_; }
    engine::Sprite* getBottomImage() const { return bottomImage_; }
    engine::Label* getNameLabel() const { return nameLabel_; }
    engine::Label* getDescriptionLabel() const { return descriptionLabel_; }
    engine::Label* getBottomLabel() const { return bottomLabel_; }
    const std::vector<engine::Label*>& getStatLabels() const { return statLabels_; }
    const std::vector<engine::Sprite*>& getStatIcons() const { return statIcons_; }

protected:
    UIMapEncyclopediaMenuItem() = default;

private:
    bool initWithKeys(const std::string& enemyKey, const std::string& worldKey, UIMapEncyclopediaMenu* menu);
    void buildTexts(const engine::ValueMap& info);
    void buildStats(const engine::ValueMap& info, const engine::ValueMap& stats);
    void buildFocus();
    void scrollListToSelf();
    std::string damageText() const;
    std::string healthText() const;

    UIMapEncyclopediaMenu* menu_ = nullptr;  // the owner; not retained
    std::string worldKey_;
    std::string enemyKey_;
    GVMenuObject* polaroid_ = nullptr;
    engine::Sprite* bottomImage_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Label* bottomLabel_ = nullptr;
    std::vector<engine::Label*> statLabels_;
    std::vector<engine::Sprite*> statIcons_;
    int healthValue_ = 0;
    engine::Label* healthLabel_ = nullptr;
    engine::Value damageValue_;
    engine::Label* damageLabel_ = nullptr;
};
