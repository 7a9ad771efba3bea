/*
 * Builds one stage flag on the map and drives its look, touch, focus and animations. Creation sets
 * up the touch area, the listeners, a separate base object, the earned stars and the hover ring,
 * but leaves the base transparent; one of the two animated or two immediate show methods then
 * loads the flag's skeleton and fades the base in. Both animated methods hold animating at true
 * until their last step, and isSelectable reads that together with flagsEnabled and the lesson's
 * step to decide whether a touch may start. A touch that ends on the flag goes through click,
 * which pushes a stage briefing onto the HUD's menu stack.
 */
#include "game/screens/map/MapUIFlag.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr const char* kFirstWorld = "wasteland";
constexpr float kFlagScale = 0.8f;
// Indexed by star order, so a stage won with two stars fills (-10, 23) and (-2, 28) and leaves the
// third place empty.
const Vec2 kStarPositions[3] = {Vec2(-10, 23), Vec2(-2, 28), Vec2(7, 24)};
// The touch area's reach from the flag's origin, in the game object's
// order of touch offsets: left, right, up, down.
const ValueMap kHitBoxRecord{
    {"touch_offset",
     Value(ValueMap{{"width", Value(ValueMap{{"left", Value(25)}, {"right", Value(18)}})},
                    {"height", Value(ValueMap{{"up", Value(30)}, {"down", Value(15)}})}})}};

// Stays silent when the sound engine has not been created yet, rather than creating it from here.
void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

engine::FiniteTimeAction* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

// An object's animation as a step of a sequence; null (left out of the
// sequence) when its body lacks it.
engine::FiniteTimeAction* animation(GVGameObject* object, const std::string& name) {
    return static_cast<engine::FiniteTimeAction*>(object->createAnimateAction(name));
}

// Wraps the animation so that it plays on the given object while the flag runs the sequence
// holding it. The null test comes before the wrapping, so a missing animation still reaches the
// helpers below as a null they can drop.
engine::FiniteTimeAction* animationOn(GVGameObject* object, const std::string& name) {
    engine::FiniteTimeAction* played = animation(object, name);
    return played != nullptr ? engine::TargetedAction::create(object, played) : nullptr;
}

// Takes the steps by value, so removing the nulls leaves the caller's list untouched. A missing
// animation therefore costs its own step only, and the steps after it still run.
engine::ActionInterval* sequence(std::vector<engine::FiniteTimeAction*> steps) {
    steps.erase(std::remove(steps.begin(), steps.end(), nullptr), steps.end());
    return engine::Sequence::create(steps);
}

engine::ActionInterval* together(std::vector<engine::FiniteTimeAction*> steps) {
    steps.erase(std::remove(steps.begin(), steps.end(), nullptr), steps.end());
    return engine::Spawn::create(steps);
}

std::string currentWorld() { return GameWorlds::getInstance()->getSelectedWorld(); }

}  // namespace

MapUIFlag* MapUIFlag::create(int stage, bool /*unused*/, bool isBossStage, bool opensStages) {
    return engine::initAndAutorelease(new MapUIFlag(), [&](MapUIFlag* flag) {
        return flag->init(stage, false, isBossStage, opensStages);
    });
}

// Both members are tested because init can fail before either is set. The listener's callback
// captures this flag, so it must not outlive it; the release pairs with the retain in init.
MapUIFlag::~MapUIFlag() {
    if (enableFlagsListener != nullptr) getEventDispatcher()->removeEventListener(enableFlagsListener);
    if (baseObject != nullptr) baseObject->release();
}

// The boss test comes first, so a boss flag that also opens stages still uses "boss_flag". The
// first world has no suffix: a stage-opening flag there gives "stage_flag", and in a world named w
// it gives "stage_flag_w".
std::string MapUIFlag::getFlagAnimationKey() const {
    std::string key = isBossStage ? "boss_flag" : opensStages ? "stage_flag" : "bonus_stage_flag";
    const std::string world = currentWorld();
    if (world != kFirstWorld) key += "_" + world;
    return key;
}

bool MapUIFlag::init(int stage, bool /*unused*/, bool isBoss, bool opens) {
    if (!GVGameObject::init()) return false;
    stageNumber = stage;
    isBossStage = isBoss;
    opensStages = opens;

    hitBox = GVGameObject::createWithData(kHitBoxRecord, Vec2::ZERO);
    if (hitBox == nullptr) return false;
    hitBox->setAnchorPoint(Vec2(0.5f, 0.5f));
    hitBox->setVisible(false);
    addChild(hitBox);

    // The event does not enable the flag at once but after kEnableDelay. The wait is an action on
    // the flag itself, so a stopAllActions during it would cancel the enabling; the touch handlers
    // avoid that by testing flagsEnabled first.
    enableFlagsListener =
        getEventDispatcher()->addCustomEventListener(kEnableFlagsEvent, [this](engine::EventCustom*) {
            runAction(engine::Sequence::create(engine::DelayTime::create(kEnableDelay),
                                               call([this] { flagsEnabled = true; }), nullptr));
        });
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // The touch is not swallowed, so other listeners can still follow one that begins on a flag.
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    const std::string world = currentWorld();
    GameCampaign* campaign = GameCampaign::getInstance();
    const int starsWon = campaign->getStageStars(world, stage);

    baseObject = GVGameObject::create();
    if (baseObject == nullptr) return false;
    // The base is not added as a child here, so this reference keeps it alive until the
    // destructor.
    baseObject->retain();
    baseObject->initAnimations({{"animations_file", Value("map_flag_bottom_animations.plist")}});
    baseObject->setSpriteFrame("map_flag_bottom_0001.png");
    baseObject->setOpacity(0);
    // A skeleton draws its own alphas: the base stays clear until it fades in.
    if (GVExoSkeletonNode* skeleton = baseObject->getExoSkeleton()) skeleton->setOpacityFactor(0.0f);
    if (starsWon >= 1) {
        // The cap at three keeps the index inside kStarPositions whatever star count the campaign
        // returns.
        for (int i = 0; i < std::min(starsWon, 3); ++i) addStar(kStarPositions[i]);
        if (engine::Action* idle = baseObject->createAnimateAction("idle")) baseObject->runAction(idle);
    } else if (engine::Action* run = baseObject->createAnimateAction("run")) {
        baseObject->runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(run)));
    }

    hoverNode = engine::Node::create();
    // Cascading lets the opacity of this node hide or show the hover sprite beneath it,
    // independently of the sprite's own visible flag. The animations and onFocusGained rely on
    // this.
    hoverNode->setCascadeOpacityEnabled(true);
    addChild(hoverNode, -1);
    // A boss flag counts as not won with no stars or while its stage is locked. The frame is
    // chosen once, from the progress at creation.
    const bool bossNotWon = isBossStage && (starsWon < 1 || !campaign->isStageUnlocked(world, stage));
    if (engine::Sprite* hover = engine::Sprite::createWithSpriteFrameName(
            bossNotWon ? "map_flag_hover0002.png" : "map_flag_hover.png")) {
        hover->setVisible(false);
        setFocusSprite(hover);
        hover->setPosition(hover->getPosition() + Vec2(0, 2));
        hoverNode->addChild(hover);
        registerMouseListener(hover);
    }
    // The object's focus part is this one: a single callback serves both.
    setOnFocusChanged([this](GVFocus*, bool gained) { onFocusGained(gained); });
    return true;
}

void MapUIFlag::onFocusGained(bool gained) {
    if (!gained) return;
    // A pointer that hovers the flag must not drag the map under it, and a
    // running lesson points the camera itself.
    const auto* focus = GVFocusController::getExistingInstance();
    // With no focus controller yet, byMouse is false and the camera does move to the flag.
    const bool byMouse = focus != nullptr && focus->getInputMode() == GVFocusController::kInputMouse;
    if (!byMouse && !DeckTutorial::getInstance()->isActive()) {
        if (MapScene* scene = GVUtils::getMapScene()) {
            scene->moveCameraTo(getPositionX(), getPositionY(), 1.0f);
        }
    }
    // A flag can gain focus while it cannot be selected, for instance in mid-animation; the ring
    // then stays clear.
    hoverNode->setOpacity(isSelectable() ? 255 : 0);
}

// The flag's child list keeps the star alive, and the vector holds plain pointers to it. The order
// of insertion matters, since animateCompletedStage staggers the stars by index.
void MapUIFlag::addStar(const Vec2& position) {
    GVGameObject* star = GVGameObject::create();
    if (star == nullptr) return;
    star->initExoSkeleton("flag_star");
    star->setPosition(position);
    stars.push_back(star);
    addChild(star, 10);
}

// While a lesson is active only one flag answers, and only at two steps: at step 14 stage 2 is
// selectable and stage 3 is not, at step 15 the reverse, and at any other step none is.
bool MapUIFlag::isSelectable() const {
    if (!isVisible() || !flagsEnabled || animating) return false;
    const DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (!tutorial->isActive()) return true;
    return (tutorial->getStep() == 14 && stageNumber == 2) ||
           (tutorial->getStep() == 15 && stageNumber == 3);
}

void MapUIFlag::click() {
    playSound("vl_sfx_togglebutton");
    MapScene* scene = GVUtils::getMapScene();
    MapLayerUI* hud = scene != nullptr ? scene->getMapLayerUI() : nullptr;
    if (hud == nullptr) return;
    // A boss stage is passed as a full stage even when its opensStages is false.
    if (UIMapStageBriefing* briefing = UIMapStageBriefing::create(stageNumber, opensStages || isBossStage)) {
        hud->pushMenu(briefing, 0);
    }
}

bool MapUIFlag::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Because isSelectable refuses while animating is true, the stopAllActions below does not cut
    // a sequence whose last step has yet to clear that flag.
    if (!isSelectable() || !hitBox->hitTest(touch, event, false, false, 0, false)) return false;
    stopAllActions();
    return true;
}

void MapUIFlag::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (flagsEnabled) stopAllActions();
}

void MapUIFlag::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // Tested again because the flag may have been hidden or disabled since the touch began.
    if (!isVisible() || !flagsEnabled) return;
    MapScene* scene = GVUtils::getMapScene();
    if (scene != nullptr && scene->getMapLayerUI() != nullptr &&
        scene->getMapLayerUI()->isStageBriefingOpen()) {
        return;
    }
    // On the flag's body, and less than 30 points from where it began.
    if (!hitTest(touch, event, false, true, 0, false)) return;
    click();
}

void MapUIFlag::loadAnimationSet() {
    // The skeleton is made once, with the key of the world selected at that moment; later calls
    // only reapply anchor and scale. It has to precede the creation of the flag's named
    // animations, which come back null without a body.
    if (getExoSkeleton() == nullptr) initExoSkeleton(getFlagAnimationKey());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setScale(kFlagScale);
}

engine::ActionInterval* MapUIFlag::shineLoop() {
    // The pause is drawn once: every shine of this flag keeps the same beat.
    const float pause = GVUtils::randomFloat(1.4f, 1.6f);
    return engine::RepeatForever::create(
        sequence({animation(this, "shine"), engine::DelayTime::create(pause)}));
}

void MapUIFlag::animateNewStage() {
    animating = true;
    loadAnimationSet();
    hoverNode->setOpacity(0);
    if (GVExoSkeletonNode* skeleton = getExoSkeleton()) skeleton->setOpacityFactor(0.0f);
    // The wait grows with unlockStars: with 3 it is kNewStageWait plus three times
    // kNewStageWaitPerStar. The flag stays clear meanwhile, as its opacity factor has just been
    // set to zero.
    const float wait = kNewStageWait + kNewStageWaitPerStar * float(unlockStars);
    runAction(sequence({
        engine::DelayTime::create(wait),
        together({GVFadeIn::create(0.1f), animation(this, "newStage"),
                  sequence({engine::DelayTime::create(0.1666f),
                            call([] { playSound("vl_sfx_bannerOnMap"); })})}),
        engine::TargetedAction::create(baseObject, GVFadeIn::create(0.2f)),
        call([this] {
            animating = false;
            hoverNode->setOpacity(255);
            if (GVExoSkeletonNode* skeleton = getExoSkeleton()) skeleton->runAction(shineLoop());
        }),
    }));
}

// Starts several actions side by side: the boss prop's defeat, the stars, the camera lock and the
// main sequence. On a boss stage the stars and the main sequence are both put back by kBossDelay,
// so they keep their relative timing. A zero target means no camera move.
void MapUIFlag::animateCompletedStage(bool /*unused*/, const Vec2& target) {
    const float lead = isBossStage ? kBossDelay : 0.0f;
    animating = true;
    hoverNode->setOpacity(0);
    loadAnimationSet();
    if (isBossStage) {
        runAction(sequence({engine::DelayTime::create(kBossDelay), call([this] { playBossPropDefeat(); })}));
    }

    std::vector<engine::FiniteTimeAction*> starSteps;
    for (size_t i = 0; i < stars.size(); ++i) {
        // Star i starts at kStarsStart + i * kStarSpacing, so the third one waits two spacings
        // longer than the first. The sound sits in the same sequence and stays tied to its star.
        starSteps.push_back(sequence({engine::DelayTime::create(kStarsStart + kStarSpacing * float(i)),
                                      call([] { playSound("vl_sfx_star"); }), animationOn(stars[i], "starIn"),
                                      animationOn(stars[i], "starIdle")}));
    }
    if (!starSteps.empty()) {
        runAction(isBossStage ? sequence({engine::DelayTime::create(lead), together(starSteps)})
                              : together(starSteps));
    }

    std::vector<engine::FiniteTimeAction*> steps;
    if (isBossStage) steps.push_back(engine::DelayTime::create(lead));
    steps.push_back(engine::DelayTime::create(1.0f));
    steps.push_back(call([] { playSound("vl_sfx_stageWinFlag"); }));
    steps.push_back(animation(this, "stageCompleted"));
    steps.push_back(engine::TargetedAction::create(baseObject, GVFadeIn::create(0.2f)));
    // A running lesson owns the camera: it points at the flag it waits for.
    if (target != Vec2::ZERO && !DeckTutorial::getInstance()->isActive()) {
        // The lock runs apart from the main sequence, almost at once, so the player cannot pan
        // during the win animation that precedes the zoom. Its unlock is a late step of the main
        // sequence, which therefore has to run through.
        runAction(sequence({engine::DelayTime::create(0.033f), call([] {
                                if (MapScene* scene = GVUtils::getMapScene()) scene->lockPanZoom();
                            })}));
        // The target is captured by copy, because the reference parameter is gone by the time this
        // step runs.
        steps.push_back(call([target] {
            if (MapScene* scene = GVUtils::getMapScene()) scene->zoomCameraTo(target.x, target.y, 1.0f, 1.0f);
        }));
        steps.push_back(engine::DelayTime::create(1.0f));
        steps.push_back(call([] {
            if (MapScene* scene = GVUtils::getMapScene()) scene->unlockPanZoom();
        }));
    }
    // Comes last, so the flag cannot be selected until the win animation and any camera move are
    // over.
    steps.push_back(call([this] {
        animating = false;
        hoverNode->setOpacity(255);
    }));
    runAction(sequence(std::move(steps)));
}

// Swaps the prop for a separate defeat object with the same position and scale. The copied
// position fits only if the prop's parent shares the map layer's coordinates. Without a prop
// nothing happens, and no sound plays.
void MapUIFlag::playBossPropDefeat() {
    MapScene* scene = GVUtils::getMapScene();
    engine::Node* prop = scene != nullptr ? scene->getBossProp() : nullptr;
    if (prop == nullptr) return;
    prop->setVisible(false);
    if (GVGameObject* defeat = GVGameObject::create()) {
        defeat->initExoSkeleton("bossflag_" + currentWorld() + "_defeat");
        defeat->setPosition(prop->getPosition());
        defeat->setScaleX(prop->getScaleX());
        defeat->setScaleY(prop->getScaleY());
        scene->getMapLayer()->addChild(defeat, 2);
        if (engine::Action* run = defeat->createAnimateAction("run")) defeat->runAction(run);
    }
    playSound(scene->getBossPropSound());
}

// The settled look of a won stage, with no wait and no change to animating, so the flag is not
// blocked from selection meanwhile. Stars go straight to their idle animation, skipping "starIn".
void MapUIFlag::showCompletedIdle() {
    loadAnimationSet();
    if (engine::Action* idle = createAnimateAction("stageCompletedIdle")) runAction(idle);
    for (GVGameObject* star : stars) {
        if (engine::Action* idle = star->createAnimateAction("starIdle")) star->runAction(idle);
    }
    baseObject->runAction(GVFadeIn::create(0.1f));
}

// The counterpart for an open stage: the shine loop starts at once, without the "newStage"
// entrance.
void MapUIFlag::showAvailable() {
    loadAnimationSet();
    runAction(shineLoop());
    baseObject->runAction(GVFadeIn::create(0.1f));
}
