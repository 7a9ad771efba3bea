// The card pop-up's skills area (skill pages, description, skill points and
// refund), its level-up on opening, the unlock tooltip on the equip button
// and the decisions behind a tap on a skill page.
#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/TooltipStyle.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::mapOf;
using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

const Color3B kPointsColour(253, 220, 58);
// Gap between the two unlockable pages on a card without a base skill. A card with one ignores it
// and places its pages by offsets from kBasePageX instead.
constexpr float kPageSpacing = 163;
// With a base skill the unlockable pages stand at 60 + 138 = 198 and 60 + 278 = 338, so moving
// this shifts the whole row.
constexpr float kBasePageX = 60;

// Set while a level-up runs, whichever pop-up started it: the refreshes it
// causes start no other.
bool levellingUp = false;

// Custom events carry no data from here: a listener has to read the new state for itself.
void dispatch(const char* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

}  // namespace

// Replaces the first "%s" only; a later one stays in the text, and a text without one comes back
// unchanged. In "Clear %s now" the mark is at 6, so the result is "Clear ", the value, and the
// rest from 8, " now".
std::string VLUIMapDeckBuilderPopup::fillString(const std::string& text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}

// Builds the panel first, then the description, then the pages: the base skill's page if the card
// has one, followed by at most two unlockable ones. skillPages keeps that order and is what reset,
// alerts, deselection and touch tests walk later. createSkillsHeader hangs its nodes on the panel
// made here, so it has to run after this.
void VLUIMapDeckBuilderPopup::createLevelUpSkills() {
    skillsPanel = frameSprite(isTowerCard ? "card_info_skill_container_0002.png"
                                          : "card_info_skill_container_0001.png");
    skillsPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size area = skillsPanel->getContentSize();
    skillsPanel->setPosition(panel->getContentSize().width * 0.5f, area.height - 15);
    skillsPanel->setCascadeOpacityEnabled(true);
    panel->addChild(skillsPanel);

    // The description is a child of the pop-up, not of the skills panel, so it draws above the
    // rest and its position is given in the pop-up's own space. The later code checks it for null
    // and then does without it.
    powerUpDescription = PowerUpDescriptionPopUp::create(
        "skill_info_tooltip_0001", Size(200, 0),
        screen_tooltip::style("tooltip_deck_power_up_description"), 0, nullptr, true, Vec2(-85, 20),
        25, 8, Vec2(0.5f, 0), 0, Vec2(-87, -300), 8);
    if (powerUpDescription != nullptr) {
        addChild(powerUpDescription, INT_MAX);
        // The callback's result tells whether the touch closed the description; onSkillsTouchEnded
        // decides that.
        powerUpDescription->setTouchCallback(
            [this](engine::Touch* touch, engine::Event* event) {
                return onSkillsTouchEnded(touch, event);
            });
    }

    // These two positions serve only a card without a base skill; the loop below overrides them
    // when there is one.
    const std::vector<int> centred =
        GVUtils::getCenteredPositions(int(area.width * 0.5f), 2, int(kPageSpacing));
    const float rowY = area.height * 0.5f - 15;
    // Holds the places of the unlockable pages only; the base page is not entered, so its indices
    // do not match those of skillPages.
    skillPageWorldPositions.clear();
    const std::string card = cardKey();
    CardManager* cards = CardManager::getInstance();
    // Each page hands its tap back with its key and itself, so that the pop-up can weigh it
    // against the other pages and the shared description.
    const auto onTap = [this](const std::string& key, VLUIMapDeckBuilderPowerUp* page, bool,
                              bool) {
        onPowerUpSelected(key, page);
        return false;
    };
    // An unlearnt skill, at level 0, borrows the picture of level 1.
    const auto iconFor = [](int level, const Value& sprite) {
        return GVUtils::getStringForLevel(level == 0 ? 1 : level, sprite);
    };

    const ValueMap& base = mapOf(valueAt(cardConfig, "base_skill"));
    const bool hasBase = engine::isPresent(cardConfig, "base_skill");
    if (hasBase) {
        const int level = cards->getSkillLevel(card, "");
        // The base page is handed a limit one higher than the unlockable pages: with an upgrade
        // limit of 3 it receives 4 and they receive 3.
        VLUIMapDeckBuilderPowerUp* page = VLUIMapDeckBuilderPowerUp::create(
            iconFor(level, valueAt(base, "sprite")), valueAt(base, "key").asString(), 0, onTap,
            nullptr, card, skillsUpgradesLimit + 1, 1.0f);
        if (page != nullptr) {
            page->setPosition(kBasePageX, rowY);
            // Unlike the unlockable pages, this one closes the description on losing focus
            // whatever the input mode is.
            page->setOnFocusChanged([this](GVFocus*, bool gained) {
                if (!gained) closeSkillDescription();
            });
            skillsPanel->addChild(page);
            skillPages.push_back(page);
        }
    }
    const Value& unlockable = valueAt(cardConfig, "unlockable_skills");
    // Without skill records, an upgrade limit or a list of skills the panel keeps just the base
    // page, if there is one. The type test must come before asValueVector, which expects a list.
    if (skillsByKey.empty() || !engine::isPresent(cardConfig, "skills_upgrades_limit") ||
        unlockable.getType() != Value::Type::VECTOR) {
        return;
    }
    const engine::ValueVector& skills = unlockable.asValueVector();
    // The area has room for two unlockable skills.
    for (size_t i = 0; i < skills.size() && i < 2; ++i) {
        const ValueMap& skill = mapOf(skills[i]);
        const std::string key = valueAt(skill, "key").asString();
        const int level = cards->getSkillLevel(card, key);
        VLUIMapDeckBuilderPowerUp* page = VLUIMapDeckBuilderPowerUp::create(
            iconFor(level, valueAt(skill, "sprite")), key, 0, onTap, nullptr, card,
            skillsUpgradesLimit, 1.0f);
        // A page that cannot be created leaves its place empty: the next one still takes its
        // position from its own index and does not move up.
        if (page == nullptr) continue;
        page->updateCostState();
        page->setOnFocusChanged([this](GVFocus*, bool gained) {
            // A virtual mouse leaving a page does not close its description.
            if (!gained && GVFocusController::getInstance()->getInputMode() != 2)
                closeSkillDescription();
        });
        // The skill's key doubles as the node name, so the page can be found among the panel's
        // children.
        page->setName(key);
        float x = float(centred[i]);
        // Beside a base page, a tower's skill goes by its type: 0 stands near at 198, anything
        // else far at 338, so the two records need one of each to stand apart. Other cards go by
        // order, reversed: the first skill stands at 338 and the second at 198.
        if (hasBase) {
            const bool far = isTowerCard ? valueAt(skill, "type").asInt() != 0 : i != 1;
            x = kBasePageX + (far ? 278 : 138);
        }
        page->setPosition(x, rowY);
        skillsPanel->addChild(page);
        // The conversion climbs through the parents, so the page must already have its position
        // and be in the panel, and the panel in its own parent. Taken earlier, it would give the
        // wrong place.
        skillPageWorldPositions.push_back(page->convertToWorldSpace(Vec2::ZERO));
        skillPages.push_back(page);
        // The lesson works with the first unlockable skill only, and its key is passed on just
        // when a lesson is running as the pop-up is built.
        if (i == 0 && DeckTutorial::getInstance()->isActive())
            DeckTutorial::getInstance()->setSkillKey(key);
    }
}

// Adds the refund button and the count of free skill points to the panel. Does nothing when
// createLevelUpSkills has not made the panel.
void VLUIMapDeckBuilderPopup::createSkillsHeader() {
    if (skillsPanel == nullptr) return;
    const Vec2 at(265, skillsPanel->getContentSize().height - 20);
    resetSkillsButton =
        GVButton::create("card_info_skill_button_reload.png", "card_info_skill_button_reload.png",
                         "card_info_skill_button_reload.png",
                         "card_info_skill_button_reload_hover.png", -1,
                         engine::ui::Button::TextureSource::SPRITE_FRAME);
    if (resetSkillsButton != nullptr) {
        resetSkillsButton->setScale(0.9f);
        // The button is placed relative to the icon: its own width plus 40 to the right and one
        // unit lower. A button 50 wide stands at x = 265 + 50 + 40 = 355.
        resetSkillsButton->setPosition(at +
                                       Vec2(resetSkillsButton->getContentSize().width + 40, -1));
        resetSkillsButton->addTouchEventListener(
            [this](engine::Ref*, TouchType type) { onResetSkillsTouch(int(type)); });
        // A focus click has no press and release of its own, so it plays both in turn. It then
        // passes the same lesson check and runs the same refund as a touch.
        resetSkillsButton->setOnClick([this](GVFocus*) {
            onResetSkillsTouch(int(TouchType::BEGAN));
            onResetSkillsTouch(int(TouchType::ENDED));
        });
        skillsPanel->addChild(resetSkillsButton);
    }
    skillPointsIcon = frameSprite("card_info_skill_icon_currencie.png");
    skillPointsIcon->setPosition(at);
    skillPointsIcon->setCascadeOpacityEnabled(true);
    skillsPanel->addChild(skillPointsIcon);
    const bool tall = language == 13 || language == 12 || language == 11 || language == 10 ||
                      language == 9 || language == 7;
    // Shifts the count up or down from the middle of the icon by language: -1 for Arabic, 0 for
    // the listed ones and -2 for the rest. Arabic is tested first, so it wins over the list.
    const float offset = language == GVUtils::kLanguageArabic ? -1.0f : (tall ? 0.0f : -2.0f);
    skillPointsLabel = GVUtils::createLabel(
        std::to_string(CardManager::getInstance()->getAvailableSkillPoints(cardKey())),
        GVUtils::getFontPath("Freeroad Bold.ttf"), 20, kPointsColour, Size(0, 0), 35,
        skillPointsIcon->getContentSize().height * 0.5f + offset, 0.5f, 0.5f);
    if (skillPointsLabel != nullptr) skillPointsIcon->addChild(skillPointsLabel);
}

// Draws the eye to the skills when there is something to do or to show. If the card can buy an
// upgrade, the point count swells and flashes, and runAffordableAlerts follows. Otherwise only
// fully upgraded pages are stirred, and with neither case nothing runs.
void VLUIMapDeckBuilderPopup::startSkillPointsCallout() {
    CardManager* cards = CardManager::getInstance();
    const std::string card = cardKey();
    if (cards->canUpgradeSkill(card) && skillPointsIcon != nullptr && skillPointsLabel != nullptr) {
        // White copies of the count and its icon flash over them.
        skillPointsIconFlash =
            VLUIMapDeckBuilderPowerUp::createWhiteSprite("card_info_skill_icon_currencie.png");
        // Starts invisible; the fades below bring the white copy in and out over the real icon.
        skillPointsIconFlash->setOpacity(0);
        skillPointsIconFlash->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size icon = skillPointsIcon->getContentSize();
        skillPointsIconFlash->setPosition(icon.width / 2, icon.height / 2);
        skillPointsIcon->addChild(skillPointsIconFlash);
        const Size label = skillPointsLabel->getContentSize();
        // The copy takes the count's text as it is now and becomes a child of the label, so it
        // grows with the label without a scale action of its own.
        skillPointsLabelFlash = GVUtils::createLabel(
            skillPointsLabel->getString(), GVUtils::getFontPath("Freeroad Bold.ttf"), 20,
            Color3B::WHITE, Size(0, 0), label.width / 2, label.height / 2, 0.5f, 0.5f);
        if (skillPointsLabelFlash != nullptr) {
            skillPointsLabelFlash->setOpacity(0);
            skillPointsLabel->addChild(skillPointsLabelFlash);
        }
        // The sequence runs on the pop-up while its parts act on other nodes, hence the targeted
        // actions. A missing node gets an empty delay, not null: the action lists end at the first
        // null, so a null here would drop everything after it.
        auto on = [](engine::Node* node, engine::FiniteTimeAction* action) {
            return node != nullptr ? static_cast<engine::FiniteTimeAction*>(
                                         engine::TargetedAction::create(node, action))
                                   : static_cast<engine::FiniteTimeAction*>(
                                         engine::DelayTime::create(0));
        };
        // The pop-up itself runs the sequence, which ties the callback's captured pointer to the
        // node's own life. The alerts come after 0.4 + 0.15 + 0.15 = 0.7 seconds, when the
        // swelling is over.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.4f),
            engine::Spawn::create(
                on(skillPointsIcon, engine::ScaleTo::create(0.15f, 1.3f)),
                on(skillPointsIconFlash, engine::FadeIn::create(0.125f)),
                on(skillPointsLabel, engine::ScaleTo::create(0.15f, 1.3f)),
                on(skillPointsLabelFlash, engine::FadeIn::create(0.125f)),
                engine::CallFunc::create([] { GVSoundHooks::play("vl_sfx_bright_skills_points"); }),
                nullptr),
            engine::Spawn::create(on(skillPointsIcon, engine::ScaleTo::create(0.15f, 1.0f)),
                                  on(skillPointsIconFlash, engine::FadeOut::create(0.125f)),
                                  on(skillPointsLabel, engine::ScaleTo::create(0.15f, 1.0f)),
                                  on(skillPointsLabelFlash, engine::FadeOut::create(0.125f)),
                                  nullptr),
            engine::CallFunc::create([this] { runAffordableAlerts(); }), nullptr));
        // Maxed pages are not forgotten by leaving here: runAffordableAlerts stirs them as well,
        // apart from the base page.
        return;
    }
    if (cards->isAnyCardSkillMaxed(card)) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
                // The base page takes part here if it is at its highest level; runAffordableAlerts
                // skips it.
                for (VLUIMapDeckBuilderPowerUp* page : skillPages) {
                    if (page->isMaxLevel()) page->runAlertAnimation();
                }
            }),
            nullptr));
    }
}

// Last step of the callout: takes the white copies away, then stirs the pages worth a look.
void VLUIMapDeckBuilderPopup::runAffordableAlerts() {
    if (skillPointsIconFlash != nullptr) skillPointsIconFlash->removeFromParentAndCleanup(true);
    if (skillPointsLabelFlash != nullptr) skillPointsLabelFlash->removeFromParentAndCleanup(true);
    // The removed copies may be destroyed, so the pointers are cleared; a second call then finds
    // nothing to remove.
    skillPointsIconFlash = nullptr;
    skillPointsLabelFlash = nullptr;
    const int points = CardManager::getInstance()->getAvailableSkillPoints(cardKey());
    bool alerted = false;
    for (VLUIMapDeckBuilderPowerUp* page : skillPages) {
        if (page->isBaseSkill()) continue;
        // Each page is measured against the full balance, not against what would be left after
        // another purchase. With 2 points, pages costing 1 and 2 both react and one costing 3 does
        // not, unless it is already maxed.
        if (points >= page->getNextLevelCost() || page->isMaxLevel()) {
            page->runAlertAnimation();
            alerted = true;
        }
    }
    // One sound for the whole group, and none if no page reacted.
    if (alerted) GVSoundHooks::play("vl_sfx_bright_skills");
}

// Takes the touch type as an int, from both real touches and the focus click. Press and move only
// animate the button; the refund happens on release. While a lesson runs the button is dead,
// except when that lesson waits for the card to be equipped and upgraded.
void VLUIMapDeckBuilderPopup::onResetSkillsTouch(int type) {
    if (resetSkillsButton == nullptr) return;
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (tutorial->isActive() && !tutorial->isWaitingCardEquipAndUpgrade()) return;
    switch (TouchType(type)) {
        case TouchType::BEGAN:
            resetSkillsButton->stopAllActions();
            // The button rests at 0.9, so a press to 95 percent of that is 0.9 × 0.95 = 0.855. A
            // change of the resting scale has to be carried through these numbers.
            resetSkillsButton->runAction(engine::ScaleTo::create(0.025f, 0.855f));
            return;
        case TouchType::MOVED:
            resetSkillsButton->runAction(engine::ScaleTo::create(0.05f, 0.9f));
            return;
        case TouchType::ENDED:
            break;
        default:
            return;
    }
    // Stops a press animation still under way, which would otherwise pull against the bounce. The
    // bounce ends on the resting scale of 0.9.
    resetSkillsButton->stopAllActions();
    resetSkillsButton->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.0333f, 0.95f), engine::ScaleTo::create(0.0333f, 0.88f),
        engine::ScaleTo::create(0.0333f, 0.9f), nullptr));
    GVSoundHooks::play("vl_sfx_reset_op1_v1");
    if (cardIcon != nullptr) cardIcon->stopAllActions();
    CardManager* cards = CardManager::getInstance();
    const std::string card = cardKey();
    // All levels go back before the first page reloads. In a single loop, a page that reads the
    // card's points while reloading could see a refund only partly made.
    for (VLUIMapDeckBuilderPowerUp* page : skillPages) cards->resetSkillLevel(card, page->getBaseKey());
    for (VLUIMapDeckBuilderPowerUp* page : skillPages) page->reload();
    if (skillPointsLabel != nullptr)
        skillPointsLabel->setString(std::to_string(cards->getAvailableSkillPoints(card)));
    // The card's entry in the list behind the pop-up carries an upgrade alert of its own, which
    // depends on the points just returned.
    if (VLUIMapDeckBuilder* screen = builder()) {
        if (VLUIMapDeckBuilderItem* item = screen->getSelectedItem()) item->refreshUpgradeAlert();
    }
    dispatch("ui_refresh_alerts");
    // Comes after the event, so that an alert put on a page during the refresh is taken off too.
    for (VLUIMapDeckBuilderPowerUp* page : skillPages) page->removeAlertAnimation();
}

// Undoes what onPowerUpSelected set up: hides the description, brings the text column back to full
// opacity and deselects the pages. Deselecting matters, because a tap on a page still selected
// counts as a purchase. With no description shown it returns at once, so calling it repeatedly
// does no harm.
void VLUIMapDeckBuilderPopup::closeSkillDescription() {
    if (powerUpDescription == nullptr || !powerUpDescription->isShown()) return;
    powerUpDescription->setShown(false, false);
    if (textColumn != nullptr) textColumn->runAction(engine::FadeTo::create(0.15f, 255));
    for (VLUIMapDeckBuilderPowerUp* page : skillPages) page->deselect();
}

// Handles a tap in three steps: deselect the other pages, let the page classify the tap and act on
// it, then show the description. For an affordable skill the first tap selects and explains, and
// the second buys and closes the description.
void VLUIMapDeckBuilderPopup::onPowerUpSelected(const std::string& key,
                                                VLUIMapDeckBuilderPowerUp* page) {
    if (page == nullptr) return;
    if (DeckTutorial::getInstance()->isSkillUpgradeTutorial()) {
        if (VLUIMapDeckBuilder* screen = builder()) screen->enableListTouch();
    }
    if (unlockTooltip != nullptr) unlockTooltip->hide(false, {});
    // Leaves at most the tapped page selected. Going from one page to another thus starts again
    // with a selection and cannot buy straight away.
    for (VLUIMapDeckBuilderPowerUp* other : skillPages) {
        if (other != page) other->deselect();
    }
    CardManager* cards = CardManager::getInstance();
    const std::string card = cardKey();
    // The level and the reading are taken before the page acts, since a purchase below would
    // change both.
    const int level = page->getLevel();
    const VLUIMapDeckBuilderPowerUp::TapReading reading =
        page->readTap(card, skillsUpgradesLimit, valueAt(mapOf(valueAt(skillsByKey, key)), "id"));
    const bool base = reading.baseSkill;
    const std::string& titleKey = reading.textKey;
    const std::string title = GVUtils::localize(titleKey);
    // Noted before the switch, where the description may be closed. Whether it already speaks of
    // this skill is judged by its localized title, not by the key.
    const bool shown = powerUpDescription != nullptr && powerUpDescription->isShown();
    const bool repeat = powerUpDescription != nullptr && powerUpDescription->getTitleText() == title;

    // Selects, or buys on a selected page; a purchase closes the description.
    const auto selectOrBuy = [&] {
        // Must be read before claim, which can change the selection; it tells a first tap from a
        // buying one.
        const bool wasSelected = page->isSelected();
        page->claim(true, true);
        if (VLUIMapDeckBuilder* screen = builder()) {
            if (VLUIMapDeckBuilderItem* item = screen->getSelectedItem()) item->refreshUpgradeAlert();
        }
        // A first tap returns false, and the caller goes on to show the description. A tap on a
        // selected page returns true, and the caller stops there.
        if (!wasSelected) return false;
        closeSkillDescription();
        // The purchase used up points the unlockable pages share, so each has to work out anew
        // whether it can still be paid for.
        for (VLUIMapDeckBuilderPowerUp* other : skillPages) {
            if (!other->isBaseSkill()) other->updateCostState();
        }
        return true;
    };
    switch (reading.tap) {
        // Neither this tap nor one on a skill that is too dear sets claim's first flag; only
        // selectOrBuy does. Both still go on to the description.
        case VLUIMapDeckBuilderPowerUp::Tap::Describe:
            page->claim(false, false);
            break;
        case VLUIMapDeckBuilderPowerUp::Tap::TooDear:
            page->claim(false, true);
            break;
        case VLUIMapDeckBuilderPowerUp::Tap::SelectOrBuy:
            // A skill is learnt by its key; the page's purchase then stores
            // its first level.
            if (level < 1 && page->isSelected()) cards->upgradeSkillByName(card, key);
            if (selectOrBuy()) return;
            break;
    }

    // The right description is already up, so it is neither rebuilt nor moved.
    if (powerUpDescription == nullptr || (shown && repeat)) return;
    // The page's text key names the title, and the same key with "_DESC" added names the body, so
    // both entries have to exist in the texts.
    const ValueMap style =
        screen_tooltip::withTexts(screen_tooltip::style("tooltip_deck_power_up_description"), title,
                                  GVUtils::localize(titleKey + "_DESC"));
    powerUpDescription->setTexts(Size(200, 0),
                                 {{"title_text", valueAt(style, "title_text")},
                                  {"main_text", valueAt(style, "main_text")}},
                                 5, 8);
    // The page lives in the panel and the description in the pop-up, so the page's centre goes
    // through world space. The description then sits 50 above it, and 21 to the left for any skill
    // but the base one.
    const Vec2 point = convertToNodeSpace(page->convertToWorldSpace(
                           Vec2(page->getContentSize().width / 2, page->getContentSize().height / 2))) +
                       Vec2(base ? 0 : -21, 50);
    // When it is open for another skill, the description just moves over; the text column is
    // already dimmed and must not be faded again.
    if (shown) {
        powerUpDescription->moveTo(point);
        return;
    }
    // Dims the text behind the description to 50 of 255; closeSkillDescription brings it back.
    if (textColumn != nullptr) textColumn->runAction(engine::FadeTo::create(0.15f, 50));
    powerUpDescription->setPosition(point);
    powerUpDescription->setShown(true, true);
}

// Returns true only when this touch closed the description. A touch on a page is left to that
// page: closing here would deselect it first, and the second tap could then never buy.
bool VLUIMapDeckBuilderPopup::onSkillsTouchEnded(engine::Touch* touch, engine::Event*) {
    if (powerUpDescription == nullptr || !powerUpDescription->isShown()) return false;
    // A lesson points at the description: it stays.
    if (DeckTutorial::getInstance()->isActive()) return false;
    for (VLUIMapDeckBuilderPowerUp* page : skillPages) {
        if (page->hitsBody(touch, VLUIMapDeckBuilderPowerUp::kTouchMargin)) return false;
    }
    closeSkillDescription();
    return true;
}

// Levels the card up if the collection allows it, then plays the effect, rebuilds the header and
// moves a running lesson on. If the collection refuses, nothing is shown or changed here.
void VLUIMapDeckBuilderPopup::upgradeCard() {
    // The card collection announces the new level before it takes the
    // copies: a refresh that announcement causes must not start a second
    // level-up on copies this one is about to spend. A closed pop-up that
    // still hears the collection levels nothing.
    if (levellingUp || hidden_) return;
    // The map's lessons count on the card's level staying as it is, all
    // but the card-upgrade one.
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (tutorial->isActive() && !tutorial->isKindTwo()) return;
    levellingUp = true;
    // The flag covers this call alone. It is lowered before the effects, so a refusal does not
    // leave later level-ups blocked.
    const bool upgraded = CardManager::getInstance()->upgradeCard(cardKey(), false);
    levellingUp = false;
    if (!upgraded) return;
    GVSoundHooks::play("vl_sfx_upgradecard");
    playLevelUpEffect();
    refreshHeader();
    // Asked again after the level-up, since the lesson may have changed in the meantime.
    if (tutorial->isActive()) {
        // The card-upgrade lesson points at the way out next.
        if (closeButton != nullptr && closeButton->getParent() != nullptr) {
            // A node's position is measured in its parent, so the parent converts it to world
            // space, not the button itself.
            tutorial->onCardUpgraded(
                closeButton->getParent()->convertToWorldSpace(closeButton->getPosition()));
        }
        if (VLUIMapDeckBuilder* screen = builder()) screen->enableListTouch();
    }
}

// Shows a burst of sparks by the card's picture. Needs both the picture and the content node, and
// is skipped without them.
void VLUIMapDeckBuilderPopup::playLevelUpEffect() {
    if (cardIcon == nullptr || contentNode == nullptr) return;
    cardIcon->stopAllActions();
    GVMenuObject* sparks = GVMenuObject::createFromFile("lvlupfx_animations.plist");
    sparks->setName("level_up_sparks");
    sparks->setPosition(cardIcon->getPositionX() - 125, cardIcon->getPositionY() + 140);
    contentNode->addChild(sparks);
    // The sparks remove themselves once their animation ends, so no pointer to them is kept.
    sparks->runAction(engine::Sequence::create(engine::DelayTime::create(0.0666f),
                                               sparks->animationStep("sparks"),
                                               engine::RemoveSelf::create(true), nullptr));
}

// Explains on the equip button how a locked card is obtained, with wording chosen by unlockState.
// It is built once: a later call leaves the existing tooltip and its text alone. The button must
// already be in place, as the position is taken from it.
void VLUIMapDeckBuilderPopup::createUnlockTooltip() {
    if (unlockTooltip != nullptr || equipButton == nullptr || contentNode == nullptr) return;
    const Size button = equipButton->getContentSize();
    // Middle of the button, 2 below its top edge, moved from the button's space into that of the
    // content node that will hold the tooltip.
    const Vec2 at = contentNode->convertToNodeSpace(
        equipButton->convertToWorldSpace(Vec2(button.width / 2, button.height - 2)));
    // Picks the wording for towers or for the other cards.
    const auto either = [this](const std::string& tower, const std::string& tactic) {
        return GVUtils::localize(isTowerCard ? tower : tactic);
    };
    // Used by states 3 and 5 only, which name a world; 4 and 6 name a number.
    const std::string world =
        GVUtils::localize(unlockWorld.empty() ? "" : GVUtils::getWorldInfoKey(unlockWorld));
    ValueMap style = screen_tooltip::style("tooltip_deck_power_up_description");
    switch (unlockState) {
        case 3:
            // This text has a "%s" for the world. The other states join their parts with spaces,
            // so their translations must not rely on a placeholder.
            style = screen_tooltip::withTexts(
                style, GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TITLE"),
                fillString(GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TEXT"), world));
            break;
        case 4:
            // The number stands between two texts: with 12 stars needed it reads as the first
            // text, " 12 " and the second text.
            style = screen_tooltip::withTexts(
                style, GVUtils::localize("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TITLE"),
                either("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TEXT_1_TOWER",
                       "UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TEXT_1_TACTIC") +
                    " " + std::to_string(starsNeeded) + " " +
                    GVUtils::localize("UI_DECK_UNLOCK_WITH_STARS_TOOLTIP_TEXT_2"));
            break;
        case 5:
            style = screen_tooltip::withTexts(
                style, GVUtils::localize("UI_DECK_UNLOCK_AT_WORLD_TOOLTIP_TITLE"),
                either("UI_DECK_UNLOCK_AT_WORLD_TOOLTIP_TEXT_TOWER",
                       "UI_DECK_UNLOCK_AT_WORLD_TOOLTIP_TEXT_TACTIC") +
                    " " + world);
            break;
        case 6:
            // Shares its title with state 3 but ends with the stage's number in place of a world's
            // name.
            style = screen_tooltip::withTexts(
                style, GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TITLE"),
                either("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TEXT_TOWER",
                       "UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TEXT_TACTIC") +
                    " " + std::to_string(unlockStage));
            break;
        // Any other state still gets a tooltip, in the plain style with no wording put in.
        default:
            break;
    }
    unlockTooltip = GVUITooltip::create("skill_info_tooltip_0001", Size(194, 0), style, 1, nullptr,
                                        false, Vec2(at.x, at.y + 10), 25, 8, Vec2(0.5f, 0), 2, at,
                                        15);
    if (unlockTooltip == nullptr) return;
    unlockTooltip->placeAt(at.x, at.y, -10);
    contentNode->addChild(unlockTooltip, INT_MAX);
}
