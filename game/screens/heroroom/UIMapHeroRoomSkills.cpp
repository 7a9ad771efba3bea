// The hero room's skills row: the base skill and the skills bought with
// skill points, their description pop-up, and the hero's own level-up.
#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/ValueLookup.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/TooltipStyle.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/screens/heroroom/HeroRoomArt.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::mapOf;
using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Fills the skills row with one item per skill and lets all of them share a single description
// pop-up. createLevelUpSkills builds the items into skillItems_ and the definitions into
// skillsByKey_, so it has to run before a tap can be understood. A tap goes to onSkillTapped,
// which disarms the other items, reads what the tap means, arms or buys, and then shows, moves or
// leaves the pop-up. A touch elsewhere or a lost focus closes the pop-up again and deselects the
// items. The hero's own level-up runs apart from this, guarded by levellingUp_.
constexpr const char* kPopUpStyle = "tooltip_hero_power_up_description";

// A skill not learnt yet has level 0 and borrows the picture of level 1, so levels 0 and 1 look
// alike while level 3 asks for its own.
std::string iconFor(int level, const Value& sprite) { return GVUtils::getStringForLevel(level == 0 ? 1 : level, sprite); }

}  // namespace

void UIMapHeroRoom::createLevelUpSkills() {
    const std::string hero = getHeroKey();
    CardManager* cards = CardManager::getInstance();
    const int limit = valueAt(heroCardData_, "skills_upgrades_limit").asInt();
    const Value& unlockable = valueAt(heroCardData_, "unlockable_skills");
    // Anything but a list counts as no skills, so the loops below simply run zero times.
    const engine::ValueVector skills =
        unlockable.getType() == Value::Type::VECTOR ? unlockable.asValueVector() : engine::ValueVector{};
    const bool hasBase = isPresent(heroCardData_, "base_skill");
    const ValueMap& base = mapOf(valueAt(heroCardData_, "base_skill"));
    skillsByKey_.clear();
    if (isPresent(heroCardData_, "unlockable_skills")) {
        for (const Value& skill : skills) skillsByKey_[valueAt(mapOf(skill), "key").asString()] = skill;
        // The base skill goes in last, so it would win over an unlockable skill with the same key.
        if (hasBase) skillsByKey_[valueAt(base, "key").asString()] = Value(base);
    }

    // The pop-up of an earlier call leaves the container first, so that no two of them lie over
    // each other.
    if (skillPopUp_ != nullptr) skillPopUp_->removeFromParent();
    skillPopUp_ = PowerUpDescriptionPopUp::create("skill_info_tooltip_0001", Size(216, 0),
                                                  screen_tooltip::style(kPopUpStyle, "", ""), 0,
                                                  nullptr, true, Vec2(-85, 20), 25, 8, Vec2(0.5f, 0), 0,
                                                  Vec2(-87, -300), 8);
    if (skillPopUp_ != nullptr) {
        contentContainer_->addChild(skillPopUp_, INT_MAX);
        skillPopUp_->setTouchCallback(
            [this](engine::Touch* touch, engine::Event* event) { return onSkillPopUpTouch(touch, event); });
    }

    const Size box = skillsContainer_->getContentSize();
    const Vec2 start(kFirstSkillX, box.height * 0.5f - 15);
    const auto onTap = [this](const std::string& key, VLUIMapDeckBuilderPowerUp* item, bool, bool) {
        return onSkillTapped(key, item);
    };
    // Gives base and unlockable items the same wiring. An item that loses the focus closes an open
    // pop-up and disarms the whole row; gaining it changes nothing here.
    const auto place = [this](VLUIMapDeckBuilderPowerUp* item, const Vec2& at) {
        item->setPosition(at);
        item->setMarkerOffset(-200, 50);
        item->setOnFocusChanged([this](GVFocus*, bool gained) {
            if (gained || skillPopUp_ == nullptr || !skillPopUp_->isShown()) return;
            hideSkillPopUp();
            for (VLUIMapDeckBuilderPowerUp* other : skillItems_) other->deselect();
        });
        skillsContainer_->addChild(item);
        skillItems_.push_back(item);
    };
    if (hasBase) {
        const int level = cards->getSkillLevel(hero, "");
        // The base item is created with one level more than the limit: with a limit of 3 it gets 4
        // and the others get 3.
        if (VLUIMapDeckBuilderPowerUp* item = VLUIMapDeckBuilderPowerUp::create(
                iconFor(level, valueAt(base, "sprite")), valueAt(base, "key").asString(), 0, onTap, nullptr, hero,
                limit + 1, 0.85f)) {
            place(item, start);
        }
    }
    for (size_t i = 0; i < skills.size(); ++i) {
        const ValueMap& skill = mapOf(skills[i]);
        const std::string key = valueAt(skill, "key").asString();
        const int level = cards->getSkillLevel(hero, key);
        VLUIMapDeckBuilderPowerUp* item = VLUIMapDeckBuilderPowerUp::create(
            iconFor(level, valueAt(skill, "sprite")), key, 0, onTap, nullptr, hero, limit, 0.85f);
        if (item == nullptr) continue;
        item->updateCostState();
        item->setName(key);
        // Both steps are measured from the first place, not from the previous item. Index 0 takes
        // the second place and any later index the third, so the row has room for two unlockable
        // skills.
        place(item, start + Vec2(i == 0 ? kSecondSkillStep : kThirdSkillStep, 0));
    }
    if (!hasBase) {
        engine::Sprite* placeholder = hero_room::frame("card_info_skill_select0001.png");
        // A greyed picture stands in for the missing base skill, further right the more skills
        // there are. With a box 400 wide and two skills, n is 3 and the shift is (400 - 5 - 128) *
        // 0.5 * 3 = 400.5.
        const float n = float(1 + skills.size());
        placeholder->setPosition(start + Vec2((box.width - 5 - 128) * 0.5f * n, 0));
        map_menu::greyOut(placeholder);
        skillsContainer_->addChild(placeholder);
    }
    // Each item swells to 0.9 and settles back at 0.85, the scale it was created with.
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) {
        item->runAction(engine::Sequence::create(engine::EaseInOut::create(engine::ScaleTo::create(0.1f, 0.9f), 2.0f),
                                                 engine::EaseInOut::create(engine::ScaleTo::create(0.1f, 0.85f), 2.0f),
                                                 nullptr));
    }
}

// Undoes what opening the pop-up did: the card text, dimmed to 50 meanwhile, fades back to full
// opacity.
void UIMapHeroRoom::hideSkillPopUp() {
    if (skillPopUp_ != nullptr) skillPopUp_->setShown(false, false);
    if (cardTextBox_ != nullptr) cardTextBox_->runAction(engine::FadeTo::create(0.15f, 255));
}

// A purchase can leave too few points for the other skills, so their cost state is worked out
// anew.
void UIMapHeroRoom::refreshSkillAffordability() {
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) {
        if (!item->isBaseSkill()) item->updateCostState();
    }
}

// Answers false on every path, also after a purchase. The result therefore says nothing about what
// the tap did.
bool UIMapHeroRoom::onSkillTapped(const std::string& key, VLUIMapDeckBuilderPowerUp* item) {
    if (DeckTutorial::getInstance()->isActive() || item == nullptr) return false;
    if (unlockTooltip_ != nullptr) unlockTooltip_->hide(false, {});
    for (VLUIMapDeckBuilderPowerUp* other : skillItems_) {
        if (other != item) other->deselect();
    }
    CardManager* cards = CardManager::getInstance();
    const std::string hero = getHeroKey();
    // The level is read before anything is bought, because armOrBuy uses it to tell a first
    // purchase from a later one.
    const int n = item->getLevel();
    const int limit = valueAt(heroCardData_, "skills_upgrades_limit").asInt();
    const VLUIMapDeckBuilderPowerUp::TapReading reading =
        item->readTap(hero, limit, valueAt(mapOf(valueAt(skillsByKey_, key)), "id"));
    const bool isBase = reading.baseSkill;
    const std::string& descriptionKey = reading.textKey;
    const std::string title = GVUtils::localize(descriptionKey);
    // The title stands for the skill on show, and it must be compared before setTexts replaces it.
    const bool sameText = skillPopUp_ != nullptr && skillPopUp_->getTitleText() == title;

    // Arms the item, or buys on an armed one; a purchase closes the pop-up.
    const auto armOrBuy = [&] {
        // Read before claim, which is called for both the arming and the buying tap. The first tap
        // arms and goes on to the description; the second one buys.
        const bool wasArmed = item->isSelected();
        // A skill is learnt by its key; the item's purchase then stores its
        // first level.
        if (wasArmed && n < 1) cards->upgradeSkillByName(hero, key);
        item->claim(true, true);
        if (!wasArmed) return false;
        hideSkillPopUp();
        refreshSkillAffordability();
        return true;
    };
    switch (reading.tap) {
        case VLUIMapDeckBuilderPowerUp::Tap::Describe:
            item->claim(false, false);
            break;
        case VLUIMapDeckBuilderPowerUp::Tap::TooDear:
            item->claim(false, true);
            break;
        case VLUIMapDeckBuilderPowerUp::Tap::SelectOrBuy:
            // A purchase has just closed the pop-up, and going on would open it again.
            if (armOrBuy()) return false;
            break;
    }

    if (skillPopUp_ == nullptr || (skillPopUp_->isShown() && sameText)) return false;
    const ValueMap style = screen_tooltip::style(kPopUpStyle, title, GVUtils::localize(descriptionKey + "_DESC"));
    skillPopUp_->setTexts(Size(216, 0),
                          {{"title_text", valueAt(style, "title_text")}, {"main_text", valueAt(style, "main_text")}}, 5, 8);
    // The item and the pop-up have different parents, so the position travels through world space.
    // For an item at (200, 100) the pop-up goes to (200, 150) for the base skill and to (179, 150)
    // for another.
    const Vec2 p = contentContainer_->convertToNodeSpace(item->getParent()->convertToWorldSpace(item->getPosition()));
    const Vec2 point(isBase ? p.x : p.x - 21, p.y + 50);
    // An open pop-up only slides to the new item; the card text is already dimmed.
    if (skillPopUp_->isShown()) {
        skillPopUp_->moveTo(point);
        return false;
    }
    if (cardTextBox_ != nullptr) cardTextBox_->runAction(engine::FadeTo::create(0.15f, 50));
    skillPopUp_->setPosition(point);
    skillPopUp_->setShown(true, true);
    return false;
}

bool UIMapHeroRoom::onSkillPopUpTouch(engine::Touch* touch, engine::Event*) {
    if (skillPopUp_ == nullptr || !skillPopUp_->isShown()) return false;
    // A touch on an item is left to that item's own tap. Closing here would also deselect it, and
    // the second tap would then arm the skill again instead of buying it.
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) {
        if (item->hitsBody(touch, 0)) return false;
    }
    hideSkillPopUp();
    for (VLUIMapDeckBuilderPowerUp* item : skillItems_) item->deselect();
    return false;
}

void UIMapHeroRoom::levelUpHero() {
    // The collection announces the new level before it takes the copies: a
    // refresh that announcement causes must not level the hero again.
    if (levellingUp_ || selected_ == nullptr) return;
    levellingUp_ = true;
    const bool upgraded = CardManager::getInstance()->upgradeCard(getHeroKey(), false);
    // Cleared before the result is looked at, so a refused upgrade doesn't block the next attempt.
    // Only a successful one is counted, heard and shown.
    levellingUp_ = false;
    if (!upgraded) return;
    ++levelUps_;
    GVSoundHooks::play("vl_sfx_upgradecard");
    playLevelUpEffect();
}

// Stops whatever the portrait is running, then adds sparks that remove themselves once their
// animation has played.
void UIMapHeroRoom::playLevelUpEffect() {
    heroPortrait_->stopAllActions();
    GVMenuObject* sparks = GVMenuObject::createFromFile("lvlupfx_animations.plist");
    sparks->setPosition(30, 270);
    heroPortrait_->addChild(sparks, 6);
    sparks->runAction(engine::Sequence::create(engine::DelayTime::create(0.0666f), sparks->animationStep("sparks"),
                                               engine::RemoveSelf::create(true), nullptr));
}
