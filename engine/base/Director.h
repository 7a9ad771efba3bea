#pragma once

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/MatrixStack.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionManager;
class Console;
class EventCustom;
class EventDispatcher;
class GLView;
class LabelAtlas;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// The singleton that owns a frame. It creates and holds the engine's shared
// services (scheduler, action manager, event dispatcher, texture cache,
// renderer, console), keeps the running scene, and turns each display
// refresh into one frame: time step, updates, drawing, and the release of
// the objects autoreleased during the frame. It announces the phases of the
// frame through named custom events.
//
// Main thread only. Other threads reach the main thread through the
// scheduler's performFunctionInMainThread.
class Director : public Ref {
public:
    // Names of the frame events.
    static const char* const EVENT_BEFORE_SET_NEXT_SCENE;
    static const char* const EVENT_AFTER_SET_NEXT_SCENE;
    static const char* const EVENT_PROJECTION_CHANGED;
    static const char* const EVENT_BEFORE_UPDATE;
    static const char* const EVENT_AFTER_UPDATE;
    static const char* const EVENT_RESET;
    static const char* const EVENT_AFTER_VISIT;
    static const char* const EVENT_BEFORE_DRAW;
    static const char* const EVENT_AFTER_DRAW;

    enum class Projection : int {
        _2D = 0,
        _3D = 1,
        CUSTOM = 2,
        DEFAULT = _3D,
    };

    enum class MatrixStackType : int {
        MATRIX_STACK_MODELVIEW = 0,
        MATRIX_STACK_PROJECTION = 1,
        MATRIX_STACK_TEXTURE = 2,
    };

    // Why the frame interval is handed to the application.
    enum AnimationReason : int {
        REASON_SET_INTERVAL = 0,
        REASON_START = 1,
        REASON_PAUSE = 4,
    };

    // The Director, created on first use. Null once the Director has begun
    // to shut down: a Director that is being destroyed is never handed out,
    // and no new one is made while the process ends.
    // The common case, an existing Director, is inline: sprites read it as
    // they draw.
    static Director* getInstance() {
        if (Director* director = instance_) return director;
        return createInstance();
    }

    // Releases every service, destroys the configuration and the object
    // factory, and ends the process with status 0.
    ~Director() override;

    // Remembers the current thread as the main thread, clears the invalid
    // flag and makes the next frame's delta 0.
    virtual void startAnimation(int reason);
    // Stores the interval; while valid, restarts the animation with it.
    virtual void setAnimationInterval(float interval, int reason);

    bool init();

    // --- Frame loop ---
    // One step: purge and exit after `end`, restart when asked, otherwise
    // draw a frame (unless invalid) and clear the autorelease pool.
    void mainLoop();
    // The same with the frame driver's delta (never below 0).
    void mainLoop(float dt);
    void drawScene();

    // --- Scenes ---
    void runWithScene(Scene* scene);
    // Takes effect at the next drawn frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    // --- Animation ---
    void startAnimation();
    void stopAnimation();
    void setAnimationInterval(float interval);
    float getAnimationInterval() const { return animationInterval_; }
    // Slows the frames to four a second and stops the scheduler.
    void pause();
    // The first frame after resuming has a delta of 0.
    void resume();
    bool isPaused() const { return paused_; }
    bool isValid() const { return !invalid_; }

    // --- Shutting down ---
    // The next main-loop step purges the Director, ends the view, releases
    // the Director and so ends the process.
    void end();
    void purgeDirector();
    void restartDirector();

    // --- Statistics ---
    void setDisplayStats(bool displayStats) { displayStats_ = displayStats; }
    bool isDisplayStats() const { return displayStats_; }
    float getDeltaTime() const { return deltaTime_; }
    // How many seconds of game time a second of real time makes (1 by
    // default): a run that watches a stage play out need not wait for it in
    // real time. The display's frame driver and the Director's own measure
    // scale the real time that passed by it; a delta time a caller passes
    // to mainLoop is taken as it is.
    void setClockRate(float rate) { clockRate_ = rate > 0.0f ? rate : 1.0f; }
    float getClockRate() const { return clockRate_; }
    float getFrameRate() const { return frameRate_; }
    float getSecondsPerFrame() const { return secondsPerFrame_; }
    unsigned int getTotalFrames() const { return totalFrames_; }

    // --- Services ---
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    Renderer* getRenderer() const { return renderer_; }
    TextureCache* getTextureCache() const { return textureCache_; }
    Console* getConsole() const { return console_; }
    Node* getNotificationNode() const { return notificationNode_; }
    const Color4F& getClearColor() const { return clearColor_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    // --- View ---
    // Gathers the device's capabilities, keeps the view (retained), takes
    // its design resolution as the window size and sets the projection.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return openGLView_; }
    const Size& getWinSize() const { return winSizeInPoints_; }
    Size getWinSizeInPixels() const;
    // Zero values without a view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getSafeAreaRect() const;
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float scaleFactor);

    // --- Projection and matrices ---
    // Does nothing while the window size has a zero side.
    void setProjection(Projection projection);
    Projection getProjection() const { return projection_; }
    // The eye distance at which a 60 degree field of view spans the window
    // height.
    float getZEye() const;

    void initMatrixStack();
    void pushMatrix(MatrixStackType type);
    // pushMatrix then loadMatrix in one step, without copying the old top
    // that the load would overwrite. The model-view stack, which every
    // visited node pushes and pops, is served inline.
    void pushMatrix(MatrixStackType type, const Mat4& mat) {
        if (type == MatrixStackType::MATRIX_STACK_MODELVIEW) {
            modelViewMatrixStack_.push(mat);
            return;
        }
        pushOtherMatrix(type, mat);
    }
    void popMatrix(MatrixStackType type) {
        if (type == MatrixStackType::MATRIX_STACK_MODELVIEW) {
            modelViewMatrixStack_.pop();
            return;
        }
        popOtherMatrix(type);
    }
    void loadMatrix(MatrixStackType type, const Mat4& mat);
    void multiplyMatrix(MatrixStackType type, const Mat4& mat);
    // An unknown type answers the model-view top.
    const Mat4& getMatrix(MatrixStackType type) const;
    // Grows with every change to the projection stack, so that a drawer can
    // tell the projection it last wrote is still the one in force.
    uint64_t getProjectionVersion() const { return projectionVersion_; }

    // View coordinates (origin top left, y down) to engine coordinates
    // (origin bottom left, y up) and back. Both need a view.
    Vec2 convertToGL(const Vec2& point) const;
    Vec2 convertToUI(const Vec2& point) const;

protected:
    Director();

    // The view sets the window size and marks the statistics when its
    // design resolution changes.
    friend class GLView;

    void setDefaultValues();
    void calculateDeltaTime();
    void setNextScene();
    void showStats();
    void createStatsLabel();

    // The statistics labels (owned): frame rate, draw calls, vertices.
    LabelAtlas* FPSLabel_ = nullptr;
    LabelAtlas* drawnBatchesLabel_ = nullptr;
    LabelAtlas* drawnVerticesLabel_ = nullptr;
    // The counts the draw-call and vertex labels show.
    uint32_t shownBatches_ = 0;
    uint32_t shownVertices_ = 0;

private:
    class ProjectionWatch;

    static inline Director* instance_ = nullptr;
    static Director* createInstance();

    MatrixStack* stackFor(MatrixStackType type);
    void pushOtherMatrix(MatrixStackType type, const Mat4& mat);
    void popOtherMatrix(MatrixStackType type);
    void releaseStatsLabels();

    bool purgeDirectorInNextLoop_ = false;
    bool restartDirectorInNextLoop_ = false;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    EventCustom* eventBeforeSetNextScene_ = nullptr;
    EventCustom* eventAfterSetNextScene_ = nullptr;
    EventCustom* eventAfterDraw_ = nullptr;
    EventCustom* eventBeforeDraw_ = nullptr;
    EventCustom* eventAfterVisit_ = nullptr;
    EventCustom* eventBeforeUpdate_ = nullptr;
    EventCustom* eventAfterUpdate_ = nullptr;
    EventCustom* eventProjectionChanged_ = nullptr;
    EventCustom* eventResetDirector_ = nullptr;
    float deltaTime_ = 0.0f;
    bool deltaTimePassedByCaller_ = false;
    float clockRate_ = 1.0f;
    TextureCache* textureCache_ = nullptr;
    float animationInterval_ = 0.0f;
    float oldAnimationInterval_ = 0.0f;
    bool displayStats_ = false;
    float accumDt_ = 0.0f;
    float frameRate_ = 0.0f;
    bool paused_ = false;
    unsigned int totalFrames_ = 0;
    unsigned int frames_ = 0;
    float secondsPerFrame_ = 0.0f;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;
    std::vector<Scene*> scenesStack_;
    std::chrono::steady_clock::time_point lastUpdate_;
    bool nextDeltaTimeZero_ = false;
    Node* notificationNode_ = nullptr;
    Renderer* renderer_ = nullptr;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Console* console_ = nullptr;
    bool isStatusLabelUpdated_ = true;
    std::thread::id mainThreadId_;
    bool invalid_ = false;

    MatrixStack modelViewMatrixStack_;
    MatrixStack textureMatrixStack_;
    MatrixStack projectionMatrixStack_;
    uint64_t projectionVersion_ = 0;
    GLView* openGLView_ = nullptr;
    Projection projection_ = Projection::DEFAULT;
    Size winSizeInPoints_;
    float contentScaleFactor_ = 1.0f;
};

}  // namespace engine
