/*
 * Runs the splash as a small state machine driven by update. init picks a film by screen shape and
 * starts it, at once or after a delay; update then polls the player until it reports the end and
 * replaces the scene. A skip takes the same path: it only fades the film out, and update still
 * does the handover. The started_, skipping_ and handedOver_ flags each go from false to true
 * once, which keeps early, repeated or late events harmless.
 */
#include "game/uikit/GVSplashVideo.h"

#include <cmath>
#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerController.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVVideoPlayer.h"

namespace {

struct VideoEntry {
    float aspect;
    float width;  // pixels; 0 fits any width
    const char* file;
};

// Ties go to the later entry, so the order matters.
const VideoEntry kVideos[] = {
    {4.3f / 3.0f, 0, "4.3x3_Landscape.mp4"},
    {4.0f / 3.0f, 0, "4x3_Landscape.mp4"},
    {16.0f / 9.0f, 1920, "16x9_Landscape_1920.mp4"},
    {16.0f / 9.0f, 2560, "16x9_Landscape_2560.mp4"},
    {19.5f / 9.0f, 0, "19.5x9_Landscape.mp4"},
};

const float kSkipFadeSeconds = 0.5f;
const float kQuietMusicVolume = 0.1f;

}  // namespace

GVSplashVideo* GVSplashVideo::create(float delay, NextSceneFactory makeNextScene) {
    auto* scene = new (std::nothrow) GVSplashVideo();
    if (scene == nullptr) return nullptr;
    scene->makeNextScene_ = std::move(makeNextScene);
    // A failed init deletes the scene directly, because it has not been given to the autorelease
    // pool yet.
    if (!scene->init(delay)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GVSplashVideo::~GVSplashVideo() = default;

// Picks the nearest aspect ratio first and the nearest width second. A 1920 by 1080 frame matches
// both 16:9 entries equally, and the width distances 0 and 640 keep the 1920 file. At 2240 by 1260
// both widths are 320 away, so the later 2560 file wins. A height of 0 gives ratio 0, which ends
// at the 4:3 file.
std::string GVSplashVideo::chooseVideo(float frameWidth, float frameHeight) {
    const float ratio = frameHeight > 0 ? frameWidth / frameHeight : 0;
    float bestAspect = 99999;
    float bestWidth = 99999;
    const VideoEntry* chosen = nullptr;
    for (const VideoEntry& entry : kVideos) {
        const float d = std::fabs(ratio - entry.aspect);
        if (d > bestAspect) continue;
        bestAspect = d;
        if (entry.width == 0) {
            chosen = &entry;
            bestWidth = 99999;
        } else {
            const float w = std::fabs(frameWidth - entry.width);
            // bestWidth carries over from one sized entry to the next, which relies on all sized
            // entries sharing one aspect.
            if (w <= bestWidth) {
                chosen = &entry;
                bestWidth = w;
            }
        }
    }
    return (chosen != nullptr ? chosen : &kVideos[0])->file;
}

bool GVSplashVideo::shouldMute() {
    GameSave* save = GameSave::getInstance();
    return save->isMusicMuted() || save->getMusicVolume() < kQuietMusicVolume;
}

bool GVSplashVideo::init(float delay) {
    if (!Scene::init()) return false;
    skipping_ = false;
    // The launch count is raised before the splash runs: the first launch
    // sees 1 and must watch the film to its end.
    const engine::Value launchCount = GameSave::getInstance()->getOption("launch_count");
    // A count that was never stored has type NONE and, like a count of 1, leaves skipping off; 2
    // turns it on.
    canSkip_ = launchCount.getType() != engine::Value::Type::NONE && launchCount.asInt() > 1;
    scheduleUpdate();
    listenForInput();

    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    background_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, win.height);
    if (background_ != nullptr) {
        background_->setPosition(engine::Vec2(0, 0));
        background_->setOpacity(100);
        addChild(background_);
    }

    // chooseVideo compares with film widths in pixels, so the view's frame size is preferred; the
    // window size stands in when there is no view.
    engine::Size frame = win;
    if (engine::GLView* view = director->getOpenGLView()) frame = view->getFrameSize();
    videoPlayer_ = GVVideoPlayer::create();
    if (videoPlayer_ != nullptr) {
        videoPlayer_->setFileName(chooseVideo(frame.width, frame.height));
        addChild(videoPlayer_);
    }

    if (delay <= 0) {
        startPlayback();
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           engine::CallFunc::create([this] { startPlayback(); })));
    }
    return true;
}

void GVSplashVideo::listenForInput() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // The touch has to be claimed here, or onTouchEnded would not be called for it.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { requestSkip(); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event* event) {
        // The key is consumed even when skipping is not allowed.
        event->stopPropagation();
        requestSkip();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* controller = engine::EventListenerController::create();
    if (controller != nullptr) {
        controller->onKeyDown = [this](engine::Controller*, int, engine::Event* event) {
            event->stopPropagation();
            requestSkip();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(controller, this);
    }
}

void GVSplashVideo::startPlayback() {
    // Set before the null check, so that update can move on even without a player.
    started_ = true;
    if (videoPlayer_ == nullptr) return;
    videoPlayer_->play();
    // The options are read when the film starts, so a change made during the delay still counts.
    videoPlayer_->setMuted(shouldMute());
}

void GVSplashVideo::requestSkip() {
    if (skipping_ || !canSkip_) return;
    skipping_ = true;
    if (videoPlayer_ != nullptr) videoPlayer_->fadeOut(kSkipFadeSeconds);
}

void GVSplashVideo::update(float dt) {
    Scene::update(dt);
    // The shared presenter may still say "finished" about an earlier film
    // until this one starts.
    if (!started_) return;
    // Without a player nothing can ever play: hand over as a finished film.
    const bool finished = videoPlayer_ == nullptr || videoPlayer_->isFinished();
    if (!finished || handedOver_) return;
    // The replacement takes effect in the next frame: hand over only once.
    handedOver_ = true;
    // handedOver_ stays true when there is no next scene, so the factory is not called again and
    // the message is logged once.
    engine::Scene* next = makeNextScene_ ? makeNextScene_() : nullptr;
    if (next == nullptr) {
        engine::log("GVSplashVideo: the film has finished but there is no scene to go to");
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}
