/*
 * Assembles the stage's HUD layer and switches it between build and wave phases. init creates the
 * fixed parts, which later calls use without null checks, while the power controller arrives
 * separately and may be absent. Phase changes update buildPhase_, tell the power controller and,
 * unless quiet, play a banner with corner fades. showHud and hideHud pass one visibility change on
 * to the parts and remember it, so that a power controller created later can catch up.
 */
#include "game/hud/GVLayerGUI.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/text/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/core/GVStage.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVGameInfo.h"
#include "game/hud/GVGamePause.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/UIGameAchivements.h"
#include "game/powers/GVPowerController.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"

namespace {

// The boss bar waits this far above its shown place.
constexpr float kBossBarLift = 200.0f;
const char* const kPhaseBannerName = "phase_banner";

void post(const char* event) {
    if (engine::Director* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->dispatchCustomEvent(event);
    }
}

// An empty name means no sound, and without a sound engine instance the call does nothing.
void playSound(const std::string& sound) {
    if (sound.empty()) return;
    if (GVGameSoundEngine* engine = GVGameSoundEngine::getInstanceIfCreated()) {
        engine->playSound(sound);
    }
}

engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

// The translated wave text carries a "%d" for the number. Only that one
// placeholder is filled in: the text comes from data files and must never
// act as a format of its own.
std::string withWaveNumber(std::string text, int wave) {
    // Replaces the first placeholder found, "%d" before "%i", and 2 is the length of either: "Wave
    // %d" with 3 becomes "Wave 3". Text without a placeholder comes back unchanged.
    for (const char* placeholder : {"%d", "%i"}) {
        const size_t at = text.find(placeholder);
        if (at != std::string::npos) return text.replace(at, 2, std::to_string(wave));
    }
    return text;
}

}  // namespace

GVLayerGUI* GVLayerGUI::create() {
    return engine::initAndAutorelease(new GVLayerGUI(), [](GVLayerGUI* layer) { return layer->init(); });
}

GVLayerGUI::~GVLayerGUI() {
    if (powerController_ != nullptr) powerController_->release();
}

void GVLayerGUI::setPowerController(GVPowerController* controller) {
    if (controller == powerController_) return;
    // The new controller is retained before the old one is released, so anything the old one alone
    // kept alive survives the exchange. The layer owns one reference, given back in the
    // destructor.
    if (controller != nullptr) controller->retain();
    if (powerController_ != nullptr) powerController_->release();
    powerController_ = controller;
}

// Does nothing if a controller is already set. A new one missed the earlier calls, so it is
// brought up to the present state: the reinforcement power appears if the HUD is shown, and the
// fight phase starts if a build banner has already played and the build phase is over.
void GVLayerGUI::createPowerController(const engine::ValueMap& stageData) {
    if (powerController_ != nullptr) return;
    GVPowerController* hand = GVPowerController::create(stageData);
    if (hand == nullptr) return;
    setPowerController(hand);
    if (hudShown_) powerController_->showReinforcementPower();
    if (!buildPhase_ && buildBanners_ > 0) powerController_->startFightPhase();
}

void GVLayerGUI::pausePowers() {
    if (powerController_) powerController_->pauseCards();
}

void GVLayerGUI::resumePowers() {
    if (powerController_) powerController_->resumeCards();
}

void GVLayerGUI::beginCardDrag(bool animated, float speed) {
    if (powerController_) powerController_->dimHand(animated, speed);
}

void GVLayerGUI::endCardDrag(bool animated) {
    if (powerController_) powerController_->restoreHand(animated);
}

void GVLayerGUI::bouncePowerCards() {
    if (powerController_) powerController_->bounceTowerCards();
}

// Returns false when a required part can't be created, which makes the creation fail. The info
// panel is not checked here, because getInfoPanel tries again when it is next needed.
bool GVLayerGUI::init() {
    if (!engine::Layer::init()) return false;
    // The HUD's and the wave flags' pictures live in one sheet.
    loadSpriteSheet("asst_hud_ingame_container_lives.png", "ingame-hud.plist");
    gameHud_ = GVGameHud::create();
    pauseButton_ = GVGamePause::create();
    if (gameHud_ == nullptr || pauseButton_ == nullptr) return false;
    addChild(gameHud_);
    addChild(pauseButton_);
    // The info panel and the quest toast come before the next-wave button,
    // which draws over them.
    getInfoPanel();
    // Fallback size for when there is no director.
    engine::Size window(1080.0f, 600.0f);
    if (engine::Director* director = engine::Director::getInstance()) {
        window = director->getWinSize();
    }
    // Top-left, bottom-left, top-right, bottom-right: one corner picture,
    // mirrored into each corner of the window.
    const struct {
        float anchorX, anchorY, x, y;
        bool flipX, flipY;
    } corners[4] = {{0, 1, 0, window.height, false, true},
                    {0, 0, 0, 0, false, false},
                    {1, 1, window.width, window.height, true, true},
                    {1, 0, window.width, 0, true, false}};
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* corner = frameSprite("phases_build_corner.png");
        if (corner == nullptr) return false;
        corner->setAnchorPoint(engine::Vec2(corners[i].anchorX, corners[i].anchorY));
        corner->setPosition(corners[i].x, corners[i].y);
        corner->setFlippedX(corners[i].flipX);
        corner->setFlippedY(corners[i].flipY);
        // The corners start transparent, at z-order -1 behind the other parts; the phase changes
        // fade them in and out.
        corner->setOpacity(0);
        addChild(corner, -1);
        corners_[i] = corner;
    }
    nextWaveButton_ = ButtonNextWave::create();
    if (nextWaveButton_ == nullptr) return false;
    addChild(nextWaveButton_);
    return true;
}

int GVLayerGUI::getGold() const { return gameHud_->getGold(); }

int GVLayerGUI::getOil() const { return gameHud_->getOil(); }

int GVLayerGUI::getLives() const { return gameHud_->getLives(); }

// The event goes out after the amount has changed, so listeners that read the total get the new
// one.
void GVLayerGUI::addGold(int amount) {
    gameHud_->addGold(amount);
    post("update_gold");
}

void GVLayerGUI::addOil(int amount) {
    gameHud_->addOil(amount);
    post("update_oil");
}

void GVLayerGUI::addLives(int delta) { gameHud_->addLives(delta); }

void GVLayerGUI::setWaveCounterText(const std::string& text) {
    waveCounterText_ = text;
    gameHud_->setWaveText(text);
}

void GVLayerGUI::resetNextWaveButton() { nextWaveButton_->reset(false); }

// Enabling shows the button only in the build phase; during a wave it becomes enabled but is not
// brought in.
void GVLayerGUI::setNextWaveButtonEnabled(bool enabled) {
    nextWaveButton_->setEnabled(enabled);
    if (enabled && buildPhase_) nextWaveButton_->show();
}

void GVLayerGUI::showInfo(GVGameObject* object) {
    // Closing a panel that was never created must not create one.
    if (object == nullptr && infoPanel_ == nullptr) return;
    if (GVGameInfo* panel = getInfoPanel()) panel->setObject(object);
}

GVGameInfo* GVLayerGUI::getInfoPanel() {
    if (infoPanel_ == nullptr) {
        // The banner is created first, so it is already a sibling when the panel looks for it in
        // order to shift it.
        getQuestBanner();
        infoPanel_ = GVGameInfo::create();
        if (infoPanel_ != nullptr) addChild(infoPanel_);
    }
    return infoPanel_;
}

void GVLayerGUI::showQuestCompleted(const UIGameAchivements::Quest& quest) {
    if (UIGameAchivements* banner = getQuestBanner()) banner->showQuestCompleted(quest);
}

UIGameAchivements* GVLayerGUI::getQuestBanner() {
    if (questBanner_ == nullptr) {
        questBanner_ = UIGameAchivements::create();
        if (questBanner_ != nullptr) addChild(questBanner_, UIGameAchivements::kZOrder);
    }
    return questBanner_;
}

void GVLayerGUI::showHud() {
    hudShown_ = true;
    GVNotificationController::getInstance()->showButtons();
    gameHud_->show();
    pauseButton_->show();
    // Does nothing while no boss bar has been set.
    showHealthBarBoss();
    nextWaveButton_->show();
    if (powerController_) powerController_->showReinforcementPower();
}

// Closes the info panel as well, which deselects the shown object. showHud does not bring that
// selection back.
void GVLayerGUI::hideHud() {
    hudShown_ = false;
    GVNotificationController::getInstance()->hideButtons();
    showInfo(nullptr);
    gameHud_->hide();
    pauseButton_->hide();
    hideHealthBarBoss();
    if (powerController_) powerController_->hideReinforcementPower();
}

// A wave of -1 means the build phase. With 10 waves, 9 gives the numbered text and 10 the final
// one. showPhaseBanner passes a count of 0 when there is no scene, so wave 0 or higher then gives
// the final text.
std::string GVLayerGUI::phaseBannerText(int wave, int waveCount) {
    if (wave == -1) return GVUtils::localize("UI_WAVE_BUILD");
    if (wave < waveCount) return withWaveNumber(GVUtils::localize("UI_WAVE_WAVE"), wave);
    return GVUtils::localize("UI_WAVE_WAVE_FINAL");
}

void GVLayerGUI::showPhaseBanner(int wave, const std::string& sound) {
    GVStage* scene = GVStage::current();
    const std::string text = phaseBannerText(wave, scene ? scene->getWaveCount() : 0);
    engine::Size window(1080.0f, 600.0f);
    if (engine::Director* director = engine::Director::getInstance()) {
        window = director->getWinSize();
    }
    engine::Sprite* banner = engine::Sprite::create();
    banner->setPosition(window.width / 2.0f, window.height / 2.0f);
    banner->setOpacity(0);
    // The halves and the text are children, so they fade with the banner only because its opacity
    // cascades.
    banner->setCascadeOpacityEnabled(true);
    // Two mirrored halves meet at the banner's centre.
    for (float mirror : {1.0f, -1.0f}) {
        engine::Sprite* half = frameSprite("phases_build_container.png");
        half->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        // A scale of -1 flips the half on both axes around its anchor in the middle of the right
        // edge, so it lands on the right of the centre.
        half->setScale(mirror);
        banner->addChild(half);
    }
    engine::Label* label = GVUtils::createLabelWithShadow(
        text, GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 74, engine::Color3B(254, 243, 104),
        engine::Color3B(253, 248, 200), engine::Color4B(0, 0, 0, 0), engine::Size(466.0f, 76.0f),
        0, 0.0f, -5.0f, 1);
    if (label) {
        label->setName("text");
        banner->addChild(label);
    }
    banner->setName(kPhaseBannerName);
    addChild(banner);
    phaseBanner_ = banner;
    banner->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseIn::create(engine::FadeIn::create(0.3f), 2.0f),
                              engine::EaseIn::create(engine::ScaleTo::create(0.3f, 1.0f), 2.0f)),
        engine::DelayTime::create(0.733f), engine::FadeOut::create(0.6f),
        engine::CallFunc::create([this, banner] {
            // A newer banner may have taken the member meanwhile, and its pointer must not be
            // cleared by the older one. This runs before RemoveSelf, so the member does not keep
            // pointing at a removed node.
            if (phaseBanner_ == banner) phaseBanner_ = nullptr;
        }),
        engine::RemoveSelf::create()));
    banner->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25f), engine::CallFunc::create([sound] { playSound(sound); })));
}

// Goes by name through the children because several banners can overlap, while phaseBanner_ holds
// just the newest.
void GVLayerGUI::keepPhaseBannersPlaying() {
    for (engine::Node* child : getChildren()) {
        if (child->getName() == kPhaseBannerName) child->resume();
    }
}

void GVLayerGUI::fadeCornersIn(float delay) {
    for (engine::Sprite* corner : corners_) {
        // Ends a fade still running from the last phase change, or two fades would work on the
        // same opacity.
        corner->stopAllActions();
        corner->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                   engine::FadeIn::create(0.1f)));
    }
}

void GVLayerGUI::showBuildPhase() {
    // Counts the banners played; createPowerController takes a count above 0 as the sign that play
    // has begun.
    ++buildBanners_;
    buildPhase_ = true;
    showPhaseBanner(-1, "vl_sfx_buildRemake");
    fadeCornersIn(0.3f);
    // Waits as long as the banner's fade-in, so the button and the corners appear once the banner
    // is fully visible.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { nextWaveButton_->show(); })));
}

// Updates the state and the power controller in either case; quiet skips the banner, the corner
// fades and the button.
void GVLayerGUI::showBuildPhaseForNextWave(bool quiet) {
    buildPhase_ = true;
    if (powerController_) powerController_->startBuildPhase();
    if (!quiet) showBuildPhase();
}

// The phase flag and the power controller change even when quiet. The banner, the corner fade-out
// and the hiding of the button follow only when not quiet.
void GVLayerGUI::showWavePhase(bool quiet) {
    buildPhase_ = false;
    if (powerController_) powerController_->startFightPhase();
    if (quiet) return;
    GVStage* scene = GVStage::current();
    showPhaseBanner(scene ? scene->getCurrentWaveNumber() : 0, "vl_sfx_startnextwave");
    for (engine::Sprite* corner : corners_) {
        corner->stopAllActions();
        corner->runAction(engine::Sequence::create(engine::DelayTime::create(0.267f),
                                                   engine::FadeOut::create(0.166f)));
    }
    nextWaveButton_->hide();
}

// The bar must arrive at its raised, hidden position, as the shown place is worked out from it: a
// bar at y 750 is shown at 750 - 200 = 550.
void GVLayerGUI::setBossHealthBar(engine::Node* bar, bool show) {
    if (bar == nullptr) return;
    bossBarShownPosition_ = bar->getPosition() - engine::Vec2(0.0f, kBossBarLift);
    bossHealthBar_ = bar;
    addChild(bar);
    if (show) showHealthBarBoss();
}

// A call during the slide in is ignored, so the move does not restart. A call during the slide out
// reverses it from where the bar is.
void GVLayerGUI::showHealthBarBoss() {
    if (bossHealthBar_ == nullptr || bossBarMovingIn_) return;
    bossBarMovingIn_ = true;
    bossBarMovingOut_ = false;
    // This also cancels the other slide's closing callback, so the flag for that direction has to
    // be cleared by hand above.
    bossHealthBar_->stopAllActions();
    bossHealthBar_->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(0.25f, bossBarShownPosition_), 2.0f),
        engine::CallFunc::create([this] { bossBarMovingIn_ = false; })));
}

// Mirrors showHealthBarBoss and returns the bar to the height at which it was handed over,
// kBossBarLift above the shown place.
void GVLayerGUI::hideHealthBarBoss() {
    if (bossHealthBar_ == nullptr || bossBarMovingOut_) return;
    bossBarMovingIn_ = false;
    bossBarMovingOut_ = true;
    bossHealthBar_->stopAllActions();
    bossHealthBar_->runAction(engine::Sequence::create(
        engine::EaseIn::create(
            engine::MoveTo::create(0.2f, bossBarShownPosition_ + engine::Vec2(0.0f, kBossBarLift)),
            2.0f),
        engine::CallFunc::create([this] { bossBarMovingOut_ = false; })));
}
