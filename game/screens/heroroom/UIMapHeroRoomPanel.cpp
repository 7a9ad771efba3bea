// The hero room's card panel: the level badge, the copies bar, the skill
// points, what the select button offers (equip, equipped, or what unlocks
// the hero, with its hint), and the flash over points that can be spent.
#include <algorithm>
#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/TooltipStyle.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/screens/heroroom/HeroRoomArt.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Size;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Shared by the stage or world text and the stars count, so a locked button looks the same
// whatever unlocks the hero.
const engine::Color4B kLockedText(25, 14, 6, 255);
const engine::Color4B kLockedOutline(166, 163, 142, 255);

// One frame serves the normal, pressed and disabled looks, so the disabled button of an equipped
// hero still shows the picture chosen for its state.
void setButtonImages(GVButton* button, const std::string& image) {
    button->loadTextures(image, image, image, engine::ui::Button::TextureSource::SPRITE_FRAME);
}

// The title renderer may be null; the text and colour are still set then, and only the outline is
// left out.
void setTitle(GVButton* button, const std::string& text, const engine::Color3B& colour, const engine::Color4B& outline) {
    button->setTitleText(text);
    button->setTitleColor(colour);
    if (engine::Label* title = button->getTitleRenderer()) title->enableOutline(outline, 1);
}

}  // namespace

// Rebuilds all that depends on the selected hero, in the order stats, copies bar, select button.
// The stats come first because updateLevelBar turns on whatever upgrade arrows exist when it runs.
void UIMapHeroRoom::refreshCardPanel(bool animate) {
    if (selected_ == nullptr) return;
    // The stat tooltips and highlights are held only until the stats are cleared, so these plain
    // pointers are dropped before createStats runs.
    openStatTooltip_ = nullptr;
    openStatHighlight_ = nullptr;
    // Gives back the focus that applySelectState takes from the button when the hero is equipped.
    if (selectButton_ != nullptr) static_cast<GVFocus*>(selectButton_)->setFocusEnabled(true);
    heroInfo_ = buildHeroInfo();
    createStats(animate);
    // Ends an ease left from an earlier refresh, so two scale actions never pull the fill towards
    // different shares.
    barFill_->stopAllActions();
    if (lockGroup_ != nullptr) lockGroup_->setVisible(false);
    // The copies bar eases to its share on every refresh, a card event's too.
    updateLevelBar(true);
    if (selectButton_ == nullptr) return;
    // An equipped hero may have widened the button for its title. Going back to the stored size
    // first matters because applySelectState places the lock parts from the button's current size.
    selectButton_->setContentSize(selectButtonSize_);
    // The lock text and the lock group both start hidden; applySelectState shows the one its state
    // needs, so equipped and equippable heroes show neither.
    if (lockText_ != nullptr) lockText_->setVisible(false);
    applySelectState(CardManager::getInstance()->getUnlockInfo(getHeroKey()));
}

// Without animation (the opening's update) the fill is set at once.
void UIMapHeroRoom::updateLevelBar(bool animate) {
    if (selected_ == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    const std::string hero = getHeroKey();
    const int level = cards->getCardLevel(hero);
    const int copies = cards->getCardXp(hero);
    const int needed = valueAt(cards->getNextLevelData(hero), "xp").asInt();
    if (levelLabel_ != nullptr) levelLabel_->setString(std::to_string(level));
    if (skillPointsLabel_ != nullptr) skillPointsLabel_->setString(std::to_string(cards->getAvailableSkillPoints(hero)));
    // The last level returns early: the bar shows as charged, the copies label gives a fixed text
    // instead of a count, and levelUpHero is not reached.
    if (level >= cards->getMaxLevel(hero)) {
        chargedBar_->setVisible(true);
        if (copiesLabel_ != nullptr) copiesLabel_->setString(GVUtils::localize("MAX_CARDS"));
        levelBadge_->setSpriteFrame("card_info_card_level_0001.png");
        return;
    }
    if (copiesLabel_ != nullptr) copiesLabel_->setString(std::to_string(copies) + "/" + std::to_string(needed));
    if (copies < needed) {
        // The share is one minus the missing part: 15 of 20 copies gives 1 - 5/20 = 0.75. Since
        // this branch needs copies below needed, counts that are not negative can't bring a
        // division by zero here.
        const float fill = std::min(1.0f - float(needed - copies) / float(needed), 1.0f);
        if (animate) {
            // If the charged bar was showing, the fill beneath it starts from full, so the bar is
            // seen to drain to its new share instead of jumping from an old one.
            if (chargedBar_->isVisible()) barFill_->setScaleX(1.0f);
            barFill_->runAction(
                engine::EaseInOut::create(engine::ScaleTo::create(0.3f, fill, barFill_->getScaleY()), 2.0f));
        } else {
            barFill_->setScaleX(fill);
        }
        chargedBar_->setVisible(false);
        levelBadge_->setSpriteFrame("card_info_card_level_0001.png");
        return;
    }
    // Enough copies: the bar is charged, the badge changes and the arrows show, then the level-up
    // starts. This happens whatever `animate` says, so the opening's update can raise a level too.
    // levelUpHero comes last because the level-up can cause a refresh that enters this method
    // again.
    chargedBar_->setVisible(true);
    levelBadge_->setSpriteFrame("card_info_card_level_0002.png");
    for (GVMenuObject* arrow : upgradeArrows_) arrow->setVisible(true);
    levelUpHero();
}

// Turns the unlock state into the button's look and action: 0 is equipped, 1 can be equipped, 3
// waits for a stage, 4 for stars and 5 for a world. It expects refreshCardPanel to have reset the
// button's size and hidden the lock parts.
void UIMapHeroRoom::applySelectState(const ValueMap& unlock) {
    const int state = valueAt(unlock, "state").asInt();
    GVButton* button = selectButton_;
    const Size size = button->getContentSize();
    switch (state) {
        case 0: {
            // No listener is set for this state; disabling the button is what stops taps, so the
            // other states have to enable it again.
            button->setEnabled(false);
            setTitle(button, GVUtils::localize("BUTTON_EQUIPPED"), engine::Color3B(84, 54, 30),
                     engine::Color4B(176, 135, 82, 255));
            setButtonImages(button, "card_info_equip_button_0002.png");
            const float titleWidth =
                button->getTitleRenderer() != nullptr ? button->getTitleRenderer()->getContentSize().width : 0.0f;
            // The title is measured after its text is set, because translations differ in length.
            // With a stored width of 200, a title 180 wide needs 230 and widens the button; one
            // 140 wide needs 190 and leaves it alone.
            if (selectButtonSize_.width < titleWidth + 50) {
                button->setContentSize(Size(titleWidth + 50, size.height));
            }
            // An equipped hero's button can't be used, so it gives up the focus, hides its marker
            // and can't be focused again until the next refresh.
            button->setFocused(false);
            if (button->getFocusSprite() != nullptr) button->getFocusSprite()->setOpacity(0);
            static_cast<GVFocus*>(button)->setFocusEnabled(false);
            return;
        }
        case 1:
            button->setEnabled(true);
            button->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onEquipButton(sender, int(type)); });
            setTitle(button, GVUtils::localize("BUTTON_EQUIP"), engine::Color3B(30, 3, 3),
                     engine::Color4B(255, 243, 191, 255));
            setButtonImages(button, "card_info_equip_button_0001.png");
            return;
        case 3:
        case 5: {
            button->setEnabled(true);
            button->setTitleText("");
            const bool arabic = language_ == GVUtils::kLanguageArabic;
            const bool japanese = language_ == 11;
            if (lockText_ != nullptr) {
                const char* key = state == 3 ? "UI_DECK_UNLOCK_AT_STAGE" : "UI_DECK_UNLOCK_AT_WORLD";
                // A stage is given as an integer and a world as text. With a "level_number" of 4
                // the label reads as the translated phrase, a space and 4.
                const std::string number = state == 3 ? std::to_string(valueAt(unlock, "level_number").asInt())
                                                      : valueAt(unlock, "world_number").asString();
                lockText_->setString(GVUtils::localize(key) + " " + number);
                // Arabic and Japanese text keeps its size and lets the label grow in height; other
                // languages shrink to fit. Those two are also set 4 and 2 units above the button's
                // middle.
                lockText_->setOverflow(arabic || japanese ? engine::Label::Overflow::RESIZE_HEIGHT
                                                          : engine::Label::Overflow::SHRINK);
                lockText_->setTextColor(kLockedText);
                lockText_->enableOutline(kLockedOutline, 1);
                lockText_->setPosition(size.width / 2, size.height / 2 + (arabic ? 4.0f : japanese ? 2.0f : 0.0f));
                lockText_->setVisible(true);
            }
            setButtonImages(button, "card_info_equip_button_0003.png");
            // Besides building the hint, this gives the button the tap handler that opens it, so a
            // locked state must not leave it out.
            createUnlockTooltip();
            return;
        }
        case 4: {
            button->setEnabled(true);
            button->setTitleText("");
            if (lockGroup_ != nullptr && starsLabel_ != nullptr) {
                lockGroup_->setVisible(true);
                starsLabel_->setString(std::to_string(valueAt(unlock, "stars").asInt()));
                starsLabel_->setTextColor(kLockedText);
                starsLabel_->enableOutline(kLockedOutline, 1);
                // The lock, a gap of 8 and the number are centred as one row, so the number must
                // be set before it is measured. On a button 200 wide, a lock 30 wide and a number
                // 22 wide make 60, and the group starts at 100 - 30 = 70.
                const float lockWidth = lockIcon_->getContentSize().width * lockIcon_->getScale();
                lockGroup_->setPosition(
                    size.width / 2 - (lockWidth + 8 + starsLabel_->getContentSize().width) / 2, size.height / 2);
            }
            setButtonImages(button, "card_info_equip_button_0003.png");
            createUnlockTooltip();
            return;
        }
        // Any other state, 2 included, leaves the title, pictures and listener as they were.
        default:
            return;
    }
}

// ---- The locked hero's hint ----

void UIMapHeroRoom::createUnlockTooltip() {
    // The hint belongs to one hero, so it is made anew at each refresh of a locked hero, and the
    // old one must leave the container first.
    if (unlockTooltip_ != nullptr) unlockTooltip_->removeFromParentAndCleanup(true);
    unlockTooltip_ = nullptr;
    const Size button = selectButton_->getContentSize();
    // The hint is a child of the content container, not of the button, so the point 2 units below
    // the button's top centre goes through world space into the container's space.
    const Vec2 at =
        contentContainer_->convertToNodeSpace(selectButton_->convertToWorldSpace(Vec2(button.width * 0.5f, button.height - 2)));
    const ValueMap unlock = CardManager::getInstance()->getUnlockInfo(getHeroKey());
    // Only an unlock at a stage names a world.
    const std::string unlockWorld = valueAt(unlock, "world").asString();
    // An empty world id skips the lookup, and the texts below get an empty name.
    const std::string world =
        unlockWorld.empty() ? std::string() : GVUtils::localize(GVUtils::getWorldInfoKey(unlockWorld));
    std::string title;
    std::string text;
    switch (valueAt(unlock, "state").asInt()) {
        case 3:
            title = GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TITLE");
            text = VLUIMapDeckBuilderPopup::fillString(GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TEXT"), world);
            break;
        case 4:
            title = GVUtils::localize("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TITLE");
            // The number stands between two translated parts: for 30 stars, the first part, " 30
            // ", then the second.
            text = GVUtils::localize("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TEXT_1_TACTIC") + " " +
                   std::to_string(valueAt(unlock, "stars").asInt()) + " " +
                   GVUtils::localize("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TEXT_2");
            break;
        case 5:
            title = GVUtils::localize("UI_DECK_UNLOCK_AT_WORLD_TOOLTIP_TITLE");
            text = GVUtils::localize("UI_DECK_UNLOCK_AT_WORLD_TOOLTIP_TEXT_TACTIC") + " " + world;
            break;
        default:
            break;
    }
    const ValueMap style = screen_tooltip::style("tooltip_hero_power_up_description", title, text);
    unlockTooltip_ = GVUITooltip::create("skill_info_tooltip_0001", Size(180, 0), style, 1, nullptr, false,
                                         Vec2(at.x, at.y + 10), 25, 8, Vec2(0.5f, 0), 2, at, 15);
    if (unlockTooltip_ != nullptr) {
        unlockTooltip_->placeAt(at.x, at.y, -10);
        // The highest order draws the hint over the container's other children. It stays hidden
        // until a tap on the button shows it.
        contentContainer_->addChild(unlockTooltip_, INT_MAX);
        unlockTooltip_->setCascadeOpacityEnabled(true);
        unlockTooltip_->setVisible(false);
    }
    selectButton_->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { onLockedHeroButtonTouched(sender, int(type)); });
}

// Opens the hint when the finger lifts on the button, not on the press. The state is read again at
// the tap, so a hero unlocked since the last refresh shows no hint.
void UIMapHeroRoom::onLockedHeroButtonTouched(engine::Ref*, int type) {
    if (TouchType(type) != TouchType::ENDED || unlockTooltip_ == nullptr || selected_ == nullptr) return;
    const int state = valueAt(CardManager::getInstance()->getUnlockInfo(getHeroKey()), "state").asInt();
    if (state >= 3 && state <= 5) unlockTooltip_->show(true);
}

// ---- The skill alert ----

void UIMapHeroRoom::runSkillAlertAnimations() {
    // Takes one of two paths: with points to spend, the points flash first and the skills follow;
    // otherwise just the skills at their last level flash.
    if (selected_ == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    const std::string hero = getHeroKey();
    if (cards->canUpgradeSkill(hero) && skillPointsIcon_ != nullptr && skillPointsLabel_ != nullptr) {
        // The count is taken now and used again 0.7 s later, so the skills that flash match the
        // number shown at the start.
        const int points = cards->getAvailableSkillPoints(hero);
        engine::Sprite* overlay = VLUIMapDeckBuilderPowerUp::createWhiteSprite("card_info_skill_icon_currencie.png");
        overlay->setOpacity(0);
        overlay->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size icon = skillPointsIcon_->getContentSize();
        overlay->setPosition(icon.width / 2, icon.height / 2);
        skillPointsIcon_->addChild(overlay);
        engine::Label* copy = GVUtils::createLabel(std::to_string(points), GVUtils::getFontPath("numbers-bold"), 20,
                                                   engine::Color3B(255, 255, 255), Size(0, 0), 0, 0, 0, 0);
        if (copy != nullptr) skillPointsLabel_->addChild(copy);
        engine::Node* icons = skillPointsIcon_;
        engine::Node* label = skillPointsLabel_;
        // The steps run at 0.4 s (grow), 0.55 s (shrink) and 0.7 s (clean up and flash the
        // skills). The room runs the sequence and the lambdas keep plain pointers, so the icon,
        // the label and both overlays have to live until it ends.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.4f), engine::CallFunc::create([icons, label, overlay, copy] {
                icons->runAction(engine::ScaleTo::create(0.15f, 1.3f));
                overlay->runAction(engine::FadeIn::create(0.125f));
                label->runAction(engine::ScaleTo::create(0.15f, 1.3f));
                if (copy != nullptr) copy->runAction(engine::FadeIn::create(0.125f));
                GVSoundHooks::play("vl_sfx_bright_skills_points");
            }),
            engine::DelayTime::create(0.15f), engine::CallFunc::create([icons, label, overlay, copy] {
                icons->runAction(engine::ScaleTo::create(0.15f, 1.0f));
                label->runAction(engine::ScaleTo::create(0.15f, 1.0f));
                overlay->runAction(engine::FadeOut::create(0.125f));
                if (copy != nullptr) copy->runAction(engine::FadeOut::create(0.125f));
            }),
            engine::DelayTime::create(0.15f), engine::CallFunc::create([this, overlay, copy, points] {
                // The fades took 0.125 s of the 0.15 s step, so the overlays are invisible again
                // when they are removed.
                overlay->removeFromParentAndCleanup(true);
                if (copy != nullptr) copy->removeFromParentAndCleanup(true);
                bool any = false;
                for (VLUIMapDeckBuilderPowerUp* item : skillItems_) {
                    if (item->isBaseSkill()) continue;
                    // With 3 points, a skill costing 2 flashes and one costing 4 does not, unless
                    // it is at its last level. Base skills are passed over.
                    if (points >= item->getNextLevelCost() || item->isMaxLevel()) {
                        item->runAlertAnimation();
                        any = true;
                    }
                }
                // One sound for the whole group, however many skills flash.
                if (any) GVSoundHooks::play("vl_sfx_bright_skills");
            }),
            nullptr));
        return;
    }
    // Reached when no skill can be upgraded, or when the points icon or label is absent. Without a
    // maxed skill there is nothing to flash, so no action is started.
    if (!cards->isAnyCardSkillMaxed(hero)) return;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
                                           for (VLUIMapDeckBuilderPowerUp* item : skillItems_) {
                                               if (item->isMaxLevel()) item->runAlertAnimation();
                                           }
                                       }),
                                       nullptr));
}
