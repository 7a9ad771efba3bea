#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Event;
class EventListenerCustom;
class Label;
class Node;
class Sprite;
class Touch;
namespace ui {
class Scale9Sprite;
}  // namespace ui
}  // namespace engine

class GVMenuObject;
class GVButton;
class GVUITooltip;
class PowerUpDescriptionPopUp;
class QMCoverLayer;
class VLUIMapDeckBuilder;
class VLUIMapDeckBuilderPowerUp;

// The card information pop-up of the deck screen: the card's name,
// description, picture, role badge, spawn limit, level and copies, the
// booster that speeds the card, and an equip button whose look follows the
// card's unlock state. Equip hands the card to the screen's equip mode;
// close, the back key and a tap beside the panel close it.
class VLUIMapDeckBuilderPopup : public GVUIMapMenu {
public:
    static constexpr const char* kEquipImageAvailable = "card_info_equip_button_0001.png";
    static constexpr const char* kEquipImageEquipped = "card_info_equip_button_0002.png";
    static constexpr const char* kEquipImageLocked = "card_info_equip_button_0003.png";

    static VLUIMapDeckBuilderPopup* create(VLUIMapDeckBuilder* builder,
                                           const engine::ValueMap& card, bool inDeck);
    ~VLUIMapDeckBuilderPopup() override;

    bool initWithConfiguration(VLUIMapDeckBuilder* builder, const engine::ValueMap& card,
                               bool inDeck);

    // The card statistics map: the stat lines of the card's unit, tower or
    // object at the card's level, with "basic_info", "ability", "cost",
    // "ability_data" and, below the maximum level, "next_level" and
    // "ability_data_next_level".
    engine::ValueMap buildCardStats() const;
    // Rebuilds the statistics map and sets the level, the copies bar and the
    // equip button from the card manager.
    void refreshHeader();
    void updateBoosterClock(float elapsed);

    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;
    void onExit() override;
    bool isInDeck() const { return inDeck; }
    void setInDeck(bool value) { inDeck = value; }

    // Where the map's deck lessons point in this pop-up.
    DeckTutorial::CardPopupPoints getLessonPoints() const;

    void onEquipButtonTouch(int type);
    void onCloseButtonTouch(int type);
    // The role badge: a release shows the role's explanation.
    void onRoleButtonTouch(int type);

    // The booster line: the first "%d" of the translated text becomes the
    // number; nothing else in the text is read as a format.
    static std::string fillPercent(const std::string& text, int value);
    // The first "%s" of a translated text becomes `value`; nothing else in
    // the text is read as a format.
    static std::string fillString(const std::string& text, const std::string& value);

    // ---- Statistics area ----
    // The four places of the stat grid, in the order stats take them.
    static const engine::Vec2 kStatSlots[4];
    // The display text of a stat's value.
    static std::string formatStatValue(const std::string& key, const engine::Value& value);
    // The change the next level brings to a stat; empty when none shows.
    static std::string formatNextLevelChange(const std::string& key, const engine::Value& current,
                                             const engine::Value& next);
    // Rebuilds the stat buttons and the empty-slot markers from the stats map.
    void createStats();
    // Shows another stats map (the next refresh builds the card's own again).
    void setCardStats(const engine::ValueMap& stats) { cardStats = stats; }
    void onStatTouched(GVButton* sender, int type);
    bool onStatTooltipOutsideTouch(engine::Touch* touch, engine::Event* event);
    const std::vector<GVButton*>& getStatButtons() const { return statButtons; }
    const std::vector<engine::Sprite*>& getEmptySlotMarkers() const { return emptySlotMarkers; }
    // The stat key each button shows, in button order.
    const std::vector<std::string>& getStatKeys() const { return statKeys; }
    GVUITooltip* getStatTooltip(GVButton* button) const;
    GVUITooltip* getOpenStatTooltip() const { return openStatTooltip; }

    // ---- Skills area ----
    void onPowerUpSelected(const std::string& key, VLUIMapDeckBuilderPowerUp* page);
    bool onSkillsTouchEnded(engine::Touch* touch, engine::Event* event);
    void onResetSkillsTouch(int type);
    // Hides the skill description and drops every page's selection.
    void closeSkillDescription();
    const std::vector<VLUIMapDeckBuilderPowerUp*>& getSkillPages() const { return skillPages; }
    PowerUpDescriptionPopUp* getPowerUpDescription() const { return powerUpDescription; }
    engine::Label* getSkillPointsLabel() const { return skillPointsLabel; }
    engine::Sprite* getSkillsPanel() const { return skillsPanel; }
    GVButton* getResetSkillsButton() const { return resetSkillsButton; }

    // ---- Level-up and unlock tooltip ----
    // Levels the card up once when its copies pay the next level.
    void upgradeCard();
    void playLevelUpEffect();
    GVUITooltip* getUnlockTooltip() const { return unlockTooltip; }

    const engine::ValueMap& getCardStats() const { return cardStats; }
    int getUnlockState() const { return unlockState; }
    GVButton* getEquipButton() const { return equipButton; }
    GVButton* getCloseButton() const { return closeButton; }
    GVButton* getRoleButton() const { return roleButton; }
    GVUITooltip* getRoleTooltip() const { return roleTooltip; }
    engine::ui::Scale9Sprite* getPanel() const { return panel; }
    engine::Label* getUnlockLabel() const { return unlockLabel; }
    engine::Node* getStarsLockNode() const { return starsLockNode; }
    engine::Label* getCopiesLabel() const { return copiesLabel; }
    engine::Label* getLevelLabel() const { return levelLabel; }
    engine::Label* getBoosterTextLabel() const { return boosterTextLabel; }
    engine::Sprite* getBoosterClockHolder() const { return boosterClockHolder; }
    GVMenuObject* getBoosterClock() const { return boosterClock; }
    GVMenuObject* getBoosterClockFire() const { return boosterClockFire; }
    engine::Sprite* getFlyingWarning() const { return flyingWarning; }
    const engine::Size& getEquipButtonSize() const { return equipButtonSize; }
    std::string getBoosterClockKey() const;
    bool isHidden() const { return hidden_; }
    // The equip button's images now ("card_info_equip_button_000N.png").
    const std::string& getEquipImage() const { return equipImage_; }

protected:
    VLUIMapDeckBuilderPopup() = default;

private:
    // The sprite of a frame; an empty sprite (logged) when the frame is missing.
    static engine::Sprite* frameSprite(const std::string& frame);
    void createHeaderTexts();
    // Under the description of a card whose range does not reach flying
    // enemies.
    void addFlyingWarning(engine::Label* description);
    void createBooster();
    void createSpawnLimit();
    void createCopiesBar();
    void createButtons();
    // The keys' first item: the one a running lesson points at, else close.
    void pushFocus();
    void setEquipImages(const std::string& image);
    void createStarsLock();
    // The role badge's explanation, hidden until the badge is pressed.
    void createRoleTooltip(const std::string& role);
    // The level badge, the copies bar and the equip button's unlock look.
    void refreshEquipButton();
    void createOneStat(const std::pair<std::string, engine::Value>& stat,
                       const engine::Vec2& position, const std::string& defaultIcon);
    void closeOpenStatTooltip();
    void createLevelUpSkills();
    void createSkillsHeader();
    void startSkillPointsCallout();
    void runAffordableAlerts();
    void createUnlockTooltip();
    void fadeOutBoosterClock();
    std::string boosterName() const;
    std::string cardKey() const;

    // The deck screen; reads null once it is gone.
    VLUIMapDeckBuilder* builder() const;
    std::weak_ptr<GVUIMapMenu* const> deckBuilder;
    engine::ValueMap cardConfig;
    engine::ValueMap cardStats;
    engine::ui::Scale9Sprite* panel = nullptr;
    engine::Node* contentNode = nullptr;
    engine::Label* textColumn = nullptr;
    engine::Sprite* cardIcon = nullptr;
    engine::Sprite* flyingWarning = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Label* copiesLabel = nullptr;
    engine::Sprite* copiesBarFill = nullptr;
    GVMenuObject* chargedBarEffect = nullptr;  // "chargedbar" with its stripes
    bool isTowerCard = false;
    engine::Sprite* copiesBarBack = nullptr;
    engine::Sprite* levelBadge = nullptr;
    GVButton* roleButton = nullptr;
    GVUITooltip* roleTooltip = nullptr;
    GVButton* equipButton = nullptr;
    GVButton* closeButton = nullptr;
    bool inDeck = false;
    int skillsUpgradesLimit = 0;
    engine::ValueMap skillsByKey;
    engine::Node* starsLockNode = nullptr;
    engine::Sprite* lockIcon = nullptr;
    engine::Label* unlockLabel = nullptr;
    int unlockState = -1;
    int language = 0;
    int starsNeeded = -1;
    int unlockStage = -1;
    std::string unlockWorld;
    engine::Size equipButtonSize;
    engine::EventListenerCustom* listeners[3] = {};
    engine::Sprite* boosterClockHolder = nullptr;
    // The clock's ticking hand on the holder; gone with it.
    GVMenuObject* boosterClock = nullptr;
    GVMenuObject* boosterClockFire = nullptr;  // behind the clock
    engine::Label* boosterTimeLabel = nullptr;
    engine::Label* boosterTextLabel = nullptr;
    QMCoverLayer* cover = nullptr;
    std::string equipImage_;
    bool hidden_ = false;

    // Statistics area: every node below is a child of `contentNode`, or of
    // a stat button, and goes when the area is rebuilt.
    std::vector<GVButton*> statButtons;
    std::vector<std::string> statKeys;
    std::vector<engine::Sprite*> emptySlotMarkers;
    std::unordered_map<GVButton*, GVUITooltip*> statTooltips;
    std::unordered_map<GVButton*, engine::Sprite*> statHoverSprites;
    std::vector<engine::Node*> nextLevelArrows;
    GVUITooltip* openStatTooltip = nullptr;
    engine::Sprite* openStatHoverSprite = nullptr;

    // Skills area.
    engine::Sprite* skillsPanel = nullptr;
    PowerUpDescriptionPopUp* powerUpDescription = nullptr;
    std::vector<VLUIMapDeckBuilderPowerUp*> skillPages;
    std::vector<engine::Vec2> skillPageWorldPositions;
    GVButton* resetSkillsButton = nullptr;
    engine::Sprite* skillPointsIcon = nullptr;
    engine::Label* skillPointsLabel = nullptr;
    engine::Sprite* skillPointsIconFlash = nullptr;
    engine::Label* skillPointsLabelFlash = nullptr;

    GVUITooltip* unlockTooltip = nullptr;
};
