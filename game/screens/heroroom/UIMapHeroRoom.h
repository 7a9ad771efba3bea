#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Event;
class Label;
class Node;
class Ref;
class Sprite;
class Touch;
}  // namespace engine
namespace engine::ui {
class ListView;
class Layout;
class Scale9Sprite;
}  // namespace engine::ui

class GVMenuObject;
class GVButton;
class GVUITooltip;
class PowerUpDescriptionPopUp;
class QMCoverLayer;
class UIMapHeroRoomScrollPortrait;
class VLUIMapDeckBuilderPowerUp;

// The hero room of the campaign map: a strip of hero portraits, and for the
// hero chosen its picture, name, description, stats, level, copies, skill
// points and skills. The player equips the hero that goes into the stages,
// buys and resets its skills, and sees how long its respawn booster runs.
// Equipping and skill changes go to the card collection at once; the save is
// written when the room closes.
class UIMapHeroRoom : public GVUIMapMenu {
public:
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    static constexpr const char* kChangeHeroEvent = "gv_event_change_hero";
    static constexpr const char* kRespawnBooster = "hero_respawn_cooldown";
    static constexpr const char* kClockKey = "UIMapHeroRoomBoosterClockUpdate";
    // The room's corner parts are placed from this point of the centre
    // container.
    static const engine::Vec2 kBase;
    // Where the skills row starts in the skill box, and its later places.
    static constexpr float kFirstSkillX = 50;
    static constexpr float kSecondSkillStep = 117;
    static constexpr float kThirdSkillStep = 239;

    // Null when the base menu cannot be made.
    static UIMapHeroRoom* create();
    ~UIMapHeroRoom() override;

    bool init() override;
    // A tap on the dimmer does not close the room.
    void onCoverTouch(engine::Touch* touch) override;
    // The closing animations; 0.4 s later "vl_menu_closed" and removal. A
    // second call does nothing.
    void hide() override;
    bool isBusy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

    // ---- The hero list ----
    // The order of the portraits: unlocked heroes, then locked ones; among
    // each, heroes behind stars by their stars, then heroes waiting for a
    // world by world and stage, then heroes available from the start; the
    // card key settles the rest, so the order is total.
    static bool heroOrderLess(const std::string& a, const std::string& b);
    static std::vector<std::string> sortHeroes(std::vector<std::string> heroes);
    // Shows the portrait's hero; `flash` lights the hero picture.
    void selectPortrait(UIMapHeroRoomScrollPortrait* portrait, bool flash);
    engine::ui::ListView* getPortraitList() const { return list_; }
    UIMapHeroRoomScrollPortrait* getSelectedPortrait() const { return selected_; }
    std::vector<UIMapHeroRoomScrollPortrait*> getPortraits() const;
    const std::string& getHeroKey() const;

    // ---- Touch handlers (touch event types) ----
    void onEquipButton(engine::Ref* sender, int type);
    void onResetButton(engine::Ref* sender, int type);
    void onBackButton(engine::Ref* sender, int type);
    void onLockedHeroButtonTouched(engine::Ref* sender, int type);

    // ---- Stats ----
    // The shown hero's stats: its "info", its unit's (or its own) stat lines
    // at its level and, below its last level, at the next.
    engine::ValueMap buildHeroInfo() const;
    static std::string getStatLocKey(const std::string& key);
    static std::string getStatValueText(const std::string& key, const engine::Value& value);
    // The gain the next level brings; empty when none shows. A longer
    // cooldown reads with a plus.
    static std::string getStatUpgradeText(const std::string& key, const engine::Value& current,
                                          const engine::Value& next);
    // Shows another info map's stats (the next refresh builds the hero's own).
    void showStats(const engine::ValueMap& info, bool animated);
    void onStatTouched(engine::Ref* sender, int type);
    const std::vector<GVButton*>& getStatButtons() const { return statButtons_.items(); }
    const std::vector<std::string>& getStatKeys() const { return statKeys_; }
    const std::vector<engine::Sprite*>& getStatPlaceholders() const { return statPlaceholders_.items(); }
    const std::vector<GVMenuObject*>& getUpgradeArrows() const { return upgradeArrows_.items(); }
    const std::vector<GVMenuObject*>& getBoosterHearts() const { return boosterHearts_.items(); }
    GVUITooltip* getOpenStatTooltip() const { return openStatTooltip_; }

    // ---- Skills ----
    bool onSkillTapped(const std::string& key, VLUIMapDeckBuilderPowerUp* item);
    const std::vector<VLUIMapDeckBuilderPowerUp*>& getSkillItems() const { return skillItems_.items(); }
    PowerUpDescriptionPopUp* getSkillPopUp() const { return skillPopUp_; }
    engine::ui::Scale9Sprite* getSkillsContainer() const { return skillsContainer_; }

    // ---- The card panel ----
    void refreshCardPanel(bool animate);
    // Flashes the skill points, then the skills they can pay for.
    void runSkillAlertAnimations();
    // Raises the shown hero one level when its copies pay for it; a refresh
    // the level-up causes starts no second one.
    void levelUpHero();
    GVButton* getSelectButton() const { return selectButton_; }
    engine::Label* getLevelLabel() const { return levelLabel_; }
    engine::Label* getCopiesLabel() const { return copiesLabel_; }
    engine::Label* getSkillPointsLabel() const { return skillPointsLabel_; }
    engine::Sprite* getLevelBadge() const { return levelBadge_; }
    engine::Sprite* getBarFill() const { return barFill_; }
    GVMenuObject* getChargedBar() const { return chargedBar_; }
    engine::Node* getLockGroup() const { return lockGroup_; }
    engine::Label* getStarsLabel() const { return starsLabel_; }
    engine::Label* getLockText() const { return lockText_; }
    GVUITooltip* getUnlockTooltip() const { return unlockTooltip_; }
    engine::Sprite* getHeroPicture() const { return heroPortrait_; }
    engine::Sprite* getLight() const { return light_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getDescriptionLabel() const { return descriptionLabel_; }
    GVButton* getBackButton() const { return backButton_; }
    GVButton* getResetButton() const { return resetButton_; }
    int getLevelUps() const { return levelUps_; }

    // ---- The booster clock ----
    // The booster's description: the percentage the booster takes off the
    // respawn time, put into the translated text.
    static std::string boosterDescription();
    void updateBoosterClock(float dt);
    engine::Sprite* getBoosterClock() const { return clock_; }
    engine::Label* getBoosterTimeLabel() const { return clockTime_; }
    engine::Label* getBoosterDescriptionLabel() const { return clockDescription_; }

protected:
    UIMapHeroRoom() = default;

private:
    void buildLayout();
    void buildCardPanel();
    void buildSkillBox();
    void createHeroList();
    engine::ui::Layout* createListSpacer();
    void createBackButton();
    void createBoosterClock();
    void playOpening();
    void playCardScrollAnim();
    void playCardScrollOutAnim();
    void registerCardListeners();
    void onCardEvent(void* data, bool skillPoints);
    void updateHeroTexts();
    void refreshSkills();
    void updateLevelBar(bool animate);
    void applySelectState(const engine::ValueMap& unlock);
    void createUnlockTooltip();

    void createStats(bool animated);
    void clearStats();
    void createOneStat(const std::pair<std::string, engine::Value>& stat, const engine::Vec2& slot,
                       bool animated, const std::string& iconId);
    void closeOpenStatTooltip(bool animated);
    bool onStatTooltipTouch(engine::Touch* touch, engine::Event* event);

    void createLevelUpSkills();
    void hideSkillPopUp();
    bool onSkillPopUpTouch(engine::Touch* touch, engine::Event* event);
    void refreshSkillAffordability();
    void playLevelUpEffect();

    float scale_ = 1.0f;
    int language_ = 0;
    bool busy_ = false;
    bool closing_ = false;
    bool levellingUp_ = false;
    int levelUps_ = 0;
    UIMapHeroRoomScrollPortrait* selected_ = nullptr;
    engine::ValueMap heroCardData_;
    engine::ValueMap heroInfo_;
    engine::ValueMap skillsByKey_;

    engine::Node* contentContainer_ = nullptr;
    engine::Sprite* topGradient_ = nullptr;
    QMCoverLayer* cover_ = nullptr;
    GVButton* backButton_ = nullptr;
    engine::ui::Scale9Sprite* bigBox_ = nullptr;
    engine::Node* cardTextBox_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    GVButton* selectButton_ = nullptr;
    engine::Size selectButtonSize_;
    engine::ui::Scale9Sprite* titleBox_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Sprite* statsPanel_ = nullptr;
    engine::Sprite* smallBar_ = nullptr;
    engine::Sprite* barFill_ = nullptr;
    GVMenuObject* chargedBar_ = nullptr;
    engine::Sprite* levelBadge_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Label* copiesLabel_ = nullptr;
    engine::Node* lockGroup_ = nullptr;
    engine::Sprite* lockIcon_ = nullptr;
    engine::Label* starsLabel_ = nullptr;
    engine::Label* lockText_ = nullptr;
    engine::Sprite* heroPortrait_ = nullptr;
    engine::Sprite* light_ = nullptr;
    engine::ui::Scale9Sprite* skillsContainer_ = nullptr;
    engine::Sprite* skillPointsIcon_ = nullptr;
    engine::Label* skillPointsLabel_ = nullptr;
    GVButton* resetButton_ = nullptr;
    engine::ui::Scale9Sprite* portraitStrip_ = nullptr;
    engine::Sprite* stripEdge_ = nullptr;
    engine::ui::ListView* list_ = nullptr;

    engine::Sprite* clock_ = nullptr;
    GVMenuObject* clockAnimation_ = nullptr;
    GVMenuObject* clockFire_ = nullptr;
    engine::Label* clockTime_ = nullptr;
    engine::Label* clockDescription_ = nullptr;

    GVRetainedList<VLUIMapDeckBuilderPowerUp> skillItems_;
    GVRetainedList<GVButton> statButtons_;
    std::vector<std::string> statKeys_;
    GVRetainedList<engine::Sprite> statPlaceholders_;
    GVRetainedList<GVMenuObject> upgradeArrows_;
    GVRetainedList<GVMenuObject> boosterHearts_;
    // Each stat button's tooltip and highlight, looked up by button; the
    // held lists beside them keep them until the stats are cleared.
    std::map<GVButton*, GVUITooltip*> statTooltips_;
    std::map<GVButton*, engine::Sprite*> statHighlights_;
    GVRetainedList<GVUITooltip> heldStatTooltips_;
    GVRetainedList<engine::Sprite> heldStatHighlights_;
    GVUITooltip* openStatTooltip_ = nullptr;
    engine::Sprite* openStatHighlight_ = nullptr;
    GVUITooltip* unlockTooltip_ = nullptr;
    PowerUpDescriptionPopUp* skillPopUp_ = nullptr;
};
