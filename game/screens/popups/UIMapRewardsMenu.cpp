/*
 * Runs the reward popup, from reward maps to a chest that gives up its cards tap by tap, and then
 * to a paged recap with a button to go on or leave. Reading a reward fills two stores: a queue
 * that the chest empties, and recap lists that add up amounts by card type. A single reward may
 * start with a chest, while a list of rewards goes straight to the recap. The steps are chained by
 * timed actions on the menu, each ending in a call to the next. The shared state value decides
 * what a tap does, and Busy makes a tap do nothing while something is moving.
 */
#include "game/screens/popups/UIMapRewardsMenu.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "game/core/GVExoSkeletonAttachPointLabel.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/popups/RewardsArt.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVActionBrightness.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// The largest 32-bit signed integer, used as the z-order of the white flash so that no sibling can
// have a higher one.
constexpr int kTopZ = 2147483647;
const engine::Color3B kButtonText(36, 25, 18);

// The finder lives in a function-local static, which is built on first use. It can therefore be
// set before any menu exists, and one setting serves every menu.
UIMapRewardsMenu::HostFinder& hostFinder() {
    static UIMapRewardsMenu::HostFinder finder;
    return finder;
}

// Gives null when no finder is set, when no scene is running, or when the finder itself finds
// nothing. The finder is tested before it is called because an empty std::function throws. The
// callers read null as "not in a stage".
RewardsStageHost* findHost() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return hostFinder() && running != nullptr ? hostFinder()(running) : nullptr;
}

// A key that is absent or holds nothing counts as absent.
const Value* valueAt(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() || found->second.getType() == Value::Type::NONE ? nullptr : &found->second;
}

// An absent key reads as 0, so a missing amount and an amount of zero look the same here. Where
// that difference matters, the callers test valueAt instead.
int intAt(const ValueMap& map, const std::string& key) {
    const Value* value = valueAt(map, key);
    return value != nullptr ? value->asInt() : 0;
}

std::string stringAt(const ValueMap& map, const std::string& key) {
    const Value* value = valueAt(map, key);
    return value != nullptr ? value->asString() : std::string();
}

// Returns a reference into `map`, or to one static empty vector when the key is absent or holds
// another type. A caller can loop over the result without a check, but must not keep it once the
// map is changed or replaced.
const ValueVector& vectorAt(const ValueMap& map, const std::string& key) {
    static const ValueVector empty;
    const Value* value = valueAt(map, key);
    return value != nullptr && value->getType() == Value::Type::VECTOR ? value->asValueVector() : empty;
}

// An element that is not a map reads as an empty one, so a malformed card becomes an entry with an
// empty type and amount 0 instead of a failed conversion.
const ValueMap& mapOf(const Value& value) {
    static const ValueMap empty;
    return value.getType() == Value::Type::MAP ? value.asValueMap() : empty;
}

// With `readNew` false the "new" flag is not even looked up and the entry counts as not new. Gold
// cards are read that way.
RewardEntry cardEntry(const ValueMap& card, bool readNew) {
    const Value* isNew = readNew ? valueAt(card, "new") : nullptr;
    return RewardEntry{stringAt(card, "type"), intAt(card, "amount"), isNew != nullptr && isNew->asBool()};
}

// Returns the id of the playing sound, or 0 when there is no sound engine yet. stopRattle relies
// on 0 meaning that there is nothing to stop.
int playSound(const std::string& name) {
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated();
    return sound != nullptr ? sound->playSound(name) : 0;
}

engine::FiniteTimeAction* call(std::function<void()> body) { return engine::CallFunc::create(std::move(body)); }

// The result does nothing until a node runs it. The menu runs these on itself, so its own
// stopAllActions also cancels a body that is still waiting.
engine::FiniteTimeAction* after(float delay, std::function<void()> body) {
    return engine::Sequence::create(engine::DelayTime::create(delay), call(std::move(body)), nullptr);
}

// Adds to the first entry of the same type, or appends a new one, so the list keeps the order in
// which types first came. The held entry keeps its own new flag: {"a", 2, new} followed by {"a",
// 3, not new} gives one entry of 5, still new.
void mergeInto(std::vector<RewardEntry>& list, const RewardEntry& entry) {
    for (RewardEntry& held : list) {
        if (held.type != entry.type) continue;
        held.amount += entry.amount;
        return;
    }
    list.push_back(entry);
}

// The place and scale of recap cards, by the number of cards on the page.
struct RecapLayout {
    // Offset of the first card from the centre of the page. Cards then fill a row from left to
    // right, and a negative rowStep puts the next row lower.
    Vec2 firstOffset;
    int columns;
    float columnStep;
    float rowStep;
    float scale;
};

// Picks a grid for `n` cards. For n = 3 the x offsets are -170, 0 and 170. For n = 5 the first row
// holds -150, 0 and 150 at y 97, and the second row holds -150 and 0 at y 97 - 175 = -78.
// `columns` is at least 1 in every case, because showRecapPage divides by it.
RecapLayout recapLayout(int n) {
    if (n <= 1) return {Vec2(0, 0), 1, 0, 0, 1.5f};
    if (n == 2) return {Vec2(-90, 0), 2, 180, 0, 1.5f};
    if (n == 3) return {Vec2(-170, 0), 3, 170, 0, 1.5f};
    if (n == 4) return {Vec2(-75, 97.5f), 2, 150, -175, 1.3f};
    if (n <= 6) return {Vec2(-150, 97), 3, 150, -175, 1.3f};
    if (n <= 8) return {Vec2(-202.5f, 82), 4, 135, -165, 1.2f};
    if (n <= 12) return {Vec2(-150, 120), 4, 100, -120, 0.9f};
    // From 13 cards on there are five columns, with x running from -200 to 200. With 15 cards the
    // rows sit at y 120, 0 and -120.
    return {Vec2(-200, 120), 5, 100, -120, 0.9f};
}

// The children of a card that are game objects drawn by a skeleton (its
// badges and glows).
std::vector<GVGameObject*> skeletonChildren(engine::Node* node) {
    // Looks at direct children only; a skeleton deeper down is not found. The callers use the
    // result to give these bodies a fade of their own beside the card's.
    std::vector<GVGameObject*> found;
    for (engine::Node* child : node->getChildren()) {
        auto* object = dynamic_cast<GVGameObject*>(child);
        if (object != nullptr && object->getAnimationKind() == GVGameObject::KindExoSkeleton) found.push_back(object);
    }
    return found;
}

// The amount's colours, the light behind it and the sign before it. Currencies read like "+50" and
// card copies like "x3".
struct CardLook {
    engine::Color3B text;
    engine::Color3B shadow;
    const char* light;
    const char* prefix;
};

// The type is tested before the rarity, since the currencies have no card data and arrive with an
// empty rarity. A rarity that matches neither name, the empty one included, falls through to the
// last look.
CardLook cardLook(const std::string& type, const std::string& rarity) {
    if (type == "coins") return {{255, 237, 113}, {255, 255, 223}, "shop_card_amount_light_0002.png", "+"};
    if (type == "plutonium") return {{173, 213, 78}, {255, 255, 157}, "shop_card_amount_light_0001.png", "+"};
    if (rarity == "epic") return {{254, 214, 251}, {255, 240, 255}, "shop_card_amount_light_0003.png", "x"};
    if (rarity == "rare") return {{255, 158, 63}, {255, 227, 210}, "shop_card_amount_light_0002.png", "x"};
    return {{177, 210, 113}, {255, 255, 167}, "shop_card_amount_light_0001.png", "x"};
}

}  // namespace

// ---- Creation ----

UIMapRewardsMenu::UIMapRewardsMenu()
    : chestTypes_{{"free_chest", {"wood", "vl_sfx_woodenChestRattle"}},
                  {"wood", {"wood", "vl_sfx_woodenChestRattle"}},
                  {"silver", {"military", "vl_sfx_shopMilitaryCrates"}},
                  {"challenge", {"sport", "vl_sfx_scavengerCrateRattle"}},
                  {"levelrewards", {"ammo", "vl_sfx_woodenChestRattle"}},
                  {"daily_gift_special", {"supply", "vl_sfx_scavengerCrateRattle"}},
                  {"shop1", {"metal", "vl_sfx_shopMilitaryCrates"}},
                  {"shop2", {"diesel", "vl_sfx_dieselCrateRattle"}},
                  {"shop3", {"tech", "vl_sfx_shopTechCrateRattle"}},
                  {"tutorial1", {"wood", "vl_sfx_woodenChestRattle"}},
                  {"tutorial2", {"wood", "vl_sfx_woodenChestRattle"}},
                  {"boss_t3", {"wood", "vl_sfx_woodenChestRattle"}},
                  {"wood_chainer", {"wood", "vl_sfx_woodenChestRattle"}},
                  {"wood_viper", {"wood", "vl_sfx_woodenChestRattle"}},
                  {"stage5", {"wood", "vl_sfx_woodenChestRattle"}}} {}

UIMapRewardsMenu* UIMapRewardsMenu::create(const ValueVector& rewards, bool firstWin) {
    return engine::initAndAutorelease(new UIMapRewardsMenu(), [&](UIMapRewardsMenu* menu) {
        return menu->initWithRewardList(rewards, firstWin);
    });
}

UIMapRewardsMenu* UIMapRewardsMenu::create(const ValueMap& reward) {
    return engine::initAndAutorelease(new UIMapRewardsMenu(),
                                      [&](UIMapRewardsMenu* menu) { return menu->initWithReward(reward); });
}

UIMapRewardsMenu::~UIMapRewardsMenu() = default;

void UIMapRewardsMenu::setHostFinder(HostFinder finder) { hostFinder() = std::move(finder); }

// Starts the recap for several rewards. A rewardList_ that is not empty is also how the later code
// knows this path: showRewards, createFlash and exitMenu all test it.
bool UIMapRewardsMenu::initWithRewardList(const ValueVector& rewards, bool firstWin) {
    firstWin_ = firstWin;
    rewardList_ = rewards;
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    // Must come before processReward, which may create a chest: this call loads the rewards art
    // and gives the menu its scale and position.
    buildInterface();
    for (const Value& reward : rewardList_) {
        // Each pass replaces currentReward_, while the recap lists keep growing, so the recap
        // shows the sum of the whole list. Afterwards currentReward_ holds the last reward.
        currentReward_ = mapOf(reward);
        processReward();
    }
    if (cover_ != nullptr) fadeInCover(cover_, 230);
    runAction(after(0.3f, [this] { showRecapPage(); }));
    return true;
}

// Starts the popup for one reward. rewardList_ stays empty here, which later sends the flash to
// the map's UI layer and makes leaving a plain removal of the menu.
bool UIMapRewardsMenu::initWithReward(const ValueMap& reward) {
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    buildInterface();
    currentReward_ = reward;
    processReward();
    if (cover_ != nullptr) fadeInCover(cover_, findHost() != nullptr ? 245 : 230);
    // Goes through showRewards rather than straight to the recap, because a single reward may have
    // chests to open first.
    runAction(after(0.3f, [this] { showRewards(); }));
    return true;
}

// Builds what both kinds of popup share: the cover, the touch listener and the two buttons. Scale
// and position are set first because createButton converts a window position into the menu's space
// and needs the final transform.
void UIMapRewardsMenu::buildInterface() {
    RewardsArt::load();
    setName("UIMapRewardsMenu");
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setContentSize(engine::Size(kWidth, kHeight));
    setCascadeOpacityEnabled(false);
    const float scale = GVUtils::getWideScreenScale();
    setScale(scale);
    setPosition(window.width / 2, window.height / 2 - 20);

    if (QMCoverLayer* cover = QMCoverLayer::create(this)) {
        cover->setAnchorPoint(Vec2(0, 0));
        // Children are multiplied by the menu's scale, so window distances are divided by it. With
        // a window 1000 wide and a scale of 1.25, x is -400 here and shows as 500 points, half the
        // window. The 1/scale below likewise brings the cover back to a net scale of 1.
        cover->setPosition(-Vec2(window.width / scale, window.height / scale) / 2);
        cover->setScale(1.0f / scale);
        cover->setOpacity(240);
        addChild(cover, -1);
        cover_ = cover;
    }

    touchListener_ = engine::EventListenerTouchOneByOne::create();
    // Together with onTouchBegan returning true, this keeps a touch that the menu has taken from
    // reaching listeners that come after it.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);

    // Both buttons have the same art, text and place, and differ in their handler alone. They
    // start out disabled and invisible, and showRecapPage later brings up one or the other.
    exitButton_ = createButton(&UIMapRewardsMenu::onExitButton);
    nextButton_ = createButton(&UIMapRewardsMenu::onNextButton);
}

// Wraps a member function in a callback bound to this menu. Returns null when the button can't be
// made, so code that uses exitButton_ or nextButton_ has to test for it.
GVButton* UIMapRewardsMenu::createButton(void (UIMapRewardsMenu::*handler)(engine::Ref*, int)) {
    const std::string font = GVUtils::getFontPath("Summer Blaster.otf");
    GVButton* button = GVUtils::createTextButtonWithCallback(
        "rewards_popup_button_exit.png", "rewards_popup_button_exit.png", "rewards_popup_button_exit.png", "", font,
        30, kButtonText, [this, handler](engine::Ref* sender, int type) { (this->*handler)(sender, type); }, 0, 0, 0,
        0, engine::Color4B(197, 236, 130, 255), "", 0);
    if (button == nullptr) {
        engine::log("UIMapRewardsMenu: no button frame \"rewards_popup_button_exit.png\"");
        return nullptr;
    }
    // Only y is taken from the converted point, so the button follows the screen's edge whatever
    // the menu's scale, while x stays at the middle of the menu.
    const Vec2 bottom = convertToNodeSpace(GVUtils::getAnchoredPosition(4, 0, 50));
    button->setPosition(Vec2(kWidth / 2, bottom.y));
    button->setOpacity(0);
    // Enabled also means "on screen and ready" elsewhere: hide() and both button handlers refuse
    // to act while it is false.
    button->setEnabled(false);
    button->setCascadeOpacityEnabled(true);
    const engine::Size size = button->getContentSize();
    if (engine::Label* title = GVUtils::createLabel(GVUtils::localize("UI_VICTORY_BUTTON_CONTINUE"), font, 30,
                                                    kButtonText, size * 0.8f, size.width / 2, size.height / 2,
                                                    0.5f, 0.5f)) {
        // The label gets 80% of the button's size, and a translation that is too long is made
        // smaller instead of running over the edge.
        title->setOverflow(engine::Label::Overflow::SHRINK);
        title->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        title->enableOutline(engine::Color4B(197, 236, 130, 255), 2);
        button->addChild(title);
    }
    if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("reward_chest_btn_line_container.png")) {
        line->setPosition(Vec2(size.width / 2, size.height / 2 + 21));
        button->addChild(line, -1);
    }
    addChild(button);
    return button;
}

// ---- Reading the rewards ----

void UIMapRewardsMenu::addRecapEntry(const RewardEntry& entry) { mergeInto(recapList_, entry); }

// Gold cards have a list of their own because the recap turns them into coins. A type that came
// both ways therefore appears twice in the recap, once from each list.
void UIMapRewardsMenu::addGoldRecapEntry(const RewardEntry& entry) { mergeInto(goldRecapList_, entry); }

// Sorts currentReward_ into the chest queue and the recap lists. The recap gets its entries here
// in either mode. The queue is filled here only outside pack mode; in pack mode prepareNextChest
// fills it chest by chest.
void UIMapRewardsMenu::processReward() {
    const ValueMap& reward = currentReward_;
    const Value* separated = valueAt(reward, "show_separeted_chests");
    // Pack mode needs both the flag and at least one chest in "chests_rewards". With the flag but
    // no chests, the reward is handled as one ordinary chest.
    packMode_ = separated != nullptr && separated->asBool() && !vectorAt(reward, "chests_rewards").empty();
    if (!packMode_ && valueAt(reward, "chest_type") != nullptr) createChest(stringAt(reward, "chest_type"));

    for (const Value& card : vectorAt(reward, "cards")) {
        const RewardEntry entry = cardEntry(mapOf(card), true);
        // The queue isn't merged here, but the recap is: two entries of one type with 2 and 3
        // copies come out of the chest as two cards, and the recap shows one card with x5.
        if (!packMode_) chestQueue_.push_back(entry);
        addRecapEntry(entry);
    }
    for (const Value& card : vectorAt(reward, "cardsGold")) {
        const RewardEntry entry = cardEntry(mapOf(card), false);
        // Gold copies do merge in the queue, also with an ordinary card of the same type. Ordinary
        // x2 and gold x3 leave the chest as one x5 card, while the recap still shows them apart.
        if (!packMode_) mergeInto(chestQueue_, entry);
        addGoldRecapEntry(entry);
    }
    const int coins = intAt(reward, "coins");
    // An absent key reads as 0 and so makes no coin card. Plutonium below goes by the presence of
    // its key instead.
    if (coins > 0) {
        if (!packMode_) chestQueue_.push_back({"coins", coins, false});
        addRecapEntry({"coins", coins, false});
    }
    if (valueAt(reward, "plutonium") != nullptr) {
        const RewardEntry entry{"plutonium", intAt(reward, "plutonium"), false};
        if (!packMode_) chestQueue_.push_back(entry);
        addRecapEntry(entry);
    }
    // Comes after the recap lists are filled; it creates the chest at chestIndex_ and queues that
    // chest's own cards.
    if (packMode_) prepareNextChest();
}

// The pointer leads into chestTypes_, a member, so it must not outlive the menu. Null means an
// unknown type, which is logged but does not stop the rewards: they are then shown without a
// chest.
const ChestTypeInfo* UIMapRewardsMenu::chestRow(const std::string& chestType) const {
    const auto row = chestTypes_.find(chestType);
    if (row != chestTypes_.end()) return &row->second;
    engine::log("UIMapRewardsMenu: no chest type \"%s\"; its cards come without a chest", chestType.c_str());
    return nullptr;
}

// Replaces the chest that chest_ points to. When the type is unknown or its skeleton can't be
// made, chest_ stays null, and the rest of the code takes that as "no chest to animate".
void UIMapRewardsMenu::createChest(const std::string& chestType) {
    if (chest_ != nullptr) {
        chest_->removeFromParentAndCleanup(true);
        chest_ = nullptr;
        // The sparks are a child of the chest and go away with it, so both pointers have to be
        // cleared together.
        sparks_ = nullptr;
    }
    const ChestTypeInfo* row = chestRow(chestType);
    if (row == nullptr) return;
    // The art name comes from the table, not from the reward: "silver" has the type "military" and
    // loads "military_crate".
    chest_ = GVMenuObject::createWithSkeleton(row->type + "_crate");
    if (chest_ == nullptr) return;
    chest_->setName("chest");
    chest_->setScale(1.2f);
    chest_->setAnchorPoint(Vec2(0.5f, 0.5f));
    chest_->setPosition(Vec2(kWidth / 2, kHeight / 2) + Vec2(190, -60));
    // Invisible, skeleton included, until `showRewards` fades it in.
    chest_->setOpacity(0);
    addChild(chest_);
    sparks_ = GVMenuObject::createWithSkeleton("crate_sparks");
    if (sparks_ != nullptr) {
        sparks_->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The sparks stay invisible until openChest sets their opacity to 255.
        sparks_->setOpacity(0);
        sparks_->setPosition(-40, 155);
        chest_->addChild(sparks_);
    }
}

// Loads the chest at chestIndex_ and queues its contents; an index outside the list changes
// nothing. It leaves the recap lists alone, since processReward has already filled them from the
// reward as a whole, and adding here would count things twice.
void UIMapRewardsMenu::prepareNextChest() {
    const ValueVector& chests = vectorAt(currentReward_, "chests_rewards");
    if (chestIndex_ < 0 || chestIndex_ >= static_cast<int>(chests.size())) return;
    const ValueMap& element = mapOf(chests[chestIndex_]);
    createChest(stringAt(element, "chest_type"));
    for (const Value& card : vectorAt(element, "cards")) chestQueue_.push_back(cardEntry(mapOf(card), true));
    if (valueAt(element, "coins") != nullptr) chestQueue_.push_back({"coins", intAt(element, "coins"), false});
    if (valueAt(element, "plutonium") != nullptr) {
        chestQueue_.push_back({"plutonium", intAt(element, "plutonium"), false});
    }
}

// ---- The chest ----

void UIMapRewardsMenu::showRewards() {
    // Taps are ignored from here until the chest has finished coming in.
    state_ = RewardMenuState::Busy;
    // True for pack mode, or for a single reward that names a chest type. Any other reward has
    // nothing to open and goes straight to the recap.
    const bool opening = packMode_ || (rewardList_.empty() && valueAt(currentReward_, "chest_type") != nullptr);
    if (!opening) {
        showRecapPage();
        return;
    }
    if (chest_ == nullptr) {
        // A chest type without art: its cards come out at once.
        state_ = RewardMenuState::ChestWaiting;
        // Stands in for the player's tap on a waiting chest. The handler ignores both arguments,
        // so null will do, but it needs the ChestWaiting state set just before.
        onTouchEnded(nullptr, nullptr);
        return;
    }
    const ChestTypeInfo* row = chestRow(stringAt(currentReward_, "chest_type"));
    // A copy, because the callback that plays the sound runs after this method has returned. An
    // empty name means no rattle.
    const std::string rattle = row != nullptr ? row->rattleSound : std::string();
    GVMenuObject* chest = chest_;
    // The chest is animated, but the menu runs the sequence, so the callback comes right after the
    // "in" animation. Only then does the state let a tap open the chest. The short fade is needed
    // because createChest leaves the chest at opacity 0.
    runAction(engine::Sequence::create(
        engine::TargetedAction::create(chest, engine::Spawn::create(chest->animationStep("in"),
                                                                    GVFadeIn::create(0.033f), nullptr)),
        call([this, chest, rattle] {
            state_ = RewardMenuState::ChestWaiting;
            chest->playAnimation("shake", true);
            // The id is kept so that the opening tap can stop the rattle through stopRattle.
            if (!rattle.empty()) rattleSoundId_ = playSound(rattle);
        }),
        nullptr));
}

// Clearing the id makes a second call do nothing, so a sound is not stopped twice.
void UIMapRewardsMenu::stopRattle() {
    if (rattleSoundId_ == 0) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->stopSound(rattleSoundId_);
    rattleSoundId_ = 0;
}

// Claims every touch, wherever it lands; without this, onTouchEnded would not be called.
bool UIMapRewardsMenu::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

// Moves the popup on by one tap. A chest with three cards takes four taps: the first opens it and
// shows card one, the next two bring cards two and three, and the fourth finds the queue empty and
// goes on to the next chest or the recap.
void UIMapRewardsMenu::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    const RewardMenuState state = state_;
    if (state == RewardMenuState::Busy) return;
    if (state == RewardMenuState::ChestWaiting) {
        stopAllActions();
        stopRattle();
        if (chest_ != nullptr) playSound("vl_sfx_openchest");
        if (!chestQueue_.empty()) {
            showChestCard(chestQueue_.front(), false);
            return;
        }
        // An empty chest ends as after its last card.
    } else if (state == RewardMenuState::CardShown) {
        // CardShown is set before the "card_hit" animation runs, so that animation may still be
        // going. It is stopped here so that it can't run on against the card's way out.
        stopAllActions();
        // With more cards queued, showChestCard takes this holder away at once, so the animation
        // plays to its end only for the last card.
        if (cardHolder_ != nullptr) cardHolder_->playAnimation("card_end", false);
        if (!chestQueue_.empty()) {
            showChestCard(chestQueue_.front(), true);
            return;
        }
    } else {
        state_ = RewardMenuState::Busy;
        return;
    }
    const int chests = static_cast<int>(vectorAt(currentReward_, "chests_rewards").size());
    // With 3 chests, indexes 0 and 1 lead on to another chest, and index 2 falls through to the
    // recap.
    if (packMode_ && chestIndex_ + 1 < chests) {
        state_ = RewardMenuState::Busy;
        // Must change before closeChest, which leads to prepareNextChest and so to the chest at
        // the new index.
        ++chestIndex_;
        closeChest(true);
        return;
    }
    if (chest_ != nullptr) closeChest(false);
    // The recap starts 0.25 s later without waiting for the chest's "out" animation, which runs on
    // the chest itself. The action is started after stopAllActions above, so that call doesn't
    // cancel it.
    runAction(after(0.25f, [this] { showRecapPage(); }));
    state_ = RewardMenuState::Busy;
}

// Puts the queue's front card on show and takes it off the queue. `subsequent` is false for the
// first card out of a chest and true for those that follow.
void UIMapRewardsMenu::showChestCard(const RewardEntry& entry, bool subsequent) {
    if (cardHolder_ != nullptr) {
        cardHolder_->removeFromParent();
        cardHolder_ = nullptr;
        chestCard_ = nullptr;
    }
    // A recap count of 0 asks for the chest form of the "new" badge.
    engine::Node* card = createRewardCard(entry.type, entry.amount, entry.isNew, 0);
    card->setScale(2.0f);
    GVMenuObject* holder = GVMenuObject::createWithSkeleton("CardOpenChestAnim");
    // Hung on the skeleton's "chest" point, the card follows the holder's animation. Without a
    // skeleton or that point it becomes a plain child and still shows.
    engine::Node* point = holder->getExoSkeleton() != nullptr
                              ? GVExoSkeletonAttachPoint::create(holder->getExoSkeleton(), "chest", true, false)
                              : nullptr;
    if (point != nullptr) {
        holder->getExoSkeleton()->addChild(point);
        point->addChild(card);
    } else {
        holder->addChild(card);
    }
    holder->setName("card_holder");
    // createRewardCard has placed the card in menu coordinates. The holder takes over that place,
    // and the card then moves to the holder's origin, so the position must be read before it is
    // reset below.
    holder->setPosition(card->getPosition());
    // Cancels the menu's scale: at a menu scale of 1.25 the holder gets 0.8, which makes 1.0 on
    // screen.
    holder->setScale(1.0f / getScale());
    card->setPosition(Vec2(0, 0));
    addChild(holder);
    // `entry` refers to the front of chestQueue_, so the erase below leaves it pointing at
    // something else. Whatever is still needed has to be copied or used before that.
    const bool isNew = entry.isNew;
    chestQueue_.erase(chestQueue_.begin());
    cardHolder_ = holder;
    chestCard_ = card;
    animateCardIn(subsequent, isNew);
    // animateCardIn has only scheduled the change to CardShown, which comes at least 0.066 s later
    // and so isn't overwritten here.
    state_ = RewardMenuState::Busy;
}

// Plays the card's entrance. The first card gets no sound of its own here, since onTouchEnded
// plays the chest's opening sound with it.
void UIMapRewardsMenu::animateCardIn(bool subsequent, bool isNew) {
    if (subsequent) playSound(isNew ? "vl_sfx_newcard" : "vl_sfx_nextcardinchest");
    GVMenuObject* holder = cardHolder_;
    std::vector<engine::FiniteTimeAction*> steps;
    // Runs for each card, not just the first, so the chest goes through its "open" animation again
    // every time a card comes out.
    if (chest_ != nullptr) steps.push_back(call([this] { openChest(); }));
    steps.push_back(engine::DelayTime::create(0.066f));
    // Placed before "card_hit", so a quick player can tap on without waiting for the animation to
    // finish.
    steps.push_back(call([this] { state_ = RewardMenuState::CardShown; }));
    steps.push_back(engine::TargetedAction::create(holder, holder->animationStep("card_hit")));
    runAction(engine::Sequence::create(steps));
    // The card's skeleton parts get their own fade: unseen for 0.066 s, then faintly up to 8 in
    // 0.2 s, then to full 255 in another 0.2 s, about 0.47 s in all.
    for (GVGameObject* body : skeletonChildren(chestCard_)) {
        body->runAction(engine::Sequence::create(GVFadeTo::create(0, 0), engine::DelayTime::create(0.066f),
                                                 GVFadeTo::create(8, 0.2f), GVFadeTo::create(255, 0.2f), nullptr));
    }
}

void UIMapRewardsMenu::openChest() {
    if (chest_ == nullptr) return;
    // Ends the sequence left from the card before; otherwise its callback could start "openIdle"
    // in the middle of the new "open".
    chest_->stopAllActions();
    // The callback keeps this pointer rather than reading chest_, which closeChest sets to null
    // while the old chest is still on screen.
    GVMenuObject* chest = chest_;
    chest->runAction(engine::Sequence::create(chest->animationStep("open"),
                                              call([chest] { chest->playAnimation("openIdle", true); }), nullptr));
    createFlash();
    if (sparks_ != nullptr) {
        sparks_->setOpacity(255);
        GVMenuObject* sparks = sparks_;
        sparks->runAction(engine::Sequence::create(engine::DelayTime::create(0.033f),
                                                   sparks->animationStep("idle"), nullptr));
    }
}

// Flashes the screen white for 0.3 s: 0.1 in, 0.1 held, 0.1 out. The flash goes on the map's UI
// layer for a single reward, or on the stage's HUD layer for a list, and failing those on the
// menu's own parent.
void UIMapRewardsMenu::createFlash() {
    if (flashRunning_) return;
    engine::Node* parent = nullptr;
    if (rewardList_.empty()) {
        MapScene* map = GVUtils::getMapScene();
        parent = map != nullptr ? static_cast<engine::Node*>(map->getMapLayerUI()) : nullptr;
    } else if (RewardsStageHost* host = findHost()) {
        parent = host->getHudLayer();
    }
    if (parent == nullptr) parent = getParent();
    if (parent == nullptr) return;
    // Set only once a parent is found. If it were set earlier, the return above would leave it
    // true and block every later flash.
    flashRunning_ = true;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* flash = engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), window.width, window.height);
    flash->setName("rewards_flash");
    flash->setPosition(0, 0);
    flash->setOpacity(0);
    parent->addChild(flash, kTopZ);
    // The flash belongs to another node and can outlive the menu, so its callback holds a weak
    // handle and touches flashRunning_ only if the menu still exists.
    auto self = getWeakHandle();
    flash->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::DelayTime::create(0.1f),
                                              engine::FadeOut::create(0.1f), engine::Hide::create(),
                                              call([flash, self] {
                                                  if (!self.expired()) {
                                                      static_cast<UIMapRewardsMenu*>(*self.lock())->flashRunning_ =
                                                          false;
                                                  }
                                                  flash->removeFromParentAndCleanup(true);
                                              }),
                                              nullptr));
}

// Sends the chest away, and with `openNext` brings in the next one. The members are cleared first,
// so createChest won't remove the old chest while it is still animating; the old chest stays alive
// as a child of the menu until then.
void UIMapRewardsMenu::closeChest(bool openNext) {
    GVMenuObject* chest = chest_;
    chest_ = nullptr;
    sparks_ = nullptr;
    // The next chest comes in once both the 1.0 s wait and the old chest's
    // way out are over, whichever ends last.
    auto pending = std::make_shared<int>(openNext ? 2 : 0);
    // Copies of this closure share one counter, and the second call reaches 0. If the way out
    // takes 1.4 s, the wait brings the count to 1 at 1.0 s, and the animation's end opens the next
    // chest at 1.4 s.
    auto arrive = [this, pending] {
        if (--*pending == 0) showRewards();
    };
    if (openNext) runAction(after(1.0f, arrive));
    if (chest == nullptr) {
        // With no chest to animate, its way out counts as over at once, so the 1.0 s wait alone
        // decides when the next chest comes in.
        if (openNext) {
            prepareNextChest();
            arrive();
        }
        return;
    }
    chest->stopAllActions();
    if (openNext) {
        chest->runAction(engine::Sequence::create(chest->animationStep("out"), call([this, chest, arrive] {
                                                      // This callback belongs to an action of the chest
                                                      // itself, and removing the chest could destroy it in
                                                      // mid-call. The extra reference keeps it alive, and
                                                      // autorelease gives that reference back later.
                                                      chest->retain();
                                                      chest->removeFromParentAndCleanup(true);
                                                      prepareNextChest();
                                                      arrive();
                                                      chest->autorelease();
                                                  }),
                                                  nullptr));
    } else {
        chest->runAction(
            engine::Sequence::create(chest->animationStep("out"), engine::RemoveSelf::create(true), nullptr));
    }
}

// ---- The recap ----

void UIMapRewardsMenu::showRecapPage() {
    // Shows one page of the recap. The two lists are read as one run, ordinary cards first: with 3
    // ordinary and 2 gold entries, index 3 is goldRecapList_[0].
    state_ = RewardMenuState::Busy;
    const int total = static_cast<int>(recapList_.size() + goldRecapList_.size());
    const int first = recapPage_ * kRecapPageSize;
    const int end = std::min(kRecapPageSize * (recapPage_ + 1), total);
    // With nothing to show, n is 0: no cards are built, and the exit button comes up without a
    // delay.
    const int n = std::max(0, end - first);
    const RecapLayout layout = recapLayout(n);
    // The 30 points upwards are divided by both scales so that the shift looks the same on any
    // screen.
    const Vec2 centre(kWidth / 2,
                      kHeight / 2 + 30 / (GVUtils::getWideScreenScale() * GVUtils::getViewportScale()));
    bool pageHasGold = false;
    for (int i = first; i < end; ++i) {
        const int place = i - first;
        const bool gold = i >= static_cast<int>(recapList_.size());
        const RewardEntry& entry = gold ? goldRecapList_[i - recapList_.size()] : recapList_[i];
        pageHasGold = pageHasGold || gold;
        // Gets the total, not the page's count, but createRewardCard only asks whether it is above
        // zero, which picks the recap form of the "new" badge.
        engine::Node* card = createRewardCard(entry.type, entry.amount, entry.isNew, total);
        addChild(card);
        recapNodes_.push_back(card);
        const int column = place % layout.columns;
        const int row = place / layout.columns;
        card->setPosition(centre + layout.firstOffset + Vec2(column * layout.columnStep, row * layout.rowStep));
        card->setOpacity(0);
        card->setScale(3.0f);
        card->setVisible(false);
        // Cards land one after another, the first at 0.15 s and the fifth at 0.75 s. Until then a
        // card waits invisible at triple size.
        const float delay = (place + 1) * 0.15f;
        const float scale = layout.scale;
        const bool isNew = entry.isNew;
        std::vector<engine::FiniteTimeAction*> steps;
        steps.push_back(engine::DelayTime::create(delay));
        steps.push_back(engine::Show::create());
        steps.push_back(engine::Spawn::create(
            GVActionBrightness::create(1, 0, 0.2f), engine::EaseCubicActionOut::create(engine::ScaleTo::create(0.3f, scale)),
            call([isNew] { playSound(isNew ? "vl_sfx_rewardClaimRecapNew" : "vl_sfx_rewardClaimRecap"); }),
            GVFadeTo::create(255, 0.2f), nullptr));
        // The coin value is worked out now, but the change to coins comes as the last step, once
        // the card has shrunk into place.
        if (gold) {
            const int value = CardManager::getInstance()->getCopiesValueInCoins(entry.type, entry.amount);
            steps.push_back(call([this, card, value, scale] { convertCardToGold(card, value, scale); }));
        }
        runAction(engine::TargetedAction::create(card, engine::Sequence::create(steps)));
        // The skeleton parts wait for the same delay and fade in along with their card.
        for (GVGameObject* body : skeletonChildren(card)) {
            body->runAction(engine::Sequence::create(GVFadeTo::create(0, 0), engine::DelayTime::create(delay),
                                                     engine::Show::create(), GVFadeTo::create(255, 0.2f), nullptr));
        }
    }
    // Moves on at once, so the next call of showRecapPage, from the next button, shows the
    // following page.
    ++recapPage_;
    const bool more = end < total;
    // Waits until the cards are down. With 5 cards the last one starts at 0.75 s and the button
    // comes at 1.0 s, or at 1.8 s if the page has gold cards that still turn into coins.
    runAction(after(n * 0.2f + (pageHasGold ? 0.8f : 0.0f), [this, more] {
        if (more) {
            showNextButton();
        } else {
            showExitButton();
        }
    }));
}

void UIMapRewardsMenu::showNextButton() {
    if (nextButton_ == nullptr) return;
    nextButton_->setEnabled(true);
    fadeInFromBelow(nextButton_);
}

void UIMapRewardsMenu::showExitButton() {
    if (exitButton_ == nullptr) return;
    // This is also what lets hide() work; until this point the menu can't be left.
    exitButton_->setEnabled(true);
    fadeInFromBelow(exitButton_);
}

// Sends the page's cards off one by one, then calls `done`. Each card rises 10 points, then drops
// 80 while it fades. With 5 cards the last starts at 1.0 s and ends at 1.8 s, and `done` follows
// at 1.2 + 1.0 = 2.2 s.
void UIMapRewardsMenu::animateCardsOut(std::function<void()> done) {
    const int count = static_cast<int>(recapNodes_.size());
    for (int k = 0; k < count; ++k) {
        engine::Node* node = recapNodes_[k];
        const float delay = (k + 1) * 0.2f;
        node->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::MoveBy::create(0.4f, Vec2(0, 10)), GVFadeTo::create(200, 0.4f), nullptr),
            engine::Spawn::create(engine::MoveBy::create(0.4f, Vec2(0, -80)), GVFadeTo::create(0, 0.2f), nullptr),
            nullptr));
        for (GVGameObject* body : skeletonChildren(node)) {
            body->runAction(
                engine::Sequence::create(engine::DelayTime::create(delay), GVFadeTo::create(0, 0.4f), nullptr));
        }
    }
    // Emptied before `done` runs, because showRecapPage adds the next page's cards to the same
    // list.
    recapNodes_.clear();
    runAction(engine::Sequence::create(engine::DelayTime::create(count * 0.2f + 0.2f), engine::DelayTime::create(1.0f),
                                       call(std::move(done)), nullptr));
}

// ---- Buttons and leaving ----

void UIMapRewardsMenu::pressButton(GVButton* button, engine::Ref* /*sender*/, int type,
                                   const std::function<void()>& onEnded) {
    if (button == nullptr) return;
    switch (static_cast<TouchType>(type)) {
        case TouchType::BEGAN: button->runAction(engine::ScaleTo::create(0.025f, 0.95f)); break;
        case TouchType::MOVED: GVUtils::scaleOnTouch(button, 1.0f); break;
        case TouchType::ENDED: onEnded(); break;
        default: break;
    }
}

void UIMapRewardsMenu::onExitButton(engine::Ref* sender, int type) {
    pressButton(exitButton_, sender, type, [this] {
        if (!exitButton_->isEnabled()) return;
        exitMenu();
        playSound("vl_sfx_claimbutton");
    });
}

void UIMapRewardsMenu::onNextButton(engine::Ref* sender, int type) {
    pressButton(nextButton_, sender, type, [this] {
        // One tap, one page: the button takes no second tap while it goes.
        if (!nextButton_->isEnabled()) return;
        nextButton_->setEnabled(false);
        // showRecapPage runs only after the old cards have left, and then shows or hides nothing
        // but the page that recapPage_ already points to.
        animateCardsOut([this] { showRecapPage(); });
        fadeOutDownward(nextButton_);
        playSound("vl_sfx_claimbutton");
    });
}

// Ignored until the exit button has been brought up, so the menu can't be closed before the last
// recap page.
void UIMapRewardsMenu::hide() {
    if (exitButton_ != nullptr && exitButton_->isEnabled()) exitMenu();
}

// Leaves the menu once; left_ turns further calls into nothing. For a list inside a stage, the
// host takes the player to the map and this method returns there. Otherwise the menu removes
// itself and then calls onLeave_.
void UIMapRewardsMenu::exitMenu() {
    if (left_) return;
    left_ = true;
    // The same name as UIMapCurrencies::kUpdateEvent, the event on which the map's top bar rolls
    // its plutonium counter to the new amount.
    getEventDispatcher()->dispatchCustomEvent("update_currencies");
    if (exitButton_ != nullptr) exitButton_->setEnabled(false);
    if (touchListener_ != nullptr) touchListener_->setEnabled(false);
    if (!rewardList_.empty()) {
        RewardsStageHost* host = findHost();
        if (host != nullptr) {
            const int level = host->getStageIndex();
            ValueMap params{{"recently_win", Value(true)}, {"level", Value(level)}};
            const std::string world = host->getWorldKey();
            const size_t unlocked = GameWorlds::getInstance()->getUnlockedWorlds().size();
            // Adds the map selection on a first win at index 20 of "wasteland" with two worlds
            // unlocked, or at index 15 of "swamp" with three. With any other count of unlocked
            // worlds the plain map opens.
            if (firstWin_ && ((world == "wasteland" && unlocked == 2 && level == 20) ||
                              (world == "swamp" && unlocked == 3 && level == 15))) {
                params["menu"] = Value("map_selection");
            }
            host->exitToMap(params);
            return;
        }
        engine::log("UIMapRewardsMenu: the recap closes outside a stage; it only goes away");
    }
    playSound("vl_sfx_back-closebutton");
    // The parent may hold the last reference, and onLeave_ is still read after the removal. The
    // extra reference keeps the menu alive until autorelease lets it go.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
    // The member is emptied before the call, so the callback runs at most once, even if it leads
    // back into this menu.
    if (onLeave_) std::exchange(onLeave_, nullptr)();
}

// ---- Reward cards ----

engine::Node* UIMapRewardsMenu::createRewardCard(const std::string& type, int amount, bool isNew, int recapCount) {
    CardManager* cards = CardManager::getInstance();
    const bool currency = type == "coins" || type == "plutonium";
    // Currencies aren't looked up as cards. Their empty definition means no icon and no rarity
    // further down.
    const ValueMap definition = currency ? ValueMap() : cards->getCardData(type);
    const CardLook look = cardLook(type, stringAt(definition, "rarity"));
    std::string background;
    if (type == "coins") {
        background = "cards_background_0013.png";
    } else if (type == "plutonium") {
        background = "cards_background_0014.png";
    } else {
        background = stringAt(cards->getCardFrameSprites(type, false), "background");
    }
    // A game object used as a plain sprite: the background is its frame.
    GVGameObject* card = GVGameObject::create();
    if (card == nullptr) return nullptr;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(background) != nullptr) {
        card->setSpriteFrame(background);
    } else {
        engine::log("UIMapRewardsMenu: no card background \"%s\" for \"%s\"", background.c_str(), type.c_str());
        // Without a frame the card would have no size, and the badges placed by its size would be
        // off, so it gets a fixed one.
        card->setContentSize(engine::Size(116, 150));
    }
    card->setName("reward_card");
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    const std::string icon = stringAt(definition, "icon");
    if (!icon.empty()) {
        if (GVGameObject* picture = GVGameObject::create()) {
            picture->setSpriteFrame(icon);
            picture->setName("icon");
            picture->setAnchorPoint(Vec2(0, 0));
            picture->setCascadeOpacityEnabled(true);
            card->addChild(picture);
        }
    }
    // Shifts the card 150 points left when a chest stands to the right of the middle. The recap
    // sets its own position afterwards.
    card->setPosition(kWidth / 2 - (chest_ != nullptr ? 150 : 0), kHeight / 2 + 20);
    card->setCascadeOpacityEnabled(true);

    if (engine::Label* label = GVUtils::createLabelWithShadow(
            look.prefix + std::to_string(amount), GVUtils::getFontPath("Summer Blaster Italic.otf"), 24, look.text,
            look.shadow, engine::Color4B(0, 0, 0, 255), engine::Size(0, 0), 2, 58, 18, 1)) {
        label->setName("amount");
        label->setCascadeOpacityEnabled(true);
        if (engine::Sprite* light = engine::Sprite::createWithSpriteFrameName(look.light)) {
            light->setName("light");
            const engine::Size size = label->getContentSize();
            light->setPosition(Vec2(size.width / 2, size.height / 2 + 3));
            light->setAnchorPoint(Vec2(0.5f, 0.5f));
            label->addChild(light, -1);
        }
        card->addChild(label);
    }
    if (!isNew) return card;

    const engine::Size size = card->getContentSize();
    if (recapCount <= 0) {
        GVMenuObject* effect = GVMenuObject::createFromFile("newcardfx_animations.plist");
        effect->setName("new_effect");
        effect->setScale(0.7f);
        effect->setPosition(Vec2(size.width / 2, size.height / 2));
        effect->playAnimation("idle", true);
        card->addChild(effect, -1);
        if (engine::Sprite* tab = engine::Sprite::createWithSpriteFrameName("asst_new_card_fx_down.png")) {
            tab->setName("new_tab");
            tab->setCascadeOpacityEnabled(true);
            tab->setAnchorPoint(Vec2(0.5f, 1.0f));
            tab->setScale(0.5f);
            tab->setPosition(size.width / 2, 0);
            // Pulses between scale 0.5 and 0.55 for as long as the tab exists, 0.8 s for each
            // round.
            tab->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.4f, 0.55f), engine::ScaleTo::create(0.4f, 0.5f), nullptr)));
            if (engine::Label* text = GVUtils::createLabel(GVUtils::localize("CARD_NEW"),
                                                           GVUtils::getFontPath("Freeroad Bold.ttf"), 22,
                                                           engine::Color3B(0, 0, 0), engine::Size(0, 0),
                                                           tab->getContentSize().width / 2, 17, 0.5f, 0.5f)) {
                tab->addChild(text);
            }
            card->addChild(tab);
        }
        return card;
    }
    GVMenuObject* sign = GVMenuObject::createWithSkeleton("signbig");
    sign->setName("new_sign");
    sign->setCascadeOpacityEnabled(true);
    sign->setAnchorPoint(Vec2(0, 0));
    sign->setScale(0.5f);
    sign->setPosition(27, 8);
    sign->playAnimation("idleBig", true);
    const std::string newText = GVUtils::localize("CARD_NEW");
    const std::string newFont = GVUtils::getFontPath("Freeroad Bold.ttf");
    if (sign->getExoSkeleton() != nullptr) {
        // The sign's text rides its "new_card" point, with the pose's
        // opacity and scale.
        if (auto* point = GVExoSkeletonAttachPointLabel::create(
                newText, engine::Color3B(0, 0, 0), newFont, 18, sign->getExoSkeleton(), "new_card",
                engine::Size(100, 18), 0, Vec2(0.5f, 0.5f))) {
            point->getLabel()->setName("new_text");
            sign->getExoSkeleton()->addChild(point);
        }
    } else if (engine::Label* text = GVUtils::createLabelWithDimensions(
                   newText, newFont, 18, engine::Color3B(0, 0, 0), engine::Size(100, 18), 1, 1, 0,
                   0, 0.5f, 0.5f)) {
        text->setName("new_text");
        sign->addChild(text);
    }
    card->addChild(sign);
    const Value* kind = valueAt(definition, "type");
    // A definition without a "type" counts as not a tower and gets the pointed glow.
    const bool tower = kind != nullptr && CardManager::isTowerType(kind->asInt());
    GVMenuObject* glow = GVMenuObject::createWithSkeleton(tower ? "summary_square_glow" : "summary_pointed_glow");
    glow->setName("new_glow");
    glow->setCascadeOpacityEnabled(true);
    glow->setPosition(Vec2(size.width / 2, size.height / 2));
    glow->playAnimation("run", true);
    card->addChild(glow, -1);
    return card;
}

void UIMapRewardsMenu::convertCardToGold(engine::Node* card, int gold, float scale) {
    engine::Node* coins = createRewardCard("coins", gold, false, 0);
    addChild(coins);
    coins->setPosition(card->getPosition());
    // The coin card takes over in the list, so animateCardsOut later moves it and not the old
    // card, which removes itself.
    recapNodes_.erase(card);
    recapNodes_.push_back(coins);

    card->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), GVActionBrightness::create(0, 1, 0.2f),
                                             GVFadeOut::create(0.05f), engine::RemoveSelf::create(true), nullptr));
    // The icon and the effects whiten with the card; its amount does not.
    for (engine::Node* child : card->getChildren()) {
        if (dynamic_cast<GVGameObject*>(child) == nullptr) continue;
        child->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                  GVActionBrightness::create(0, 1, 0.2f), nullptr));
    }
    coins->setVisible(false);
    // The coin card starts a little too large and bounces into place. For a scale of 1.5 it goes
    // 1.68, 1.32, 1.47, 1.35 and 1.5, and comes to rest 1.2 s after this call.
    coins->setScale(scale * 1.12f);
    GVMenuObject* claim = GVMenuObject::createWithSkeleton("QuestRewardAnim");
    claim->setName("claim_effect");
    claim->setPosition(coins->getContentSize().width / 2, coins->getContentSize().height / 2 + 29);
    claim->setScale(0.66f);
    // Marks the claim effect so that the loop at the end leaves it out of the brightness change.
    claim->setTag(777);
    claim->playAnimation("claim", false);
    coins->addChild(claim, -1);
    runAction(engine::TargetedAction::create(
        coins, engine::Sequence::create(
                   engine::DelayTime::create(0.4f), engine::Show::create(),
                   engine::Spawn::create(GVActionBrightness::create(1, 0, 0.5f),
                                         engine::ScaleTo::create(0.5f, scale * 0.88f),
                                         call([] { playSound("vl_sfx_rewardClaimRecap"); }), nullptr),
                   engine::ScaleTo::create(0.1f, scale * 0.98f), engine::ScaleTo::create(0.1f, scale * 0.9f),
                   engine::ScaleTo::create(0.1f, scale), nullptr)));
    for (engine::Node* child : coins->getChildren()) {
        if (dynamic_cast<GVGameObject*>(child) == nullptr || child->getTag() == 777) continue;
        child->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                  GVActionBrightness::create(1, 0, 0.2f), nullptr));
    }
}
