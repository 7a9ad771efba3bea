#pragma once

#include "engine/platform/ApplicationProtocol.h"

namespace engine {

// The process-wide entry point through which the platform starts the engine
// and the engine asks the platform for the frame rate, the language, the
// device family, the version and URL opening. The game derives its
// application delegate from it and makes exactly one.
class Application : public ApplicationProtocol {
public:
    Application();
    // Forgets the instance and destroys the autorelease pools.
    ~Application() override;

    // Null before the application is made and after it is gone.
    static Application* getInstance();

    // Runs the game's start-up; when it succeeds, starts the frame driver.
    // Answers 0 either way.
    int run();

    void setAnimationInterval(float interval) override;
    void setAnimationInterval(float interval, int reason) override;
    void initGLContextAttrs() override {}

    // The user's preferred language: the first of the user defaults'
    // "AppleLanguages", else of the system's preferred languages.
    LanguageType getCurrentLanguage() override;
    // Its two-letter code, in a buffer that lives as long as the process.
    const char* getCurrentLanguageCode() override;
    Platform getTargetPlatform() override;
    // The main bundle's "CFBundleShortVersionString"; empty when missing.
    std::string getVersion() override;
    bool openURL(const std::string& url) override;

    // Called by the root view controller after the screen turned, with the
    // view's size in pixels.
    virtual void applicationScreenSizeChanged(int newWidth, int newHeight);
};

}  // namespace engine
