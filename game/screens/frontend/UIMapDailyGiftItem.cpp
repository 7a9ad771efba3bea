/*
 * Builds one gift card, draws its gift and state, and carries out the claim. init() lays out the
 * parts that do not depend on the gift; refresh() then fills them from `gift_` as a booster or as
 * card copies, and applyState() picks one of three states, "available", "plutonium" or "blocked",
 * which decides the button, the padlock and the grey look. A touch that ends inside the hit area
 * leads to doSubmit(), which checks that the gift can be granted, takes payment if the gift is
 * still locked, and grants the reward at once. The animations after that are display only:
 * fadeCardAway() removes this card and fades in `replacement`, the card that follows it.
 */
#include "game/screens/frontend/UIMapDailyGiftItem.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/Touch.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCurrencies.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/frontend/UIMapDailyGift.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Color3B;
using engine::Color4B;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Serves both as the name under which the booster's settings are read and as the name
// claimBooster() compares with to choose its timer key.
constexpr const char* kHeroRespawn = "hero_respawn_cooldown";
const Color3B kCopiesColour(91, 207, 250);
const Color4B kCopiesOutline(0, 0, 0, 255);
const Color3B kCopiesShadow(214, 246, 254);
const Color3B kBoosterColour(247, 197, 91);
const Color4B kBoosterOutline(67, 7, 10, 255);
const Color3B kBoosterShadow(255, 253, 218);
const Color3B kDescriptionColour(250, 219, 92);
const Color3B kButtonTextColour(190, 255, 89);
constexpr float kHeroPictureScale = 0.4f;
constexpr float kCardPictureScale = 0.55882f;
constexpr float kHeroBoostScale = 1.39267f;
constexpr const char* kContainerFrame = "daily_rewards_reward_container.png";

// A missing image gives a blank sprite, so callers can position the result and add children to it
// without a null check.
engine::Sprite* spriteOrEmpty(const std::string& frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("UIMapDailyGiftItem: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

// Changes the picture of an existing sprite, which keeps its place in the node tree. An empty
// frame name leaves the former picture standing.
void showFrame(engine::Sprite* sprite, const std::string& frame) {
    if (sprite == nullptr || frame.empty()) return;
    if (!sprite->initWithSpriteFrameName(frame))
        engine::log("UIMapDailyGiftItem: no image \"%s\"", frame.c_str());
}

// These types get the infinity mark over the picture.
bool isInfiniteBooster(const std::string& type) {
    return type == "booster_infinite_xp" || type == "booster_infinite_hp" ||
           type == "booster_infinite_dmg" || type == "booster_infinite_scrap";
}

// These types show the picture of the gift's own card under a boost animation, so
// getBoosterCardImage() has no fixed frame for them.
bool isCardLinkedBooster(const std::string& type) {
    return type == "booster_hero_respawn" || type == "booster_tactics_cooldown" ||
           type == "booster_towers_spawn";
}

// A missing setting counts as 0 and is logged, so the description shows an extreme figure: a
// missing cooldown multiplier reads as 100 percent.
double configNumber(const std::string& booster, const char* key) {
    const ValueMap config = GameBoosters::getInstance()->getBoosterConfig(booster);
    const auto found = config.find(key);
    if (found == config.end()) {
        engine::log("UIMapDailyGiftItem: booster \"%s\" has no \"%s\"", booster.c_str(), key);
        return 0;
    }
    return found->second.asDouble();
}

// A percentage cut to whole points; a multiplier such as 1.2 lands a hair
// below 20 in binary, which must still read 20.
std::string wholePercent(double percent) {
    // Truncation goes toward zero, so the nudge points away from zero for either sign: 19.9999999
    // reads 20 and -19.9999999 reads -20, while 33.4 still reads 33.
    return std::to_string(engine::truncateSaturating<int>(percent + (percent < 0 ? -1e-6 : 1e-6)));
}

// An absent key yields one shared empty value, so lookups can be chained without a test. The
// result otherwise refers into `map`, so a temporary map has to be used up within the same full
// expression.
const Value& entryOf(const ValueMap& map, const char* key) {
    static const Value none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

// The text with its first "%s" replaced by `argument`; the text is data, so
// it is never handed to printf.
std::string fillPlaceholder(const std::string& text, const std::string& argument) {
    // Only the first placeholder is filled: "+%s HP" with "20" becomes "+20 HP". A text without
    // one comes back unchanged and the argument is dropped.
    const std::string::size_type at = text.find("%s");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + argument + text.substr(at + 2);
}

// The exponential ease keeps the node almost opaque at first and does most of the fading near the
// end.
engine::FiniteTimeAction* fadeOutEased(float seconds) {
    return engine::EaseExponentialIn::create(GVFadeOut::create(seconds));
}

// Gives the node a program state of its own. The node keeps its own reference, so the one from
// `new` is released here; without that each change of look would leak a state. Null is accepted
// because several parts of a card exist only for some gifts.
void setProgram(engine::Node* node, bool grey) {
    if (node == nullptr) return;
    auto* state =
        new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(
            grey ? engine::backend::ProgramType::GRAY_SCALE
                 : engine::backend::ProgramType::POSITION_TEXTURE_COLOR));
    node->setProgramState(state);
    state->release();
}

}  // namespace

// The new card is laid out but shows no gift yet; the pictures, texts and state appear with
// refresh().
UIMapDailyGiftItem* UIMapDailyGiftItem::create(UIMapDailyGift* screen) {
    return engine::initAndAutorelease(new UIMapDailyGiftItem(),
                                      [&](UIMapDailyGiftItem* item) { return item->init(screen); });
}

bool UIMapDailyGiftItem::init(UIMapDailyGift* owner) {
    if (!GVGameObject::init()) return false;
    screen = owner;
    // Opacity cascades from the card through its nested containers, so a single fade on the card
    // reaches them. Each level in between has to switch this on as well, hence the repeated calls
    // below.
    setCascadeOpacityEnabled(true);
    // The frame comes before any layout, since the positions below are worked out from the content
    // size it gives the card.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kContainerFrame) != nullptr) {
        setSpriteFrame(kContainerFrame);
    } else {
        engine::log("UIMapDailyGiftItem: no image \"%s\"", kContainerFrame);
    }
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;

    engine::Sprite* marker = spriteOrEmpty("daily_rewards_reward_container0002.png");
    marker->setPosition(w / 2, h / 2);
    addChild(marker);
    setFocusSprite(marker);
    registerMouseListener(marker);

    heading = spriteOrEmpty("daily_rewards_reward_heading_0002.png");
    heading->setPosition(191, 350);
    heading->setCascadeOpacityEnabled(true);
    addChild(heading);
    headingHighlight = spriteOrEmpty("daily_rewards_reward_heading_0001.png");
    headingHighlight->setAnchorPoint(Vec2::ZERO);
    headingHighlight->setVisible(false);
    heading->addChild(headingHighlight);
    const engine::Size headingSize = heading->getContentSize();
    const std::string blaster = GVUtils::getFontPath("Summer Blaster Italic.otf");
    const std::string bold = GVUtils::getFontPath("Freeroad Bold.ttf");
    headingLabel = GVUtils::createLabelWithDimensions(
        "", blaster, 25, Color3B(49, 32, 18), engine::Size(0, 0), 1, 1, headingSize.width / 2,
        headingSize.height / 2, 0.5f, 0.5f);
    if (headingLabel != nullptr) {
        headingLabel->enableOutline(Color4B(255, 241, 190, 255), 2);
        headingLabel->setAdditionalKerning(2);
        headingLabel->setCascadeOpacityEnabled(true);
        heading->addChild(headingLabel);
    }

    cardContainer = engine::Node::create();
    cardContainer->setPosition(w / 2, h / 2 + 26);
    cardContainer->setCascadeOpacityEnabled(true);
    addChild(cardContainer);
    // Kept so that refresh() can place the container from a fixed origin; shifting it from its
    // current position would move it further down on each refresh.
    containerBasePosition = cardContainer->getPosition();

    cardPicture = spriteOrEmpty("cards_background_0001.png");
    cardPicture->setAnchorPoint(Vec2(0.5f, 0.5f));
    cardPicture->setCascadeOpacityEnabled(true);
    cardContainer->addChild(cardPicture);
    glow = spriteOrEmpty("shop_card_amount_light_0001.png");
    glow->setAnchorPoint(Vec2(0.5f, 0.5f));
    glow->setPosition(cardPicture->getContentSize().width / 2, 0);

    amountRow = engine::Node::create();
    amountRow->setCascadeOpacityEnabled(true);
    cardContainer->addChild(amountRow, 2);
    rewardIcon = spriteOrEmpty("daily_rewards_iconsrewards_0002.png");
    amountRow->addChild(rewardIcon, 3);
    amountLabel = GVUtils::createLabelWithDimensions("", blaster, 26, Color3B::WHITE,
                                                     engine::Size(0, 0), 1, 1, 0, 0, 0.5f, 0.5f);
    if (amountLabel != nullptr) {
        // The glow hangs under the label at a negative order, so it is drawn behind the amount and
        // moves with it.
        amountLabel->setCascadeOpacityEnabled(true);
        amountRow->addChild(amountLabel, 2);
        amountLabel->addChild(glow, -1);
    }

    claimButton = spriteOrEmpty("daily_rewards_reward_button.png");
    claimButton->setPosition(w / 2, h / 2 - 140);
    claimButton->setVisible(false);
    claimButton->setCascadeOpacityEnabled(true);
    addChild(claimButton);
    // An endless pulse, half a second down to opacity 117 and half a second back to 255. It sets
    // the opacity on every frame, so the claim code stops the button's actions before it fades the
    // button out.
    claimButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseIn::create(engine::FadeTo::create(0.5f, 117), 1.0f),
                                 engine::FadeTo::create(0.5f, 255), nullptr)));

    const int language = GameSave::getInstance()->getLanguage();
    // Arabic is tested first and gets 12 whatever its number is; languages 10 to 13 get 9 and the
    // others stay centred.
    const float claimLift = language == GVUtils::kLanguageArabic
                                ? 12.0f
                                : (language >= 10 && language <= 13 ? 9.0f : 0);
    const engine::Size buttonSize = claimButton->getContentSize();
    claimLabel = GVUtils::createLabelWithDimensions(GVUtils::getLocalizedString("BUTTON_CLAIM"),
                                                    bold, 35, kButtonTextColour, engine::Size(0, 0),
                                                    1, 1, buttonSize.width / 2,
                                                    buttonSize.height / 2 + claimLift, 0.5f, 0.5f);
    if (claimLabel != nullptr) {
        claimLabel->enableOutline(Color4B(0, 0, 0, 255), 2);
        claimButton->addChild(claimLabel);
    }

    // A holder for the price, so that the language offset is applied once and the label and its
    // icon keep their own small offsets.
    priceNode = engine::Node::create();
    priceNode->setPosition(
        buttonSize.width / 2,
        buttonSize.height / 2 + (language == GVUtils::kLanguageArabic ? 5.0f : 0));
    priceNode->setCascadeOpacityEnabled(true);
    claimButton->addChild(priceNode);
    priceLabel = GVUtils::createLabelWithDimensions("", bold, 32, kButtonTextColour,
                                                    engine::Size(0, 0), 1, 1, 1.5f, 0, 0.5f, 0.5f);
    if (priceLabel != nullptr) {
        priceLabel->setVisible(false);
        priceLabel->enableOutline(Color4B(0, 0, 0, 255), 2);
        priceLabel->setCascadeOpacityEnabled(true);
        priceNode->addChild(priceLabel);
        // The icon is a child of the price label and exists only together with it.
        plutoniumIcon = spriteOrEmpty("daily_rewards_reward_buttons_icons_0002.png");
        plutoniumIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
        plutoniumIcon->setVisible(false);
        priceLabel->addChild(plutoniumIcon);
        updatePrice();
    }

    auto* touches = engine::EventListenerTouchOneByOne::create();
    // A touch accepted by onTouchBegan() goes no further, so nodes behind the card do not react to
    // it.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    // The dispatcher drops a scene-graph listener together with its node, so the `this` captured
    // above does not outlive the card.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    padlock = spriteOrEmpty("daily_rewards_padlock.png");
    padlock->setPosition(w / 2, h / 2 - 127);
    // The padlock is greyed once here and is not among the parts that setGreyed() switches.
    setProgram(padlock, true);
    padlock->setVisible(false);
    addChild(padlock);

    // An unseen rectangle that defines where the card can be touched: x from 45 to 330 and y from
    // 40 to 380 in the card's coordinates, smaller than the artwork if that extends further.
    // Opacity 0 hides it without affecting the geometry touchInside() reads.
    hitArea = engine::Sprite::create();
    hitArea->setAnchorPoint(Vec2::ZERO);
    hitArea->setTextureRect(engine::Rect(0, 0, 285, 340));
    hitArea->setPosition(45, 40);
    hitArea->setColor(Color3B::RED);
    hitArea->setOpacity(0);
    addChild(hitArea);

    shine = GVMenuObject::createWithSkeleton("daily_gift_shinecard");
    if (shine != nullptr) {
        shine->setVisible(false);
        cardContainer->addChild(shine);
        GVMenuObject* body = shine;
        // The random wait of 1 to 4 seconds keeps several cards from shining in step; after it,
        // "run" repeats with a pause of 3 seconds. The captured pointer is the node that runs the
        // action, so it stays valid as long as the action does.
        shine->runAction(engine::Sequence::create(
            engine::DelayTime::create(GVUtils::randomFloat(1, 4)), engine::Show::create(),
            engine::CallFunc::create([body] {
                body->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    body->animationStep("run"), engine::DelayTime::create(3.0f), nullptr)));
            }),
            nullptr));
        // Starts the shine fully transparent. Being shown by the sequence above is not enough to
        // see it: setGreyed() fades it in for a coloured card and out for a grey one.
        shine->runAction(GVFadeOut::create(0));
    }

    claimAnimation = GVMenuObject::createWithSkeleton("RewardDailyAnim");
    if (claimAnimation != nullptr) {
        claimAnimation->setPosition(0, 35);
        claimAnimation->setVisible(false);
        cardContainer->addChild(claimAnimation);
    }
    return true;
}

// The empty string for a card-linked type means that the picture comes from the card's data
// instead. Types not named here, "booster_infinite_scrap" among them, share the last frame.
std::string UIMapDailyGiftItem::getBoosterCardImage(const std::string& type) {
    if (isCardLinkedBooster(type)) return "";
    if (type == "booster_units_extra_hp") return "daily_rewards_cards_0005.png";
    if (type == "booster_infinite_xp") return "daily_rewards_cards_0003.png";
    if (type == "booster_infinite_hp") return "daily_rewards_cards_0001.png";
    if (type == "booster_infinite_dmg") return "daily_rewards_cards_0002.png";
    return "daily_rewards_cards_0004.png";
}

// Both the number drawn on the card and the number granted come from here. Fractions are dropped:
// 5 copies at a multiplier of 1.5 give 7.
int UIMapDailyGiftItem::getCopiesGranted() const {
    const float multiplier = DailyGiftSystem::getInstance()->getRewardMultiplier(gift_);
    // A plain cast of a float beyond the range of int would be undefined, hence the helper.
    return engine::truncateSaturating<int>(std::floor(multiplier * static_cast<float>(gift_.xp)));
}

// The held part of what the next level needs: 30 of 120 gives 1 - 90/120 = 0.25. A need of zero or
// less counts as full, which also avoids a division by zero. The result exceeds 1 when more is
// held than needed; the caller caps it.
float UIMapDailyGiftItem::fillShare(int held, int needed) {
    if (needed <= 0) return 1.0f;
    return 1.0f - static_cast<float>(needed - held) / static_cast<float>(needed);
}

// `status` is the state last drawn, so this is true while the gift is already unlocked but the
// card still looks locked. The refresh that follows sets "available", which makes it false again,
// so the card is not redrawn on later checks.
bool UIMapDailyGiftItem::isUnlockPending() const {
    return DailyGiftSystem::getInstance()->isGiftUnlocked(gift_) &&
           (status == "blocked" || status == "plutonium");
}

void UIMapDailyGiftItem::refreshIfUnlocked() {
    if (isUnlockPending()) refresh();
}

void UIMapDailyGiftItem::updatePrice() {
    if (priceLabel != nullptr) {
        priceLabel->setString(
            GVUtils::intToString(DailyGiftSystem::getInstance()->getSpeedupCost()));
    }
    if (plutoniumIcon != nullptr && priceLabel != nullptr) {
        // Puts the icon's right edge 3 units left of the price: an icon 40 wide is centred at -23
        // and ends at -3. Done after the text is set, because the height of the label enters the
        // calculation.
        plutoniumIcon->setPosition(-3 - plutoniumIcon->getContentSize().width / 2,
                                   priceLabel->getContentSize().height / 2 + 3);
    }
    // An offer for plutonium is drawn in colour exactly while it is affordable.
    if (status == "plutonium" && !claimed) {
        // The look is changed only when affordability flips, since setGreyed() starts a fade of
        // the shine and rebuilds the amount's shadow. A claimed card is left alone, so paying for
        // it cannot turn it grey.
        const bool poor = GameCurrencies::getInstance()->getPlutonium() <
                          DailyGiftSystem::getInstance()->getSpeedupCost();
        if (poor != greyed) setGreyed(poor);
    }
}

// ---- Drawing ----

void UIMapDailyGiftItem::refresh() {
    // Can be called repeatedly: each call sets absolute positions and replaces the parts that
    // depend on the gift.
    cardContainer->setPosition(containerBasePosition - Vec2(0, 20));
    // The look of a copies gift is the default; drawBooster() overwrites these colours, the offset
    // and the lift.
    amountColour = kCopiesColour;
    amountOutlineColour = kCopiesOutline;
    amountShadowColour = kCopiesShadow;
    Vec2 amountOffset(-9, 3);
    float iconLift = 0;
    cardPicture->setScale(1.0f);
    std::string description = GVUtils::getLocalizedString(gift_.description);

    // The amount decides the drawing: an xp of 1 or more is drawn as copies, and an xp below 1
    // with a booster name as a booster. With neither, the pictures stay as they were.
    if (gift_.xp < 1 && !gift_.booster.empty()) {
        drawBooster(description, amountOffset, iconLift);
    } else if (gift_.xp >= 1) {
        drawCopies();
    }

    // Removal can destroy the label, so the pointer is cleared at once; it stays null when there
    // is no description, and setGreyed() and fadeCardAway() test for that.
    if (descriptionLabel != nullptr) {
        descriptionLabel->removeFromParent();
        descriptionLabel = nullptr;
    }
    if (!description.empty()) {
        descriptionLabel = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString(description), GVUtils::getFontPath("Freeroad Bold.ttf"), 16,
            kDescriptionColour, engine::Size(0, 0), 1, 1, 0, -99, 0.5f, 0.5f);
        if (descriptionLabel != nullptr) cardContainer->addChild(descriptionLabel, 2);
    }
    applyAmountLook();
    // Has to follow the drawing above, since it measures the amount's text and the picture at its
    // final scale.
    layOutAmountRow(amountOffset, iconLift);
    updatePrice();
    // Comes last because the grey look is applied part by part, and the level bar, boost animation
    // and description have only just been created. Run earlier, it would leave them coloured on a
    // locked card.
    applyState();
}

// The three reference parameters are results: the description with its percentage filled in, and
// the placement that refresh() passes on to layOutAmountRow().
void UIMapDailyGiftItem::drawBooster(std::string& description, Vec2& amountOffset,
                                     float& iconLift) {
    const std::string& type = gift_.booster;
    std::string picture = getBoosterCardImage(type);
    // Time is held in seconds and shown in minutes, so 900 reads "15m".
    if (amountLabel != nullptr) amountLabel->setString(std::to_string(gift_.time / 60) + "m");
    amountOffset = Vec2(-13, 3);

    float pictureScale = 1.0f;
    // Stays empty for types without a percentage, and their description is then left untouched.
    std::string argument;
    if (isCardLinkedBooster(type)) {
        picture =
            entryOf(CardManager::getInstance()->getCardData(gift_.card), "icon_new").asString();
        pictureScale = type == "booster_hero_respawn" ? kHeroPictureScale : kCardPictureScale;
    }
    if (type == "booster_hero_respawn") {
        // The settings hold what remains of the cooldown while the text names what is saved: a
        // multiplier of 0.75 reads 25.
        argument = wholePercent(
            100 - 100 * configNumber(kHeroRespawn, "hero_respawn_cooldown_multiplier"));
    } else if (type == "booster_tactics_cooldown") {
        argument = wholePercent(
            100 - 100 * configNumber("tactics_cooldown", "tactics_cooldown_multiplier"));
    } else if (type == "booster_units_extra_hp") {
        // Here the multiplier lies above 1 and the text names the gain: 1.2 reads 20.
        argument = wholePercent(100 * (configNumber("units_hp", "allies_hp_multiplier") - 1));
    }
    if (type == "booster_units_extra_hp" || isInfiniteBooster(type)) amountOffset = Vec2(-14, 12);
    if (!argument.empty()) description = fillPlaceholder(description, argument);

    showFrame(rewardIcon, "daily_rewards_iconsrewards_0001.png");
    // The picture is set before the boost animation is placed, because the animation is centred on
    // the content size of the new picture.
    showFrame(cardPicture, picture);
    cardPicture->setScale(pictureScale);
    showFrame(glow, "daily_rewards_iconsGlow_0001.png");

    // The mark and the animation are taken down before they are rebuilt, so a second refresh does
    // not stack them, and a pointer left null tells the fades and setGreyed() to skip the part.
    if (infiniteMark != nullptr) {
        infiniteMark->removeFromParent();
        infiniteMark = nullptr;
    }
    if (isInfiniteBooster(type)) {
        infiniteMark = spriteOrEmpty("daily_rewards_infinito.png");
        infiniteMark->setAnchorPoint(Vec2(0.5f, 0.5f));
        infiniteMark->setPosition(cardPicture->getPosition());
        cardContainer->addChild(infiniteMark);
    }
    if (boostAnimation != nullptr) {
        boostAnimation->removeFromParent();
        boostAnimation = nullptr;
    }
    if (isCardLinkedBooster(type)) {
        boostAnimation = GVMenuObject::createWithSkeleton("card_boost_anim");
        if (boostAnimation != nullptr) {
            const engine::Size pictureSize = cardPicture->getContentSize();
            boostAnimation->setPosition(pictureSize.width / 2, pictureSize.height / 2);
            // The animation is a child of the picture and inherits its scale. A hero picture is
            // shown at 0.4, and 0.4 * 1.39267 is about 0.557, nearly the 0.55882 of other cards,
            // so the effect looks the same size on both.
            if (type == "booster_hero_respawn") boostAnimation->setScale(kHeroBoostScale);
            cardPicture->addChild(boostAnimation);
            boostAnimation->playAnimation("big", true);
        }
    }
    amountColour = kBoosterColour;
    amountOutlineColour = kBoosterOutline;
    amountShadowColour = kBoosterShadow;
    iconLift = 3;
}

void UIMapDailyGiftItem::drawCopies() {
    CardManager* cards = CardManager::getInstance();
    const ValueMap& data = cards->getCardData(gift_.card);
    const Value& info = entryOf(data, "info");
    // The type is checked before the value is read as a map. A card without "info" is treated as
    // not being a hero.
    const bool hero =
        info.getType() == Value::Type::MAP && entryOf(info.asValueMap(), "is_hero").asBool();
    showFrame(cardPicture, entryOf(data, "icon_new").asString());
    cardPicture->setScale(hero ? kHeroPictureScale : kCardPictureScale);
    showFrame(glow, "daily_rewards_iconsGlow_0002.png");
    if (amountLabel != nullptr) amountLabel->setString(std::to_string(getCopiesGranted()));

    // Removing the old bar takes its fills, badge and label with it, so all of them are made anew
    // below.
    if (levelBar != nullptr) levelBar->removeFromParent();
    levelBar = spriteOrEmpty("deck_card_level_bar_0001.png");
    levelBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    levelBar->setPosition(5, -79);
    levelBar->setScaleX(1.35f);
    levelBar->setCascadeOpacityEnabled(true);
    // With cascading on, opacity 0 also hides everything attached to the bar until its opacity is
    // raised.
    levelBar->setOpacity(0);
    cardContainer->addChild(levelBar);

    completedBar = spriteOrEmpty("deck_card_level_bar_completed.png");
    completedBar->setAnchorPoint(Vec2(0, 0.5f));
    completedBar->setPosition(0, 5);
    completedBar->setVisible(false);
    levelBar->addChild(completedBar);
    levelBadge = spriteOrEmpty("deck_card_level_0001.png");
    levelBadge->setPosition(0, 6);
    levelBadge->setCascadeOpacityEnabled(true);
    // Cancels the bar's horizontal stretch of 1.35, so the badge and its number keep their
    // proportions.
    levelBadge->setScaleX(1 / 1.35f);
    levelBar->addChild(levelBadge, 1);
    levelLabel = GVUtils::createLabelWithDimensions(
        std::to_string(cards->getCardLevel(gift_.card)), GVUtils::getFontPath("Freeroad Bold.ttf"),
        18, Color3B::BLACK, engine::Size(0, 0), 1, 1, 8.5f,
        levelBadge->getContentSize().height / 2 - 1, 0.5f, 0.5f);
    if (levelLabel != nullptr) levelBadge->addChild(levelLabel);
    upperFill = spriteOrEmpty("deck_card_level_bar_0003.png");
    lowerFill = spriteOrEmpty("deck_card_level_bar_0002.png");
    for (engine::Sprite* fill : {upperFill, lowerFill}) {
        // Anchored at the left edge, so that scaling in x makes a fill grow to the right.
        fill->setAnchorPoint(Vec2(0, 0.5f));
        fill->setPosition(0, 5);
        levelBar->addChild(fill);
    }
    upperFill->setVisible(false);

    const int level = cards->getCardLevel(gift_.card);
    // A next level without data yields 0, which fillShare() treats as a full bar.
    const int needed = entryOf(cards->getLevelData(gift_.card, level + 1), "xp").asInt();
    // The fill is capped at 0.8 of its image: 30 of 120 gives 0.25, while 90 of 100, or more than
    // is needed, gives 0.8.
    const float share = std::min(fillShare(cards->getCardXp(gift_.card), needed), 0.8f);
    upperFill->setScaleX(share);
    lowerFill->setScaleX(share);
}

// Picks the colours from `greyed` and the amount colours refresh() has chosen, so it must run
// again whenever either changes. The old shadow is removed first, otherwise they would pile up
// under the label.
void UIMapDailyGiftItem::applyAmountLook() {
    if (amountLabel == nullptr) return;
    amountLabel->setTextColor(greyed ? Color4B(208, 208, 208, 255) : Color4B(amountColour, 255));
    amountLabel->enableOutline(greyed ? Color4B(5, 5, 5, 255) : amountOutlineColour, 2);
    if (amountShadow != nullptr) amountShadow->removeFromParent();
    amountShadow = GVUtils::addLabelShadow(
        amountLabel, greyed ? Color3B(252, 252, 252) : amountShadowColour, 2, 0.55f);
    if (amountShadow != nullptr) amountLabel->addChild(amountShadow);
}

void UIMapDailyGiftItem::layOutAmountRow(const Vec2& amountOffset, float iconLift) {
    // The row sits on the lower edge of the picture. The bounding box includes the scale, which
    // the plain content size would not.
    amountRow->setPosition(
        0, cardPicture->getPositionY() - cardPicture->getBoundingBox().size.height / 2);
    if (amountLabel == nullptr) return;
    amountLabel->setPosition(amountOffset);
    amountLabel->setAnchorPoint(Vec2(1, 0.5f));
    amountLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    rewardIcon->setAnchorPoint(Vec2(0, 0.5f));
    // Centres icon and label as a pair around the offset. With an icon 40 wide, a label 60 wide,
    // offset -9 and the picture at x 0, half is 50: the icon spans -53 to -13 and the label -25 to
    // 35. The two shifts of 6 make them overlap by 12, with the icon drawn in front because of its
    // higher order.
    const float half =
        (rewardIcon->getContentSize().width + amountLabel->getContentSize().width) / 2;
    rewardIcon->setPosition(amountOffset.x + cardPicture->getPositionX() - half + 6,
                            amountOffset.y + iconLift);
    amountLabel->setPositionX(amountLabel->getPositionX() + half - 6);
    const engine::Size labelSize = amountLabel->getContentSize();
    // In the label's own coordinates, since the glow is its child; it has to follow each change of
    // the text's width.
    glow->setPosition(labelSize.width / 2, labelSize.height / 2);
    headingHighlight->setVisible(false);
}

// Tests the states from best to worst: an unlocked gift is free even if it could also be sped up,
// and what is neither unlocked nor open to a speed-up is blocked.
void UIMapDailyGiftItem::applyState() {
    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    auto show = [](engine::Node* node, bool visible) {
        if (node != nullptr) node->setVisible(visible);
    };
    // Holds a text key and hides the member sprite of the same name within this method.
    std::string heading;
    bool grey = false;
    if (gifts->isGiftUnlocked(gift_)) {
        status = "available";
        heading = "UI_GIFT_BUTTON_READY";
        if (claimLabel != nullptr)
            claimLabel->setString(GVUtils::getLocalizedString("BUTTON_CLAIM"));
        show(claimButton, true);
        show(claimLabel, true);
        show(plutoniumIcon, false);
        show(priceLabel, false);
        show(padlock, false);
    } else if (gifts->canSpeedUp(gift_)) {
        status = "plutonium";
        heading = "UI_INFO_GET_IT";
        show(claimButton, true);
        show(plutoniumIcon, true);
        show(priceLabel, true);
        show(claimLabel, false);
        show(padlock, false);
        // A price that cannot be paid still shows the button, only in grey: with a cost of 50,
        // holding 49 is grey and holding 50 is coloured. Pressing it then ends in the refusal
        // sound.
        grey = GameCurrencies::getInstance()->getPlutonium() < gifts->getSpeedupCost();
    } else {
        status = "blocked";
        heading = "UI_GIFT_UPCOMING";
        show(padlock, true);
        show(claimButton, false);
        show(claimLabel, false);
        grey = true;
    }
    if (headingLabel != nullptr) headingLabel->setString(GVUtils::getLocalizedString(heading));
    setGreyed(grey);
}

// Switches the whole card between coloured and grey. Programs are not inherited by child nodes, so
// each part is listed; a part that is added to the card but not to this list keeps its colours
// when the card is greyed.
void UIMapDailyGiftItem::setGreyed(bool grey) {
    // Stored before anything else because applyAmountLook(), called below, reads it.
    greyed = grey;
    for (engine::Node* part :
         {static_cast<engine::Node*>(this), static_cast<engine::Node*>(cardPicture),
          static_cast<engine::Node*>(heading), static_cast<engine::Node*>(boostAnimation),
          static_cast<engine::Node*>(rewardIcon),
          static_cast<engine::Node*>(glow), static_cast<engine::Node*>(infiniteMark),
          static_cast<engine::Node*>(levelBar), static_cast<engine::Node*>(lowerFill),
          static_cast<engine::Node*>(upperFill), static_cast<engine::Node*>(levelBadge),
          static_cast<engine::Node*>(completedBar)}) {
        setProgram(part, grey);
    }
    // The shine is faded rather than recoloured, so a grey card does not shine at all.
    if (shine != nullptr)
        shine->runAction(grey ? static_cast<engine::Action*>(GVFadeOut::create(0.3f))
                              : static_cast<engine::Action*>(GVFadeIn::create(0.3f)));
    if (headingLabel != nullptr) {
        headingLabel->setTextColor(grey ? Color4B(102, 102, 102, 255) : Color4B(49, 32, 18, 255));
        headingLabel->enableOutline(
            grey ? Color4B(242, 242, 242, 255) : Color4B(255, 241, 190, 255), 2);
    }
    applyAmountLook();
    if (descriptionLabel != nullptr) {
        descriptionLabel->setTextColor(grey ? Color4B(208, 208, 208, 255)
                                            : Color4B(250, 219, 92, 255));
    }
}

// ---- Touches ----

bool UIMapDailyGiftItem::touchInside(engine::Touch* touch) const {
    // Converting into the area's own space takes the card's current scale into account, so the
    // test still fits while the press animation shrinks or grows the card. Points on the edge
    // count as inside.
    const Vec2 local = hitArea->convertToNodeSpace(touch->getLocation());
    const engine::Size size = hitArea->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Returning false leaves the touch to other listeners; only after true do the move and end
// callbacks follow.
bool UIMapDailyGiftItem::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    return isVisible() && touchInside(touch) && acceptsInput();
}

// The press look follows the finger, so sliding off the card shows that letting go there will not
// claim the gift.
void UIMapDailyGiftItem::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (touchInside(touch)) {
        GVUtils::playPressScale(this, true, 1.0f);
    } else {
        GVUtils::playReleaseScale(this, true, 1.0f);
    }
}

// Letting go outside cancels. Whether input is accepted is asked again, because the card's state
// can change while the finger is down; the bounce plays in either case.
void UIMapDailyGiftItem::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!touchInside(touch)) return;
    GVUtils::playBounceAnimation(this, "", 1.0f);
    if (acceptsInput()) doSubmit();
}

// ---- The claim ----

void UIMapDailyGiftItem::playSound(const char* name) {
    // Plays nothing when no sound engine has been created, and does not create one for the
    // purpose.
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated())
        sound->playSound(name);
}

// Uses the same lookups as the claim itself. A booster gift needs an entry that maps its type to a
// booster name, and a quantity of zero or more for that name; a copies gift needs at least 1 xp
// and a card that has data.
bool UIMapDailyGiftItem::canGrant() const {
    if (!gift_.booster.empty()) {
        const std::string name =
            entryOf(DailyGiftSystem::getInstance()->getBoosterGiftsKeys(), gift_.booster.c_str())
                .asString();
        return !name.empty() && GameBoosters::getInstance()->getBoosterQuantity(name) >= 0;
    }
    return gift_.xp >= 1 && !CardManager::getInstance()->getCardData(gift_.card).empty();
}

// True means the gift may be handed out now, and any price has already been taken. An unlocked
// gift costs nothing; a locked one must be open to a speed-up and affordable. Each refusal returns
// before any currency moves.
bool UIMapDailyGiftItem::tryClaim() {
    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    if (gifts->isGiftUnlocked(gift_)) return true;
    if (!gifts->canSpeedUp(gift_)) return false;
    // Read once, so that the amount checked is the amount charged: 60 held at a cost of 50 leaves
    // 10.
    const int cost = gifts->getSpeedupCost();
    GameCurrencies* currencies = GameCurrencies::getInstance();
    if (currencies->getPlutonium() < cost) return false;
    currencies->addPlutonium(-cost, "daily_gift_gold");
    // Sent after the deduction, so that listeners read the new balance.
    getEventDispatcher()->dispatchCustomEvent("update_currencies");
    paidWithPlutonium = true;
    return true;
}

void UIMapDailyGiftItem::doSubmit() {
    // Repeated here so that the rule holds for any caller, not just for the touch handler.
    if (!acceptsInput()) return;
    // A gift that cannot be granted is refused before anything is paid or
    // the gift leaves the list.
    if (!canGrant()) {
        engine::log(
            "UIMapDailyGiftItem: the gift \"%s\" (booster \"%s\", card \"%s\") cannot be granted",
            gift_.giftKey.c_str(), gift_.booster.c_str(), gift_.card.c_str());
        playSound(kRefusalSound);
        return;
    }
    if (!tryClaim()) {
        playSound(kRefusalSound);
        return;
    }
    // Set before the reward is handed out; from here on updatePrice() no longer changes this
    // card's look.
    claimed = true;
    if (claimAnimation != nullptr) claimAnimation->setVisible(true);
    clearFirstTimeFlag();
    if (!gift_.booster.empty()) {
        claimBooster();
    } else {
        claimCopies();
    }
}

// Only the gift marked as the first one touches the save; other claims leave it alone here.
void UIMapDailyGiftItem::clearFirstTimeFlag() {
    if (!gift_.firstTimeGift) return;
    GameSave* save = GameSave::getInstance();
    save->setTutorialFirstDailyGiftExperience(false);
    save->setSavePending(true);
}

void UIMapDailyGiftItem::claimBooster() {
    // The screen puts in the successor first, because the delayed fadeCardAway() below looks for
    // it in `replacement`.
    if (screen != nullptr) screen->replaceClaimedItem(this, paidWithPlutonium);
    const std::string name =
        entryOf(DailyGiftSystem::getInstance()->getBoosterGiftsKeys(), gift_.booster.c_str())
            .asString();
    // The timer is kept per card, except for hero respawn, where it is kept per "unit" entry of
    // the card's data.
    std::string key = gift_.card;
    if (name == kHeroRespawn)
        key = entryOf(CardManager::getInstance()->getCardData(gift_.card), "unit").asString();
    // A timer already running for this key runs longer, up to the booster's
    // longest time. No early stop for a hero whose respawn booster already
    // runs: that would take the gift without its reward and leave this card
    // claimed in place with its successor never faded in nor usable.
    GameBoosters::getInstance()->addBoosterTime(name, gift_.time, key);
    if (claimAnimation != nullptr) claimAnimation->playAnimation("claim", false);
    // The pause lets the claim animation begin before the card fades. The card runs this action
    // itself, so the action ends with the card and the captured `this` stays valid.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] {
                                           playSound(kClaimSound);
                                           fadeCardAway();
                                       }),
                                       nullptr));
}

void UIMapDailyGiftItem::claimCopies() {
    CardManager* cards = CardManager::getInstance();
    // Read before the copies are added, because adding them can raise the level and the level-up
    // display starts from the old one.
    const int oldLevel = cards->getCardLevel(gift_.card);
    cards->addCardAmount(gift_.card, getCopiesGranted());
    const int newLevel = cards->getCardLevel(gift_.card);
    // Time set aside for the level-up display: one step per level gained plus a last one, and an
    // extra delay if no level was gained. With a stepDelay of 0.5, going from level 3 to 5 takes 3
    // * 1.16 = 3.48 seconds, and staying at the same level takes 1.16 + 0.5 = 1.66.
    const float total = static_cast<float>(newLevel - oldLevel + 1) * (stepDelay + 0.66f) +
                        (newLevel > oldLevel ? 0.0f : stepDelay);
    if (screen != nullptr) screen->replaceClaimedItem(this, paidWithPlutonium);
    if (claimAnimation != nullptr) claimAnimation->playAnimation("claim", false);
    // The copies are already granted at this point, so cutting this sequence short loses only the
    // display.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this, oldLevel] {
            playSound(kClaimSound);
            startLevelUpSequence(oldLevel);
        }),
        engine::DelayTime::create(total), engine::CallFunc::create([this] { fadeCardAway(); }),
        nullptr));
    if (claimLabel != nullptr) claimLabel->runAction(fadeOutEased(0.4f));
    // The button goes now, while the card stays for the level-up display; its pulse is stopped
    // first, or it would keep bringing the opacity back up.
    claimButton->stopAllActions();
    claimButton->runAction(fadeOutEased(0.4f));
}

// ---- Fades ----

void UIMapDailyGiftItem::onExit() {
    // A sound does not end with the node that started it, so it is stopped when the card leaves
    // the scene, even in the middle of a level-up.
    stopChargingSound();
    GVGameObject::onExit();
}

void UIMapDailyGiftItem::fadeCardAway() {
    // Clears whatever an earlier animation left on the container. The move and scale below are
    // relative, so the scale must start from 1.0 to end at 1.3.
    cardContainer->stopAllActions();
    cardContainer->setScale(1.0f);
    cardContainer->setRotation(0);
    cardContainer->runAction(engine::Spawn::create(
        engine::EaseExponentialOut::create(engine::MoveBy::create(0.8f, Vec2(0, 50))),
        engine::EaseQuarticActionOut::create(engine::ScaleBy::create(0.3f, 1.3f)),
        fadeOutEased(0.7f), nullptr));
    // The boost animation gets a fade of its own here, as it does in fadeIn() and fadeOut().
    if (boostAnimation != nullptr) boostAnimation->runAction(fadeOutEased(0.7f));
    if (descriptionLabel != nullptr) descriptionLabel->runAction(fadeOutEased(0.4f));
    if (claimLabel != nullptr) claimLabel->runAction(fadeOutEased(0.4f));
    claimButton->stopAllActions();
    claimButton->runAction(fadeOutEased(0.4f));
    // The card removes itself once its fade is over, and this is what takes a claimed card out of
    // the container.
    runAction(
        engine::Sequence::create(fadeOutEased(0.7f), engine::RemoveSelf::create(true), nullptr));

    // The lambda captures this local instead of `this`, because the claimed card removes itself at
    // about the time the successor's fade ends. The successor runs the action itself and accepts
    // input only when it is fully visible.
    UIMapDailyGiftItem* next = replacement;
    if (next != nullptr) {
        next->fadeIn();
        next->runAction(engine::Sequence::create(
            engine::EaseExponentialIn::create(GVFadeIn::create(0.7f)),
            engine::CallFunc::create([next] { next->inputEnabled = true; }), nullptr));
    }
}

// Does not fade the card itself; the caller runs that fade. It hides the boost animation at once
// and brings it in between 0.3 and 0.6 seconds, and keeps `fadingIn` set for 0.7 seconds, the
// length of the caller's fade.
void UIMapDailyGiftItem::fadeIn() {
    if (boostAnimation != nullptr) {
        boostAnimation->runAction(GVFadeOut::create(0));
        boostAnimation->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                           GVFadeIn::create(0.3f), nullptr));
    }
    fadingIn = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.7f),
                                       engine::CallFunc::create([this] { fadingIn = false; }),
                                       nullptr));
}

// Fades the card together with the boost animation and the shine, which are given their own fades
// of the same length. Unlike fadeCardAway(), it leaves the card in the container.
void UIMapDailyGiftItem::fadeOut(float seconds) {
    runAction(GVFadeOut::create(seconds));
    if (boostAnimation != nullptr) boostAnimation->runAction(GVFadeOut::create(seconds));
    if (shine != nullptr) shine->runAction(GVFadeOut::create(seconds));
}
