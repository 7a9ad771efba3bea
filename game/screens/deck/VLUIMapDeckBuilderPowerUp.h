#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Event;
class EventListenerCustom;
class Label;
class Node;
class Touch;
}  // namespace engine

class GVGameObject;
class GVTower;
class VLUIMapDeckBuilderPowerUp;

// The owner's answer to a completed tap: the skill's base key, the page,
// whether the page was selected and whether its current key is empty.
using SkillPageCallback =
    std::function<bool(const std::string&, VLUIMapDeckBuilderPowerUp*, bool, bool)>;

// One skill of one card: its icon on a frame, a bar per level learnt (or
// the maximum-level frame) and the price of the next level in skill points.
// A page never decides a purchase: every tap goes to the owner, which
// answers through `claim` (a first tap highlights, a tap on a selected page
// buys). Used by the deck screen's card pop-up and by the hero room.
class VLUIMapDeckBuilderPowerUp : public engine::Sprite, public GVFocusW {
public:
    // Levels above the base skill's first one at which a skill is complete.
    static constexpr int kMaxLevel = 3;
    static constexpr int kBaseMaxLevel = 4;

    static VLUIMapDeckBuilderPowerUp* create(const std::string& iconName,
                                             const std::string& skillKey, int oilCost,
                                             SkillPageCallback callback, GVTower* tower,
                                             const std::string& cardName, int upgradeLimit,
                                             float scale);
    ~VLUIMapDeckBuilderPowerUp() override;

    // A frame drawn in plain white with its own shape: the flash laid over
    // a price or a point count.
    static engine::Sprite* createWhiteSprite(const std::string& frame);

    bool init(const std::string& iconName, const std::string& skillKey, int oilCost,
              SkillPageCallback callback, GVTower* tower, std::string cardName, int upgradeLimit,
              float scale);

    // The focus part asks and clicks the page as a touch does.
    bool isSelectable() const override;
    void click() override;

    // What an owner answers to a tap on a page: the base skill and a skill
    // past its upgrade limit are only described; a level the points cannot
    // pay is described greyed; any other is selected, or bought when the
    // page is already selected.
    enum class Tap { Describe, TooDear, SelectOrBuy };
    static Tap decideTap(bool baseSkill, int level, int upgradeLimit, int points, int cost);
    // A tap on this page of `card` read against the card's points: what the
    // owner answers, whether the skill is the card's base skill, and the key
    // of the level the description shows (`levelIds` are the skill's "id"s).
    struct TapReading {
        Tap tap;
        bool baseSkill;
        std::string textKey;
    };
    TapReading readTap(const std::string& card, int upgradeLimit, const engine::Value& levelIds) const;

    // The owner's reaction to a tap: on a selected page a purchase; else a
    // highlight, which selects the page when `select` (the level can be
    // bought) and shows the highlight frame when `highlight`.
    void claim(bool select, bool highlight);
    void deselect();
    bool isSelected() const { return selected; }
    bool isMaxLevel() const;
    int getNextLevelCost() const;
    // Greys the price when the card's points cannot pay it.
    void updateCostState();
    void runAlertAnimation();
    void removeAlertAnimation();
    // Rebuilds an unlockable skill's page from the card's stored level.
    void reload();

    int getLevel() const { return level; }
    const std::string& getBaseKey() const { return baseKey; }
    // The name, count and flag are held for owners that want them; the page
    // reads none of them.
    virtual const std::string& getAuxName() const { return auxName; }
    virtual void setAuxName(const std::string& name) { auxName = name; }
    virtual int getAuxCount() const { return auxCount; }
    virtual void setAuxCount(int count) { auxCount = count; }
    virtual const std::string& getSkillKey() const { return skillKey; }
    virtual void setSkillKey(const std::string& key) { skillKey = key; }
    virtual bool getAuxFlag() const { return auxFlag; }
    virtual void setAuxFlag(bool flag) { auxFlag = flag; }
    const std::string& getNextKey() const { return nextKey; }
    bool isBaseSkill() const { return baseSkill; }
    int getUpgradeLimit() const { return upgradeLimit; }
    GVGameObject* getBody() const { return body; }
    engine::Sprite* getIcon() const { return icon; }
    const std::vector<engine::Sprite*>& getLevelBars() const { return levelBars; }
    engine::Sprite* getCostIcon() const { return costIcon; }
    engine::Label* getCostLabel() const { return costLabel; }
    engine::Sprite* getSelectionFrame() const { return selectionFrame; }
    engine::Sprite* getHighlightFrame() const { return highlightFrame; }
    engine::Node* getAlertObject() const { return alertObject; }
    // Whether the touch falls on the body, grown by its touch margins and
    // `margin` more on every side.
    bool hitsBody(engine::Touch* touch, int margin) const;
    // The extra margin of the page's own touches.
    static constexpr int kTouchMargin = 3;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    // Also for a cancelled touch.
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    VLUIMapDeckBuilderPowerUp() = default;

    void refreshLevel();
    void addLevelBar();
    void applyLevelUp();
    void showMaxLevelFrame();
    void showCost();
    void setPrice();
    std::string iconFrameFor(int atLevel) const;
    std::vector<engine::Node*> pressedNodes() const;
    void showBodyFrame(const std::string& frame);

    int level = 0;
    engine::Node* alertObject = nullptr;
    int oilCost = 0;
    engine::Sprite* icon = nullptr;
    bool selected = false;
    std::string iconFrame;
    SkillPageCallback callback;
    std::string auxName;
    int auxCount = 0;
    std::string skillKey;
    GVTower* tower = nullptr;  // kept for owners that pass one; never read here
    bool auxFlag = false;
    engine::Sprite* costIcon = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Sprite* selectionFrame = nullptr;
    engine::Sprite* highlightFrame = nullptr;
    std::string cardName;
    std::string baseKey;
    std::string nextKey;
    int upgradeLimit = 0;
    bool baseSkill = false;
    engine::ValueMap skillData;
    std::vector<engine::Sprite*> levelBars;
    engine::Vec2 nextBarPosition;
    GVGameObject* body = nullptr;  // the page's frame; the touches land on it
    float pageScale = 1.0f;
    engine::EventListenerCustom* levelListener = nullptr;
};
