/*
 * Builds one stage's map flag from a body skeleton, a separately placed base, up to three stars
 * and a hover sprite, then plays one of four presentations on them. Input arrives by touch or by
 * focus, and both end in click(), which pushes the stage briefing onto the map HUD. Two flags gate
 * that input: flagsEnabled_, set shortly after the enable event, and animating_, held while an
 * arrival or completion sequence runs. Callers create the flag, parent its base, and set the
 * unlock star count before asking for the arrival, because the count lengthens its wait.
 */
#include "game/screens/MapUIFlag.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/GVAnimatedSkeleton.h"
#include "game/screens/MapLayerUI.h"
#include "game/screens/UIMapStageBriefing.h"
#include "game/screens/MapScene.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;

namespace {

constexpr const char* kFirstWorld = "wasteland";
constexpr float kFlagScale = 0.8f;
// The touch area around the flag's foot: left, right, up, down.
const engine::Rect kHitBox(-25.0f, -15.0f, 25.0f + 18.0f, 15.0f + 30.0f);
const Vec2 kStarPositions[3] = {Vec2(-10, 23), Vec2(-2, 28), Vec2(7, 24)};

void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

engine::FiniteTimeAction* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

std::string currentWorld() { return GameWorlds::getInstance()->getSelectedWorld(); }

}  // namespace

MapUIFlag* MapUIFlag::create(int stage, bool isBossStage, bool opensStages) {
    return engine::initAndAutorelease(new MapUIFlag(), [&](MapUIFlag* flag) {
        return flag->init(stage, isBossStage, opensStages);
    });
}

// The custom listener captures this and is not bound to the node, so it must be removed by hand.
// The null checks also cover a flag whose init stopped before the base was made.
MapUIFlag::~MapUIFlag() {
    if (enableFlagsListener_ != nullptr) getEventDispatcher()->removeEventListener(enableFlagsListener_);
    for (engine::Node* star : stars_) star->release();
    if (base_ != nullptr) base_->release();
}

std::string MapUIFlag::getFlagAnimationKey(bool isBossStage, bool opensStages,
                                           const std::string& world) {
    // The boss name wins over opensStages. A non-boss flag with opensStages false in a world "x"
    // gives "bonus_stage_flag_x", while in the first world it stays "bonus_stage_flag".
    std::string key = isBossStage ? "boss_flag" : opensStages ? "stage_flag" : "bonus_stage_flag";
    if (world != kFirstWorld) key += "_" + world;
    return key;
}

bool MapUIFlag::init(int stage, bool isBossStage, bool opensStages) {
    if (!engine::Node::init()) return false;
    stageNumber_ = stage;
    isBossStage_ = isBossStage;
    opensStages_ = opensStages;
    setCascadeOpacityEnabled(true);

    // The event only starts a delay action on this flag; input opens when that action ends.
    // Nothing in this class sets flagsEnabled_ back to false.
    enableFlagsListener_ =
        getEventDispatcher()->addCustomEventListener(kEnableFlagsEvent, [this](engine::EventCustom*) {
            runAction(engine::Sequence::create(engine::DelayTime::create(kEnableDelay),
                                               call([this] { flagsEnabled_ = true; })));
        });
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    // Scene graph priority ties this listener to the node, so unlike the custom one it needs no
    // removal in the destructor.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    body_ = GVAnimatedSkeleton::create(getFlagAnimationKey(isBossStage, opensStages, currentWorld()));
    if (body_ == nullptr) return false;
    addChild(body_);

    const std::string world = currentWorld();
    const int stars = GameCampaign::getInstance()->getStageStars(world, stage);
    base_ = GVAnimatedSkeleton::create("map_flag_bottom");
    if (base_ == nullptr) return false;
    // The base is not added as a child here, so this reference keeps it alive until the map scene
    // parents it. It starts transparent, and each presentation fades it in.
    base_->retain();
    base_->setOpacity(0);
    auto* base = static_cast<GVAnimatedSkeleton*>(base_);
    // Stars fill the positions from the left: two stars use (-10, 23) and (-2, 28). Capping at 3
    // keeps the index inside the array, and a count of zero or less adds none.
    for (int i = 0; i < std::min(stars, 3); ++i) addStar(kStarPositions[i]);
    base->playAnimation(stars >= 1 ? "idle" : "run", stars < 1);

    hoverNode_ = engine::Node::create();
    hoverNode_->setCascadeOpacityEnabled(true);
    addChild(hoverNode_, -1);
    // A boss flag counts as not won when it has no stars or its stage is still locked; this only
    // picks the hover picture.
    const bool bossNotWon =
        isBossStage && (stars < 1 || !GameCampaign::getInstance()->isStageUnlocked(world, stage));
    if (engine::Sprite* hover = engine::Sprite::createWithSpriteFrameName(
            bossNotWon ? "map_flag_hover0002.png" : "map_flag_hover.png")) {
        hover->setVisible(false);
        setFocusSprite(hover);
        hover->setPosition(Vec2(0, 2));
        hoverNode_->addChild(hover);
        registerMouseListener(hover);
    }
    // The wrapper node's opacity hides the hover picture independently of the sprite's own visible
    // flag, so a presentation can suppress it whatever the focus state is.
    hoverNode_->setOpacity(0);
    setOnFocusChanged([this](GVFocus*, bool gained) { onFocusGained(gained); });
    return true;
}

// Losing focus changes nothing here. On gaining it, the camera centres on the flag unless the
// mouse is in use or the deck tutorial is active, and the hover picture shows only if the flag can
// be chosen now.
void MapUIFlag::onFocusGained(bool gained) {
    if (!gained) return;
    // A pointer that hovers the flag must not drag the map under it.
    const auto* focus = GVFocusController::getExistingInstance();
    const bool byMouse = focus != nullptr && focus->getInputMode() == GVFocusController::kInputMouse;
    if (!byMouse && !DeckTutorial::getInstance()->isActive()) {
        if (MapScene* scene = MapScene::getRunning()) {
            scene->moveCameraTo(getPositionX(), getPositionY(), 1.0f);
        }
    }
    hoverNode_->setOpacity(isSelectable() ? 255 : 0);
}

void MapUIFlag::addStar(const Vec2& position) {
    GVAnimatedSkeleton* star = GVAnimatedSkeleton::create("flag_star");
    if (star == nullptr) return;
    star->setPosition(position);
    // stars_ holds its own reference besides the parent's, which the destructor releases. A star
    // whose skeleton cannot be made is left out, so stars_ may be shorter than the earned count.
    star->retain();
    stars_.push_back(star);
    addChild(star, 10);
}

// The general gates come first, so even the flag the tutorial waits for must be visible, enabled
// and at rest. During the tutorial, step 14 accepts only stage 2 and step 15 only stage 3.
bool MapUIFlag::isSelectable() const {
    if (!isVisible() || !flagsEnabled_ || animating_) return false;
    const DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (!tutorial->isActive()) return true;
    return (tutorial->getStep() == 14 && stageNumber_ == 2) ||
           (tutorial->getStep() == 15 && stageNumber_ == 3);
}

void MapUIFlag::click() {
    playSound("vl_sfx_togglebutton");
    MapScene* scene = MapScene::getRunning();
    MapLayerUI* hud = scene != nullptr ? scene->getMapLayerUI() : nullptr;
    if (hud == nullptr) return;
    if (UIMapStageBriefing* briefing =
            UIMapStageBriefing::create(stageNumber_, opensStages_ || isBossStage_)) {
        hud->pushMenu(briefing, 0);
    }
}

// Tries the fixed box first, then the bounds of the drawn skeleton, refreshing its vertices
// beforehand so the bounds follow the current pose. The point is converted separately for each,
// because flag and skeleton have different local spaces.
bool MapUIFlag::hitsFlag(const Vec2& location) const {
    const Vec2 point = convertToNodeSpace(location);
    if (kHitBox.containsPoint(point)) return true;
    GVExoSkeletonNode* skeleton = body_->getSkeleton();
    if (skeleton == nullptr) return false;
    skeleton->updateVertices();
    return skeleton->getBounds().containsPoint(skeleton->convertToNodeSpace(location));
}

// A touch must start in the fixed box; the larger skeleton bounds count only when it ends.
// Returning false leaves the touch to other listeners and means no moved or ended call follows for
// this flag.
bool MapUIFlag::onTouchBegan(engine::Touch* touch) {
    if (!isSelectable() || !kHitBox.containsPoint(convertToNodeSpace(touch->getLocation()))) {
        return false;
    }
    stopAllActions();
    return true;
}

void MapUIFlag::onTouchMoved(engine::Touch* /*touch*/) {
    if (flagsEnabled_) stopAllActions();
}

// Visibility and the enable flag are tested again because they may have changed since the touch
// began. An open briefing also blocks the tap, so a second one is not pushed on top.
void MapUIFlag::onTouchEnded(engine::Touch* touch) {
    if (!isVisible() || !flagsEnabled_) return;
    MapScene* scene = MapScene::getRunning();
    if (scene != nullptr && scene->getMapLayerUI() != nullptr &&
        scene->getMapLayerUI()->isStageBriefingOpen()) {
        return;
    }
    if (!hitsFlag(touch->getLocation())) return;
    // The distance is taken between screen locations, not node space, so map zoom does not alter
    // it: 29 points is still a tap, 30 is a drag.
    if (touch->getStartLocation().distance(touch->getLocation()) >= kTapSlop) return;
    click();
}

void MapUIFlag::prepareBody() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setScale(kFlagScale);
}

// Returns one shine followed by its pause; callers wrap it in RepeatForever and run it on the
// body, so stopAllActions() on the flag does not end it.
engine::ActionInterval* MapUIFlag::shineLoop() {
    // The pause is drawn once: every shine of this flag keeps the same beat.
    const float pause = GVUtils::randomFloat(1.4f, 1.6f);
    return engine::Sequence::create(body_->createAnimateAction("shine"),
                                    engine::DelayTime::create(pause));
}

void MapUIFlag::animateNewStage() {
    animating_ = true;
    hoverNode_->setOpacity(0);
    body_->setOpacity(0);
    prepareBody();
    // With three unlock stars the wait is 2.8 + 3 * 0.2 = 3.4 seconds, leaving time for that many
    // stars before the new flag appears.
    const float wait = kNewStageWait + kNewStageWaitPerStar * float(unlockStars_);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(wait),
        engine::Spawn::create(
            engine::TargetedAction::create(
                body_, engine::Spawn::create(engine::FadeIn::create(0.1f),
                                             body_->createAnimateAction("newStage"), nullptr)),
            engine::Sequence::create(engine::DelayTime::create(0.1666f),
                                     call([] { playSound("vl_sfx_bannerOnMap"); }), nullptr),
            nullptr),
        engine::TargetedAction::create(base_, engine::FadeIn::create(0.2f)),
        call([this] {
            // Input opens again only here, at the very end of the sequence. Stopping the flag's
            // actions earlier would leave animating_ true and the flag unselectable.
            animating_ = false;
            hoverNode_->setOpacity(255);
            body_->runAction(engine::RepeatForever::create(shineLoop()));
        }),
        nullptr));
}

// Runs several action sequences side by side on the flag: the boss prop's defeat, one per star,
// and the main one built in steps. For a boss, lead pushes the star and main timelines back by 2
// seconds so the defeat plays first.
void MapUIFlag::animateCompletedStage(const Vec2& target) {
    const float lead = isBossStage_ ? kBossDelay : 0.0f;
    animating_ = true;
    hoverNode_->setOpacity(0);
    prepareBody();
    if (isBossStage_) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kBossDelay),
                                           call([this] { playBossPropDefeat(); }), nullptr));
    }
    for (size_t i = 0; i < stars_.size(); ++i) {
        auto* star = static_cast<GVAnimatedSkeleton*>(stars_[i]);
        star->setOpacity(0);
        // Star i starts at lead + 1.7 + 0.15 * i seconds: 1.7, 1.85 and 2.0 for a normal stage,
        // 3.7, 3.85 and 4.0 for a boss. The zero-length fade makes the hidden star visible at the
        // moment its entrance begins.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(lead + kStarsStart + kStarSpacing * float(i)),
            call([] { playSound("vl_sfx_star"); }),
            engine::TargetedAction::create(
                star, engine::Sequence::create(engine::FadeIn::create(0.0f),
                                               star->createAnimateAction("starIn"),
                                               star->createAnimateAction("starIdle"), nullptr)),
            nullptr));
    }
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::DelayTime::create(lead + 1.0f));
    steps.push_back(call([] { playSound("vl_sfx_stageWinFlag"); }));
    steps.push_back(engine::TargetedAction::create(body_, body_->createAnimateAction("stageCompleted")));
    steps.push_back(engine::TargetedAction::create(base_, engine::FadeIn::create(0.2f)));
    // A running lesson owns the camera: it points at the flag it waits for.
    if (target != Vec2::ZERO && !DeckTutorial::getInstance()->isActive()) {
        // The lock runs in its own short sequence so that panning is held from the start of the
        // celebration, not just during the zoom. The main sequence unlocks it one second after the
        // zoom starts, so the two must stay paired.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.033f), call([] {
                                               if (MapScene* scene = MapScene::getRunning()) {
                                                   scene->lockPanZoom();
                                               }
                                           }),
                                           nullptr));
        steps.push_back(call([target] {
            // The running scene is looked up again in each callback because it may have changed or
            // gone since the sequence was built.
            if (MapScene* scene = MapScene::getRunning()) {
                scene->zoomCameraTo(target.x, target.y, 1.0f, 1.0f);
            }
        }));
        steps.push_back(engine::DelayTime::create(1.0f));
        steps.push_back(call([] {
            if (MapScene* scene = MapScene::getRunning()) scene->unlockPanZoom();
        }));
    }
    steps.push_back(call([this] {
        animating_ = false;
        hoverNode_->setOpacity(255);
    }));
    runAction(engine::Sequence::create(steps));
}

// Hides the standing prop and puts a defeat skeleton in its place with the same position and
// scale. If that skeleton cannot be made, the prop still disappears and the sound still plays.
void MapUIFlag::playBossPropDefeat() {
    MapScene* scene = MapScene::getRunning();
    engine::Node* prop = scene != nullptr ? scene->getBossProp() : nullptr;
    if (prop == nullptr) return;
    prop->setVisible(false);
    if (GVAnimatedSkeleton* defeat = GVAnimatedSkeleton::create("bossflag_" + currentWorld() + "_defeat")) {
        defeat->setPosition(prop->getPosition());
        defeat->setScaleX(prop->getScaleX());
        defeat->setScaleY(prop->getScaleY());
        scene->getMapLayer()->addChild(defeat, 2);
        defeat->playAnimation("run", false);
    }
    playSound(scene->getBossPropSound());
}

// A resting state: animating_ is left alone, so the flag can be chosen as soon as input is
// enabled.
void MapUIFlag::showCompletedIdle() {
    prepareBody();
    body_->playAnimation("stageCompletedIdle", false);
    for (engine::Node* star : stars_) static_cast<GVAnimatedSkeleton*>(star)->playAnimation("starIdle", false);
    base_->runAction(engine::FadeIn::create(0.1f));
}

void MapUIFlag::showAvailable() {
    prepareBody();
    body_->runAction(engine::RepeatForever::create(shineLoop()));
    base_->runAction(engine::FadeIn::create(0.1f));
}
