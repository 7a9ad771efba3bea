/*
 * Runs the engine's frame loop and owns the services it needs: scheduler, action manager, event
 * dispatcher, texture cache, renderer and console. Each frame measures the time step, updates the
 * scheduler unless paused, swaps in a waiting scene, draws, and then empties the autorelease pool.
 * Scene changes, ending and restarting are only requested by their callers and take effect at
 * fixed points of the loop, so that no scene is torn down under its own code. The matrix stacks
 * carry the projection and model view used for drawing and for converting points between screen
 * and scene coordinates.
 */
#include "engine/base/Director.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "engine/2d/ActionManager.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Console.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Value.h"
#include "engine/base/Vec4.h"
#include "engine/platform/FileTaskHooks.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontFNT.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/LabelAtlas.h"

namespace engine {

// Listeners find these events by text, so a changed string cuts off any listener that spells it
// out.
const char* const Director::EVENT_BEFORE_SET_NEXT_SCENE = "director_before_set_next_scene";
const char* const Director::EVENT_AFTER_SET_NEXT_SCENE = "director_after_set_next_scene";
const char* const Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* const Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* const Director::EVENT_AFTER_UPDATE = "director_after_update";
const char* const Director::EVENT_RESET = "director_reset";
const char* const Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* const Director::EVENT_BEFORE_DRAW = "director_before_draw";
const char* const Director::EVENT_AFTER_DRAW = "director_after_draw";

namespace {

constexpr float kDefaultFPS = 60.0f;
// While paused the loop is asked to run four times a second, enough to keep the picture drawn.
constexpr float kPausedInterval = 0.25f;
constexpr size_t kSceneStackReserve = 15;
constexpr float kClearGlobalOrder = -10000.0f;
// 2 x tan(30 degrees): at this many window heights away, a 60 degree field
// of view spans the window height.
constexpr float kZEyeRatio = 1.1547005f;

// The statistics display: character cells of the built-in digits image,
// the spacing of its three rows and how often the frame rate is refreshed.
constexpr const char* kStatsTextureKey = "/engine_fps_images";
constexpr int kStatsCellWidth = 12;
constexpr int kStatsCellHeight = 32;
constexpr float kStatsRowHeight = 22.0f;
constexpr float kStatsRefreshInterval = 0.5f;

// Set for good when the Director starts to go away: from then on no
// Director is handed out and none is made.
bool shuttingDown = false;

// The console that receives log lines. Guarded, because `engine::log` may
// run on any thread while the Director takes its console away.
std::mutex forwardMutex;
Console* forwardConsole = nullptr;

// The lock is held for the whole call, so a console being taken away stays alive until the line in
// progress is written. The mutex is not recursive: the console must not log through this function
// again from inside its own `log`.
void forwardToConsole(const char* line) {
    std::lock_guard<std::mutex> guard(forwardMutex);
    if (forwardConsole) forwardConsole->log(line);
}

void installConsole(Console* console) {
    {
        // The lock covers only the pointer and is dropped before the forwarder is set, so the two
        // are never nested. Once this block has run with nullptr, no thread is still inside the
        // old console's `log` and it can be released.
        std::lock_guard<std::mutex> guard(forwardMutex);
        forwardConsole = console;
    }
    setLogForwarder(console ? &forwardToConsole : nullptr);
}

// The caller owns the returned event. The Director makes one per kind and dispatches the same
// object every time, rather than allocating in each frame. `userData` is a plain pointer.
EventCustom* makeFrameEvent(const char* name, void* userData) {
    auto* event = new EventCustom(name);
    event->setUserData(userData);
    return event;
}

// Off-thread file operations run one at a time on the task pool's first
// worker and report back through the scheduler.
void installFileTaskHooks(Scheduler* scheduler) {
    // Every file task goes to the same TASK_IO queue, which is what keeps two of them from
    // overlapping.
    setFileTaskRunner([](std::function<void()> task) {
        AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, nullptr, nullptr,
                                              std::move(task));
    });
    setMainThreadPoster([scheduler](std::function<void()> function) {
        scheduler->performFunctionInMainThread(std::move(function));
    });
}

template <class T>
void releaseAndForget(T*& ref) {
    // The field is cleared before the release, so code reached from the object's destructor finds
    // nullptr in the Director instead of an object that is half gone.
    T* old = ref;
    ref = nullptr;
    safeRelease(old);
}

}  // namespace

Director* Director::createInstance() {
    // Answers nullptr when shutdown has begun or the allocation fails, so callers that may run
    // late have to check the result.
    if (instance_ == nullptr && !shuttingDown) {
        instance_ = new (std::nothrow) Director();
        // `instance_` is already set when `init` runs. Anything `init` builds that asks for the
        // Director gets this one instead of starting a second creation.
        if (instance_) instance_->init();
    }
    return instance_;
}

Director::Director() = default;

bool Director::init() {
    // The defaults come first because later steps rely on them, among them the projection used
    // once a view is set.
    setDefaultValues();

    scenesStack_.reserve(kSceneStackReserve);
    lastUpdate_ = std::chrono::steady_clock::now();

    console_ = new Console();
    installConsole(console_);

    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    // Actions run before every other per-frame callback.
    scheduler_->scheduleUpdate(actionManager_, INT_MIN, false);
    installFileTaskHooks(scheduler_);

    eventDispatcher_ = new EventDispatcher();
    eventBeforeSetNextScene_ = makeFrameEvent(EVENT_BEFORE_SET_NEXT_SCENE, this);
    eventAfterSetNextScene_ = makeFrameEvent(EVENT_AFTER_SET_NEXT_SCENE, this);
    eventAfterDraw_ = makeFrameEvent(EVENT_AFTER_DRAW, this);
    eventBeforeDraw_ = makeFrameEvent(EVENT_BEFORE_DRAW, this);
    eventAfterVisit_ = makeFrameEvent(EVENT_AFTER_VISIT, this);
    eventBeforeUpdate_ = makeFrameEvent(EVENT_BEFORE_UPDATE, this);
    eventAfterUpdate_ = makeFrameEvent(EVENT_AFTER_UPDATE, this);
    eventProjectionChanged_ = makeFrameEvent(EVENT_PROJECTION_CHANGED, this);
    // The reset event carries no Director, unlike the others.
    eventResetDirector_ = makeFrameEvent(EVENT_RESET, nullptr);

    textureCache_ = new TextureCache();
    initMatrixStack();
    renderer_ = new Renderer();
    return true;
}

Director::~Director() {
    // Whatever the teardown below reaches must find no Director rather than
    // this half-destroyed one, and must not make a new one either.
    if (instance_ == this) instance_ = nullptr;
    // Together with the cleared `instance_` this makes `createInstance` answer nullptr for the
    // rest of the process.
    shuttingDown = true;

    releaseStatsLabels();
    releaseAndForget(notificationNode_);
    releaseAndForget(scheduler_);
    releaseAndForget(actionManager_);
    // The list holds the addresses of the fields, not their values, so each field itself ends up
    // nullptr.
    for (EventCustom** event :
         {&eventBeforeSetNextScene_, &eventAfterSetNextScene_, &eventAfterDraw_, &eventBeforeDraw_,
          &eventAfterVisit_, &eventBeforeUpdate_, &eventAfterUpdate_, &eventProjectionChanged_,
          &eventResetDirector_}) {
        releaseAndForget(*event);
    }
    // The loader thread ends before the file utilities it reads through.
    if (textureCache_) {
        textureCache_->waitForQuit();
        releaseAndForget(textureCache_);
    }
    // The field is emptied before the delete for the same reason as in `releaseAndForget`; the
    // renderer is deleted directly rather than released.
    Renderer* renderer = renderer_;
    renderer_ = nullptr;
    delete renderer;

    // File work no longer goes through services that are going away.
    setFileTaskRunner(nullptr);
    // Both hooks have to be cleared: one starts work on the task pool, the other brings results
    // back through the scheduler.
    setMainThreadPoster(nullptr);

    // The log stops reaching the console before the console goes.
    if (forwardConsole == console_) installConsole(nullptr);
    releaseAndForget(console_);
    releaseAndForget(eventDispatcher_);

    Configuration::destroyInstance();
    ObjectFactory::destroyInstance();

    std::fflush(nullptr);
    // Destroying the Director ends the process. Control does not return from here, so code placed
    // after the last release of the Director does not run, nor do the destructors of its members.
    std::exit(0);
}

void Director::setDefaultValues() {
    Configuration* configuration = Configuration::getInstance();

    float fps = configuration->getValue("engine.fps", Value(kDefaultFPS)).asFloat();
    // Written as a negated test so that NaN is refused along with zero and negative rates; the
    // division below then always has a positive divisor. A rate of 60 gives an interval of about
    // 0.0167 seconds.
    if (!(fps > 0.0f)) {
        log("Director::setDefaultValues error: engine.fps must be above 0, not %g", fps);
        fps = kDefaultFPS;
    }
    animationInterval_ = 1.0f / fps;
    // Both intervals start equal, so the value `resume` restores is valid from the beginning.
    oldAnimationInterval_ = animationInterval_;

    displayStats_ = configuration->getValue("engine.display_fps", Value(false)).asBool();

    const std::string projection =
        configuration->getValue("engine.gl.projection", Value("3d")).asString();
    if (projection == "2d") {
        projection_ = Projection::_2D;
    } else if (projection == "custom") {
        projection_ = Projection::CUSTOM;
    } else {
        // "3d", and any text that names no projection.
        projection_ = Projection::DEFAULT;
    }

    // The pixel format of textures made from images with alpha; any other
    // text leaves the format as it is.
    const std::string pixelFormat =
        configuration->getValue("engine.texture.pixel_format_for_png", Value("rgba8888"))
            .asString();
    if (pixelFormat == "rgba8888") {
        Texture2D::setDefaultAlphaPixelFormat(backend::PixelFormat::RGBA8888);
    } else if (pixelFormat == "rgba4444") {
        Texture2D::setDefaultAlphaPixelFormat(backend::PixelFormat::RGBA4444);
    } else if (pixelFormat == "rgba5551") {
        Texture2D::setDefaultAlphaPixelFormat(backend::PixelFormat::RGB5A1);
    }

    Image::setPVRImagesHavePremultipliedAlpha(
        configuration->getValue("engine.texture.pvrv2_has_alpha_premultiplied", Value(false))
            .asBool());
}

// --- Frame loop ---

void Director::mainLoop() {
    // Ending and restarting are checked before `invalid_`, so both still work when the animation
    // has been stopped. If both were requested, ending wins and the restart is dropped.
    if (purgeDirectorInNextLoop_) {
        purgeDirectorInNextLoop_ = false;
        purgeDirector();
        if (openGLView_) {
            // The view gives back its own reference when it ends.
            GLView* view = openGLView_;
            // The field is emptied before `end`, so nothing called from there can reach the view
            // through the Director.
            openGLView_ = nullptr;
            view->end();
        }
        // This may be the last reference, and then the destructor ends the process. No member may
        // be touched after this line.
        release();
        return;
    }
    if (restartDirectorInNextLoop_) {
        restartDirectorInNextLoop_ = false;
        restartDirector();
        return;
    }
    if (invalid_) return;

    drawScene();
    // Objects that were autoreleased during the frame and that nobody retained are destroyed here,
    // after drawing has finished with them.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::mainLoop(float dt) {
    // The step given by the caller replaces the measured one in `calculateDeltaTime`. It is used
    // without `clockRate_`, and a negative value becomes 0.
    deltaTime_ = dt;
    deltaTimePassedByCaller_ = true;
    mainLoop();
}

void Director::calculateDeltaTime() {
    const auto now = std::chrono::steady_clock::now();
    // A requested zero step comes before both other sources of time. It keeps the first frame
    // after a start or a resume from jumping ahead by all the time spent waiting.
    if (nextDeltaTimeZero_) {
        deltaTime_ = 0.0f;
        nextDeltaTimeZero_ = false;
        lastUpdate_ = now;
    } else if (deltaTimePassedByCaller_) {
        deltaTime_ = std::max(0.0f, deltaTime_);
    } else {
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(now - lastUpdate_).count();
        // A measured gap of 20000 microseconds at a `clockRate_` of 0.5 gives a step of 0.01
        // seconds. The rate scales the result only; `lastUpdate_` keeps real time, so changing the
        // rate does not disturb the next measurement.
        deltaTime_ = std::max(0.0f, static_cast<float>(micros) / 1000000.0f) * clockRate_;
        lastUpdate_ = now;
    }
}

void Director::drawScene() {
    renderer_->beginFrame();
    calculateDeltaTime();

    // Input is polled before the update, so its effects can show in the same frame.
    if (openGLView_) openGLView_->pollEvents();

    // Pausing holds back the scheduler and the two update events only. Polling, scene changes and
    // drawing go on.
    if (!paused_) {
        eventDispatcher_->dispatchEvent(eventBeforeUpdate_);
        scheduler_->update(deltaTime_);
        eventDispatcher_->dispatchEvent(eventAfterUpdate_);
    }

    renderer_->clear(static_cast<uint32_t>(ClearFlag::ALL), clearColor_, 1.0f, 0,
                     kClearGlobalOrder);
    eventDispatcher_->dispatchEvent(eventBeforeDraw_);

    // The swap comes after the update and before the visit, so a scene requested by an update
    // callback is drawn in this very frame, and no scene changes while it is being visited.
    if (nextScene_) setNextScene();

    // The matching pop after rendering puts the model view back. Without the pair, changes made
    // while drawing would carry over into the next frame.
    pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);

    if (runningScene_) {
        renderer_->clearDrawStats();
        if (openGLView_) openGLView_->renderScene(runningScene_, renderer_);
        eventDispatcher_->dispatchEvent(eventAfterVisit_);
    }

    // Visited after the scene and outside its branch, so the node is drawn even when no scene is
    // running.
    if (notificationNode_) notificationNode_->visit(renderer_, Mat4::IDENTITY, 0);

    frameRate_ = 1.0f / deltaTime_;

    if (displayStats_) showStats();

    renderer_->render();
    eventDispatcher_->dispatchEvent(eventAfterDraw_);

    popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    ++totalFrames_;

    if (openGLView_) openGLView_->swapBuffers();

    renderer_->endFrame();

    // A moving average that gives the newest frame one tenth of the weight: an average of 0.016
    // followed by a frame of 0.036 becomes 0.018. One slow frame nudges the displayed value
    // instead of making it leap.
    if (displayStats_) secondsPerFrame_ = deltaTime_ * 0.1f + secondsPerFrame_ * 0.9f;
}

// --- Scenes ---

void Director::setNextScene() {
    eventDispatcher_->dispatchEvent(eventBeforeSetNextScene_);

    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        // The flag tells a replaced scene from a covered one. `replaceScene` sets it, because the
        // old scene is finished; `runWithScene` clears it, because the old scene stays on the
        // stack and is only exited.
        if (sendCleanupToScene_) runningScene_->cleanup();
    }

    // The old scene is let go only once the new one runs: whatever its
    // destruction asks of the Director must not meet a half-destroyed scene.
    Scene* previous = runningScene_;
    runningScene_ = nextScene_;
    // The running scene has a reference of its own besides the one the stack holds. That is why
    // `replaceScene` can release the stack's reference while the old scene is still on screen.
    safeRetain(runningScene_);
    nextScene_ = nullptr;
    safeRelease(previous);

    if (runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }

    eventDispatcher_->dispatchEvent(eventAfterSetNextScene_);
}

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director::runWithScene error: scene is nullptr!");
        return;
    }
    sendCleanupToScene_ = false;
    // This reference belongs to the stack entry. `nextScene_` is a plain pointer that relies on
    // it, and nothing is entered until the next frame reaches `setNextScene`.
    scene->retain();
    scenesStack_.push_back(scene);
    nextScene_ = scene;
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director::replaceScene error: scene is nullptr!");
        return;
    }
    // Before the first scene has been drawn there is no running scene, yet a
    // scene may already be waiting on the stack: it is replaced like any
    // other pending scene rather than stacked under the new one.
    if (runningScene_ == nullptr && nextScene_ == nullptr) {
        runWithScene(scene);
        return;
    }
    // The scene is already the waiting one, so its stack entry and reference stay as they are.
    if (scene == nextScene_) return;

    // A scene that was waiting is dropped before being swapped in. Its memory is still held by the
    // top stack entry, which is released further down, so the pointer is simply cleared.
    if (nextScene_) {
        if (nextScene_->isRunning()) nextScene_->onExit();
        nextScene_->cleanup();
        nextScene_ = nullptr;
    }

    sendCleanupToScene_ = true;
    // Retained before the old top is released. If both are the same scene, its count never reaches
    // zero in between.
    scene->retain();
    if (scenesStack_.empty()) {
        scenesStack_.push_back(scene);
    } else {
        Scene* old = scenesStack_.back();
        scenesStack_.back() = scene;
        old->release();
    }
    nextScene_ = scene;
}

// --- Animation ---

void Director::startAnimation() {
    startAnimation(REASON_START);
}

void Director::startAnimation(int reason) {
    lastUpdate_ = std::chrono::steady_clock::now();
    invalid_ = false;
    // The thread that starts the animation is recorded as the main thread, and recorded again at
    // each start.
    mainThreadId_ = std::this_thread::get_id();
    // The application hands the interval to its frame driver.
    if (Application* application = Application::getInstance()) {
        application->setAnimationInterval(animationInterval_, reason);
    }
    nextDeltaTimeZero_ = true;
}

void Director::stopAnimation() {
    // Only drawing stops. `mainLoop` may still be called and returns early until `startAnimation`
    // clears the flag.
    invalid_ = true;
}

void Director::setAnimationInterval(float interval) {
    setAnimationInterval(interval, REASON_SET_INTERVAL);
}

void Director::setAnimationInterval(float interval, int reason) {
    animationInterval_ = interval;
    // A running loop is restarted so that the application learns the new interval, which also
    // makes the next step zero. A stopped loop just keeps the value, and the next `startAnimation`
    // hands it over.
    if (!invalid_) {
        stopAnimation();
        startAnimation(reason);
    }
}

void Director::pause() {
    if (paused_) return;
    // Saved before the call below overwrites it. The early return on a second `pause` matters for
    // the same reason: otherwise the paused interval would be saved as the one to restore.
    oldAnimationInterval_ = animationInterval_;
    setAnimationInterval(kPausedInterval, REASON_PAUSE);
    paused_ = true;
}

void Director::resume() {
    if (!paused_) return;
    setAnimationInterval(oldAnimationInterval_, REASON_START);
    paused_ = false;
    deltaTime_ = 0.0f;
    // The restart inside `setAnimationInterval` requests a zero step only when the loop is
    // running; this line covers a resume while it is stopped.
    nextDeltaTimeZero_ = true;
}

// --- Shutting down ---

void Director::end() {
    // Only a request: the next `mainLoop` does the work, so a scene callback can call this without
    // its own scene being destroyed beneath it.
    purgeDirectorInNextLoop_ = true;
}

void Director::purgeDirector() {
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
        // Gives back the reference taken in `setNextScene`. The one belonging to the stack is
        // released separately below, so a running scene that is also on the stack is released
        // twice on purpose.
        runningScene_->release();
    }
    runningScene_ = nullptr;
    nextScene_ = nullptr;

    // Sent before the listeners are removed, since this is their last chance to let go of what
    // they hold.
    eventDispatcher_->dispatchEvent(eventResetDirector_);
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();

    if (notificationNode_) {
        notificationNode_->onExit();
        notificationNode_->cleanup();
        releaseAndForget(notificationNode_);
    }

    // A scene still waiting in `nextScene_` is released here as well, through its stack entry.
    for (Scene* scene : scenesStack_) scene->release();
    scenesStack_.clear();
    invalid_ = true;

    releaseStatsLabels();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();

    // Font atlases hold page textures, so the font caches are emptied before
    // the texture cache goes; the rasteriser goes with them.
    FontFNT::purgeConfigurationCache();
    FontAtlasCache::purgeAtlases();
    FontFreeType::shutdownRasteriser();

    // The animation cache is emptied here once it comes to exist. The task pool
    // goes before the file utilities: joining its workers lets a file task
    // that is running finish with the file utilities it works through.
    // The texture loader reads files through the file utilities, so it ends
    // before they go.
    if (textureCache_) {
        textureCache_->waitForQuit();
        releaseAndForget(textureCache_);
    }
    AsyncTaskPool::destroyInstance();
    FileUtils::destroyInstance();
    // Programs in use stay alive through their program states; the next
    // request for a built-in program builds the set again.
    backend::ProgramCache::destroyInstance();
    UserDefault::destroyInstance();

    initMatrixStack();
}

void Director::restartDirector() {
    purgeDirector();
    textureCache_ = new TextureCache();
    // `purgeDirector` unscheduled everything, the action manager included, so it is put back with
    // the same priority `init` gave it. The texture cache above was released there too; the
    // scheduler, dispatcher and renderer were kept.
    scheduler_->scheduleUpdate(actionManager_, INT_MIN, false);
    PoolManager::getInstance()->getCurrentPool()->clear();
    startAnimation();
}

// --- Statistics ---

void Director::releaseStatsLabels() {
    safeRelease(FPSLabel_);
    safeRelease(drawnBatchesLabel_);
    safeRelease(drawnVerticesLabel_);
    FPSLabel_ = nullptr;
    drawnBatchesLabel_ = nullptr;
    drawnVerticesLabel_ = nullptr;
    // Labels that are gone are built again the next time statistics show.
    isStatusLabelUpdated_ = true;
}

void Director::createStatsLabel() {
    std::string fpsText = "00.0";
    std::string batchesText = "000";
    std::string verticesText = "00000";
    // The old texts are carried over to the new labels, so a rebuild does not make the display
    // flicker back to zeros. The shown counts then still match the texts and stay untouched.
    if (FPSLabel_ && drawnBatchesLabel_ && drawnVerticesLabel_) {
        fpsText = FPSLabel_->getString();
        batchesText = drawnBatchesLabel_->getString();
        verticesText = drawnVerticesLabel_->getString();
    } else {
        // Fresh labels show zero counts.
        shownBatches_ = 0;
        shownVertices_ = 0;
    }
    releaseStatsLabels();
    // Has to follow `releaseStatsLabels`, which sets the flag. If the texture fails below, the
    // flag stays false, so the attempt and its log line are not repeated every frame but wait for
    // the next change of view or scale.
    isStatusLabelUpdated_ = false;
    textureCache_->removeTextureForKey(kStatsTextureKey);
    FileUtils::getInstance()->clearPathCaches();

    // The digits are white on transparent: 16 bits a pixel are plenty.
    const backend::PixelFormat previousFormat = Texture2D::getDefaultAlphaPixelFormat();
    Texture2D::setDefaultAlphaPixelFormat(backend::PixelFormat::RGBA4444);

    Texture2D* texture = nullptr;
    auto* image = new (std::nothrow) Image();
    if (image != nullptr && image->initWithImageData(Image::getBuiltinStatsImage(),
                                                     Image::getBuiltinStatsImageLength())) {
        texture = textureCache_->addImage(image, kStatsTextureKey);
    }
    safeRelease(image);
    if (texture == nullptr) {
        log("Director::createStatsLabel error: the statistics digits cannot be made into a "
            "texture; statistics are not shown");
        // The format is a global default, so it is put back on this early exit just as on the
        // normal one.
        Texture2D::setDefaultAlphaPixelFormat(previousFormat);
        return;
    }

    const float scale = 1.0f / contentScaleFactor_;
    const auto makeLabel = [&](const std::string& text) -> LabelAtlas* {
        LabelAtlas* label = LabelAtlas::create();
        if (label == nullptr) return nullptr;
        // The Director keeps its own reference to each label; `releaseStatsLabels` gives it back.
        label->retain();
        label->setIgnoreContentScaleFactor(true);
        label->initWithString(text, texture, kStatsCellWidth, kStatsCellHeight, '.');
        label->setScale(scale);
        return label;
    };
    FPSLabel_ = makeLabel(fpsText);
    drawnBatchesLabel_ = makeLabel(batchesText);
    drawnVerticesLabel_ = makeLabel(verticesText);

    Texture2D::setDefaultAlphaPixelFormat(previousFormat);

    // Rounded down to whole units. At a content scale of 1.5, 22 / 1.5 is 14.67 and the rows stand
    // 14 apart; the labels shrink by the same factor.
    const float rowHeight = float(int(kStatsRowHeight / contentScaleFactor_));
    const Vec2 origin = getVisibleOrigin();
    if (drawnVerticesLabel_) {
        drawnVerticesLabel_->setPosition(Vec2(0.0f, rowHeight * 2.0f) + origin);
    }
    if (drawnBatchesLabel_) drawnBatchesLabel_->setPosition(Vec2(0.0f, rowHeight) + origin);
    if (FPSLabel_) FPSLabel_->setPosition(origin);
}

void Director::showStats() {
    if (isStatusLabelUpdated_) createStatsLabel();

    // Frames and time are gathered over more than half a second and then divided, which gives a
    // readable average. For example, 31 frames in 0.517 seconds show as 60.0, followed by the
    // smoothed seconds per frame.
    ++frames_;
    accumDt_ += deltaTime_;
    if (!FPSLabel_ || !drawnBatchesLabel_ || !drawnVerticesLabel_) return;

    char text[64];
    if (accumDt_ > kStatsRefreshInterval) {
        std::snprintf(text, sizeof(text), "%.1f / %.3f", double(float(frames_) / accumDt_),
                      double(secondsPerFrame_));
        FPSLabel_->setString(text);
        accumDt_ = 0.0f;
        frames_ = 0;
    }

    const uint32_t batches = renderer_->getDrawnBatches();
    const uint32_t vertices = renderer_->getDrawnVertices();
    // The text is set only when the number differs from the one on display, which spares the label
    // a rebuild in frames where nothing changed.
    if (batches != shownBatches_) {
        std::snprintf(text, sizeof(text), "GL calls:%6lu", static_cast<unsigned long>(batches));
        drawnBatchesLabel_->setString(text);
        shownBatches_ = batches;
    }
    if (vertices != shownVertices_) {
        std::snprintf(text, sizeof(text), "GL verts:%6lu", static_cast<unsigned long>(vertices));
        drawnVerticesLabel_->setString(text);
        shownVertices_ = vertices;
    }

    drawnVerticesLabel_->visit(renderer_, Mat4::IDENTITY, 0);
    drawnBatchesLabel_->visit(renderer_, Mat4::IDENTITY, 0);
    FPSLabel_->visit(renderer_, Mat4::IDENTITY, 0);
}

// --- View ---

void Director::setOpenGLView(GLView* view) {
    if (view == openGLView_) return;

    Configuration::getInstance()->gatherGPUInfo();

    safeRelease(openGLView_);
    openGLView_ = view;
    safeRetain(openGLView_);
    // Must come before `setProjection`, which works from this size and does nothing while it is
    // zero.
    if (openGLView_) winSizeInPoints_ = openGLView_->getDesignResolutionSize();
    // The console's simulated touches go to the view.
    services::setTouchReceiver(openGLView_);

    // The labels are placed from the view's visible origin, so a new view needs them built again.
    isStatusLabelUpdated_ = true;

    if (openGLView_) {
        renderer_->setDepthTest(false);
        renderer_->setDepthCompareFunction(backend::CompareFunction::LESS_EQUAL);
        setProjection(projection_);
    }

    renderer_->init();
    eventDispatcher_->setEnabled(true);
}

Size Director::getWinSizeInPixels() const {
    // A window of 960 by 640 points at a content scale of 2 gives 1920 by 1280 pixels.
    return Size(winSizeInPoints_.width * contentScaleFactor_,
                winSizeInPoints_.height * contentScaleFactor_);
}

Size Director::getVisibleSize() const {
    return openGLView_ ? openGLView_->getVisibleSize() : Size(0.0f, 0.0f);
}

Vec2 Director::getVisibleOrigin() const {
    return openGLView_ ? openGLView_->getVisibleOrigin() : Vec2(0.0f, 0.0f);
}

Rect Director::getSafeAreaRect() const {
    return openGLView_ ? openGLView_->getSafeAreaRect() : Rect(0.0f, 0.0f, 0.0f, 0.0f);
}

void Director::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor != contentScaleFactor_) {
        contentScaleFactor_ = scaleFactor;
        isStatusLabelUpdated_ = true;
    }
}

// --- Projection and matrices ---

void Director::setProjection(Projection projection) {
    const Size size = winSizeInPoints_;
    // Without an area there is no aspect ratio to compute. The request is dropped entirely:
    // `projection_` keeps its old value and no event is sent.
    if (size.width == 0.0f || size.height == 0.0f) return;

    if (openGLView_) openGLView_->setViewPortInPoints(0.0f, 0.0f, size.width, size.height);

    switch (projection) {
        case Projection::_3D: {
            const float zEye = getZEye();
            Mat4 perspective;
            Mat4 lookAt;
            // The far plane lies half a window height behind the z = 0 plane. For a height of 640
            // the eye is at about 554.3 and the far plane about 874.3 away from it, so at z = 0
            // one unit matches one design point.
            Mat4::createPerspective(60.0f, size.width / size.height, 10.0f,
                                    zEye + size.height / 2.0f, &perspective);
            const Vec3 eye(size.width / 2.0f, size.height / 2.0f, zEye);
            const Vec3 center(size.width / 2.0f, size.height / 2.0f, 0.0f);
            const Vec3 up(0.0f, 1.0f, 0.0f);
            Mat4::createLookAt(eye, center, up, &lookAt);
            loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, perspective * lookAt);
            loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, Mat4::IDENTITY);
            break;
        }
        case Projection::_2D: {
            Mat4 orthographic;
            // The origin is the bottom left corner and one unit is one design point; z is visible
            // between -1024 and 1024.
            Mat4::createOrthographicOffCenter(0.0f, size.width, 0.0f, size.height, -1024.0f,
                                              1024.0f, &orthographic);
            loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, orthographic);
            loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, Mat4::IDENTITY);
            break;
        }
        // Loads nothing, but the mode is still recorded and the event sent, so a listener can load
        // matrices of its own.
        case Projection::CUSTOM:
            break;
    }

    projection_ = projection;
    eventDispatcher_->dispatchEvent(eventProjectionChanged_);
}

float Director::getZEye() const {
    return winSizeInPoints_.height / kZEyeRatio;
}

MatrixStack* Director::stackFor(MatrixStackType type) {
    switch (type) {
        case MatrixStackType::MATRIX_STACK_MODELVIEW:
            return &modelViewMatrixStack_;
        case MatrixStackType::MATRIX_STACK_PROJECTION:
            return &projectionMatrixStack_;
        case MatrixStackType::MATRIX_STACK_TEXTURE:
            return &textureMatrixStack_;
    }
    // Not reached for the listed types. The callers test for nullptr and then do nothing.
    return nullptr;
}

void Director::initMatrixStack() {
    modelViewMatrixStack_.clear();
    projectionMatrixStack_.clear();
    textureMatrixStack_.clear();
    // Counted without comparing, so users of the version look at the projection again after any
    // reset.
    ++projectionVersion_;
}

// A camera pushes its projection every frame, mostly the one already in
// force: the version moves only when the top's value does, to the bit.
class Director::ProjectionWatch {
public:
    // Takes a copy of the top before the caller changes the stack. For other stack types the
    // director pointer is nullptr, which switches the whole watch off.
    ProjectionWatch(Director* director, MatrixStackType type)
        : director_(type == MatrixStackType::MATRIX_STACK_PROJECTION ? director : nullptr) {
        if (director_ == nullptr) return;
        std::memcpy(before_, director_->projectionMatrixStack_.top().m, sizeof(before_));
    }
    ~ProjectionWatch() {
        if (director_ == nullptr) return;
        const Mat4& after = director_->projectionMatrixStack_.top();
        // Runs when the calling method returns, after its push, pop or load, so the watch has to
        // be declared before the change. Comparing bits means that 0.0 and -0.0 count as
        // different, which costs at most a needless step of the version.
        if (std::memcmp(before_, after.m, sizeof(before_)) != 0) ++director_->projectionVersion_;
    }
    ProjectionWatch(const ProjectionWatch&) = delete;
    ProjectionWatch& operator=(const ProjectionWatch&) = delete;

private:
    Director* director_;
    // Left unset for the other stacks, which the watch never compares.
    float before_[16];
};

void Director::pushMatrix(MatrixStackType type) {
    // A copy of the top leaves the value in force as it was: no watch.
    if (MatrixStack* stack = stackFor(type)) stack->push(stack->top());
}

void Director::pushOtherMatrix(MatrixStackType type, const Mat4& mat) {
    const ProjectionWatch watch(this, type);
    if (MatrixStack* stack = stackFor(type)) stack->push(mat);
}

void Director::popOtherMatrix(MatrixStackType type) {
    const ProjectionWatch watch(this, type);
    if (MatrixStack* stack = stackFor(type)) stack->pop();
}

void Director::loadMatrix(MatrixStackType type, const Mat4& mat) {
    const ProjectionWatch watch(this, type);
    if (MatrixStack* stack = stackFor(type)) stack->top() = mat;
}

void Director::multiplyMatrix(MatrixStackType type, const Mat4& mat) {
    const ProjectionWatch watch(this, type);
    // The new matrix goes on the right, so it acts on a point before the matrix already in force
    // does.
    if (MatrixStack* stack = stackFor(type)) stack->top() = stack->top() * mat;
}

const Mat4& Director::getMatrix(MatrixStackType type) const {
    switch (type) {
        case MatrixStackType::MATRIX_STACK_PROJECTION:
            // The reference is to the stack's own top, which `loadMatrix` overwrites in place.
            // Copy the matrix if its value must outlast a change.
            return projectionMatrixStack_.top();
        case MatrixStackType::MATRIX_STACK_TEXTURE:
            return textureMatrixStack_.top();
        case MatrixStackType::MATRIX_STACK_MODELVIEW:
            break;
    }
    return modelViewMatrixStack_.top();
}

Vec2 Director::convertToGL(const Vec2& point) const {
    if (!openGLView_) return point;
    // A view without a size yet has no plane to map onto; the point is
    // passed through rather than turned into NaN.
    const Size& size = openGLView_->getDesignResolutionSize();
    if (!(size.width > 0.0f) || !(size.height > 0.0f)) return point;
    const Mat4 transform = projectionMatrixStack_.top() * modelViewMatrixStack_.top();
    // Column 4, rows 3 and 4 (column-major storage).
    const float zClip = transform.m[14] / transform.m[15];

    // Screen points run down from the top left, clip space runs up from -1 to 1. In a 960 by 640
    // view, (0, 0) becomes (-1, 1) and (480, 320) becomes (0, 0).
    const Vec4 clipCoord(2.0f * point.x / size.width - 1.0f, 1.0f - 2.0f * point.y / size.height,
                         zClip, 1.0f);
    Vec4 glCoord;
    transform.getInversed().transformVector(clipCoord, &glCoord);
    // With w at 0 there is no finite point to divide out, so the input is returned unchanged.
    if (glCoord.w == 0.0f) return point;
    const float factor = 1.0f / glCoord.w;
    return Vec2(glCoord.x * factor, glCoord.y * factor);
}

Vec2 Director::convertToUI(const Vec2& point) const {
    if (!openGLView_) return point;
    // The way back from `convertToGL`: the point is taken to lie at z = 0 and is projected with
    // the same two matrices.
    const Mat4 transform = projectionMatrixStack_.top() * modelViewMatrixStack_.top();
    Vec4 clipCoord;
    transform.transformVector(Vec4(point.x, point.y, 0.0f, 1.0f), &clipCoord);
    const float factor = 1.0f / clipCoord.w;
    clipCoord.x *= factor;
    clipCoord.y *= factor;

    const Size& size = openGLView_->getDesignResolutionSize();
    // Maps -1..1 back to the view's size and turns y over again. In a 960 by 640 view under the 2D
    // projection with an identity model view, (0, 640) has clip position (-1, 1) and gives (0, 0),
    // the top left corner.
    return Vec2(size.width * (clipCoord.x * 0.5f + 0.5f),
                size.height * (-clipCoord.y * 0.5f + 0.5f));
}

}  // namespace engine
