// The card pop-up's statistics map, the refresh of its header (level,
// copies and the equip button's unlock look) and the role badge's tooltip.
#include <algorithm>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/TooltipStyle.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Color3B;
using engine::Color4B;
using engine::isPresent;
using engine::mapOf;
using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The first pair dresses the equip button's title in unlock state 0 or 1, while kUnlockText and
// kUnlockOutline colour the label and star count drawn over the button of a locked card.
const Color4B kAvailableTitle(30, 3, 3, 255);
const Color4B kAvailableOutline(255, 243, 191, 255);
const Color4B kEquippedTitle(84, 54, 30, 255);
const Color4B kEquippedOutline(176, 135, 82, 255);
const Color3B kUnlockText(25, 14, 6);
const Color4B kUnlockOutline(166, 163, 142, 255);
// Total width added to the "equipped" title, so about 30 on each side when the title is centred.
constexpr float kTitlePadding = 60;
// The touch type that onRoleButtonTouch accepts as a release; the badge's focus click passes the
// same value.
constexpr int kTouchEnded = 2;

// Draws each of the button's three looks with the engine's plain textured
// program, or with the grey-scale one.
void drawButtonGrey(engine::ui::Button* button, bool grey) {
    // The popup may have no such button, so callers pass the pointer without checking it.
    if (button == nullptr) return;
    const auto type = grey ? engine::backend::ProgramType::GRAY_SCALE
                           : engine::backend::ProgramType::POSITION_TEXTURE_COLOR;
    for (engine::Node* look :
         {static_cast<engine::Node*>(button->getRendererNormal()),
          static_cast<engine::Node*>(button->getRendererClicked()),
          static_cast<engine::Node*>(button->getRendererDisabled())}) {
        if (look == nullptr) continue;
        // Each look gets its own program state. The release gives up the reference that `new`
        // made, leaving the node as the holder.
        auto* state =
            new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(type));
        look->setProgramState(state);
        state->release();
    }
}

void showFrame(engine::Sprite* sprite, const std::string& frame) {
    // With no sprite or an unknown frame name the current picture simply stays.
    if (sprite == nullptr) return;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr)
        sprite->setSpriteFrame(frame);
}

}  // namespace

// Works in three ways: a tower card is read through the game settings by its part key, a unit card
// through "merge_unit_info", and an object card from its own "stats_data". A card that fits none
// of these returns with "basic_info" alone. Nothing in the popup is changed; refreshHeader stores
// the result.
ValueMap VLUIMapDeckBuilderPopup::buildCardStats() const {
    const GameSettings* settings = GameSettings::getInstance();
    CardManager* cards = CardManager::getInstance();
    const std::string key = cardKey();
    const int level = cards->getCardLevel(key);
    const bool belowMax = level < cards->getMaxLevel(key);
    ValueMap result;
    // Keys already in the result win over the merged stat lines.
    const auto merge = [&result](const ValueMap& lines) {
        result = GVUtils::mergeValueMaps(result, lines);
    };
    // Plain stat lines of a unit without an ability. Level is a parameter because the same query
    // serves the current and the next level.
    const auto unitLines = [settings](const std::string& unit, int at) {
        return settings->getCardInfo(unit, at, true, false, "");
    };

    if (isTowerCard) {
        const std::string part = valueAt(cardConfig, "part_key").asString();
        const ValueMap& definition = mapOf(valueAt(settings->towersSettings, part));
        result["basic_info"] = valueAt(definition, "info");
        const ValueMap& power = mapOf(valueAt(definition, "power"));
        // A tower without a "power" entry still gets an ability value, 0, so the cooldown line
        // below has something to show.
        result["ability"] =
            isPresent(definition, "power") ? valueAt(power, "cooldown").asFloat() : 0.0f;
        result["cost"] = valueAt(cardConfig, "cost");
        const std::string abilityId = valueAt(power, "ability_id").asString();
        const bool onTower = valueAt(power, "ability_on_tower").asBool();
        const std::string onUnit = valueAt(power, "ability_on_unit").asString();
        const std::string unit = valueAt(mapOf(result["basic_info"]), "merge_unit_info").asString();

        // Both sources are chosen once and then called for the current and the next level, so the
        // two levels are read the same way. The lambdas capture locals by reference and must not
        // outlive this call.
        std::function<ValueMap(int)> ability;
        std::function<ValueMap(int)> main;
        // A tower that names a unit shows that unit's lines, and "ability_on_tower" decides
        // whether the ability is read from the tower part or the unit. Without a unit the tower
        // part gives the main lines, and "ability_on_unit" may move the ability lines to another
        // unit.
        if (!unit.empty()) {
            main = [&](int at) { return unitLines(unit, at); };
            ability = [&](int at) {
                return onTower ? settings->getCardInfo(part, at, false, true, abilityId)
                               : settings->getCardInfo(unit, at, true, true, abilityId);
            };
        } else {
            main = [&](int at) { return settings->getCardInfo(part, at, false, false, ""); };
            ability = [&](int at) {
                return !onUnit.empty() ? unitLines(onUnit, at)
                                       : settings->getCardInfo(part, at, false, true, abilityId);
            };
        }
        // Runs after "basic_info", "ability" and "cost" are set, so a stat line with one of those
        // names cannot replace the card's own entry.
        merge(main(level));
        ValueMap abilityLines = ability(level);
        // At level 3 of 5 these hold the lines of level 4; at level 5 both keys are absent, which
        // tells a reader there is no next level.
        if (belowMax) {
            result["next_level"] = main(level + 1);
            result["ability_data_next_level"] = ability(level + 1);
        }
        // The cooldown belongs to the tower's power rather than to the queried lines, so it is
        // added by hand, and to the current level only. "ability_data_next_level" was stored
        // before this and gets no such entry.
        abilityLines["cooldown_ability"] = result["ability"];
        // The titles are copied, extended and written back, which keeps the titles that came with
        // the ability lines.
        ValueMap titles = mapOf(valueAt(abilityLines, "titles"));
        titles["cooldown_ability"] = "UI_INFO_COOLDOWN";
        abilityLines["titles"] = titles;
        result["ability_data"] = abilityLines;
        return result;
    }

    const ValueMap& info = mapOf(valueAt(cardConfig, "info"));
    result["basic_info"] = info;
    const std::string pet = valueAt(info, "pet").asString();
    const std::string unit = valueAt(info, "merge_unit_info").asString();
    if (!unit.empty()) {
        const std::string special = valueAt(info, "special_skill").asString();
        // A pet and a special skill share one key. The skill is written second, so it wins when a
        // card has both; with neither, the key stays absent.
        const auto abilityAt = [&](int at, ValueMap& into, const char* name) {
            if (!pet.empty()) into[name] = unitLines(pet, at);
            if (!special.empty()) into[name] = settings->getCardInfo(unit, at, true, true, special);
        };
        merge(unitLines(unit, level));
        abilityAt(level, result, "ability_data");
        if (belowMax) {
            result["next_level"] = unitLines(unit, level + 1);
            abilityAt(level + 1, result, "ability_data_next_level");
        }
    } else if (valueAt(info, "merge_object_info").asBool()) {
        const ValueMap& stats = mapOf(valueAt(cardConfig, "stats_data"));
        merge(GameSettings::getStatLines(stats, level));
        if (belowMax) result["next_level"] = GameSettings::getStatLines(stats, level + 1);
    }
    return result;
}

// The name is recorded before the checks, so getEquipImage reports the look last asked for even
// when there is no button or the frame is missing and the old picture stays. All three button
// states share one image.
void VLUIMapDeckBuilderPopup::setEquipImages(const std::string& image) {
    equipImage_ = image;
    if (equipButton == nullptr) return;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image) != nullptr) {
        equipButton->loadTextures(image, image, image,
                                  engine::ui::Button::TextureSource::SPRITE_FRAME);
    }
}

// The order matters: the stats map must be fresh before createStats reads it, createStats must run
// before the arrows are touched, and refreshEquipButton must set `unlockState` before it is
// tested. The level-up comes last, so the arrows are set from the level and copies held before it.
void VLUIMapDeckBuilderPopup::refreshHeader() {
    cardStats = buildCardStats();
    createStats();
    CardManager* cards = CardManager::getInstance();
    const std::string key = cardKey();
    const int level = cards->getCardLevel(key);
    const int copies = cards->getCardXp(key);
    if (skillPointsLabel != nullptr)
        skillPointsLabel->setString(std::to_string(cards->getAvailableSkillPoints(key)));
    // Next-level data is read only below the maximum level. With 20 copies needed, 20 are enough
    // and 19 are not.
    const bool canLevelUp = level < cards->getMaxLevel(key) &&
                            copies >= valueAt(cards->getNextLevelData(key), "xp").asInt();
    for (engine::Node* arrow : nextLevelArrows) arrow->setVisible(canLevelUp);
    refreshEquipButton();
    // States 3 to 6 are the locked ones, the same range refreshEquipButton uses.
    if (unlockState >= 3 && unlockState <= 6) createUnlockTooltip();
    if (canLevelUp) upgradeCard();
}

// The level and copies part works without an equip button; the button part follows the null check
// further down. The unlock states handled here are 0 equipped, 1 available, 3 locked behind a
// stage, 4 behind stars, 5 behind a world and 6 behind a world with a stage number.
void VLUIMapDeckBuilderPopup::refreshEquipButton() {
    CardManager* cards = CardManager::getInstance();
    const std::string key = cardKey();
    const int level = cards->getCardLevel(key);
    const int copies = cards->getCardXp(key);
    if (levelLabel != nullptr) levelLabel->setString(std::to_string(level));
    if (level < cards->getMaxLevel(key)) {
        const int needed = valueAt(cards->getNextLevelData(key), "xp").asInt();
        if (copiesLabel != nullptr)
            copiesLabel->setString(std::to_string(copies) + "/" + std::to_string(needed));
        // The bar shows the share already collected: 5 of 20 copies gives 1 - 15/20 = 0.25. With
        // no negative copy count, `needed` is above zero here, so the division holds.
        if (copies < needed) {
            if (chargedBarEffect != nullptr) chargedBarEffect->setVisible(false);
            if (copiesBarFill != nullptr) {
                copiesBarFill->setScaleX(
                    std::min(1.0f, 1.0f - float(needed - copies) / float(needed)));
            }
            showFrame(levelBadge, "card_info_card_level_0001.png");
        } else {
            if (chargedBarEffect != nullptr) chargedBarEffect->setVisible(true);
            if (copiesBarFill != nullptr) copiesBarFill->setScaleX(1);
            showFrame(levelBadge, "card_info_card_level_0002.png");
        }
    } else {
        // At the maximum level the bar is full and a text replaces the count, yet the badge keeps
        // its first frame: the second one marks only a level-up that is ready.
        if (chargedBarEffect != nullptr) chargedBarEffect->setVisible(true);
        if (copiesBarFill != nullptr) copiesBarFill->setScaleX(1);
        if (copiesLabel != nullptr)
            copiesLabel->setString(GVUtils::getLocalizedString("MAX_CARDS"));
        showFrame(levelBadge, "card_info_card_level_0001.png");
    }

    const ValueMap info = cards->getUnlockInfo(key);
    // Stored before the equip button's null check, because refreshHeader uses it afterwards to
    // decide on the unlock tooltip.
    unlockState = valueAt(info, "state").asInt();
    // A card still locked has no skill points to give back.
    if (unlockState == 0 || unlockState == 1 || (unlockState >= 3 && unlockState <= 6)) {
        const bool locked = unlockState >= 3;
        if (resetSkillsButton != nullptr) resetSkillsButton->setEnabled(!locked);
        drawButtonGrey(resetSkillsButton, locked);
    }
    // The reset button above is handled even when there is no equip button.
    if (equipButton == nullptr) return;
    engine::Label* title = equipButton->getTitleRenderer();
    // Adds the label over the button at most once, so repeated refreshes do not stack labels; a
    // later call keeps the first text. On a 200 by 60 button the text box is 160 by 50, centred at
    // (100, 30), and longer text shrinks to fit it.
    auto unlockText = [&](const std::string& text, float outline) {
        if (unlockLabel != nullptr) return;
        const Size size = equipButton->getContentSize();
        unlockLabel = GVUtils::createLabelWithDimensions(
            text, GVUtils::getFontPath("Freeroad-Black.ttf"), language == 2 ? 18 : 20, kUnlockText,
            Size(size.width - 40, size.height - 10), 1, 1, size.width / 2, size.height / 2, 0.5f,
            0.5f);
        if (unlockLabel == nullptr) return;
        unlockLabel->setOverflow(engine::Label::Overflow::SHRINK);
        unlockLabel->enableOutline(kUnlockOutline, outline);
        equipButton->addChild(unlockLabel);
    };
    switch (unlockState) {
        case 0: {
            setEquipImages(kEquipImageEquipped);
            // Each handled state starts from the stored base size, which undoes any widening an
            // earlier refresh made for a long "equipped" title.
            equipButton->setContentSize(equipButtonSize);
            equipButton->setEnabled(false);
            equipButton->setTitleText(GVUtils::getLocalizedString("BUTTON_EQUIPPED"));
            if (title != nullptr) {
                title->setTextColor(kEquippedTitle);
                title->enableOutline(kEquippedOutline, 1);
                // Measured after the title text is set, since translations differ in length. A 170
                // wide title wants 230, so a 200 wide button grows to 230, while a 100 wide title
                // leaves it at 200. Only the width changes.
                const float wanted = title->getContentSize().width + kTitlePadding;
                if (equipButtonSize.width < wanted)
                    equipButton->setContentSize(Size(wanted, equipButtonSize.height));
            }
            break;
        }
        case 1:
            setEquipImages(kEquipImageAvailable);
            equipButton->setContentSize(equipButtonSize);
            // Needed because state 0 disables the button, and a card can leave the deck while the
            // popup is open.
            equipButton->setEnabled(true);
            if (title != nullptr) {
                title->setTextColor(kAvailableTitle);
                title->enableOutline(kAvailableOutline, 1);
            }
            break;
        case 3:
        case 4:
        case 5: {
            setEquipImages(kEquipImageLocked);
            equipButton->setContentSize(equipButtonSize);
            // Stays touchable: a tap on a locked card's button explains its unlock.
            equipButton->setTitleText("");
            if (unlockState == 3) {
                unlockStage = valueAt(info, "level_number").asInt();
                unlockWorld = valueAt(info, "world").asString();
                unlockText(GVUtils::getLocalizedString("UI_DECK_UNLOCK_AT_STAGE") + " " +
                               std::to_string(unlockStage),
                           1);
            } else if (unlockState == 5) {
                unlockWorld = valueAt(info, "world").asString();
                unlockText(GVUtils::getLocalizedString("UI_DECK_UNLOCK_AT_WORLD") + " " +
                               valueAt(info, "world_number").asString(),
                           1);
            } else {
                // Must be set before createStarsLock, which prints this field.
                starsNeeded = valueAt(info, "stars").asInt();
                createStarsLock();
            }
            break;
        }
        // Unlike the other locked states, this one keeps the button's current image and turns it
        // grey. The label names only the world; the stage number is kept in `unlockStage` without
        // being shown here.
        case 6:
            equipButton->setContentSize(equipButtonSize);
            equipButton->setTitleText("");
            drawButtonGrey(equipButton, true);
            unlockWorld = valueAt(info, "world").asString();
            unlockStage = valueAt(info, "stage").asInt();
            unlockText(GVUtils::getLocalizedString("UI_DECK_UNLOCK_AT_WORLD") + " " +
                           valueAt(info, "world_number").asString(),
                       2);
            break;
        // Any other state leaves the equip button as it was.
        default:
            break;
    }
}

// Builds a row of lock and star count once; later refreshes return early and keep the number first
// shown. The node's origin is the row's left edge at mid-height, so the children are placed from
// there and the whole row is centred at the end.
void VLUIMapDeckBuilderPopup::createStarsLock() {
    if (starsLockNode != nullptr || equipButton == nullptr) return;
    const Size button = equipButton->getContentSize();
    starsLockNode = engine::Node::create();
    lockIcon = engine::Sprite::createWithSpriteFrameName("locks0002.png");
    // An empty sprite stands in for a missing frame, so the measuring below still works and the
    // count moves left.
    if (lockIcon == nullptr) lockIcon = engine::Sprite::create();
    lockIcon->setAnchorPoint(Vec2(0, 0.5f));
    lockIcon->setPosition(0, 8);
    lockIcon->setScale(1.4f);
    starsLockNode->addChild(lockIcon);
    // The content size ignores scale, so it is multiplied in: a 30 wide lock takes 42.
    const float lockWidth = lockIcon->getContentSize().width * lockIcon->getScale();
    engine::Label* count = GVUtils::createLabel(std::to_string(starsNeeded),
                                                GVUtils::getFontPath("Summer Blaster.otf"), 20,
                                                kUnlockText, Size(0, 0), lockWidth + 8, 0, 0, 0.5f);
    float countWidth = 0;
    if (count != nullptr) {
        count->enableOutline(kUnlockOutline, 1);
        starsLockNode->addChild(count);
        countWidth = count->getContentSize().width;
    }
    // Centres lock, gap and count together. On a 200 wide button with a 42 wide lock and a 20 wide
    // count, the row is 70 wide and starts at 100 - 35 = 65.
    starsLockNode->setPosition(button.width * 0.5f - (lockWidth + 8 + countWidth) * 0.5f,
                               button.height * 0.5f);
    equipButton->addChild(starsLockNode);
}

// ---- The role badge's tooltip ----

void VLUIMapDeckBuilderPopup::createRoleTooltip(const std::string& role) {
    // Needs the badge for its position and `contentNode` as the parent. On each early return
    // `roleTooltip` is left unset by this call and the badge gets no focus or click handler from
    // it.
    if (roleButton == nullptr || contentNode == nullptr) return;
    ValueMap style = screen_tooltip::style("tooltip_deck_stats");
    if (style.empty()) {
        engine::log("VLUIMapDeckBuilderPopup: no \"tooltip_deck_stats\" style; no role tooltip");
        return;
    }
    // A role "A" reads "UI_ROLE_A_TITLE" and "UI_ROLE_A_DESC"; the body puts the sentence for a
    // tower or tactic card in front of the role's own.
    const std::string prefix = "UI_ROLE_" + role;
    style = screen_tooltip::withTexts(
        style, GVUtils::getLocalizedString(prefix + "_TITLE"),
        GVUtils::getLocalizedString(isTowerCard ? "UI_ROLE_TOWER_DESC" : "UI_ROLE_TACTIC_DESC") +
            " " + GVUtils::getLocalizedString(prefix + "_DESC"));

    const bool arabic = language == GVUtils::kLanguageArabic;
    const Size badge = roleButton->getContentSize();
    // Takes the point 10 to the right of the badge at half its height. It goes through world space
    // because the tooltip is a child of `contentNode`, whose coordinates need not match the
    // badge's.
    const Vec2 at = contentNode->convertToNodeSpace(
        roleButton->convertToWorldSpace(Vec2(badge.width + 10, badge.height * 0.5f)));
    const float y = at.y - (arabic ? 40 : 24);
    roleTooltip = GVUITooltip::create("skill_info_tooltip_0001", Size(200, 0), style, 1, nullptr,
                                      false, Vec2(at.x, y - 11), 25, 8, Vec2(0, 0.5f), 2,
                                      Vec2(-1, y), 10);
    if (roleTooltip == nullptr) {
        engine::log("VLUIMapDeckBuilderPopup: the role tooltip of \"%s\" cannot be built",
                    role.c_str());
        return;
    }
    const float boxHeight = roleTooltip->getBoxSize().height;
    // The offset depends on the finished box, so it can only be set after creation. A 100 high box
    // gives 50 + 135 = 185, or 169 in Arabic; the casts drop any fraction.
    roleTooltip->placeAt(-100, float(int(boxHeight * 0.5f + (arabic ? 119 : 135))), -10);
    roleTooltip->setVisible(false);
    // The largest 32-bit order value keeps the tooltip in front of its siblings in `contentNode`.
    contentNode->addChild(roleTooltip, 2147483647);
    // Keys and controllers: the tooltip follows the badge's focus.
    roleButton->setOnFocusChanged([this](GVFocus*, bool gained) {
        if (!gained && roleTooltip != nullptr) roleTooltip->hide(false, nullptr);
    });
    // The focus click goes through the touch handler with the release type, so both inputs obey
    // the same checks.
    roleButton->setOnClick([this](GVFocus*) { onRoleButtonTouch(kTouchEnded); });
}

void VLUIMapDeckBuilderPopup::onRoleButtonTouch(int type) {
    // A press while the tooltip is already visible does nothing, so its show animation is not
    // restarted. The null check covers a tooltip that could not be built.
    if (type != kTouchEnded || roleTooltip == nullptr || roleTooltip->isVisible()) return;
    // While a deck lesson is active the badge does not respond.
    if (DeckTutorial::getInstance()->isActive()) return;
    roleTooltip->show(true);
}
