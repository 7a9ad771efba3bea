// The card row of the end-of-stage menu: level bars filled with the copies
// a win paid, one level step per level gained, and the XP bonus.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/EndStageActions.h"
#include "game/hud/EndStageArt.h"
#include "game/hud/EndStageServices.h"
#include "game/hud/MenuEndGame.h"
#include "game/hud/UICurrenciesIngame.h"
#include "game/meta/CardManager.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using end_stage_actions::sequence;
using end_stage_actions::spawn;
using engine::FiniteTimeAction;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The longest bar drawn by the first charge for a card that did not rise: 18 of 20 copies would be
// 0.9 but shows as 0.8, so a bar that reaches the end there stands for a gained level.
constexpr float kHighestKeptFill = 0.8f;
// Seconds between the start of a level step, with its flash and sound, and the moment the number
// changes and the bar refills.
constexpr float kStepLead = 0.66f;
constexpr float kIconWidth = 115.0f;
constexpr float kEffectWidth = 106.0f;

// Hands back a reference into `results`, or to the shared empty map when the card is missing or
// its value is not a map. Callers then read 0 and false through intOf and boolOf, so a card
// without an entry counts as not upgraded. The reference must not outlive the map passed in.
const ValueMap& entryOf(const ValueMap& results, const std::string& card) {
    const auto found = results.find(card);
    if (found == results.end() || found->second.getType() != Value::Type::MAP) {
        return engine::emptyValueMap;
    }
    return found->second.asValueMap();
}

// A missing key and an empty value both read as 0, which lets callers skip checks of their own;
// fillRatio in turn reads a cost of 0 as a full bar.
int intOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() || found->second.getType() == Value::Type::NONE
               ? 0
               : found->second.asInt();
}

bool boolOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != Value::Type::NONE &&
           found->second.asBool();
}

// The share of the next level's copies held; full when nothing is asked.
float fillRatio(int xp, int cost) {
    // Keeps the division below from running with a zero cost, as when the level data names no
    // "xp". Otherwise the result equals xp / cost: 30 of 40 copies gives 1 - 10/40 = 0.75. More
    // copies than the cost give a value above 1, so a caller that needs a limit must apply it.
    if (cost == 0) return 1.0f;
    return 1.0f - static_cast<float>(cost - xp) / static_cast<float>(cost);
}

// The cost of a level is stored with the level it leads to, hence the + 1: a card at level 4 needs
// the "xp" of level 5.
int nextCost(const std::string& card, int level) {
    return intOf(CardManager::getInstance()->getLevelData(card, level + 1), "xp");
}

// Bars, gains, labels and glows carry the card's id as their node name, which is the key here. A
// card drawn without bars has no fill or gain in the lists, so null is an ordinary result that
// callers have to handle.
template <typename NodeType>
NodeType* findNamed(const GVRetainedList<NodeType>& nodes, const std::string& name) {
    for (NodeType* node : nodes) {
        if (node->getName() == name) return node;
    }
    return nullptr;
}

FiniteTimeAction* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

// Pops from `grow` times its scale back to it (0.8 on the way) after `delay`.
void popIn(engine::Node* node, float delay) {
    // The current scale is taken as the resting one, so a node must have its final scale before
    // this call. An icon resting at 0.5 starts at 0.75, shrinks to 0.4 in 0.233 s and settles at
    // 0.5 in another 0.1 s. It stays hidden until the delay is over.
    const float x = node->getScaleX();
    const float y = node->getScaleY();
    node->setVisible(false);
    node->setScale(1.5f * x, 1.5f * y);
    node->runAction(sequence({engine::DelayTime::create(delay), engine::Show::create(),
                              engine::ScaleTo::create(0.233f, 0.8f * x, 0.8f * y),
                              engine::ScaleTo::create(0.1f, x, y)}));
}

// The flash is a child covering the node's whole content, so it follows the node's scale and
// position. It starts transparent and stays so until the caller fades it in; the caller also has
// to remove it at the end.
engine::LayerColor* whiteFlash(engine::Node* over) {
    const engine::Size size = over->getContentSize();
    engine::LayerColor* flash =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
    flash->setAnchorPoint(Vec2(0, 0));
    flash->setOpacity(0);
    over->addChild(flash);
    return flash;
}

}  // namespace

// Builds one card of the row and files its parts in the member lists that the charge and the level
// steps work on later. It must therefore run before chargeLevelBars and createUpgradeEffects. `s`
// shrinks the card for narrow screens, and `index` sets its turn in the pop-in.
void MenuEndGame::createCardLevelBar(const std::string& card, const Vec2& p, int index, float s) {
    if (card.empty()) return;
    CardManager* cards = CardManager::getInstance();
    const ValueMap& entry = entryOf(upgradeCards, card);
    const bool isUpgrade = boolOf(entry, "isUpgrade");
    // CardManager already holds the level after the win. A card that went from 4 to 6 is drawn
    // with the old 4, so that playLevelSteps can count it up to 6 on screen.
    const int shownLevel = isUpgrade ? intOf(entry, "oldLvl") : cards->getCardLevel(card);
    const int maxLevel = cards->getMaxLevel(card);
    const bool withBars = shownLevel < maxLevel;

    const ValueMap& definition = cards->getCardData(card);
    const auto iconName = definition.find("icon_new");
    engine::Sprite* icon =
        EndStageArt::sprite(iconName != definition.end() ? iconName->second.asString() : "");
    icon->setPosition(p);
    cardArea->addChild(icon);
    const float iconWidth = icon->getContentSize().width;
    // Brings art of differing widths to the same drawn width: a 230 wide image at s = 1 gets scale
    // 0.5. An image without width keeps its scale, which avoids a division by zero.
    if (iconWidth > 0) icon->setScale(s * kIconWidth / iconWidth);

    engine::Sprite* bar = EndStageArt::sprite("deck_card_level_bar_0001.png");
    bar->setPosition(Vec2(p.x + 7, p.y - 87 * s));
    // The stretch is horizontal alone and is passed on to the bar's children; the badge below has
    // to undo it.
    bar->setScaleX(1.35f * s);
    bar->setCascadeOpacityEnabled(true);
    cardArea->addChild(bar);

    GVGameObject* glow = EndStageArt::skeleton("deck_card_level_bar_green");
    glow->setAnchorPoint(Vec2(0, 0.5f));
    glow->setPosition(Vec2(-51, 7 * s));
    glow->setScale(0.9f);
    glow->setVisible(false);
    // Made for every card drawn here, hidden at first. refillStep finds it by this name when a
    // level step reaches the highest level.
    glow->setName(card);
    end_stage_actions::playForever(glow, "run");
    bar->addChild(glow);
    maxLevelGlows.push_back(glow);

    if (withBars) {
        // Where the bar stood before the win: oldXp against the cost of the level after the shown
        // one. With 5 old copies of 20 it starts at 0.25. A card without an award entry has an
        // oldXp of 0 and starts empty unless the cost is 0 too.
        const float start = std::min(fillRatio(intOf(entry, "oldXp"), nextCost(card, shownLevel)),
                                     kHighestKeptFill);
        engine::Sprite* gain = EndStageArt::sprite("deck_card_level_bar_0003.png");
        engine::Sprite* fill = EndStageArt::sprite("deck_card_level_bar_0002.png");
        for (engine::Sprite* part : {gain, fill}) {
            // With the anchor on the left edge, scaling x makes a part grow to the right from a
            // fixed start. Both parts begin at the same width, and the charge then moves the gain
            // first.
            part->setAnchorPoint(Vec2(0, 0.5f));
            part->setPosition(Vec2(0, 5));
            part->setName(card);
            part->setScaleX(start);
            bar->addChild(part);
        }
        // Fill, gain and, further down, the icon are stored under the same condition and in the
        // same order, so index k means the same card in the three lists. createUpgradeEffects and
        // chargeLevelBarStep depend on that; adding to one list alone would mix up cards.
        levelBarFills.push_back(fill);
        levelBarGains.push_back(gain);
    } else {
        // No bars are made at the highest level; the lit glow takes their place from the start.
        glow->setVisible(true);
    }

    engine::Sprite* badge = EndStageArt::sprite("deck_card_level_0001.png");
    badge->setPosition(Vec2(25, 6));
    badge->setCascadeOpacityEnabled(true);
    // Cancels the bar's stretch so the round number is not drawn wide: at a bar scale of 1.35 the
    // badge gets about 0.74. It has to be read before popIn, which sets the bar to 1.5 times its
    // scale for the start of the pop.
    badge->setScaleX(1.0f / bar->getScaleX());
    bar->addChild(badge);
    engine::Label* level =
        GVUtils::createLabel(std::to_string(shownLevel), GVUtils::getFontPath("Freeroad Bold.ttf"),
                             18, engine::Color3B(0, 0, 0), engine::Size(0, 0), 45,
                             badge->getContentSize().height * 0.5f - 1, 0.5f, 0.5f);
    // Without a label the card still works: findNamed later returns null and the level step skips
    // the text.
    if (level != nullptr) {
        level->setName(card);
        badge->addChild(level);
        levelLabels.push_back(level);
    }

    // Cards follow each other by a tenth of a second, so index 3 starts after 0.3 s.
    const float delay = 0.1f * static_cast<float>(index);
    popIn(icon, delay);
    popIn(bar, delay);
    // Fade in, hold and fade out take 0.232 s together, about as long as the shrinking part of
    // popIn, so the flash ends as the icon reaches its smallest size. The overlay then leaves the
    // icon.
    whiteFlash(icon)->runAction(
        sequence({engine::DelayTime::create(delay), engine::FadeIn::create(0.066f),
                  engine::DelayTime::create(0.033f), engine::FadeOut::create(0.133f),
                  engine::RemoveSelf::create()}));

    // Cards at the highest level stay out of cardIcons, which keeps its indices in step with the
    // two bar lists.
    if (withBars) {
        icon->setName(card);
        cardIcons.push_back(icon);
    }
}

// Moves a bar from its present width to the card's new one. The gain grows first, and the fill
// catches up after it for a card that did not rise. Used for the win and again for the XP bonus;
// copies are read from CardManager, so they have to be awarded before.
void MenuEndGame::chargeBar(engine::Sprite* fill, engine::Sprite* gain, const std::string& card,
                            bool isUpgrade) {
    if (fill == nullptr || gain == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    const int xp = cards->getCardXp(card);
    const int cost = intOf(cards->getNextLevelData(card), "xp");
    // One charging sound for all the bars; a sound that did not start is
    // tried again by the next bar.
    if (chargeSoundId == -1)
        chargeSoundId = EndStageServices::get()->playSound("vl_sfx_bar_charging");
    // Starts the gain at the fill's width, which matters in the bonus charge, when the bar has
    // already moved once.
    gain->setScaleX(fill->getScaleX());
    // Counted before the action starts, so the count falls to zero when the last running bar ends
    // and not earlier.
    ++chargingBarCount;
    // An upgrade runs to the end of the track whatever is left over, since refillStep shows the
    // remainder afterwards. Without one, 30 of 40 copies goes to 0.75 and 38 of 40 is held at 0.8.
    const float target = isUpgrade ? 1.0f : std::min(fillRatio(xp, cost), kHighestKeptFill);
    gain->runAction(
        engine::Sequence::create(engine::ScaleTo::create(barChargeDuration, target, 1.0f),
                                 call([this] { onLevelBarCharged(); })));
    // A card that rose keeps its old fill under a full gain bar until its
    // level steps.
    if (!isUpgrade) {
        // The fill waits until the gain has arrived, then takes the same time to the same width,
        // so it ends at twice barChargeDuration.
        fill->runAction(
            engine::Sequence::create(engine::DelayTime::create(barChargeDuration),
                                     engine::ScaleTo::create(barChargeDuration, target, 1.0f)));
    }
}

void MenuEndGame::chargeLevelBars() {
    for (size_t k = 0; k < levelBarGains.size() && k < levelBarFills.size(); ++k) {
        // The gain's node name is the card id, which leads to the award entry and its upgrade
        // flag.
        const std::string card = levelBarGains[k]->getName();
        chargeBar(levelBarFills[k], levelBarGains[k], card,
                  boolOf(entryOf(upgradeCards, card), "isUpgrade"));
    }
}

void MenuEndGame::onLevelBarCharged() {
    // Both chargeBar and refillStep count up for this. With three bars running, two ends change
    // nothing and the third stops the sound. An id of -1 means no sound was started.
    --chargingBarCount;
    if (chargingBarCount == 0 && chargeSoundId != -1)
        EndStageServices::get()->stopSound(chargeSoundId);
}

// Meant to follow the charge by barChargeDuration, when the gain bars of risen cards are full.
// Other cards are skipped, and their fills go on catching up undisturbed.
void MenuEndGame::createUpgradeEffects() {
    for (size_t k = 0; k < cardIcons.size() && k < levelBarGains.size(); ++k) {
        const std::string card = levelBarGains[k]->getName();
        const ValueMap& entry = entryOf(upgradeCards, card);
        if (!boolOf(entry, "isUpgrade")) continue;
        // The position is kept rather than the sprites, and chargeLevelBarStep checks it again
        // when the callback runs.
        const int index = static_cast<int>(k);
        playLevelSteps(cardIcons[k], card, intOf(entry, "oldLvl"),
                       [this, index](int level) { chargeLevelBarStep(index, level); });
    }
}

// Builds the nodes for the gained levels up front and plays them as one group of delayed steps on
// the menu. A step starts with sound and flash; 0.66 s later the number changes and `refill` is
// called with the level being left. The win and the bonus pass different refills, one going by
// index and one by name.
void MenuEndGame::playLevelSteps(engine::Sprite* icon, const std::string& card, int oldLevel,
                                 const std::function<void(int)>& refill) {
    CardManager* cards = CardManager::getInstance();
    const int level = cards->getCardLevel(card);
    // A card without "level_points" gets 0, to be looked up like any other value below.
    const Value levelPoints = [&] {
        const ValueMap& definition = cards->getCardData(card);
        const auto found = definition.find("level_points");
        return found == definition.end() ? Value(0) : found->second;
    }();
    const engine::Size size = icon->getContentSize();
    const float w = size.width;
    const float h = size.height;
    // What hangs on the icon takes on its scale. The inverse brings the bolt and the text back to
    // their own size: an icon at 0.5 gives 2. A zero scale falls back to 1 to avoid dividing by
    // it.
    const float counterScale = icon->getScaleX() != 0 ? 1.0f / icon->getScaleX() : 1.0f;
    const std::string font = GVUtils::getFontPath("Freeroad Bold.ttf");
    std::vector<FiniteTimeAction*> steps;
    for (int lv = oldLevel; lv < level; ++lv) {
        // A step lasts its lead plus one refill, so the next begins just as the bar has filled.
        // Going from level 3 to 5, the step from 3 starts at 0 and the step from 4 at
        // barStepDuration + 0.66.
        const float t = static_cast<float>(lv - oldLevel) * (barStepDuration + kStepLead);
        engine::LayerColor* flash = whiteFlash(icon);

        GVGameObject* effect = EndStageArt::skeleton("cardlvlup_effect");
        // Fits the effect to the icon's unscaled width, since the icon's own scale is applied on
        // top: a width of 212 gives 2.
        effect->setScale(w / kEffectWidth);
        effect->setPosition(Vec2(w / 2 - 1, h / 2 + 3));
        effect->setCascadeOpacityEnabled(true);
        effect->setOpacity(0);
        EndStageArt::setSkeletonOpacity(effect, 0);
        icon->addChild(effect);
        // Only the first step's glow lights, and it stays.
        if (lv == oldLevel) {
            effect->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.2f), GVFadeIn::create(0.3f)));
            end_stage_actions::playForever(effect, "run");
        }

        GVGameObject* burst = EndStageArt::skeleton("bolt_currency");
        burst->setScale(w / kEffectWidth);
        burst->setPosition(Vec2(w / 2, h / 2));
        icon->addChild(burst);

        GVGameObject* sparks = EndStageArt::skeleton("lvlupfx");
        sparks->setPosition(Vec2(-20, h / 2 + 130));
        icon->addChild(sparks);
        // The sparks carry their own delay because they run outside the menu's group; the same t
        // keeps them on the beat of their step.
        sparks->runAction(sequence({engine::DelayTime::create(t), end_stage_actions::animation(sparks, "sparks")}));

        // Points belong to the level being reached, so the step from 3 to 4 asks for level 4.
        const int points = GVUtils::getIntForLevel(lv + 1, levelPoints);
        std::vector<FiniteTimeAction*> late;
        // These start together at t. TargetedAction lets the menu's single action drive the flash,
        // which is another node.
        std::vector<FiniteTimeAction*> now{
            call([] { EndStageServices::get()->playSound("vl_sfx_mapGeneric_heroPromote"); }),
            engine::TargetedAction::create(
                flash, sequence({engine::FadeIn::create(0.0133f), engine::DelayTime::create(0.133f),
                                 engine::FadeOut::create(0.133f), engine::RemoveSelf::create()}))};
        if (points >= 1) {
            now.push_back(engine::TargetedAction::create(
                burst, sequence({end_stage_actions::animation(burst, "run"), engine::RemoveSelf::create()})));
            engine::Sprite* bolt = EndStageArt::sprite("asst_bolt_currency_02.png");
            bolt->setAnchorPoint(Vec2(0, 0.5f));
            bolt->setPosition(Vec2(w / 2 - 5, h / 2));
            bolt->setOpacity(0);
            bolt->setScale(counterScale);
            icon->addChild(bolt);
            // Built in place: GCC 12 warns falsely on a literal added to a
            // temporary string in an optimised build.
            std::string gainedText = "+";
            gainedText += std::to_string(points);
            engine::Label* gained = GVUtils::createLabelWithShadow(
                gainedText, font, 37, engine::Color3B(255, 217, 38),
                engine::Color3B(255, 235, 144), engine::Color4B(0, 0, 0, 255), engine::Size::ZERO,
                2, w / 2 - 30, h / 2, 1);
            // The bolt rises alone if the text could not be made.
            std::vector<engine::Node*> risers{bolt};
            if (gained != nullptr) {
                gained->setName("points");
                gained->setCascadeOpacityEnabled(true);
                gained->setOpacity(0);
                gained->setScale(counterScale);
                icon->addChild(gained);
                risers.push_back(gained);
            }
            for (engine::Node* riser : risers) {
                // Fading in, holding and fading out take 1.5 s, the same as the rise, so both are
                // invisible when they stop. The 120 units are in the icon's space and shrink with
                // its scale: at 0.5 the rise is 60 in the row.
                late.push_back(engine::TargetedAction::create(
                    riser,
                    spawn({sequence({engine::FadeIn::create(0.5f), engine::DelayTime::create(0.5f),
                                     engine::FadeOut::create(0.5f)}),
                           engine::EaseOut::create(engine::MoveBy::create(1.5f, Vec2(0, 120)),
                                                   2.0f)})));
            }
        }
        engine::Label* label = findNamed(levelLabels, card);
        // Runs long after this method has returned, so `refill` is captured as a copy; a reference
        // to the parameter would dangle. The number changes at the same moment as the bar starts
        // again from empty.
        late.push_back(call([label, lv, refill] {
            if (label != nullptr) label->setString(std::to_string(lv + 1));
            refill(lv);
        }));
        now.push_back(sequence({engine::DelayTime::create(kStepLead), spawn(late)}));
        steps.push_back(sequence({engine::DelayTime::create(t), spawn(now)}));
    }
    // Nothing is run when the old level is not below the present one, as no steps were built.
    if (!steps.empty()) runAction(spawn(steps));
}

void MenuEndGame::chargeLevelBarStep(int index, int level) {
    // The sign is tested first because a negative index cast to size_t would turn into a huge
    // number.
    if (index < 0 || static_cast<size_t>(index) >= levelBarGains.size() ||
        static_cast<size_t>(index) >= levelBarFills.size()) {
        return;
    }
    refillStep(levelBarFills[index], levelBarGains[index], levelBarGains[index]->getName(), level);
}

// Empties a bar and fills it again for one level step, where `lv` is the level left and `next` the
// one reached. Cards without bars arrive here as null and are passed over.
void MenuEndGame::refillStep(engine::Sprite* fill, engine::Sprite* gain, const std::string& card,
                             int lv) {
    if (fill == nullptr || gain == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    const int level = cards->getCardLevel(card);
    const int next = lv + 1;
    // Levels on the way fill the whole track, and the last shows the copies left over. From 3 to 5
    // with 12 of 50 copies left, the first step goes to 1 and the second to 0.24.
    const float target = next == level ? fillRatio(cards->getCardXp(card),
                                                   intOf(cards->getNextLevelData(card), "xp"))
                                       : 1.0f;
    // The gain still stands full from the charge or the step before; without the reset there would
    // be no growth to see.
    fill->setScaleX(0);
    gain->setScaleX(0);
    ++chargingBarCount;
    gain->runAction(engine::Sequence::create(engine::ScaleTo::create(barStepDuration, target, 1.0f),
                                             call([this] { onLevelBarCharged(); })));
    // On earlier steps the fill stays at zero, since the next step would clear it again. After the
    // last one it catches up with the gain, as in chargeBar.
    if (next == level) {
        fill->runAction(
            engine::Sequence::create(engine::DelayTime::create(barStepDuration),
                                     engine::ScaleTo::create(barStepDuration, target, 1.0f)));
    }
    // Reaching the highest level lights the glow that createCardLevelBar left hidden.
    if (next == cards->getMaxLevel(card)) {
        if (GVGameObject* glow = findNamed(maxLevelGlows, card)) glow->setVisible(true);
    }
}

// Settles the purchase in full before any animation begins, then replays the counter, the charge
// and the level steps from a record of the values before the award. A missing rewards panel costs
// the show but not the award.
void MenuEndGame::applyXpBonus() {
    GVStage* scene = stage();
    if (scene == nullptr) return;
    EndStageServices* services = EndStageServices::get();
    CardManager* cards = CardManager::getInstance();
    const std::string world = scene->getWorldName();
    const int stageIndex = scene->getStageIndex();
    const int factor = intOf(xpBonusOffer, "xp_factor");
    // An offer without a multiplier of 1 or more would take the stage's own
    // XP and copies back for the price: nothing is bought.
    if (factor < 1) {
        engine::log("MenuEndGame: the XP bonus offer has no \"xp_factor\" of 1 or more; "
                    "nothing is bought");
        return;
    }
    // Prices are listed by world; without a number for this one the price is 0.
    const auto prices = xpBonusOffer.find("plutonium");
    const int price = prices != xpBonusOffer.end() && prices->second.getType() == Value::Type::MAP
                          ? intOf(prices->second.asValueMap(), world.c_str())
                          : 0;
    // Everything is paid and awarded now; the animations only show it.
    services->addPlutonium(-price, "");
    const std::vector<std::string> xpCards = services->getCardsForStageXp(world, stageIndex);
    // Widened before multiplying, so the product cannot overflow an int. With 120 stage XP and a
    // factor of 2 the total is 240, and `extra`, the 120 on top, is what gets added.
    const int64_t total = static_cast<int64_t>(stageXp) * factor;
    const int64_t extra = total - stageXp;
    services->addXp(static_cast<int>(extra));
    ValueMap results;
    // An even share each; what does not divide evenly is not given.
    const int64_t count = static_cast<int64_t>(xpCards.size());
    for (int64_t i = 0; i < count; ++i) {
        const std::string& card = xpCards[static_cast<size_t>(i)];
        // Level and copies have to be read before addCardAmount, as CardManager holds the new
        // values right after it. They become the starting point of the bonus animation.
        const int levelBefore = cards->getCardLevel(card);
        const int copiesBefore = cards->getCardXp(card);
        // Integer division drops the rest: 100 over 3 cards gives 33 each. An empty list never
        // enters the loop, so there is no division by zero.
        cards->addCardAmount(card, static_cast<int>(extra / count));
        ValueMap entry{{"isUpgrade", Value(levelBefore < cards->getCardLevel(card))},
                       {"oldXp", Value(copiesBefore)},
                       {"oldLvl", Value(levelBefore)}};
        results[card] = entry;
        collectBonusCardIcon(card, entry);
    }
    if (rewardsPanel != nullptr) {
        // The callbacks keep copies of `results`, which is gone by the time they run. The steps
        // wait for barChargeDuration so the bars of risen cards are full first.
        rewardsPanel->runAction(
            sequence({getBrightnessAndScaleAction(xpIcon, xpLabel, stageXp, static_cast<int>(total),
                                                  false, UICurrenciesIngame::kLoopSound),
                      call([this, results] { chargeLevelBarsBonus(results); }),
                      engine::DelayTime::create(barChargeDuration),
                      call([this, results] { createUpgradeEffectsBonus(results); })}));
    }
    getEventDispatcher()->dispatchCustomEvent("update_currencies");
}

void MenuEndGame::collectBonusCardIcon(const std::string& card, const ValueMap& /*entry*/) {
    CardManager* cards = CardManager::getInstance();
    const ValueMap& award = entryOf(upgradeCards, card);
    const int shownLevel =
        boolOf(award, "isUpgrade") ? intOf(award, "oldLvl") : cards->getCardLevel(card);
    if (shownLevel >= cards->getMaxLevel(card)) return;
    // cardIcons holds the cards drawn with bars, so a stage card that is not in the row adds
    // nothing here, though its copies have been given.
    for (engine::Sprite* icon : cardIcons) {
        if (icon->getName() == card) bonusCardIcons.push_back(icon);
    }
}

void MenuEndGame::chargeLevelBarsBonus(const ValueMap& results) {
    // onLevelBarCharged stops the sound but keeps its id. chargeBar starts a new sound only at -1,
    // so without this reset the bonus charge would be silent after an earlier one.
    chargeSoundId = -1;
    chargingBarCount = 0;
    for (engine::Sprite* icon : bonusCardIcons) {
        const std::string card = icon->getName();
        // bonusCardIcons has an order of its own, so the bars are found by name and not by index
        // as in chargeLevelBars.
        chargeBar(findNamed(levelBarFills, card), findNamed(levelBarGains, card), card,
                  boolOf(entryOf(results, card), "isUpgrade"));
    }
}

void MenuEndGame::createUpgradeEffectsBonus(const ValueMap& results) {
    for (engine::Sprite* icon : bonusCardIcons) {
        const std::string card = icon->getName();
        const ValueMap& entry = entryOf(results, card);
        if (!boolOf(entry, "isUpgrade")) continue;
        // Uses the bonus record instead of upgradeCards, so the steps begin at the level held just
        // before the bonus and not before the win. Card and record are captured as copies for the
        // later calls.
        playLevelSteps(icon, card, intOf(entry, "oldLvl"), [this, card, results](int level) {
            chargeLevelBarStepBonus(card, level, results);
        });
    }
}

void MenuEndGame::chargeLevelBarStepBonus(const std::string& card, int level,
                                          const ValueMap& /*results*/) {
    // A name without bars gives null, which refillStep accepts.
    refillStep(findNamed(levelBarFills, card), findNamed(levelBarGains, card), card, level);
}
