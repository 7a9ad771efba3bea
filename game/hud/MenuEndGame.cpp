/*
 * Shows the result of a finished stage over the paused game, pays and saves what it earned, and
 * leads the player to the map or to another try. The work has two halves: init pauses the stage
 * and sets up disabled buttons and a cover, and createMenu runs once the cover has darkened.
 * createMenu fixes the outcome in shared members (lost, challengeId, stars, firstWin, rewardList),
 * which the star, panel, bonus and exit code then read, so their order inside it matters. Button
 * touches pass through handleTouch. Leaving goes through leave and animateOut, which either opens
 * a recap of the won cards or exits to the map directly.
 */
#include "game/hud/MenuEndGame.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/EndStageActions.h"
#include "game/hud/EndStageArt.h"
#include "game/hud/EndStageServices.h"
#include "game/hud/EndStageStars.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GameMenuPauseConfirm.h"
#include "game/hud/MenuEndGameBoosters.h"
#include "game/hud/UICurrenciesIngame.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameChallenges.h"
#include "game/powers/GVPowerController.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/StageChests.h"
#include "game/screens/popups/UIMapRewardsMenu.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

using end_stage_actions::playForever;

namespace {

constexpr int kTouchBegan = 0;
constexpr int kTouchMoved = 1;
constexpr int kTouchEnded = 2;
// The banner's label shrinks its text to fit a box; without one it would
// lay the title out a letter a line.
const engine::Size kBannerBox(900, 130);

// An invisible parent for grouping. Its opacity cascades, so fading the returned node fades
// everything added to it.
engine::Node* emptyNode(const Vec2& at) {
    engine::Node* node = engine::Node::create();
    node->setPosition(at);
    node->setCascadeOpacityEnabled(true);
    return node;
}

// A missing key and an entry of type NONE both read as 0, so callers can add or compare amounts
// without testing for the key first.
int intAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() == Value::Type::NONE) return 0;
    return found->second.asInt();
}

void playSound(const std::string& name) { EndStageServices::get()->playSound(name); }

}  // namespace

MenuEndGame* MenuEndGame::create() { return engine::initAndAutorelease(new MenuEndGame()); }

MenuEndGame::~MenuEndGame() = default;

// Called from cleanup, so the lists are emptied when the menu is torn down and not only when its
// destructor runs.
void MenuEndGame::releaseCardLists() {
    cardIcons.clear();
    levelBarFills.clear();
    levelBarGains.clear();
    levelLabels.clear();
    maxLevelGlows.clear();
    bonusCardIcons.clear();
}

// Prefers the scene the menu stands in. During init the menu has no parent yet, so the running
// scene is used instead. The result is null when neither is a GVStage, and callers have to test
// for that.
GVStage* MenuEndGame::stage() const {
    if (auto* scene = dynamic_cast<GVStage*>(getScene())) return scene;
    return dynamic_cast<GVStage*>(engine::Director::getInstance()->getRunningScene());
}

// 0 stands for a campaign stage, which is also what a map without the key gives. All other code
// here tells challenges from campaign stages by comparing this id with 0.
int MenuEndGame::challengeIdOf(const ValueMap& challenge) const {
    return intAt(challenge, "challenge_id");
}

bool MenuEndGame::init() {
    // The end of the stage is the scene's current menu while it is open.
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    EndStageArt::loadSheet();
    setName("MenuEndGame");
    // The whole menu is scaled by s further down, so positions are worked out in window units
    // divided by s. With a window 1200 wide and s = 1.5, w is 800. The centre is then 400 in menu
    // units, which the scale turns back into 600 on the screen.
    const float s = GVUtils::getWideScreenScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float w = window.width / s;
    const float h = window.height / s;

    buttonsPanel = emptyNode(Vec2(w / 2, h / 2 - 230));
    buttonsPanel->setScale(0.9f);
    buttonsPanel->setOpacity(0);
    addChild(buttonsPanel);
    cardArea = emptyNode(Vec2(w / 2, h / 2 - 15));
    addChild(cardArea);
    contentNode = emptyNode(Vec2(w / 2, h / 2));
    addChild(contentNode);

    coverLayer = QMCoverLayer::create(this);
    if (coverLayer != nullptr) {
        coverLayer->setAnchorPoint(Vec2(0, 0));
        coverLayer->setPosition(Vec2(getContentSize().width / 2 - getPositionX(),
                                     getContentSize().height / 2 - getPositionY()));
        // Cancels the menu's own scale, so the cover keeps its size in window units. The order of
        // -1 below puts it behind the panels, which are added with the default order.
        coverLayer->setScale(1.0f / s);
        coverLayer->setOpacity(0);
        addChild(coverLayer, -1);
    }

    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        // Lowers the music to a fifth of its current volume, so 0.5 becomes 0.1. A muted sound
        // engine is left alone, and no engine is created just for this.
        if (!sound->isMusicMuted()) sound->setMusicVolume(sound->getMusicVolume() * 0.2f);
    }
    if (GVStage* scene = stage()) {
        scene->pauseGame(false, false);
        // A tactic still under the player's finger must not land after the
        // end.
        GVLayerGUI* gui = scene->getLayerGUI();
        if (GVPowerController* hand = gui ? gui->getPowerController() : nullptr) {
            hand->cancelNonTowerDrags();
        }
    }
    setScale(s);

    // One row for each button. The slot is the address of the member that receives the button, and
    // the callback is a pointer to a member function, so a single loop can create and store all of
    // them.
    struct ButtonLayout {
        GVButton** slot;
        const char* image;
        const char* focus;
        const char* font;
        int size;
        engine::Color3B colour;
        Vec2 at;
        void (MenuEndGame::*callback)(engine::Ref*, int);
        bool visible;
    };
    // A won campaign stage leaves through the golden button. The result is
    // known already: the images are chosen here rather than swapped later,
    // which a nine-slice renderer does not redraw.
    GVStage* ending = stage();
    // The same split that createMenu makes later: at least one life left is a win, and challenge
    // id 0 is the campaign. Without a stage this is false and the plain image is used.
    const bool campaignWin = ending != nullptr && ending->getLives() > 0 &&
                             challengeIdOf(ending->getChallengeData()) == 0;
    const char* continueImage =
        campaignWin ? "settings_main_buttons_0003.png" : "settings_main_buttons_0001.png";
    const ButtonLayout layouts[] = {
        {&continueButton, continueImage, "settings_main_buttons_0004.png",
         "Summer Blaster.otf", 28, engine::Color3B(36, 25, 30), Vec2(110, 0),
         &MenuEndGame::onContinueTouch, true},
        {&retryButton, "settings_main_buttons_0002.png", "settings_main_buttons_0004.png",
         "Summer Blaster.otf", 35, engine::Color3B(36, 25, 30), Vec2(-110, 0),
         &MenuEndGame::onRetryTouch, true},
        {&xpBonusButton, "XP_multiplier_button0001.png", "XP_multiplier_button0002.png",
         "Freeroad Bold.ttf", 20, engine::Color3B(140, 245, 85), Vec2(-200, 0),
         &MenuEndGame::onXpBonusTouch, false},
    };
    for (const ButtonLayout& layout : layouts) {
        // The member pointer is copied into the callback. Capturing the row by reference would
        // leave the callback pointing into a local table that is gone when init returns.
        auto callback = [this, method = layout.callback](engine::Ref* sender, int type) {
            (this->*method)(sender, type);
        };
        // The focus marker, the button's own shape in one colour, stands
        // behind the button as a rim: in front it would hide it.
        GVButton* button = GVUtils::createTextButton(
            layout.image, layout.image, layout.image, "", GVUtils::getFontPath(layout.font),
            layout.size, layout.colour, callback, layout.at.x, layout.at.y, layout.focus, -1, true);
        if (button == nullptr) return false;
        button->setTitleText("");
        // handleTouch drops touches on a disabled button and hide does nothing while all three are
        // disabled, so the menu cannot be left before a button has been enabled.
        button->setEnabled(false);
        button->setCascadeOpacityEnabled(true);
        button->setVisible(layout.visible);
        buttonsPanel->addChild(button);
        *layout.slot = button;
    }

    EndStageServices* services = EndStageServices::get();
    services->recordUsedDeck();
    if (services->getEquippedHero() == "card_vernon") {
        getEventDispatcher()->dispatchCustomEvent("quest_vernon_stages");
    }

    if (coverLayer != nullptr) {
        // The cover's action drives the opening: after 0.25 s of waiting and 0.15 s of fading,
        // about 0.4 s in all, the menu is built. createMenu has to come before animateIn, because
        // the stars, banner and panels do not exist until it has run.
        coverLayer->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.25f), engine::FadeTo::create(0.15f, 230),
            engine::CallFunc::create([this] { createMenu(); }),
            engine::CallFunc::create([this] { animateIn(); }), nullptr));
    }
    if (GVStage* scene = stage()) scene->cSetGuiState("game_over");
    // Matched by popViewAndRefocus in animateOut. The focus view has to be pushed after the button
    // loop, since continueButton is handed over as its starting point.
    GVFocusController::getInstance()->pushViewWithContext("game_over", this, continueButton,
                                                           true);
    return true;
}

// Decides the outcome, records it, pays the rewards, saves, and builds the matching picture. The
// guard is set before anything else, because a second run would pay the rewards and count the
// stage again.
void MenuEndGame::createMenu() {
    if (menuCreated) return;
    menuCreated = true;
    GVStage* scene = stage();
    if (scene == nullptr) return;
    EndStageServices* services = EndStageServices::get();
    // Every end of stage saves exactly once, after all of its records.
    auto saveResult = [services, this] {
        services->save();
        // A failed write is tried again later; the player is told over this screen, where
        // the result is at stake, even when an earlier failure was told already.
        const bool unsaved = services->isSavePending();
        if (unsaved) services->remindOfUnsavedProgress();
        // The lambda reads lost through this when it is called, not when it is written. The member
        // is assigned further down, but before any of the calls, so the message names the right
        // outcome.
        engine::log(unsaved ? "MenuEndGame: the %s is not saved yet" : "MenuEndGame: the %s is saved",
                    lost ? "defeat" : "victory");
    };
    const int lives = scene->getLives();
    stars = scene->computeStars();
    const int stageIndex = scene->getStageIndex();
    const std::string world = scene->getWorldName();
    const ValueMap challenge = scene->getChallengeData();
    challengeId = challengeIdOf(challenge);
    lost = lives < 1;
    const bool isChallenge = challengeId != 0;
    const float s = GVUtils::getWideScreenScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float w = window.width / s;
    const float h = window.height / s;

    starGlow = EndStageArt::skeleton("starglow");
    starGlow->setPosition(Vec2(-255, 190));
    starGlow->setOpacity(0);
    EndStageArt::setSkeletonOpacity(starGlow, 0);
    playForever(starGlow, "idle");
    contentNode->addChild(starGlow);

    if (lost) {
        resultImage = EndStageArt::skeletonOnFrame("defeat_image_2.png", "defeat");
        resultImage->setPosition(Vec2(0, 60));
        playForever(resultImage, "loop");
        contentNode->addChild(resultImage);
        // Moves the buttons up from 230 to 165 below the centre, as no rewards panel is built
        // after a loss.
        buttonsPanel->setPosition(Vec2(w / 2, h / 2 - 165));
        // After a loss the way out is on the left.
        continueButton->setPosition(Vec2(-110, 0));
        retryButton->setPosition(Vec2(110, 0));
        // A lost campaign stage reports all three stars as missed. A lost challenge reports none.
        if (!isChallenge) services->addMissedStars(false, 3, world, stageIndex);
        services->recordStageResult(world, stageIndex, challengeId, false);
        saveResult();
    } else {
        if (isChallenge) {
            // A won challenge offers no retry: the continue button takes the middle of the panel,
            // and the picture moves up by 50 units.
            contentNode->setPositionY(contentNode->getPositionY() + 50);
            buttonsPanel->setPosition(Vec2(w / 2, h / 2 - 185));
            continueButton->setPosition(Vec2(0, 0));
            retryButton->setVisible(false);
        }
        services->recordStageResult(world, stageIndex, challengeId, true);
    }

    BridgeAnalytics::getInstance()->logLevelEnd(lost ? "Defeat" : "Win");
    std::string bannerKey = lost ? "MENU_DEFEAT_BANNER" : "MENU_VICTORY_BANNER";
    if (isChallenge) {
        exitMenu = "missions";
        if (!lost) {
            // The challenge's own amount wins over the default whenever the key is present, even
            // if that amount is 0.
            plutoniumReward = challenge.count("plutonium") ? intAt(challenge, "plutonium")
                                                           : services->getChallengePlutoniumDefault();
            // This has to be read before setChallengeResult stores the present win below, or a
            // first win could be taken for a repeated one. For a repeat the reward is multiplied
            // and cut to a whole number: 25 with a multiplier of 0.5 gives 12.5 and pays 12.
            if (services->getChallengeResult(world, challengeId) > 0) {
                plutoniumReward = engine::truncateSaturating<int>(services->getChallengeRetryMultiplier() *
                                                   static_cast<float>(plutoniumReward));
            }
            services->addPlutonium(plutoniumReward, "");
            resultImage = EndStageArt::skeletonOnFrame("asst_missionwin_helmet.png", "missionwin");
            resultImage->setPosition(Vec2(0, 60));
            playForever(resultImage, "loop", "run");
            contentNode->addChild(resultImage);
            const engine::Size helmet = resultImage->getContentSize();
            helmetSparks = EndStageArt::skeleton("victory_sparks");
            helmetSparks->setPosition(Vec2(helmet.width / 2 - 40, helmet.height / 2 + 30));
            helmetSparks->setOpacity(0);
            EndStageArt::setSkeletonOpacity(helmetSparks, 0);
            resultImage->addChild(helmetSparks);
            // plutoniumReward must have its final value by now, because the panel makes an icon
            // only for amounts above 0.
            createRewardsPanel();
            services->setChallengeResult(world, challengeId,
                                         GameChallenges::getDifficultyBit(services->getDifficulty()));
            saveResult();
        }
    } else {
        // Read before giveStageRewards is handed the new star count. The answer chooses the rating
        // points below and later travels to the recap and, as "recently_win", to the map.
        firstWin = !lost && services->getStageStars(world, stageIndex) == 0;
        if (!lost) {
            // Rating points are added only while the player has not rated the app and enough
            // "wasteland" stages are complete. A first win and a replay earn separately configured
            // amounts.
            if (!services->hasUserRatedApp() &&
                services->getCompletedStages("wasteland") >= services->getRateAppUnlockStage()) {
                services->setRatePoints(services->getRatePoints() +
                                        (firstWin ? services->getRateFirstWinPoints()
                                                  : services->getRateReplayPoints()));
            }
            services->incrementClearedStages();
            services->setSavePending();
            // The returned map describes the rewards, and the code below reads it for display and
            // queueing. Unlike the challenge branch, this one makes no addPlutonium call of its
            // own. Entries of an unexpected type are skipped, and missing numbers count as 0.
            ValueMap rewards = services->giveStageRewards(world, stageIndex, stars);
            // The chests are paid now and opened on the map.
            if (const auto chests = rewards.find("chests");
                chests != rewards.end() && chests->second.getType() == Value::Type::VECTOR) {
                stage_chests::queue(chests->second.asValueVector());
            }
            const auto upgrades = rewards.find("upgradeCards");
            if (upgrades != rewards.end() && upgrades->second.getType() == Value::Type::MAP) {
                upgradeCards = upgrades->second.asValueMap();
            }
            ValueVector wonCards;
            // The map's keys are not used; each value is the card's name. All the cards end up in
            // a single rewardList entry, so three won cards add one entry with a list of three,
            // not three entries.
            for (const auto& [key, card] : scene->getNewCardsData()) {
                (void)key;
                services->addNewCard(card.asString());
                services->addAutoEquipCard(card.asString());
                wonCards.push_back(Value(ValueMap{{"type", card}, {"amount", Value(1)}, {"new", Value(true)}}));
            }
            // The cards the stage gave are shown once more in the rewards
            // recap on the way out; the stars show that they bring them.
            if (!wonCards.empty()) rewardList.push_back(Value(ValueMap{{"cards", Value(wonCards)}}));
            // Has to follow the rewardList step above, because createStars picks the star
            // skeletons by the size of that list as well as by the stars won.
            createStars();
            // Both parts are shown as one figure: 120 "xp" and 30 "extra_xp" give 150. The sum and
            // the plutonium must be set before createRewardsPanel looks at them.
            stageXp = intAt(rewards, "xp") + intAt(rewards, "extra_xp");
            plutoniumReward = intAt(rewards, "plutonium");
            createRewardsPanel();
            createXpBonusButton();
            saveResult();
        }
    }

    const int language = GameSave::getInstance()->getLanguage();
    // Arabic titles use a smaller font, 50 instead of 80, within the same box.
    bannerLabel = GVUtils::createLabelWithShadow(
        bannerText(bannerKey), GVUtils::getFontPath("Summer Blaster.otf"),
        language == GVUtils::kLanguageArabic ? 50 : 80, engine::Color3B(255, 217, 38),
        engine::Color3B(255, 235, 144), engine::Color4B(0, 0, 0, 255), kBannerBox, 5, 0, -60, 1);
    if (bannerLabel != nullptr) {
        bannerLabel->setCascadeOpacityEnabled(true);
        bannerLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        bannerLabel->setOpacity(0);
        contentNode->addChild(bannerLabel);
    }
}

std::string MenuEndGame::bannerText(const std::string& key) {
    return GVUtils::upperCaseAccentedLetters(GVUtils::toUpperCase(GVUtils::localize(key)));
}

// All three places are built whatever the number of stars; the reveal
// lights as many as were won. The stars and sparks stand off their empty
// places by the offsets their skeletons are drawn with.
void MenuEndGame::createStars() {
    const auto place = [this](const char* key, const Vec2& at) {
        GVGameObject* object = EndStageArt::skeleton(key);
        object->setPosition(at);
        object->setOpacity(0);
        EndStageArt::setSkeletonOpacity(object, 0);
        contentNode->addChild(object);
        return object;
    };
    midBlackStar = place("midblackstar", Vec2(0, 45));
    leftBlackStar = place("leftblackstar", Vec2(-92, 20));
    rightBlackStar = place("rightblackstar", Vec2(95, 20));
    const Vec2 mid = midBlackStar->getPosition();
    const Vec2 left = leftBlackStar->getPosition();
    const Vec2 right = rightBlackStar->getPosition();
    const end_stage_stars::Names names =
        end_stage_stars::forRewards(stars, static_cast<int>(rewardList.size()));
    // Offsets are added to the empty place's position. The left place at (-92, 20) puts its star
    // at (-103, 21) and its sparks at (-137, 69).
    midStar = place(names.mid.c_str(), mid);
    midStarSparks = place("victory_sparks", mid + Vec2(-45, 49));
    leftStar = place(names.left.c_str(), left + Vec2(-11, 1));
    leftStarSparks = place("victory_sparks", left + Vec2(-45, 49));
    rightStar = place(names.right.c_str(), right + Vec2(14, 1));
    rightStarSparks = place("victory_sparks", right + Vec2(-40, 52));
    for (GVGameObject* hidden : {midStar, midStarSparks, leftStar, leftStarSparks, rightStar, rightStarSparks}) {
        hidden->setVisible(false);
    }
}

// Builds the panel in the menu itself rather than in contentNode, so the 50 unit shift of a won
// challenge does not move it. It sits 95 units below the centre for a challenge and 146 for a
// campaign stage. The labels start at "0", and the real amounts stay in plutoniumReward and
// stageXp.
void MenuEndGame::createRewardsPanel() {
    const float s = GVUtils::getWideScreenScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float w = window.width / s;
    const float h = window.height / s;
    rewardsPanel = EndStageArt::sprite("victory_currencies_container.png");
    rewardsPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
    rewardsPanel->setCascadeOpacityEnabled(true);
    rewardsPanel->setOpacity(0);
    rewardsPanel->setPosition(Vec2(w / 2, h / 2 - (challengeId != 0 ? 95 : 146)));
    addChild(rewardsPanel);
    // Fills the icon and label members through references. The label is a child of its icon, so
    // the icon's cascading opacity hides and shows both together.
    auto makeIcon = [this](const char* frame, const engine::Color3B& colour, float labelX,
                           engine::Sprite*& icon, engine::Label*& label) {
        icon = EndStageArt::sprite(frame);
        icon->setCascadeOpacityEnabled(true);
        const engine::Size size = icon->getContentSize();
        label = GVUtils::createLabel("0", GVUtils::getFontPath("Freeroad Bold.ttf"), 26, colour,
                                     engine::Size(0, 0), size.width / 2 + labelX,
                                     size.height / 2 - 2, 0, 0.5f);
        if (label != nullptr) icon->addChild(label);
        icon->setOpacity(0);
        rewardsPanel->addChild(icon);
    };
    if (plutoniumReward > 0) {
        makeIcon("victory_rewards_icons_0003.png", engine::Color3B(179, 229, 86), 25.3f,
                 plutoniumIcon, plutoniumLabel);
    }
    if (stageXp > 0) {
        makeIcon("victory_rewards_icons_0001.png", engine::Color3B(95, 197, 255), 23.0f, xpIcon,
                 xpLabel);
    }
    const engine::Size panel = rewardsPanel->getContentSize();
    // With both icons on a panel 300 wide, the XP icon stands at 80 and the plutonium icon at 190.
    // A single icon goes to 125, left of the middle, which leaves room for its number on the
    // right. With neither, the panel stays empty.
    if (plutoniumIcon != nullptr && xpIcon != nullptr) {
        plutoniumIcon->setPosition(Vec2(panel.width / 2 + 40, panel.height / 2));
        xpIcon->setPosition(Vec2(panel.width / 2 - 70, panel.height / 2));
    } else if (engine::Sprite* only = plutoniumIcon != nullptr ? plutoniumIcon : xpIcon) {
        only->setPosition(Vec2(panel.width / 2 - 25, panel.height / 2));
    }
}

bool MenuEndGame::chooseXpBonusOffer(const engine::ValueVector& offers, float r, int held,
                                     const std::string& world, ValueMap& chosen) {
    bool taken = false;
    float takenChance = 0.0f;
    for (const Value& entry : offers) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& offer = entry.asValueMap();
        const auto chanceAt = offer.find("chance");
        // An offer without a chance counts as 0, so it can only pass when r is exactly 0 or below.
        const float chance = chanceAt == offer.end() ? 0.0f : chanceAt->second.asFloat();
        if (r > chance) continue;
        int price = 0;
        const auto prices = offer.find("plutonium");
        if (prices != offer.end() && prices->second.getType() == Value::Type::MAP) {
            // A world without a price entry gives 0, which makes the offer free there.
            price = intAt(prices->second.asValueMap(), world.c_str());
        }
        if (price > held) continue;
        // The comparison is strict, so of two offers with equal chances the earlier one in the
        // list is kept.
        if (taken && !(chance < takenChance)) continue;
        chosen = offer;
        taken = true;
        takenChance = chance;
    }
    return taken;
}

// Offers the bonus only if the stage is far enough along, some card can take its XP, and an offer
// fits the draw and the plutonium held. Each early return leaves the bonus button hidden and the
// other two at their usual places.
void MenuEndGame::createXpBonusButton() {
    GVStage* scene = stage();
    if (scene == nullptr) return;
    const std::string world = scene->getWorldName();
    const int stageIndex = scene->getStageIndex();
    if (world == "wasteland" && stageIndex < 6) return;
    EndStageServices* services = EndStageServices::get();
    if (services->getCardsForStageXp(world, stageIndex).empty()) return;
    const engine::ValueVector offers = services->getXpBonusOffers();
    const float r = services->drawRandomUnit();
    const int held = services->getPlutonium();
    if (!chooseXpBonusOffer(offers, r, held, world, xpBonusOffer)) return;
    xpBonusAvailable = true;

    // Makes room for the third button: retry moves from -110 to 40 and continue from 110 to 225,
    // while the bonus button stands at -200.
    retryButton->setPosition(Vec2(40, 0));
    continueButton->setPosition(Vec2(225, 0));
    xpBonusButton->setVisible(true);
    const auto asset = xpBonusOffer.find("asset");
    if (asset != xpBonusOffer.end()) {
        xpBonusIcon = EndStageArt::sprite(asset->second.asString());
        xpBonusIcon->setAnchorPoint(Vec2(0, 0));
        xpBonusButton->addChild(xpBonusIcon);
    }
    int price = 0;
    const auto prices = xpBonusOffer.find("plutonium");
    if (prices != xpBonusOffer.end() && prices->second.getType() == Value::Type::MAP) {
        // Looked up the same way as in chooseXpBonusOffer, so the label shows the price that was
        // compared with the plutonium held.
        price = intAt(prices->second.asValueMap(), world.c_str());
    }
    const engine::Size size = xpBonusButton->getContentSize();
    xpBonusPriceLabel = GVUtils::createLabel(
        std::to_string(price), GVUtils::getFontPath("Freeroad Bold.ttf"), 24,
        engine::Color3B(140, 245, 85), engine::Size(0, 0), size.width / 2 + 20,
        size.height / 2 - 43, 0.5f, 0.5f);
    if (xpBonusPriceLabel != nullptr) {
        xpBonusPriceLabel->enableOutline(engine::Color4B(17, 17, 6, 255), 2);
        xpBonusButton->addChild(xpBonusPriceLabel);
    }
    xpBonusEffect = EndStageArt::skeleton("button_xp_effect");
    xpBonusEffect->setPosition(Vec2(size.width / 2, size.height / 2));
    xpBonusEffect->setBodyOpacity(0);
    EndStageArt::setSkeletonOpacity(xpBonusEffect, 0);
    playForever(xpBonusEffect, "run");
    xpBonusButton->addChild(xpBonusEffect);
    // The player sees the plutonium held while the bonus is offered.
    currencyIndicator = UICurrenciesIngame::create();
    if (currencyIndicator != nullptr) {
        currencyIndicator->setCascadeOpacityEnabled(true);
        // The indicator belongs to the stage's GUI layer, not to this menu, so fading or hiding
        // the menu does not touch it. animateOut removes it separately.
        scene->addToGuiLayer(currencyIndicator, 10);
    }
}

// Places run from 0 on the left to 2 on the right, and any other number gives null. createStars
// runs only for a won campaign stage, so after a loss or a challenge there is no star to return.
GVGameObject* MenuEndGame::getStar(int place) const {
    switch (place) {
        case 0: return leftStar;
        case 1: return midStar;
        case 2: return rightStar;
        default: return nullptr;
    }
}

// Shared by all three buttons: a press shrinks the button and a release runs the action. A
// disabled button ignores every event, which is what stops a second tap once an action has
// disabled it.
void MenuEndGame::handleTouch(GVButton* button, int type, void (MenuEndGame::*action)(),
                              bool settle) {
    if (button == nullptr || !button->isEnabled()) return;
    switch (type) {
        case kTouchBegan:
            // Ends any scaling still under way, so that two actions do not work on the button's
            // scale at once.
            button->stopAllActions();
            button->runAction(engine::ScaleTo::create(0.025f, 0.95f));
            break;
        case kTouchMoved:
            GVUtils::scaleOnTouch(button, 1.0f);
            break;
        case kTouchEnded:
            (this->*action)();
            // Settling stops all of the button's actions after the callback. Continue passes false
            // because leave has by then started the button's fade-out, which this would cut off.
            // Retry and the bonus button stay on screen and return to full size.
            if (settle) {
                button->stopAllActions();
                button->runAction(engine::ScaleTo::create(0.05f, 1.0f));
            }
            break;
        default:
            break;
    }
}

void MenuEndGame::onContinueTouch(engine::Ref* /*sender*/, int type) {
    handleTouch(continueButton, type, &MenuEndGame::leave, false);
}

void MenuEndGame::onRetryTouch(engine::Ref* /*sender*/, int type) {
    handleTouch(retryButton, type, &MenuEndGame::retry, true);
}

void MenuEndGame::onXpBonusTouch(engine::Ref* /*sender*/, int type) {
    handleTouch(xpBonusButton, type, &MenuEndGame::buyXpBonus, true);
}

void MenuEndGame::stopXpBonusSound() {
    // A negative id means that no sound is held. Resetting it to -1 makes further calls harmless,
    // which matters because both a purchase and cleanup come through here.
    if (xpBonusSoundId < 0) return;
    EndStageServices::get()->stopSound(xpBonusSoundId);
    xpBonusSoundId = -1;
}

void MenuEndGame::buyXpBonus() {
    stopXpBonusSound();
    applyXpBonus();
    // The bonus is bought once: the button goes grey and stays off.
    if (xpBonusEffect != nullptr) xpBonusEffect->setVisible(false);
    xpBonusButton->setEnabled(false);
    // Both the normal and the disabled image turn grey, so the look does not depend on which of
    // them the disabled button draws.
    for (engine::ui::Scale9Sprite* image :
         {xpBonusButton->getRendererNormal(), xpBonusButton->getRendererDisabled()}) {
        if (image != nullptr) image->setState(engine::ui::Scale9Sprite::GRAY);
    }
    if (xpBonusIcon != nullptr) {
        auto* grey = new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(
            engine::backend::ProgramType::GRAY_SCALE));
        xpBonusIcon->setProgramState(grey);
        // Gives up the reference that new created, after the sprite has been handed the state.
        // Without it the state would never be freed.
        grey->release();
    }
    if (xpBonusPriceLabel != nullptr) {
        xpBonusPriceLabel->setTextColor(engine::Color4B(166, 166, 166, 255));
    }
    GVGameObject* sparks = EndStageArt::skeleton("XPsparks");
    sparks->setPosition(cardArea->getPosition());
    addChild(sparks);
    // The animation may be missing, so the steps are collected in a list. RemoveSelf is added
    // either way, and without a burst the sparks node goes at once instead of staying in the menu.
    std::vector<engine::FiniteTimeAction*> once;
    if (engine::Action* burst = sparks->createAnimateAction("sparks")) {
        once.push_back(static_cast<engine::FiniteTimeAction*>(burst));
    }
    once.push_back(engine::RemoveSelf::create());
    sparks->runAction(engine::Sequence::create(once));
    playSound("vl_sfx_ui_button_bonus_xp");
}

// All buttons are disabled before the exit starts. handleTouch and hide both test for enabled
// buttons, so neither can start a second exit while the first is running.
void MenuEndGame::leave() {
    retryButton->setEnabled(false);
    continueButton->setEnabled(false);
    xpBonusButton->setEnabled(false);
    animateOut();
}

// Starts from the parameters the stage was opened with and overwrites the keys set here. "level"
// is left as it was without a stage, and "challenge_id" is added only for a challenge.
ValueMap MenuEndGame::getExitParams() const {
    GVStage* scene = stage();
    ValueMap params = scene != nullptr ? scene->getStageParams() : ValueMap();
    params["recently_win"] = firstWin;
    params["menu"] = exitMenu;
    if (scene != nullptr) params["level"] = scene->getStageIndex();
    if (challengeId != 0) params["challenge_id"] = challengeId;
    return params;
}

void MenuEndGame::animateOut() {
    GVFocusController::getInstance()->popViewAndRefocus(true);
    playSound("vl_sfx_confirmaction");
    fadeOutDownward(continueButton);
    fadeOutDownward(retryButton);
    if (xpBonusAvailable) {
        fadeOutDownward(xpBonusButton);
        if (xpBonusEffect != nullptr) fadeOutDownward(xpBonusEffect);
        if (currencyIndicator != nullptr) {
            currencyIndicator->runAction(engine::Sequence::create(engine::FadeOut::create(0.1f),
                                                                  engine::RemoveSelf::create()));
        }
    }
    // Won cards are shown before the map. The early return matters: without it the stage would
    // exit at once and the recap, which opens only after a delay, would have no stage left to
    // appear in.
    if (!rewardList.empty()) {
        showRewardsRecap();
        return;
    }
    if (GVStage* scene = stage()) scene->exitToMap(getExitParams());
}

// Runs on a fixed timetable. After 0.33 s the stars get their fade, which waits 0.15 s and lasts
// 0.133 s. That ends within the 0.5 s pause that follows, so the recap opens at about 0.83 s with
// the stars already gone.
void MenuEndGame::showRewardsRecap() {
    auto fadeStars = [this] {
        for (engine::Node* node : {static_cast<engine::Node*>(leftStar), static_cast<engine::Node*>(midStar),
                                   static_cast<engine::Node*>(rightStar), static_cast<engine::Node*>(starGlow)}) {
            if (node == nullptr) continue;
            node->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.15f), GVFadeOut::create(0.133f), nullptr));
        }
    };
    auto openRecap = [this] {
        GVStage* scene = stage();
        UIMapRewardsMenu* recap = scene != nullptr ? UIMapRewardsMenu::create(rewardList, firstWin) : nullptr;
        // If the recap cannot be made, the menu goes straight to the map, so the player is not
        // left on a screen whose buttons are all disabled.
        if (recap == nullptr) {
            if (scene != nullptr) scene->exitToMap(getExitParams());
            return;
        }
        // The largest int as the order draws the recap above everything else in the GUI layer. The
        // menu is then only hidden, not removed.
        scene->addToGuiLayer(recap, 2147483647);
        setVisible(false);
    };
    runAction(engine::Sequence::create(engine::DelayTime::create(0.33f), engine::CallFunc::create(fadeStars),
                                       engine::DelayTime::create(0.5f), engine::CallFunc::create(openRecap),
                                       nullptr));
}

void MenuEndGame::retry() {
    GVStage* scene = stage();
    if (scene == nullptr) return;
    const int lives = scene->getLives();
    const int id = challengeIdOf(scene->getChallengeData());
    playSound("vl_sfx_confirmaction");
    // The booster offer appears only after a lost campaign stage, with a main booster available,
    // on a stage whose index is not 1. Losing stage 4 with a booster opens it; losing stage 1, any
    // win and any challenge get the plain restart question.
    if (id != 0 || lives > 0 || !EndStageServices::get()->hasMainBoosterAvailable() ||
        scene->getStageIndex() == 1) {
        if (GameMenuPauseConfirm* confirm = GameMenuPauseConfirm::create("restart", nullptr)) {
            scene->addToGuiLayer(confirm, 1);
        }
        return;
    }
    if (MenuEndGameBoosters* boosters = MenuEndGameBoosters::create(nullptr)) {
        scene->addToGuiLayer(boosters, 1);
    }
}

void MenuEndGame::hide() {
    // Does nothing while all three buttons are disabled, which is the case before they are enabled
    // and again once leave has run, so repeated calls start only one exit.
    if (retryButton->isEnabled() || continueButton->isEnabled() || xpBonusButton->isEnabled()) {
        leave();
    }
}

// Left empty, so a tap on the darkened area beside the buttons does not close the result.
void MenuEndGame::onCoverTouch(engine::Touch* /*touch*/) {}

// Stops the bonus sound, which would otherwise play on after the menu is gone. The base class
// cleans up last, after this class has let go of its own state.
void MenuEndGame::cleanup() {
    releaseCardLists();
    stopXpBonusSound();
    GVUIMapMenu::cleanup();
}
