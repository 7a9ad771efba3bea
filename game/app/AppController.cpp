/*
 * Passes the platform's application callbacks on to the engine's and the game's shared instances.
 * Launch builds the window, the view controller and the engine view, and hands the view to the
 * Director before the application runs. Notification callbacks are posted again under fixed names,
 * so their receivers need not know this class.
 */
#include "game/app/AppController.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineEAGLView.h"
#include "engine/platform/GLViewImpl.h"
#include "game/app/RestoreContent.h"
#include "game/app/RootViewController.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/GVScene.h"
#include "system/uikit/NotificationCenter.h"
#include "system/uikit/Window.h"

AppController::AppController() = default;

AppController::~AppController() {
    // The window goes first because it was given a plain pointer to the view controller. Left to
    // themselves, the members would be destroyed in reverse order of declaration, the controller
    // before the window that still points to it.
    window_.reset();
    viewController_.reset();
}

bool AppController::didFinishLaunching() {
    engine::Application* application = engine::Application::getInstance();
    // The application sets the context attributes that convertAttrs then translates for the view,
    // so both calls must come before the view is created.
    if (application) application->initGLContextAttrs();
    engine::GLViewImpl::convertAttrs();

    window_ = std::make_unique<uik::Window>(uik::Screen::mainScreen().bounds());
    viewController_ = std::make_unique<RootViewController>();
    window_->setRootViewController(viewController_.get());
    window_->makeKeyAndVisible();

    engine::GLViewImpl* view =
        engine::GLViewImpl::createWithEAGLView(viewController_->engineView());
    hasView_ = view != nullptr;
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    // The game may end itself (the map's exit alert ends the Director): the
    // application then terminates as on a quit, writing the save while the
    // Director's files still stand, and the platform's loop ends with it.
    director->getEventDispatcher()->addCustomEventListener(
        engine::Director::EVENT_RESET, [](engine::EventCustom*) { uik::Application::sharedApplication().terminate(); });
    // Comes last, since running the application starts the game's own launch, which asks the
    // Director for the view set above.
    if (application) application->run();
    return true;
}

void AppController::didEnterBackground() {
    if (auto* application = engine::Application::getInstance()) {
        application->applicationDidEnterBackground();
    }
}

void AppController::willEnterForeground() {
    if (auto* application = engine::Application::getInstance()) {
        application->applicationWillEnterForeground();
    }
}

void AppController::willTerminate() {
    // The scene is told before the save, so that changes it makes to the save data can still be
    // written. The cast gives null when no scene runs or it is not a GVScene; the save is written
    // all the same.
    if (auto* scene = dynamic_cast<GVScene*>(engine::Director::getInstance()->getRunningScene())) {
        scene->onAppTerminate();
    }
    GameSave::getInstance()->save();
}

bool AppController::openURL(const std::string* url) {
    if (url != nullptr) RestoreContent::getInstance()->setPendingLink(*url);
    return true;
}

void AppController::didReceiveLocalNotification(const fnd::Object& notification) {
    // Observers find the notice by this exact text, so a change here must be made at their end
    // too.
    uik::NotificationCenter::defaultCenter().postNotificationName("kcloudkitDidReceiveLocalNotification", this,
                                                                  notification);
}

void AppController::didReceiveRemoteNotification(const fnd::Object& userInfo) {
    uik::NotificationCenter::defaultCenter().postNotificationName("kcloudkitDidReceiveRemoteNotification", this,
                                                                  userInfo);
}

void AppController::didRegisterForRemoteNotifications(const fnd::Object& deviceToken) {
    uik::NotificationCenter::defaultCenter().postNotificationName(
        "kcloudkitDidRegisterForRemoteNotificationsWithDeviceToken", this, deviceToken);
}

void AppController::didFailToRegisterForRemoteNotifications(const std::string& error) {
    // The plain string is wrapped because a notice carries its user information as an fnd::Object.
    uik::NotificationCenter::defaultCenter().postNotificationName(
        "kcloudkitDidFailToRegisterForRemoteNotificationsWithError", this, fnd::Object::string(error));
}
