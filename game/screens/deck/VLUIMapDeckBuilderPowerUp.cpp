/*
 * Draws one skill of a card as a page with an icon, selection frames and, for an unlockable skill,
 * level bars and a price, and turns touches into calls to its owner. A finished touch passes
 * through click to the callback; readTap tells what that tap means, and claim shows the choice or,
 * on a page already selected, carries out the level-up. The level is read from CardManager by
 * refreshLevel and reload, and written back by applyLevelUp. The fields level, skillKey, nextKey
 * and iconFrame must move together, since price, bars and picture are all derived from them. A
 * base skill has no price or bars, so the cost nodes stay null there and the code that uses them
 * checks for it.
 */
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"

#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/screens/GVMenuObject.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"

using engine::Color3B;
using engine::Color4B;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;
using ProgramType = engine::backend::ProgramType;

namespace {

const Color3B kPriceColour(253, 220, 58);
const Color3B kPriceGrey(252, 252, 252);
constexpr const char* kBodyFrame = "card_info_skill_select0001.png";
constexpr const char* kBaseBodyFrame = "card_info_SpecialSkill_select_0001.png";
constexpr const char* kMaxLevelFrame = "card_info_skill_select0003.png";
constexpr const char* kCurrencyFrame = "card_info_skill_icon_currencie.png";
// Bars start at x 12 and stand 16 apart, so a skill at level 2 has bars at x 12 and 28, and the
// next would go to 44.
const Vec2 kFirstBar(12, 14);
constexpr float kBarStep = 16;

// Falls back to an empty sprite when the frame is missing, so callers can position and attach the
// result without a null check.
engine::Sprite* frameSprite(const std::string& frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("VLUIMapDeckBuilderPowerUp: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

// A missing frame is logged and the sprite keeps the picture it had.
void showFrame(engine::Sprite* sprite, const std::string& frame) {
    if (sprite == nullptr) return;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        sprite->setSpriteFrame(frame);
    } else {
        engine::log("VLUIMapDeckBuilderPowerUp: no image \"%s\"", frame.c_str());
    }
}

// Each call makes a new state for this one node, so uniforms are not shared between nodes. The
// release must follow setProgramState: it gives up the reference made by new, and in the other
// order the state would be freed before the node had it.
void setProgram(engine::Node* node, ProgramType type) {
    if (node == nullptr) return;
    auto* state =
        new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(type));
    node->setProgramState(state);
    state->release();
}

}  // namespace

// If the shader state cannot be made, the sprite is still returned, drawn in its own colours. The
// uniform takes three floats, and the size is given in bytes.
engine::Sprite* VLUIMapDeckBuilderPowerUp::createWhiteSprite(const std::string& frame) {
    engine::Sprite* copy = frameSprite(frame);
    if (engine::backend::ProgramState* state =
            GVUtils::createProgramStateFromFile("shaders/colorSolid.frag")) {
        const float white[3] = {255, 255, 255};
        state->setUniform(state->getUniformLocation("u_colorSolid"), white, sizeof white);
        copy->setProgramState(state);
        state->release();
    }
    return copy;
}

VLUIMapDeckBuilderPowerUp* VLUIMapDeckBuilderPowerUp::create(
    const std::string& iconName, const std::string& skillKey, int oilCost,
    SkillPageCallback callback, GVTower* tower, const std::string& cardName, int upgradeLimit,
    float scale) {
    return engine::initAndAutorelease(
        new VLUIMapDeckBuilderPowerUp(), [&](VLUIMapDeckBuilderPowerUp* page) {
            return page->init(iconName, skillKey, oilCost, std::move(callback), tower, cardName,
                              upgradeLimit, scale);
        });
}

// The listener's function captures this page, so it has to be unregistered before the page is
// gone.
VLUIMapDeckBuilderPowerUp::~VLUIMapDeckBuilderPowerUp() {
    if (levelListener != nullptr) getEventDispatcher()->removeEventListener(levelListener);
}

// The order matters: the card name must be stored before the base skill lookup, and baseSkill must
// be known before any frame is chosen or refreshLevel runs. With an empty card name refreshLevel
// is skipped, so no price nodes are made and skillData is not loaded.
bool VLUIMapDeckBuilderPowerUp::init(const std::string& iconName, const std::string& key,
                                     int oil, SkillPageCallback onTap, GVTower* owner,
                                     std::string card, int limit, float scale) {
    if (!engine::Sprite::init()) return false;
    cardName = std::move(card);
    upgradeLimit = limit;
    tower = owner;
    skillKey = key;
    // baseKey keeps the key the page was made with, while skillKey moves on to the upgraded name
    // with each level-up. Calls that identify the skill to the owner or save its level use
    // baseKey.
    baseKey = key;
    baseSkill = CardManager::getInstance()->getBaseSkillKey(cardName) == key;

    body = GVGameObject::create();
    showFrame(body, baseSkill ? kBaseBodyFrame : kBodyFrame);
    // All four sides start with a margin of 5. showMaxLevelFrame takes side 0 down to 0 and reload
    // sets it back to 5, so a change to this value has to be made there too.
    for (int side = 0; side < 4; ++side) body->setTouchMargin(side, 5);
    body->setAnchorPoint(Vec2::ZERO);
    addChild(body);
    const engine::Size bodySize = body->getContentSize();
    // The page is as large as its frame, so its position is the frame's
    // centre and the bars and price sit in the frame's own space.
    setContentSize(bodySize);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = listener->onTouchEnded;
    // The listener is bound to body, so its touch priority follows the place of body in the scene
    // graph.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, body);

    const Vec2 centre(bodySize.width / 2, bodySize.height / 2);
    selectionFrame = frameSprite(baseSkill ? "card_info_SpecialSkill_select_0002.png"
                                           : "card_info_skill_select0004.png");
    highlightFrame = frameSprite("card_info_skill_select0002.png");
    for (engine::Sprite* frame : {selectionFrame, highlightFrame}) {
        frame->setPosition(centre);
        frame->setVisible(false);
        addChild(frame);
    }
    iconFrame = "deck_builder_" + iconName;
    setFocusSprite(selectionFrame);
    registerMouseListener(selectionFrame);

    icon = frameSprite(skillKey == "blocked" ? "tower_skill_icons_0068.png" : iconFrame);
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(bodySize.width / 2 - 2, bodySize.height / 2 - 1);
    body->addChild(icon);

    callback = std::move(onTap);
    oilCost = oil;
    // Opacity has to cascade through both the page and body, because the icon and the price are
    // children of body and not of the page.
    setCascadeOpacityEnabled(true);
    body->setCascadeOpacityEnabled(true);
    if (!cardName.empty()) refreshLevel();
    setScale(scale);
    // Remembered because claim animates the scale and must come back to this value, not to 1.
    pageScale = scale;

    levelListener = GVUtils::addNodeEventListener(
        this, "on_level_card_change", [this](engine::EventCustom* event) {
            const char* name = static_cast<const char*>(event->getUserData());
            // The event carries the card name as a C string. Only a base skill refreshes here: for
            // an unlockable one refreshLevel would add its bars a second time, as it does not
            // remove the old ones.
            if (name != nullptr && cardName == name && baseSkill) refreshLevel();
        });
    return true;
}

// Reads the level first, since the bars, the next key and the price all depend on it. It adds bars
// without clearing any, so for an unlockable skill it expects a page that has none yet; reload is
// the way to rebuild them.
void VLUIMapDeckBuilderPowerUp::refreshLevel() {
    CardManager* cards = CardManager::getInstance();
    level = cards->getSkillLevel(cardName, skillKey);
    nextBarPosition = kFirstBar;
    if (!baseSkill) {
        if (level >= kMaxLevel) {
            showMaxLevelFrame();
        } else {
            for (int bar = 0; bar < level; ++bar) addLevelBar();
        }
    }
    // A base skill may go one level further than the limit. With a limit of 2, an unlockable skill
    // at level 2 still gets the key for level 3, but at level 3 nextKey is just skillKey; a base
    // skill gets a new key up to level 3.
    const int raisableTo = baseSkill ? upgradeLimit + 1 : upgradeLimit;
    nextKey = level <= raisableTo ? CardManager::getUpgradedName(skillKey, level + 1) : skillKey;
    skillData = baseSkill ? cards->getBaseSkillData(cardName)
                          : cards->getUnlockableSkillData(cardName, skillKey);
    // Everything below concerns the price. Leaving here keeps costIcon and costLabel null for a
    // base skill, which updateCostState and runAlertAnimation rely on.
    if (baseSkill) return;
    if (costIcon == nullptr) {
        costIcon = frameSprite(kCurrencyFrame);
        costIcon->setCascadeOpacityEnabled(true);
        body->addChild(costIcon);
    }
    costIcon->setPosition(body->getContentSize().width / 2 + costIcon->getContentSize().width + 1,
                          17);
    if (costLabel == nullptr) {
        costLabel = GVUtils::createLabel(std::to_string(getNextLevelCost()),
                                         GVUtils::getFontPath("numbers-bold"), 20, kPriceColour,
                                         engine::Size(0, 0), 25, 10, 0.5f, 0.5f);
        if (costLabel != nullptr) costIcon->addChild(costLabel);
    }
    // A label made just above already has this text, but one kept from an earlier refresh does
    // not.
    setPrice();
    if (level >= kMaxLevel) {
        if (costLabel != nullptr) costLabel->setVisible(false);
        costIcon->setVisible(false);
    }
}

void VLUIMapDeckBuilderPowerUp::showBodyFrame(const std::string& frame) {
    showFrame(body, frame);
}

void VLUIMapDeckBuilderPowerUp::showMaxLevelFrame() {
    showBodyFrame(kMaxLevelFrame);
    body->setTouchMargin(0, 0);
}

// Bars are children of the page, not of body, so whatever moves or scales body must treat them
// separately. levelBars only points at them; it has to be cleared whenever they are removed from
// their parent.
void VLUIMapDeckBuilderPowerUp::addLevelBar() {
    engine::Sprite* bar = frameSprite("card_info_skill_bar0002.png");
    bar->setPosition(nextBarPosition);
    addChild(bar);
    levelBars.push_back(bar);
    nextBarPosition.x += kBarStep;
}

void VLUIMapDeckBuilderPowerUp::setPrice() {
    if (costLabel != nullptr) costLabel->setString(std::to_string(getNextLevelCost()));
}

void VLUIMapDeckBuilderPowerUp::showCost() {
    if (costIcon != nullptr) costIcon->setVisible(true);
    if (costLabel != nullptr) costLabel->setVisible(true);
    setPrice();
}

// Level 0 has no picture of its own and borrows that of level 1, so an unlearnt skill and one at
// level 1 show the same icon. Needs skillData to be loaded.
std::string VLUIMapDeckBuilderPowerUp::iconFrameFor(int atLevel) const {
    return "deck_builder_" +
           GVUtils::getStringForLevel(atLevel == 0 ? 1 : atLevel, valueAt(skillData, "sprite"));
}

// Points may be a list with one price for each level or a single number that holds for every
// level. At level 0 the list is asked for level 1, at level 2 for level 3.
int VLUIMapDeckBuilderPowerUp::getNextLevelCost() const {
    const Value& points = valueAt(skillData, "points");
    if (points.getType() != Value::Type::VECTOR) return points.asInt();
    return GVUtils::getIntFromVector(level + 1, points.asValueVector());
}

// Base and unlockable skills have separate caps, so a bare comparison with kMaxLevel is right only
// where baseSkill is known to be false.
bool VLUIMapDeckBuilderPowerUp::isMaxLevel() const {
    return level >= (baseSkill ? kBaseMaxLevel : kMaxLevel);
}

bool VLUIMapDeckBuilderPowerUp::hitsBody(engine::Touch* touch, int margin) const {
    return touch != nullptr && body != nullptr && body->hitTest(touch, nullptr, false, false, margin, false);
}

// Lists what must be scaled together during a press. The icon and the price are left out because
// they are children of body and follow it.
std::vector<engine::Node*> VLUIMapDeckBuilderPowerUp::pressedNodes() const {
    std::vector<engine::Node*> nodes{body, selectionFrame};
    nodes.insert(nodes.end(), levelBars.begin(), levelBars.end());
    return nodes;
}

bool VLUIMapDeckBuilderPowerUp::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // isSelectable stands last on purpose: it can move the tutorial on, so it may be asked only
    // once the touch is known to have landed on a visible page.
    if (!isVisible() || !hitsBody(touch, kTouchMargin) || !isSelectable()) return false;
    for (engine::Node* node : pressedNodes()) GVUtils::playPressScale(node, true, 1.0f);
    return true;
}

// Sliding off the page releases it and sliding back presses it again, so the look always tells
// whether lifting the finger now would count.
void VLUIMapDeckBuilderPowerUp::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const bool inside = hitsBody(touch, kTouchMargin);
    for (engine::Node* node : pressedNodes()) {
        if (inside) {
            GVUtils::playPressScale(node, true, 1.0f);
        } else {
            GVUtils::playReleaseScale(node, true, 1.0f);
        }
    }
}

void VLUIMapDeckBuilderPowerUp::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A touch that ends outside does nothing more, as onTouchMoved has already played the release
    // for it.
    if (!hitsBody(touch, kTouchMargin)) return;
    GVUtils::playBounceAnimation(body, "vl_sfx_confirmaction", 1.0f);
    GVUtils::playBounceAnimation(selectionFrame, "generic_button", 1.0f);
    for (engine::Sprite* bar : levelBars) GVUtils::playBounceAnimation(bar, "generic_button", 1.0f);
    // Keep this last. The callback can cause the page to be destroyed when click drops its
    // reference, so no member may be used afterwards.
    click();
}

// More than a query, despite being const: during the deck lesson it turns the tooltip or advances
// the skill page. Call it once per touch and not merely to look at the state.
bool VLUIMapDeckBuilderPowerUp::isSelectable() const {
    const GameTutorialTowerSkill* towerTutorial = GameTutorialTowerSkill::getInstance();
    if (towerTutorial->isActive() && !towerTutorial->isAtSkillMenuStep()) return false;
    DeckTutorial* lesson = DeckTutorial::getInstance();
    if (!lesson->isActive()) return true;
    // The skill lesson's first page: a touch turns it and does nothing else.
    if (lesson->isWaitingCardEquipAndUpgrade()) {
        lesson->nextTooltipText();
        return false;
    }
    if (!lesson->isSkillSelectable(baseKey) && !lesson->isSkillUpgradable(baseKey)) return false;
    // The lesson's pointer moves on to what this touch brings.
    lesson->advanceSkillPage();
    return true;
}

void VLUIMapDeckBuilderPowerUp::click() {
    if (skillKey == "blocked" || !callback) return;
    // The owner may rebuild its pages from the callback.
    retain();
    // The owner gets the unchanging baseKey, and selected as it stands before this tap, which lets
    // it tell a first tap from a confirming one.
    callback(baseKey, this, selected, skillKey.empty());
    release();
}

VLUIMapDeckBuilderPowerUp::Tap VLUIMapDeckBuilderPowerUp::decideTap(bool baseSkill, int level, int upgradeLimit,
                                                                     int points, int cost) {
    // Level 0 is exempt from the limit, so a skill can be learnt even with a limit of 0. With a
    // limit of 2, level 2 can still be bought up to 3, while level 3 is only described.
    if (baseSkill || (level >= 1 && level > upgradeLimit)) return Tap::Describe;
    // Having exactly the cost is enough: 3 points for a cost of 3 gives SelectOrBuy.
    // updateCostState uses the same boundary for the colour of the price.
    return points < cost ? Tap::TooDear : Tap::SelectOrBuy;
}

// Changes nothing on the page. The card and the limit come from the arguments, the parameter
// hiding the field of the same name, while level and baseKey are those of the page.
VLUIMapDeckBuilderPowerUp::TapReading VLUIMapDeckBuilderPowerUp::readTap(const std::string& card, int upgradeLimit,
                                                                         const engine::Value& levelIds) const {
    CardManager* cards = CardManager::getInstance();
    const bool base = baseKey == cards->getBaseSkillKey(card);
    const int points = cards->getAvailableSkillPoints(card);
    const int cost = cards->getSkillUpgradeCost(card, baseKey, -1);
    // A level not yet learnt describes the first; an unlockable skill the next.
    const int described = level == 0 ? 1 : (base ? level : level + 1);
    return {decideTap(base, level, upgradeLimit, points, cost), base,
            GVUtils::getStringForLevel(described, levelIds)};
}

// Works in two steps. The first call with select true marks the page as selected; the next call
// finds it selected, buys the level whatever its arguments are, and clears the mark. With select
// false the page is never marked, so repeated taps do not lead to a purchase.
void VLUIMapDeckBuilderPowerUp::claim(bool select, bool highlight) {
    if (selected) {
        icon->setOpacity(255);
        selectionFrame->setVisible(false);
        highlightFrame->setVisible(false);
        selected = false;
        showFrame(icon, iconFrame);
        // Ends a pop still running from an earlier level-up, so that two scale animations do not
        // pull at the page together.
        stopAllActions();

        GVMenuObject* effect = GVMenuObject::createWithSkeleton("skill_fx");
        effect->setPosition(-30, 50);
        addChild(effect);
        GVSoundHooks::play("vl_sfx_cardSkillPoint-Buy");
        effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.033f),
                                                   effect->animationStep("sparks"),
                                                   engine::RemoveSelf::create(true), nullptr));
        // The page jumps up, falls slightly below its size and settles. With a pageScale of 1 it
        // goes to 1.4, then 0.9, then 1. The last step uses pageScale itself, so no error builds
        // up over repeated purchases.
        runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.001f, pageScale + 0.4f),
            engine::EaseQuarticActionOut::create(engine::ScaleTo::create(0.3f, pageScale - 0.1f)),
            engine::CallFunc::create([this] {
                setProgram(icon, ProgramType::POSITION_TEXTURE_COLOR);
                setProgram(body, ProgramType::POSITION_TEXTURE_COLOR);
            }),
            engine::ScaleTo::create(0.1f, pageScale), nullptr));
        // The level changes at once, without waiting for the animation, so a tap during the pop
        // already sees the new level.
        applyLevelUp();
        return;
    }
    // A skill that is highlighted but cannot be selected gets its highlight in grey.
    const ProgramType type = select ? ProgramType::POSITION_TEXTURE_COLOR : ProgramType::GRAY_SCALE;
    if (select) selected = true;
    selectionFrame->setVisible(true);
    if (highlight) {
        highlightFrame->setVisible(true);
        icon->runAction(engine::FadeTo::create(0.07f, 100));
        GVSoundHooks::play("vl_sfx_cardSkillPoint-Select");
        setProgram(highlightFrame, type);
    } else {
        highlightFrame->setVisible(false);
        icon->runAction(engine::FadeTo::create(0.07f, 255));
    }
}

// Checks neither points nor limit; that decision belongs to readTap and has to be made before
// claim is called.
void VLUIMapDeckBuilderPowerUp::applyLevelUp() {
    CardManager* cards = CardManager::getInstance();
    ++level;
    cards->setSkillLevel(cardName, level, baseKey);
    skillKey = nextKey;
    const int raisableTo = baseSkill ? upgradeLimit + 1 : upgradeLimit;
    // Above the limit nextKey is left alone and so equals skillKey, the same result refreshLevel
    // gives. With a limit of 2, rising to 2 prepares the key for 3, and rising to 3 prepares
    // nothing.
    if (level <= raisableTo) nextKey = CardManager::getUpgradedName(baseKey, level + 1);
    if (!baseSkill && level >= kMaxLevel) {
        // At the top level the frame itself shows the rank, so the bars go. The list is cleared as
        // well, because pressedNodes and onTouchEnded walk it and would otherwise meet removed
        // sprites.
        for (engine::Sprite* bar : levelBars) bar->removeFromParentAndCleanup(true);
        levelBars.clear();
        showMaxLevelFrame();
        if (costLabel != nullptr) costLabel->setVisible(false);
        if (costIcon != nullptr) costIcon->setVisible(false);
        runAlertAnimation();
    } else if (!baseSkill) {
        addLevelBar();
        // Reads the level already raised above, so the label shows the price of the step after
        // this one.
        setPrice();
    }
    iconFrame = iconFrameFor(level);
    showFrame(icon, iconFrame);
    // Must come after setSkillLevel, so that CardManager counts the level just gained.
    if (cards->areCardSkillsMaxed(cardName)) {
        std::string name = cardName;
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // Listeners get a pointer to a local std::string, valid only while the event is being
        // dispatched; they must copy the text to keep it. The level event this page listens to
        // carries a plain C string instead.
        dispatcher->dispatchCustomEvent("max_level_skills", &name);
        if (cards->areAllCardsSkillsMaxed()) {
            int all = 1;
            dispatcher->dispatchCustomEvent("all_max_level_skills", &all);
        }
    }
}

// Shows whether the next level can be paid for now. It does not follow changes in the points by
// itself, so it has to be called again after they change.
void VLUIMapDeckBuilderPowerUp::updateCostState() {
    if (costIcon == nullptr) return;
    const bool affordable =
        CardManager::getInstance()->getAvailableSkillPoints(cardName) >= getNextLevelCost();
    setProgram(costIcon, affordable ? ProgramType::POSITION_TEXTURE_COLOR : ProgramType::GRAY_SCALE);
    if (costLabel != nullptr) {
        costLabel->setTextColor(affordable ? Color4B(kPriceColour, 255) : Color4B(kPriceGrey, 255));
    }
}

void VLUIMapDeckBuilderPowerUp::deselect() {
    selected = false;
    showFrame(icon, iconFrame);
    // The fade started by claim has to stop before the opacity is set, or its next step would
    // overwrite the 255.
    icon->stopAllActions();
    icon->setOpacity(255);
    selectionFrame->setVisible(false);
    highlightFrame->setVisible(false);
}

// Removes the previous alert first, so alertObject never has to track more than one. A maxed skill
// gets the max level effect, an unlockable one below the cap gets an alert with a flashing price,
// and a base skill below its cap gets nothing.
void VLUIMapDeckBuilderPowerUp::runAlertAnimation() {
    removeAlertAnimation();
    if (isMaxLevel()) {
        GVMenuObject* loop = GVMenuObject::createFromFile(
            baseSkill ? "card_info_skill_MaxLvL_small_animations.plist" : "card_info_skill_MaxLvL_animations.plist");
        loop->setPosition(body->getContentSize().width / 2, body->getContentSize().height / 2);
        engine::FiniteTimeAction* run = loop->animationStep(baseSkill ? "MaxLvL_small_run" : "MaxLvL_run");
        loop->runAction(engine::Sequence::create(
            engine::DelayTime::create(GVUtils::randomFloat(0, 0.3f)),
            engine::RepeatForever::create(
                engine::Sequence::create(run, engine::DelayTime::create(2.3f), nullptr)),
            nullptr));
        alertObject = loop;
        addChild(loop, INT_MAX);
        return;
    }
    if (baseSkill || costIcon == nullptr) return;
    GVMenuObject* alert = GVMenuObject::createFromFile("card_info_skill_Alert_animations.plist");
    alert->setPosition(body->getContentSize().width / 2, body->getContentSize().height / 2);
    addChild(alert, INT_MAX);
    alertObject = alert;
    // The pointer is cleared before RemoveSelf takes the node away, so removeAlertAnimation cannot
    // reach a removed alert. The comparison leaves alertObject alone if it already points at a
    // newer one.
    alert->runAction(engine::Sequence::create(
        alert->animationStep("alert_run"), engine::CallFunc::create([this, alert] {
            if (alertObject == alert) alertObject = nullptr;
        }),
        engine::RemoveSelf::create(true), nullptr));

    // A white copy of the price flashes over the real one.
    engine::Sprite* iconFlash = createWhiteSprite(kCurrencyFrame);
    iconFlash->setAnchorPoint(Vec2(0.5f, 0.5f));
    iconFlash->setPosition(costIcon->getContentSize().width / 2,
                           costIcon->getContentSize().height / 2);
    iconFlash->setOpacity(0);
    costIcon->addChild(iconFlash);
    engine::Label* labelFlash = nullptr;
    if (costLabel != nullptr) {
        labelFlash = GVUtils::createLabel(costLabel->getString(), GVUtils::getFontPath("numbers-bold"),
                                          20, Color3B(253, 255, 255), engine::Size(0, 0),
                                          costLabel->getContentSize().width / 2,
                                          costLabel->getContentSize().height / 2, 0.5f, 0.5f);
        if (labelFlash != nullptr) {
            labelFlash->setOpacity(0);
            costLabel->addChild(labelFlash);
        }
    }
    // Builds one step in which all parts move at the same time. TargetedAction lets the single
    // sequence on costIcon drive the other nodes, and the entries for a missing label or flash are
    // left out.
    auto both = [&](engine::FiniteTimeAction* forIcon, engine::FiniteTimeAction* forLabel,
                    engine::FiniteTimeAction* forIconFlash,
                    engine::FiniteTimeAction* forLabelFlash) {
        std::vector<engine::FiniteTimeAction*> steps{forIcon,
                                                     engine::TargetedAction::create(iconFlash, forIconFlash)};
        if (costLabel != nullptr) steps.push_back(engine::TargetedAction::create(costLabel, forLabel));
        if (labelFlash != nullptr)
            steps.push_back(engine::TargetedAction::create(labelFlash, forLabelFlash));
        return engine::Spawn::create(steps);
    };
    // Waits 0.1 seconds, then takes 0.15 to grow and 0.15 to shrink, 0.4 in all. The label is a
    // child of the icon and both scale to 1.3, so at the peak the digits stand at 1.69 times their
    // size relative to body.
    costIcon->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        both(engine::ScaleTo::create(0.15f, 1.3f), engine::ScaleTo::create(0.15f, 1.3f),
             engine::FadeIn::create(0.125f), engine::FadeIn::create(0.125f)),
        both(engine::ScaleTo::create(0.15f, 1.0f), engine::ScaleTo::create(0.15f, 1.0f),
             engine::FadeOut::create(0.125f), engine::FadeOut::create(0.125f)),
        engine::CallFunc::create([iconFlash, labelFlash] {
            iconFlash->removeFromParentAndCleanup(true);
            if (labelFlash != nullptr) labelFlash->removeFromParentAndCleanup(true);
        }),
        nullptr));
}

void VLUIMapDeckBuilderPowerUp::removeAlertAnimation() {
    if (alertObject == nullptr) return;
    alertObject->removeFromParentAndCleanup(true);
    alertObject = nullptr;
}

// Rebuilds an unlockable skill's page from the level CardManager holds now, dropping any
// selection. Without price data in skillData it leaves the page untouched.
void VLUIMapDeckBuilderPowerUp::reload() {
    if (baseSkill || !engine::isPresent(skillData, "points")) return;
    for (engine::Sprite* bar : levelBars) {
        bar->setVisible(false);
        bar->removeFromParentAndCleanup(true);
    }
    levelBars.clear();
    // The start position must be reset before the bars are added below, or they would continue to
    // the right of the removed ones.
    nextBarPosition = kFirstBar;
    selected = false;
    skillKey = baseKey;
    nextKey = skillKey;
    // Has to come before the icon, the cost state, the bars and the price, which are all worked
    // out from level.
    level = CardManager::getInstance()->getSkillLevel(cardName, skillKey);
    iconFrame = iconFrameFor(level);
    showFrame(icon, iconFrame);
    updateCostState();
    showBodyFrame(kBodyFrame);
    body->setTouchMargin(0, 5);
    for (int bar = 0; bar < level; ++bar) addLevelBar();
    // Makes the price visible again, as reaching the top level hides it, and writes the cost for
    // the level just read.
    showCost();
}
